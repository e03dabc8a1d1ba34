// The index and product kernels of the generalized SEM estimator: gathers
// and scatters between parameter vectors and per-observation matrices by an
// index matrix, scatter-adds and congruences of vech rows, and the products
// of covariate rows with a lower-triangular factor, its derivative and a
// per-observation symmetric matrix. Each writes into an argument in place
// and returns a 0 x 0 real matrix.
#pragma once
#include <span>

#include "trelm/builtins/tlb_row.h"

std::span<const tlb_row> tlb_gsem_index_rows();
