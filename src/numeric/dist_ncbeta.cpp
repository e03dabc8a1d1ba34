/*
 * Sums central beta terms under Poisson weights of mean np/2, and reaches the noncentral F through
 * the substitution y = f df1 / (f df1 + df2). The inverses search on these forward functions,
 * except that a large noncentrality in dist_invnf goes to Boost. The set_version setting, read at
 * each call, picks the tolerance and the noncentrality limit of dist_nibeta, and so affects the F
 * functions and searches built on it. A missing value from a forward function ends the search that
 * called it.
 */
#include "numeric/dist_ncbeta.h"

#include <algorithm>
#include <cmath>

#include <boost/math/distributions/non_central_f.hpp>

#include "core/settings.h"
#include "numeric/dist_beta.h"
#include "numeric/dist_common.h"
#include "numeric/elementary.h"
#include "numeric/gamma.h"
#include "numeric/gammadist.h"
#include "numeric/normal.h"

namespace {


bool ncb_any_bad(double a, double b, double c, double d)
{
    return dist_bad(a) || dist_bad(b) || dist_bad(c) || dist_bad(d);
}

bool ncb_modern() { return set_version > 1299; }

// The upper end of the noncentral F bracket: from 2 (df1 + np)/df1,
// doubled while the tail there is still at least q. The doubling stops
// with . before the end leaves the doubles.
bool ncb_ftail_bracket(double df1, double df2, double np, double q, double& lo, double& hi)
{
    // df1 = 4 and np = 6 start the upper end at 5.
    lo = 0.0, hi = 2.0 * (df1 + np) / df1;
    for (;;) {
        double v = dist_nftail(df1, df2, np, hi);
        if (dist_missing(v) || dist_poll_break()) return false;
        if (!(q <= v)) return true;
        if (hi > DIST_MAXDOUBLE / 2.0) return false;
        // The tail at the old end was still at least q, so that end is a valid lower bound.
        lo = hi, hi *= 2.0;
    }
}

// The older inverses' bisection: 1e-6 in probability within 100 steps, then
// the midpoint refined to 1e-15 of itself within 60 steps.
template <class G>
double ncb_old_bisect(G g, double lo, double hi, double p, bool increasing)
{
    double mid = (lo + hi) / 2.0, d = 0.0;
    auto eval = [&](double at) {
        double v = g(at);
        if (dist_missing(v) || dist_poll_break()) return false;
        d = v - p;
        // For a decreasing G a value above p means the root lies further right: a tail of 0.3
        // against p = 0.1 raises lo.
        bool raise_lo = increasing ? d < 0.0 : d >= 0.0;
        (raise_lo ? lo : hi) = at;
        return true;
    };
    for (int steps = 0;; ++steps) {
        if (steps >= 100) return DIST_MV;
        if (!eval(mid)) return DIST_MV;
        if (std::fabs(d) <= 1e-6) break;
        mid = (lo + hi) / 2.0;
    }
    // The tolerance is fixed here from the first accepted midpoint and is not rescaled as mid
    // moves.
    const double tol = 1e-15 * std::fabs(mid);
    for (int i = 0; i < 60; ++i) {
        double next = (lo + hi) / 2.0;
        if (std::fabs(next - mid) <= tol) break;
        mid = next;
        if (!eval(mid)) return DIST_MV;
    }
    // Running out of the 60 refinement steps still returns the last evaluated midpoint, unlike
    // dist_bisect_quantile, which gives . at its limit.
    return dist_cap(mid);
}

}  // namespace

double dist_nibeta_core(double a, double b, double np, double x, double errmax, double npmax)
{
    if (ncb_any_bad(a, b, np, x)) return DIST_MV;
    if (a <= 0.0 || b <= 0.0 || np < 0.0 || np > npmax) return DIST_MV;
    if (x <= 0.0) return 0.0;
    if (x >= 1.0) return 1.0;
    if (np == 0.0) return dist_ibeta(a, b, x);
    const bool modern = ncb_modern();
    const double c = np / 2.0;
    const double z = dist_invnormal(1.0 - errmax);
    const double sc = std::sqrt(c);
    const double m = std::trunc(c);
    const double back_limit = std::max(0.0, std::trunc(c - z * sc));
    // With np = 20 and errmax = 1e-10, c = 10 and z is about 6.36, so the sum may run from term 0
    // up to term 310.
    const double fwd_limit = 10.0 * std::trunc(c + z * sc) + 10.0;

    // The sum starts at the term m = trunc(c), where the Poisson weight is largest, because the
    // weight at 0 would underflow for a large c.
    double pm = (modern && np >= 1000.0) ? dist_poissonp(c, m)
                                          : num_exp(m * num_log(c) - c - num_lngamma(m + 1.0));
    double bm = dist_ibeta(a + m, b, x);
    double lng = (modern && b >= 10000.0) ? num_lngamma_ratio(a + m, b) - num_lngamma(a + m + 1.0)
                                          : num_lngamma(a + b + m) - num_lngamma(a + m + 1.0) - num_lngamma(b);
    if (dist_missing(pm) || dist_missing(bm) || dist_missing(lng)) return DIST_MV;
    // tm is I_x(a+m, b) - I_x(a+m+1, b), the step between neighbouring beta terms. With it the
    // loops need no further dist_ibeta calls.
    double tm = num_exp(lng + (a + m) * num_log(x) + b * num_log(1.0 - x));
    if (dist_missing(tm)) return DIST_MV;

    double s = pm * bm, w = pm;
    double pk = pm, tk = tm, bk = bm;
    for (double k = m - 1.0; k >= back_limit; k -= 1.0) {
        pk = pk * (k + 1.0) / c;
        // Going down, tk must be stepped to k before it is added, since I_x(a+k, b) is I_x(a+k+1,
        // b) plus the step at k.
        tk = tk * (a + k + 1.0) / ((a + b + k) * x);
        bk = bk + tk;
        w += pk;
        s += pk * bk;
    }
    // The upward pass restarts from the middle term, while s and w keep what the downward pass
    // collected.
    pk = pm, tk = tm, bk = bm;
    // Ends once the weights collected reach 1 - errmax; tk <= bk keeps the subtraction below from
    // making the beta term negative.
    for (double k = m + 1.0; k <= fwd_limit && w < 1.0 - errmax && tk <= bk; k += 1.0) {
        // Going up, the order is reversed: the step at k - 1 is subtracted first, and only then is
        // tk advanced to k.
        bk = bk - tk;
        pk = pk * c / k;
        tk = tk * (a + b + k - 1.0) * x / (a + k);
        // Once the weight underflows every later term adds exactly 0 (the
        // weights only shrink from here): stopping changes nothing but the
        // time, some 50,000 idle steps at noncentrality 10,000.
        if (pk == 0.0) break;
        w += pk;
        s += pk * bk;
        if (dist_poll_break()) return DIST_MV;
    }
    return dist_cap(std::min(1.0, s));
}

double dist_nibeta(double a, double b, double np, double x)
{
    if (ncb_modern()) return dist_nibeta_core(a, b, np, x, 1e-15, 10000.0);
    return dist_nibeta_core(a, b, np, x, 1e-10, 1000.0);
}

double dist_nbetaden(double a, double b, double np, double x)
{
    if (ncb_any_bad(a, b, np, x)) return DIST_MV;
    if (a <= 0.0 || b <= 0.0 || np < 0.0 || np > 1000.0) return DIST_MV;
    if (x <= 0.0 || x >= 1.0) return 0.0;
    if (np == 0.0) return dist_betaden(a, b, x);
    const double c = np / 2.0;
    const double z = dist_invnormal(1.0 - 1e-10);
    const double limit = 10.0 * std::trunc(c + z * std::sqrt(c)) + 10.0;
    // This sum starts at term 0, which works because np <= 1000 keeps e^-c at about 7e-218 or
    // more, well within the doubles.
    double p = num_exp(-c), d = dist_betaden(a, b, x);
    if (dist_missing(d)) return DIST_MV;
    double s = p * d, w = p;
    for (double i = 1.0; i <= limit && w < 1.0 - 1e-10; i += 1.0) {
        p = p * c / i;
        // Turns the beta density with first parameter a+i-1 into the one with a+i, so dist_betaden
        // is called only once.
        d = d * (a + b + i - 1.0) * x / (a + i - 1.0);
        w += p;
        s += p * d;
        if (dist_poll_break()) return DIST_MV;
    }
    return dist_cap(s);
}

double dist_invnibeta(double a, double b, double np, double p)
{
    if (ncb_any_bad(a, b, np, p)) return DIST_MV;
    if (p < 0.0 || p > 1.0 || np > 1000.0) return DIST_MV;
    if (p == 0.0) return 0.0;
    if (p == 1.0) return 1.0;
    // Comes before the test of a and b, so for np = 0 their screening is left to dist_invibeta.
    if (np == 0.0) return dist_invibeta(a, b, p);
    if (a <= 0.0 || b <= 0.0 || np < 0.0) return DIST_MV;
    auto G = [&](double x) { return dist_nibeta(a, b, np, x); };
    return dist_bisect_quantile(G, 0.0, 1.0, p, true);
}

double dist_invnibeta_old(double a, double b, double np, double p)
{
    if (ncb_any_bad(a, b, np, p)) return DIST_MV;
    if (p <= 0.0 || p >= 1.0) return DIST_MV;
    auto G = [&](double x) { return dist_nibeta(a, b, np, x); };
    // A bad a, b or np is not screened here: dist_nibeta returns . at the first midpoint and the
    // bisection stops with it.
    return ncb_old_bisect(G, 0.0, 1.0, p, true);
}

double dist_nf(double df1, double df2, double np, double f)
{
    if (ncb_any_bad(df1, df2, np, f)) return DIST_MV;
    if (!(df1 >= 2e-10 && df1 <= 1e8) || !(df2 >= 2e-10 && df2 <= 1e8)) return DIST_MV;
    if (np < 0.0 || np > 10000.0 || f < -8e307 || f > 8e307) return DIST_MV;
    if (f <= 0.0) return 0.0;
    if (np == 0.0) return dist_f(f, df1, df2);
    double h = f * df1;
    // Where the ratio is too large for a valid double, the result is taken as its limit 1, before
    // h / (h + df2) could become infinity over infinity.
    if (!(h / df2 < DIST_MV)) return 1.0;
    // f = 3 with df1 = 2 and df2 = 6 gives h = 6 and evaluates at 0.5. An np above 1000 passes the
    // test above but still gives . here unless set_version exceeds 1299.
    return dist_nibeta(df1 / 2.0, df2 / 2.0, np, h / (h + df2));
}

double dist_nftail(double df1, double df2, double np, double f)
{
    if (ncb_any_bad(df1, df2, np, f)) return DIST_MV;
    if (df1 <= 0.0 || df2 <= 0.0 || np < 0.0 || np > 1000.0) return DIST_MV;
    if (f <= 0.0) return 1.0;
    if (np == 0.0) return dist_ftail(f, df1, df2);
    double h = df1 * f;
    if (!std::isfinite(h)) return 0.0;
    double r = dist_nibeta(df1 / 2.0, df2 / 2.0, np, h / (h + df2));
    if (dist_missing(r) || r < 0.0 || r > 1.0) return DIST_MV;
    return 1.0 - r;
}

double dist_nfden(double df1, double df2, double np, double f)
{
    if (ncb_any_bad(df1, df2, np, f)) return DIST_MV;
    if (df1 <= 0.0 || df2 <= 0.0 || np < 0.0) return DIST_MV;
    if (f < 0.0) return 0.0;
    double d = f * df1 / df2;
    double den = dist_nbetaden(df1 / 2.0, df2 / 2.0, np, d / (1.0 + d));
    if (dist_missing(den)) return DIST_MV;
    // The factor is the derivative of y = d / (1 + d) with respect to f: f = 3, df1 = 2, df2 = 6
    // give d = 1, y = 0.5 and the factor 1/12.
    return dist_cap(den * (df1 / df2) / ((1.0 + d) * (1.0 + d)));
}

double dist_invnf(double df1, double df2, double np, double p)
{
    if (ncb_any_bad(df1, df2, np, p)) return DIST_MV;
    if (!(df1 >= 1e-6 && df1 <= 1e6) || !(df2 >= 1e-6 && df2 <= 1e6)) return DIST_MV;
    if (np < 0.0 || np > 10000.0 || p < 0.0 || p > 1.0 - 0x1p-12) return DIST_MV;
    if (p == 0.0) return 0.0;
    if (np == 0.0) return dist_invf(df1, df2, p);
    // Stands after the np = 0 case, so the central inverse still receives such small
    // probabilities.
    if (p < 1e-8) return DIST_MV;
    // dist_invnibeta refuses np above 1000, so this range is solved by Boost, whose exceptions
    // must not leave this function.
    if (np > 1000.0) {
        try {
            boost::math::non_central_f_distribution<double> nf(df1, df2, np);
            double r = boost::math::quantile(nf, p);
            return (std::isfinite(r) && r >= 0.0) ? dist_cap(r) : DIST_MV;
        } catch (...) {
            return DIST_MV;
        }
    }
    double y = dist_invnibeta(df1 / 2.0, df2 / 2.0, np, p);
    // Near y = 1 the difference 1 - y has few correct digits left, and the division below would
    // magnify the error.
    if (dist_missing(y) || std::fabs(1.0 - y) < 1e-8) return DIST_MV;
    // Inverts the substitution of dist_nf: y = 0.5 with df1 = 2 and df2 = 6 gives back f = 3.
    return dist_cap(y * df2 / ((1.0 - y) * df1));
}

double dist_invnftail(double df1, double df2, double np, double q)
{
    if (ncb_any_bad(df1, df2, np, q)) return DIST_MV;
    if (q <= 0.0 || q > 1.0 || q < 1e-14 || np > 1000.0) return DIST_MV;
    if (q == 1.0) return 0.0;
    if (np == 0.0) return dist_invftail(df1, df2, q);
    if (df1 <= 0.0 || df2 <= 0.0 || np < 0.0) return DIST_MV;
    double lo, hi;
    if (!ncb_ftail_bracket(df1, df2, np, q, lo, hi)) return DIST_MV;
    auto G = [&](double f) { return dist_nftail(df1, df2, np, f); };
    return dist_bisect_quantile(G, lo, hi, q, false);
}

double dist_invnftail_old(double df1, double df2, double np, double q)
{
    if (ncb_any_bad(df1, df2, np, q)) return DIST_MV;
    if (q <= 0.0 || q >= 1.0) return DIST_MV;
    if (df1 <= 0.0 || df2 <= 0.0 || np < 0.0) return DIST_MV;
    double lo, hi;
    // An np above 1000 is turned away here, because dist_nftail gives . for it.
    if (!ncb_ftail_bracket(df1, df2, np, q, lo, hi)) return DIST_MV;
    auto G = [&](double f) { return dist_nftail(df1, df2, np, f); };
    return ncb_old_bisect(G, lo, hi, q, false);
}

double dist_npnf_solve(double df1, double df2, double f, double p)
{
    static const double grid[] = {5, 10, 20, 50, 100, 500, 1000, 5000, 10000};
    auto G = [&](double np) { return dist_nf(df1, df2, np, f); };
    // G falls as np grows, so a solution needs the central value G(0) to be at least p; below that
    // no sign change is found and the result is . .
    return dist_probe_solve(G, p, 0.0, grid, 9, 1e-15, 100);
}

double dist_npnf(double df1, double df2, double f, double p)
{
    // At f = 0 the probability is 0 for every np, so it cannot determine one.
    if (f == 0.0) return DIST_MV;
    if (ncb_any_bad(df1, df2, f, p)) return DIST_MV;
    if (!(df1 >= 2e-10 && df1 <= 1e6) || !(df2 >= 2e-10 && df2 <= 1e6)) return DIST_MV;
    if (f < 0.0 || f > 8e307 || p < 1e-8 || p >= 0.9995) return DIST_MV;
    return dist_npnf_solve(df1, df2, f, p);
}
