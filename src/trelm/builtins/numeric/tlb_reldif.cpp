// Relative differences (reldif(), mreldif(), mreldifsym(), mreldifre()),
// the positions of the smallest or largest values of a vector
// (minindex()) and the in-place negation _negate(). abs() is the table's
// own (tlb_table).
#include <vector>

#include "core/missing.h"
#include "trelm/builtins/tlb_frame.h"
#include "trelm/builtins/numeric/tlb_numeric.h"
#include "trelm/vm/tlv_cx.h"
#include "trelm/vm/tlv_value.h"
#include "trelm/vm/tlv_view.h"

namespace tlb_reldif_local {
namespace {

// The relative difference of two reals: 0 when equal (equal missing codes
// included), "." when either is missing, else |x - y| / (|y| + 1).
double real_reldif(double x, double y)
{
    // Equality is tested before missingness: two equal missing codes have to leave here with 0,
    // since the next test would turn them into ".".
    if (x == y) return 0;
    if (mv_is_missing(x) || mv_is_missing(y)) return MV_SYS;
    const double d = x - y;
    // Only y scales the result, so the order of the operands matters: x = 3, y = 1 gives 2 / 2 =
    // 1, while x = 1, y = 3 gives 2 / 4 = 0.5.
    return (d < 0 ? -d : d) / ((y < 0 ? -y : y) + 1);
}

// Element k of a numeric value as (re, im): a real one with im 0.
inline void cx_at(const tl_matrix* v, int64_t k, double* re, double* im)
{
    if (v->cu2 == TL_COMPLEX) {
        // A complex matrix keeps all its real parts first and then all its imaginary parts, so the
        // two halves of an element lie u1 * u2 doubles apart: in a 2 x 3 matrix element 4 has its
        // imaginary part at d[10].
        const auto* d = static_cast<const double*>(v->data);
        *re = d[k];
        *im = d[int64_t(v->u1) * v->u2 + k];
    } else {
        *re = tl_real_at(v, k);
        *im = 0;
    }
}

// The checks of reldif() and mreldif(); the views brought up to date.
bool pair_args(int32_t m, tl_matrix** x, tl_matrix** y)
{
    void* px = tl_arg_any(m, 1);
    if (!tl_test_matrix(px) || !tl_test_numeric(static_cast<tl_matrix*>(px))) return false;
    void* py = tl_arg_any(m, 2);
    if (!tl_test_matrix(py) || !tl_test_numeric(static_cast<tl_matrix*>(py))) return false;
    *x = static_cast<tl_matrix*>(px);
    *y = static_cast<tl_matrix*>(py);
    // Shapes are compared last, once both arguments have passed their own tests. The callers run
    // tl_view_refresh themselves before they read elements.
    return tl_test_same_shape(*x, *y);
}

double elem_reldif(const tl_matrix* x, const tl_matrix* y, int64_t k)
{
    // Two real matrices take the plain formula; if either is complex, both elements are widened to
    // (re, im) pairs, so mixed types can be compared.
    if (x->cu2 == TL_REAL && y->cu2 == TL_REAL) return real_reldif(tl_real_at(x, k), tl_real_at(y, k));
    double a, b, c, d;
    cx_at(x, k, &a, &b);
    cx_at(y, k, &c, &d);
    return tlb_cx_reldif(a, b, c, d);
}

void tlb_reldif(int32_t m)
{
    tl_bi_begin("reldif()");
    tl_matrix *x, *y;
    if (!pair_args(m, &x, &y)) return;
    // Refreshing before the result is allocated means that a failure here leaves nothing to free.
    if (tl_view_refresh(x) || tl_view_refresh(y)) return;
    tl_matrix* r = tl_new_matrix(TL_REAL, x->u1, x->u2);
    if (!r) return;
    // The cast comes before the product because 32 bits are not enough for large shapes: 50000 x
    // 50000 is 2.5e9 elements.
    const int64_t n = int64_t(x->u1) * x->u2;
    auto* out = static_cast<double*>(r->data);
    for (int64_t k = 0; k < n; ++k) out[k] = elem_reldif(x, y, k);
    tl_result_replace(m, r);
}

void tlb_mreldif(int32_t m)
{
    tl_bi_begin("mreldif()");
    if (tl_break_poll()) return;
    tl_matrix *x, *y;
    if (!pair_args(m, &x, &y)) return;
    const int64_t n = int64_t(x->u1) * x->u2;
    double best = 0;
    // Empty matrices skip the refresh and the scan, and the result is 0.
    if (n > 0) {
        if (tl_view_refresh(x) || tl_view_refresh(y)) return;
        // "." is larger than every number: a missing difference wins.
        for (int64_t k = 0; k < n; ++k) {
            const double d = elem_reldif(x, y, k);
            if (d > best) best = d;
        }
    }
    tl_result_real(m, best);
}

void tlb_mreldifsym(int32_t m)
{
    tl_bi_begin("mreldifsym()");
    if (tl_break_poll()) return;
    void* p = tl_arg_any(m, 1);
    if (!tl_test_matrix(p)) return;
    auto* x = static_cast<tl_matrix*>(p);
    // The loops below index x->data directly instead of going through tl_real_at, so the array
    // test has to pass first.
    if (!tl_test_array(x) || !tl_test_numeric(x) || !tl_test_square(x)) return;
    const int32_t n = x->u1;
    const int64_t nn = int64_t(n) * n;
    const auto* d = static_cast<const double*>(x->data);
    double best = 0;
    // Both (i, k) and (k, i) are visited because the difference is not symmetric. With X(0,1) = 1
    // and X(1,0) = 3, i = 0, k = 1 gives 2 / 2 = 1 and the mirrored pair gives 0.5; the maximum is
    // 1. The diagonal matters in the complex case, where an element is compared with its own
    // conjugate.
    for (int32_t i = 0; i < n; ++i)
        for (int32_t k = 0; k < n; ++k) {
            const int64_t ki = int64_t(k) * n + i, ik = int64_t(i) * n + k;
            double v;
            if (x->cu2 == TL_REAL) {
                v = real_reldif(d[ki], d[ik]);
            } else {
                // The conjugate of X(k, i) against X(i, k): the distance from
                // a Hermitian matrix.
                const double im = mv_is_missing(d[nn + ki]) ? d[nn + ki] : -d[nn + ki];
                v = tlb_cx_reldif(d[ki], im, d[ik], d[nn + ik]);
            }
            if (v > best) best = v;
        }
    tl_result_real(m, best);
}

void tlb_mreldifre(int32_t m)
{
    tl_bi_begin("mreldifre()");
    if (tl_break_poll()) return;
    void* p = tl_arg_any(m, 1);
    if (!tl_test_matrix(p)) return;
    auto* x = static_cast<tl_matrix*>(p);
    // A real matrix is its own real part, so the answer is 0 without a look at the elements, even
    // if some are missing.
    if (x->cu2 == TL_REAL) {
        tl_result_real(m, 0);
        return;
    }
    if (x->cu2 != TL_COMPLEX) {
        tl_bi_fail(3251);
        return;
    }
    const int64_t n = int64_t(x->u1) * x->u2;
    const auto* d = static_cast<const double*>(x->data);
    double best = 0;
    for (int64_t k = 0; k < n; ++k) {
        // Elements with a missing real part are passed over, so unlike in mreldif() they do not
        // decide the maximum.
        if (mv_is_missing(d[k])) continue;
        const double v = tlb_cx_reldif(d[k], 0, d[k], d[n + k]);
        if (v > best) best = v;
    }
    tl_result_real(m, best);
}

// minindex(v, k, i, w): the positions of the |k| smallest (k >= 0) or
// largest (k < 0) distinct values of v with all their ties, in i, and where
// each value's group starts in i with its size, in w.
void tlb_minindex(int32_t m)
{
    tl_bi_begin("minindex()");
    void* pv = tl_arg_any(m, 1);
    if (!tl_test_matrix(pv)) return;
    auto* v = static_cast<tl_matrix*>(pv);
    if (!tl_test_real(v) || !tl_test_vector(v)) return;
    void* pk = tl_arg_any(m, 2);
    if (!tl_test_matrix(pk)) return;
    auto* kk = static_cast<tl_matrix*>(pk);
    if (!tl_test_real(kk) || !tl_test_scalar(kk)) return;
    // The two output arguments, i and w, are checked before anything is computed, and they are not
    // changed until the resize near the end.
    tl_matrix* slot[2];
    for (int a = 0; a < 2; ++a) {
        void* p = tl_arg_any(m, 3 + a);
        if (!tl_test_matrix(p)) return;
        slot[a] = static_cast<tl_matrix*>(p);
        if (!tl_test_array(slot[a])) return;
    }
    const int64_t N = int64_t(v->u1) * v->u2;
    const double k = tl_real_at(kk, 0);
    bool maxima = false;
    // A missing k keeps this default: all distinct nonmissing values, smallest first.
    int64_t want = N;
    if (!mv_is_missing(k)) {
        maxima = k < 0;
        const double K = maxima ? -k : k;
        // The bound keeps the conversion to an integer in range; a larger K leaves want at N.
        // Fractions are cut off, so 2.7 asks for two values and 0.5 for none.
        if (K <= 2147483620.0) want = int64_t(K);
        if (want > N) want = N;
    }
    std::vector<double> values;
    std::vector<int64_t> counts;
    std::vector<int64_t> positions;
    if (want > 0) {
        if (tl_view_refresh(v)) return;
        const double floor_max = -8.988465674311579e307;
        auto at = [v](int64_t p) { return tl_real_at(v, p); };
        // Each pass scans all of v for the next value strictly beyond the last one found, so ties
        // collapse into one entry. For v = (3, 1, 1, 2) and k = 2 the passes find 1, then 2. The
        // cost is one scan per distinct value.
        while (int64_t(values.size()) < want) {
            bool found = false;
            double best = 0;
            for (int64_t p = 0; p < N; ++p) {
                const double x = at(p);
                if (mv_is_missing(x)) continue;
                if (maxima) {
                    // Applies to maxima only: a value not above floor_max never gets a group.
                    if (!(x > floor_max)) continue;
                    if (!values.empty() && !(x < values.back())) continue;
                    if (!found || x > best) best = x;
                } else {
                    if (!values.empty() && !(x > values.back())) continue;
                    if (!found || x < best) best = x;
                }
                found = true;
            }
            // Fewer distinct values than requested is no error; the search ends with those it has.
            if (!found) break;
            values.push_back(best);
        }
        // A second scan per value collects its ties in ascending position. In the example above,
        // positions become 1, 2, 3 (zero-based) and counts 2, 1.
        for (double val : values) {
            int64_t c = 0;
            for (int64_t p = 0; p < N; ++p)
                if (at(p) == val) {
                    positions.push_back(p);
                    ++c;
                }
            counts.push_back(c);
        }
    }
    const auto S = int32_t(positions.size()), J = int32_t(values.size());
    // From here on v is no longer read; the vectors hold all that is needed. With nothing found, i
    // becomes 0 x 1 and w 0 x 2.
    if (tl_resize(slot[0], TL_REAL, 0, S, 1) || tl_resize(slot[1], TL_REAL, 0, J, 2)) return;
    auto* id = static_cast<double*>(slot[0]->data);
    for (int32_t t = 0; t < S; ++t) id[t] = double(positions[size_t(t)] + 1);
    auto* wd = static_cast<double*>(slot[1]->data);
    // Starts are one-based, like the positions in i. The example gives i = (2, 3, 4) and w with
    // the rows (1, 2) and (3, 1).
    int64_t start = 1;
    for (int32_t t = 0; t < J; ++t) {
        wd[2 * t] = double(start);
        wd[2 * t + 1] = double(counts[size_t(t)]);
        start += counts[size_t(t)];
    }
    tl_result_empty(m);
}

void tlb__negate(int32_t m)
{
    tl_bi_begin("_negate()");
    void* p = tl_arg_any(m, 1);
    if (!tl_test_matrix(p)) return;
    auto* x = static_cast<tl_matrix*>(p);
    if (!tl_test_real(x) || tl_view_no_opvars(x)) return;
    const int64_t n = int64_t(x->u1) * x->u2;
    // With cu3 equal to 0 the cells are changed directly in data; otherwise each goes through the
    // view's get and put. Missing codes are left alone on both paths, because they are large
    // positive doubles and a sign change would turn them into ordinary negative numbers.
    if (x->cu3 == 0) {
        auto* d = static_cast<double*>(x->data);
        for (int64_t k = 0; k < n; ++k)
            if (!mv_is_missing(d[k])) d[k] = -d[k];
    } else {
        for (int64_t k = 0; k < n; ++k) {
            const double a = tl_view_get_lin(x, k);
            if (!mv_is_missing(a)) tl_view_put_lin(x, k, -a);
        }
    }
    tl_result_empty(m);
}

// The minindex row alone carries view flags, for arguments 3 and 4, the two that the routine
// resizes and fills.
constexpr tlb_row rows[] = {
    {"reldif", 340, tlb_reldif, 1, 0, 2, 2},
    {"mreldif", 341, tlb_mreldif, 1, 1, 2, 2},
    {"mreldifsym", 342, tlb_mreldifsym, 1, 1, 1, 1},
    {"mreldifre", 343, tlb_mreldifre, 1, 1, 1, 1},
    {"minindex", 344, tlb_minindex, 0, 0, 4, 4, tlb_view_arg(3) | tlb_view_arg(4)},
    {"_negate", 345, tlb__negate, 0, 0, 1, 1},
};

}  // namespace
}  // namespace tlb_reldif_local

// The table has static storage, so the returned span stays valid for the whole run.
std::span<const tlb_row> tlb_reldif_rows() { return tlb_reldif_local::rows; }
