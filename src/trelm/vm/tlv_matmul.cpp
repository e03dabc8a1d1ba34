#include "trelm/vm/tlv_matmul.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>

#if defined(__x86_64__)
#include <immintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/missing.h"
#include "core/par.h"
#include "numeric/lapack_bridge.h"
#include "trelm/vm/tlv_vm.h"
#include "trelm/vm/tlv_vmstate.h"

namespace {

// Helpers carry the mm_ prefix: unity builds put several modules of the
// machine into one translation unit.
inline double* mm_dbl(const tl_matrix* v) { return static_cast<double*>(v->data); }
inline int64_t mm_elems(const tl_matrix* v) { return int64_t(v->u1) * v->u2; }
inline bool mm_missing(double x) { return x >= MV_SYS; }

// A computed double that is not a number below "." (infinite, not a
// number, or so large that it would read as a missing code) becomes ".".
inline double mm_fix(double r) { return (r < MV_SYS && r > -HUGE_VAL) ? r : MV_SYS; }
inline bool mm_bad(double r) { return !(r < MV_SYS && r > -HUGE_VAL); }

// A counted step; true when Break stopped the operator (error 1 set).
inline bool mm_break()
{
    tl_count_step();
    return tl_errcode != 0;
}

// Blocks of the accumulation: a panel of MM_KB rows by MM_JB columns of B
// (256 KiB) stays in the second-level cache while every row of A passes
// over it, and the MM_JB-long stretch of a row of Y stays in the first.
// Each element still receives its terms in ascending order of k.
constexpr int32_t MM_JB = 256;
constexpr int32_t MM_KB = 128;

// y[0..n) += a * b[0..n), two elements to a vector register (a plain
// loop of this shape is left scalar by the compiler's cheap cost model at
// -O2). Each element is still one product and one sum, as in the scalar
// loop, so the values are the same.
typedef double mm_v2 __attribute__((vector_size(16)));
inline mm_v2 mm_ld(const double* p)
{
    mm_v2 x;
    memcpy(&x, p, sizeof x);
    return x;
}
inline void mm_st(double* p, mm_v2 x) { memcpy(p, &x, sizeof x); }

inline void mm_axpy(double* __restrict y, double a, const double* __restrict b, int32_t n)
{
    const mm_v2 av = {a, a};
    int32_t j = 0;
    for (; j + 2 <= n; j += 2) mm_st(y + j, mm_ld(y + j) + av * mm_ld(b + j));
    for (; j < n; ++j) y[j] += a * b[j];
}

// The same for four rows of Y at once where all four factors are nonzero,
// so that each element of B is loaded once for four rows.
inline void mm_axpy4(double* __restrict y0, double* __restrict y1, double* __restrict y2, double* __restrict y3,
                     double a0, double a1, double a2, double a3, const double* __restrict b, int32_t n)
{
    const mm_v2 c0 = {a0, a0}, c1 = {a1, a1}, c2 = {a2, a2}, c3 = {a3, a3};
    int32_t j = 0;
    for (; j + 2 <= n; j += 2) {
        const mm_v2 x = mm_ld(b + j);
        mm_st(y0 + j, mm_ld(y0 + j) + c0 * x);
        mm_st(y1 + j, mm_ld(y1 + j) + c1 * x);
        mm_st(y2 + j, mm_ld(y2 + j) + c2 * x);
        mm_st(y3 + j, mm_ld(y3 + j) + c3 * x);
    }
    for (; j < n; ++j) {
        const double x = b[j];
        y0[j] += a0 * x;
        y1[j] += a1 * x;
        y2[j] += a2 * x;
        y3[j] += a3 * x;
    }
}

// The steps of the nonzero terms among four.
inline bool mm_count_terms(double f0, double f1, double f2, double f3)
{
    return (f0 != 0 && mm_break()) || (f1 != 0 && mm_break()) || (f2 != 0 && mm_break()) || (f3 != 0 && mm_break());
}

bool mm_row_missing(const double* row, int64_t m)
{
    for (int64_t k = 0; k < m; ++k)
        if (mm_missing(row[k])) return true;
    return false;
}

}  // namespace

void tl_matmul_real_rows(tl_matrix* y, const tl_matrix* a, const tl_matrix* b)
{
    const int32_t n = a->u1, m = a->u2, p = b->u2;
    const double* A = mm_dbl(a);
    const double* B = mm_dbl(b);
    double* Y = mm_dbl(y);
    if (int64_t(n) * p == 0) return;

    // Rows of A that hold a missing value give "." rows; the others start
    // at 0. One step per row, as the row-by-row accumulation would count.
    std::unique_ptr<unsigned char[]> row_bad(new (std::nothrow) unsigned char[static_cast<size_t>(n)]);
    if (!row_bad) {
        tl_errcode = 3900;
        return;
    }
    for (int32_t i = 0; i < n; ++i) {
        if (mm_break()) return;
        double* yi = Y + int64_t(i) * p;
        row_bad[i] = mm_row_missing(A + int64_t(i) * m, m);
        const double fill = row_bad[i] ? MV_SYS : 0.0;
        for (int32_t j = 0; j < p; ++j) yi[j] = fill;
    }

    // Row k of B times A[i,k] added into row i of Y for every nonzero
    // A[i,k], k ascending within each element; the step before each such
    // term is counted on the first pass over the columns.
    for (int32_t j0 = 0; j0 < p; j0 += MM_JB) {
        const int32_t jn = p - j0 < MM_JB ? p - j0 : MM_JB;
        const bool counting = j0 == 0;
        for (int32_t k0 = 0; k0 < m; k0 += MM_KB) {
            const int32_t k1 = m - k0 < MM_KB ? m : k0 + MM_KB;
            int32_t i = 0;
            while (i < n) {
                // Four good rows side by side share the loads of B.
                if (i + 4 <= n && !row_bad[i] && !row_bad[i + 1] && !row_bad[i + 2] && !row_bad[i + 3]) {
                    double* y0 = Y + int64_t(i) * p + j0;
                    double* y1 = y0 + p;
                    double* y2 = y1 + p;
                    double* y3 = y2 + p;
                    const double* a0 = A + int64_t(i) * m;
                    const double* a1 = a0 + m;
                    const double* a2 = a1 + m;
                    const double* a3 = a2 + m;
                    for (int32_t k = k0; k < k1; ++k) {
                        const double* bk = B + int64_t(k) * p + j0;
                        const double f0 = a0[k], f1 = a1[k], f2 = a2[k], f3 = a3[k];
                        if (counting && mm_count_terms(f0, f1, f2, f3)) return;
                        if (f0 != 0 && f1 != 0 && f2 != 0 && f3 != 0) {
                            mm_axpy4(y0, y1, y2, y3, f0, f1, f2, f3, bk, jn);
                        } else {
                            if (f0 != 0) mm_axpy(y0, f0, bk, jn);
                            if (f1 != 0) mm_axpy(y1, f1, bk, jn);
                            if (f2 != 0) mm_axpy(y2, f2, bk, jn);
                            if (f3 != 0) mm_axpy(y3, f3, bk, jn);
                        }
                    }
                    i += 4;
                    continue;
                }
                if (!row_bad[i]) {
                    double* yi = Y + int64_t(i) * p + j0;
                    const double* ai = A + int64_t(i) * m;
                    for (int32_t k = k0; k < k1; ++k) {
                        const double f = ai[k];
                        if (f == 0) continue;
                        if (counting && mm_break()) return;
                        mm_axpy(yi, f, B + int64_t(k) * p + j0, jn);
                    }
                }
                ++i;
            }
        }
    }

    // Columns of B that hold a missing value give "." columns.
    if (mm_break()) return;
    std::unique_ptr<unsigned char[]> col_bad(new (std::nothrow) unsigned char[static_cast<size_t>(p)]());
    if (!col_bad) {
        tl_errcode = 3900;
        return;
    }
    bool any = false;
    for (int64_t k = 0; k < m; ++k) {
        const double* bk = B + k * p;
        for (int32_t j = 0; j < p; ++j)
            if (mm_missing(bk[j])) col_bad[j] = 1, any = true;
    }
    if (any)
        for (int32_t i = 0; i < n; ++i)
            for (int32_t j = 0; j < p; ++j)
                if (col_bad[j]) Y[int64_t(i) * p + j] = MV_SYS;

    // Sums that are not finite.
    if (mm_break()) return;
    const int64_t total = int64_t(n) * p;
    for (int64_t k = 0; k < total; ++k) Y[k] = mm_fix(Y[k]);
}

// Row times column of two arrays: the sum directly, "." at the first
// missing element met.
double tl_matmul_dot(const double* x, const double* y, int32_t m)
{
    double s = 0.0;
    for (int32_t k = 0; k < m; ++k) {
        const double u = x[k], v = y[k];
        if (mm_missing(u) || mm_missing(v)) return MV_SYS;
        if (u == 0 || v == 0) continue;
        s += u * v;
    }
    return mm_fix(s);
}

// The complex product of arrays a (n x m) and b (m x p), either or both
// complex, into the complex array y. An element counts as missing when
// its real part is missing.
void tl_matmul_cx_rows(tl_matrix* y, const tl_matrix* a, const tl_matrix* b)
{
    const int32_t n = a->u1, m = a->u2, p = b->u2;
    const int64_t na = mm_elems(a), nb = mm_elems(b), ny = int64_t(n) * p;
    const double* ar = mm_dbl(a);
    const double* ai = a->cu2 == TL_COMPLEX ? ar + na : nullptr;
    const double* br = mm_dbl(b);
    const double* bi = b->cu2 == TL_COMPLEX ? br + nb : nullptr;
    double* yr = mm_dbl(y);
    double* yi = yr + ny;
    if (ny == 0) return;
    for (int32_t i = 0; i < n; ++i) {
        if (mm_break()) return;
        double* ri = yr + int64_t(i) * p;
        double* ii = yi + int64_t(i) * p;
        const int64_t a0 = int64_t(i) * m;
        const double fill = mm_row_missing(ar + a0, m) ? MV_SYS : 0.0;
        for (int32_t j = 0; j < p; ++j) ri[j] = ii[j] = fill;
        if (fill != 0.0) continue;
        for (int32_t k = 0; k < m; ++k) {
            const double xr = ar[a0 + k], xi = ai ? ai[a0 + k] : 0.0;
            if (xr == 0 && xi == 0) continue;
            if (mm_break()) return;
            const double* bkr = br + int64_t(k) * p;
            const double* bki = bi ? bi + int64_t(k) * p : nullptr;
            if (bki) {
                for (int32_t j = 0; j < p; ++j) {
                    ri[j] += xr * bkr[j] - xi * bki[j];
                    ii[j] += xr * bki[j] + xi * bkr[j];
                }
            } else {
                for (int32_t j = 0; j < p; ++j) {
                    ri[j] += xr * bkr[j];
                    ii[j] += xi * bkr[j];
                }
            }
        }
    }
    if (mm_break()) return;
    for (int32_t j = 0; j < p; ++j) {
        bool bad = false;
        for (int32_t k = 0; k < m && !bad; ++k) bad = mm_missing(br[int64_t(k) * p + j]);
        if (!bad) continue;
        for (int32_t i = 0; i < n; ++i) yr[int64_t(i) * p + j] = yi[int64_t(i) * p + j] = MV_SYS;
    }
    if (mm_break()) return;
    for (int64_t k = 0; k < ny; ++k)
        if (mm_bad(yr[k]) || mm_bad(yi[k])) yr[k] = yi[k] = MV_SYS;
}

// ---- one BLAS call on the rows and columns without missing values ----

namespace {

// Products of fewer terms (n m p) stay on the accumulation: below this a
// BLAS call and its packing cost more than they save.
constexpr int64_t MM_BLAS_FLOOR = 4096;

// Rows of A per BLAS call, so that Break is looked at every 2^31 terms or
// so; never fewer than this many rows.
constexpr int64_t MM_CALL_TERMS = int64_t(1) << 31;
constexpr int64_t MM_CALL_ROWS = 64;

// What a column of B holds, as flags.
constexpr uint8_t MM_MISSING = 1;  // a missing value: the column of Y is "."
constexpr uint8_t MM_ODD = 2;      // a NaN or an infinity that is not missing

template <class T>
std::unique_ptr<T[]> mm_work(int64_t n)
{
    std::unique_ptr<T[]> w(new (std::nothrow) T[static_cast<size_t>(n > 0 ? n : 1)]);
    if (!w) tl_errcode = 3900;
    return w;
}

// The smallest and largest magnitude of a scan's elements.
struct mm_span {
    double least = HUGE_VAL, most = 0;
};

// Whether an element of x[0 .. n) lies outside (lo, hi), with the span of
// their magnitudes taken into *span; four at a time in vector registers
// where the processor has them.
bool mm_any_outside(const double* x, int32_t n, double lo, double hi, mm_span* span)
{
    int32_t k = 0;
    bool out = false;
    double least = span->least, most = span->most;
#if defined(__SSE2__)
    const __m128d l = _mm_set1_pd(lo), h = _mm_set1_pd(hi), sign = _mm_set1_pd(-0.0);
    __m128d in0 = _mm_castsi128_pd(_mm_set1_epi32(-1)), in1 = in0;
    __m128d mn = _mm_set1_pd(least), mx = _mm_set1_pd(most);
    for (; k + 4 <= n; k += 4) {
        const __m128d a = _mm_loadu_pd(x + k), b = _mm_loadu_pd(x + k + 2);
        in0 = _mm_and_pd(in0, _mm_and_pd(_mm_cmpgt_pd(a, l), _mm_cmplt_pd(a, h)));
        in1 = _mm_and_pd(in1, _mm_and_pd(_mm_cmpgt_pd(b, l), _mm_cmplt_pd(b, h)));
        const __m128d aa = _mm_andnot_pd(sign, a), ab = _mm_andnot_pd(sign, b);
        mn = _mm_min_pd(mn, _mm_min_pd(aa, ab));
        mx = _mm_max_pd(mx, _mm_max_pd(aa, ab));
    }
    out = _mm_movemask_pd(_mm_and_pd(in0, in1)) != 3;
    double t[2];
    _mm_storeu_pd(t, mn);
    least = std::min(t[0], t[1]);
    _mm_storeu_pd(t, mx);
    most = std::max(t[0], t[1]);
#endif
    for (; k < n; ++k) {
        out |= !(x[k] > lo && x[k] < hi);
        least = std::min(least, std::fabs(x[k]));
        most = std::max(most, std::fabs(x[k]));
    }
    span->least = least;
    span->most = most;
    return out;
}

// True when no sum of m terms with factors in spans a and b can reach "."
// or make -0 (or NaN or an infinity): no factor is 0, no product of two
// underflows to 0, and no sum can come near the largest number. BLAS's
// sums then need no second look.
bool mm_sums_safe(const mm_span& a, const mm_span& b, int32_t m)
{
    return a.least > 0 && b.least > 0 && a.least * b.least >= 0x1p-1022 && double(m) * a.most * b.most < 0x1p1020;
}

void mm_widen(mm_span* to, const mm_span& s)
{
    to->least = std::min(to->least, s.least);
    to->most = std::max(to->most, s.most);
}

// The rows of A that give "." rows of Y: a missing value, or a NaN or an
// infinity in either part (any of those makes every sum of the row
// infinite or NaN, so its row is "." either way); one step per row. ar
// and ai are A's parts (ai null for a real A). Returns the rows kept, or
// -1 after a Break. *span takes the magnitudes of the rows kept.
int32_t mm_scan_rows(const double* ar, const double* ai, int32_t n, int32_t m, uint8_t* bad, mm_span* span)
{
    int32_t kept = 0;
    for (int32_t i = 0; i < n; ++i) {
        if (mm_break()) return -1;
        mm_span row;
        bool b = mm_any_outside(ar + int64_t(i) * m, m, -HUGE_VAL, MV_SYS, &row);
        if (ai && !b) b = mm_any_outside(ai + int64_t(i) * m, m, -HUGE_VAL, HUGE_VAL, &row);
        bad[i] = b;
        kept += !b;
        if (!b) mm_widen(span, row);
    }
    return kept;
}

#if defined(__x86_64__)
// The first columns of a row of mm_scan_col_flags, four to an AVX2
// register: the flags of each ORed into f and into *row, the magnitudes
// into *span. Returns how many columns it took.
__attribute__((target("avx2"))) int32_t mm_scan_row_avx2(const double* r, const double* q, int32_t p, int64_t* f,
                                                         mm_span* span, int64_t* row)
{
    const __m256d lo = _mm256_set1_pd(-HUGE_VAL), sys = _mm256_set1_pd(MV_SYS), inf = _mm256_set1_pd(HUGE_VAL);
    const __m256d missing = _mm256_castsi256_pd(_mm256_set1_epi64x(MM_MISSING));
    const __m256d odd = _mm256_castsi256_pd(_mm256_set1_epi64x(MM_ODD));
    const __m256d sign = _mm256_set1_pd(-0.0);
    __m256d mn = _mm256_set1_pd(span->least), mx = _mm256_set1_pd(span->most), rows = _mm256_setzero_pd();
    int32_t j = 0;
    for (; j + 4 <= p; j += 4) {
        const __m256d x = _mm256_loadu_pd(r + j);
        const __m256d ax = _mm256_andnot_pd(sign, x);
        mn = _mm256_min_pd(mn, ax);
        mx = _mm256_max_pd(mx, ax);
        __m256d e = _mm256_or_pd(_mm256_and_pd(_mm256_cmp_pd(x, sys, _CMP_GE_OQ), missing),
                                 _mm256_and_pd(_mm256_cmp_pd(x, lo, _CMP_NGT_UQ), odd));
        if (q) {
            const __m256d y = _mm256_loadu_pd(q + j);
            e = _mm256_or_pd(
                e, _mm256_andnot_pd(_mm256_and_pd(_mm256_cmp_pd(y, lo, _CMP_GT_OQ), _mm256_cmp_pd(y, inf, _CMP_LT_OQ)),
                                    odd));
        }
        double* fj = reinterpret_cast<double*>(f + j);
        _mm256_storeu_pd(fj, _mm256_or_pd(_mm256_loadu_pd(fj), e));
        rows = _mm256_or_pd(rows, e);
    }
    double t[4];
    _mm256_storeu_pd(t, mn);
    span->least = std::min(std::min(t[0], t[1]), std::min(t[2], t[3]));
    _mm256_storeu_pd(t, mx);
    span->most = std::max(std::max(t[0], t[1]), std::max(t[2], t[3]));
    int64_t w[4];
    _mm256_storeu_pd(reinterpret_cast<double*>(w), rows);
    *row |= w[0] | w[1] | w[2] | w[3];
    return j;
}

bool mm_have_avx2()
{
    static const bool have = (__builtin_cpu_init(), __builtin_cpu_supports("avx2") != 0);
    return have;
}
#endif

// The flags of rows k0 .. k1 - 1 of B's columns (parts br and bi, p
// columns) ORed into f, the magnitudes of their real parts into *span,
// and (row_bad not null) whether each row holds a flagged element, which
// is the test of mm_scan_rows.
void mm_scan_col_flags(const double* br, const double* bi, int32_t p, int64_t k0, int64_t k1, int64_t* f,
                       mm_span* span, uint8_t* row_bad)
{
    for (int64_t k = k0; k < k1; ++k) {
        const double* r = br + k * p;
        const double* q = bi ? bi + k * p : nullptr;
        int32_t j = 0;
        int64_t row = 0;
#if defined(__x86_64__)
        if (mm_have_avx2()) j = mm_scan_row_avx2(r, q, p, f, span, &row);
#endif
#if defined(__SSE2__)
        // The flags as 64-bit lanes, two columns to a register.
        const __m128d lo = _mm_set1_pd(-HUGE_VAL), sys = _mm_set1_pd(MV_SYS), inf = _mm_set1_pd(HUGE_VAL);
        const __m128d missing = _mm_castsi128_pd(_mm_set1_epi64x(MM_MISSING));
        const __m128d odd = _mm_castsi128_pd(_mm_set1_epi64x(MM_ODD));
        const __m128d sign = _mm_set1_pd(-0.0);
        __m128d mn = _mm_set1_pd(span->least), mx = _mm_set1_pd(span->most);
        __m128d rows = _mm_setzero_pd();  // the flags of this row's elements
        for (; j + 2 <= p; j += 2) {
            const __m128d x = _mm_loadu_pd(r + j);
            const __m128d ax = _mm_andnot_pd(sign, x);
            mn = _mm_min_pd(mn, ax);
            mx = _mm_max_pd(mx, ax);
            __m128d e = _mm_or_pd(_mm_and_pd(_mm_cmpge_pd(x, sys), missing), _mm_and_pd(_mm_cmpngt_pd(x, lo), odd));
            if (q) {
                const __m128d y = _mm_loadu_pd(q + j);
                e = _mm_or_pd(e, _mm_andnot_pd(_mm_and_pd(_mm_cmpgt_pd(y, lo), _mm_cmplt_pd(y, inf)), odd));
            }
            const __m128d g = _mm_or_pd(_mm_loadu_pd(reinterpret_cast<const double*>(f + j)), e);
            _mm_storeu_pd(reinterpret_cast<double*>(f + j), g);
            rows = _mm_or_pd(rows, e);
        }
        double t[2];
        _mm_storeu_pd(t, mn);
        span->least = std::min(t[0], t[1]);
        _mm_storeu_pd(t, mx);
        span->most = std::max(t[0], t[1]);
        int64_t w[2];
        _mm_storeu_pd(reinterpret_cast<double*>(w), rows);
        row |= w[0] | w[1];
#endif
        for (; j < p; ++j) {
            const double x = r[j];
            span->least = std::min(span->least, std::fabs(x));
            span->most = std::max(span->most, std::fabs(x));
            const int64_t g = (x >= MV_SYS ? MM_MISSING : 0) | (x > -HUGE_VAL ? 0 : MM_ODD) |
                              (q && !std::isfinite(q[j]) ? MM_ODD : 0);
            f[j] |= g;
            row |= g;
        }
        if (row_bad) row_bad[k] = row != 0;
    }
}

// The column scan's rows are shared among the threads in slices of about
// this many elements, each slice with flags and magnitudes of its own that
// are joined after (ORs, a least and a most: the same in any order). Break
// is looked at once per row of B, as the scan of one thread did, a batch
// of rows at a time before the batch is scanned.
constexpr int64_t MM_SCAN_SLICE = int64_t(1) << 16;
constexpr int64_t MM_SCAN_BATCH = int64_t(1) << 24;
constexpr int64_t MM_SCAN_SLICES_MAX = 64;
// The most flags the slices keep together (32 MB): B's with many columns
// are scanned on one thread.
constexpr int64_t MM_SCAN_FLAGS_MAX = int64_t(1) << 22;

// The flags of B's columns (MM_MISSING, MM_ODD); br and bi are B's parts.
// Returns the columns kept, -1 when a column holds a NaN or an infinity
// and no missing value (only the accumulation leaves such a value out
// where A's factor is 0), or -2 without memory for the work (3900 set).
// *span takes the magnitudes of B's real parts (of every column). With
// row_bad, B is also A, and its rows are flagged as mm_scan_rows would
// flag them, in the same pass (one step per row).
int32_t mm_scan_cols(const double* br, const double* bi, int32_t m, int32_t p, uint8_t* flags, mm_span* span,
                     uint8_t* row_bad = nullptr)
{
    const int64_t width = p > 0 ? p : 1;
    const int64_t grain = std::max<int64_t>(1, MM_SCAN_SLICE / width);
    const int64_t batch = std::max<int64_t>(grain, MM_SCAN_BATCH / width / grain * grain);
    const int64_t slices = std::min<int64_t>(par_slices(std::min<int64_t>(m, batch), grain), MM_SCAN_SLICES_MAX);
    const int64_t ways = std::max<int64_t>(1, std::min<int64_t>(slices, MM_SCAN_FLAGS_MAX / width));
    auto wide = mm_work<int64_t>(ways * width);
    if (!wide) return -2;
    int64_t* f = wide.get();
    memset(f, 0, sizeof(int64_t) * static_cast<size_t>(ways * width));
    mm_span spans[MM_SCAN_SLICES_MAX];
    std::fill_n(spans, ways, *span);
    for (int64_t k0 = 0; k0 < m; k0 += batch) {
        const int64_t k1 = std::min<int64_t>(m, k0 + batch);
        if (row_bad)
            for (int64_t k = k0; k < k1; ++k)
                if (mm_break()) return -3;
        const int64_t per = std::max<int64_t>(grain, (k1 - k0 + ways - 1) / ways);
        par_for(k1 - k0, per, [&](int64_t slice, int64_t lo, int64_t hi) {
            mm_scan_col_flags(br, bi, p, k0 + lo, k0 + hi, f + slice * width, &spans[slice],
                              row_bad);
        });
    }
    for (int64_t w = 0; w < ways; ++w) mm_widen(span, spans[w]);
    int32_t kept = 0;
    for (int32_t j = 0; j < p; ++j) {
        int64_t g = 0;
        for (int64_t w = 0; w < ways; ++w) g |= f[w * width + j];
        flags[j] = static_cast<uint8_t>(g);
        if (flags[j] == MM_ODD) return -1;
        kept += flags[j] == 0;
    }
    return kept;
}

// Whether every element of x[0 .. n) is a number of magnitude below
// "."'s, so that none is missing, NaN or infinite and no sum of them needs
// a second look on that account; the span of the magnitudes taken into
// *span either way. Real operands nearly always pass, and this test costs
// less than the flagging scan: the flags are made only when it fails.
bool mm_all_small_scalar(const double* x, int64_t n, mm_span* span)
{
    bool all = true;
    double least = span->least, most = span->most;
    for (int64_t k = 0; k < n; ++k) {
        const double a = std::fabs(x[k]);
        all &= a < MV_SYS;
        least = std::min(least, a);
        most = std::max(most, a);
    }
    span->least = least;
    span->most = most;
    return all;
}

#if defined(__x86_64__)
__attribute__((target("avx2"))) bool mm_all_small_avx2(const double* x, int64_t n, mm_span* span)
{
    const __m256d sys = _mm256_set1_pd(MV_SYS), sign = _mm256_set1_pd(-0.0);
    __m256d mn0 = _mm256_set1_pd(span->least), mx0 = _mm256_set1_pd(span->most), mn1 = mn0, mx1 = mx0;
    __m256d ok = _mm256_castsi256_pd(_mm256_set1_epi64x(-1));
    int64_t k = 0;
    for (; k + 8 <= n; k += 8) {
        const __m256d a = _mm256_andnot_pd(sign, _mm256_loadu_pd(x + k));
        const __m256d b = _mm256_andnot_pd(sign, _mm256_loadu_pd(x + k + 4));
        ok = _mm256_and_pd(ok, _mm256_and_pd(_mm256_cmp_pd(a, sys, _CMP_LT_OQ), _mm256_cmp_pd(b, sys, _CMP_LT_OQ)));
        mn0 = _mm256_min_pd(mn0, a);
        mx0 = _mm256_max_pd(mx0, a);
        mn1 = _mm256_min_pd(mn1, b);
        mx1 = _mm256_max_pd(mx1, b);
    }
    double t[4];
    _mm256_storeu_pd(t, _mm256_min_pd(mn0, mn1));
    const double least = std::min(std::min(t[0], t[1]), std::min(t[2], t[3]));
    _mm256_storeu_pd(t, _mm256_max_pd(mx0, mx1));
    const double most = std::max(std::max(t[0], t[1]), std::max(t[2], t[3]));
    span->least = std::min(span->least, least);
    span->most = std::max(span->most, most);
    return mm_all_small_scalar(x + k, n - k, span) && _mm256_movemask_pd(ok) == 15;
}
#endif

bool mm_all_small(const double* x, int64_t n, mm_span* span)
{
#if defined(__x86_64__)
    if (mm_have_avx2()) return mm_all_small_avx2(x, n, span);
#endif
    return mm_all_small_scalar(x, n, span);
}

// mm_all_small over the rows of cols elements of x, shared among
// the threads, Break looked at once per row as the flagging scan does:
// 1 when all pass, 0 when one does not, -1 after a Break.
int mm_quick_scan(const double* x, int32_t rows, int32_t cols, mm_span* span)
{
    const int64_t width = cols > 0 ? cols : 1;
    const int64_t grain = std::max<int64_t>(1, MM_SCAN_SLICE / width);
    const int64_t batch = std::max<int64_t>(grain, MM_SCAN_BATCH / width / grain * grain);
    for (int64_t k0 = 0; k0 < rows; k0 += batch) {
        const int64_t k1 = std::min<int64_t>(rows, k0 + batch);
        for (int64_t k = k0; k < k1; ++k)
            if (mm_break()) return -1;
        const int64_t ways = std::min<int64_t>(par_slices(k1 - k0, grain), MM_SCAN_SLICES_MAX);
        const int64_t per = std::max<int64_t>(grain, (k1 - k0 + ways - 1) / ways);
        mm_span spans[MM_SCAN_SLICES_MAX];
        bool all[MM_SCAN_SLICES_MAX];
        std::fill_n(spans, MM_SCAN_SLICES_MAX, *span);
        par_for(k1 - k0, per, [&](int64_t slice, int64_t lo, int64_t hi) {
            all[slice] = mm_all_small(x + (k0 + lo) * width, (hi - lo) * width, &spans[slice]);
        });
        const int64_t used = (k1 - k0 + per - 1) / per;
        bool pass = true;
        for (int64_t w = 0; w < used; ++w) {
            mm_widen(span, spans[w]);
            pass &= all[w];
        }
        if (!pass) return 0;
    }
    return 1;
}

// What the scans of A and B found.
struct mm_found {
    int32_t ng = 0, pg = 0;  // the rows of A and columns of B kept
    mm_span sa, sb;          // the magnitudes of A's rows kept and of B
};

// Scans A (n x m, parts ar and ai) and B (m x p, br and bi) into row_bad
// and col, in one pass when they are the same matrix. 0: done; 1: stop
// (Break, or no memory: the code is set); 2: left to the accumulation.
int mm_scan(const double* ar, const double* ai, int32_t n, int32_t m, const double* br, const double* bi, int32_t p,
            uint8_t* row_bad, uint8_t* col, mm_found* got)
{
    if (!ai && !bi) {
        // Operands without a missing value, NaN or infinity keep every row
        // and column, and their spans are those the flagging scan takes.
        int q = mm_quick_scan(ar, n, m, &got->sa);
        if (q > 0 && ar != br) q = mm_quick_scan(br, m, p, &got->sb);
        if (q < 0) return 1;
        if (q > 0) {
            if (ar == br) got->sb = got->sa;
            std::fill_n(row_bad, n, uint8_t{0});
            std::fill_n(col, p, uint8_t{0});
            got->ng = n;
            got->pg = p;
            return 0;
        }
        got->sa = got->sb = mm_span{};
    }
    if (ar == br) {
        got->pg = mm_scan_cols(br, bi, m, p, col, &got->sb, row_bad);
        if (got->pg == -1) return 2;
        if (got->pg < 0) return 1;
        got->sa = got->sb;
        for (int32_t i = 0; i < n; ++i) got->ng += !row_bad[i];
        return 0;
    }
    got->ng = mm_scan_rows(ar, ai, n, m, row_bad, &got->sa);
    if (got->ng < 0) return 1;
    got->pg = mm_scan_cols(br, bi, m, p, col, &got->sb);
    return got->pg == -1 ? 2 : got->pg < 0 ? 1 : 0;
}

// Sums that are not finite become "."; a zero is +0, as the
// accumulation's (which never makes -0).
void mm_fix_sums(double* y, int64_t n)
{
    int64_t k = 0;
#if defined(__SSE2__)
    const __m128d zero = _mm_setzero_pd(), lo = _mm_set1_pd(-HUGE_VAL), sys = _mm_set1_pd(MV_SYS);
    for (; k + 2 <= n; k += 2) {
        const __m128d v = _mm_add_pd(_mm_loadu_pd(y + k), zero);
        const __m128d ok = _mm_and_pd(_mm_cmpgt_pd(v, lo), _mm_cmplt_pd(v, sys));
        _mm_storeu_pd(y + k, _mm_or_pd(_mm_and_pd(ok, v), _mm_andnot_pd(ok, sys)));
    }
#endif
    for (; k < n; ++k) y[k] = mm_fix(y[k] + 0.0);
}

// Rows of A at a time through one BLAS call each, a Break looked at
// between them; call(r0, rows) multiplies rows r0 .. r0 + rows - 1.
template <class Call>
bool mm_calls(int32_t ng, int64_t terms_per_row, Call call)
{
    int64_t rows = MM_CALL_TERMS / (terms_per_row > 0 ? terms_per_row : 1);
    if (rows < MM_CALL_ROWS) rows = MM_CALL_ROWS;
    for (int64_t r0 = 0; r0 < ng; r0 += rows) {
        if (mm_break()) return false;
        call(static_cast<la_int>(r0), static_cast<la_int>(ng - r0 < rows ? ng - r0 : rows));
    }
    return !mm_break();
}

// The real product by dgemm; false when it is left to the accumulation.
bool mm_real_blas(tl_matrix* y, const tl_matrix* a, const tl_matrix* b)
{
    const int32_t n = a->u1, m = a->u2, p = b->u2;
    const double* A = mm_dbl(a);
    const double* B = mm_dbl(b);
    double* Y = mm_dbl(y);
    auto row_bad = mm_work<uint8_t>(n);
    auto col = mm_work<uint8_t>(p);
    if (!row_bad || !col) return true;
    mm_found got;
    const int scanned = mm_scan(A, nullptr, n, m, B, nullptr, p, row_bad.get(), col.get(), &got);
    if (scanned) return scanned == 1;
    const int32_t ng = got.ng, pg = got.pg;
    const bool packed = ng < n || pg < p;
    // The rows and columns kept, packed together when some are not.
    std::unique_ptr<double[]> ap, bp, yp;
    const double* Ag = A;
    const double* Bg = B;
    double* Yg = Y;
    if (ng < n && ng > 0 && pg > 0) {
        if (!(ap = mm_work<double>(int64_t(ng) * m))) return true;
        double* o = ap.get();
        for (int32_t i = 0; i < n; ++i)
            if (!row_bad[i]) o = std::copy_n(A + int64_t(i) * m, m, o);
        Ag = ap.get();
    }
    if (pg < p && ng > 0 && pg > 0) {
        if (!(bp = mm_work<double>(int64_t(m) * pg))) return true;
        double* o = bp.get();
        for (int32_t k = 0; k < m; ++k) {
            const double* r = B + int64_t(k) * p;
            for (int32_t j = 0; j < p; ++j)
                if (!col[j]) *o++ = r[j];
        }
        Bg = bp.get();
    }
    if (packed && ng > 0 && pg > 0) {
        if (!(yp = mm_work<double>(int64_t(ng) * pg))) return true;
        Yg = yp.get();
    }
    if (ng > 0 && pg > 0) {
        // Row-major Y = A B is column-major Y' = B' A'.
        const la_int lm = m, lp = pg;
        const double one = 1, zero = 0;
        const bool done = mm_calls(ng, int64_t(m) * pg, [&](la_int r0, la_int rows) {
            dgemm_("N", "N", &lp, &rows, &lm, &one, Bg, &lp, Ag + int64_t(r0) * m, &lm, &zero, Yg + int64_t(r0) * pg,
                   &lp, 1, 1);
        });
        if (!done) return true;
        if (packed || !mm_sums_safe(got.sa, got.sb, m)) mm_fix_sums(Yg, int64_t(ng) * pg);
    }
    if (!packed) return true;
    // The kept block into its place, "." around it.
    const double* g = Yg;
    for (int32_t i = 0; i < n; ++i) {
        double* yi = Y + int64_t(i) * p;
        if (row_bad[i] || pg == 0) {
            std::fill_n(yi, p, MV_SYS);
            continue;
        }
        for (int32_t j = 0; j < p; ++j) yi[j] = col[j] ? MV_SYS : *g++;
    }
    return true;
}

// The complex product by zgemm on copies with the two parts of each
// element side by side; false when it is left to the accumulation.
bool mm_cx_blas(tl_matrix* y, const tl_matrix* a, const tl_matrix* b)
{
    const int32_t n = a->u1, m = a->u2, p = b->u2;
    const int64_t na = mm_elems(a), nb = mm_elems(b), ny = int64_t(n) * p;
    const double* ar = mm_dbl(a);
    const double* ai = a->cu2 == TL_COMPLEX ? ar + na : nullptr;
    const double* br = mm_dbl(b);
    const double* bi = b->cu2 == TL_COMPLEX ? br + nb : nullptr;
    double* yr = mm_dbl(y);
    double* yi = yr + ny;
    auto row_bad = mm_work<uint8_t>(n);
    auto col = mm_work<uint8_t>(p);
    if (!row_bad || !col) return true;
    mm_found got;
    const int scanned = mm_scan(ar, ai, n, m, br, bi, p, row_bad.get(), col.get(), &got);
    if (scanned) return scanned == 1;
    const int32_t ng = got.ng, pg = got.pg;
    std::unique_ptr<double[]> yc;
    if (ng > 0 && pg > 0) {
        auto ac = mm_work<double>(2 * int64_t(ng) * m);
        auto bc = mm_work<double>(2 * int64_t(m) * pg);
        yc = mm_work<double>(2 * int64_t(ng) * pg);
        if (!ac || !bc || !yc) return true;
        double* o = ac.get();
        for (int32_t i = 0; i < n; ++i) {
            if (row_bad[i]) continue;
            const int64_t r = int64_t(i) * m;
            for (int32_t k = 0; k < m; ++k, o += 2) {
                o[0] = ar[r + k];
                o[1] = ai ? ai[r + k] : 0.0;
            }
        }
        o = bc.get();
        for (int32_t k = 0; k < m; ++k) {
            const int64_t r = int64_t(k) * p;
            for (int32_t j = 0; j < p; ++j) {
                if (col[j]) continue;
                o[0] = br[r + j];
                o[1] = bi ? bi[r + j] : 0.0;
                o += 2;
            }
        }
        const la_int lm = m, lp = pg;
        const double one[2] = {1, 0}, zero[2] = {0, 0};
        const double* A = ac.get();
        const double* B = bc.get();
        double* Yc = yc.get();
        const bool done = mm_calls(ng, 4 * int64_t(m) * pg, [&](la_int r0, la_int rows) {
            zgemm_("N", "N", &lp, &rows, &lm, one, B, &lp, A + 2 * int64_t(r0) * m, &lm, zero,
                   Yc + 2 * int64_t(r0) * pg, &lp, 1, 1);
        });
        if (!done) return true;
    }
    const double* g = yc.get();
    for (int32_t i = 0; i < n; ++i) {
        double* ri = yr + int64_t(i) * p;
        double* ii = yi + int64_t(i) * p;
        const bool row_out = row_bad[i] || pg == 0;
        for (int32_t j = 0; j < p; ++j) {
            if (row_out || col[j]) {
                ri[j] = ii[j] = MV_SYS;
                continue;
            }
            const double re = g[0] + 0.0, im = g[1] + 0.0;
            g += 2;
            const bool bad = mm_bad(re) || mm_bad(im);
            ri[j] = bad ? MV_SYS : re;
            ii[j] = bad ? MV_SYS : im;
        }
    }
    return true;
}

bool mm_small(const tl_matrix* a, const tl_matrix* b)
{
    return int64_t(a->u1) * a->u2 * b->u2 < MM_BLAS_FLOOR || a->u2 == 0;
}

}  // namespace

void tl_matmul_real(tl_matrix* y, const tl_matrix* a, const tl_matrix* b)
{
    if (int64_t(a->u1) * b->u2 == 0) return;
    if (mm_small(a, b) || !mm_real_blas(y, a, b)) tl_matmul_real_rows(y, a, b);
}

void tl_matmul_cx(tl_matrix* y, const tl_matrix* a, const tl_matrix* b)
{
    if (int64_t(a->u1) * b->u2 == 0) return;
    if (mm_small(a, b) || !mm_cx_blas(y, a, b)) tl_matmul_cx_rows(y, a, b);
}

// ---- transposed operands: the transposes as flags of the BLAS call ----

namespace {

// Whether every element of one part of x (rows x cols, row-major) is a
// number below "." in magnitude: 1, 0, or -1 after a Break.
int mm_part_regular(const double* x, int32_t rows, int32_t cols)
{
    mm_span span;
    return mm_quick_scan(x, rows, cols, &span);
}

int mm_regular(const tl_matrix* v)
{
    const double* x = mm_dbl(v);
    int q = mm_part_regular(x, v->u1, v->u2);
    if (q > 0 && v->cu2 == TL_COMPLEX) q = mm_part_regular(x + mm_elems(v), v->u1, v->u2);
    return q;
}

// The parts of x side by side, as zgemm reads them, in x's own layout.
std::unique_ptr<double[]> mm_interleaved(const tl_matrix* x)
{
    const int64_t n = mm_elems(x);
    auto w = mm_work<double>(2 * n);
    if (!w) return w;
    const double* re = mm_dbl(x);
    const double* im = x->cu2 == TL_COMPLEX ? re + n : nullptr;
    double* o = w.get();
    for (int64_t k = 0; k < n; ++k) {
        o[2 * k] = re[k];
        o[2 * k + 1] = im ? im[k] : 0.0;
    }
    return w;
}

}  // namespace

bool tl_matmul_transposed_takes(const tl_matrix* a, bool ta, const tl_matrix* b, bool tb)
{
    const int64_t n = ta ? a->u2 : a->u1, m = ta ? a->u1 : a->u2, p = tb ? b->u1 : b->u2;
    if (m != (tb ? b->u2 : b->u1)) return false;
    return m > 0 && n * p > 0 && n * m * p >= MM_BLAS_FLOOR;
}

int tl_matmul_transposed_regular(const tl_matrix* a, const tl_matrix* b)
{
    int q = mm_regular(a);
    if (q > 0 && b != a) q = mm_regular(b);
    return q;
}

void tl_matmul_transposed(tl_matrix* y, const tl_matrix* a, bool ta, const tl_matrix* b, bool tb)
{
    const int32_t n = ta ? a->u2 : a->u1, m = ta ? a->u1 : a->u2, p = tb ? b->u1 : b->u2;
    // Row-major Y = op(A) op(B) is column-major Y' = op(B)' op(A)'. A
    // row-major array is its own transpose column-major, so an operand
    // that stands for its transpose is read by the "T" (or "C") flag.
    const la_int lm = m, lp = p;
    const la_int lda = ta ? n : m, ldb = tb ? m : p;
    const int64_t row_step = ta ? 1 : m;  // from one row of op(A) to the next
    const int64_t ny = int64_t(n) * p;
    if (y->cu2 == TL_REAL) {
        const double* A = mm_dbl(a);
        const double* B = mm_dbl(b);
        double* Y = mm_dbl(y);
        const double one = 1, zero = 0;
        const bool done = mm_calls(n, int64_t(m) * p, [&](la_int r0, la_int rows) {
            dgemm_(tb ? "T" : "N", ta ? "T" : "N", &lp, &rows, &lm, &one, B, &ldb, A + r0 * row_step, &lda, &zero,
                   Y + int64_t(r0) * p, &lp, 1, 1);
        });
        if (done) mm_fix_sums(Y, ny);
        return;
    }
    auto ac = mm_interleaved(a);
    auto bc = mm_interleaved(b);
    auto yc = mm_work<double>(2 * ny);
    if (!ac || !bc || !yc) return;
    const double one[2] = {1, 0}, zero[2] = {0, 0};
    const double* A = ac.get();
    const double* B = bc.get();
    double* Yc = yc.get();
    const bool done = mm_calls(n, 4 * int64_t(m) * p, [&](la_int r0, la_int rows) {
        zgemm_(tb ? "C" : "N", ta ? "C" : "N", &lp, &rows, &lm, one, B, &ldb, A + 2 * r0 * row_step, &lda, zero,
               Yc + 2 * int64_t(r0) * p, &lp, 1, 1);
    });
    if (!done) return;
    double* yr = mm_dbl(y);
    double* yi = yr + ny;
    for (int64_t k = 0; k < ny; ++k) {
        const double re = Yc[2 * k] + 0.0, im = Yc[2 * k + 1] + 0.0;
        const bool bad = mm_bad(re) || mm_bad(im);
        yr[k] = bad ? MV_SYS : re;
        yi[k] = bad ? MV_SYS : im;
    }
}
