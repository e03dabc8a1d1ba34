#include "trelm/builtins/linalg/tlb_sweep_block.h"

#include <algorithm>
#include <new>
#include <vector>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "core/par.h"

// How the blocks reproduce the sweep exactly. At the step of pivot c (not
// dropped, divisor d) the sweep does, for every stored element (a, b) with
// a <= b:
//   neither a nor b is c:  S[a][b] -= P[b] * T[a]
//   b is c (a < c):         S[a][c] = -S[a][c] / d
//   a is c (b > c):         S[c][b] = S[c][b] / d
//   a = b = c:              S[c][c] = 1 / d
// where P[j] = E(c, j) is the pivot row as the element reader gives it and
// T[j] = E(j, c) / d its multipliers; a dropped pivot zeroes its row and
// column and changes nothing else. Every element thus receives a sequence of
// operations that depends only on its own value and on the P and T rows of
// the steps. Within a block of steps the rows outside the block are left as
// they were; each step computes the current row and column of its pivot by
// replaying the earlier steps of the block on it (which gives its P and T),
// and after the last step the outside rows replay all the block's steps in
// one pass, in step order per element, and the block's own rows and columns
// are completed from the values saved at their steps. The operations and
// their order per element are the sweep's, so are the roundings (the
// module is built without contraction into fused multiply-adds).

namespace {

struct sw_block {
    int64_t n = 0;
    std::vector<int32_t> piv;
    std::vector<uint8_t> dropped;
    std::vector<double> d;
    // Per step, n values: V the stored elements of the pivot's row and
    // column as they stood at its step, P the pivot row as read, T the
    // multipliers.
    std::vector<double> V, P, T;
    std::vector<uint8_t> in_block;  // per column: a pivot of the current block

    double* v(int32_t s) { return V.data() + s * n; }
    double* p(int32_t s) { return P.data() + s * n; }
    double* t(int32_t s) { return T.data() + s * n; }
    const double* p(int32_t s) const { return P.data() + s * n; }
    const double* t(int32_t s) const { return T.data() + s * n; }
};

// Stored element (a, b), a <= b, of value x after steps [from, to).
double sw_replay(const sw_block& B, int32_t a, int32_t b, double x, int32_t from, int32_t to)
{
    for (int32_t s = from; s < to; ++s) {
        const int32_t c = B.piv[static_cast<size_t>(s)];
        if (B.dropped[static_cast<size_t>(s)]) {
            if (a == c || b == c) x = 0;
            continue;
        }
        const double d = B.d[static_cast<size_t>(s)];
        if (a != c && b != c) x -= B.p(s)[b] * B.t(s)[a];
        else if (a == b) x = 1 / d;
        else if (b == c) x = -x / d;
        else x = x / d;
    }
    return x;
}

// The outside rows' pass: for each listed row a and each column b from a on,
// S[a][b] -= Pc[u][b] * TT[a][u] for u = 0 .. m - 1 in order. Columns of the
// block's pivots and the lower triangle get values that are overwritten
// later.
void sw_rows_plain(double* S, int64_t n, const int32_t* rows, int32_t nr, const double* Pc, const double* TT, int32_t m)
{
    for (int32_t r = 0; r < nr; ++r) {
        const int64_t a = rows[r];
        double* s = S + a * n;
        const double* ta = TT + a * m;
        for (int32_t u = 0; u < m; ++u) {
            const double t = ta[u];
            const double* p = Pc + u * n;
            for (int64_t b = a; b < n; ++b) s[b] -= p[b] * t;
        }
    }
}

#if defined(__x86_64__)
constexpr int64_t SW_CHUNK = 512;  // columns whose pivot rows stay in the cache across row tiles

// The same pass in tiles of 4 rows by 8 columns held in registers; each
// element still takes its updates one by one in step order, a product and
// a subtraction each. Pk holds the rows of Pc in runs of 8 columns (all m
// steps of columns 8i .. 8i + 7 together), so a tile reads its steps from
// consecutive memory.
__attribute__((target("avx2"))) void sw_rows_avx2(double* S, int64_t n, const int32_t* rows, int32_t nr,
                                                  const double* Pc, const double* Pk, const double* TT, int32_t m)
{
    const int32_t groups = nr / 4;
    const int64_t first = rows[0] & ~int64_t(7);
    for (int64_t c0 = first; c0 < n; c0 += SW_CHUNK) {
        const int64_t c1 = std::min(n, c0 + SW_CHUNK);
        for (int32_t g = 0; g < groups; ++g) {
            const int32_t* rg = rows + 4 * g;
            if (rg[0] >= c1) break;
            double* s0 = S + rg[0] * n;
            double* s1 = S + rg[1] * n;
            double* s2 = S + rg[2] * n;
            double* s3 = S + rg[3] * n;
            const double* t0 = TT + int64_t(rg[0]) * m;
            const double* t1 = TT + int64_t(rg[1]) * m;
            const double* t2 = TT + int64_t(rg[2]) * m;
            const double* t3 = TT + int64_t(rg[3]) * m;
            int64_t b = std::max(c0, int64_t(rg[0]) & ~int64_t(7));
            for (; b + 8 <= c1; b += 8) {
                __m256d x00 = _mm256_loadu_pd(s0 + b), x01 = _mm256_loadu_pd(s0 + b + 4);
                __m256d x10 = _mm256_loadu_pd(s1 + b), x11 = _mm256_loadu_pd(s1 + b + 4);
                __m256d x20 = _mm256_loadu_pd(s2 + b), x21 = _mm256_loadu_pd(s2 + b + 4);
                __m256d x30 = _mm256_loadu_pd(s3 + b), x31 = _mm256_loadu_pd(s3 + b + 4);
                const double* p = Pk + (b >> 3) * 8 * m;
                for (int32_t u = 0; u < m; ++u, p += 8) {
                    const __m256d p0 = _mm256_loadu_pd(p), p1 = _mm256_loadu_pd(p + 4);
                    __m256d w = _mm256_broadcast_sd(t0 + u);
                    x00 = _mm256_sub_pd(x00, _mm256_mul_pd(p0, w));
                    x01 = _mm256_sub_pd(x01, _mm256_mul_pd(p1, w));
                    w = _mm256_broadcast_sd(t1 + u);
                    x10 = _mm256_sub_pd(x10, _mm256_mul_pd(p0, w));
                    x11 = _mm256_sub_pd(x11, _mm256_mul_pd(p1, w));
                    w = _mm256_broadcast_sd(t2 + u);
                    x20 = _mm256_sub_pd(x20, _mm256_mul_pd(p0, w));
                    x21 = _mm256_sub_pd(x21, _mm256_mul_pd(p1, w));
                    w = _mm256_broadcast_sd(t3 + u);
                    x30 = _mm256_sub_pd(x30, _mm256_mul_pd(p0, w));
                    x31 = _mm256_sub_pd(x31, _mm256_mul_pd(p1, w));
                }
                _mm256_storeu_pd(s0 + b, x00), _mm256_storeu_pd(s0 + b + 4, x01);
                _mm256_storeu_pd(s1 + b, x10), _mm256_storeu_pd(s1 + b + 4, x11);
                _mm256_storeu_pd(s2 + b, x20), _mm256_storeu_pd(s2 + b + 4, x21);
                _mm256_storeu_pd(s3 + b, x30), _mm256_storeu_pd(s3 + b + 4, x31);
            }
            for (; b < c1; ++b) {
                double* sr[4] = {s0, s1, s2, s3};
                const double* tr[4] = {t0, t1, t2, t3};
                for (int r = 0; r < 4; ++r) {
                    double x = sr[r][b];
                    for (int32_t u = 0; u < m; ++u) x -= Pc[u * n + b] * tr[r][u];
                    sr[r][b] = x;
                }
            }
        }
    }
    if (groups * 4 < nr) sw_rows_plain(S, n, rows + 4 * groups, nr - 4 * groups, Pc, TT, m);
}

bool sw_have_avx2()
{
    static const bool have = __builtin_cpu_supports("avx2");
    return have;
}
#endif

void sw_rows(double* S, int64_t n, const int32_t* rows, int32_t nr, const double* Pc, const double* Pk,
             const double* TT, int32_t m)
{
    if (nr <= 0 || m <= 0) return;
#if defined(__x86_64__)
    if (sw_have_avx2()) return sw_rows_avx2(S, n, rows, nr, Pc, Pk, TT, m);
#endif
    sw_rows_plain(S, n, rows, nr, Pc, TT, m);
}

// One row or column of the block's pivots through a list of steps:
// x[j] -= A[u][j] * w[u] for u = 0 .. m - 1 in order, j in [j0, j1), where
// A[u] is row idx[u] of A (n values a row).
void sw_steps_plain(double* x, int64_t j0, int64_t j1, const double* A, int64_t n, const int32_t* idx,
                    const double* w, int32_t m)
{
    for (int32_t u = 0; u < m; ++u) {
        const double* a = A + idx[u] * n;
        const double wu = w[u];
        for (int64_t j = j0; j < j1; ++j) x[j] -= a[j] * wu;
    }
}

#if defined(__x86_64__)
__attribute__((target("avx2"))) void sw_steps_avx2(double* x, int64_t j0, int64_t j1, const double* A, int64_t n,
                                                   const int32_t* idx, const double* w, int32_t m)
{
    int64_t j = j0;
    for (; j + 16 <= j1; j += 16) {
        __m256d x0 = _mm256_loadu_pd(x + j), x1 = _mm256_loadu_pd(x + j + 4);
        __m256d x2 = _mm256_loadu_pd(x + j + 8), x3 = _mm256_loadu_pd(x + j + 12);
        for (int32_t u = 0; u < m; ++u) {
            const double* a = A + idx[u] * n + j;
            const __m256d wu = _mm256_broadcast_sd(w + u);
            x0 = _mm256_sub_pd(x0, _mm256_mul_pd(_mm256_loadu_pd(a), wu));
            x1 = _mm256_sub_pd(x1, _mm256_mul_pd(_mm256_loadu_pd(a + 4), wu));
            x2 = _mm256_sub_pd(x2, _mm256_mul_pd(_mm256_loadu_pd(a + 8), wu));
            x3 = _mm256_sub_pd(x3, _mm256_mul_pd(_mm256_loadu_pd(a + 12), wu));
        }
        _mm256_storeu_pd(x + j, x0), _mm256_storeu_pd(x + j + 4, x1);
        _mm256_storeu_pd(x + j + 8, x2), _mm256_storeu_pd(x + j + 12, x3);
    }
    if (j < j1) sw_steps_plain(x, j, j1, A, n, idx, w, m);
}
#endif

void sw_steps(double* x, int64_t j0, int64_t j1, const double* A, int64_t n, const int32_t* idx, const double* w,
              int32_t m)
{
    if (j1 <= j0 || m <= 0) return;
#if defined(__x86_64__)
    if (sw_have_avx2()) return sw_steps_avx2(x, j0, j1, A, n, idx, w, m);
#endif
    sw_steps_plain(x, j0, j1, A, n, idx, w, m);
}

// Steps [from, to) of the block on the stored row and column of pivot c
// (x[j] is element (min(c, j), max(c, j))), taken as ordinary elements:
// x[j] -= P[t][c] * T[t][j] for j < c and x[j] -= P[t][j] * T[t][c] for
// j > c. Work space: idx, wp, wt of the block's length.
void sw_block_steps(const sw_block& B, int32_t c, int32_t from, int32_t to, double* x, int32_t* idx, double* wp,
                    double* wt)
{
    int32_t m = 0;
    for (int32_t t = from; t < to; ++t) {
        if (B.dropped[static_cast<size_t>(t)]) continue;
        idx[m] = t;
        wp[m] = B.p(t)[c];
        wt[m] = B.t(t)[c];
        ++m;
    }
    sw_steps(x, 0, c, B.T.data(), B.n, idx, wp, m);
    sw_steps(x, c + 1, B.n, B.P.data(), B.n, idx, wt, m);
}

constexpr int64_t SW_ROW_PIECE = 32;  // rows per piece of the outside pass

}  // namespace

int sw_sweep_blocked(double* S, int32_t n, const int32_t* list, int32_t nlist, bool use_order, const double* tol,
                     uint8_t* state, int32_t nb)
{
    nb = std::clamp(nb, 1, n);
    const int64_t nn = n;
    sw_block B;
    std::vector<double> dg, Pc, Pk, TT;
    std::vector<int32_t> rows, live, idx;
    std::vector<double> wpv, wtv;
    try {
        B.n = nn;
        B.piv.resize(static_cast<size_t>(nb));
        B.dropped.resize(static_cast<size_t>(nb));
        B.d.resize(static_cast<size_t>(nb));
        B.V.resize(static_cast<size_t>(nb * nn));
        B.P.resize(static_cast<size_t>(nb * nn));
        B.T.resize(static_cast<size_t>(nb * nn));
        B.in_block.assign(static_cast<size_t>(n), 0);
        dg.resize(static_cast<size_t>(n));
        Pc.resize(static_cast<size_t>(nb * nn));
        Pk.resize(static_cast<size_t>(nb * (nn + 8)));
        TT.resize(static_cast<size_t>(nb * nn));
        rows.reserve(static_cast<size_t>(n));
        live.reserve(static_cast<size_t>(nb));
        idx.resize(static_cast<size_t>(nb));
        wpv.resize(static_cast<size_t>(nb));
        wtv.resize(static_cast<size_t>(nb));
    } catch (const std::bad_alloc&) {
        tl_errcode = 3900;
        return 1;
    }
    int32_t* const ix = idx.data();
    double* const wp = wpv.data();
    double* const wt = wtv.data();
    for (int32_t k0 = 0; k0 < n; k0 += nb) {
        const int32_t kb = std::min(nb, n - k0);
        for (int32_t i = 0; i < n; ++i)
            if (state[i] == 0) dg[static_cast<size_t>(i)] = S[i * nn + i];
        for (int32_t s = 0; s < kb; ++s) {
            if (sw_tick(true)) return 1;
            const int32_t c = sw_choose(k0 + s, n, use_order, list, nlist, state, dg.data(), 1);
            B.piv[static_cast<size_t>(s)] = c;
            B.in_block[static_cast<size_t>(c)] = 1;
            const double d = dg[static_cast<size_t>(c)];
            if (tol[c] > d) {
                B.dropped[static_cast<size_t>(s)] = 1;
                state[c] = 2;
                continue;
            }
            B.dropped[static_cast<size_t>(s)] = 0;
            B.d[static_cast<size_t>(s)] = d;
            for (int32_t i = 1; i < n; ++i) sw_tick(false);
            // The pivot's row and column as they stand: the block's earlier
            // steps replayed on the values of the block's start.
            double* v = B.v(s);
            // A column: one row apart each, so fetch ahead across the pages.
            for (int32_t j = 0; j < c; ++j) {
                if (j + 16 < c) __builtin_prefetch(S + (j + 16) * nn + c);
                v[j] = S[j * nn + c];
            }
            for (int32_t j = c + 1; j < n; ++j) v[j] = S[c * nn + j];
            sw_block_steps(B, c, 0, s, v, ix, wp, wt);
            for (int32_t t = 0; t < s; ++t) {
                const int32_t j = B.piv[static_cast<size_t>(t)];
                const int32_t a = std::min(c, j), b = std::max(c, j);
                v[j] = sw_replay(B, a, b, S[a * nn + b], 0, s);
            }
            v[c] = d;
            double* p = B.p(s);
            double* t = B.t(s);
            for (int32_t j = 0; j < c; ++j) {
                p[j] = state[j] == 1 ? -v[j] : v[j];
                t[j] = v[j] / d;
            }
            for (int32_t j = c + 1; j < n; ++j) {
                p[j] = v[j];
                t[j] = (state[j] == 1 ? -v[j] : v[j]) / d;
            }
            p[c] = d;
            t[c] = 0;
            for (int32_t j = 0; j < n; ++j)
                if (state[j] == 0 && j != c) dg[static_cast<size_t>(j)] -= p[j] * t[j];
            state[c] = state[c] == 1 ? 0 : 1;
        }

        // Elements whose row and column are both the block's pivots.
        for (int32_t s1 = 0; s1 < kb; ++s1)
            for (int32_t s2 = 0; s2 < kb; ++s2) {
                const int32_t a = B.piv[static_cast<size_t>(s1)], b = B.piv[static_cast<size_t>(s2)];
                if (a <= b) S[a * nn + b] = sw_replay(B, a, b, S[a * nn + b], 0, kb);
            }

        // The block's rows and columns outside the block: the value saved at
        // the pivot's step, its scaling, then the later steps. The rows are
        // stored here, the columns with the outside rows below.
        for (int32_t s = 0; s < kb; ++s) {
            const int32_t c = B.piv[static_cast<size_t>(s)];
            double* x = B.v(s);
            if (B.dropped[static_cast<size_t>(s)]) {
                std::fill(x, x + nn, 0.0);
            } else {
                const double d = B.d[static_cast<size_t>(s)];
                for (int32_t j = 0; j < c; ++j) x[j] = -x[j] / d;
                for (int32_t j = c + 1; j < n; ++j) x[j] = x[j] / d;
            }
            sw_block_steps(B, c, s + 1, kb, x, ix, wp, wt);
            for (int32_t j = c + 1; j < n; ++j)
                if (!B.in_block[static_cast<size_t>(j)]) S[c * nn + j] = x[j];
        }

        // The rows outside the block take every step at once, then receive
        // their elements in the block's columns.
        live.clear();
        for (int32_t s = 0; s < kb; ++s)
            if (!B.dropped[static_cast<size_t>(s)]) live.push_back(s);
        const int32_t m = static_cast<int32_t>(live.size());
        rows.clear();
        for (int32_t i = 0; i < n; ++i)
            if (!B.in_block[static_cast<size_t>(i)]) rows.push_back(i);
        for (int32_t u = 0; u < m; ++u) {
            const double* pt = B.p(live[static_cast<size_t>(u)]);
            std::copy(pt, pt + nn, Pc.data() + u * nn);
            for (int64_t b = 0; b + 8 <= nn; b += 8) std::copy(pt + b, pt + b + 8, Pk.data() + b * m + u * 8);
        }
        const int64_t nr = static_cast<int64_t>(rows.size());
        par_for(nr, SW_ROW_PIECE, [&](int64_t, int64_t lo, int64_t hi) {
            for (int64_t r = lo; r < hi; ++r) {
                const int32_t a = rows[static_cast<size_t>(r)];
                double* ta = TT.data() + int64_t(a) * m;
                for (int32_t u = 0; u < m; ++u) ta[u] = B.t(live[static_cast<size_t>(u)])[a];
            }
            sw_rows(S, nn, rows.data() + lo, static_cast<int32_t>(hi - lo), Pc.data(), Pk.data(), TT.data(), m);
            for (int64_t r = lo; r < hi; ++r) {
                const int32_t j = rows[static_cast<size_t>(r)];
                double* row = S + j * nn;
                for (int32_t s = 0; s < kb; ++s) {
                    const int32_t c = B.piv[static_cast<size_t>(s)];
                    if (c > j) row[c] = B.v(s)[j];
                }
            }
        });
        for (int32_t s = 0; s < kb; ++s) B.in_block[static_cast<size_t>(B.piv[static_cast<size_t>(s)])] = 0;
    }
    return 0;
}
