// The generalized SEM estimator's kernels for categorical outcomes: ordinal
// outcomes with the logit, probit and cloglog links (derivatives in the
// linear predictor and the cut points, or in the linear predictor alone for
// the adaptive quadrature) and the multinomial logit. Results are written in
// place; each returns a 0 x 0 real matrix.
#pragma once
#include <span>

#include "trelm/builtins/tlb_row.h"

std::span<const tlb_row> tlb_gsem_ordinal_rows();
