// Factorisations on LAPACK: _cholesky(), and the LU family _lud2_la(),
// _lusolve_la() and _luinv_la().
#pragma once
#include <cstdint>
#include <span>

#include "trelm/builtins/tlb_row.h"

struct tl_matrix;

// Replaces the square real or complex array a by its lower Cholesky factor.
// *not_pd is 1 whenever no factor was produced (missing values, not positive
// definite, a failure); the Trelm error code is set only for failures.
void tlb_cholesky_inplace(tl_matrix* a, int* not_pd);

std::span<const tlb_row> tlb_factor_rows();
