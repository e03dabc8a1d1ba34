// The generalized SEM estimator's working residuals of iteratively
// reweighted least squares and the log-likelihood constants the evaluators
// leave out (binomial coefficients, ln y!). Both write into an argument in
// place and return a 0 x 0 real matrix.
#pragma once
#include <span>

#include "trelm/builtins/tlb_row.h"

std::span<const tlb_row> tlb_gsem_resid_rows();
