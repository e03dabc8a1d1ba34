// The singular value decomposition of the matrix svd subcommand: the
// Golub-Reinsch algorithm (Householder reduction to bidiagonal form,
// accumulation of the transformations, implicitly shifted QR on the
// bidiagonal), every element read and written through mat_get and mat_put.
#pragma once
#include <cstdint>

struct mat_handle;

// a: a dense m x n matrix, m >= n, without missing values, overwritten by U
// (m x n); w: a dense 1 x n matrix receiving the singular values in the
// order the iteration leaves them; v: a dense n x n matrix receiving V, so
// that A = U diag(w) V'. rv1 is a scratch vector of n doubles. Every column
// of U whose elements sum to a negative number is negated together with the
// same column of V. Returns 0; 430 when a singular value is not found within
// 30 iterations; 1 when Break stopped it (the contents then undefined).
int32_t mat_svd(mat_handle* a, mat_handle* w, mat_handle* v, double* rv1);

// The steps of the decomposition over one layout, shared with the matrix
// language: a (m x n, m >= n), w (n) and v (n x n) row-major arrays of
// doubles, read and written element by element (unaligned storage is
// fine); rv1 n doubles of scratch. Called in this order; each returns 0 or
// 1 when Break stopped it, and the diagonalisation 430 when a singular
// value is not found within 30 iterations. g, l and anorm carry what one
// step hands on to the next.
struct svd_work {
    double* a;
    double* w;
    double* v;
    double* rv1;
    int32_t m, n;
    double g = 0.0;
    int32_t l = 0;
    double anorm = 0.0;
};
int32_t svd_bidiagonalise(svd_work& x);  // Householder reduction to bidiagonal form
int32_t svd_right(svd_work& x);          // the right-hand transformations into v
int32_t svd_left(svd_work& x);           // the left-hand transformations into U, in place of a
int32_t svd_diagonalise(svd_work& x);    // implicitly shifted QR on the bidiagonal form
