// The contrast builders. Every builder zero-fills its result first and
// then visits its candidate levels in order: a candidate that is not
// omitted takes the next row, and one that is masked or has no partner
// leaves that row zero, so a row always belongs to the same level whatever
// the data. The orthogonal polynomials are built by the three-term
// recurrence over the unmasked levels, every sum compensated.
#include "matrix/fv/fv_contrast_builders.h"

#include <algorithm>
#include <cmath>

#include "core/errors.h"
#include "core/missing.h"
#include "core/output.h"
#include "numeric/ksum.h"

// Failures come back as negative codes so that they can't be mistaken for a row count; start()
// turns them positive for the builders.
int32_t ctr_row_count(int32_t n, const uint8_t* omit, int32_t ref, bool drop)
{
    if (n < 0) return out_error("internal coding error: invalid dimension\n"), -9999;
    if (ref < -1) return out_error("internal coding error: base < -1\n"), -9999;
    if (ref >= n) return out_error("internal coding error: base index too big\n"), -9999;
    int32_t rows = n;
    if (omit) {
        rows = 0;
        for (int32_t i = 0; i < n; ++i) rows += omit[i] == 0;
    }
    if (drop) {
        if (omit) {
            // An omitted reference was never counted, so it must not be subtracted again: n = 4
            // with only level 0 omitted and ref 0 gives 3 rows, not 2. With flags and ref -1
            // nothing is dropped, except that a single level gives no rows.
            if (ref >= 0 && !omit[ref]) --rows;
            else if (ref == -1 && n == 1) rows = 0;
        } else {
            rows = n - 1;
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

bool masked(const uint8_t* mask, int32_t i) { return mask && mask[i]; }
bool omitted(const uint8_t* omit, int32_t i) { return omit && omit[i]; }
double weight_of(const double* w, int32_t i) { return w ? w[i] : 1.0; }

int32_t start(ctr_matrix* out, int32_t n, const uint8_t* omit, int32_t ref, bool drop)
{
    const int32_t rows = ctr_row_count(n, omit, ref, drop);
    if (rows < 0) return -rows;
    out->rows = rows;
    out->cols = n;
    try {
        out->v.assign(static_cast<size_t>(rows) * static_cast<size_t>(n), 0.0);
    } catch (...) {
        return err_rc(909);
    }
    return 0;
}

// A missing weight, or all weights 0.
bool weights_fail(const double* w, int32_t n)
{
    if (!w) return false;
    bool any = false;
    for (int32_t i = 0; i < n; ++i) {
        if (mv_is_missing(w[i]) || std::isnan(w[i])) return true;
        any = any || w[i] != 0;
    }
    return !any;
}

void fill_missing(ctr_matrix* out) { std::fill(out->v.begin(), out->v.end(), MV_SYS); }

// Visits candidates lo..hi (skipping skip); rule(i, row) writes the row
// of candidate i (row points at its n coefficients).
template <class Rule>
void emit(ctr_matrix* out, int32_t lo, int32_t hi, int32_t skip, const uint8_t* omit, const uint8_t* mask, Rule rule)
{
    int32_t row = 0;
    for (int32_t i = lo; i <= hi && row < out->rows; ++i) {
        // The skipped and omitted levels use up no row, whereas a masked one below does, its row
        // staying zero. With n = 4, skip 0 and level 2 masked, levels 1, 2 and 3 get rows 0, 1 and
        // 2.
        if (i == skip || omitted(omit, i)) continue;
        if (!masked(mask, i)) rule(i, out->v.data() + int64_t(row) * out->cols);
        ++row;
    }
}

// Helmert (later levels) and reverse Helmert (earlier levels): +1 at i and
// the level's share of the others' total weight taken away from each.
int32_t helmert(ctr_matrix* out, int32_t n, const uint8_t* omit, const double* weights, const uint8_t* mask,
                bool later)
{
    // The reference passed here is the level with nothing to be compared with, the last one for
    // Helmert and the first for reverse Helmert, which is also the one left out of the candidate
    // range below.
    if (int32_t rc = start(out, n, omit, later ? n - 1 : 0, true)) return rc;
    if (weights_fail(weights, n)) return fill_missing(out), 0;
    auto rule = [&](int32_t i, double* row) {
        const int32_t lo = later ? i + 1 : 0, hi = later ? n - 1 : i - 1;
        stat_ksum W;
        for (int32_t j = lo; j <= hi; ++j)
            if (!masked(mask, j)) W.add(weight_of(weights, j));
        const double Wt = W.total();
        // A total of 0 means that every level on that side is masked or weighs 0. The row is then
        // left zero, and the division below is avoided.
        if (Wt == 0) return;
        // With four unweighted levels, Helmert's candidate 0 gets 1, -1/3, -1/3, -1/3 and
        // candidate 2 gets 0, 0, 1, -1.
        row[i] = 1;
        for (int32_t j = lo; j <= hi; ++j)
            if (!masked(mask, j)) row[j] = -weight_of(weights, j) / Wt;
    };
    if (later) emit(out, 0, n - 2, -1, omit, mask, rule);
    else emit(out, 1, n - 1, -1, omit, mask, rule);
    return 0;
}

}  // namespace

int32_t ctr_indicator(ctr_matrix* out, int32_t n, const uint8_t* omit, int32_t ref)
{
    // Since drop is false, ref is only range-checked here and the reference level keeps its own
    // row.
    if (int32_t rc = start(out, n, omit, ref, false)) return rc;
    emit(out, 0, n - 1, -1, omit, nullptr, [](int32_t i, double* row) { row[i] = 1; });
    return 0;
}

int32_t ctr_reference(ctr_matrix* out, int32_t n, const uint8_t* omit, int32_t ref, const uint8_t* mask)
{
    if (int32_t rc = start(out, n, omit, ref, true)) return rc;
    // Without a usable reference there is no comparison to make, so the result keeps its full size
    // with all rows zero. An omitted reference is still usable: for n = 3 and ref 0 the rows are
    // -1, 1, 0 and -1, 0, 1 either way.
    if (ref < 0 || masked(mask, ref)) return 0;
    emit(out, 0, n - 1, ref, omit, mask, [&](int32_t i, double* row) { row[ref] = -1, row[i] = 1; });
    return 0;
}

int32_t ctr_adjacent(ctr_matrix* out, int32_t n, const uint8_t* omit, const uint8_t* mask)
{
    if (int32_t rc = start(out, n, omit, n - 1, true)) return rc;
    emit(out, 0, n - 2, -1, omit, mask, [&](int32_t i, double* row) {
        // The partner is the nearest later level that isn't masked, so a gap is bridged: with
        // level 1 of four masked, row 0 is 1, 0, -1, 0, row 1 stays zero and row 2 is 0, 0, 1, -1.
        // An omitted level can still be a partner.
        for (int32_t j = i + 1; j < n; ++j)
            if (!masked(mask, j)) {
                row[i] = 1, row[j] = -1;
                return;
            }
    });
    return 0;
}

int32_t ctr_rev_adjacent(ctr_matrix* out, int32_t n, const uint8_t* omit, const uint8_t* mask)
{
    if (int32_t rc = start(out, n, omit, 0, true)) return rc;
    emit(out, 1, n - 1, -1, omit, mask, [&](int32_t i, double* row) {
        for (int32_t j = i - 1; j >= 0; --j)
            if (!masked(mask, j)) {
                row[j] = -1, row[i] = 1;
                return;
            }
    });
    return 0;
}

int32_t ctr_grand_mean(ctr_matrix* out, int32_t n, const uint8_t* omit, const double* weights, int32_t ref,
                       const uint8_t* mask)
{
    if (int32_t rc = start(out, n, omit, ref, false)) return rc;
    if (weights_fail(weights, n)) return fill_missing(out), 0;
    int32_t m = 0;
    stat_ksum W;
    for (int32_t j = 0; j < n; ++j)
        if (!masked(mask, j)) ++m, W.add(weight_of(weights, j));
    // A lone unmasked level is its own mean, so its deviation is zero and the rows stay as they
    // are.
    if (m <= 1) return 0;
    if (!weights) {
        emit(out, 0, n - 1, -1, omit, mask, [&](int32_t i, double* row) {
            for (int32_t j = 0; j < n; ++j)
                if (!masked(mask, j)) row[j] = -1.0 / m;
            row[i] = double(m - 1) / m;
        });
        return 0;
    }
    const double Wt = W.total();
    emit(out, 0, n - 1, -1, omit, mask, [&](int32_t i, double* row) {
        for (int32_t j = 0; j < n; ++j)
            if (!masked(mask, j)) row[j] = -weights[j] / Wt;
        // This overwrites the share the loop has just put at i, so it must come last. With weights
        // 1, 1, 2 the row of level 2 is -1/4, -1/4, 1/2.
        row[i] = (Wt - weights[i]) / Wt;
    });
    return 0;
}

int32_t ctr_helmert(ctr_matrix* out, int32_t n, const uint8_t* omit, const double* weights, const uint8_t* mask)
{
    return helmert(out, n, omit, weights, mask, true);
}

int32_t ctr_rev_helmert(ctr_matrix* out, int32_t n, const uint8_t* omit, const double* weights,
                        const uint8_t* mask)
{
    return helmert(out, n, omit, weights, mask, false);
}

int32_t ctr_orthpoly(ctr_matrix* out, int32_t n, const int32_t* levels, const uint8_t* omit, const double* weights,
                     const uint8_t* mask)
{
    if (int32_t rc = start(out, n, omit, n - 1, true)) return rc;
    if (weights_fail(weights, n)) return fill_missing(out), 0;
    std::vector<int32_t> pts;  // the unmasked levels, the points in order
    for (int32_t j = 0; j < n; ++j)
        if (!masked(mask, j)) pts.push_back(j);
    const auto m = static_cast<int32_t>(pts.size());
    if (m <= 1) return 0;
    std::vector<double> pv, PQ;
    try {
        // Row d - 1 holds the polynomial of degree d, indexed by point and not by level. The room
        // is for n - 1 degrees although only m - 1 are computed; the rows beyond stay zero, and
        // the last loop may read one of them.
        pv.assign(static_cast<size_t>(n - 1) * static_cast<size_t>(n), 0.0);
        PQ.assign(static_cast<size_t>(2 * n), 0.0);
    } catch (...) {
        return err_rc(909);
    }
    double* P = PQ.data();
    double* Q = PQ.data() + n;
    std::fill_n(P, m, 1.0);
    // Without level values the points are numbered after masking, so a masked level leaves no gap;
    // with values, the distance between its neighbours is kept.
    auto x_of = [&](int32_t t) { return levels ? double(levels[pts[size_t(t)]]) : double(t + 1); };
    auto w_of = [&](int32_t t) { return weight_of(weights, pts[size_t(t)]); };
    // P is the current polynomial and Q the one before, starting from the constant 1 and 0. P has
    // weighted mean square 1, so alpha and beta are the weighted means of x*P*P and x*P*Q, and s
    // scales the next polynomial to mean square 1 again. For x = 1, 2, 3 unweighted, degree 1 has
    // alpha 2 and s = 1/sqrt(14/3 - 4), about 1.225, giving -1.225, 0, 1.225; degree 2 gives
    // 0.707, -1.414, 0.707.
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
        const double alpha = A.total() / Wt, beta = B.total() / Wt;
        const double s = 1.0 / std::sqrt(D.total() / Wt - alpha * alpha - beta * beta);
        double* R = pv.data() + int64_t(d - 1) * n;
        for (int32_t t = 0; t < m; ++t) R[t] = (x_of(t) * s - alpha * s) * P[t] - (beta * s) * Q[t];
        // Q must take P's value before P is overwritten, and R is finished by then because it was
        // computed from both.
        for (int32_t t = 0; t < m; ++t) Q[t] = P[t], P[t] = R[t];
    }
    // Normaliser of each point: 1 plus its squared values over the degrees.
    std::vector<double> Nt(static_cast<size_t>(m));
    for (int32_t t = 0; t < m; ++t) {
        stat_ksum S;
        // The 1 stands for the squared constant polynomial, which has no row in pv. With positive
        // weights the sum comes to the total weight over the point's own weight, so dividing by it
        // weights each value and makes the contrast row sum to zero. In the three-point example it
        // is 3 at every point: 1 + 1.5 + 0.5 at the ends and 1 + 0 + 2 in the middle.
        S.sum = 1;
        for (int32_t d = 1; d <= m - 1; ++d) {
            const double v = pv[size_t(int64_t(d - 1) * n + t)];
            S.add(v * v);
        }
        Nt[size_t(t)] = S.total();
    }
    int32_t row = 0, deg = 1;
    for (int32_t j = 0; j <= n - 2 && row < out->rows; ++j) {
        // Unlike in emit, a masked level takes neither a row nor a degree, so the rows fill from
        // the top and zero rows are left at the end. An omitted level takes no row but uses up its
        // degree: omitting level 0 makes the first row quadratic.
        if (masked(mask, j)) continue;
        if (omitted(omit, j)) {
            ++deg;
            continue;
        }
        const double* R = pv.data() + int64_t(deg - 1) * n;
        double* o = out->v.data() + int64_t(row) * n;
        // The values are indexed by point, so pts puts each back in its level's column; masked
        // columns stay zero.
        for (int32_t t = 0; t < m; ++t) o[pts[size_t(t)]] = R[t] / Nt[size_t(t)];
        ++row, ++deg;
    }
    return 0;
}
