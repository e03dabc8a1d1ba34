#include "numeric/gammadist.h"

#include <cmath>

#include "core/events.h"
#include "core/missing.h"
#include "numeric/elementary.h"
#include "numeric/gamma.h"
#include "numeric/ratios.h"

namespace {

constexpr double gd_mv = MV_SYS;
constexpr double gd_two53 = 9007199254740992.0;
constexpr double gd_cap = 1e17;  // the bracket never grows beyond this

inline bool gd_missing(double v) { return !(v < gd_mv); }
inline bool gd_bad_shape(double a) { return !(a >= 1e-10 && a <= 1e17); }
inline bool gd_bad_df(double df) { return !(df >= 2e-10 && df <= 2e17); }

// One step of a search: counts toward the next event poll and reports a
// pending Break.
inline bool gd_step_breaks()
{
    util_poll_tick();
    return break_flag != 0;
}

using gd_cdf = double (*)(double, double);

// The x with f(a, x) = target, f increasing (P) or decreasing (Q) in x:
// doubling bracket from 500, bisection to a probability tolerance, then
// refinement to a relative step of 1e-15 in at most `limit` passes.
double gd_search(gd_cdf f, double a, double target, bool upper, bool small_gets_more)
{
    // P rises and Q falls in x; d > 0 means mid is above the quantile.
    auto above = [upper](double d) { return upper ? d < 0.0 : d >= 0.0; };
    double lo = 0.0, hi = 500.0;
    double fhi = f(a, hi);
    if (gd_missing(fhi)) return gd_mv;
    while (upper ? target < fhi : target >= fhi) {
        // The bracket cannot grow beyond the cap: a target still out of reach
        // there has no answer.
        if (hi >= gd_cap) return gd_mv;
        double next = 2.0 * hi;
        if (next > gd_cap) {
            next = gd_cap;
            hi = gd_cap / 2.0;
        }
        fhi = f(a, next);
        if (gd_step_breaks() || gd_missing(fhi)) return gd_mv;
        lo = hi;
        hi = next;
    }
    const double tol = std::fmax(1e-6 * target, 0x1p-1023);
    auto better_end = [&]() {
        double flo = f(a, lo), fh = f(a, hi);
        if (gd_missing(flo) || gd_missing(fh)) return gd_mv;
        return std::fabs(flo - target) - std::fabs(fh - target) < 0.0 ? lo : hi;
    };
    double d = 1.0, last = 0.0, mid = (lo + hi) / 2.0;
    while (std::fabs(d) > tol) {
        if (mid == last) return better_end();
        double fm = f(a, mid);
        if (gd_missing(fm)) return gd_mv;
        d = fm - target;
        if (above(d)) hi = mid;
        else lo = mid;
        if (gd_step_breaks()) return gd_mv;
        last = mid;
        mid = (lo + hi) / 2.0;
    }
    const int limit = small_gets_more && !(std::fabs(last) > 1e-6) ? 200 : 60;
    double steptol = 1e-15 * std::fabs(last);
    int i = 0;
    mid = (lo + hi) / 2.0;
    while (i < limit && (std::fabs(d) > tol || std::fabs(mid - last) > steptol)) {
        if (mid == last) return better_end();
        steptol = 1e-15 * std::fabs(mid);
        double fm = f(a, mid);
        if (gd_missing(fm)) return gd_mv;
        d = fm - target;
        if (above(d)) hi = mid;
        else lo = mid;
        if (gd_step_breaks()) return gd_mv;
        ++i;
        last = mid;
        mid = (lo + hi) / 2.0;
    }
    return i < limit ? last : gd_mv;
}

}  // namespace

double dist_gammap(double a, double x)
{
    if (gd_missing(a) || gd_missing(x) || gd_bad_shape(a)) return gd_mv;
    if (x <= 0.0) return 0.0;
    double p = 0.0, q = 0.0;
    int ind = 0;
    dist_gratio(&a, &x, &p, &q, &ind);
    return p == 2.0 ? gd_mv : p;
}

double dist_gammaptail(double a, double x)
{
    if (gd_missing(a) || gd_missing(x) || gd_bad_shape(a)) return gd_mv;
    if (x <= 0.0) return 1.0;
    double p = 0.0, q = 0.0;
    int ind = 0;
    dist_gratio(&a, &x, &p, &q, &ind);
    return p == 2.0 ? gd_mv : q;
}

double dist_chi2(double x, double df)
{
    if (gd_missing(x) || gd_missing(df) || gd_bad_df(df)) return gd_mv;
    if (x < 0.0) return 0.0;
    return dist_gammap(df / 2.0, x / 2.0);
}

double dist_chi2tail(double x, double df)
{
    if (gd_missing(x) || gd_missing(df) || gd_bad_df(df)) return gd_mv;
    if (x < 0.0) return 1.0;
    return dist_gammaptail(df / 2.0, x / 2.0);
}

double dist_invgammap(double a, double p)
{
    if (gd_missing(a) || gd_missing(p) || gd_bad_shape(a)) return gd_mv;
    if (p < 0.0 || p >= 1.0) return gd_mv;
    if (p == 0.0) return 0.0;
    if (p > 0.5) return dist_invgammaptail(a, 1.0 - p);
    return gd_search(dist_gammap, a, p, false, true);
}

double dist_invgammaptail(double a, double q)
{
    if (gd_missing(a) || gd_missing(q) || gd_bad_shape(a)) return gd_mv;
    if (q <= 0.0 || q > 1.0) return gd_mv;
    if (q == 1.0) return 0.0;
    if (q > 0.5) return dist_invgammap(a, 1.0 - q);
    return gd_search(dist_gammaptail, a, q, true, false);
}

namespace {

inline double gd_twice(double v) { return v == gd_mv ? gd_mv : 2.0 * v; }

}  // namespace

double dist_invchi2(double df, double p)
{
    if (gd_missing(df) || gd_bad_df(df)) return gd_mv;
    return gd_twice(dist_invgammap(df / 2.0, p));
}

double dist_invchi2tail(double df, double q)
{
    if (gd_missing(df) || gd_bad_df(df)) return gd_mv;
    return gd_twice(dist_invgammaptail(df / 2.0, q));
}

double dist_invchi(double df, double p)
{
    if (gd_missing(df) || gd_bad_df(df) || gd_missing(p)) return gd_mv;
    return gd_twice(dist_invgammap(df / 2.0, 1.0 - p));
}

double dist_gammaden(double a, double b, double g, double x)
{
    if (gd_missing(a) || gd_missing(b) || gd_missing(g) || gd_missing(x)) return gd_mv;
    if (!(a > 0.0) || !(b > 0.0)) return gd_mv;
    if (x < g) return 0.0;
    double d = x - g;
    if (d == 0.0) {
        if (a < 1.0) return gd_mv;
        return a == 1.0 ? 1.0 / b : 0.0;
    }
    double ld = num_log(d);
    double lg = num_lngamma(a);
    if (ld == gd_mv || lg == gd_mv) return gd_mv;
    if (b == 1.0) return num_exp((a - 1.0) * ld - lg - d);
    double lb = num_log(b);
    double t = (ld - lb) * (a - 1.0) - lb;
    double db = d / b;
    if (!std::isfinite(t) || !std::isfinite(db)) return gd_mv;
    return num_exp(t - lg - db);
}

double dist_chi2den(double df, double x)
{
    if (gd_missing(df) || gd_missing(x) || gd_bad_df(df)) return gd_mv;
    if (!(x >= -8e307 && x <= 8e307)) return gd_mv;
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
    if (!gd_poisson_args(m, k)) return gd_mv;
    return dist_gammaptail(k + 1.0, m);
}

double dist_poissontail(double m, double k)
{
    if (!gd_poisson_args(m, k)) return gd_mv;
    if (k == 0.0) return 1.0;
    return dist_gammap(k, m);
}

double dist_poissonp(double m, double k)
{
    if (!(m >= 1e-10 && m <= 1e8)) return gd_mv;
    k = std::floor(k);
    if (!(k >= 0.0 && k <= 1e9)) return gd_mv;
    if (k == 0.0) return num_exp(-m);
    double first, second;
    if (m < k) {
        first = dist_poissontail(m, k);
        second = dist_poissontail(m, k + 1.0);
    } else {
        first = dist_poisson(m, k);
        second = dist_poisson(m, k - 1.0);
    }
    if (first == gd_mv || second == gd_mv || second > first) return gd_mv;
    return first - second;
}

double dist_invpoisson(double k, double p)
{
    if (!(p > 0.0 && p < 1.0)) return gd_mv;
    k = std::floor(k);
    if (!(k >= 0.0 && k < gd_two53)) return gd_mv;
    return dist_invgammaptail(k + 1.0, p);
}

double dist_invpoissontail(double k, double q)
{
    if (!(q > 0.0 && q < 1.0)) return gd_mv;
    k = std::floor(k);
    if (!(k >= 0.0 && k < gd_two53)) return gd_mv;
    return dist_invgammap(k, q);
}
