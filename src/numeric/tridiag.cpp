#include "numeric/tridiag.h"

#include <algorithm>
#include <cmath>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "core/events.h"
#include "core/mem_alloc.h"

// Every sum below must keep its terms and their order whatever the compiler
// may fuse: a product, then an addition, one term at a time.
#if defined(__clang__)
#pragma clang fp contract(off)
#else
#pragma GCC optimize("fp-contract=off", "vect-cost-model=dynamic")
#endif

double stat_pythag(double a, double b)
{
    // Moler and Morrison's iteration: cubically convergent, and it never
    // squares a or b, so neither overflow nor underflow can occur.
    double p = std::fmax(std::fabs(a), std::fabs(b));
    if (p == 0) return 0;
    double r = std::fmin(std::fabs(a), std::fabs(b)) / p;
    r *= r;
    while (4 + r != 4) {
        const double s = r / (4 + r);
        const double u = 1 + 2 * s;
        p *= u;
        r *= (s / u) * (s / u);
    }
    return p;
}

int32_t stat_tql_eigen(int32_t n, double* d, double* e, double* z, int32_t ld)
{
    if (n <= 1) return 0;
    auto Z = [z, ld](int32_t i, int32_t j) -> double& { return z[static_cast<int64_t>(i) * ld + j]; };
    for (int32_t i = 1; i < n; ++i) e[i - 1] = e[i];
    e[n - 1] = 0;
    double f = 0, tst = 0;
    for (int32_t l = 0; l < n; ++l) {
        int32_t iter = 0;
        tst = std::fmax(tst, std::fabs(d[l]) + std::fabs(e[l]));
        int32_t m = l;
        // e[n-1] is 0, so the search always stops.
        while (m < n - 1 && tst + std::fabs(e[m]) != tst) ++m;
        if (m > l) {
            do {
                if (++iter > 30) return 1;
                const double g = d[l];
                double p = (d[l + 1] - g) / (2 * e[l]);
                double r = stat_pythag(p, 1);
                const double pr = p + (p >= 0 ? r : -r);
                d[l] = e[l] / pr;
                d[l + 1] = e[l] * pr;
                const double dl1 = d[l + 1];
                const double h = g - d[l];
                for (int32_t i = l + 2; i < n; ++i) d[i] -= h;
                f += h;
                // The QL sweep.
                p = d[m];
                double c = 1, c2 = 1, c3 = 1, s = 0, s2 = 0;
                const double el1 = e[l + 1];
                for (int32_t i = m - 1; i >= l; --i) {
                    c3 = c2;
                    c2 = c;
                    s2 = s;
                    const double gi = c * e[i];
                    const double hi = c * p;
                    r = stat_pythag(p, e[i]);
                    e[i + 1] = s * r;
                    s = e[i] / r;
                    c = p / r;
                    p = c * d[i] - s * gi;
                    d[i + 1] = hi + s * (c * gi + s * d[i]);
                    for (int32_t k = 0; k < n; ++k) {
                        const double t = Z(k, i + 1);
                        Z(k, i + 1) = s * Z(k, i) + c * t;
                        Z(k, i) = c * Z(k, i) - s * t;
                    }
                }
                p = -s * s2 * c3 * el1 * e[l] / dl1;
                e[l] = s * p;
                d[l] = c * p;
            } while (tst + std::fabs(e[l]) > tst);
        }
        d[l] += f;
        e[l] = 0;
    }
    // Descending order, by selection of the largest remaining.
    for (int32_t i = 0; i < n - 1; ++i) {
        int32_t k = i;
        for (int32_t j = i + 1; j < n; ++j)
            if (d[j] > d[k]) k = j;
        if (k != i) {
            const double t = d[k];
            d[k] = d[i];
            d[i] = t;
            for (int32_t r = 0; r < n; ++r) {
                const double u = Z(r, i);
                Z(r, i) = Z(r, k);
                Z(r, k) = u;
            }
        }
    }
    for (int32_t j = 0; j < n; ++j) {
        double sum = 0;
        for (int32_t r = 0; r < n; ++r) sum += Z(r, j);
        if (sum < 0)
            for (int32_t r = 0; r < n; ++r) Z(r, j) = -Z(r, j);
    }
    return 0;
}

// ---- Householder tridiagonalisation --------------------------------------------------

namespace {

// One poll check: counts a unit and polls at the limit; the break flag is
// tested after every count, or (test_only_on_poll) only when the poll ran.
inline bool tri_check(int32_t limit, bool test_only_on_poll = false)
{
    bool polled = false;
    if (++poll_counter >= limit) {
        util_poll_events();
        polled = true;
    }
    if (test_only_on_poll && !polled) return false;
    return break_flag != 0;
}


constexpr int32_t TRI_BLOCK = 32;

// Rows k ... k+3 of the forming of p (z0 is row k, rows ms apart; column i
// receives u). Their four sums over j < k run side by side; each e[j] then
// takes the terms of the four rows in row order.
[[gnu::always_inline]] inline void tri_p_rows4_body(double* z0, int64_t ms, int32_t k, int32_t i,
                                                    const double* __restrict d, double* __restrict e)
{
    double* __restrict r0 = z0;
    double* __restrict r1 = z0 + ms;
    double* __restrict r2 = z0 + 2 * ms;
    double* __restrict r3 = z0 + 3 * ms;
    const double f0 = d[k], f1 = d[k + 1], f2 = d[k + 2], f3 = d[k + 3];
    r0[i] = f0, r1[i] = f1, r2[i] = f2, r3[i] = f3;
    double g0 = 0, g1 = 0, g2 = 0, g3 = 0;
    for (int32_t j = 0; j < k; ++j) {
        const double dj = d[j];
        g0 += r0[j] * dj;
        g1 += r1[j] * dj;
        g2 += r2[j] * dj;
        g3 += r3[j] * dj;
    }
    g1 += r1[k] * d[k];
    g2 += r2[k] * d[k];
    g2 += r2[k + 1] * d[k + 1];
    g3 += r3[k] * d[k];
    g3 += r3[k + 1] * d[k + 1];
    g3 += r3[k + 2] * d[k + 2];
    for (int32_t j = 0; j < k; ++j) e[j] = (((e[j] + r0[j] * f0) + r1[j] * f1) + r2[j] * f2) + r3[j] * f3;
    e[k] = g0 + r0[k] * f0;
    e[k] += r1[k] * f1;
    e[k + 1] = g1 + r1[k + 1] * f1;
    e[k] += r2[k] * f2;
    e[k + 1] += r2[k + 1] * f2;
    e[k + 2] = g2 + r2[k + 2] * f2;
    e[k] += r3[k] * f3;
    e[k + 1] += r3[k + 1] * f3;
    e[k + 2] += r3[k + 2] * f3;
    e[k + 3] = g3 + r3[k + 3] * f3;
}

// Row k alone of the same.
void tri_p_row(double* __restrict zk, int32_t k, int32_t i, const double* __restrict d, double* __restrict e)
{
    const double fk = d[k];
    zk[i] = fk;
    double gk = 0;
    for (int32_t j = 0; j < k; ++j) gk += zk[j] * d[j];
    e[k] = gk + zk[k] * fk;
    for (int32_t j = 0; j < k; ++j) e[j] += zk[j] * fk;
}

// Row k of the reduced matrix after the reflection by u (in d) and q (in e).
[[gnu::always_inline]] inline void tri_update_row_body(double* __restrict zk, int32_t k, const double* __restrict d,
                                                       const double* __restrict e)
{
    const double ek = e[k], dk = d[k];
    for (int32_t j = 0; j <= k; ++j) zk[j] -= (d[j] * ek + e[j] * dk);
}

// Columns 0 ... w-1 of z (rows 0 ... l, ms apart) reflected by the vector
// in column ci: g[j] = sum of z[k][ci] z[k][j] over k, then z[k][j] -=
// g[j] d[k].
void tri_reflect_cols(double* z, int64_t ms, int32_t l, int32_t ci, const double* __restrict d, int32_t w)
{
    double g[TRI_BLOCK] = {};
    for (int32_t k = 0; k <= l; ++k) {
        const double* __restrict zk = z + k * ms;
        const double zki = zk[ci];
        for (int32_t c = 0; c < w; ++c) g[c] += zki * zk[c];
    }
    for (int32_t k = 0; k <= l; ++k) {
        double* __restrict zk = z + k * ms;
        const double dk = d[k];
        for (int32_t c = 0; c < w; ++c) zk[c] -= g[c] * dk;
    }
}


#if defined(__x86_64__)
// The same kernels built for AVX2 where the processor has it: the same
// products and sums, four lanes at a time (no fused multiply-add).
const bool tri_avx2 = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
}();

__attribute__((target("avx2"))) void tri_p_rows4_avx2(double* z0, int64_t ms, int32_t k, int32_t i, const double* d,
                                                      double* e)
{
    tri_p_rows4_body(z0, ms, k, i, d, e);
}

__attribute__((target("avx2"))) void tri_update_row_avx2(double* zk, int32_t k, const double* d, const double* e)
{
    tri_update_row_body(zk, k, d, e);
}

// The block's 32 sums stay in eight registers while the rows go by.
__attribute__((target("avx2"))) void tri_reflect_block_avx2(double* z, int64_t ms, int32_t l, int32_t ci,
                                                            const double* d)
{
    static_assert(TRI_BLOCK == 32);
    __m256d g0 = _mm256_setzero_pd(), g1 = g0, g2 = g0, g3 = g0, g4 = g0, g5 = g0, g6 = g0, g7 = g0;
    for (int32_t k = 0; k <= l; ++k) {
        const double* zk = z + k * ms;
        const __m256d w = _mm256_set1_pd(zk[ci]);
        g0 = _mm256_add_pd(g0, _mm256_mul_pd(w, _mm256_loadu_pd(zk)));
        g1 = _mm256_add_pd(g1, _mm256_mul_pd(w, _mm256_loadu_pd(zk + 4)));
        g2 = _mm256_add_pd(g2, _mm256_mul_pd(w, _mm256_loadu_pd(zk + 8)));
        g3 = _mm256_add_pd(g3, _mm256_mul_pd(w, _mm256_loadu_pd(zk + 12)));
        g4 = _mm256_add_pd(g4, _mm256_mul_pd(w, _mm256_loadu_pd(zk + 16)));
        g5 = _mm256_add_pd(g5, _mm256_mul_pd(w, _mm256_loadu_pd(zk + 20)));
        g6 = _mm256_add_pd(g6, _mm256_mul_pd(w, _mm256_loadu_pd(zk + 24)));
        g7 = _mm256_add_pd(g7, _mm256_mul_pd(w, _mm256_loadu_pd(zk + 28)));
    }
    for (int32_t k = 0; k <= l; ++k) {
        double* zk = z + k * ms;
        const __m256d w = _mm256_set1_pd(d[k]);
        _mm256_storeu_pd(zk, _mm256_sub_pd(_mm256_loadu_pd(zk), _mm256_mul_pd(g0, w)));
        _mm256_storeu_pd(zk + 4, _mm256_sub_pd(_mm256_loadu_pd(zk + 4), _mm256_mul_pd(g1, w)));
        _mm256_storeu_pd(zk + 8, _mm256_sub_pd(_mm256_loadu_pd(zk + 8), _mm256_mul_pd(g2, w)));
        _mm256_storeu_pd(zk + 12, _mm256_sub_pd(_mm256_loadu_pd(zk + 12), _mm256_mul_pd(g3, w)));
        _mm256_storeu_pd(zk + 16, _mm256_sub_pd(_mm256_loadu_pd(zk + 16), _mm256_mul_pd(g4, w)));
        _mm256_storeu_pd(zk + 20, _mm256_sub_pd(_mm256_loadu_pd(zk + 20), _mm256_mul_pd(g5, w)));
        _mm256_storeu_pd(zk + 24, _mm256_sub_pd(_mm256_loadu_pd(zk + 24), _mm256_mul_pd(g6, w)));
        _mm256_storeu_pd(zk + 28, _mm256_sub_pd(_mm256_loadu_pd(zk + 28), _mm256_mul_pd(g7, w)));
    }
}
#endif

void tri_p_rows4(double* z0, int64_t ms, int32_t k, int32_t i, const double* d, double* e)
{
#if defined(__x86_64__)
    if (tri_avx2) return tri_p_rows4_avx2(z0, ms, k, i, d, e);
#endif
    tri_p_rows4_body(z0, ms, k, i, d, e);
}

void tri_update_row(double* zk, int32_t k, const double* d, const double* e)
{
#if defined(__x86_64__)
    if (tri_avx2) return tri_update_row_avx2(zk, k, d, e);
#endif
    tri_update_row_body(zk, k, d, e);
}

void tri_reflect_block(double* z, int64_t ms, int32_t l, int32_t ci, const double* d)
{
#if defined(__x86_64__)
    if (tri_avx2) return tri_reflect_block_avx2(z, ms, l, ci, d);
#endif
    tri_reflect_cols(z, ms, l, ci, d, TRI_BLOCK);
}
}  // namespace

int32_t num_tridiag_reduce(int32_t n, const double* a, double* d, double* e, double* z)
{
    // The matrix is stored by rows, while the reduction's classic statement
    // walks down columns of the lower triangle. Every loop below walks rows
    // instead: each sum still takes its terms in the classic order, so the
    // results are the same bits, but the inner loops read consecutive
    // doubles rather than one per row stride.
    const int64_t ms = matsize;
    auto Z = [&](int64_t r, int64_t c) -> double& { return z[r * ms + c]; };
    auto row = [&](int64_t r) { return z + r * ms; };
    const int32_t lower = poll_every_fast, higher = poll_every_slow;
    for (int32_t i = 0; i < n; ++i) {
        for (int32_t j = i; j < n; ++j) Z(j, i) = a[j * ms + i];
        d[i] = a[(n - 1) * ms + i];
        if (tri_check(higher)) return break_flag;
    }
    if (n == 1) {
        d[0] = Z(0, 0);
        Z(0, 0) = 1;
        e[0] = 0;
        return 0;
    }
    for (int32_t i = n - 1; i >= 1; --i) {
        if (tri_check(lower)) return break_flag;
        const int32_t l = i - 1;
        double h = 0, scale = 0;
        if (l >= 1)
            for (int32_t k = 0; k <= l; ++k) scale += std::fabs(d[k]);
        if (scale == 0) {
            e[i] = d[l];
            for (int32_t j = 0; j <= l; ++j) {
                d[j] = Z(l, j);
                Z(i, j) = 0;
                Z(j, i) = 0;
            }
        } else {
            for (int32_t k = 0; k <= l; ++k) {
                d[k] /= scale;
                h += d[k] * d[k];
            }
            double f = d[l];
            const double g0 = std::copysign(std::sqrt(h), f);
            // sign(x, f): |x| for f >= 0, negative zero and NaN included.
            const double g = -((f < 0) ? -std::fabs(g0) : std::fabs(g0));
            e[i] = scale * g;
            h -= f * g;
            d[l] = f - g;
            // p = A u, row k at a time. p[k] is the sum of z[k][j] u[j] over
            // j < k (row k left of the diagonal), then z[k][k] u[k], then
            // z[k'][k] u[k'] for k' = k+1 ... l, which row k' adds when its
            // turn comes: the terms of every p[k] in the order of the
            // column walk.
            for (int32_t k = 0; k <= l;) {
                if (k + 4 <= l + 1) {
                    tri_p_rows4(row(k), ms, k, i, d, e);
                    for (int32_t c = 0; c < 4; ++c)
                        if (tri_check(higher)) return break_flag;
                    k += 4;
                } else {
                    tri_p_row(row(k), k, i, d, e);
                    if (tri_check(higher)) return break_flag;
                    ++k;
                }
            }
            f = 0;
            for (int32_t j = 0; j <= l; ++j) {
                e[j] /= h;
                f += e[j] * d[j];
            }
            const double hh = f / (h + h);
            for (int32_t j = 0; j <= l; ++j) e[j] -= hh * d[j];
            // Each entry of the lower triangle changes once, from u and q
            // alone, so rows may go in any order; d is overwritten with
            // row l only when all are done.
            for (int32_t k = 0; k <= l; ++k) {
                tri_update_row(row(k), k, d, e);
                if (tri_check(higher)) return break_flag;
            }
            const double* zl = row(l);
            double* zi = row(i);
            for (int32_t j = 0; j <= l; ++j) {
                d[j] = zl[j];
                zi[j] = 0;
            }
        }
        d[i] = h;
    }
    for (int32_t i = 1; i < n; ++i) {
        if (tri_check(lower)) return break_flag;
        const int32_t l = i - 1;
        Z(n - 1, l) = Z(l, l);
        Z(l, l) = 1;
        const double h = d[i];
        if (h != 0) {
            for (int32_t k = 0; k <= l; ++k) d[k] = Z(k, i) / h;
            // A block of columns at a time: their sums g[j] of z[k][i] z[k][j]
            // over k (in increasing k), then their reflection, while the
            // block is still in the cache.
            for (int32_t j0 = 0; j0 <= l; j0 += TRI_BLOCK) {
                const int32_t w = std::min(TRI_BLOCK, l + 1 - j0);
                if (w == TRI_BLOCK)
                    tri_reflect_block(z + j0, ms, l, i - j0, d);
                else
                    tri_reflect_cols(z + j0, ms, l, i - j0, d, w);
                for (int32_t c = 0; c < w; ++c)
                    if (tri_check(higher, true)) return break_flag;
            }
        }
        for (int32_t k = 0; k <= l; ++k) Z(k, i) = 0;
    }
    for (int32_t k = 0; k < n; ++k) {
        d[k] = Z(n - 1, k);
        Z(n - 1, k) = 0;
    }
    Z(n - 1, n - 1) = 1;
    e[0] = 0;
    tri_check(lower);
    return break_flag;
}
