// The overflow-safe Pythagorean sum and the QL eigen solver of a symmetric
// tridiagonal matrix (implicit shifts), which the symmetric eigen routine
// finishes with.
#pragma once
#include <cstdint>

// sqrt(a*a + b*b) without overflow or destructive underflow.
double stat_pythag(double a, double b);

// Eigenvalues and eigenvectors of the symmetric tridiagonal matrix with
// diagonal d[0..n-1] and subdiagonal e[1..n-1]. d receives the eigenvalues
// in descending order; e is destroyed. z is an n x n block with row stride
// ld holding the transformation that made the matrix tridiagonal (the
// identity for a tridiagonal input); it receives the eigenvectors in its
// columns, each signed so that its elements do not sum to a negative
// number. 0, or 1 when an eigenvalue needs more than 30 iterations.
int32_t stat_tql_eigen(int32_t n, double* d, double* e, double* z, int32_t ld);

// Reduces the symmetric matrix a (order n, row stride matsize; only the
// entries on and below the diagonal are read) to tridiagonal form
// T = Q'AQ by Householder reflections: d receives T's diagonal, e its
// sub-diagonal (e[i] = T[i][i-1], e[0] = 0) and z (row stride matsize; may
// be a itself) the orthogonal Q. Allocates nothing. Polls for events; the
// result is the break flag (0 unless Break stopped it).
int32_t num_tridiag_reduce(int32_t n, const double* a, double* d, double* e, double* z);
