// Eigen-decomposition of a symmetric matrix.
#pragma once
#include <cstdint>

// A is an n x n symmetric matrix stored row by row with the row stride of the
// matrix work area (matsize). On return lambda holds the eigenvalues in
// descending order and the columns of A the matching orthonormal
// eigenvectors. Returns 0; 909 (with its message) when scratch space cannot
// be had; the break flag when a Break arrives; 1 when the iteration for an
// eigenvalue does not converge.
int32_t num_symeigen(int32_t n, double* A, double* lambda);
