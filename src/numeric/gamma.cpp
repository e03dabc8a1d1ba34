/*
 * Evaluates ln |gamma|, its first two derivatives and some Stirling helpers by closed forms and
 * short series, keeping no state between calls. Log-gamma, digamma and trigamma share one plan:
 * reflection carries arguments on the far left to the positive side, recurrences shift moderate
 * ones into a short interval where an approximation holds, and large ones take an asymptotic
 * series. The reflection branches call their own function again and test for . before using the
 * result. The last three functions rearrange differences of large, nearly equal terms so that the
 * leading parts cancel algebraically where they can.
 */
#include "numeric/gamma.h"

#include <cmath>

#include "core/missing.h"
#include "numeric/elementary.h"

namespace {

constexpr double lg_mv = MV_SYS;
constexpr double lg_pi = 3.14159265358979323846;
constexpr double lg_ln_pi = 1.1447298858494002;
constexpr double lg_ln_sqrt_2pi = 0.9189385332046728;
constexpr double lg_lngamma_max = 2.556348e305;  // ln gamma overflows beyond
constexpr double lg_euler = 0.5772156649015329;

// Stirling correction for 13 <= x < 1000, in 1/x^2.
constexpr double lg_stirling[] = {
    8.11614167470508450300E-4, -5.95061904284301438324E-4, 7.93650340457716943945E-4,
    -2.77777777730099687205E-3, 8.33333333333331927722E-2,
};
// Rational approximation of ln gamma(2 + x) - ... on [0, 1).
constexpr double lg_num[] = {
    -1.37825152569120859100E3, -3.88016315134637840924E4, -3.31612992738871184744E5,
    -1.16237097492762307383E6, -1.72173700820839662146E6, -8.53555664245765465627E5,
};
constexpr double lg_den[] = {
    -3.51815701436523470549E2, -1.70642106651881159223E4, -2.20528590553854454839E5,
    -1.13933444367982507207E6, -2.53252307177582951285E6, -2.01889141433532773231E6,
};

// zeta(2n+1) - 1 and n (zeta(2n+1) - 1), n = 1..9, as used by the series of
// digamma and trigamma near 1 (12 decimals, as stored).
constexpr double lg_zeta_c[] = {0.20205690316,  0.036927755143, 0.008349277382,
                               0.002008392826, 0.000494188604, 0.000122713348,
                               0.000030588236, 0.000007637198, 0.000001908213};
constexpr double lg_zeta_d[] = {0.20205690316,  0.073855510287, 0.025047832146,
                               0.008033571304, 0.00247094302,  0.00073628008,
                               0.00021411765,  0.000061097581, 0.000017173914};

bool lg_is_integer(double x) { return x == std::trunc(x); }

}  // namespace

// c must hold N + 1 entries, highest power first: the six of lg_num go with N = 5.
double num_poly_eval(const double* c, int N, double x)
{
    double r = c[0];
    for (int i = 1; i <= N; ++i) r = r * x + c[i];
    return r;
}

// c holds N entries, and N must be at least 1 because c[0] is read unconditionally; the six of
// lg_den go with N = 6.
double num_poly_eval_monic(const double* c, int N, double x)
{
    double r = x + c[0];
    for (int i = 1; i < N; ++i) r = r * x + c[i];
    return r;
}

double num_lngamma_core(double x)
{
    // The negated comparison also catches NaN, which x >= lg_mv would let through.
    if (!(x < lg_mv)) return lg_mv;
    if (x < -34.0) {
        // Reflection: |gamma(-q)| = pi / (q |sin(pi q)| gamma(q)), so the result follows from w at
        // the positive q. An integer q is a pole.
        double q = -x;
        double w = num_lngamma_core(q);
        if (w == lg_mv) return lg_mv;
        double p = std::floor(q);
        if (p == q) return lg_mv;
        double z = q - p;
        // z becomes the distance from q to the nearest integer, which leaves |sin(pi q)| unchanged
        // but keeps the sine's argument within pi/2. For q = 40.7, z goes from 0.7 to 0.3.
        if (z > 0.5) {
            p += 1.0;
            z = p - q;
        }
        z = q * std::sin(lg_pi * z);
        if (z == 0.0) return lg_mv;
        return lg_ln_pi - std::log(z) - w;
    }
    // Shifts x into [2, 3) by gamma(x + 1) = x gamma(x), gathering the factors in z. For x = 5.5,
    // u runs 4.5, 3.5, 2.5 and z ends at 39.375, so the result is ln 39.375 + ln gamma(2.5).
    // Taking u as x + p each time keeps rounding from building up.
    if (x < 13.0) {
        double z = 1.0;
        double p = 0.0;
        double u = x;
        while (u >= 3.0) {
            p -= 1.0;
            u = x + p;
            z *= u;
        }
        while (u < 2.0) {
            // Zero and the negative integers, the poles, arrive here; the test must precede the
            // division.
            if (u == 0.0) return lg_mv;
            z /= u;
            p += 1.0;
            u = x + p;
        }
        if (z < 0.0) z = -z;
        if (u == 2.0) return std::log(z);
        // Makes y equal to u - 2, the offset in [0, 1) that the rational approximation takes.
        p -= 2.0;
        double y = x + p;
        double r = y * num_poly_eval(lg_num, 5, y) / num_poly_eval_monic(lg_den, 6, y);
        return std::log(z) + r;
    }
    if (x > lg_lngamma_max) return lg_mv;
    double q = (x - 0.5) * std::log(x) - x + lg_ln_sqrt_2pi;
    // From x near 1.28e305 on, ln gamma itself passes the largest double
    // below . : the overflow starts there, not at the tail of the kernel's
    // range.
    if (!(q < lg_mv)) return lg_mv;
    // The next term, 1/(12 x), is below 1e-9 here while q exceeds 1e9, so adding it could not
    // change the double.
    if (x > 1.0e8) return q;
    double p = 1.0 / (x * x);
    if (x >= 1000.0)
        q += ((7.9365079365079365079365e-4 * p - 2.7777777777777777777778e-3) * p +
              0.0833333333333333333333) /
             x;
    else
        q += num_poly_eval(lg_stirling, 4, p) / x;
    return q;
}

double num_lngamma(double x)
{
    if (!(x < lg_mv) || x < -2147483648.0) return lg_mv;
    if (x == 1.0 || x == 2.0) return 0.0;
    return num_lngamma_core(x);
}

double num_lnfactorial_ml(double n)
{
    // The upper limit stays below the point where the kernel overflows, so an accepted n gives a
    // finite result.
    if (!(n >= 0.0 && n <= 1e304) || std::floor(n) != n) return lg_mv;
    return num_lngamma_core(n + 1.0);
}

double num_digamma(double x)
{
    if (!(x < lg_mv) || x == 0.0) return lg_mv;
    if (x < 0.0 && (lg_is_integer(x) || x < -10000000.0)) return lg_mv;
    // Reflection: psi(x) = psi(1 - x) - pi / tan(pi x). Since 1 - x is above 0.5, the inner call
    // does not reflect again.
    if (x < 0.5) {
        double r = num_digamma(1.0 - x);
        double t = num_tan(lg_pi * x);
        if (r == lg_mv || t == lg_mv || t == 0.0) return lg_mv;
        return r - lg_pi / t;
    }
    if (x <= 1.5) {
        double z = x - 1.0;
        // The general formula below subtracts terms that grow like 1/z and divides by zero at z =
        // 0, so a Taylor series about 1 takes over here.
        if (std::fabs(z) <= 0.001)
            return (z / x - lg_euler) +
                   z * (0.644934066848 - z * (0.20205690316 - 0.082323233711 * z));
        double z2 = z * z;
        double s = 0.5 / z + (1.0 - lg_euler) - 0.5 * lg_pi / std::tan(lg_pi * z) - 1.0 / (1.0 - z2);
        double zn = z2;
        for (double c : lg_zeta_c) {
            s -= c * zn;
            zn *= z2;
        }
        return s;
    }
    // Must come before the next branch: for x = 1.7 that one would get m = 0 and call itself with
    // the same x forever.
    if (x < 2.5) return num_digamma(x - 1.0) + 1.0 / (x - 1.0);
    if (x <= 10.0) {
        // Steps down to y in [1, 2) and adds the reciprocals back. For x = 7.3, m = 6 and y = 1.3,
        // and the sum runs from 1/1.3 to 1/6.3.
        double m = std::trunc(x) - 1.0;
        double y = x - m;
        double s = num_digamma(y);
        for (double k = 0.0; k < m; k += 1.0) s += 1.0 / (y + k);
        return s;
    }
    double t = 1.0 / (x * x);
    return (std::log(x) - 0.5 / x) -
           0.083333333333 * t *
               (1.0 - t * (0.1 - t * (0.047619047619 - t * (0.05 - 0.090909090909 * t))));
}

double num_trigamma(double x)
{
    if (!(x < lg_mv)) return lg_mv;
    // Near 0 the result is about 1/x^2, already 1e306 at this limit; anything closer gives .
    // before the square can overflow.
    if (x >= 0.0 && x < 1e-153) return lg_mv;
    if (x < 0.0 && (x > -1e-153 || lg_is_integer(x) || x < -10000000.0)) return lg_mv;
    // Reflection: psi'(x) = (pi / sin(pi x))^2 - psi'(1 - x).
    if (x < 0.5) {
        double s = num_sin(lg_pi * x);
        double r = num_trigamma(1.0 - x);
        if (s == lg_mv || r == lg_mv || s == 0.0) return lg_mv;
        double q = lg_pi / s;
        return q * q - r;
    }
    if (x <= 1.5) {
        double z = x - 1.0;
        if (std::fabs(z) <= 0.001)
            return 1.0 / (x * x) + 0.644934066848 -
                   z * (0.404113806319 - z * (0.246969701133 - 0.147711020573 * z));
        double s = lg_pi / std::sin(lg_pi * z);
        double z2 = z * z;
        double w = 1.0 - z2;
        double r = 0.5 * s * s - 0.5 / z2 - 2.0 * z / (w * w);
        double zn = z;
        for (double d : lg_zeta_d) {
            r -= 2.0 * d * zn;
            zn *= z2;
        }
        return r;
    }
    // As in num_digamma, this step has to precede the m-based one, which would not reduce an x
    // between 1.5 and 2.
    if (x < 2.5) {
        double y = x - 1.0;
        return num_trigamma(y) - 1.0 / (y * y);
    }
    if (x <= 10.0) {
        double m = std::trunc(x) - 1.0;
        double r = num_trigamma(x - m);
        for (double i = 1.0; i <= m; i += 1.0) {
            double y = x - i;
            r -= 1.0 / (y * y);
        }
        return r;
    }
    double u = 1.0 / x;
    double t = u * u;
    return u * (1.0 + 0.5 * u +
                0.166666666667 * t *
                    (1.0 - t * (0.2 - t * (0.142857142857 - t * (0.2 - 0.454545454545 * t)))));
}

namespace {

// B_2j / (2j (2j - 1)) for j = 1 to 20: the coefficients of Stirling's
// series in 1/x^(2j-1).
constexpr double lg_bern[20] = {
    1.0 / 6.0 / 2.0,
    -1.0 / 30.0 / 12.0,
    1.0 / 42.0 / 30.0,
    -1.0 / 30.0 / 56.0,
    5.0 / 66.0 / 90.0,
    -691.0 / 2730.0 / 132.0,
    7.0 / 6.0 / 182.0,
    -3617.0 / 510.0 / 240.0,
    43867.0 / 798.0 / 306.0,
    -174611.0 / 330.0 / 380.0,
    854513.0 / 138.0 / 462.0,
    -236364091.0 / 2730.0 / 552.0,
    8553103.0 / 6.0 / 650.0,
    -23749461029.0 / 870.0 / 756.0,
    8615841276005.0 / 14322.0 / 870.0,
    -7709321041217.0 / 510.0 / 992.0,
    2577687858367.0 / 6.0 / 1122.0,
    -26315271553053477373.0 / 1919190.0 / 1260.0,
    2929993913841559.0 / 6.0 / 1406.0,
    -261082718496449122051.0 / 13530.0 / 1560.0,
};

}  // namespace

// The ln sqrt(2 pi) terms of the two Stirling formulas cancel, and the loop adds the difference of
// their correction series. b must be large enough for 20 terms of an asymptotic series to be
// accurate.
double num_lngamma_ratio(double a, double b)
{
    double ab = a + b;
    // ln((a + b)/b) as ln(1 + a/b), which keeps its digits when a is small beside b.
    double r = a * num_log(ab) - a + (b - 0.5) * std::log1p(a / b);
    double pab = 1.0 / ab, pb = 1.0 / b;  // (a+b)^(1-2j) and b^(1-2j), from j = 1
    double iab2 = pab * pab, ib2 = pb * pb;
    for (int j = 0; j < 20; ++j) {
        r += lg_bern[j] * (pab - pb);
        pab *= iab2, pb *= ib2;
    }
    return r;
}

double num_lngamma_corr(double x)
{
    // Below 10 the asymptotic series is too coarse, so the correction is found by direct
    // subtraction; the terms are still small enough there to lose little.
    if (x < 10.0) return num_lngamma(x) - ((x - 0.5) * std::log(x) - x + lg_ln_sqrt_2pi);
    double p = 1.0 / x, r = 0.0;
    const double ix2 = p * p;
    for (int j = 0; j < 20; ++j) {
        const double t = lg_bern[j] * p;
        r += t;
        // r needs no fabs: the first term, 1/(12 x), is positive and outweighs the rest for x >=
        // 10.
        if (std::fabs(t) < 1e-17 * r) break;
        p *= ix2;
    }
    return r;
}

double num_log1pmx(double u)
{
    if (std::fabs(u) > 0.25) return std::log1p(u) - u;
    // ln(1 + u) = 2 atanh(v) with v = u/(2 + u), and u - 2v = u v.
    const double v = u / (2.0 + u), v2 = v * v;
    // Sums v^3/3 + v^5/5 + ...; with |u| <= 0.25, |v| is at most 1/7, so each power is at least 49
    // times smaller than the one before.
    double s = 0.0, pw = v * v2;
    for (int k = 3; k < 80; k += 2) {
        const double t = pw / k;
        s += t;
        // The <= lets u = 0, where t and s are both 0, leave on the first pass with result 0.
        if (std::fabs(t) <= 1e-17 * std::fabs(s)) break;
        pw *= v2;
    }
    return 2.0 * s - u * v;
}
