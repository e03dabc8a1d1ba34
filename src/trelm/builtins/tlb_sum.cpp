// Reductions of a numeric matrix by rows, by columns or as a whole: plain
// and compensated ("quad") sums, minimum and maximum together, the largest
// absolute value; and the running sums of a vector. Missing values are
// skipped unless the caller's switch makes them count; a sum that
// overflows to an infinity (or gives NaN) is ".".
#include <cfloat>
#include <cmath>
#include <cstdlib>

#include "core/missing.h"
#include "numeric/ksum.h"
#include "numeric/tridiag.h"
#include "trelm/builtins/tlb_frame.h"
#include "trelm/builtins/tlb_numeric.h"
#include "trelm/vm/tlv_value.h"
#include "trelm/vm/tlv_view.h"

namespace tlb_sum_local {
namespace {

// Chooses the accumulator of element (i, j): the single one, number i or number j.
enum group_by { BY_ALL, BY_ROW, BY_COL };

// The missing-value switch, argument 2 of m: false when it fails its tests.
// Sums test its shape before its type, the minimum-maximum forms after.
bool read_switch(int32_t m, bool shape_first, bool* counts)
{
    *counts = false;
    // Without a second argument the switch stays off and the read counts as a success, so missing
    // values are skipped.
    if (m < 2) return true;
    void* p = tl_arg_any(m, 2);
    if (!tl_test_matrix(p)) return false;
    auto* s = static_cast<tl_matrix*>(p);
    if (shape_first ? !tl_test_scalar(s) || !tl_test_real(s) : !tl_test_real(s) || !tl_test_scalar(s)) return false;
    if (tl_view_no_opvars(s)) return false;
    *counts = tl_real_at(s, 0) != 0;  // a missing value or NaN counts as not 0
    return true;
}

// Reads one element by either route: d is the row-major array, or null when x is a view and the
// accessor has to fetch it.
inline double elem(const tl_matrix* x, const double* d, int32_t i, int32_t j)
{
    return d ? d[int64_t(i) * x->u2 + j] : tl_view_get_real(x, i, j);
}

// A running total with its correction term. The plain form leaves c at 0; the quad form gathers in
// c the low-order bits that each addition loses.
struct part_sum {
    double s = 0, c = 0;
    template <bool Quad>
    void add(double x)
    {
        if constexpr (Quad) {
            // The step needs the sum before and after the addition to work out what was lost. For
            // 1, 1e100, 1, -1e100 the plain sum ends at 0, while s = 0 and c = 2 give 2.
            const double t = s;
            s = t + x;
            stat_neumaier_step(&c, &s, &t, &x);
        } else {
            s += x;
        }
    }
    // One test after the last addition is enough: an infinite s can only stay infinite or become
    // NaN, never finite again.
    bool bad() const { return !std::isfinite(s); }
    double value(bool quad) const { return quad ? s + c : s; }
};

struct group_sum {
    part_sum re, im;
    bool dead = false;  // a counted missing value ended the group
};

// One pass in row order whatever the grouping, adding each element to the accumulator of its
// group. Quad is a template parameter so that the choice isn't tested for each element.
template <bool Quad>
void sum_into(const tl_matrix* x, group_by by, bool counts, group_sum* g)
{
    const int32_t R = x->u1, C = x->u2;
    const int64_t n = int64_t(R) * C;
    const auto* d = x->cu3 == 0 ? static_cast<const double*>(x->data) : nullptr;
    const bool cx = x->cu2 == TL_COMPLEX;
    for (int32_t i = 0; i < R; ++i) {
        for (int32_t j = 0; j < C; ++j) {
            group_sum& a = g[by == BY_ALL ? 0 : by == BY_ROW ? i : j];
            if (a.dead) {
                // With one group nothing can change any more. With rows or columns only this group
                // is finished, and the others still need their elements.
                if (by == BY_ALL) return;
                continue;
            }
            const double v = elem(x, d, i, j);
            if (mv_is_missing(v)) {
                // A missing value is never added, counted or not. When it counts, the flag alone
                // makes the result missing, so it also works if this is the group's last element.
                if (counts) a.dead = true;
                continue;
            }
            a.re.add<Quad>(v);
            // The imaginary parts follow all n real parts. This reads d directly, so a complex x
            // has to be an array, not a view. Whether an element is missing is decided by its real
            // part alone.
            if (cx) a.im.add<Quad>(d[n + int64_t(i) * C + j]);
        }
    }
}

// Shared body of the six sums. The switch is tested before the matrix, so when both arguments are
// bad the error is that of argument 2; minmaxes tests them the other way round.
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
    // The result keeps x's type, so complex stays complex. A 2 x 3 matrix gives 2 x 1 by rows, 1 x
    // 3 by columns and 1 x 1 as a whole.
    tl_matrix* r = tl_new_matrix(x->cu2, by == BY_ROW ? x->u1 : 1, by == BY_COL ? x->u2 : 1);
    if (!r) return;
    if (tl_view_refresh(x)) {
        tl_free_matrix(r);
        return;
    }
    // The accumulators are kept in the result's own storage when there is
    // one group, and in a work block otherwise.
    group_sum one;
    // A single group, or none at all, uses the local accumulator and allocates nothing; work then
    // stays null and the release at the end is skipped.
    group_sum* g = &one;
    void* work = nullptr;
    if (groups > 1) {
        work = tl_alloc_work(int64_t(groups) * int64_t(sizeof(group_sum)));
        if (!work) {
            tl_free_matrix(r);
            return;
        }
        g = static_cast<group_sum*>(work);
        // The block is raw memory, so each accumulator gets its zero sums and cleared flag here
        // before sum_into reads them.
        for (int32_t k = 0; k < groups; ++k) g[k] = group_sum{};
    }
    if (quad)
        sum_into<true>(x, by, counts, g);
    else
        sum_into<false>(x, by, counts, g);
    auto* out = static_cast<double*>(r->data);
    const bool cx = x->cu2 == TL_COMPLEX;
    for (int32_t k = 0; k < groups; ++k) {
        const group_sum& a = g[k];
        // If either part overflowed, both parts of the result become missing. A group whose
        // elements were all skipped isn't affected and gives 0.
        const bool miss = a.dead || a.re.bad() || (cx && a.im.bad());
        out[k] = miss ? MV_SYS : a.re.value(quad);
        // Same layout as the input, real parts first: with 3 groups, group 1 has its real part in
        // out[1] and its imaginary part in out[4].
        if (cx) out[groups + k] = miss ? MV_SYS : a.im.value(quad);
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
    // Done before the result is allocated, so this failure has nothing to free.
    if (tl_view_refresh(x)) return;
    const int32_t R = x->u1, C = x->u2;
    const int32_t groups = by == BY_ALL ? 1 : by == BY_ROW ? R : C;
    tl_matrix* r = by == BY_ROW ? tl_new_matrix(TL_REAL, R, 2) : tl_new_matrix(TL_REAL, by == BY_COL ? 2 : 1, by == BY_COL ? C : 2);
    if (!r) return;
    auto* out = static_cast<double*>(r->data);
    // Where group k's minimum and maximum go.
    auto lo = [&](int32_t k) -> double& { return by == BY_ROW ? out[2 * int64_t(k)] : out[k]; };
    // By rows the pair lies side by side, row k at 2k and 2k + 1. By columns the maxima form the
    // second row, so with 3 columns column 1 has out[1] and out[4]. As a whole they are out[0] and
    // out[1].
    auto hi = [&](int32_t k) -> double& { return by == BY_ROW ? out[2 * int64_t(k) + 1] : out[groups + k]; };
    for (int32_t k = 0; k < groups; ++k) lo(k) = hi(k) = NAN;  // NaN: no element yet
    const auto* d = x->cu3 == 0 ? static_cast<const double*>(x->data) : nullptr;
    for (int32_t i = 0; i < R; ++i)
        for (int32_t j = 0; j < C; ++j) {
            const double v = elem(x, d, i, j);
            // When missing values count, they go through the comparisons below by their stored
            // value, like other numbers.
            if (!counts && mv_is_missing(v)) continue;
            const int32_t k = by == BY_ALL ? 0 : by == BY_ROW ? i : j;
            double &a = lo(k), &b = hi(k);
            // The first element sets both ends, so testing the minimum is enough to know that the
            // group is still empty.
            if (std::isnan(a)) {
                a = b = v;
            } else {
                if (v > b) b = v;
                if (v < a) a = v;
            }
        }
    // Groups that met no usable element, because all were skipped or the matrix is empty, change
    // from the NaN marker to missing in both places.
    for (int32_t k = 0; k < groups; ++k)
        if (std::isnan(lo(k))) lo(k) = hi(k) = MV_SYS;
    tl_result_replace(m, r);
}

void tlb_rowminmax(int32_t m) { minmaxes(m, "rowminmax()", BY_ROW); }
void tlb_colminmax(int32_t m) { minmaxes(m, "colminmax()", BY_COL); }
void tlb_minmax(int32_t m) { minmaxes(m, "minmax()", BY_ALL); }

// Largest absolute value by row or by column. It has no switch: missing values are always skipped.
// The result is real even for a complex matrix.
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
    // Marks a group as empty. Absolute values are never negative, so the first element found
    // replaces it, even a 0, and a group that still holds it at the end becomes missing.
    for (int32_t k = 0; k < groups; ++k) out[k] = -DBL_MAX;
    const auto* d = x->cu3 == 0 ? static_cast<const double*>(x->data) : nullptr;
    const int64_t n = int64_t(R) * C;
    for (int32_t i = 0; i < R; ++i)
        for (int32_t j = 0; j < C; ++j) {
            const double v = elem(x, d, i, j);
            if (mv_is_missing(v)) continue;
            // A complex element is measured by both its parts together, the imaginary one lying n
            // places after the real one.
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
    // Hides whether d is an array or a view. Position k of x is read before position k of d is
    // written, so the two may be the same matrix.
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
        // Without the flag a missing element reaches this line too and repeats the sum so far: 1,
        // ., 3 gives 1, 1, 4. With the flag it gives 1, ., . instead.
        put(k, re.value(Quad));
        if (cx) dd[n + k] = im.value(Quad);
    }
    // Overflow is looked for only once, after the loop, because a sum that has become infinite
    // never turns finite again. The usual case thus needs no second pass.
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

// Gives the sums as a new vector of x's type and shape. The flag is tested before the vector, as
// in sums.
void runningsum(int32_t m, const char* name, bool quad)
{
    tl_bi_begin(name);
    bool flag = false;
    if (m == 2 && !read_flag(m, 2, &flag)) return;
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

// Writes the sums into argument 1 instead of making a new matrix. Argument 2 is tested before
// argument 1, so its error comes first when both are bad.
void runningsum_into(int32_t m, const char* name, bool quad)
{
    tl_bi_begin(name);
    bool flag = false;
    if (m == 3 && !read_flag(m, 3, &flag)) return;
    void* px = tl_arg_any(m, 2);
    if (!test_vector_numeric(px)) return;
    auto* x = static_cast<tl_matrix*>(px);
    void* py = tl_arg_any(m, 1);
    if (!tl_test_matrix(py)) return;
    auto* y = static_cast<tl_matrix*>(py);
    // running_fill uses x's type for both matrices: with a complex x it also writes n imaginary
    // parts to the destination, which a real one has no room for. The shape test that follows
    // guards the element count in the same way.
    if (y->cu2 != x->cu2) {
        tl_bi_fail(3250);
        return;
    }
    if (!tl_test_same_shape(y, x)) return;
    // The only failure inside running_fill comes before its first write, so y still has its old
    // contents when this returns.
    if (quad ? running_fill<true>(y, x, flag) : running_fill<false>(y, x, flag)) return;
    tl_result_empty(m);
}

void tlb_runningsum(int32_t m) { runningsum(m, "runningsum()", false); }
void tlb_quadrunningsum(int32_t m) { runningsum(m, "quadrunningsum()", true); }
void tlb__runningsum(int32_t m) { runningsum_into(m, "_runningsum()", false); }
void tlb__quadrunningsum(int32_t m) { runningsum_into(m, "_quadrunningsum()", true); }

// The last two numbers of a row are the fewest and most arguments. They let the handlers test m
// only to see whether the optional last argument, the switch or flag, is there.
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

// The span refers to the constexpr table itself, so it stays valid for the whole run.
std::span<const tlb_row> tlb_sum_rows() { return tlb_sum_local::rows; }
