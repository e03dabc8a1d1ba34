/*
 * Computes the density through its logarithm and the cumulative function as the sum of two normal
 * terms. The upper tail is the complement of the cumulative function, and both inverses solve that
 * same function for x, so its accuracy and its missing results carry through to them.
 */
#include "numeric/dist_igaussian.h"

#include <cmath>
#include <numbers>

#include "numeric/dist_common.h"
#include "numeric/elementary.h"
#include "numeric/normal.h"

namespace {

constexpr double IG_EPSDOUBLE = 0x1p-52;

bool ig_bad3(double m, double a, double x) { return dist_bad(m) || dist_bad(a) || dist_bad(x); }

// Missing, infinite, not a number or exactly 0.
bool ig_unusable(double v) { return dist_bad(v) || v == 0.0; }

// The shared screen of the inverses.
bool ig_inv_bad(double m, double a, double p)
{
    if (ig_bad3(m, a, p)) return true;
    if (p <= 0.0 || m <= 0.0 || a <= 0.0 || a > 1e8) return true;
    // The limits are symmetric in p and 1 - p, so the tail inverse can pass on 1 - p after the
    // same screen.
    return p >= 1.0 || p <= 1e-10 || 1.0 - p <= 1e-10;
}

}  // namespace

double dist_igaussianden(double m, double a, double x)
{
    if (ig_bad3(m, a, x)) return DIST_MV;
    if (x <= 0.0) return 0.0;
    if (m <= 0.0 || a <= 0.0) return DIST_MV;
    double L = num_log(a) / 2.0 - num_log(2.0 * std::numbers::pi) / 2.0 - 1.5 * num_log(x);
    if (x != m) {
        // The exponent a (x-m)^2 / (2 m^2 x) is formed from logarithms so that the squares cannot
        // overflow; m = 1, a = 1, x = 2 subtracts 0.25. At x = m the term is 0 and log(0) must be
        // avoided.
        L -= a * num_exp(2.0 * num_log(std::fabs(x - m)) - std::numbers::ln2 - 2.0 * num_log(m) - num_log(x));
    }
    if (dist_bad(L)) return DIST_MV;
    double d = num_exp(L);
    return dist_bad(d) ? DIST_MV : d;
}

double dist_lnigaussianden(double m, double a, double x)
{
    if (ig_bad3(m, a, x)) return DIST_MV;
    if (m <= 0.0 || a <= 0.0 || x <= 0.0) return DIST_MV;
    double d = dist_igaussianden(m, a, x);
    if (d > 0.0 && !dist_missing(d)) return num_log(d);
    // The density underflowed: its logarithm directly.
    double L = (num_log(a) - std::numbers::ln2 - num_log(std::numbers::pi) - 3.0 * num_log(x)) / 2.0 -
               a * (x - m) * (x - m) / (2.0 * m * m * x);
    return dist_cap(L);
}

double dist_igaussian(double m, double a, double x)
{
    if (ig_bad3(m, a, x)) return DIST_MV;
    if (m <= 0.0 || a <= 0.0) return DIST_MV;
    if (x <= 0.0) return 0.0;
    double e = num_sqrt(a / x);
    if (x != m) {
        double r1 = x / m - 1.0, r2 = x / m + 1.0;
        if (ig_unusable(e) || ig_unusable(r1) || ig_unusable(r2)) return DIST_MV;
        // exp(2a/m) alone can overflow while its normal factor is tiny, so the two are joined as
        // logarithms before num_exp.
        double ex = dist_lnnormal(-e * r2) + 2.0 * a / m;
        if (dist_bad(ex)) return DIST_MV;
        return dist_cap(dist_normal(r1 * e) + num_exp(ex));
    }
    // At x = m, r1 is 0, which the screen above would reject; the first term is then exactly 0.5
    // and r2 is 2.
    double ex = dist_lnnormal(-2.0 * e) + 2.0 * a / m;
    if (ig_unusable(ex)) return DIST_MV;
    return dist_cap(0.5 + num_exp(ex));
}

double dist_igaussiantail(double m, double a, double x)
{
    if (ig_bad3(m, a, x)) return DIST_MV;
    if (m <= 0.0 || a <= 0.0) return DIST_MV;
    if (x <= 0.0) return 1.0;
    double c = dist_igaussian(m, a, x);
    if (dist_missing(c)) return DIST_MV;
    double t = 1.0 - c;
    // Also turns a slightly negative difference into 0.
    return t <= IG_EPSDOUBLE ? 0.0 : t;
}

double dist_invigaussian_solve(double m, double a, double p)
{
    static const double probes[] = {1e-300, 1e-100, 1e-50, 1e-5, 1,     5,     10,    20,
                                    50,     100,    500,   1000, 5000,  1e4,   1e5,   1e10,
                                    1e50,   1e100,  1e150, 1e200, 1e250, 1e275, 1e300, 8e307};
    auto G = [&](double x) { return dist_igaussian(m, a, x); };
    // G(0) is 0, so the search starts below p and climbs the table. With m = a = 1, G(1) is about
    // 0.668, so p = 0.5 is bracketed between 1e-5 and 1. The count 24 must match the table.
    return dist_probe_solve(G, p, 0.0, probes, 24, 1e-15, 1000);
}

double dist_invigaussian(double m, double a, double p)
{
    if (ig_inv_bad(m, a, p)) return DIST_MV;
    return dist_invigaussian_solve(m, a, p);
}

double dist_invigaussiantail(double m, double a, double p)
{
    if (ig_inv_bad(m, a, p)) return DIST_MV;
    return dist_invigaussian_solve(m, a, 1.0 - p);
}
