/*
 * Computes the incomplete beta ratio by a power series or one of two continued fractions, and
 * derives beta, F, t and binomial probabilities and their inverses from it. A probability function
 * screens its arguments, turns them into two shapes and a point x, and hands these to
 * ob_ibeta_screened, which settles x at or beyond 0 and 1 before ob_incbet picks the expansion.
 * The F and beta inverses bisect on those same functions; the t and binomial inverses reduce to
 * them or to a closed form. Failures travel as DIST_MV, so each stage tests for it before doing
 * arithmetic on a result.
 */
#include "numeric/dist_beta_old.h"

#include <cmath>

#include "numeric/dist_common.h"
#include "numeric/elementary.h"
#include "numeric/gamma.h"

namespace {

constexpr double OB_MACHEP = 0x1p-53;
constexpr double OB_MAXGAM = 171.5;
// The logarithms of the largest double and, below, of the smallest normal one: they decide when a
// product may be formed directly and when a result is set to 0.
constexpr double OB_MAXLOG = 709.782712893384;
constexpr double OB_MINLOG = -708.3964185322641;
constexpr double OB_BIG = 0x1p63;
constexpr double OB_BIGINV = 0x1p-63;

// Gamma(a+b) / (Gamma(a) Gamma(b)) for positive a, b with a + b < 171.5.
double ob_gamma_ratio(double a, double b)
{
    // Each gamma is formed on its own, so callers must keep a + b below OB_MAXGAM; past about
    // 171.6 the numerator leaves the doubles.
    return num_exp(num_lngamma(a + b)) / (num_exp(num_lngamma(a)) * num_exp(num_lngamma(b)));
}

// The continued fractions share their loop; the coefficient steps differ.
struct ObCf {
    double k1, k2, k3, k4, k5, k6, k7, k8;
    double d2, d6;  // step of k2 and of k6
};

// Each pass applies two recurrence steps to numerator and denominator, one with k1 to k4 and one
// with k5 to k8. The coefficients come by value because the loop advances them. After 400 passes
// without convergence the last ratio is returned as it stands.
double ob_cf(ObCf k, double z)
{
    double pkm2 = 0.0, qkm2 = 1.0, pkm1 = 1.0, qkm1 = 1.0;
    double ans = 1.0, r = 1.0;
    const double thresh = 3.0 * OB_MACHEP;
    for (int n = 0; n < 400; ++n) {
        double xk = -(z * k.k1 * k.k2) / (k.k3 * k.k4);
        double pk = pkm1 + pkm2 * xk, qk = qkm1 + qkm2 * xk;
        pkm2 = pkm1, pkm1 = pk, qkm2 = qkm1, qkm1 = qk;
        xk = (z * k.k5 * k.k6) / (k.k7 * k.k8);
        pk = pkm1 + pkm2 * xk, qk = qkm1 + qkm2 * xk;
        pkm2 = pkm1, pkm1 = pk, qkm2 = qkm1, qkm1 = qk;
        // A zero denominator keeps the previous ratio instead of dividing by it.
        if (qk != 0.0) r = pk / qk;
        double t;
        if (r != 0.0) {
            t = std::fabs((ans - r) / r);
            ans = r;
        } else {
            t = 1.0;
        }
        if (t < thresh) break;
        k.k1 += 1.0, k.k2 += k.d2, k.k3 += 2.0, k.k4 += 2.0;
        k.k5 += 1.0, k.k6 += k.d6, k.k7 += 2.0, k.k8 += 2.0;
        // Only the ratio matters, so all four terms are scaled together; a power of two changes no
        // digits short of underflow.
        if (std::fabs(qk) + std::fabs(pk) > OB_BIG) {
            pkm2 *= OB_BIGINV, pkm1 *= OB_BIGINV, qkm2 *= OB_BIGINV, qkm1 *= OB_BIGINV;
        }
        if (std::fabs(qk) < OB_BIGINV || std::fabs(pk) < OB_BIGINV) {
            pkm2 *= OB_BIG, pkm1 *= OB_BIG, qkm2 *= OB_BIG, qkm1 *= OB_BIG;
        }
    }
    return ans >= DIST_MV ? DIST_MV : ans;
}

// Keeps the complement below 1: t = 0 gives 1 - 2^-53, not 1.
double ob_complement(double t) { return t <= OB_MACHEP ? 1.0 - OB_MACHEP : 1.0 - t; }

// The incomplete beta for screened a, b > 0 and 0 < x < 1.
double ob_incbet(double a, double b, double x)
{
    if (b * x <= 1.0 && x <= 0.95) return dist_incbet_pseries(a, b, x);
    double w = 1.0 - x, xc;
    bool flag = false;
    // Right of the mean the reflection I_x(a, b) = 1 - I_(1-x)(b, a) is used. For a = 2, b = 3, x
    // = 0.5 the mean is 0.4, so the shapes swap to 3 and 2; b x is then 1, the series gives 0.3125
    // and the result is 0.6875. The old x is kept as xc, which saves forming 1 - x from an already
    // rounded value.
    if (x > a / (a + b)) {
        flag = true;
        double t = a;
        a = b, b = t;
        xc = x, x = w;
    } else {
        xc = w;
    }
    if (flag && b * x <= 1.0 && x <= 0.95) {
        double t = dist_incbet_pseries(a, b, x);
        return t >= DIST_MV ? DIST_MV : ob_complement(t);
    }
    // The sign of y tells on which side of (a - 1)/(a + b - 2) x lies when a + b > 2, and so
    // selects the fraction. The second one works in x/(1 - x) and needs the extra division by xc.
    double y = x * (a + b - 2.0) - (a - 1.0);
    w = y < 0.0 ? dist_incbet_cf1(a, b, x) : dist_incbet_cf2(a, b, x) / xc;
    if (w >= DIST_MV) return DIST_MV;
    y = a * num_log(x);
    double t = b * num_log(xc);
    // The direct product is used only while the gammas and both powers stay in range; otherwise
    // the same factors are summed as logarithms.
    if (a + b < OB_MAXGAM && std::fabs(y) < OB_MAXLOG && std::fabs(t) < OB_MAXLOG) {
        t = num_pow(xc, b) * num_pow(x, a) / a * w * ob_gamma_ratio(a, b);
    } else {
        double lab = num_lngamma(a + b);
        y += t + lab - num_lngamma(a) - num_lngamma(b) + num_log(w / a);
        if (std::fabs(lab) > 1e14 * std::fabs(y)) return DIST_MV;  // nothing of the value is left
        t = y < OB_MINLOG ? 0.0 : num_exp(y);
    }
    if (t >= DIST_MV || !std::isfinite(t)) return DIST_MV;
    return flag ? ob_complement(t) : t;
}

double ob_ibeta_screened(double a, double b, double x)
{
    if (x <= 0.0) return 0.0;
    if (x >= 1.0) return 1.0;
    return ob_incbet(a, b, x);
}

// The bisection of the older inverses. G is increasing (cdf) or decreasing
// (tail) on [lo, hi]; phase one reaches 1e-6 in probability, phase two moves
// the midpoint until it settles to the step tolerance.
struct ObSearch {
    bool increasing;
    double step_factor;      // phase two: tolerance factor times the midpoint
    int phase2_limit;        // at most this many phase-two steps
    bool limit_fails;        // reaching the phase-two limit gives .
    bool invf_rules;         // the cdf inverse's own stall tests in phase one
};

// Phase one halves the bracket until the probability is within 1e-6 of p, and fails after 100
// halvings. Phase two goes on from that midpoint and its difference d, so d must always belong to
// the current mid when a side is chosen.
template <class G>
double ob_bisect(G g, double lo, double hi, double p, const ObSearch& s)
{
    double mid = (lo + hi) / 2.0;
    double d;
    int steps = 0, same_exp = 0;
    for (;;) {
        double v = g(mid);
        if (dist_missing(v) || dist_poll_break()) return DIST_MV;
        d = v - p;
        if (std::fabs(d) <= 1e-6) break;
        // A decreasing G that is still above p has its quantile further right: a tail of 0.2
        // against p = 0.05 raises lo.
        bool raise_lo = s.increasing ? d < 0.0 : d > 0.0;
        if (s.invf_rules) {
            // A midpoint equal to the end it would replace can no longer shrink the bracket. The
            // next test counts the steps taken with both ends in the same power of two.
            if (mid == (raise_lo ? lo : hi)) return DIST_MV;
            if (std::ilogb(lo) == std::ilogb(hi) && ++same_exp >= 55) return DIST_MV;
        }
        (raise_lo ? lo : hi) = mid;
        if (++steps > 100) return DIST_MV;
        mid = (lo + hi) / 2.0;
    }
    // The tolerance is fixed from the phase-one midpoint and not updated as mid moves.
    double tol = s.step_factor * std::fabs(mid);
    for (int i = 0;; ++i) {
        bool raise_lo = s.increasing ? d < 0.0 : d > 0.0;
        (raise_lo ? lo : hi) = mid;
        double next = (lo + hi) / 2.0;
        double moved = std::fabs(next - mid);
        mid = next;
        if (moved <= tol) return mid;
        // The move is tested first, so a midpoint that settles on the last permitted step still
        // succeeds even where limit_fails is set.
        if (i + 1 >= s.phase2_limit) return s.limit_fails ? DIST_MV : mid;
        double v = g(mid);
        if (dist_missing(v) || dist_poll_break()) return DIST_MV;
        d = v - p;
    }
}

}  // namespace

// Sums 1/a plus the terms (1-b)(2-b)...(n-b) x^n / (n! (a+n)), then multiplies by x^a and the
// gamma ratio. The loop has no step limit and relies on x < 1 to end; ob_incbet admits x only up
// to 0.95. With b = 1 the terms vanish: a = 2, x = 0.5 gives 0.5 * 2 * 0.25 = 0.25.
double dist_incbet_pseries(double a, double b, double x)
{
    double ai = 1.0 / a;
    double u = (1.0 - b) * x;
    double v = u / (a + 1.0);
    double t1 = v, t = u, n = 2.0, s = 0.0;
    double z = OB_MACHEP * ai;
    while (std::fabs(v) > z) {
        u = (n - b) * x / n;
        t *= u;
        v = t / (a + n);
        s += v;
        n += 1.0;
    }
    // The two leading terms are added last, after the smaller ones have accumulated.
    s += t1;
    s += ai;
    u = a * num_log(x);
    if (a + b < OB_MAXGAM && std::fabs(u) < OB_MAXLOG) {
        s = s * ob_gamma_ratio(a, b) * num_pow(x, a);
    } else {
        double l = num_lngamma(a + b) - num_lngamma(a) - num_lngamma(b) + u + num_log(s);
        s = l < OB_MINLOG ? 0.0 : num_exp(l);
    }
    return (s >= DIST_MV || !std::isfinite(s)) ? DIST_MV : s;
}

double dist_incbet_cf1(double a, double b, double x)
{
    return ob_cf({a, a + b, a, a + 1.0, 1.0, b - 1.0, a + 1.0, a + 2.0, 1.0, -1.0}, x);
}

double dist_incbet_cf2(double a, double b, double x)
{
    return ob_cf({a, b - 1.0, a, a + 1.0, 1.0, a + b, a + 1.0, a + 2.0, -1.0, 1.0}, x / (1.0 - x));
}

double dist_ibeta_old(double a, double b, double x)
{
    if (dist_bad(a) || dist_bad(b) || dist_bad(x)) return DIST_MV;
    if (a <= 0.0 || b <= 0.0) return DIST_MV;
    return ob_ibeta_screened(a, b, x);
}

double dist_ftail_old(double f, double df1, double df2)
{
    if (dist_bad(f) || dist_bad(df1) || dist_bad(df2)) return DIST_MV;
    if (df1 <= 0.0 || df2 <= 0.0) return DIST_MV;
    if (f <= 0.0) return 1.0;
    // Taking the tail from its own quotient, not as 1 minus dist_f_old, keeps small tails
    // accurate. For df1 = df2 = 2 and f = 3, x = 2/8 and the tail is 0.25.
    return ob_ibeta_screened(df2 / 2.0, df1 / 2.0, df2 / (df2 + df1 * f));
}

double dist_f_old(double f, double df1, double df2)
{
    if (dist_bad(f) || dist_bad(df1) || dist_bad(df2)) return DIST_MV;
    if (df1 <= 0.0 || df2 <= 0.0) return DIST_MV;
    if (f <= 0.0) return 0.0;
    return ob_ibeta_screened(df1 / 2.0, df2 / 2.0, df1 * f / (df2 + df1 * f));
}

double dist_ttail_old(double t, double df)
{
    if (dist_bad(t) || dist_bad(df) || df <= 0.0) return DIST_MV;
    double I = ob_ibeta_screened(df / 2.0, 0.5, df / (t * t + df));
    if (dist_missing(I)) return DIST_MV;
    return t > 0.0 ? I / 2.0 : 1.0 - I / 2.0;
}

// Returns the upper tail P(X >= k), not the cumulative value: n = 2, k = 1, p = 0.5 gives 0.75. k
// is not rounded here.
double dist_binomial_old(double n, double k, double p)
{
    if (dist_bad(n) || dist_bad(k) || dist_bad(p)) return DIST_MV;
    if (n <= 0.0 || p < 0.0 || p > 1.0) return DIST_MV;
    if (k <= 0.0) return 1.0;
    if (k > n) return 0.0;
    return ob_ibeta_screened(k, n - k + 1.0, p);
}

double dist_invftail_old(double df1, double df2, double p)
{
    if (dist_bad(df1) || dist_bad(df2) || dist_bad(p)) return DIST_MV;
    if (p <= 0.0 || p > 1.0) return DIST_MV;
    auto G = [&](double f) { return dist_ftail_old(f, df1, df2); };
    // This trial value screens the degrees of freedom, which are not tested above. It has to
    // precede the p = 1 shortcut, or bad ones would yield 0.
    if (dist_missing(G(500.0))) return DIST_MV;
    if (p == 1.0) return 0.0;
    double lo, hi;
    auto near = [&](double h) {
        double v = G(h);
        // Answers 1 while h is at or below the quantile, 0 beyond it and -1 on failure.
        return dist_missing(v) ? -1 : (v >= p ? 1 : 0);
    };
    if (!dist_f_bracket(near, lo, hi)) return DIST_MV;
    return dist_cap(ob_bisect(G, lo, hi, p, {false, 1e-15, 60, false, false}));
}

double dist_invf_old(double df1, double df2, double p)
{
    if (dist_bad(df1) || dist_bad(df2) || dist_bad(p)) return DIST_MV;
    if (p <= 0.0 || p >= 1.0) return DIST_MV;
    auto G = [&](double f) { return dist_f_old(f, df1, df2); };
    if (dist_missing(G(500.0))) return DIST_MV;
    double lo, hi;
    auto near = [&](double h) {
        double v = G(h);
        return dist_missing(v) ? -1 : (v <= p ? 1 : 0);
    };
    if (!dist_f_bracket(near, lo, hi)) return DIST_MV;
    // Unlike the tail inverse, this search uses the stall tests and the tighter step factor.
    return dist_cap(ob_bisect(G, lo, hi, p, {true, OB_MACHEP, 60, false, true}));
}

double dist_invttail_old(double p, double df)
{
    if (dist_bad(p) || dist_bad(df) || df <= 0.0) return DIST_MV;
    if (p <= 0.0 || p >= 1.0) return DIST_MV;
    double q = p >= 0.5 ? 1.0 - p : p;
    // The square of t follows F(1, df), whose upper tail is the two-tailed probability 2q. For p =
    // 0.975, q is 0.025, the F tail is 0.05 and the negative root is returned.
    double f = dist_invftail_old(1.0, df, 2.0 * q);
    if (dist_missing(f) || f < 0.0) return DIST_MV;
    double t = std::sqrt(f);
    return p >= 0.5 ? -t : t;
}

double dist_invibeta_old(double a, double b, double p)
{
    if (dist_bad(a) || dist_bad(b) || dist_bad(p)) return DIST_MV;
    if (p <= 0.0 || p >= 1.0 || a <= 0.0 || b <= 0.0) return DIST_MV;
    auto G = [&](double x) { return ob_ibeta_screened(a, b, x); };
    // The bracket is the whole unit interval, so no search for one is needed; running out of
    // phase-two steps is a failure here.
    return dist_cap(ob_bisect(G, 0.0, 1.0, p, {true, 1e-15, 59, true, false}));
}

double dist_invbinomial_old(double n, double k, double P)
{
    if (dist_bad(n) || dist_bad(k) || dist_bad(P)) return DIST_MV;
    n = std::trunc(n), k = std::trunc(k);
    if (P <= 0.0 || P >= 1.0 || n <= 0.0 || k < 0.0 || k > n) return DIST_MV;
    // Up to 0.5 the result solves P(X >= k) = P, above it P(X <= k) = 1 - P. The ends k = 0 and k
    // = n are settled first, since k = 0 here and k = n below would pass a zero shape, which
    // dist_invibeta_old rejects. With k = n = 2 and P = 0.25 the root is 0.5.
    if (P <= 0.5) {
        if (k == 0.0) return 0.0;
        if (k == n) return dist_cap(num_exp(num_log(P) / n));
        return dist_invibeta_old(k, n - k + 1.0, P);
    }
    if (k == 0.0) {
        double e = num_exp(num_log(1.0 - P) / n);
        // A missing e must be caught before the subtraction, which would turn it into an ordinary
        // number.
        return dist_missing(e) ? DIST_MV : 1.0 - e;
    }
    if (k == n) return 1.0;
    return dist_invibeta_old(k + 1.0, n - k, P);
}
