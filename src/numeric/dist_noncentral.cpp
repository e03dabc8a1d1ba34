#include "numeric/dist_noncentral.h"

#include <cmath>

#include <boost/math/distributions/non_central_chi_squared.hpp>
#include <boost/math/distributions/non_central_t.hpp>
#include <boost/math/distributions/students_t.hpp>

#include "core/settings.h"
#include "numeric/dist_beta.h"
#include "numeric/dist_common.h"
#include "numeric/elementary.h"
#include "numeric/gamma.h"
#include "numeric/gammaderiv.h"
#include "numeric/gammadist.h"
#include "numeric/normal.h"

namespace {


bool nc_bad3(double a, double b, double c) { return dist_bad(a) || dist_bad(b) || dist_bad(c); }
bool nc_modern() { return set_version > 1299; }

// Every library call goes through one of these: an error the library
// raises, or a result that is not finite, comes back as -1.
template <class F>
double nc_guard(F f)
{
    try {
        double r = f();
        return std::isfinite(r) ? r : -1.0;
    } catch (...) {
        return -1.0;
    }
}

using nc_chi2 = boost::math::non_central_chi_squared_distribution<double>;
using nc_t = boost::math::non_central_t_distribution<double>;

double nc_prob(double r) { return r < 0.0 ? DIST_MV : dist_cap(r); }

bool nc_chi2_bad(double df, double np, double x)
{
    if (nc_bad3(df, np, x)) return true;
    return !(df >= 2e-10 && df <= 1e6) || !(np >= 0.0 && np <= 10000.0) || x < -8e307 || x > 8e307;
}

double nc_raise_tiny(double v) { return (v > 0.0 && v < 1e-300) ? 1e-300 : v; }

// The older inverse cdf (bisection of the older series). The bracket is
// [0, 720] or [720, 1440]; a p above the cdf at 1440 cannot be reached and
// gives . .
double nc_invnchi2_v12(double df, double np, double p)
{
    if (nc_bad3(df, np, p) || p < 0.0 || p >= 1.0) return DIST_MV;
    if (p == 0.0) return 0.0;
    if (np == 0.0) return dist_invchi2(df, p);
    auto G = [&](double x) { return dist_nchi2_old_cdf(df, np, x); };
    double g720 = G(720.0);
    if (dist_missing(g720)) return DIST_MV;
    if (g720 >= p) return dist_bisect_quantile(G, 0.0, 720.0, p, true);
    double g1440 = G(1440.0);
    if (dist_missing(g1440) || g1440 < p) return DIST_MV;
    return dist_bisect_quantile(G, 720.0, 1440.0, p, true);
}

double nc_npnchi2_v12(double df, double x, double p)
{
    if (nc_bad3(df, x, p) || !(p > 0.0 && p < 1.0) || !(x > 0.0)) return DIST_MV;
    auto G = [&](double np) { return dist_nchi2_old_cdf(df, np, x); };
    double g0 = G(0.0), g1000 = G(1000.0);
    if (dist_missing(g0) || dist_missing(g1000)) return DIST_MV;
    if (!(g1000 <= p && p <= g0)) return DIST_MV;
    if (std::fabs(g0 - p) <= std::fmax(DIST_TOL_FLOOR, 1e-6 * std::fmin(p, 1.0 - p))) return 0.0;
    return dist_bisect_quantile(G, 0.0, 1000.0, p, false, 100);
}

// Bisection to an absolute probability tolerance, as the oldest searches
// did. Where the cdf jumps past p (at x = 1418 the series' exp(-x/2)
// underflows and the value becomes 1) no point meets the tolerance: the
// search stops with . when the bracket can shrink no further, or after 2000
// steps.
template <class G>
double nc_abs_bisect(G g, double lo, double hi, double p, bool increasing, double tol)
{
    for (int i = 0; i < 2000; ++i) {
        double mid = (lo + hi) / 2.0;
        if (mid == lo || mid == hi) break;
        double v = g(mid);
        if (dist_missing(v) || dist_poll_break()) return DIST_MV;
        double d = v - p;
        if (std::fabs(d) <= tol) return mid;
        bool raise_lo = increasing ? d < 0.0 : d >= 0.0;
        (raise_lo ? lo : hi) = mid;
    }
    return DIST_MV;
}

}  // namespace

double dist_nchi2_old(double df, double np, double x, int* rc)
{
    *rc = 1;
    if (nc_bad3(df, np, x)) return DIST_MV;
    double d = std::nearbyint(df);
    if (!(std::fabs(d - df) < 1e-5 * std::fabs(df)) || d < 1.0 || d > 200.0 || np > 1000.0 || np < 0.0)
        return DIST_MV;
    *rc = 0;
    if (x <= 0.0) return 0.0;
    if (np == 0.0) return dist_chi2(x, d);
    if (num_exp(-x / 2.0) == 0.0) return 1.0;
    const double hx = x / 2.0, hd = d / 2.0, c = np / 2.0;
    double h = num_exp(-hx + hd * num_log(hx) - num_lngamma(hd + 1.0));
    double pois = num_exp(-c);
    double u = pois, s = h * u;
    const double stop_after = std::floor(std::fmax(x, np));
    for (int j = 1; j <= 10000; ++j) {
        h = h * hx / (hd + j);
        pois = pois * c / j;
        u += pois;
        double term = h * u;
        s += term;
        if (j > stop_after && term < 1e-10) return dist_cap(std::fmin(1.0, s));
        if (dist_poll_break()) break;
    }
    *rc = 1;
    return DIST_MV;
}

double dist_nchi2_old_cdf(double df, double np, double x)
{
    int rc;
    return dist_nchi2_old(df, np, x, &rc);
}

double dist_nchi2(double df, double np, double x)
{
    if (!nc_modern()) return dist_nchi2_old_cdf(df, np, x);
    if (nc_chi2_bad(df, np, x)) return DIST_MV;
    if (x <= 0.0) return 0.0;
    if (x > 1e100) return 1.0;
    if (np == 0.0) return dist_chi2(x, df);
    return nc_prob(nc_guard([&] { return boost::math::cdf(nc_chi2(df, np), x); }));
}

double dist_nchi2tail(double df, double np, double x)
{
    if (nc_chi2_bad(df, np, x)) return DIST_MV;
    if (x <= 0.0) return 1.0;
    if (x > 1e100) return 0.0;
    if (np == 0.0) return dist_chi2tail(x, df);
    return nc_prob(nc_guard([&] { return boost::math::cdf(boost::math::complement(nc_chi2(df, np), x)); }));
}

double dist_nchi2den(double df, double np, double x)
{
    if (nc_chi2_bad(df, np, x)) return DIST_MV;
    if (x < 0.0) return 0.0;
    if (np == 0.0) return dist_chi2den(df, x);
    if (x == 0.0) {
        if (df < 2.0) return DIST_MV;
        return df == 2.0 ? num_exp(-np / 2.0) / 2.0 : 0.0;
    }
    return nc_prob(nc_guard([&] { return boost::math::pdf(nc_chi2(df, np), x); }));
}

double dist_invnchi2(double df, double np, double p)
{
    if (!nc_modern()) return nc_invnchi2_v12(df, np, p);
    if (nc_chi2_bad(df, np, 0.0) || dist_bad(p)) return DIST_MV;
    if (p < 0.0 || p > 1.0 - 0x1p-30) return DIST_MV;
    if (np == 0.0) return dist_invchi2(df, p);
    double npr = nc_raise_tiny(np), pr = nc_raise_tiny(p);
    double r = nc_guard([&] { return boost::math::quantile(nc_chi2(df, npr), pr); });
    return r == -1.0 ? DIST_MV : dist_cap(r);
}

double dist_invnchi2tail(double df, double np, double p)
{
    if (nc_chi2_bad(df, np, 0.0) || dist_bad(p)) return DIST_MV;
    if (p < 0.0 || p > 1.0) return DIST_MV;
    if (np == 0.0) return dist_invchi2tail(df, p);
    if ((p > 1.0 - 0x1p-30 && p < 1.0) || p < 1e-100) return DIST_MV;
    double npr = nc_raise_tiny(np);
    double r = nc_guard([&] { return boost::math::quantile(boost::math::complement(nc_chi2(df, npr), p)); });
    return r < 0.0 ? DIST_MV : dist_cap(r);
}

double dist_npnchi2_solve(double df, double x, double p)
{
    static const double probes[] = {5, 10, 20, 50, 100, 500, 1000, 10000};
    auto G = [&](double np) { return dist_nchi2(df, np, x); };
    return dist_probe_solve(G, p, 0.0, probes, 8, 1e-14, 100);
}

double dist_npnchi2(double df, double x, double p)
{
    if (!nc_modern()) return nc_npnchi2_v12(df, x, p);
    if (nc_bad3(df, x, p)) return DIST_MV;
    if (x <= 0.0 || x > 8e307) return DIST_MV;
    if (p < 0x1p-30 || p > 1.0 - 0x1p-20) return DIST_MV;
    return dist_npnchi2_solve(df, x, p);
}

double dist_invnchi2_old(double df, double np, double p)
{
    if (nc_bad3(df, np, p) || p < 0.0 || p >= 1.0) return DIST_MV;
    if (p == 0.0) return 0.0;
    auto G = [&](double x) { return dist_nchi2_old_cdf(df, np, x); };
    double g720 = G(720.0);
    if (dist_missing(g720)) return DIST_MV;
    if (g720 >= p) return nc_abs_bisect(G, 0.0, 720.0, p, true, 1e-5);
    return nc_abs_bisect(G, 720.0, 1440.0, p, true, 1e-5);
}

double dist_npnchi2_old(double df, double x, double p)
{
    if (nc_bad3(df, x, p) || !(p > 0.0 && p < 1.0) || !(x > 0.0)) return DIST_MV;
    double d = std::nearbyint(df);
    auto G = [&](double np) { return dist_nchi2_old_cdf(d, np, x); };
    double g1000 = G(1000.0);
    double q = dist_chi2tail_old(x, d);
    if (dist_missing(g1000) || dist_missing(q)) return DIST_MV;
    if (p < g1000 || p > 1.0 - q) return DIST_MV;
    if (std::fabs(1.0 - q - p) <= 1e-6) return 0.0;
    return nc_abs_bisect(G, 0.0, 1000.0, p, false, 1e-6);
}

namespace {

// The noncentral t as a mixture: T = (Z + np)/S with S = sqrt(V/df), V
// chi-squared, so that P(T <= t) = E Phi(t S - np) and the density is
// E S phi(t S - np). Every term of these integrals is positive, so they keep
// their relative digits where the library's series subtract (a lower tail
// formed as one minus the other, a density as a difference of two cdfs)
// and give 0, a value 100 times too large, or the same density at t and
// -t. Integrated over u = ln S in log space: the mode of the log integrand
// is found by golden section, and Gauss-Kronrod panels cover the mass
// around it to where it has fallen by e^-60.
constexpr double nct_ln_sqrt_2pi = 0.91893853320467274178;

// ln of the density of u = ln S at u, with a = df/2: S^2 a is a gamma(a)
// variate z, and dz = 2 z du.
double nct_ln_u_density(double a, double u)
{
    const double s2 = std::exp(2.0 * u), z = a * s2;
    const double e = s2 - 1.0;
    const double dev = e > -0.5 ? a * num_log1pmx(e) : a * 2.0 * u - (z - a);
    return dev + 0.5 * std::log(a) - nct_ln_sqrt_2pi - num_lngamma_corr(a) + std::log(2.0);
}

// The log integrand at u: of the cdf (lower tail when upper is false), of
// the upper tail, or of the density.
enum class nct_what { lower, upper, density };

double nct_ln_integrand(nct_what w, double a, double np, double t, double u)
{
    const double s = std::exp(u), arg = t * s - np;
    double l = nct_ln_u_density(a, u);
    switch (w) {
    case nct_what::lower: return l + dist_lnnormal(arg);
    case nct_what::upper: return l + dist_lnnormal(-arg);
    default: return l + u + dist_lnnormalden(arg);
    }
}

template <class F>
double nct_gk15(F f, double lo, double hi, double& err)
{
    static const double xk[8] = {0.991455371120812639206854697526329, 0.949107912342758524526189684047851,
                                 0.864864423359769072789712788640926, 0.741531185599394439863864773280788,
                                 0.586087235467691130294144845693013, 0.405845151377397166906606412076961,
                                 0.207784955007898467600689403773245, 0.0};
    static const double wk[8] = {0.022935322010529224963732008058970, 0.063092092629978553290700663189204,
                                 0.104790010322250183839876322541518, 0.140653259715525918745189590510238,
                                 0.169004726639267902826583426598550, 0.190350578064785409913256402421014,
                                 0.204432940075298892414161999234649, 0.209482141084727828012999174891714};
    static const double wg[4] = {0.129484966168869693270611432679082, 0.279705391489276667901467771423780,
                                 0.381830050505118944950369775488975, 0.417959183673469387755102040816327};
    const double c = (lo + hi) / 2.0, h = (hi - lo) / 2.0;
    const double fc = f(c);
    double rk = fc * wk[7], rg = fc * wg[3];
    for (int i = 0; i < 7; ++i) {
        const double v = f(c - h * xk[i]) + f(c + h * xk[i]);
        rk += wk[i] * v;
        if (i % 2 == 1) rg += wg[i / 2] * v;
    }
    err = std::fabs((rk - rg) * h);
    return rk * h;
}

template <class F>
double nct_adapt(F f, double lo, double hi, double tol, int depth)
{
    double err;
    const double r = nct_gk15(f, lo, hi, err);
    if (err <= tol || depth >= 40) return r;
    const double mid = (lo + hi) / 2.0;
    return nct_adapt(f, lo, mid, tol / 1.4, depth + 1) + nct_adapt(f, mid, hi, tol / 1.4, depth + 1);
}

// The integral, or -1 when it cannot be placed (no finite peak).
double nct_integral(nct_what w, double df, double np, double t)
{
    const double a = df / 2.0;
    auto L = [&](double u) { return nct_ln_integrand(w, a, np, t, u); };
    // S concentrates at 1 within some 1/sqrt(2 df); the normal factor moves
    // the mode by at most a few widths of either.
    double lo = -40.0, hi = 12.0;
    const double g = 0.6180339887498949;
    double x1 = hi - g * (hi - lo), x2 = lo + g * (hi - lo), f1 = L(x1), f2 = L(x2);
    for (int i = 0; i < 200 && hi - lo > 1e-13 * (1.0 + std::fabs(lo)); ++i) {
        if (f1 < f2) {
            lo = x1, x1 = x2, f1 = f2;
            x2 = lo + g * (hi - lo), f2 = L(x2);
        } else {
            hi = x2, x2 = x1, f2 = f1;
            x1 = hi - g * (hi - lo), f1 = L(x1);
        }
    }
    const double m = f1 > f2 ? x1 : x2, Lm = std::fmax(f1, f2);
    if (!std::isfinite(Lm)) return -1.0;
    // A width from the curvature, then the ends where the integrand has
    // fallen by e^-60.
    double h = 1e-3 / std::sqrt(1.0 + a);
    double c2 = (L(m + h) + L(m - h) - 2.0 * Lm) / (h * h);
    double sd = c2 < 0.0 ? 1.0 / std::sqrt(-c2) : 1.0;
    if (!(sd > 0.0) || !std::isfinite(sd)) sd = 1.0;
    auto end = [&](double dir) {
        double step = sd, u = m;
        for (int i = 0; i < 200; ++i) {
            u = m + dir * step;
            if (u < -60.0 || u > 20.0 || !(L(u) > Lm - 60.0)) break;
            step *= 1.5;
        }
        return std::fmin(20.0, std::fmax(-60.0, u));
    };
    const double ulo = end(-1.0), uhi = end(1.0);
    auto f = [&](double u) {
        const double v = L(u) - Lm;
        return v > -745.0 ? std::exp(v) : 0.0;
    };
    const double tol = 1e-15 * sd;
    double r = nct_adapt(f, ulo, m, tol, 0) + nct_adapt(f, m, uhi, tol, 0);
    const double lr = std::log(r) + Lm;
    if (!std::isfinite(lr)) return lr < 0.0 ? 0.0 : -1.0;
    return lr < -745.0 ? 0.0 : std::exp(lr);
}

// The library's value where it holds, the integral where it does not: its
// tails below 1e-6 are formed with an absolute error near 1e-17 (a
// complement, or a difference of two cdfs for the density) and may keep no
// digit at all. The integral needs df from 1 on, where S has its mass
// within the range of u it searches; below that the library's value stands.
double nct_checked(nct_what w, double df, double np, double t, double lib)
{
    if (np != 0.0 && df >= 1.0 && !(lib >= 1e-6)) {
        const double r = nct_integral(w, df, np, t);
        if (r >= 0.0) return dist_cap(r);
    }
    return nc_prob(lib);
}

}  // namespace

double dist_nt(double df, double np, double t)
{
    if (nc_bad3(df, np, t)) return DIST_MV;
    if (!(df >= 1e-100 && df <= 1e10) || !(np >= -1000.0 && np <= 1000.0) || t < -8e307 || t > 8e307) return DIST_MV;
    return nct_checked(nct_what::lower, df, np, t, nc_guard([&] { return boost::math::cdf(nc_t(df, np), t); }));
}

double dist_nttail(double df, double np, double t)
{
    if (nc_bad3(df, np, t)) return DIST_MV;
    if (!(df >= 1e-100 && df <= 1e10) || !(np >= -1000.0 && np <= 1000.0) || t < -8e307 || t > 8e307) return DIST_MV;
    return nct_checked(nct_what::upper, df, np, t,
                       nc_guard([&] { return boost::math::cdf(boost::math::complement(nc_t(df, np), t)); }));
}

double dist_ntden(double df, double np, double t)
{
    if (nc_bad3(df, np, t)) return DIST_MV;
    if (!(df >= 1e-100 && df <= 1e10) || !(np >= -1000.0 && np <= 1000.0) || t < -8e307 || t > 8e307) return DIST_MV;
    if (std::fabs(t) > 1e100) return 0.0;
    return nct_checked(nct_what::density, df, np, t, nc_guard([&] { return boost::math::pdf(nc_t(df, np), t); }));
}

// The quantiles: a negative value is a legitimate quantile, so the library's
// failure is told apart by the guard itself, not by the sign.
namespace {

template <class F>
double nc_quantile(F f)
{
    try {
        double r = f();
        return std::isfinite(r) ? dist_cap(r) : DIST_MV;
    } catch (...) {
        return DIST_MV;
    }
}

}  // namespace

double dist_invnt(double df, double np, double p)
{
    if (nc_bad3(df, np, p)) return DIST_MV;
    if (!(df >= 1.0 && df <= 1e6) || !(np >= -1000.0 && np <= 1000.0)) return DIST_MV;
    if (np == 0.0) return dist_invt(df, p);
    if (!(p >= 1e-8 && p <= 1.0 - 1e-8)) return DIST_MV;
    return nc_quantile([&] { return boost::math::quantile(nc_t(df, np), p); });
}

double dist_invnttail(double df, double np, double p)
{
    if (nc_bad3(df, np, p)) return DIST_MV;
    if (!(df >= 1.0 && df <= 1e6) || !(np >= -1000.0 && np <= 1000.0)) return DIST_MV;
    if (!(p >= 1e-8 && p <= 1.0 - 1e-8)) return DIST_MV;
    return nc_quantile([&] { return boost::math::quantile(boost::math::complement(nc_t(df, np), p)); });
}

double dist_npnt_solve(double df, double t, double p)
{
    static const double probes[] = {-500, -100, -50, -10, -5, 5, 10, 50, 100, 500, 1000};
    auto G = [&](double np) { return dist_nt(df, np, t); };
    return dist_probe_solve(G, p, -1000.0, probes, 11, 1e-15, 100);
}

double dist_npnt(double df, double t, double p)
{
    if (nc_bad3(df, t, p)) return DIST_MV;
    if (!(df >= 1e-100 && df <= 1e8) || t < -8e307 || t > 8e307) return DIST_MV;
    if (!(p >= 1e-8 && p <= 1.0 - 1e-8)) return DIST_MV;
    return dist_npnt_solve(df, t, p);
}

double dist_t(double df, double t)
{
    if (nc_bad3(df, t, 0.0)) return DIST_MV;
    if (!(df >= 2e-10 && df <= 2e17) || t < -8e307 || t > 8e307) return DIST_MV;
    return nc_prob(nc_guard([&] { return boost::math::cdf(boost::math::students_t_distribution<double>(df), t); }));
}
