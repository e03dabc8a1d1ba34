// Whole-matrix operations on named classic matrices for the internal
// commands and the matrix functions of the expression evaluator, and the
// array kernels under them.
//
// The named operations read their operands under mat_cur_kind (set by the
// caller), write their result as a named matrix and return a return code.
// None of them calls LAPACK: the product, the LU inverse and the symmetric
// eigen decomposition are the engine's own, so results do not depend on the
// library build.
#pragma once
#include <cstdint>

struct mat_handle;

// ---- Array kernels ---------------------------------------------------------------
// C (m x n, row stride ldc) = A (m x p, stride lda) times B (p x n, stride
// ldb). Each cell is summed from 0 over k = 0 ... p-1 in that order; a cell
// whose row of A or column of B holds a missing value is . . C may not
// overlap A or B.
void mat_product_kernel(double* C, int64_t ldc, const double* A, int64_t lda, const double* B, int64_t ldb,
                        int32_t m, int32_t p, int32_t n);

// Crout's LU decomposition with implicit partial pivoting of the n x n
// array a (stride lda, overwritten by the factors); indx receives the pivot
// rows and vv (n doubles) the row scales. 0, or 504 when a row is all zero
// or a pivot is exactly 0.
int32_t mat_lu_decompose(int32_t n, double* a, int64_t lda, int32_t* indx, double* vv);
// Solves the factored system for b (n doubles, overwritten by x).
void mat_lu_solve(int32_t n, const double* a, int64_t lda, const int32_t* indx, double* b);
// The inverse of a (factored in place) into inv (stride ldi, no overlap with
// a): each column as mat_lu_solve gives it for that column of the identity;
// 504 as mat_lu_decompose, 909 without scratch.
int32_t mat_lu_inverse_kernel(int32_t n, double* a, int64_t lda, double* inv, int64_t ldi);

// Eigen decomposition of the symmetric n x n array a (stride lda, which must
// be the work area's matsize, else 198): Householder reduction to
// tridiagonal form, then the QL algorithm with implicit shifts. On return
// lambda holds the eigenvalues in descending order and the columns of a the
// matching eigenvectors, each column with a nonnegative sum. 0; 909 without
// scratch; the break flag when Break stopped the reduction; 9802 when an
// eigenvalue needs more than 30 iterations.
int32_t mat_symeigen_kernel(int32_t n, double* a, int64_t lda, double* lambda);

// ---- Named operations -----------------------------------------------------------
// Failures are reported with their standard messages (908, 909, 503, 504);
// 950 follows the store's own message.
// flags: 2 uses A', 1 uses B'; flags / 4 is the mode: 0 A*B*, 1 A* diag(b),
// 2 diag(a) B*, 3 diag(b) A* diag(b) (b, a the first row of B, A as stored).
// Shapes are the caller's duty. ws is a matsize x matsize work array.
int32_t mat_multiply(const char* dst, const char* A, const char* B, int32_t flags, double* ws);
// Dense n x n with value on the diagonal.
int32_t mat_make_diag(const char* dst, int32_t n, double value);
// Symmetric n x n with the vector v (1 x n or n x 1) on the diagonal.
int32_t mat_diag_from_vec(const char* dst, const char* v);
// The sweep inverse of A (n its row count), stored dense under dst.
int32_t mat_syminv(const char* dst, const char* A);
// M replaced by its eigenvectors (one a column), v the 1 x n eigenvalues.
int32_t mat_symeigen(const char* M, const char* v);
// f applied to each cell of A (dense result of A's shape; in place when dst
// is A, a symmetric A then staying symmetric).
int32_t mat_map1(const char* dst, const char* A, double (*f)(double));
// f(a(i,j), b(i,j)), dense of A's shape; 503 when the shapes differ.
int32_t mat_map2(const char* dst, const char* A, const char* B, double (*f)(double, double));
// A dense copy of src (in src_kind) as dst (in dst_kind); with diag_only
// every cell off the diagonal is 0. Stripes are not copied.
int32_t mat_copy_kind(const char* dst, int32_t dst_kind, const char* src, int32_t src_kind, int diag_only);
// The rows x cols block of src from (r0, c0), dense under dst.
int32_t mat_submatrix(const char* dst, int32_t rows, int32_t cols, const char* src, int32_t r0, int32_t c0,
                      double* ws);
int32_t mat_submatrix_alloc(const char* dst, int32_t rows, int32_t cols, const char* src, int32_t r0,
                            int32_t c0);
// The inverse of src (in its kind) written column by column into the
// existing dense dst (in its kind); 504 when src is singular, dst unchanged.
int32_t mat_lu_inverse(const char* dst, int32_t dst_kind, const char* src, int32_t src_kind, double* ws);
