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

// Dense products and sums over row-major arrays with explicit row strides
// (ld*), shared by the state-space and likelihood kernels. The products
// skip zero multipliers, so a zero never meets an infinity or a NaN.
// flags of the accumulating products: 1 keeps Y and adds to it (else Y is
// set to zero first), 2 subtracts the product.

// Y (m x p) = [Y +/-] A (m x n) B (n x p).
void tlb_mat_mul_acc(int flags, int32_t m, int32_t n, const double* A, int32_t lda, int32_t p, const double* B,
                     int32_t ldb, double* Y, int32_t ldy);
// Y (n x p) = [Y +/-] A' B with A m x n and B m x p.
void tlb_mat_tmul_acc(int flags, int32_t m, int32_t n, const double* A, int32_t lda, int32_t p, const double* B,
                      int32_t ldb, double* Y, int32_t ldy);
// Y (m x p) = A (m x k) V' with V p x k; all packed.
void tlb_mat_mul_bt(int32_t m, int32_t k, int32_t p, const double* A, const double* V, double* Y);
// Y (m x m) = A A' with A m x n; the whole square.
void tlb_mat_aat(int32_t m, int32_t n, const double* A, int32_t lda, double* Y, int32_t ldy);
// B = x A (m x n), elementwise; B may be A.
void tlb_mat_scale(int32_t m, int32_t n, const double* A, int32_t lda, double* B, int32_t ldb, double x);
// Y = A + B (m x n); Y may be A or B.
void tlb_mat_add(int32_t m, int32_t n, const double* A, int32_t lda, const double* B, int32_t ldb, double* Y,
                 int32_t ldy);
// Square m x m with s = A[i][k] + B[k][i]: mode 1 Y += s, mode 2 Y = -s,
// mode 3 Y -= s, other modes Y = s. Y must be neither A nor B.
void tlb_mat_add_bt(int mode, int32_t m, const double* A, int32_t lda, const double* B, int32_t ldb, double* Y,
                    int32_t ldy);
// The compensated sum of x[0], x[stride], ... (n terms), each first
// replaced by its natural logarithm when mode is 1 (zero or a negative
// gives missing). A sum that is not finite is returned as missing; n times
// stride of 0 or less gives 0.
double tlb_vec_sum(int mode, int32_t n, const double* x, int32_t stride);
// The threshold of the tolerant triangular solves over the n x n L's
// diagonal: -tol for tol < 0, else the sum of |L_ii| (1e-13 / n), times
// tol when tol > 0.
double tlb_tri_threshold(int32_t n, const double* L, int32_t ldl, double tol);
// Forward substitution L X = B, L lower-triangular n x n, B n x c; the
// threshold rule of tlb_invlower_tol. A row whose diagonal is at or below
// the threshold, or missing, gives a zero row of X, which the later rows
// use. Returns the number of rows solved. X may be B.
int32_t tlb_solvelower_tol(int32_t n, int32_t c, const double* L, int32_t ldl, const double* B, int32_t ldb,
                           double tol, double* X, int32_t ldx);

// The four vector services of the likelihood kernels, with the argument
// order and arithmetic of the reference routines of the same names: the
// arrays are walked from the first element (or, for a negative increment,
// from the last, as the reference routines do), each term formed and added
// in the same order, so results do not depend on the linked BLAS. A of
// tlb_blas_dger is column-major with column stride lda.
// x := a x; nothing for n <= 0 or incx <= 0.
void tlb_blas_dscal(int64_t n, double a, double* x, int64_t incx);
// y := a x + y; nothing for n <= 0 or a == 0.
void tlb_blas_daxpy(int64_t n, double a, const double* x, int64_t incx, double* y, int64_t incy);
// x'y summed in ascending order from 0.0; 0 for n <= 0.
double tlb_blas_ddot(int64_t n, const double* x, int64_t incx, const double* y, int64_t incy);
// A (m x n) := a x y' + A; column j gets x times (a y_j) when y_j is not
// zero. Nothing for m or n of 0 or less, a == 0, or a zero increment.
void tlb_blas_dger(int64_t m, int64_t n, double a, const double* x, int64_t incx, const double* y, int64_t incy,
                   double* A, int64_t lda);
