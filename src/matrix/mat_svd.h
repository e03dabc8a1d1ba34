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
