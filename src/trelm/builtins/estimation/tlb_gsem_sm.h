// The chain-rule Hessian of the generalized SEM estimator's Gaussian
// structural model: per observation, the derivatives of the log density in
// the reduced-form means and covariances carried over to the structural
// parameters (paths, regression coefficients, random-effect terms and
// covariance parameters). Written in place; returns a 0 x 0 real matrix.
#pragma once
#include <span>

#include "trelm/builtins/tlb_row.h"

std::span<const tlb_row> tlb_gsem_sm_rows();
