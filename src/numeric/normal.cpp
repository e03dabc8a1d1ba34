/*
 * Evaluates the normal family by cutting the line at 0.67448975 and sqrt(32) and giving each piece
 * its own rational approximation. The tail helpers take y = |x| and return the area beyond it, so
 * dist_normal and dist_lnnormal restore the sign themselves. Below -37.519 the log version
 * switches to a continued fraction that never forms the tail itself. Domain tests are written as
 * negated comparisons, which makes a NaN fail them along with the missing values.
 */
#include "numeric/normal.h"

#include <cmath>

#include "core/missing.h"
#include "numeric/elementary.h"
#include "numeric/gamma.h"

namespace {

constexpr double nd_mv = MV_SYS;
constexpr double nd_sqrt_2pi = 2.5066282746310007;
constexpr double nd_ln_sqrt_2pi = 0.91893853320467274178;  // ln 2.5066282746310007
constexpr double nd_1_sqrt_2pi = 0.398942280401432677939946059934;
// Phi is 0.25 and 0.75 at plus and minus this bound, up to sign, so neither tail is small inside
// it and a sum around 0.5 costs no accuracy.
constexpr double nd_central = 0.67448975;
constexpr double nd_sqrt32 = 5.656854249492381;
constexpr double nd_tiny = 1.11e-16;

// Rational Chebyshev approximations of the normal integral (W. J. Cody):
// Phi on the central region, then the upper tail on the middle region and
// beyond sqrt(32).
constexpr double nd_a[5] = {2.2352520354606839287, 161.02823106855587881, 1067.6894854603709582,
                            18154.981253343561249, 0.065682337918207449113};
constexpr double nd_b[4] = {47.20258190468824187, 976.09855173777669322, 10260.932208618978205,
                            45507.789335026729956};
constexpr double nd_c[9] = {0.39894151208813466764, 8.8831497943883759412, 93.506656132177855979,
                            597.27027639480026226,  2494.5375852903726711, 6848.1904505362823326,
                            11602.651437647350124,  9842.7148383839780218, 1.0765576773720192317e-8};
constexpr double nd_d[8] = {22.266688044328115691, 235.38790178262499861, 1519.377599407554805,
                            6485.558298266760755,  18615.571640885098091, 34900.952721145977266,
                            38912.003286093271411, 19685.429676859990727};
constexpr double nd_p[6] = {0.21589853405795699,     0.1274011611602473639, 0.022235277870649807,
                            0.001421619193227893466, 2.9112874951168792e-5, 0.02307344176494017303};
constexpr double nd_q[5] = {1.28426009614491121, 0.468238212480865118, 0.0659881378689285515,
                            0.00378239633202758244, 7.29751555083966205e-5};

// Phi(x) for |x| <= 0.67448975.
inline double nd_phi_central(double x)
{
    double y = std::fabs(x);
    double xsq = y > nd_tiny ? x * x : 0.0;
    // The last element of nd_a is the leading coefficient and the others follow from the front;
    // nd_c and nd_p are laid out the same way. With xsq = 0 the quotient reduces to nd_a[3] /
    // nd_b[3], about 0.39894, the density at 0.
    double xnum = nd_a[4] * xsq, xden = xsq;
    for (int i = 0; i < 3; ++i) {
        xnum = (xnum + nd_a[i]) * xsq;
        xden = (xden + nd_b[i]) * xsq;
    }
    return 0.5 + x * (xnum + nd_a[3]) / (xden + nd_b[3]);
}

// exp(-y^2/2) without the rounding of y^2: y is split at a multiple of 1/16.
inline double nd_gauss(double y)
{
    // For y = 1.3, 20.8 truncates to 20 and xsq = 1.25, whose square is exact; del = 0.05 * 2.55 =
    // 0.1275, and the exponents -0.78125 and -0.06375 add up to -1.69/2.
    double xsq = std::trunc(y * 16.0) / 16.0;
    double del = (y - xsq) * (y + xsq);
    return std::exp(-xsq * xsq * 0.5) * std::exp(-del * 0.5);
}

// Q(y) for 0.67448975 < y <= sqrt(32).
inline double nd_tail_middle(double y)
{
    double xnum = nd_c[8] * y, xden = y;
    for (int i = 0; i < 7; ++i) {
        xnum = (xnum + nd_c[i]) * y;
        xden = (xden + nd_d[i]) * y;
    }
    return nd_gauss(y) * (xnum + nd_c[7]) / (xden + nd_d[7]);
}

// Q(y) for y > sqrt(32).
inline double nd_tail_far(double y)
{
    double xsq = 1.0 / (y * y);
    double xnum = nd_p[5] * xsq, xden = xsq;
    for (int i = 0; i < 4; ++i) {
        xnum = (xnum + nd_p[i]) * xsq;
        xden = (xden + nd_q[i]) * xsq;
    }
    // t corrects the leading term phi(y)/y and shrinks with 1/y^2.
    double t = xsq * (xnum + nd_p[4]) / (xden + nd_q[4]);
    return nd_gauss(y) * (nd_1_sqrt_2pi - t) / y;
}

}  // namespace

double dist_normal(double x)
{
    if (!(x < nd_mv)) return nd_mv;
    if (x == 0.0) return 0.5;
    double y = std::fabs(x);
    if (y <= nd_central) return nd_phi_central(x);
    double t;
    if (y <= nd_sqrt32) {
        t = nd_tail_middle(y);
    } else {
        // The cutoffs differ because a lower tail stays a normal double down to about 2e-308,
        // while 1 - t already rounds to 1 once t is below some 5e-17.
        if (x < -37.519) return 0.0;
        if (x >= 8.572) return 1.0;
        t = nd_tail_far(y);
    }
    // t is Phi itself for negative x and its complement for positive x: -1 gives 0.158655, 1 gives
    // 0.841345.
    return x < 0.0 ? t : 0.5 - t + 0.5;
}

double dist_lnnormal(double x)
{
    if (!(x < nd_mv)) return nd_mv;
    if (x == 0.0) return std::log(0.5);
    // From here on ln Phi lies closer to 0 than the smallest normal double.
    if (x > 38.0) return 0.0;
    // Further down the tail would drop out of the normal doubles and its logarithm would lose
    // digits.
    if (x < -37.519) return dist_lnnormal_tail(x);
    double y = std::fabs(x);
    if (y <= nd_central) return num_log(nd_phi_central(x));
    double t = y <= nd_sqrt32 ? nd_tail_middle(y) : nd_tail_far(y);
    if (x <= 0.0) return num_log(t);
    if (t >= 0.1) return std::log(1.0 - t);
    // ln(1 - t) = -t - t^2/2 - t^3/3 - ...: keeps every digit of a tiny t.
    double sum = 0.0, pw = t;
    // Since t < 0.1, each power gains at least one decimal digit, so the sum stops changing after
    // some 16 terms.
    for (int n = 1;; ++n) {
        double next = sum - pw / n;
        if (next == sum) break;
        sum = next;
        pw *= t;
    }
    return sum;
}

double dist_lnnormal_tail(double x)
{
    if (!(x < nd_mv)) return nd_mv;
    // Here x^2/2 is at least 5e17, where doubles are 64 apart; the omitted ln c + 0.92, about
    // 21.6, is below half of that.
    if (x < -1e9) return -x * x / 2.0;
    double c = std::fabs(x), d = c * c;
    // Mills' ratio Q(c)/phi(c) by the convergents P/Q of its continued
    // fraction, two steps back and one step back.
    double p2 = 1.0, q2 = c;
    // The starting ratios are 1/c and (c^2 + 2)/(c^3 + 3c), the first and third convergents of
    // 1/(c + 1/(c + 2/(c + ...))); each pass of the loop advances two more levels. For c = 40 they
    // are 0.025 and 0.0249844.
    double p1 = 2.0 + d, q1 = c * (3.0 + d);
    double r = p1 / q1;
    double r2 = 1.0 / c;
    if (r2 != r) {
        for (int n = 1;; ++n) {
            double b = 3.0 + d + 4.0 * n;
            double a = -(2.0 * n) * (2.0 * n + 1.0);
            double p = b * p1 + a * p2;
            double q = b * q1 + a * q2;
            // The recurrence is linear, so scaling both pairs alike leaves every ratio unchanged
            // and prevents overflow. p2 and q2 need no scaling because they are replaced just
            // below.
            if (q > 1e30) {
                p /= 1e30;
                q /= 1e30;
                p1 /= 1e30;
                q1 /= 1e30;
            }
            p2 = p1;
            q2 = q1;
            p1 = p;
            q1 = q;
            double ratio = p / q;
            // Comparing with r2 as well ends a ratio that flips between two neighbouring doubles,
            // which would otherwise loop forever.
            if (ratio == r || ratio == r2) break;
            r2 = r;
            r = ratio;
            if (!std::isfinite(r)) break;
        }
    }
    // Adds ln phi(c) to the log of Mills' ratio, so the result stays finite where the tail itself
    // would underflow.
    return std::log(r) - d / 2.0 - nd_ln_sqrt_2pi;
}

double dist_invnormal(double p)
{
    if (!(p > 0.0 && p < 1.0)) return nd_mv;
    double q = p - 0.5;
    if (std::fabs(q) <= 0.425) {
        // 0.180625 is 0.425 squared, so r runs from 0 at the edges of the central region to
        // 0.180625 at p = 0.5, where q = 0 makes the result exactly 0.
        double r = 0.180625 - q * q;
        return q *
               (((((((r * 2509.0809287301226727 + 33430.575583588128105) * r + 67265.770927008700853) * r +
                    45921.953931549871457) * r + 13731.693765509461125) * r + 1971.5909503065514427) * r +
                 133.14166789178437745) * r + 3.387132872796366608) /
               (((((((r * 5226.495278852545925 + 28729.085735721942674) * r + 39307.89580009271061) * r +
                    21213.794301586595867) * r + 5394.1960214247511077) * r + 687.1870074920579083) * r +
                 42.313330701600911252) * r + 1.0);
    }
    // Both outer regions work on the smaller tail, and the sign of q is put back at the end. p =
    // 0.975 has tail 0.025, so r = sqrt(3.6889) = 1.9206 and v comes to about 1.96. The switch at
    // r = 5 corresponds to a tail of exp(-25), about 1.4e-11.
    double r = q < 0.0 ? p : 1.0 - p;
    r = num_sqrt(-num_log(r));
    double v;
    if (r <= 5.0) {
        r -= 1.6;
        v = (((((((r * 7.7454501427834140764e-4 + 0.0227238449892691845833) * r + 0.24178072517745061177) * r +
                 1.27045825245236838258) * r + 3.64784832476320460504) * r + 5.7694972214606914055) * r +
              4.6303378461565452959) * r + 1.42343711074968357734) /
            (((((((r * 1.05075007164441684324e-9 + 5.475938084995344946e-4) * r + 0.0151986665636164571966) * r +
                 0.14810397642748007459) * r + 0.68976733498510000455) * r + 1.6763848301838038494) * r +
              2.05319162663775882187) * r + 1.0);
    } else {
        r -= 5.0;
        v = (((((((r * 2.01033439929228813265e-7 + 2.71155556874348757815e-5) * r + 0.0012426609473880784386) * r +
                 0.026532189526576123093) * r + 0.29656057182850489123) * r + 1.7848265399172913358) * r +
              5.4637849111641143699) * r + 6.6579046435011037772) /
            (((((((r * 2.04426310338993978564e-15 + 1.4215117583164458887e-7) * r + 1.8463183175100546818e-5) * r +
                 7.868691311456132591e-4) * r + 0.0148753612908506148525) * r + 0.13692988092273580531) * r +
              0.59983220655588793769) * r + 1.0);
    }
    return q < 0.0 ? -v : v;
}

double dist_normalden(double x) { return num_exp(-0.5 * x * x) / nd_sqrt_2pi; }

double dist_lnnormalden(double x) { return -nd_ln_sqrt_2pi - 0.5 * x * x; }

double dist_normalden_ms(double x, double m, double s)
{
    if (!(x < nd_mv && m < nd_mv && s < nd_mv) || !(s > 0.0)) return nd_mv;
    double z = (x - m) / s;
    double d = num_exp(-0.5 * z * z) / nd_sqrt_2pi;
    // Tested before the division: a missing d divided by s = 10 would pass for an ordinary number.
    if (!std::isfinite(d) || d >= nd_mv) return nd_mv;
    double r = d / s;
    return std::isfinite(r) && r < nd_mv ? r : nd_mv;
}

double dist_lnnormalden_ms(double x, double m, double s)
{
    if (!(x < nd_mv && m < nd_mv && s < nd_mv) || !(s > 0.0)) return nd_mv;
    double z = (x - m) / s;
    // Staying in logarithms keeps far points finite: z = 40 gives -800.92, where the density
    // itself underflows.
    double d = -nd_ln_sqrt_2pi - 0.5 * z * z;
    if (!std::isfinite(d) || d >= nd_mv) return nd_mv;
    double r = d - std::log(s);
    return std::isfinite(r) && std::fabs(r) < nd_mv ? r : nd_mv;
}

namespace {

// sum over i of (-a)^i / (2^l exp(ln i! - ln gamma(k + 1) + ln gamma(l))),
// l = (k - i)/2 + 1: one half of E|X|^k for a standard normal shifted by a.
double nd_eabsk_series(double a, double k)
{
    double lgk = num_lngamma(k + 1.0);
    if (lgk == nd_mv) return nd_mv;
    double sum = 0.0;
    for (int i = 0; i < 1000; ++i) {
        double l = (k - i) / 2.0 + 1.0;
        double rl = std::round(l);
        // gamma has poles at 0, -1, -2, ..., so the reciprocal and with it the term is 0. For k =
        // 2 this skips i = 4, 6, 8, ...
        if (rl <= 0.0 && std::fabs(l - rl) / (std::fabs(l) + 1.0) < 1e-12) continue;
        double pw = num_pow(-a, static_cast<double>(i));
        double lgl = num_lngamma(l);
        double two = num_pow(2.0, l);
        double lnfact = num_lngamma(i + 1.0);
        if (pw == nd_mv || lgl == nd_mv || lnfact == nd_mv || two == nd_mv || two == 0.0) return nd_mv;
        double e = num_exp(lnfact - lgk + lgl);
        // e is a divisor: an overflowed or vanished factor gives up instead of spoiling the sum.
        if (e == nd_mv || e == 0.0) return nd_mv;
        // ln gamma drops the sign of gamma(l), which is negative for l < 0
        // with an odd floor; without it the terms of odd i (those that carry
        // a non-zero mean) would add with the wrong sign.
        if (l < 0.0 && std::fmod(std::floor(l), 2.0) != 0.0) e = -e;
        double term = pw / (two * e);
        if (!std::isfinite(term)) return nd_mv;
        sum += term;
        if (sum == 0.0) return nd_mv;
        double change = std::fabs(term / sum);
        if (!std::isfinite(change)) return nd_mv;
        // The first term always has change 1, so at least two terms are added; a sum that has not
        // settled after i = 999 gives missing.
        if (change <= 1e-14) return sum;
    }
    return nd_mv;
}

}  // namespace

double dist_eabsk(double m, double s, double k)
{
    if (!(m < nd_mv && s < nd_mv && k < nd_mv) || !(s > 0.0) || !(k >= 0.0)) return nd_mv;
    if (k == 0.0) return 1.0;
    double a = m / s;
    if (!std::isfinite(a)) return nd_mv;
    // g1 is the share of negative X and g2 that of positive X, both in units of s; terms of odd i
    // cancel between them. For m = 3, s = 2, k = 2, a = 1.5 and g1 + g2 = 1 + 2.25 = 3.25; times 4
    // this is 13 = 3^2 + 2^2.
    double g1 = nd_eabsk_series(a, k);
    double g2 = nd_eabsk_series(-a, k);
    if (g1 == nd_mv || g2 == nd_mv) return nd_mv;
    double sk = num_pow(s, k);
    if (sk == nd_mv) return nd_mv;
    double r = (g1 + g2) * sk;
    return std::isfinite(r) && r < nd_mv ? r : nd_mv;
}
