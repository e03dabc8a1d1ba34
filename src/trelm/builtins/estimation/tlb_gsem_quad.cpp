// Adaptive quadrature abscissas, weights and running log scales of the
// generalized SEM estimator.
#include "trelm/builtins/estimation/tlb_gsem_quad.h"

#include <cmath>
#include <numbers>

#include "numeric/elementary.h"
#include "numeric/normal.h"
#include "trelm/builtins/estimation/tlb_gsem_colarg.h"

namespace {

// The output A (a real array) and the arguments of its shape at positions
// from .. to, then the column index at position kpos: the checks of
// update_abs, update_wgt and scale_wgt.
bool gq_column_args(int32_t nargs, gsem_mat& A, double** same, int32_t from, int32_t to, int32_t kpos, int64_t* k)
{
    if (!A.take(tl_arg_any(nargs, 1))) return false;
    for (int32_t p = from; p <= to; ++p)
        if (!gsa_mat(tl_arg_any(nargs, p), int32_t(A.rows), int32_t(A.cols), &same[p - from])) return false;
    return gsem_index_arg(tl_arg_any(nargs, kpos), A.cols, k);
}

// __gsem_update_abs(A, B, S, M, k): A[., k] = B[., k] S[., k] + M[., k].
void tlb_gsem_update_abs(int32_t nargs)
{
    tl_bi_begin("__gsem_update_abs()");
    gsem_mat A;
    double* m[3];
    int64_t k;
    if (!gq_column_args(nargs, A, m, 2, 4, 5, &k)) return;
    const double *B = m[0], *S = m[1], *M = m[2];
    for (int64_t i = 0, p = k; i < A.rows; ++i, p += A.cols) {
        if (gsa_poll(GSA_POLL)) return;
        A.d[p] = B[p] * S[p] + M[p];
    }
    tl_result_empty(nargs);
}

// __gsem_update_wgt(W, Z, S, W0, k): W = exp(Z^2/2) (W0 sqrt(2 pi)) S in
// column k; missing where the exponential overflows.
void tlb_gsem_update_wgt(int32_t nargs)
{
    tl_bi_begin("__gsem_update_wgt()");
    gsem_mat W;
    double* m[3];
    int64_t k;
    if (!gq_column_args(nargs, W, m, 2, 4, 5, &k)) return;
    const double *Z = m[0], *S = m[1], *W0 = m[2];
    const double root2pi = std::sqrt(2 * std::numbers::pi);
    for (int64_t i = 0, p = k; i < W.rows; ++i, p += W.cols) {
        if (gsa_poll(GSA_POLL)) return;
        const double g = num_exp(Z[p] * Z[p] / 2);
        W.d[p] = gsa_miss(g) ? MV_SYS : g * (W0[p] * root2pi) * S[p];
    }
    tl_result_empty(nargs);
}

// __gsem_scale_wgt(W, S, Z, k): W = phi(Z) S in column k.
void tlb_gsem_scale_wgt(int32_t nargs)
{
    tl_bi_begin("__gsem_scale_wgt()");
    gsem_mat W;
    double* m[2];
    int64_t k;
    if (!gq_column_args(nargs, W, m, 2, 3, 4, &k)) return;
    const double *S = m[0], *Z = m[1];
    for (int64_t i = 0, p = k; i < W.rows; ++i, p += W.cols) {
        if (gsa_poll(GSA_POLL)) return;
        const double phi = dist_normalden(Z[p]);
        W.d[p] = gsa_miss(phi) ? MV_SYS : phi * S[p];
    }
    tl_result_empty(nargs);
}

// __gsem_adapt_abs(A, k, B, R, I, L): column 1 is B's; column k > 1 of
// each block of rows R[g] gets B[a, k] + sum over l < k of L[l, q] B[a, l],
// q = I[a, k], a the block's first row.
void tlb_gsem_adapt_abs(int32_t nargs)
{
    tl_bi_begin("__gsem_adapt_abs()");
    gsem_mat A, R, L;
    int64_t k;
    double *B, *I;
    if (!A.take(tl_arg_any(nargs, 1)) || !gsem_index_arg(tl_arg_any(nargs, 2), A.cols, &k)) return;
    const auto N = int32_t(A.rows), J = int32_t(A.cols);
    if (!gsa_mat(tl_arg_any(nargs, 3), N, J, &B)) return;
    if (!R.take(tl_arg_any(nargs, 4))) return;
    if (R.cols != 2) return (void)tl_bi_fail(3200);
    if (!gsa_mat(tl_arg_any(nargs, 5), N, J, &I) || !L.take(tl_arg_any(nargs, 6))) return;
    if (L.rows < k) return (void)tl_bi_fail(3200);  // k - 1 rows of loadings, k 0-based here
    if (k == 0) {
        for (int64_t i = 0; i < A.rows; ++i) {
            if (gsa_poll(GSA_POLL)) return;
            A.at(i, 0) = B[i * J];
        }
        return (void)tl_result_empty(nargs);
    }
    for (int64_t g = 0; g < R.rows; ++g) {
        if (gsa_poll(GSA_POLL)) return;
        int64_t a, z;
        if (!gsem_block(R.at(g, 0), R.at(g, 1), A.rows, &a, &z)) return (void)tl_bi_fail(3300);
        const double qv = I[a * J + k];
        if (!(qv >= 1 && qv < double(L.cols) + 1)) return (void)tl_bi_fail(3300);
        const auto q = static_cast<int64_t>(qv) - 1;
        const double* b = B + a * J;
        double value = b[k];
        for (int64_t l = 0; l < k; ++l) value += L.at(l, q) * b[l];
        for (int64_t r = a; r <= z; ++r) A.at(r, k) = value;
    }
    tl_result_empty(nargs);
}

// A flag scalar: set when the low byte of its integer part is not 0.
bool gq_flag(double v) { return gsem_order_of(v) != 0; }

// __gsem_rescale(m, f2, f3, under, resc, s, e, l, v): keeps v exp(s), the
// true accumulated value, with m + l - s at most 708 so that the next
// exponential neither overflows nor vanishes.
void tlb_gsem_rescale(int32_t nargs)
{
    tl_bi_begin("__gsem_rescale()");
    constexpr double BOUND = 708;
    double m, f2v, f3v, dummy;
    if (!gsa_scalar(tl_arg_any(nargs, 1), &m) || !gsa_scalar(tl_arg_any(nargs, 3), &f3v) ||
        !gsa_scalar(tl_arg_any(nargs, 2), &f2v) || !gsa_scalar(tl_arg_any(nargs, 4), &dummy) ||
        !gsa_scalar(tl_arg_any(nargs, 5), &dummy))
        return;
    double *s, *e, *l, *v;
    if (!gsa_col(tl_arg_any(nargs, 6), -1, &s)) return;
    const int32_t N = tl_arg(nargs, 6)->u1;
    if (!gsa_col(tl_arg_any(nargs, 7), N, &e) || !gsa_col(tl_arg_any(nargs, 8), N, &l) ||
        !gsa_col(tl_arg_any(nargs, 9), N, &v))
        return;
    const bool f2 = gq_flag(f2v), f3 = gq_flag(f3v);
    bool under = false, resc = false;
    for (int64_t i = 0; i < N; ++i) {
        if (gsa_poll(GSA_POLL)) return;
        double d = l[i] - s[i];
        const double w = m + d;
        if (w > BOUND) {  // overflow ahead
            const double delta = w - BOUND;
            if (delta > BOUND) {
                v[i] = 0;
                e[i] = 0;
            } else {
                e[i] = std::exp(-delta);
                v[i] *= e[i];
            }
            s[i] += delta;
            d -= delta;
            resc = true;
        } else if (d < -BOUND && s[i] >= -BOUND && s[i] <= BOUND) {  // underflow ahead
            const double delta = w - BOUND;
            if (!f2 && s[i] == 0) {
                // Nothing accumulated yet: the scale moves, v has nothing to keep.
                s[i] += delta;
                d -= delta;
                under = under || f3;
            } else if (delta >= -BOUND && delta <= BOUND) {
                e[i] = std::exp(-delta);
                v[i] *= e[i];
                s[i] += delta;
                d -= delta;
                resc = true;
            } else {
                under = under || f3;
            }
        }
        l[i] = d;
    }
    if (resc) static_cast<double*>(tl_arg(nargs, 5)->data)[0] = 1;
    if (under) static_cast<double*>(tl_arg(nargs, 4)->data)[0] = 1;
    tl_result_empty(nargs);
}

}  // namespace

std::span<const tlb_row> tlb_gsem_quad_rows()
{
    static constexpr tlb_row rows[] = {
        {"__gsem_update_abs", 2520, tlb_gsem_update_abs, 1, 0, 5, 5},
        {"__gsem_update_wgt", 2521, tlb_gsem_update_wgt, 1, 0, 5, 5},
        {"__gsem_scale_wgt", 2522, tlb_gsem_scale_wgt, 1, 0, 4, 4},
        {"__gsem_adapt_abs", 2523, tlb_gsem_adapt_abs, 1, 0, 6, 6},
        {"__gsem_rescale", 2524, tlb_gsem_rescale, 1, 0, 9, 9},
    };
    return rows;
}
