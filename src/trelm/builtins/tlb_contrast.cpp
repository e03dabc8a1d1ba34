// The contrast generators and contrastmat(). Every generator zero-fills its
// result first and then visits its candidate levels in order: a candidate
// that is not omitted takes the next row, and one that is empty or has no
// partner leaves that row zero, so a row always belongs to the same level
// whatever the data. The orthogonal polynomials are built by the
// three-term recurrence over the non-empty levels, every sum compensated.
#include "trelm/builtins/tlb_contrast.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/missing.h"
#include "core/output.h"
#include "numeric/ksum.h"
#include "trelm/builtins/tlb_frame.h"
#include "trelm/builtins/tlb_kernel_args.h"
#include "trelm/vm/tlv_value.h"

// Validates base before it is used as an index into omit, then counts the rows a generator will
// fill. Failures are negative so that they cannot be confused with a row count; ctr_start turns
// them into positive return codes.
int32_t tlb_contrast_check(int32_t k, const uint8_t* omit, int32_t base, bool drop)
{
    if (k < 0) return out_error("internal coding error: invalid dimension\n"), -9999;
    if (base < -1) return out_error("internal coding error: base < -1\n"), -9999;
    if (base >= k) return out_error("internal coding error: base index too big\n"), -9999;
    int32_t rows = k;
    if (omit) {
        rows = 0;
        for (int32_t i = 0; i < k; ++i) rows += omit[i] == 0;
    }
    if (drop) {
        if (omit) {
            // A base already flagged in omit has been left out of the count and must not be
            // subtracted twice. With k = 4 and only level 1 omitted there are 3 rows: base 0
            // lowers that to 2, base 1 keeps it at 3.
            if (base >= 0 && !omit[base]) --rows;
            else if (base == -1 && k == 1) rows = 0;
        } else {
            rows = k - 1;
        }
    }
    if (rows <= 0) {
        out_error("invalid contrast;\n");
        out_error("factor with only one level not allowed\n");
        return -322;
    }
    return rows;
}

namespace {

// The zero-filled rows x k result, or 950.
int ctr_new(tl_matrix** out, int32_t rows, int32_t k)
{
    tl_matrix* r = tl_new_matrix(TL_REAL, rows, k);
    if (!r) return 950;
    std::fill_n(static_cast<double*>(r->data), int64_t(rows) * k, 0.0);
    *out = r;
    return 0;
}

// Common opening of the generators: count the rows, then allocate them filled with zeros. If the
// count fails, *out is left untouched; the rules rely on the zeros, as they write nonzero
// coefficients only.
int ctr_start(tl_matrix** out, int32_t k, const uint8_t* omit, int32_t base, bool drop, int32_t* rows)
{
    *rows = tlb_contrast_check(k, omit, base, drop);
    if (*rows < 0) return -*rows;
    return ctr_new(out, *rows, k);
}

bool is_empty(const uint8_t* empty, int32_t i) { return empty && empty[i]; }
bool is_omitted(const uint8_t* omit, int32_t i) { return omit && omit[i]; }

// A missing weight, or all weights 0: the result becomes all missing.
bool weights_fail(const double* w, int32_t k)
{
    // Null weights mean equal weights, so they cannot fail. Given ones must include at least one
    // nonzero value, or there is no total to divide by.
    if (!w) return false;
    bool any = false;
    for (int32_t i = 0; i < k; ++i) {
        if (mv_is_missing(w[i]) || std::isnan(w[i])) return true;
        any = any || w[i] != 0;
    }
    return !any;
}

// Callers return 0 after this: unusable weights give a result of the normal shape full of missing
// values, not an error code.
void fill_missing(tl_matrix* r) { std::fill_n(static_cast<double*>(r->data), tlk_count(r), MV_SYS); }

// Visits candidates lo..hi (skipping skip); rule(i, row) writes the row
// of candidate i (row points at its k coefficients).
template <class Rule>
void ctr_emit(tl_matrix* r, int32_t lo, int32_t hi, int32_t skip, const uint8_t* omit, const uint8_t* empty,
              Rule rule)
{
    double* d = static_cast<double*>(r->data);
    int32_t row = 0;
    // The bound on row keeps writes inside the matrix even if there are more candidates than rows.
    for (int32_t i = lo; i <= hi && row < r->u1; ++i) {
        if (i == skip || is_omitted(omit, i)) continue;
        // An empty candidate skips the rule but still advances row. For candidates 0..3 with 1
        // omitted and 2 empty, level 0 gets row 0, row 1 stays zero and level 3 gets row 2.
        if (!is_empty(empty, i)) rule(i, d + int64_t(row) * r->u2);
        ++row;
    }
}

double weight(const double* w, int32_t i) { return w ? w[i] : 1.0; }

}  // namespace

// Identity rows for the levels not omitted. As drop is false, base is merely range-checked and
// does not remove a row.
int tlb_contrast_ident(tl_matrix** out, int32_t k, const uint8_t* omit, int32_t base)
{
    int32_t rows;
    if (const int rc = ctr_start(out, k, omit, base, false, &rows)) return rc;
    ctr_emit(*out, 0, k - 1, -1, omit, nullptr, [](int32_t i, double* row) { row[i] = 1; });
    return 0;
}

// Each level against the next non-empty one. For k = 3 the rows are (1, -1, 0) and (0, 1, -1); if
// level 1 is empty they are (1, 0, -1) and zero. The last level has no successor, hence base k - 1
// in the row count and candidates up to k - 2.
int tlb_contrast_a(tl_matrix** out, int32_t k, const uint8_t* omit, const uint8_t* empty)
{
    int32_t rows;
    if (const int rc = ctr_start(out, k, omit, k - 1, true, &rows)) return rc;
    ctr_emit(*out, 0, k - 2, -1, omit, empty, [&](int32_t i, double* row) {
        for (int32_t j = i + 1; j < k; ++j)
            if (!is_empty(empty, j)) {
                row[i] = 1, row[j] = -1;
                // Leaves only the rule, after the nearest partner; with no non-empty level to the
                // right, the loop runs out and the row stays zero.
                return;
            }
    });
    return 0;
}

// Mirror image of tlb_contrast_a: each level against the nearest non-empty one before it, so level
// 0 has no row. For k = 3 the rows are (-1, 1, 0) and (0, -1, 1).
int tlb_contrast_ar(tl_matrix** out, int32_t k, const uint8_t* omit, const uint8_t* empty)
{
    int32_t rows;
    if (const int rc = ctr_start(out, k, omit, 0, true, &rows)) return rc;
    ctr_emit(*out, 1, k - 1, -1, omit, empty, [&](int32_t i, double* row) {
        for (int32_t j = i - 1; j >= 0; --j)
            if (!is_empty(empty, j)) {
                row[j] = -1, row[i] = 1;
                return;
            }
    });
    return 0;
}

// Each level against the mean of all non-empty levels. Since drop is false, base alone does not
// remove a row; a caller that wants its row gone must flag it in omit too.
int tlb_contrast_g(tl_matrix** out, int32_t k, const uint8_t* omit, const double* weights, int32_t base,
                   const uint8_t* empty)
{
    int32_t rows;
    if (const int rc = ctr_start(out, k, omit, base, false, &rows)) return rc;
    if (weights_fail(weights, k)) return fill_missing(*out), 0;
    int32_t K = 0;
    stat_ksum W;
    // Omitted levels are counted as well, because omit removes a level's row but not its part in
    // the mean.
    for (int32_t j = 0; j < k; ++j)
        if (!is_empty(empty, j)) ++K, W.add(weight(weights, j));
    if (!weights) {
        if (K <= 1) return 0;
        ctr_emit(*out, 0, k - 1, -1, omit, empty, [&](int32_t i, double* row) {
            for (int32_t j = 0; j < k; ++j)
                if (!is_empty(empty, j)) row[j] = -1.0 / K;
            // Must follow the loop, which has just put -1/K at i as well. With three levels the
            // row for level 0 is (2/3, -1/3, -1/3).
            row[i] = double(K - 1) / K;
        });
        return 0;
    }
    if (K < 2) return 0;
    const double Wt = W.total();
    // With weights 1, 1, 2 the total is 4 and level 0 gets (3/4, -1/4, -2/4), which again sums to
    // zero. As above, the entry at i is written last.
    ctr_emit(*out, 0, k - 1, -1, omit, empty, [&](int32_t i, double* row) {
        for (int32_t j = 0; j < k; ++j)
            if (!is_empty(empty, j)) row[j] = -weights[j] / Wt;
        row[i] = (Wt - weights[i]) / Wt;
    });
    return 0;
}

namespace {

// Helmert (later levels) and reverse Helmert (earlier levels): +1 at i and
// the level's share of the others' total weight taken away from each.
int ctr_helmert(tl_matrix** out, int32_t k, const uint8_t* omit, const double* weights, const uint8_t* empty,
                bool later)
{
    int32_t rows;
    // The level with nothing to compare against gets no row: the last one when looking at later
    // levels, the first when looking at earlier ones.
    if (const int rc = ctr_start(out, k, omit, later ? k - 1 : 0, true, &rows)) return rc;
    if (weights_fail(weights, k)) return fill_missing(*out), 0;
    auto rule = [&](int32_t i, double* row) {
        // For k = 4 and later levels, level 0 gets (1, -1/3, -1/3, -1/3) and level 1 gets (0, 1,
        // -1/2, -1/2). With earlier levels, level 2 gets (-1/2, -1/2, 1, 0).
        const int32_t lo = later ? i + 1 : 0, hi = later ? k - 1 : i - 1;
        stat_ksum W;
        for (int32_t j = lo; j <= hi; ++j)
            if (!is_empty(empty, j)) W.add(weight(weights, j));
        const double Wt = W.total();
        // Every partner is empty or has weight 0. Returning before row[i] is set keeps the whole
        // row zero and avoids a division by zero.
        if (Wt == 0) return;
        row[i] = 1;
        for (int32_t j = lo; j <= hi; ++j)
            if (!is_empty(empty, j)) row[j] = -weight(weights, j) / Wt;
    };
    if (later) ctr_emit(*out, 0, k - 2, -1, omit, empty, rule);
    else ctr_emit(*out, 1, k - 1, -1, omit, empty, rule);
    return 0;
}

}  // namespace

int tlb_contrast_h(tl_matrix** out, int32_t k, const uint8_t* omit, const double* weights, const uint8_t* empty)
{
    return ctr_helmert(out, k, omit, weights, empty, true);
}

int tlb_contrast_j(tl_matrix** out, int32_t k, const uint8_t* omit, const double* weights, const uint8_t* empty)
{
    return ctr_helmert(out, k, omit, weights, empty, false);
}

// Runs in three stages: the recurrence fills work with one polynomial per degree, a normaliser is
// found for each point, and the scaled values are moved from point order back to level columns.
int tlb_contrast_p(tl_matrix** out, int32_t k, const int32_t* levels, const uint8_t* omit, const double* weights,
                   const uint8_t* empty)
{
    int32_t rows;
    if (const int rc = ctr_start(out, k, omit, k - 1, true, &rows)) return rc;
    if (weights_fail(weights, k)) return fill_missing(*out), 0;
    std::vector<int32_t> pts;  // the non-empty levels, the points in order
    for (int32_t j = 0; j < k; ++j)
        if (!is_empty(empty, j)) pts.push_back(j);
    const auto m = static_cast<int32_t>(pts.size());
    // One point or none carries no trend, so the zero rows stand as the result.
    if (m <= 1) return 0;
    // Row d - 1 will hold the polynomial of degree d. Its columns are points 0..m-1, not levels;
    // the two differ as soon as a level is empty.
    tl_matrix* work = tl_new_matrix(TL_REAL, k - 1, k);
    if (!work) {
        // Both matrices belong to this function until it succeeds, so every failure exit frees
        // what exists and clears *out to leave the caller no dangling pointer.
        tl_free_value(*out);
        *out = nullptr;
        return 950;
    }
    std::vector<double> PQ;
    try {
        PQ.assign(size_t(2 * k), 0.0);
    } catch (...) {
        tl_free_value(work);
        tl_free_value(*out);
        *out = nullptr;
        return err_rc(909);
    }
    double* pv = static_cast<double*>(work->data);
    // The zeros matter beyond tidiness: rows for degrees m and above are never computed, yet the
    // last loop can read one when the last level is empty.
    std::fill_n(pv, int64_t(k - 1) * k, 0.0);
    double* P = PQ.data();
    double* Q = PQ.data() + k;
    // P is the current polynomial and Q the one before it. They start as the constant 1 for degree
    // 0 and as zero.
    std::fill_n(P, m, 1.0);
    // Without levels the points are numbered 1..m by their place among the non-empty levels, so an
    // empty level leaves no gap in the spacing.
    auto x_of = [&](int32_t t) { return levels ? double(levels[pts[size_t(t)]]) : double(t + 1); };
    auto w_of = [&](int32_t t) { return weight(weights, pts[size_t(t)]); };
    for (int32_t d = 1; d <= m - 1; ++d) {
        stat_ksum A, D, B, W;
        for (int32_t t = 0; t < m; ++t) {
            const double x = x_of(t), w = w_of(t), p = P[t];
            A.add(w * x * p * p);
            D.add(w * x * x * p * p);
            if (d > 1) B.add(w * x * p * Q[t]);
            W.add(w);
        }
        const double Wt = W.total();
        // Both are weighted means over the points: alpha of x*p*p, beta of x*p*q. Subtracting them
        // makes the next polynomial orthogonal to the current and the previous one.
        const double alpha = A.total() / Wt, beta = B.total() / Wt;
        // Scales the new polynomial to a weighted mean square of 1. For x = 1, 2, 3 and equal
        // weights, degree 1 has alpha = 2, beta = 0 and D/Wt = 14/3, so s is about 1.225 and the
        // values are about (-1.225, 0, 1.225).
        const double s = 1.0 / std::sqrt(D.total() / Wt - alpha * alpha - beta * beta);
        double* R = pv + int64_t(d - 1) * k;
        for (int32_t t = 0; t < m; ++t) R[t] = (x_of(t) * s - alpha * s) * P[t] - (beta * s) * Q[t];
        // Q must take the old value before P is overwritten; the new values themselves stay in
        // work for the later stages.
        for (int32_t t = 0; t < m; ++t) Q[t] = P[t], P[t] = R[t];
    }
    // Normaliser of each point: 1 plus its squared values over the degrees.
    std::vector<double> Nt(static_cast<size_t>(m));
    for (int32_t t = 0; t < m; ++t) {
        stat_ksum S;
        // Starts at 1 for the constant polynomial, which work does not hold. In the example of x =
        // 1, 2, 3 the outer points give 1 + 1.5 + 0.5 = 3 and the middle one 1 + 0 + 2 = 3.
        S.sum = 1;
        for (int32_t d = 1; d <= m - 1; ++d) {
            const double v = pv[int64_t(d - 1) * k + t];
            S.add(v * v);
        }
        Nt[size_t(t)] = S.total();
    }
    double* res = static_cast<double*>((*out)->data);
    int32_t row = 0, deg = 1;
    for (int32_t j = 0; j <= k - 2 && row < rows; ++j) {
        // Unlike in ctr_emit, an empty level takes neither a row nor a degree, so the trends are
        // packed into the first rows. With k = 4 and level 3 empty, levels 0..2 ask for degrees
        // 1..3, and the third reads a zero row of work.
        if (is_empty(empty, j)) continue;
        if (is_omitted(omit, j)) {
            // An omitted level uses up its degree without taking a row, so omitting level 0 drops
            // the linear trend and the first row becomes the quadratic one.
            ++deg;
            continue;
        }
        const double* R = pv + int64_t(deg - 1) * k;
        double* o = res + int64_t(row) * k;
        // pts maps a point back to its level's column; columns of empty levels are not touched and
        // remain 0.
        for (int32_t t = 0; t < m; ++t) o[pts[size_t(t)]] = R[t] / Nt[size_t(t)];
        ++row, ++deg;
    }
    tl_free_value(work);
    return 0;
}

// The same polynomials with null levels, which makes the non-empty levels equally spaced.
int tlb_contrast_q(tl_matrix** out, int32_t k, const uint8_t* omit, const double* weights, const uint8_t* empty)
{
    return tlb_contrast_p(out, k, nullptr, omit, weights, empty);
}

int tlb_contrast_r(tl_matrix** out, int32_t k, const uint8_t* omit, int32_t base, const uint8_t* empty)
{
    int32_t rows;
    if (const int rc = ctr_start(out, k, omit, base, true, &rows)) return rc;
    // With no base, or an empty one, no level has a partner and every row stays zero.
    if (base < 0 || is_empty(empty, base)) return 0;
    // base is passed as the skipped candidate, in step with the row that drop removed from the
    // count. For k = 3 and base 1 the rows are (1, -1, 0) and (0, -1, 1).
    ctr_emit(*out, 0, k - 1, base, omit, empty, [&](int32_t i, double* row) { row[base] = -1, row[i] = 1; });
    return 0;
}

namespace {

// An optional vector argument (levels, weights, empty): absent when not
// given, 1 x 0 or 0 x 1, or 1 x 1 holding a missing value.
bool vec_present(const tl_matrix* v)
{
    if (!v) return false;
    if ((v->u1 == 1 && v->u2 == 0) || (v->u1 == 0 && v->u2 == 1)) return false;
    // Lets a caller pass over an optional vector with a missing value and still give a later
    // argument, such as base without levels or weights.
    if (v->u1 == 1 && v->u2 == 1 && mv_is_missing(static_cast<const double*>(v->data)[0])) return false;
    return true;
}

bool check_vector_arg(tl_matrix* v)
{
    if (!tl_test_matrix(v)) return false;
    return tl_test_array(v) && tl_test_vector(v) && tl_test_real(v);
}

bool check_scalar_arg(tl_matrix* v, bool string)
{
    if (!tl_test_array(v) || !tl_test_matrix(v) || !tl_test_scalar(v)) return false;
    return string ? tl_test_string(v) : tl_test_real(v);
}

// Arguments in order: operator, number of levels, then optional level values, weights, base and
// empty flags. All are checked and converted to plain arrays before a generator runs, so the error
// exits up to that point have no result to free.
void bi_contrastmat(int32_t m)
{
    tl_bi_begin("contrastmat()");
    tl_matrix* a[6] = {};
    for (int32_t i = 0; i < m; ++i) a[i] = tl_arg(m, i + 1);
    // From the last argument present back to the first.
    if (m >= 6 && !check_vector_arg(a[5])) return;
    if (m >= 5) {
        if (tl_is_function(a[4])) return void(tl_bi_fail(3102));
        if (!check_scalar_arg(a[4], false)) return;
    }
    for (int32_t i = std::min<int32_t>(m, 4); i >= 3; --i)
        if (!check_vector_arg(a[i - 1])) return;
    if (tl_is_function(a[1])) return void(tl_bi_fail(3102));
    if (!check_scalar_arg(a[1], false)) return;
    if (tl_is_function(a[0])) return void(tl_bi_fail(3102));
    if (!check_scalar_arg(a[0], true)) return;

    const void* ob = static_cast<void* const*>(a[0]->data)[0];
    std::string op(tl_str_bytes(ob), size_t(tl_str_len(ob)));
    // The cast matters because tolower is undefined for negative char values. The change is made
    // in a copy, not in the argument's own string.
    for (char& c : op) c = char(std::tolower(static_cast<unsigned char>(c)));
    if (op.empty() || op.size() > 2 || !std::strchr("aghjpqr", op[0])) return void(tl_bi_fail(3300));
    if (op.size() == 2) {
        // The accepted two-letter forms are ar and, with w, gw, hw, jw, pw and qw; r takes no
        // second letter.
        const bool ok = op[0] == 'a' ? op[1] == 'r' : op[0] == 'r' ? false : op[1] == 'w';
        if (!ok) return void(tl_bi_fail(3300));
    }
    const double kd = static_cast<const double*>(a[1]->data)[0];
    // At least two levels are needed for a contrast. The upper bound also keeps the cast to 32
    // bits and products such as 2 * k in range.
    if (mv_is_missing(kd) || kd != std::trunc(kd) || kd <= 1 || kd > 1e7) return void(tl_bi_fail(3300));
    const auto k = static_cast<int32_t>(kd);

    const tl_matrix* lv = m >= 3 && vec_present(a[2]) ? a[2] : nullptr;
    const tl_matrix* wv = m >= 4 && vec_present(a[3]) ? a[3] : nullptr;
    const tl_matrix* ev = m >= 6 && vec_present(a[5]) ? a[5] : nullptr;
    for (const tl_matrix* v : {lv, wv, ev})
        if (v && tlk_count(v) != k) return void(tl_bi_fail(3200));
    const double* levels = lv ? static_cast<const double*>(lv->data) : nullptr;
    const double* weights = wv ? static_cast<const double*>(wv->data) : nullptr;
    if (weights)
        for (int32_t i = 0; i < k; ++i)
            if (!(weights[i] > 0) || mv_is_missing(weights[i])) return void(tl_bi_fail(3300));
    std::vector<uint8_t> empty_mask;
    if (ev) {
        const auto* e = static_cast<const double*>(ev->data);
        empty_mask.resize(size_t(k));
        for (int32_t i = 0; i < k; ++i) {
            // Whole numbers from 0 to 255 fit a byte without change, so a nonzero flag cannot turn
            // into 0 in the cast.
            if (!(e[i] >= 0 && e[i] <= 255) || e[i] != std::trunc(e[i])) return void(tl_bi_fail(3300));
            empty_mask[size_t(i)] = static_cast<uint8_t>(e[i]);
        }
    }
    const uint8_t* empty = ev ? empty_mask.data() : nullptr;

    // The first level is the base when the argument is absent or missing.
    int32_t base = 0;
    if (m >= 5) {
        const double bd = static_cast<const double*>(a[4]->data)[0];
        if (!mv_is_missing(bd)) {
            if (levels) {
                // With levels, base is given as a level's value: levels 10, 20, 30 and base 20
                // give index 1. The -2 marks "not found yet", as no index can equal it.
                base = -2;
                for (int32_t i = 0; i < k && base == -2; ++i)
                    if (levels[i] == bd) base = i;
                // The clamp comes before the cast because converting a double outside the 32-bit
                // range is undefined.
                if (base == -2) base = static_cast<int32_t>(std::clamp(std::trunc(bd), -2147483648.0, 2147483647.0));
            } else {
                if (bd != std::trunc(bd) || bd < 1 || bd > k) return void(tl_bi_fail(3300));
                // Without levels, base is a position counted from 1, so 2 means index 1.
                base = static_cast<int32_t>(bd) - 1;
            }
        }
    }

    tl_matrix* r = nullptr;
    int rc = 0;
    switch (op[0]) {
    case 'a': rc = op.size() == 2 ? tlb_contrast_ar(&r, k, nullptr, empty) : tlb_contrast_a(&r, k, nullptr, empty); break;
    case 'g': {
        std::vector<uint8_t> omit(static_cast<size_t>(k), 0);
        // Removes the base level's row while the level still counts in the mean. A base out of
        // range is not flagged, which would write outside the mask; tlb_contrast_check then
        // rejects it.
        if (base >= 0 && base < k) omit[size_t(base)] = 1;
        rc = tlb_contrast_g(&r, k, omit.data(), weights, base, empty);
        break;
    }
    case 'h': rc = tlb_contrast_h(&r, k, nullptr, weights, empty); break;
    case 'j': rc = tlb_contrast_j(&r, k, nullptr, weights, empty); break;
    case 'p':
        if (levels) {
            std::vector<int32_t> lev(static_cast<size_t>(k));
            for (int32_t i = 0; i < k; ++i) {
                // Only this operator needs whole-number levels within 32 bits, so other operators
                // accept fractional ones. Without levels it falls through to q, whose points are
                // equally spaced.
                if (levels[i] != std::trunc(levels[i]) || std::fabs(levels[i]) > 2147483647.0)
                    return void(tl_bi_fail(3300));
                lev[size_t(i)] = static_cast<int32_t>(levels[i]);
            }
            rc = tlb_contrast_p(&r, k, lev.data(), nullptr, weights, empty);
            break;
        }
        [[fallthrough]];
    case 'q': rc = tlb_contrast_q(&r, k, nullptr, weights, empty); break;
    default: rc = tlb_contrast_r(&r, k, nullptr, base, empty); break;
    }
    if (rc) {
        // An error code already set by a deeper call is kept; otherwise 950 becomes 3900 and the
        // remaining codes become 3300.
        if (!tl_errcode) tl_errcode = rc == 950 ? 3900 : 3300;
        return;
    }
    tl_result_replace(m, r);
}

constexpr tlb_row contrast_rows[] = {
    {"contrastmat", 1902, bi_contrastmat, 1, 0, 2, 6},
};

}  // namespace

std::span<const tlb_row> tlb_contrast_rows() { return contrast_rows; }
