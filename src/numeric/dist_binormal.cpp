#include "numeric/dist_binormal.h"

#include <cmath>

#include "numeric/dist_common.h"
#include "numeric/elementary.h"
#include "numeric/normal.h"

namespace {

constexpr double BN_TWOPI = 2.0 * 3.141592653589793;
constexpr int BN_MAX_TERMS = 30000;
// Probabilities below this are reported as 0: the cancellation between the
// angle term and the two series leaves nothing meaningful there.
constexpr double BN_TINY = 1e-15;

double bn_floor_tiny(double v) { return v < BN_TINY ? 0.0 : v; }

}  // namespace

double dist_owen_v_series(double x, double a, double scale)
{
    const double q = x * x / 2.0;
    // Near the start the Poisson factor 1 - e^-q S is still close to 1 and
    // the terms shrink only as a^(2n+1); the first terms must not stop the sum.
    int min_terms = 8.0 * q < 2147483647.0 ? static_cast<int>(8.0 * q) : 100;
    if (min_terms > 100) min_terms = 100;
    const double e = num_exp(-q);
    const double a2 = a * a;
    double s = (1.0 - e) * a;
    double poisson = 1.0, p = 1.0, t = a, sign = 1.0, odd = 1.0;
    for (int n = 1; n <= BN_MAX_TERMS; ++n) {
        if (e > 0.0) {
            p = p * q / n;
            poisson += p;
        }
        sign = -sign;
        t *= a2;
        odd += 2.0;
        double term = (1.0 - e * poisson) * sign * t / odd;
        s += term;
        if (std::fabs(term) < BN_TINY * std::fmax(scale, s) && n > min_terms) return s / BN_TWOPI;
    }
    return DIST_MV;
}

double dist_owen_v(double h, double lambda, double scale)
{
    if (h == 0.0 || lambda == 0.0) return 0.0;
    // T(h, a) is even in h and odd in a, so the difference takes the sign
    // of a = lambda/h.
    bool positive = true;
    if (h < 0.0 || lambda < 0.0) {
        positive = !(h > 0.0) && !(lambda > 0.0);
        h = std::fabs(h);
        lambda = std::fabs(lambda);
    }
    double v;
    if (lambda <= h) {
        v = dist_owen_v_series(h, lambda / h, scale);
    } else {
        // Past a = 1 the series converges slowly; T(h, a) + T(ah, 1/a)
        // is known in closed form, so sum the series of the reciprocal.
        v = dist_owen_v_series(lambda, h / lambda, scale);
        if (v != DIST_MV) v = (dist_normal(h) - 0.5) * (dist_normal(lambda) - 0.5) - v;
    }
    if (v == DIST_MV) {
        if (h < 1e-6 || lambda < 1e-6) return 0.0;
        return DIST_MV;
    }
    return positive ? v : -v;
}

double dist_binormal(double h, double k, double rho)
{
    if (dist_missing(rho) || dist_missing(h) || dist_missing(k)) return DIST_MV;
    const double d = num_sqrt(1.0 - rho * rho);
    if (d == DIST_MV) return DIST_MV;
    if (h < -8.0 || k < -8.0) return 0.0;
    if (h > 8.0 || k > 8.0 || rho == 1.0) return bn_floor_tiny(dist_normal(std::fmin(h, k)));
    if (rho == -1.0) {
        if (h + k <= 0.0) return 0.0;
        return bn_floor_tiny(dist_normal(h) + dist_normal(k) - 1.0);
    }
    const double ph = dist_normal(h), pk = dist_normal(k);
    const double angle = num_acos(rho);
    if (angle == DIST_MV) return DIST_MV;
    const double l = (ph + pk) * 0.5 - angle / BN_TWOPI;
    const double scale = std::fabs(l);
    const double t1 = dist_owen_v(h, (k - rho * h) / d, scale);
    if (t1 == DIST_MV) return DIST_MV;
    const double t2 = dist_owen_v(k, (h - rho * k) / d, scale);
    if (t2 == DIST_MV) return DIST_MV;
    return bn_floor_tiny(l + t1 + t2);
}
