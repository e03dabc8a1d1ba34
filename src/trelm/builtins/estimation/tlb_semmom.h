// The moment matrices of normal-theory SEM estimation: _cov_ms(), the
// third central moments as the covariance of the means with the vech of
// the covariance matrix, and _cov_ss(), the fourth central moments less the
// products of covariances, as the covariance of that vech with itself;
// both weighted or not, each cell a compensated sum over one pass.
#pragma once
#include <span>

#include "trelm/builtins/tlb_row.h"

std::span<const tlb_row> tlb_semmom_rows();
