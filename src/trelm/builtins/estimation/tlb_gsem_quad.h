// The generalized SEM estimator's adaptive quadrature steps, one column of
// its matrices at a time: abscissas moved to an observation's location and
// scale (__gsem_update_abs, __gsem_adapt_abs), weights changed to match
// (__gsem_update_wgt, __gsem_scale_wgt), and accumulated likelihood values
// kept on a running log scale (__gsem_rescale). Each writes into its
// arguments in place and returns a 0 x 0 real matrix; Break fails them with
// 1, the rows done keeping their new values.
#pragma once
#include <span>

#include "trelm/builtins/tlb_row.h"

std::span<const tlb_row> tlb_gsem_quad_rows();
