// Householder QR on LAPACK: _hqrdp_la(), _hqrdq1() and _hqrdmult().
#pragma once
#include <cstdint>
#include <span>

#include "trelm/builtins/tlb_row.h"
#include "trelm/vm/tlv_value.h"

std::span<const tlb_row> tlb_qr_rows();

// The reduction of _hqrdp_la() for callers with their own checks: A (real
// or complex, rows >= columns, else 3200) is reduced in place, R in its
// upper triangle and the Householder vectors below; tau is resized to
// 1 x columns; p holds a 0/1 flag per column (1 keeps the column in place,
// other values 3300) and receives the column order. False with the error
// code set on failure (3200, 3300, 3900, 3930).
// With every column fixed the reduction is LAPACK's unpivoted one.
bool tlb_hqrdp_work(tl_matrix* A, tl_matrix* tau, tl_matrix* p);
// That reduction on a column-major m x n array (leading dimension m) for
// callers that keep their own storage: false with 3900, 3930 or 1 (LAPACK
// gave up).
bool tlb_dgeqrf_colmajor(int32_t m, int32_t n, double* a, double* tau);
