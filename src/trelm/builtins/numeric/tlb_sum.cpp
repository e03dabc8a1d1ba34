// Reductions of a numeric matrix by rows, by columns or as a whole: plain
// and compensated ("quad") sums, minimum and maximum together, the largest
// absolute value; and the running sums of a vector. Missing values are
// skipped unless the caller's switch makes them count; a sum that
// overflows to an infinity (or gives NaN) is ".".
#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/missing.h"
#include "numeric/ksum.h"
#include "numeric/tridiag.h"
#include "trelm/builtins/tlb_frame.h"
#include "trelm/builtins/numeric/tlb_numeric.h"
#include "trelm/vm/tlv_value.h"
#include "trelm/vm/tlv_view.h"

namespace tlb_sum_local {
namespace {

enum group_by { BY_ALL, BY_ROW, BY_COL };

// The missing-value switch, argument 2 of m: false when it fails its tests.
// Sums test its shape before its type, the minimum-maximum forms after.
bool read_switch(int32_t m, bool shape_first, bool* counts)
{
    *counts = false;
    if (!tl_arg_given(m, 2)) return true;
    void* p = tl_arg_any(m, 2);
    if (!tl_test_matrix(p)) return false;
    auto* s = static_cast<tl_matrix*>(p);
    if (shape_first ? !tl_test_scalar(s) || !tl_test_real(s) : !tl_test_real(s) || !tl_test_scalar(s)) return false;
    if (tl_view_no_opvars(s)) return false;
    *counts = tl_real_at(s, 0) != 0;  // a missing value or NaN counts as not 0
    return true;
}

inline double elem(const tl_matrix* x, const double* d, int32_t i, int32_t j)
{
    return d ? d[int64_t(i) * x->u2 + j] : tl_view_get_real(x, i, j);
}

struct part_sum {
    double s = 0, c = 0;
    template <bool Quad>
    void add(double x)
    {
        if constexpr (Quad) {
            const double t = s;
            s = t + x;
            stat_neumaier_step(&c, &s, &t, &x);
        } else {
            s += x;
        }
    }
    bool bad() const { return !std::isfinite(s); }
    double value(bool quad) const { return quad ? s + c : s; }
};

// The running sums of the groups, part by part: the sums and error terms
// of the real parts and of the imaginary parts, and (not 0) whether a
// counted missing value was met.
struct group_acc {
    double* sr;
    double* cr;
    double* si;
    double* ci;
    int64_t* dead;
};

// One addition to a running sum. The compensated form is the step of
// stat_neumaier_step with its branch taken as a select: the same sums bit
// for bit.
template <bool Quad>
inline void acc_add(double& s, double& c, double x)
{
    if constexpr (Quad) {
        const double t = s;
        const double sn = t + x;
        const uint64_t et = (std::bit_cast<uint64_t>(t) >> 52) & 0x7FF;
        const uint64_t ex = (std::bit_cast<uint64_t>(x) >> 52) & 0x7FF;
        const double small_sum = ((x - sn) + t) + c;
        const double small_x = ((t - sn) + x) + c;
        c = et < ex ? small_sum : small_x;
        s = sn;
    } else {
        s += x;
    }
}

typedef double sm_v4 __attribute__((vector_size(32)));
typedef int64_t sm_i4 __attribute__((vector_size(32)));

// acc_add on four sums side by side (vectors pass through memcpy, never by
// value through a call: their passing differs between the builds).
#define SM_ADD4(QUAD, SP, CP, X)                                                              \
    do {                                                                                      \
        sm_v4 s_, c_;                                                                         \
        memcpy(&s_, SP, sizeof s_);                                                           \
        if (QUAD) {                                                                           \
            const sm_i4 e_ = {0x7FF0000000000000LL, 0x7FF0000000000000LL, 0x7FF0000000000000LL, \
                              0x7FF0000000000000LL};                                          \
            memcpy(&c_, CP, sizeof c_);                                                       \
            const sm_v4 n_ = s_ + (X);                                                        \
            const sm_i4 lt_ = ((sm_i4)s_ & e_) < ((sm_i4)(X) & e_);                           \
            const sm_v4 a_ = (((X) - n_) + s_) + c_;                                          \
            const sm_v4 b_ = ((s_ - n_) + (X)) + c_;                                          \
            c_ = (sm_v4)((lt_ & (sm_i4)a_) | (~lt_ & (sm_i4)b_));                             \
            memcpy(CP, &c_, sizeof c_);                                                       \
            s_ = n_;                                                                          \
        } else {                                                                              \
            s_ += (X);                                                                        \
        }                                                                                     \
        memcpy(SP, &s_, sizeof s_);                                                           \
    } while (0)

// Column sums of nr rows of nc columns (ld bytes from the start of a row
// to the next; im the imaginary parts, with ldi, or null), four columns at
// a time: each column still takes its elements one by one, top to bottom.
// A missing element adds 0, which leaves a sum as it is (a sum is never
// -0), and marks its column. Rows are read where they lie (an array, or a
// view's records), doubles one after another.
template <bool Quad>
[[gnu::always_inline]] inline void sum_cols_body(const char* p, int64_t ld, const char* im, int64_t ldi, int32_t nr,
                                                 int32_t nc, const group_acc& a)
{
    const sm_v4 sys = {MV_SYS, MV_SYS, MV_SYS, MV_SYS};
    const int32_t nv = nc / 4 * 4;
    for (int32_t i = 0; i < nr; ++i) {
        const char* row = p + int64_t(i) * ld;
        const char* irow = im ? im + int64_t(i) * ldi : nullptr;
        for (int32_t j = 0; j < nv; j += 4) {
            sm_v4 v;
            memcpy(&v, row + 8 * j, sizeof v);
            const sm_i4 miss = v >= sys;
            sm_i4 dw;
            memcpy(&dw, a.dead + j, sizeof dw);
            dw |= miss;
            memcpy(a.dead + j, &dw, sizeof dw);
            const sm_v4 x = (sm_v4)((sm_i4)v & ~miss);
            SM_ADD4(Quad, a.sr + j, a.cr + j, x);
            if (irow) {
                sm_v4 w;
                memcpy(&w, irow + 8 * j, sizeof w);
                const sm_v4 y = (sm_v4)((sm_i4)w & ~miss);
                SM_ADD4(Quad, a.si + j, a.ci + j, y);
            }
        }
        for (int32_t j = nv; j < nc; ++j) {
            double v;
            memcpy(&v, row + 8 * j, sizeof v);
            const bool miss = v >= MV_SYS;
            a.dead[j] |= miss;
            acc_add<Quad>(a.sr[j], a.cr[j], miss ? 0.0 : v);
            if (irow) {
                double w;
                memcpy(&w, irow + 8 * j, sizeof w);
                acc_add<Quad>(a.si[j], a.ci[j], miss ? 0.0 : w);
            }
        }
    }
}

template <bool Quad>
void sum_cols_base(const char* p, int64_t ld, const char* im, int64_t ldi, int32_t nr, int32_t nc, const group_acc& a)
{
    sum_cols_body<Quad>(p, ld, im, ldi, nr, nc, a);
}

#if defined(__x86_64__)
// The same four columns to one AVX2 register (no fused multiply-add).
template <bool Quad>
__attribute__((target("avx2"))) void sum_cols_avx2(const char* p, int64_t ld, const char* im, int64_t ldi, int32_t nr,
                                                   int32_t nc, const group_acc& a)
{
    sum_cols_body<Quad>(p, ld, im, ldi, nr, nc, a);
}

bool sum_have_avx2()
{
    static const bool have = (__builtin_cpu_init(), __builtin_cpu_supports("avx2") != 0);
    return have;
}
#endif

template <bool Quad>
void sum_cols(const char* p, int64_t ld, const char* im, int64_t ldi, int32_t nr, int32_t nc, const group_acc& a)
{
#if defined(__x86_64__)
    if (sum_have_avx2()) {
        sum_cols_avx2<Quad>(p, ld, im, ldi, nr, nc, a);
        return;
    }
#endif
    sum_cols_base<Quad>(p, ld, im, ldi, nr, nc, a);
}

// The elements of nr rows and nc columns from column c0 of row i0, row by
// row (ld bytes from the start of a row to the next; im the imaginary
// parts, with ldi, or null), added into their groups in reading order.
template <bool Quad>
void sum_tile(const char* p, int64_t ld, const char* im, int64_t ldi, int32_t i0, int32_t nr, int32_t c0, int32_t nc,
              group_by by, const group_acc& a)
{
    if (by == BY_COL) {
        const group_acc at{a.sr + c0, a.cr + c0, a.si + c0, a.ci + c0, a.dead + c0};
        sum_cols<Quad>(p, ld, im, ldi, nr, nc, at);
        return;
    }
    for (int32_t i = 0; i < nr; ++i) {
        const int32_t k = by == BY_ROW ? i0 + i : 0;
        const char* row = p + int64_t(i) * ld;
        double s = a.sr[k], c = a.cr[k];
        bool dead = a.dead[k] != 0;
        for (int32_t j = 0; j < nc; ++j) {
            double v;
            memcpy(&v, row + 8 * j, sizeof v);
            const bool miss = v >= MV_SYS;
            dead |= miss;
            acc_add<Quad>(s, c, miss ? 0.0 : v);
        }
        a.sr[k] = s;
        a.cr[k] = c;
        a.dead[k] = dead;
        if (im) {
            const char* irow = im + int64_t(i) * ldi;
            s = a.si[k];
            c = a.ci[k];
            for (int32_t j = 0; j < nc; ++j) {
                double v, w;
                memcpy(&v, row + 8 * j, sizeof v);
                memcpy(&w, irow + 8 * j, sizeof w);
                acc_add<Quad>(s, c, v >= MV_SYS ? 0.0 : w);
            }
            a.si[k] = s;
            a.ci[k] = c;
        }
    }
}

// The elements of x into their groups: an array in place, a view's rows
// in place in the store's records where they lie there as doubles one
// after another, else its cells read into a buffer a stretch of rows (or
// of one row) at a time. Either way each group takes its elements in the
// reading order: columns top to bottom, rows and the whole matrix row by
// row, left to right.
template <bool Quad>
void sum_into(const tl_matrix* x, group_by by, const group_acc& a)
{
    const int32_t R = x->u1, C = x->u2;
    if (R == 0 || C == 0) return;
    constexpr int32_t CAP = 4096;  // the doubles of a view's stretch
    const int32_t rb = C <= CAP ? std::max(1, std::min(R, CAP / C)) : 1;
    const int32_t cb = std::min(C, CAP);
    const auto* d = x->cu3 == 0 ? static_cast<const char*>(x->data) : nullptr;
    const int64_t row_bytes = 8 * int64_t(C);
    const char* im = d && x->cu2 == TL_COMPLEX ? d + int64_t(R) * row_bytes : nullptr;
    if (d && (C <= CAP || by == BY_COL)) {
        // An array in whole rows: its stretches are only for the order.
        sum_tile<Quad>(d, row_bytes, im, row_bytes, 0, R, 0, C, by, a);
        return;
    }
    double buf[CAP];
    if (!d && cb == C) {
        // A view of whole rows: its records in place a segment's run at a
        // time, what does not lie in place a stretch at a time.
        for (int32_t i0 = 0; i0 < R;) {
            uint64_t stride = 0;
            int32_t len = 0;
            if (const char* rows = tl_view_rows_in_place_run(x, i0, R - i0, &stride, &len)) {
                sum_tile<Quad>(rows, int64_t(stride), nullptr, 0, i0, len, 0, C, by, a);
                i0 += len;
                continue;
            }
            const int32_t nr = std::min(rb, R - i0);
            tl_view_read_rows(x, i0, nr, 0, C, buf, C);
            sum_tile<Quad>(reinterpret_cast<const char*>(buf), 8 * int64_t(C), nullptr, 0, i0, nr, 0, C, by, a);
            i0 += nr;
        }
        return;
    }
    for (int32_t i0 = 0; i0 < R; i0 += rb) {
        const int32_t nr = std::min(rb, R - i0);
        for (int32_t c0 = 0; c0 < C; c0 += cb) {
            const int32_t nc = std::min(cb, C - c0);
            if (d) {
                sum_tile<Quad>(d + i0 * row_bytes + 8 * c0, row_bytes, im ? im + i0 * row_bytes + 8 * c0 : nullptr,
                               row_bytes, i0, nr, c0, nc, by, a);
                continue;
            }
            tl_view_read_rows(x, i0, nr, c0, nc, buf, nc);
            sum_tile<Quad>(reinterpret_cast<const char*>(buf), 8 * int64_t(nc), nullptr, 0, i0, nr, c0, nc, by, a);
        }
    }
}

void sums(int32_t m, const char* name, group_by by, bool quad)
{
    tl_bi_begin(name);
    bool counts;
    if (!read_switch(m, true, &counts)) return;
    void* p = tl_arg_any(m, 1);
    if (!tl_test_matrix(p)) return;
    auto* x = static_cast<tl_matrix*>(p);
    if (!tl_test_numeric(x)) return;
    const int32_t groups = by == BY_ALL ? 1 : by == BY_ROW ? x->u1 : x->u2;
    tl_matrix* r = tl_new_matrix(x->cu2, by == BY_ROW ? x->u1 : 1, by == BY_COL ? x->u2 : 1);
    if (!r) return;
    if (tl_view_refresh(x)) {
        tl_free_matrix(r);
        return;
    }
    // The accumulators: on the stack for one group, in a work block
    // otherwise.
    double one[4] = {0, 0, 0, 0};
    int64_t one_dead = 0;
    group_acc a{one, one + 1, one + 2, one + 3, &one_dead};
    void* work = nullptr;
    if (groups > 1) {
        const int64_t g = groups;
        work = tl_alloc_work(g * (4 * int64_t(sizeof(double)) + int64_t(sizeof(int64_t))));
        if (!work) {
            tl_free_matrix(r);
            return;
        }
        auto* w = static_cast<double*>(work);
        a = {w, w + g, w + 2 * g, w + 3 * g, reinterpret_cast<int64_t*>(w + 4 * g)};
        std::fill_n(w, 4 * g, 0.0);
        std::fill_n(a.dead, g, int64_t(0));
    }
    if (quad)
        sum_into<true>(x, by, a);
    else
        sum_into<false>(x, by, a);
    auto* out = static_cast<double*>(r->data);
    const bool cx = x->cu2 == TL_COMPLEX;
    for (int32_t k = 0; k < groups; ++k) {
        // The test for a sum that is not finite is on the sum, before its
        // error term is added.
        const bool miss = (counts && a.dead[k]) || !std::isfinite(a.sr[k]) || (cx && !std::isfinite(a.si[k]));
        out[k] = miss ? MV_SYS : quad ? a.sr[k] + a.cr[k] : a.sr[k];
        if (cx) out[groups + k] = miss ? MV_SYS : quad ? a.si[k] + a.ci[k] : a.si[k];
    }
    if (work) free(work);
    tl_result_replace(m, r);
}

void tlb_rowsum(int32_t m) { sums(m, "rowsum()", BY_ROW, false); }
void tlb_colsum(int32_t m) { sums(m, "colsum()", BY_COL, false); }
void tlb_sum(int32_t m) { sums(m, "sum()", BY_ALL, false); }
void tlb_quadrowsum(int32_t m) { sums(m, "quadrowsum()", BY_ROW, true); }
void tlb_quadcolsum(int32_t m) { sums(m, "quadcolsum()", BY_COL, true); }
void tlb_quadsum(int32_t m) { sums(m, "quadsum()", BY_ALL, true); }

// Minimum and maximum of each group; the result holds the minima first.
void minmaxes(int32_t m, const char* name, group_by by)
{
    tl_bi_begin(name);
    void* p = tl_arg_any(m, 1);
    if (!tl_test_matrix(p)) return;
    auto* x = static_cast<tl_matrix*>(p);
    if (!tl_test_real(x)) return;
    bool counts;
    if (!read_switch(m, false, &counts)) return;
    if (tl_view_refresh(x)) return;
    const int32_t R = x->u1, C = x->u2;
    const int32_t groups = by == BY_ALL ? 1 : by == BY_ROW ? R : C;
    tl_matrix* r = by == BY_ROW ? tl_new_matrix(TL_REAL, R, 2) : tl_new_matrix(TL_REAL, by == BY_COL ? 2 : 1, by == BY_COL ? C : 2);
    if (!r) return;
    auto* out = static_cast<double*>(r->data);
    // Where group k's minimum and maximum go.
    auto lo = [&](int32_t k) -> double& { return by == BY_ROW ? out[2 * int64_t(k)] : out[k]; };
    auto hi = [&](int32_t k) -> double& { return by == BY_ROW ? out[2 * int64_t(k) + 1] : out[groups + k]; };
    for (int32_t k = 0; k < groups; ++k) lo(k) = hi(k) = NAN;  // NaN: no element yet
    const auto* d = x->cu3 == 0 ? static_cast<const double*>(x->data) : nullptr;
    for (int32_t i = 0; i < R; ++i)
        for (int32_t j = 0; j < C; ++j) {
            const double v = elem(x, d, i, j);
            if (!counts && mv_is_missing(v)) continue;
            const int32_t k = by == BY_ALL ? 0 : by == BY_ROW ? i : j;
            double &a = lo(k), &b = hi(k);
            if (std::isnan(a)) {
                a = b = v;
            } else {
                if (v > b) b = v;
                if (v < a) a = v;
            }
        }
    for (int32_t k = 0; k < groups; ++k)
        if (std::isnan(lo(k))) lo(k) = hi(k) = MV_SYS;
    tl_result_replace(m, r);
}

void tlb_rowminmax(int32_t m) { minmaxes(m, "rowminmax()", BY_ROW); }
void tlb_colminmax(int32_t m) { minmaxes(m, "colminmax()", BY_COL); }
void tlb_minmax(int32_t m) { minmaxes(m, "minmax()", BY_ALL); }

void maxabs(int32_t m, const char* name, group_by by)
{
    tl_bi_begin(name);
    void* p = tl_arg_any(m, 1);
    if (!tl_test_matrix(p)) return;
    auto* x = static_cast<tl_matrix*>(p);
    if (!tl_test_numeric(x)) return;
    const int32_t R = x->u1, C = x->u2;
    const int32_t groups = by == BY_ROW ? R : C;
    tl_matrix* r = tl_new_matrix(TL_REAL, by == BY_ROW ? R : 1, by == BY_ROW ? 1 : C);
    if (!r) return;
    if (tl_view_refresh(x)) {
        tl_free_matrix(r);
        return;
    }
    auto* out = static_cast<double*>(r->data);
    for (int32_t k = 0; k < groups; ++k) out[k] = -DBL_MAX;
    const auto* d = x->cu3 == 0 ? static_cast<const double*>(x->data) : nullptr;
    const int64_t n = int64_t(R) * C;
    for (int32_t i = 0; i < R; ++i)
        for (int32_t j = 0; j < C; ++j) {
            const double v = elem(x, d, i, j);
            if (mv_is_missing(v)) continue;
            const double a = x->cu2 == TL_COMPLEX ? stat_pythag(v, d[n + int64_t(i) * C + j]) : (v < 0 ? -v : v);
            double& o = out[by == BY_ROW ? i : j];
            if (a > o) o = a;
        }
    for (int32_t k = 0; k < groups; ++k)
        if (out[k] == -DBL_MAX) out[k] = MV_SYS;
    tl_result_replace(m, r);
}

void tlb_rowmaxabs(int32_t m) { maxabs(m, "rowmaxabs()", BY_ROW); }
void tlb_colmaxabs(int32_t m) { maxabs(m, "colmaxabs()", BY_COL); }

// --- running sums -------------------------------------------------------------

// The flag of the running sums, argument k of m: 3204 before 3253.
bool read_flag(int32_t m, int32_t k, bool* flag)
{
    void* p = tl_arg_any(m, k);
    if (!tl_test_matrix(p)) return false;
    auto* s = static_cast<tl_matrix*>(p);
    if (!tl_test_scalar(s) || !tl_test_real(s) || tl_view_no_opvars(s)) return false;
    *flag = tl_real_at(s, 0) != 0;
    return true;
}

// Fills d with the running sums of x (both of n elements, the same type).
// With the flag a missing value makes its position and all later ones
// missing; without it a missing value adds nothing. From the first sum that
// overflows on, the positions are missing too.
template <bool Quad>
int running_fill(tl_matrix* d, const tl_matrix* x, bool flag)
{
    const int64_t n = int64_t(x->u1) * x->u2;
    if (x->cu2 == TL_REAL && (x->cu3 || d->cu3) && tl_view_refresh(x)) return 1;
    auto* dd = d->cu3 == 0 ? static_cast<double*>(d->data) : nullptr;
    const auto* xd = x->cu3 == 0 ? static_cast<const double*>(x->data) : nullptr;
    auto put = [&](int64_t k, double v) {
        if (dd)
            dd[k] = v;
        else
            tl_view_put_lin(d, k, v);
    };
    const bool cx = x->cu2 == TL_COMPLEX;
    part_sum re, im;
    for (int64_t k = 0; k < n; ++k) {
        const double v = xd ? xd[k] : tl_view_get_lin(x, k);
        if (!mv_is_missing(v)) {
            re.add<Quad>(v);
            if (cx) im.add<Quad>(xd[n + k]);
        } else if (flag) {
            for (; k < n; ++k) {
                put(k, MV_SYS);
                if (cx) dd[n + k] = MV_SYS;
            }
            return 0;
        }
        put(k, re.value(Quad));
        if (cx) dd[n + k] = im.value(Quad);
    }
    if (re.bad() || (cx && im.bad())) {
        // Sums that overflowed turn missing from the point of overflow on.
        int64_t k = 0;
        for (; k < n; ++k) {
            const double a = dd ? dd[k] : tl_view_get_lin(d, k);
            if (!std::isfinite(a) || (cx && !std::isfinite(dd[n + k]))) break;
        }
        for (; k < n; ++k) {
            put(k, MV_SYS);
            if (cx) dd[n + k] = MV_SYS;
        }
    }
    return 0;
}

bool test_vector_numeric(void* p)
{
    if (!tl_test_matrix(p)) return false;
    auto* x = static_cast<tl_matrix*>(p);
    return tl_test_vector(x) && tl_test_numeric(x);
}

void runningsum(int32_t m, const char* name, bool quad)
{
    tl_bi_begin(name);
    bool flag = false;
    if (tl_arg_given(m, 2) && !read_flag(m, 2, &flag)) return;
    void* p = tl_arg_any(m, 1);
    if (!test_vector_numeric(p)) return;
    auto* x = static_cast<tl_matrix*>(p);
    tl_matrix* r = tl_new_matrix(x->cu2, x->u1, x->u2);
    if (!r) return;
    if (quad ? running_fill<true>(r, x, flag) : running_fill<false>(r, x, flag)) {
        tl_free_matrix(r);
        return;
    }
    tl_result_replace(m, r);
}

void runningsum_into(int32_t m, const char* name, bool quad)
{
    tl_bi_begin(name);
    bool flag = false;
    if (tl_arg_given(m, 3) && !read_flag(m, 3, &flag)) return;
    void* px = tl_arg_any(m, 2);
    if (!test_vector_numeric(px)) return;
    auto* x = static_cast<tl_matrix*>(px);
    void* py = tl_arg_any(m, 1);
    if (!tl_test_matrix(py)) return;
    auto* y = static_cast<tl_matrix*>(py);
    if (y->cu2 != x->cu2) {
        tl_bi_fail(3250);
        return;
    }
    if (!tl_test_same_shape(y, x)) return;
    if (quad ? running_fill<true>(y, x, flag) : running_fill<false>(y, x, flag)) return;
    tl_result_empty(m);
}

void tlb_runningsum(int32_t m) { runningsum(m, "runningsum()", false); }
void tlb_quadrunningsum(int32_t m) { runningsum(m, "quadrunningsum()", true); }
void tlb__runningsum(int32_t m) { runningsum_into(m, "_runningsum()", false); }
void tlb__quadrunningsum(int32_t m) { runningsum_into(m, "_quadrunningsum()", true); }

constexpr tlb_row rows[] = {
    {"rowsum", 320, tlb_rowsum, 4, 4, 1, 2},
    {"colsum", 321, tlb_colsum, 4, 3, 1, 2},
    {"sum", 322, tlb_sum, 4, 1, 1, 2},
    {"quadrowsum", 323, tlb_quadrowsum, 4, 4, 1, 2},
    {"quadcolsum", 324, tlb_quadcolsum, 4, 3, 1, 2},
    {"quadsum", 325, tlb_quadsum, 4, 1, 1, 2},
    {"rowminmax", 326, tlb_rowminmax, 1, 0, 1, 2},
    {"colminmax", 327, tlb_colminmax, 1, 0, 1, 2},
    {"minmax", 328, tlb_minmax, 1, 3, 1, 2},
    {"rowmaxabs", 329, tlb_rowmaxabs, 1, 4, 1, 1},
    {"colmaxabs", 330, tlb_colmaxabs, 1, 3, 1, 1},
    {"runningsum", 331, tlb_runningsum, 4, 2, 1, 2},
    {"quadrunningsum", 332, tlb_quadrunningsum, 4, 2, 1, 2},
    {"_runningsum", 333, tlb__runningsum, 0, 0, 2, 3},
    {"_quadrunningsum", 334, tlb__quadrunningsum, 0, 0, 2, 3},
};

}  // namespace
}  // namespace tlb_sum_local

std::span<const tlb_row> tlb_sum_rows() { return tlb_sum_local::rows; }
