#include "numeric/gammadist.h"

#include <cmath>

#include "numeric/dist_common.h"
#include "numeric/elementary.h"
#include "numeric/gamma.h"
#include "numeric/ratios.h"

namespace {

constexpr double gd_two53 = 9007199254740992.0;
constexpr double gd_cap = 1e17;  // the bracket never grows beyond this

inline bool gd_bad_shape(double a) { return !(a >= 1e-10 && a <= 1e17); }
inline bool gd_bad_df(double df) { return !(df >= 2e-10 && df <= 2e17); }

using gd_cdf = double (*)(double, double);

// The x with f(a, x) = target, f increasing (P) or decreasing (Q) in x:
// a doubling bracket from 500, then the shared quantile search (a small
// estimate of P earns the longer refinement).
double gd_search(gd_cdf f, double a, double target, bool upper, bool small_gets_more)
{
    double lo = 0.0, hi = 500.0;
    double fhi = f(a, hi);
    if (dist_missing(fhi)) return DIST_MV;
    while (upper ? target < fhi : target >= fhi) {
        // The bracket cannot grow beyond the cap: a target still out of reach
        // there has no answer.
        if (hi >= gd_cap) return DIST_MV;
        double next = 2.0 * hi;
        if (next > gd_cap) {
            next = gd_cap;
            hi = gd_cap / 2.0;
        }
        fhi = f(a, next);
        if (dist_poll_break() || dist_missing(fhi)) return DIST_MV;
        lo = hi;
        hi = next;
    }
    return dist_bisect_quantile([f, a](double x) { return f(a, x); }, lo, hi, target, !upper,
                                small_gets_more ? 200 : 60);
}

}  // namespace

namespace {

// P(a, x) or, with upper, Q(a, x): one incomplete gamma ratio gives both.
double gd_ratio(double a, double x, bool upper)
{
    if (dist_missing(a) || dist_missing(x) || gd_bad_shape(a)) return DIST_MV;
    if (x <= 0.0) return upper ? 1.0 : 0.0;
    double p = 0.0, q = 0.0;
    int ind = 0;
    dist_gratio(&a, &x, &p, &q, &ind);
    if (p == 2.0) return DIST_MV;
    return upper ? q : p;
}

}  // namespace

double dist_gammap(double a, double x) { return gd_ratio(a, x, false); }

double dist_gammaptail(double a, double x) { return gd_ratio(a, x, true); }

double dist_chi2(double x, double df)
{
    if (dist_missing(x) || dist_missing(df) || gd_bad_df(df)) return DIST_MV;
    if (x < 0.0) return 0.0;
    return dist_gammap(df / 2.0, x / 2.0);
}

double dist_chi2tail(double x, double df)
{
    if (dist_missing(x) || dist_missing(df) || gd_bad_df(df)) return DIST_MV;
    if (x < 0.0) return 1.0;
    return dist_gammaptail(df / 2.0, x / 2.0);
}

double dist_invgammap(double a, double p)
{
    if (dist_missing(a) || dist_missing(p) || gd_bad_shape(a)) return DIST_MV;
    if (p < 0.0 || p >= 1.0) return DIST_MV;
    if (p == 0.0) return 0.0;
    if (p > 0.5) return dist_invgammaptail(a, 1.0 - p);
    return gd_search(dist_gammap, a, p, false, true);
}

double dist_invgammaptail(double a, double q)
{
    if (dist_missing(a) || dist_missing(q) || gd_bad_shape(a)) return DIST_MV;
    if (q <= 0.0 || q > 1.0) return DIST_MV;
    if (q == 1.0) return 0.0;
    if (q > 0.5) return dist_invgammap(a, 1.0 - q);
    return gd_search(dist_gammaptail, a, q, true, false);
}

namespace {

inline double gd_twice(double v) { return v == DIST_MV ? DIST_MV : 2.0 * v; }

}  // namespace

double dist_invchi2(double df, double p)
{
    if (dist_missing(df) || gd_bad_df(df)) return DIST_MV;
    return gd_twice(dist_invgammap(df / 2.0, p));
}

double dist_invchi2tail(double df, double q)
{
    if (dist_missing(df) || gd_bad_df(df)) return DIST_MV;
    return gd_twice(dist_invgammaptail(df / 2.0, q));
}

double dist_invchi(double df, double p)
{
    if (dist_missing(df) || gd_bad_df(df) || dist_missing(p)) return DIST_MV;
    return gd_twice(dist_invgammap(df / 2.0, 1.0 - p));
}

namespace {

// Shapes from which the density is formed from Stirling's formula: the
// log-gamma of the plain formula is then some 6,000 or more, and its
// rounding alone costs the density its 13th digit (at 1e15 all of them).
constexpr double gd_stirling_from = 200.0;
constexpr double gd_ln_sqrt_2pi = 0.91893853320467274178;

}  // namespace

double dist_gammaden(double a, double b, double g, double x)
{
    if (dist_missing(a) || dist_missing(b) || dist_missing(g) || dist_missing(x)) return DIST_MV;
    if (!(a > 0.0) || !(b > 0.0)) return DIST_MV;
    if (x < g) return 0.0;
    double d = x - g;
    if (d == 0.0) {
        if (a < 1.0) return DIST_MV;
        return a == 1.0 ? 1.0 / b : 0.0;
    }
    if (a >= gd_stirling_from) {
        // ln of z^(a-1) e^-z / (gamma(a) b) at z = d/b with Stirling's
        // formula taken apart: a (ln(z/a) - (z - a)/a) is the one term of
        // size, and it vanishes at the bulk instead of being the difference
        // of two terms of size a ln a.
        const double z = d / b;
        if (z > 0.0 && std::isfinite(z)) {
            const double lz = std::log(z), u = (z - a) / a;
            const double dev = u > -0.5 ? a * num_log1pmx(u) : a * (lz - std::log(a)) - (z - a);
            return dist_cap(num_exp(dev - lz + 0.5 * std::log(a) - gd_ln_sqrt_2pi - num_lngamma_corr(a) -
                                    std::log(b)));
        }
    }
    double ld = num_log(d);
    double lg = num_lngamma(a);
    if (ld == DIST_MV || lg == DIST_MV) return DIST_MV;
    if (b == 1.0) return num_exp((a - 1.0) * ld - lg - d);
    double lb = num_log(b);
    double t = (ld - lb) * (a - 1.0) - lb;
    double db = d / b;
    if (!std::isfinite(t) || !std::isfinite(db)) return DIST_MV;
    return num_exp(t - lg - db);
}

double dist_chi2den(double df, double x)
{
    if (dist_missing(df) || dist_missing(x) || gd_bad_df(df)) return DIST_MV;
    if (!(x >= -8e307 && x <= 8e307)) return DIST_MV;
    return dist_gammaden(df / 2.0, 2.0, 0.0, x);
}

namespace {

// The common checks of poisson() and poissontail(); k becomes floor(k).
inline bool gd_poisson_args(double m, double& k)
{
    if (!(m >= 1e-10 && m < gd_two53)) return false;
    k = std::floor(k);
    return k >= 0.0 && k < gd_two53;
}

}  // namespace

double dist_poisson(double m, double k)
{
    if (!gd_poisson_args(m, k)) return DIST_MV;
    return dist_gammaptail(k + 1.0, m);
}

double dist_poissontail(double m, double k)
{
    if (!gd_poisson_args(m, k)) return DIST_MV;
    if (k == 0.0) return 1.0;
    return dist_gammap(k, m);
}

double dist_poissonp(double m, double k)
{
    if (!(m >= 1e-10 && m <= 1e8)) return DIST_MV;
    k = std::floor(k);
    if (!(k >= 0.0 && k <= 1e9)) return DIST_MV;
    if (k == 0.0) return num_exp(-m);
    double first, second;
    if (m < k) {
        first = dist_poissontail(m, k);
        second = dist_poissontail(m, k + 1.0);
    } else {
        first = dist_poisson(m, k);
        second = dist_poisson(m, k - 1.0);
    }
    if (first == DIST_MV || second == DIST_MV || second > first) return DIST_MV;
    return first - second;
}

double dist_invpoisson(double k, double p)
{
    if (!(p > 0.0 && p < 1.0)) return DIST_MV;
    k = std::floor(k);
    if (!(k >= 0.0 && k < gd_two53)) return DIST_MV;
    return dist_invgammaptail(k + 1.0, p);
}

double dist_invpoissontail(double k, double q)
{
    if (!(q > 0.0 && q < 1.0)) return DIST_MV;
    k = std::floor(k);
    if (!(k >= 0.0 && k < gd_two53)) return DIST_MV;
    return dist_invgammap(k, q);
}
