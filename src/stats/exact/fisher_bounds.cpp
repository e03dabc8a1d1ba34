#include "stats/exact/fisher_bounds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/events.h"
#include "core/missing.h"
#include "numeric/gamma.h"

void fisher_lnfact::build(int n)
{
    v.assign(static_cast<size_t>(n) + 1, 0.0);
    for (int k = 2; k <= n; ++k) v[static_cast<size_t>(k)] = v[static_cast<size_t>(k) - 1] + std::log(static_cast<double>(k));
}

double fisher_lnfact::far(int k) { return num_lngamma(k + 1.0); }

namespace {

constexpr int FB_MAX = 21;  // the margins of a bound: 20, and the extra row

int64_t floor_div(int64_t a, int64_t b)  // b > 0
{
    const int64_t q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

int64_t ceil_div(int64_t a, int64_t b)  // b > 0
{
    const int64_t q = a / b;
    return (a % b != 0 && a > 0) ? q + 1 : q;
}

// The depth-first search for the largest -sum ln(x!). A table at the
// maximum can be changed by no swap of one unit between two cells of a row
// and the crossing cells of another: that pins each cell to a range given by
// its remaining margins, and makes cells grow (to within one) with their
// row and column totals. Only fills with those properties are tried.
struct fb_upper {
    const fisher_lnfact& lf;
    int I = 0, J = 0;
    int rt[FB_MAX] = {}, ct[FB_MAX] = {}, crem[FB_MAX] = {};
    int x[FB_MAX][FB_MAX] = {};
    int bx[FB_MAX][FB_MAX] = {};
    double best = -MV_MAX_DOUBLE;
    bool found = false;
    int count = 0;
    bool stop = false, gave_up = false;

    explicit fb_upper(const fisher_lnfact& l) : lf(l) {}

    // The best fill is a maximum when every column (or every row) is spread
    // within one: no table does better than the even spread of each total.
    bool balanced() const
    {
        bool rows_even = true, cols_even = true;
        for (int j = 0; j < J && rows_even; ++j) {
            int lo = bx[0][j], hi = bx[0][j];
            for (int i = 1; i < I; ++i) {
                lo = std::min(lo, bx[i][j]);
                hi = std::max(hi, bx[i][j]);
            }
            rows_even = hi - lo <= 1;
        }
        if (rows_even) return true;
        for (int i = 0; i < I && cols_even; ++i) {
            int lo = bx[i][0], hi = bx[i][0];
            for (int j = 1; j < J; ++j) {
                lo = std::min(lo, bx[i][j]);
                hi = std::max(hi, bx[i][j]);
            }
            cols_even = hi - lo <= 1;
        }
        return cols_even;
    }

    void complete(double value)
    {
        ++count;
        if (value > best) {
            best = value;
            found = true;
            for (int i = 0; i < I; ++i)
                for (int j = 0; j < J; ++j) bx[i][j] = x[i][j];
            if (balanced()) stop = true;
            return;
        }
        if (++count > 1000) stop = gave_up = true;
    }

    // Cell (i, j) onwards of row i, with a of the row still to place.
    void stat_fisher_upper_row(int i, int j, int a, double value)
    {
        if (j == J) {
            if (i + 1 == I) {
                complete(value);
            } else if (!(value < best)) {
                stat_fisher_upper_row(i + 1, 0, rt[i + 1], value);
            }
            return;
        }
        const int c = crem[j];
        int64_t b = 0;
        for (int k = j; k < J; ++k) b += crem[k];
        const int64_t ri = I - i - 1, cj = J - j - 1;
        const int64_t lo_den = cj * ri + b + 1;
        int64_t lo = ceil_div((static_cast<int64_t>(a) + 1) * (c + 1) - lo_den, lo_den);
        const int64_t hi_den = (I - i) + (J - j) + b - 2;
        int64_t hi = std::min<int64_t>(a, c);
        if (hi_den > 0) hi = std::min(hi, floor_div((a + cj) * (ri + c), hi_den));
        lo = std::max<int64_t>(lo, 0);
        for (int64_t v = lo; v <= hi; ++v) {
            const int xv = static_cast<int>(v);
            bool skip = false, end = false;
            for (int k = 0; k < j && !end; ++k) {
                if (ct[k] <= ct[j] && xv < x[i][k] - 1) skip = true;
                if (ct[k] >= ct[j] && xv > x[i][k] + 1) end = true;
            }
            for (int l = 0; l < i && !end; ++l) {
                if (rt[l] <= rt[i] && xv < x[l][j] - 1) skip = true;
                if (rt[l] >= rt[i] && xv > x[l][j] + 1) end = true;
            }
            if (end) break;
            if (skip) continue;
            x[i][j] = xv;
            crem[j] -= xv;
            stat_fisher_upper_row(i, j + 1, a - xv, value - lf(xv));
            crem[j] += xv;
            if (stop) return;
        }
    }
};

// The search for the smallest value - sum ln(x!): the cell of the largest
// margin takes as much as it can, in every way that can matter.
struct fb_lower {
    const fisher_lnfact& lf;
    double best = MV_MAX_DOUBLE;
    int improvements = 0;
    bool gave_up = false;

    explicit fb_lower(const fisher_lnfact& l) : lf(l) {}

    struct side {
        int v[FB_MAX];
        int n;
        void drop(int k)
        {
            v[k] = v[--n];
        }
    };

    static int largest(const side& s)
    {
        int k = 0;
        for (int i = 1; i < s.n; ++i)
            if (s.v[i] > s.v[k]) k = i;
        return k;
    }

    // The side that holds the largest margin (P, the rows on a tie) and
    // where its largest and the other side's largest are.
    struct step {
        bool p_rows;
        int pk, qk;
    };
    static step stat_fisher_lower_step(const side& rows, const side& cols)
    {
        const int rk = largest(rows), ck = largest(cols);
        if (rows.v[rk] >= cols.v[ck]) return step{true, rk, ck};
        return step{false, ck, rk};
    }

    // Whether value v is met in s before position k: the branch it would
    // open has been searched already.
    static bool seen(const side& s, int k, int skip)
    {
        for (int i = 0; i < k; ++i)
            if (i != skip && s.v[i] == s.v[k]) return true;
        return false;
    }

    void run(const side& rows, const side& cols, double value)
    {
        util_poll_tick();
        if (gave_up) return;
        if (break_flag) {
            gave_up = true;
            return;
        }
        if (rows.n == 1 || cols.n == 1) {
            const side& forced = rows.n == 1 ? cols : rows;
            double v = value;
            for (int i = 0; i < forced.n; ++i) v -= lf(forced.v[i]);
            if (v < best) {
                best = v;
                if (++improvements >= 1001) gave_up = true;
            }
            return;
        }
        const step st = stat_fisher_lower_step(rows, cols);
        const bool p_rows = st.p_rows;
        const side& P = p_rows ? rows : cols;
        const side& Q = p_rows ? cols : rows;
        const int pk = st.pk, qk = st.qk;
        if (Q.n >= P.n) {
            // Each entry of P in turn meets the largest entry of Q.
            for (int j = 0; j < P.n && !gave_up; ++j) {
                if (seen(P, j, -1)) continue;
                side p2 = P, q2 = Q;
                const int x = std::min(P.v[j], Q.v[qk]);
                p2.v[j] -= x;
                q2.v[qk] -= x;
                if (q2.v[qk] == 0) q2.drop(qk);
                if (p2.v[j] == 0) p2.drop(j);
                if (p_rows)
                    run(p2, q2, value - lf(x));
                else
                    run(q2, p2, value - lf(x));
            }
        } else {
            // Each entry of Q but its smallest goes whole with the largest
            // entry of P.
            int sk = 0;
            for (int i = 1; i < Q.n; ++i)
                if (Q.v[i] < Q.v[sk]) sk = i;
            for (int k = 0; k < Q.n && !gave_up; ++k) {
                if (k == sk || seen(Q, k, sk)) continue;
                side p2 = P, q2 = Q;
                const int x = Q.v[k];
                p2.v[pk] -= x;
                q2.drop(k);
                if (p2.v[pk] == 0) p2.drop(pk);
                if (p_rows)
                    run(p2, q2, value - lf(x));
                else
                    run(q2, p2, value - lf(x));
            }
        }
    }
};

// Copies the nonzero entries of a margin.
fb_lower::side nonzero(const int* v, int n)
{
    fb_lower::side s{};
    s.n = 0;
    for (int i = 0; i < n; ++i)
        if (v[i] > 0) s.v[s.n++] = v[i];
    return s;
}

}  // namespace

double stat_fisher_upper_quick(const fisher_lnfact& lf, const fisher_margins& mg)
{
    const int m = mg.nc;
    int t = 0;
    int64_t sum_rows = 0;
    for (int j = 0; j < m; ++j) t = std::max(t, mg.cols[j]);
    for (int i = 0; i < mg.nr; ++i) sum_rows += mg.rows[i];
    auto even = [&](int64_t q) { return m * lf(static_cast<int>(q / m)) + static_cast<double>(q % m) * std::log(static_cast<double>(q / m + 1)); };
    double u = 0;
    for (int j = 0; j < m; ++j) u += lf(mg.cols[j]) + lf(t - mg.cols[j]);
    for (int i = 0; i < mg.nr; ++i) u -= even(mg.rows[i]);
    const int64_t extra = static_cast<int64_t>(m) * t - sum_rows;
    if (extra > 0) u -= even(extra);
    return u;
}

bool stat_fisher_upper_search(const fisher_lnfact& lf, const fisher_margins& mg, double* best)
{
    fb_upper s(lf);
    s.I = mg.nr;
    s.J = mg.nc;
    for (int i = 0; i < mg.nr; ++i) s.rt[i] = mg.rows[i];
    for (int j = 0; j < mg.nc; ++j) s.ct[j] = s.crem[j] = mg.cols[j];
    s.stat_fisher_upper_row(0, 0, s.rt[0], 0.0);
    if (s.gave_up || !s.found) return false;
    *best = s.best;
    return true;
}

double stat_fisher_upper_bound(const fisher_lnfact& lf, const fisher_margins& mg, double s_cols)
{
    const int m = mg.nc;
    int b = mg.cols[0], t = mg.cols[0];
    for (int j = 1; j < m; ++j) {
        b = std::min(b, mg.cols[j]);
        t = std::max(t, mg.cols[j]);
    }
    if (b != t && (m < 5 || b < 6 || t - b > 2) && mg.nr * m < 51) {
        double best;
        if (stat_fisher_upper_search(lf, mg, &best)) return s_cols + best;
    }
    return stat_fisher_upper_quick(lf, mg);
}

bool stat_fisher_lower_search(const fisher_lnfact& lf, const fisher_margins& mg, double value, double* best)
{
    fb_lower s(lf);
    const fb_lower::side rows = nonzero(mg.rows, mg.nr), cols = nonzero(mg.cols, mg.nc);
    if (rows.n == 0 || cols.n == 0) {
        *best = value;  // nothing left to place
        return true;
    }
    s.run(rows, cols, value);
    if (s.gave_up) return false;
    *best = s.best;
    return true;
}

double stat_fisher_lower_quick(const fisher_lnfact& lf, const fisher_margins& mg)
{
    const int m = mg.nc;
    int t = 0;
    bool equal = true;
    int64_t sum_rows = 0;
    for (int j = 0; j < m; ++j) {
        t = std::max(t, mg.cols[j]);
        equal = equal && mg.cols[j] == mg.cols[0];
    }
    for (int i = 0; i < mg.nr; ++i) sum_rows += mg.rows[i];
    int rem[FB_MAX];
    int nrem = 0;
    int64_t whole = 0;
    auto take = [&](int64_t q) {
        whole += q / t;
        rem[nrem++] = static_cast<int>(q % t);
    };
    for (int i = 0; i < mg.nr; ++i) take(mg.rows[i]);
    const int64_t extra = static_cast<int64_t>(m) * t - sum_rows;
    if (extra > 0) take(extra);
    if (whole >= m) return 0;
    const int d = m - static_cast<int>(whole);
    double f0;
    if (equal) {
        f0 = d * lf(t);
    } else {
        f0 = (d - m) * lf(t);
        for (int j = 0; j < m; ++j) f0 += lf(mg.cols[j]) + lf(t - mg.cols[j]);
    }
    int cols[FB_MAX];
    for (int j = 0; j < d; ++j) cols[j] = t;
    double best;
    if (!stat_fisher_lower_search(lf, fisher_margins{rem, nrem, cols, d}, 0.0, &best)) return FISHER_NO_BOUND;
    return f0 + best;
}
