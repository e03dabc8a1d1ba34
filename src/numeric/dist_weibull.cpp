/*
 * Computes distribution functions, densities and quantiles for the Weibull in two
 * parameterizations, the exponential and the logistic. The Weibull entry points only choose flags
 * for four shared kernels: ph selects r = b (x-g)^a instead of ((x-g)/b)^a, and everything after r
 * is common to both forms. Arguments are screened first, and a failed screen gives DIST_MV.
 * DIST_MV also serves as a magnitude limit: an exponent at or above it means a saturated
 * probability, not a missing one.
 */
#include "numeric/dist_weibull.h"

#include <cmath>

#include "numeric/dist_common.h"
#include "numeric/elementary.h"

namespace {


bool weib_out_of_range(double v) { return v < DIST_MINDOUBLE || v > DIST_MAXDOUBLE; }

// The common screen of the Weibull kernels (the variable is checked by the
// caller: x for the distribution functions, p for the inverses).
bool weib_bad_params(double a, double b, double g)
{
    if (dist_bad(a) || dist_bad(b) || dist_bad(g)) return true;
    if (weib_out_of_range(g)) return true;
    return a <= 0.0 || a > DIST_MAXDOUBLE || b <= 0.0 || b > DIST_MAXDOUBLE;
}

bool weib_bad_x(double x) { return dist_bad(x) || weib_out_of_range(x); }

// ((x-g)/b)^a, taking the logarithms apart where d/b would leave the normal
// range; d > 0.
double weib_term_scale(double a, double b, double d)
{
    // Each product is formed only on the side where it cannot itself leave the range: b *
    // DIST_TINY for b >= 1, b * DIST_MAXDOUBLE for b <= 1.
    if ((b >= 1.0 && d < b * DIST_TINY) || (b <= 1.0 && d > b * DIST_MAXDOUBLE))
        return num_exp(a * (num_log(d) - num_log(b)));
    return num_exp(a * num_log(d / b));
}

// b (x-g)^a.
double weib_term_ph(double a, double b, double d) { return num_exp(a * num_log(d) + num_log(b)); }

// 1 - exp(-r), by the series where the subtraction would lose digits.
double weib_one_minus_exp(double r)
{
    // At r = 0.01 the first dropped term, r^7/5040, is about 2e-18. For r = 1e-10 the plain
    // subtraction would keep only some six digits.
    if (r > 0.01) return 1.0 - num_exp(-r);
    double r2 = r * r, r3 = r2 * r, r4 = r3 * r, r5 = r4 * r, r6 = r5 * r;
    return r - r2 / 2.0 + r3 / 6.0 - r4 / 24.0 + r5 / 120.0 - r6 / 720.0;
}

// With a = 2, b = 2, g = 1 and x = 5, d is 4; the scale form gives r = 4 and a probability of
// 0.9817, the ph form r = 32.
double weib_cdf(double a, double b, double g, double x, bool ph)
{
    if (weib_bad_params(a, b, g) || weib_bad_x(x)) return DIST_MV;
    if (x <= g) return 0.0;
    double d = x - g;
    double r = ph ? weib_term_ph(a, b, d) : weib_term_scale(a, b, d);
    if (!std::isfinite(r)) return DIST_MV;
    if (r >= DIST_MV) return 1.0;
    if (!ph && r < DIST_TINY) return 0.0;
    return dist_cap(weib_one_minus_exp(r));
}

double weib_tail(double a, double b, double g, double x, bool ph)
{
    if (weib_bad_params(a, b, g) || weib_bad_x(x)) return DIST_MV;
    if (x <= g) return 1.0;
    double d = x - g;
    double r = ph ? weib_term_ph(a, b, d) : weib_term_scale(a, b, d);
    if (!std::isfinite(r)) return DIST_MV;
    if (r >= DIST_MV) return 0.0;
    if (!ph && r < DIST_TINY) return 1.0;
    // Taken directly rather than as one minus the cdf, which would round to 0 at r = 50 where the
    // tail is about 2e-22.
    return dist_cap(num_exp(-r));
}

double weib_den(double a, double b, double g, double x, bool ph)
{
    if (weib_bad_params(a, b, g) || weib_bad_x(x)) return DIST_MV;
    if (x < g) return 0.0;
    // At the origin the density is finite and positive only for a = 1; it is 0 for a > 1 and
    // unbounded for a < 1, hence missing.
    if (x == g) {
        if (a == 1.0) return dist_cap(ph ? b : 1.0 / b);
        return a > 1.0 ? 0.0 : DIST_MV;
    }
    double d = x - g;
    if (a == 1.0) return dist_cap(ph ? b * num_exp(-d * b) : num_exp(-d / b) / b);
    double r = ph ? weib_term_ph(a, b, d) : weib_term_scale(a, b, d);
    if (!std::isfinite(r)) return DIST_MV;
    if (r >= DIST_MV) return 0.0;
    double e = num_exp(-r);
    if (e == 0.0 || r == 0.0) return 0.0;
    // In both forms dr/dx = a r / d, so one expression serves. With a = 2, r = 4 and d = 4 it is 2
    // exp(-4), about 0.0366.
    return dist_cap(a * r * e / d);
}

// ln(1 - p) for 0 < p < 1.
double weib_ln_complement(double p) { return p <= 0.001 ? num_log1m(p) : num_log(1.0 - p); }

// L is the logarithm of the upper tail probability, so -L is the r of the forward functions, and
// solving for x gives g + b (-L)^(1/a), or g + (-L/b)^(1/a) for ph. With a = 2, b = 2, g = 1 and L
// = -4 the scale form returns 5. For a tail probability L is simply ln p, which avoids forming 1 -
// p.
double weib_inv(double a, double b, double g, double p, bool ph, bool tail)
{
    if (weib_bad_params(a, b, g) || dist_bad(p)) return DIST_MV;
    if (!(p > 0.0 && p < 1.0)) return DIST_MV;
    double L = tail ? num_log(p) : weib_ln_complement(p);
    if (dist_missing(L)) return DIST_MV;
    if (!ph) {
        if (a == 1.0) return dist_cap(g - b * L);
        double v = num_exp(num_log(-L) / a);
        if (!std::isfinite(v) || v >= DIST_MV) return DIST_MV;
        return dist_cap(g + b * v);
    }
    if (a == 1.0) return dist_cap(g - L / b);
    double q = -L;
    double lq = ((b >= 1.0 && q < b * DIST_TINY) || (b <= 1.0 && q > b * DIST_MAXDOUBLE))
                    ? num_log(q) - num_log(b)
                    : num_log(q / b);
    if (dist_missing(lq)) return DIST_MV;
    double v = num_exp(lq / a);
    if (!std::isfinite(v) || v >= DIST_MV) return DIST_MV;
    return dist_cap(g + v);
}

// A negative x is refused here, whereas the Weibull kernels return 0 or 1 below the origin. The
// inverses pass x = 0 to screen b alone.
bool expo_bad(double b, double x)
{
    if (dist_bad(b) || dist_bad(x)) return true;
    return b <= 0.0 || b > DIST_MAXDOUBLE || x < 0.0 || x > DIST_MAXDOUBLE;
}

bool logi_bad(double m, double s, double x)
{
    if (dist_bad(m) || dist_bad(s) || dist_bad(x)) return true;
    return weib_out_of_range(m) || weib_out_of_range(x) || s <= 0.0;
}

// The cdf passes u = (m - x)/s and the tail its negative, so a small tail is not lost by
// subtracting from 1: 40 scales above m it is still about 4e-18.
double logi_cdf_of(double u)  // 1/(1 + exp(u))
{
    double e = num_exp(u);
    if (!std::isfinite(e)) return DIST_MV;
    if (e >= DIST_MV) return 0.0;
    return dist_cap(1.0 / (e + 1.0));
}

// By symmetry the tail quantile only flips the sign: m = 0, s = 2 and p = 0.75 give 2.197 for the
// cdf and -2.197 for the tail.
double logi_inv(double m, double s, double p, double sign)
{
    if (logi_bad(m, s, 0.0) || dist_bad(p)) return DIST_MV;
    if (p <= 0.0 || p >= 1.0 || p < DIST_TINY) return DIST_MV;
    double L = num_log(p / (1.0 - p));
    if (!std::isfinite(L) || L >= DIST_MV) return DIST_MV;
    return dist_cap(m + sign * s * L);
}

}  // namespace

// Cut off after six terms, so p must be small: at 0.001 the first dropped term is near 1e-22, but
// at 0.5 the sum is -0.6911 against a true -0.6931.
double num_log1m(double p)
{
    if (!(p < 1.0)) return DIST_MV;
    double p2 = p * p, p3 = p2 * p, p4 = p3 * p, p5 = p4 * p, p6 = p5 * p;
    return -(p + p2 / 2.0 + p3 / 3.0 + p4 / 4.0 + p5 / 5.0 + p6 / 6.0);
}

double dist_weibull(double a, double b, double g, double x) { return weib_cdf(a, b, g, x, false); }
double dist_weibulltail(double a, double b, double g, double x) { return weib_tail(a, b, g, x, false); }
double dist_weibullden(double a, double b, double g, double x) { return weib_den(a, b, g, x, false); }
double dist_invweibull(double a, double b, double g, double p) { return weib_inv(a, b, g, p, false, false); }
double dist_invweibulltail(double a, double b, double g, double p) { return weib_inv(a, b, g, p, false, true); }

double dist_weibullph(double a, double b, double g, double x) { return weib_cdf(a, b, g, x, true); }
double dist_weibullphtail(double a, double b, double g, double x) { return weib_tail(a, b, g, x, true); }
double dist_weibullphden(double a, double b, double g, double x) { return weib_den(a, b, g, x, true); }
double dist_invweibullph(double a, double b, double g, double p) { return weib_inv(a, b, g, p, true, false); }
double dist_invweibullphtail(double a, double b, double g, double p) { return weib_inv(a, b, g, p, true, true); }

double dist_exponential(double b, double x)
{
    if (expo_bad(b, x)) return DIST_MV;
    // These two tests come before the division because x / b could overflow for a small b or
    // underflow for a large one.
    if (b < 1.0 && x > b * DIST_MAXDOUBLE) return 1.0;
    if (b > 1.0 && x < b * DIST_TINY) return 0.0;
    double r = x / b;
    if (!std::isfinite(r)) return DIST_MV;
    if (r >= DIST_MV) return 1.0;
    return dist_cap(weib_one_minus_exp(r));
}

double dist_exponentialtail(double b, double x)
{
    if (expo_bad(b, x)) return DIST_MV;
    return dist_cap(num_exp(-(x / b)));
}

double dist_exponentialden(double b, double x)
{
    if (expo_bad(b, x)) return DIST_MV;
    return dist_cap(num_exp(-(x / b)) / b);
}

double dist_invexponential(double b, double p)
{
    if (expo_bad(b, 0.0) || dist_bad(p) || !(p > 0.0 && p < 1.0)) return DIST_MV;
    double L = weib_ln_complement(p);
    if (dist_missing(L)) return DIST_MV;
    return dist_cap(-b * L);
}

double dist_invexponentialtail(double b, double p)
{
    if (expo_bad(b, 0.0) || dist_bad(p) || !(p > 0.0 && p < 1.0)) return DIST_MV;
    return dist_cap(-b * num_log(p));
}

double dist_logistic(double m, double s, double x)
{
    if (logi_bad(m, s, x)) return DIST_MV;
    return logi_cdf_of((m - x) / s);
}

double dist_logistictail(double m, double s, double x)
{
    if (logi_bad(m, s, x)) return DIST_MV;
    return logi_cdf_of((x - m) / s);
}

double dist_logisticden(double m, double s, double x)
{
    if (logi_bad(m, s, x)) return DIST_MV;
    // The density is symmetric about m, so using the distance keeps z at or below 0 and exp(z) at
    // or below 1.
    double dev = std::fabs(x - m);
    if (s < 1.0 && dev > s * DIST_MAXDOUBLE) return 0.0;
    double z = -dev / s;
    if (!std::isfinite(z)) return DIST_MV;
    // Here 1 + e equals 1 in double precision, and dividing by s inside the exponent keeps results
    // that exp(z) alone would lose: z = -750 with s = 1e-20 gives about exp(-704), not 0.
    if (z < -709.0) return dist_cap(num_exp(z - num_log(s)));
    double e = num_exp(z);
    return dist_cap(e / (s * (1.0 + e) * (1.0 + e)));
}

double dist_invlogistic(double m, double s, double p) { return logi_inv(m, s, p, 1.0); }
double dist_invlogistictail(double m, double s, double p) { return logi_inv(m, s, p, -1.0); }
