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

double dist_nt(double df, double np, double t)
{
    if (nc_bad3(df, np, t)) return DIST_MV;
    if (!(df >= 1e-100 && df <= 1e10) || !(np >= -1000.0 && np <= 1000.0) || t < -8e307 || t > 8e307) return DIST_MV;
    return nc_prob(nc_guard([&] { return boost::math::cdf(nc_t(df, np), t); }));
}

double dist_nttail(double df, double np, double t)
{
    if (nc_bad3(df, np, t)) return DIST_MV;
    if (!(df >= 1e-100 && df <= 1e10) || !(np >= -1000.0 && np <= 1000.0) || t < -8e307 || t > 8e307) return DIST_MV;
    return nc_prob(nc_guard([&] { return boost::math::cdf(boost::math::complement(nc_t(df, np), t)); }));
}

double dist_ntden(double df, double np, double t)
{
    if (nc_bad3(df, np, t)) return DIST_MV;
    if (!(df >= 1e-100 && df <= 1e10) || !(np >= -1000.0 && np <= 1000.0) || t < -8e307 || t > 8e307) return DIST_MV;
    if (std::fabs(t) > 1e100) return 0.0;
    return nc_prob(nc_guard([&] { return boost::math::pdf(nc_t(df, np), t); }));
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
