// Whole-matrix operations that estimation and multivariate commands share
// on named classic matrices (operands and results named under mat_cur_kind):
// products and sub-matrices with their own work array, the sweep inverse
// and the symmetric eigen decomposition under names, elementwise functions,
// the trace, one element, and a Gram-Schmidt orthonormalisation of the
// rows of one matrix applied in parallel to a second one.
//
// Each returns 0 or the break flag when it ran to its end, else the code of
// its failure: 909, 908 and 503 after their standard messages; 950, 9802,
// 9999 and the Gram-Schmidt row code without one, for the caller to report.
#pragma once
#include <cstdint>

// mat_multiply with a work array of its own (909 when there is none).
int32_t mat_multiply_ws(const char* dst, const char* A, const char* B, int32_t mode);
// The sweep inverse of the symmetric matrix A, stored dense under dst.
int32_t mat_invsym_named(const char* dst, const char* A);
// M replaced by its eigenvectors (one a column), v the 1 x n row of its
// eigenvalues in descending order; ws a matsize x matsize work array, vws
// a matsize vector. 9802 when the decomposition fails.
int32_t mat_symeigen_ws(const char* M, const char* v, double* ws, double* vws);
// dst(i, j) = f(src(i, j)), dense of src's shape, in place when dst is src.
int32_t mat_apply1(const char* dst, const char* src, double (*f)(double));
// dst(i, j) = f(A(i, j), B(i, j)); 503 when the shapes differ.
int32_t mat_apply2(const char* dst, const char* A, const char* B, double (*f)(double, double));
// The rows x cols block of src from (r0, c0) as dst, with its own work array.
int32_t mat_submatrix_ws(const char* dst, int32_t rows, int32_t cols, const char* src, int32_t r0, int32_t c0);
// Sets mat_cur_kind to kind (it stays) and returns the sum of the diagonal
// down the rows: . at the first missing element, 0 without rows.
double mat_trace_kind(const char* name, int32_t kind);
// Element (i, j) of an existing matrix.
double mat_elem(const char* name, int32_t i, int32_t j);
// Orthonormalises the rows of A in order and applies the same row
// operations to B: 9999 when their row counts differ, k + 2 when row k
// (from 0) of A depends on the rows before it (neither matrix is changed
// then).
int32_t mat_gram_schmidt(const char* A, const char* B);
