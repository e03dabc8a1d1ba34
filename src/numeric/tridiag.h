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
