#include "numeric/gammaderiv.h"

#include <cmath>

#include <boost/math/special_functions/digamma.hpp>
#include <boost/math/special_functions/trigamma.hpp>

#include "core/events.h"
#include "core/missing.h"
#include "numeric/elementary.h"
#include "numeric/gamma.h"
#include "numeric/normal.h"
#include "numeric/boost_policy.h"

namespace {

constexpr double gv_mv = MV_SYS;
constexpr int gv_max_terms = 1500;

inline bool gv_missing(double v) { return !(v < gv_mv); }

// Counts one term of a series or fraction toward the next event poll. The
// engine does not stop on Break itself: its loops are bounded.
inline void gv_tick()
{
    if (++poll_counter >= poll_every_slow) util_poll_events();
}

// psi(a) and psi'(a) for the derivatives in a. The expression functions
// digamma() and trigamma() keep their 12-digit series; here those 12 digits
// would bound the result, so the derivatives take both to full precision.
inline double gv_digamma(double a)
{
    double t = boost::math::digamma(a, num_boost_policy());
    return std::isfinite(t) && t < gv_mv ? t : gv_mv;
}

inline double gv_trigamma(double a)
{
    double t = boost::math::trigamma(a, num_boost_policy());
    return std::isfinite(t) && t < gv_mv ? t : gv_mv;
}

inline double gv_cap(double v) { return std::isfinite(v) && v < gv_mv ? v : gv_mv; }

// The exponent L loses every digit to cancellation when it is tiny beside
// the terms it came from.
inline bool gv_cancelled(double L, double a, double x)
{
    return 2.0 * std::fabs(L) / (x + a + 2.0) < 1e-13 && std::fabs(L) > 1e-13;
}

// Codes 0 to 2: the density f = x^(a-1) e^-x / gamma(a) and its derivatives.
double gv_density_codes(int code, double a, double x, double lga, bool series)
{
    double lx = std::log(x);
    double L = (a - 1.0) * lx - lga - x;
    double f;
    if (series && a < 1e-4) {
        f = num_exp((a - 1.0) * lx) * num_exp(-lga) * num_exp(-x);
    } else {
        if (gv_cancelled(L, a, x)) return gv_mv;
        f = num_exp(L);
    }
    if (f == gv_mv) return gv_mv;
    switch (code) {
    case GDERIV_DX: return f;
    case GDERIV_DXDX: return gv_cap(f * ((a - 1.0) / x - 1.0));
    default: {
        double psi = gv_digamma(a);
        if (psi == gv_mv) return gv_mv;
        return gv_cap(f * (lx - psi));
    }
    }
}

}  // namespace

double dist_gamma_derivs_series(int code, double a, double x, double lga)
{
    if (gv_missing(a) || gv_missing(x) || gv_missing(lga) || !(x > 0.0) || !(a > 0.0)) return gv_mv;
    if (code < GDERIV_DA) return gv_density_codes(code, a, x, lga, true);
    double psi = gv_digamma(a), tri = gv_trigamma(a);
    if (psi == gv_mv || tri == gv_mv) return gv_mv;
    // The values at a + 1.
    double psi1 = psi + 1.0 / a;
    double tri1 = tri - 1.0 / (a * a);
    double lx = std::log(x);
    double G;
    if (a < 1e-4) {
        double l1 = num_lngamma(1.0 + a);
        if (l1 == gv_mv) return gv_mv;
        G = num_exp(a * lx) * num_exp(-l1) / num_exp(x);
    } else {
        double L1 = a * lx - lga - x;
        if (gv_cancelled(L1, a, x)) return gv_mv;
        G = num_exp(L1) / a;
    }
    if (!std::isfinite(G) || G >= gv_mv) return gv_mv;
    double G1 = G * (lx - psi1);
    double G2 = G1 * (lx - psi1) - tri1 * G;
    double s = 1.0, s1 = 0.0, s2 = 0.0;
    double S = 1.0, S1 = 0.0, S2 = 0.0;
    bool done = false;
    for (int n = 1; n <= gv_max_terms; ++n) {
        gv_tick();
        double an = a + n;
        double r = s1 / s;
        double ns = s * x / an;
        double ns1 = (r - 1.0 / an) * ns;
        double ns2 = ns1 * ns1 / ns + (1.0 / (an * an) + s2 / s - r * r) * ns;
        s = ns;
        s1 = ns1;
        s2 = ns2;
        S += s;
        S1 += s1;
        S2 += s2;
        if (std::fabs(s) < std::fabs(1e-16 * S)) {
            done = true;
            break;
        }
    }
    if (!done) return gv_mv;
    switch (code) {
    case GDERIV_VALUE: return gv_cap(G * S);
    case GDERIV_DA: return gv_cap(G * S1 + G1 * S);
    default: return gv_cap(G * S2 + 2.0 * G1 * S1 + G2 * S);
    }
}

double dist_gamma_derivs_cfrac(int code, double a, double x, double lga)
{
    if (gv_missing(a) || gv_missing(x) || gv_missing(lga) || !(x > 0.0) || !(a > 0.0)) return gv_mv;
    if (code < GDERIV_DA) return gv_density_codes(code, a, x, lga, false);
    double psi = gv_digamma(a), tri = gv_trigamma(a);
    if (psi == gv_mv || tri == gv_mv) return gv_mv;
    double lx = std::log(x);
    double L1 = a * lx - lga - x;
    if (gv_cancelled(L1, a, x)) return gv_mv;
    double F = num_exp(L1);
    if (F == gv_mv) return gv_mv;
    double F1 = F * (lx - psi);
    double F2 = F1 * (lx - psi) - tri * F;
    if (F == 0.0 && F1 == 0.0) return 0.0;
    // Convergents A/B two steps back (suffix 2) and one step back (suffix 1),
    // each with its first and second derivatives in a.
    double A2 = 1.0, A2d = 0.0, A2dd = 0.0, B2 = x, B2d = 0.0, B2dd = 0.0;
    double A1 = x + 1.0, A1d = 0.0, A1dd = 0.0, B1 = x * (x + 2.0 - a), B1d = -x, B1dd = 0.0;
    double Rprev = A1 / B1, R = Rprev;
    // The derivatives of the fraction settle later than its value (at a = 2,
    // x = 3 R' is still 1e-3 off when R has converged): codes that use them
    // run until R' and R'' have settled too.
    const bool need_d = code != GDERIV_VALUE;
    double Rd = 0.0, Rdd = 0.0, Rdprev = 0.0, Rddprev = 0.0;
    bool done = false;
    for (int n = 1; n <= gv_max_terms; ++n) {
        gv_tick();
        double c = n * (a - 1.0 - n);
        double b = x + 2.0 - a + 2.0 * n;
        double A = c * A2 + b * A1;
        double B = c * B2 + b * B1;
        double Ad = n * A2 + c * A2d + b * A1d - A1;
        double Bd = n * B2 + c * B2d + b * B1d - B1;
        double Add = 2.0 * (n * A2d - A1d) + c * A2dd + b * A1dd;
        double Bdd = 2.0 * (n * B2d - B1d) + c * B2dd + b * B1dd;
        A2 = A1, A2d = A1d, A2dd = A1dd, B2 = B1, B2d = B1d, B2dd = B1dd;
        A1 = A, A1d = Ad, A1dd = Add, B1 = B, B1d = Bd, B1dd = Bdd;
        if (B != 0.0) {
            R = A / B;
            bool settled = std::fabs(R - Rprev) < 1e-16 * std::fabs(R);
            if (need_d) {
                Rd = (Ad - R * Bd) / B;
                Rdd = (Add - R * Bdd - 2.0 * Bd * Rd) / B;
                settled = settled && std::fabs(Rd - Rdprev) <= 1e-15 * std::fabs(Rd) &&
                          std::fabs(Rdd - Rddprev) <= 1e-15 * std::fabs(Rdd);
                Rdprev = Rd, Rddprev = Rdd;
            }
            if (settled) {
                done = true;
                break;
            }
            Rprev = R;
        }
        if (B1 > 1e30) {
            A1 /= 1e30, A1d /= 1e30, A1dd /= 1e30, B1 /= 1e30, B1d /= 1e30, B1dd /= 1e30;
            A2 /= 1e30, A2d /= 1e30, A2dd /= 1e30, B2 /= 1e30, B2d /= 1e30, B2dd /= 1e30;
        }
    }
    if (!done) return gv_mv;
    switch (code) {
    case GDERIV_VALUE: return gv_cap(F * R);
    case GDERIV_DA: return gv_cap(-(F * Rd + F1 * R));
    default: return gv_cap(-(F * Rdd + 2.0 * F1 * Rd + F2 * R));
    }
}

namespace {

// The Wilson-Hilferty normal approximation of P(a, x): z and g = (x/a)^(1/3).
inline double gv_wilson_z(double a, double x, double* g)
{
    *g = num_pow(x / a, 0.3333333333333333);
    return 3.0 * std::sqrt(a) * (*g - 1.0 + 1.0 / (9.0 * a));
}

inline double gv_phi(double z) { return num_exp(-z * z / 2.0) / num_sqrt(2.0 * 3.141592653589793); }

// The shared rules and the engine run of the five derivative kernels.
double gv_derivative(int code, double a, double x)
{
    if (gv_missing(a) || gv_missing(x)) return gv_mv;
    if (!(a >= 1e-10 && a <= 1e17)) return gv_mv;
    if ((code == GDERIV_DA || code == GDERIV_DADA || code == GDERIV_DADX) && a < 1e-7) return gv_mv;
    if (x < 0.0) return 0.0;
    if (x == 0.0) return a <= 1.0 ? gv_mv : 0.0;
    double lga = num_lngamma(a);
    if (lga == gv_mv) return gv_mv;
    bool approx = code == GDERIV_DX || code == GDERIV_DA;
    double r = gv_mv;
    if (a > 1e13 && x > 1e13) {
        if (!approx) return gv_mv;
    } else {
        r = x < a + 1.0 ? dist_gamma_derivs_series(code, a, x, lga)
                        : dist_gamma_derivs_cfrac(code, a, x, lga);
    }
    if (r == gv_mv && approx && a > 1000.0 && x > 1000.0) {
        double g;
        double z = gv_wilson_z(a, x, &g);
        if (g == gv_mv) return gv_mv;
        double ph = gv_phi(z);
        if (code == GDERIV_DX) {
            double w = num_pow(a / x, 2.0 / 3.0);
            if (w == gv_mv || ph == gv_mv) return gv_mv;
            r = ph * w / std::sqrt(a);
        } else {
            if (ph == gv_mv) return gv_mv;
            r = ph * (z / (2.0 * a) - (1.0 / a + 3.0 * g) * std::sqrt(1.0 / (9.0 * a)));
        }
    }
    return gv_cap(r);
}

}  // namespace

double dist_dgammapdx(double a, double x) { return gv_derivative(GDERIV_DX, a, x); }
double dist_dgammapdxdx(double a, double x) { return gv_derivative(GDERIV_DXDX, a, x); }
double dist_dgammapdadx(double a, double x) { return gv_derivative(GDERIV_DADX, a, x); }
double dist_dgammapda(double a, double x) { return gv_derivative(GDERIV_DA, a, x); }
double dist_dgammapdada(double a, double x) { return gv_derivative(GDERIV_DADA, a, x); }

namespace {

// P(a, x) (upper = false) or Q(a, x) by the engine, with the normal
// approximation where the engine gives nothing for large a and x.
double gv_old(double a, double x, bool upper)
{
    if (gv_missing(a) || !(a > 0.0) || gv_missing(x)) return gv_mv;
    if (x <= 0.0) return upper ? 1.0 : 0.0;
    double r = gv_mv;
    if (!(a > 1e13 && x > 1e13)) {
        double lga = num_lngamma(a);
        if (lga == gv_mv) return gv_mv;
        if (x < a + 1.0) {
            r = dist_gamma_derivs_series(GDERIV_VALUE, a, x, lga);
            if (upper && r != gv_mv) r = 1.0 - r;
        } else {
            r = dist_gamma_derivs_cfrac(GDERIV_VALUE, a, x, lga);
            if (!upper && r != gv_mv) r = 1.0 - r;
        }
    }
    if (r == gv_mv && a > 1000.0 && x > 1000.0) {
        double g;
        double z = gv_wilson_z(a, x, &g);
        if (g == gv_mv) return gv_mv;
        r = dist_normal(upper ? -z : z);
    }
    return r;
}

using gv_fn = double (*)(double, double);

// The older releases' quantile search: doubling bracket from 500 (no cap:
// the function gives . once the bracket end overflows), bisection to an
// absolute 1e-7 in at most 100 steps, refinement to a relative 1e-14 in at
// most 60 evaluations.
double gv_old_search(gv_fn f, double a, double target, bool upper)
{
    auto below = [upper](double d) { return upper ? d >= 0.0 : d < 0.0; };  // mid under the quantile
    double fhi = f(a, 500.0);
    if (fhi == gv_mv) return gv_mv;
    double lo = 0.0, hi = 500.0;
    while (upper ? target < fhi : target >= fhi) {
        double next = 2.0 * hi;
        fhi = f(a, next);
        util_poll_tick();
        if (fhi == gv_mv || break_flag) return gv_mv;
        lo = hi;
        hi = next;
    }
    double d = 1.0, mid = 0.0;
    int steps = 0;
    while (std::fabs(d) > 1e-7) {
        if (++steps > 100) return gv_mv;
        mid = (lo + hi) / 2.0;
        double fm = f(a, mid);
        if (fm == gv_mv) return gv_mv;
        d = fm - target;
        util_poll_tick();
        if (below(d)) lo = mid;
        else hi = mid;
        if (break_flag) return gv_mv;
    }
    const double tol = 1e-14 * mid;
    double next = (lo + hi) / 2.0;
    if (std::fabs(next - mid) <= tol) return mid;
    double cur = next;
    for (int i = 0; i < 60; ++i) {
        cur = next;
        double fm = f(a, cur);
        if (fm == gv_mv) return gv_mv;
        util_poll_tick();
        if (below(fm - target)) lo = cur;
        else hi = cur;
        if (break_flag) return gv_mv;
        next = (lo + hi) / 2.0;
        if (std::fabs(next - cur) <= tol) break;
    }
    return cur;
}

}  // namespace

double dist_gammap_old(double a, double x) { return gv_old(a, x, false); }
double dist_gammaptail_old(double a, double x) { return gv_old(a, x, true); }

double dist_chi2_old(double x, double df)
{
    if (gv_missing(x) || gv_missing(df) || !(df > 0.0)) return gv_mv;
    if (x < 0.0) return 0.0;
    return dist_gammap_old(df / 2.0, x / 2.0);
}

double dist_chi2tail_old(double x, double df)
{
    if (gv_missing(x) || gv_missing(df) || !(df > 0.0)) return gv_mv;
    if (x < 0.0) return 1.0;
    return dist_gammaptail_old(df / 2.0, x / 2.0);
}

double dist_invgammap_old(double a, double p)
{
    if (p == 0.0) return 0.0;
    if (!(p > 0.0 && p < 1.0)) return gv_mv;
    return gv_old_search(dist_gammap_old, a, p, false);
}

double dist_invchi2_old(double df, double p)
{
    if (gv_missing(df) || gv_missing(p)) return gv_mv;
    double r = dist_invgammap_old(df / 2.0, p);
    return r == gv_mv ? gv_mv : 2.0 * r;
}

double dist_invchi2tail_old(double df, double q)
{
    if (gv_missing(df) || gv_missing(q) || q == 0.0) return gv_mv;
    if (q == 1.0) return 0.0;
    if (!(q > 0.0 && q < 1.0)) return gv_mv;
    double r = gv_old_search(dist_gammaptail_old, df / 2.0, q, true);
    return r == gv_mv ? gv_mv : 2.0 * r;
}
