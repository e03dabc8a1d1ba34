// Small numerical services of the model kernels: the tolerant in-place
// inversion of a lower-triangular matrix and the sum of outer products.
// Plain row-major arrays in, no Trelm values, no error codes.
#pragma once
#include <cstdint>

// Inverts row i (0-based) of the row-major n x n lower-triangular L in
// place, rows 0..i-1 being inverted already, with the given pivot in place
// of L(i,i): L(i,j) := -(L(i,j) Li(j,j) + ... + L(i,i-1) Li(i-1,j)) / pivot
// for j ascending, then L(i,i) := 1/pivot. The one row step that every
// tolerant lower inversion shares.
void tlb_invlower_row(double* L, int64_t n, int64_t i, double pivot);

// Inverts the row-major n x n lower-triangular L in place row by row and
// returns the rank. Threshold: 1e-13 times the mean absolute diagonal
// element, times tol when tol > 0; a negative tol gives -tol. A row whose
// diagonal element is not above it has its elements left of the diagonal
// set to 0 and keeps its diagonal; it does not count. The strict upper
// triangle is never touched.
int64_t tlb_invlower_tol(int64_t n, double* L, double tol);

// out (n x n, row-major) := the sum over the m rows v (each n values, rows
// side by side in v) of v v'. The first row sets out: a row i of out whose
// v_i is 0 is all 0; later rows skip every term with a zero factor.
void tlb_vv_outer(int64_t m, int64_t n, const double* v, double* out);
