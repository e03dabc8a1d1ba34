// The generalized SEM estimator's multivariate Gaussian kernels: the log
// density of p outcomes of which each observation may lack some, grouped by
// missing-value pattern, with derivatives in the means (the adaptive
// quadrature's form) or in the means and selected covariance elements.
// Results are written in place; each returns a 0 x 0 real matrix.
#pragma once
#include <span>

#include "trelm/builtins/tlb_row.h"

std::span<const tlb_row> tlb_gsem_gauss_rows();
