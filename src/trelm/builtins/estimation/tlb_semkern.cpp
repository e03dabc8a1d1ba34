/*
 * Dense kernels that work on raw double arrays whose sizes, strides and storage the caller
 * supplies; they allocate nothing and check no bounds. Matrices are row major, except in
 * tlb_blas_dger(), which walks columns. The triangular routines compare each pivot with a
 * tolerance, zero what a rejected pivot would have produced, and return the number accepted as the
 * rank. Many of the product loops skip zero factors, so a missing or infinite value opposite a
 * zero adds nothing.
 */
#include "trelm/builtins/estimation/tlb_semkern.h"

#include <cmath>

#include "core/missing.h"
#include "numeric/elementary.h"
#include "numeric/ksum.h"

void tlb_invlower_row(double* L, int64_t n, int64_t i, double pivot)
{
    double* row = L + i * n;
    // The sum for column j reads row i's own elements from j on, which the
    // ascending walk has not replaced yet.
    for (int64_t j = 0; j < i; ++j) {
        double s = 0;
        for (int64_t k = j; k < i; ++k) s += row[k] * L[k * n + j];
        row[j] = -s / pivot;
    }
    row[i] = 1.0 / pivot;
}

int64_t tlb_invlower_tol(int64_t n, double* L, double tol)
{
    if (n <= 0) return 0;
    // The threshold is settled before the loop because inversion overwrites the diagonal. Diagonal
    // 1, 2, 3 has mean 2 and eta 2e-13; tol = 10 raises that to 2e-12, while tol = -1e-6 sets eta
    // to 1e-6 outright.
    double mean = 0;
    for (int64_t i = 0; i < n; ++i) mean += num_fabs(L[i * n + i]);
    mean /= double(n);
    double eta = 1e-13 * mean;
    if (tol > 0) eta *= tol;
    else if (tol < 0) eta = -tol;
    int64_t rank = 0;
    for (int64_t i = 0; i < n; ++i) {
        const double pivot = L[i * n + i];
        if (num_fabs(pivot) > eta) {
            tlb_invlower_row(L, n, i, pivot);
            ++rank;
        } else {
            for (int64_t j = 0; j < i; ++j) L[i * n + j] = 0.0;
        }
    }
    return rank;
}

// Forms the n x n sum of the outer products of the m rows of v. out must not overlap v.
void tlb_vv_outer(int64_t m, int64_t n, const double* v, double* out)
{
    if (m <= 0) {
        for (int64_t k = 0; k < n * n; ++k) out[k] = 0.0;
        return;
    }
    // The first row assigns instead of adding, so out needs no clearing beforehand.
    for (int64_t i = 0; i < n; ++i) {
        double* o = out + i * n;
        const double vi = v[i];
        if (vi == 0) {
            for (int64_t j = 0; j < n; ++j) o[j] = 0.0;
        } else {
            for (int64_t j = 0; j < n; ++j) o[j] = vi * v[j];
        }
    }
    for (int64_t r = 1; r < m; ++r) {
        const double* w = v + r * n;
        for (int64_t i = 0; i < n; ++i) {
            if (w[i] == 0) continue;
            double* o = out + i * n;
            for (int64_t j = 0; j < n; ++j)
                if (w[j] != 0) o[j] += w[i] * w[j];
        }
    }
}

// Y becomes the m x p product of A and B. Bit 1 of flags adds to the old Y, bit 2 negates the
// product: 0 gives AB, 1 gives Y + AB, 2 gives -AB and 3 gives Y - AB. Y must not overlap A or B,
// since its rows are written while both are still being read.
void tlb_mat_mul_acc(int flags, int32_t m, int32_t n, const double* A, int32_t lda, int32_t p, const double* B,
                     int32_t ldb, double* Y, int32_t ldy)
{
    const bool keep = flags & 1, minus = flags & 2;
    for (int32_t i = 0; i < m; ++i) {
        double* y = Y + int64_t(i) * ldy;
        const double* a = A + int64_t(i) * lda;
        if (!keep)
            for (int32_t j = 0; j < p; ++j) y[j] = 0.0;
        for (int32_t k = 0; k < n; ++k) {
            double e = a[k];
            if (e == 0) continue;
            if (minus) e = -e;
            const double* b = B + int64_t(k) * ldb;
            for (int32_t j = 0; j < p; ++j) y[j] += e * b[j];
        }
    }
}

// Same flags, but for the n x p product of A transposed and B, both with m rows.
void tlb_mat_tmul_acc(int flags, int32_t m, int32_t n, const double* A, int32_t lda, int32_t p, const double* B,
                      int32_t ldb, double* Y, int32_t ldy)
{
    const bool keep = flags & 1, minus = flags & 2;
    // Y is cleared as a whole first, because each row of A can add to every row of Y.
    if (!keep)
        for (int32_t i = 0; i < n; ++i)
            for (int32_t j = 0; j < p; ++j) Y[int64_t(i) * ldy + j] = 0.0;
    for (int32_t r = 0; r < m; ++r) {
        const double* a = A + int64_t(r) * lda;
        const double* b = B + int64_t(r) * ldb;
        for (int32_t i = 0; i < n; ++i) {
            double e = a[i];
            if (e == 0) continue;
            if (minus) e = -e;
            double* y = Y + int64_t(i) * ldy;
            for (int32_t j = 0; j < p; ++j) y[j] += e * b[j];
        }
    }
}

// Y = A V', with A m x k and V p x k, all stored without gaps. k must be at least 1, since column
// 0 assigns the first term.
void tlb_mat_mul_bt(int32_t m, int32_t k, int32_t p, const double* A, const double* V, double* Y)
{
    for (int32_t i = 0; i < m; ++i) {
        const double* a = A + int64_t(i) * k;
        double* y = Y + int64_t(i) * p;
        for (int32_t j = 0; j < p; ++j) y[j] = a[0] == 0 ? 0.0 : a[0] * V[int64_t(j) * k];
        for (int32_t c = 1; c < k; ++c) {
            if (a[c] == 0) continue;
            for (int32_t j = 0; j < p; ++j) y[j] += a[c] * V[int64_t(j) * k + c];
        }
    }
}

// Both triangles of the m x m product are computed, with no mirroring. n must be at least 1, and Y
// must not overlap A.
void tlb_mat_aat(int32_t m, int32_t n, const double* A, int32_t lda, double* Y, int32_t ldy)
{
    for (int32_t i = 0; i < m; ++i) {
        const double* ai = A + int64_t(i) * lda;
        double* y = Y + int64_t(i) * ldy;
        for (int32_t j = 0; j < m; ++j) y[j] = ai[0] == 0 ? 0.0 : ai[0] * A[int64_t(j) * lda];
        for (int32_t c = 1; c < n; ++c) {
            if (ai[c] == 0) continue;
            for (int32_t j = 0; j < m; ++j) y[j] += ai[c] * A[int64_t(j) * lda + c];
        }
    }
}

void tlb_mat_add(int32_t m, int32_t n, const double* A, int32_t lda, const double* B, int32_t ldb, double* Y,
                 int32_t ldy)
{
    // Each element is read before its own cell is written, so Y may be A or B itself when the
    // strides match.
    for (int32_t i = 0; i < m; ++i)
        for (int32_t j = 0; j < n; ++j)
            Y[int64_t(i) * ldy + j] = A[int64_t(i) * lda + j] + B[int64_t(i) * ldb + j];
}

void tlb_mat_scale(int32_t m, int32_t n, const double* A, int32_t lda, double* B, int32_t ldb, double x)
{
    for (int32_t i = 0; i < m; ++i)
        for (int32_t j = 0; j < n; ++j) B[int64_t(i) * ldb + j] = x * A[int64_t(i) * lda + j];
}

double tlb_vec_sum(int mode, int32_t n, const double* x, int32_t stride)
{
    // The product is formed in 64 bits so it cannot overflow. An empty vector or a stride of zero
    // or less sums to 0.
    if (int64_t(n) * stride <= 0) return 0.0;
    double sum = 0.0, comp = 0.0;
    for (int32_t i = 0; i < n; ++i) {
        double v = x[int64_t(i) * stride];
        if (mode == 1) v = num_log(v);
        const double old = sum;
        sum = old + v;
        // The step needs the sum from before and after the addition to recover the lost low bits
        // in comp. For 1e16, 1, -1e16 the plain sum is 0, and comp brings back the 1.
        stat_neumaier_step(&comp, &sum, &old, &v);
    }
    const double r = sum + comp;
    return std::isfinite(r) ? r : MV_SYS;
}

// Combines A with B transposed, element by element. Y may be A at the same stride but not B:
// writing (0,1) would destroy the value needed later for (1,0).
void tlb_mat_add_bt(int mode, int32_t m, const double* A, int32_t lda, const double* B, int32_t ldb, double* Y,
                    int32_t ldy)
{
    for (int32_t i = 0; i < m; ++i)
        for (int32_t k = 0; k < m; ++k) {
            const double a = A[int64_t(i) * lda + k], b = B[int64_t(k) * ldb + i];
            double& y = Y[int64_t(i) * ldy + k];
            switch (mode) {
                case 1: y = a + b + y; break;
                case 2: y = -a - b; break;
                case 3: y = y - (a + b); break;
                default: y = a + b;
            }
        }
}

// The same rule as in tlb_invlower_tol(), but with the division by n inside each term, so the last
// bits can differ. A negative tol returns before L is read.
double tlb_tri_threshold(int32_t n, const double* L, int32_t ldl, double tol)
{
    if (tol < 0) return -tol;
    double eps = 0;
    for (int32_t i = 0; i < n; ++i) eps += num_fabs(L[int64_t(i) * ldl + i]) * (1e-13 / n);
    return tol > 0 ? eps * tol : eps;
}

int32_t tlb_solvelower_tol(int32_t n, int32_t c, const double* L, int32_t ldl, const double* B, int32_t ldb,
                           double tol, double* X, int32_t ldx)
{
    const double eps = tlb_tri_threshold(n, L, ldl, tol);
    int32_t rank = 0;
    for (int32_t i = 0; i < n; ++i) {
        const double* l = L + int64_t(i) * ldl;
        const double d = l[i];
        double* x = X + int64_t(i) * ldx;
        // A missing pivot is a large number that could pass the size test, so it is rejected
        // separately.
        if (!(num_fabs(d) > eps) || mv_is_missing(d)) {
            for (int32_t j = 0; j < c; ++j) x[j] = 0.0;
            continue;
        }
        ++rank;
        const double* b = B + int64_t(i) * ldb;
        for (int32_t j = 0; j < c; ++j) {
            double s = b[j];
            for (int32_t k = 0; k < i; ++k) s -= l[k] * X[int64_t(k) * ldx + j];
            x[j] = s / d;
        }
    }
    return rank;
}

namespace {

// The index of the first element a reference vector routine visits.
int64_t semkern_first(int64_t n, int64_t inc)
{
    // A negative increment starts at the far end: n = 3 and inc = -2 give 4, and the walk visits
    // 4, 2, 0.
    return inc < 0 ? (1 - n) * inc : 0;
}

}  // namespace

void tlb_blas_dscal(int64_t n, double a, double* x, int64_t incx)
{
    if (n <= 0 || incx <= 0 || a == 1.0) return;
    for (int64_t i = 0; i < n; ++i) x[i * incx] = a * x[i * incx];
}

void tlb_blas_daxpy(int64_t n, double a, const double* x, int64_t incx, double* y, int64_t incy)
{
    // With a zero multiplier y stays untouched, even where x is missing or NaN.
    if (n <= 0 || a == 0.0) return;
    int64_t ix = semkern_first(n, incx), iy = semkern_first(n, incy);
    for (int64_t i = 0; i < n; ++i, ix += incx, iy += incy) y[iy] = y[iy] + a * x[ix];
}

double tlb_blas_ddot(int64_t n, const double* x, int64_t incx, const double* y, int64_t incy)
{
    double s = 0.0;
    if (n <= 0) return s;
    int64_t ix = semkern_first(n, incx), iy = semkern_first(n, incy);
    // Terms are added plainly from first to last, without the compensation tlb_vec_sum() uses.
    for (int64_t i = 0; i < n; ++i, ix += incx, iy += incy) s = s + x[ix] * y[iy];
    return s;
}

// Adds a * x * y' to A stored by columns, lda apart. On a row-major matrix the same call adds a *
// y * x'.
void tlb_blas_dger(int64_t m, int64_t n, double a, const double* x, int64_t incx, const double* y, int64_t incy,
                   double* A, int64_t lda)
{
    if (m <= 0 || n <= 0 || a == 0.0 || incx == 0 || incy == 0) return;
    const int64_t x0 = semkern_first(m, incx);
    int64_t jy = semkern_first(n, incy);
    for (int64_t j = 0; j < n; ++j, jy += incy) {
        if (y[jy] == 0.0) continue;
        const double t = a * y[jy];
        double* col = A + j * lda;
        int64_t ix = x0;
        for (int64_t i = 0; i < m; ++i, ix += incx) col[i] = col[i] + x[ix] * t;
    }
}
