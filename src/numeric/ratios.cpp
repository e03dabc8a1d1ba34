#include "numeric/ratios.h"

#include <cmath>
#include <cstddef>

#include "numeric/boost_policy.h"

#include <boost/math/special_functions/beta.hpp>
#include <boost/math/special_functions/gamma.hpp>

namespace {

constexpr double br_eps = 1e-15;  // max(machine epsilon, 1e-15)

// A value Boost could not form (it reports by errno under the policy) comes
// back as NaN or an infinity; the ratios are then limits we can still give.
double ratio_clamp01(double v)
{
    if (!(v >= 0.0)) return 0.0;
    if (v > 1.0) return 1.0;
    return v;
}

using br_double_pol = num_boost_pol_t<false>;

// Shapes up to which the continued fraction below, worked in double, is
// tried before the library's long-double path (ten times its cost).
constexpr double br_double_upto = DIST_BRATIO_DOUBLE_UPTO;

// I_x(a, b) by its continued fraction (even and odd steps of the modified
// Lentz scheme), for x below (a + 1)/(a + b + 2), where it converges in
// some sqrt(max(a, b)) steps and each loses about an ulp. The front
// x^a y^b / (a B(a, b)) is formed in long double from the logarithms: for
// shapes up to br_double_upto its exponent stays below some 1e5 in size,
// and its rounding (under 1e-19 relative to the exponent) stays below 1e-14
// of the result. false when the front leaves the normal doubles or the
// fraction will not settle: the caller then takes the library path.
bool br_front(double a, double b, double x, double y, double& front)
{
    const double px = std::pow(x, a), py = std::pow(y, b);
    const double lo = std::fmin(a, b), hi = std::fmax(a, b);
    double bet = 0.0;
    if (lo < 10.0)
        bet = boost::math::tgamma(lo, br_double_pol()) *
              boost::math::tgamma_delta_ratio(hi, lo, br_double_pol());
    else if (hi <= 20.0)
        bet = boost::math::beta(a, b, br_double_pol());
    if (px >= 1e-150 && py >= 1e-150 && bet >= 1e-150 && bet <= 1e150) {
        front = px * py / bet / a;
        return true;
    }
    using ld = long double;
    const ld lf = a * std::log(static_cast<ld>(x)) + b * std::log(static_cast<ld>(y)) +
                  std::lgamma(static_cast<ld>(a) + b) - std::lgamma(static_cast<ld>(a)) -
                  std::lgamma(static_cast<ld>(b));
    if (!(lf > -660.0L && lf < 660.0L)) return false;
    front = static_cast<double>(std::exp(lf) / a);
    return front >= 1e-290 && front <= 1e290;
}

bool br_frac(double a, double b, double x, double y, double& r)
{
    double front;
    if (!br_front(a, b, x, y, front)) return false;
    constexpr double tiny = 1e-300;
    auto guard = [](double v) { return std::fabs(v) < tiny ? tiny : v; };
    double c = 1.0, d = 1.0 / guard(1.0 - (a + b) * x / (a + 1.0));
    double h = d;
    for (int m = 1; m <= 500; ++m) {
        const double m2 = 2.0 * m;
        double aa = m * (b - m) * x / ((a + m2 - 1.0) * (a + m2));
        d = 1.0 / guard(1.0 + aa * d);
        c = guard(1.0 + aa / c);
        h *= d * c;
        aa = -(a + m) * (a + b + m) * x / ((a + m2) * (a + m2 + 1.0));
        d = 1.0 / guard(1.0 + aa * d);
        c = guard(1.0 + aa / c);
        const double del = d * c;
        h *= del;
        if (std::fabs(del - 1.0) < 2e-16) {
            r = front * h;
            return r >= 0.0;
        }
    }
    return false;
}

// Form the smaller tail directly: its complement then loses nothing. The
// upper tail is I_y(b, a), read from the caller's own y. The fraction
// serves the tail it converges fast for while that tail is at most 1/2
// (past that its complement would lose digits, and on the other side the
// fraction runs long and loses them itself); false leaves the pair to the
// library's long-double path.
bool br_frac_tails(double a, double b, double x, double y, double* w, double* w1)
{
    if (!dist_bratio_in_double(a, b)) return false;
    const bool lower = x < (a + 1.0) / (a + b + 2.0);
    double t;
    if (!(lower ? br_frac(a, b, x, y, t) : br_frac(b, a, y, x, t)) || !(t <= 0.5)) return false;
    *(lower ? w : w1) = t;
    *(lower ? w1 : w) = 0.5 - t + 0.5;
    return true;
}

// x and y = 1 - x come from the caller, and the smaller of the two is the
// exact one: the larger carries an absolute rounding of up to an ulp of 1,
// which is all of the smaller's information once it is near an ulp itself
// (ibeta at x = 1e-30 is given y = 1, a t tail with df = 1e10 and t = 1.6
// an x one part in 1e7 off its complement), and which costs the tail some
// b 2^-53 of itself wherever the large shape b multiplies it (a t tail with
// df = 2e6 and t = 8 keeps only 11 digits from the rounded x). Both tails
// are therefore formed from the smaller argument, the second as the
// library's complement at the same argument; the library derives its own
// complement of that argument and weighs it only where its rounding does
// not count. T is double, or long double for the arguments of
// dist_bratio_wide, which lie below the doubles.
template <class T>
void br_tails(double a, double b, T x, T y, double* w, double* w1)
{
    namespace bm = boost::math;
    const auto pol = num_boost_policy();
    const bool from_x = x <= y;
    auto lower = [&] {
        return ratio_clamp01(static_cast<double>(from_x ? bm::ibeta(a, b, x, pol) : bm::ibetac(b, a, y, pol)));
    };
    auto upper = [&] {
        return ratio_clamp01(static_cast<double>(from_x ? bm::ibetac(a, b, x, pol) : bm::ibeta(b, a, y, pol)));
    };
    if (x <= a / (a + b)) {
        double lo = lower();
        if (lo <= 0.5) {
            *w = lo;
            *w1 = 0.5 - lo + 0.5;
            return;
        }
        double hi = upper();
        *w = 0.5 - hi + 0.5;
        *w1 = hi;
        return;
    }
    double hi = upper();
    if (hi <= 0.5) {
        *w1 = hi;
        *w = 0.5 - hi + 0.5;
        return;
    }
    double lo = lower();
    *w = lo;
    *w1 = 0.5 - lo + 0.5;
}

// Shapes from which the incomplete gamma is formed by Temme's uniform
// asymptotic expansion: from here on it holds 1e-14 into the far tails,
// while Boost's series runs ever longer, loses digits and from about 1e10
// gives no answer at all.
constexpr double gr_temme_from = 1e4;

// Taylor coefficients in eta of the first three functions C_k(eta) of the
// expansion Q(a, x) = erfc(eta sqrt(a/2))/2 + exp(-a eta^2/2)/sqrt(2 pi a)
// sum_k C_k(eta) a^-k.
constexpr double gr_c0[] = {-1.0 / 3.0,     1.0 / 12.0,      -2.0 / 135.0,
                            1.0 / 864.0,    1.0 / 2835.0,    -139.0 / 777600.0,
                            1.0 / 25515.0,  -571.0 / 261273600.0, -281.0 / 151559100.0};
constexpr double gr_c1[] = {-1.0 / 540.0, -1.0 / 288.0, 1.0 / 378.0, -77.0 / 77760.0, 1.0 / 4860.0};
constexpr double gr_c2[] = {25.0 / 6048.0, -139.0 / 51840.0, 1.0 / 1296.0};

template <std::size_t N>
double gr_taylor(const double (&c)[N], double e)
{
    double r = c[N - 1];
    for (std::size_t i = N - 1; i-- > 0;) r = r * e + c[i];
    return r;
}

// lambda - 1 - ln lambda for lambda = 1 + t, without the cancellation of
// t - ln(1 + t) near t = 0: with u = t/(2 + t), it is t u - 2 u^3 (1/3 +
// u^2/5 + u^4/7 + ...).
long double gr_lambda_dev(long double t)
{
    if (std::fabs(t) >= 0.1L) return t - std::log1p(t);
    long double u = t / (2.0L + t), u2 = u * u;
    long double s = 0.0L, pw = 1.0L;
    for (int k = 0; k < 40; ++k) {
        long double term = pw / (2 * k + 3);
        s += term;
        if (term < 1e-21L * s) break;
        pw *= u2;
    }
    return t * u - 2.0L * u * u2 * s;
}

// Q(a, x) = erfc(eta sqrt(a/2))/2 + R and P = erfc(-eta sqrt(a/2))/2 - R.
// Worked in long double: in the far tails the exponentials of a eta^2/2
// (hundreds) would otherwise turn the last bit of eta into 1e-13.
void gr_temme(double a_, double x_, double* p, double* q)
{
    using ld = long double;
    const ld a = a_, x = x_;
    const ld t = (x - a) / a;
    const ld d = gr_lambda_dev(t);
    const ld ad = a * d;
    if (ad > 745.0L) {  // the smaller tail is below the smallest double
        *p = t < 0.0L ? 0.0 : 1.0;
        *q = 1.0 - *p;
        return;
    }
    ld eta = std::sqrt(2.0L * d);
    if (t < 0.0L) eta = -eta;
    // Near eta = 0 the closed forms of C0 and C1 cancel to nothing; away
    // from it their Taylor series would need many more terms.
    ld c0, c1;
    if (std::fabs(eta) <= 0.05L) {
        c0 = gr_taylor(gr_c0, static_cast<double>(eta));
        c1 = gr_taylor(gr_c1, static_cast<double>(eta));
    } else {
        c0 = 1.0L / t - 1.0L / eta;
        c1 = 1.0L / (eta * eta * eta) - 1.0L / (t * t * t) - 1.0L / (t * t) - 1.0L / (12.0L * t);
    }
    const ld c = c0 + (c1 + gr_taylor(gr_c2, static_cast<double>(eta)) / a) / a;
    const ld r = std::exp(-ad) / std::sqrt(2.0L * 3.141592653589793238462643383279503L * a) * c;
    const ld z = eta * std::sqrt(a / 2.0L);
    if (t < 0.0L) {
        ld pl = 0.5L * std::erfc(-z) - r;
        *p = static_cast<double>(pl);
        *q = static_cast<double>(1.0L - pl);
    } else {
        ld ql = 0.5L * std::erfc(z) + r;
        *q = static_cast<double>(ql);
        *p = static_cast<double>(1.0L - ql);
    }
}

}  // namespace

void dist_bratio(const double* a_, const double* b_, const double* x_, const double* y_, double* w,
                 double* w1, int* ierr)
{
    double a = *a_, b = *b_, x = *x_, y = *y_;
    *w = 0.0;
    *w1 = 0.0;
    if (!(a >= 0.0) || !(b >= 0.0)) {
        *ierr = 1;
        return;
    }
    if (a == 0.0 && b == 0.0) {
        *ierr = 2;
        return;
    }
    if (!(x >= 0.0 && x <= 1.0)) {
        *ierr = 3;
        return;
    }
    if (!(y >= 0.0 && y <= 1.0)) {
        *ierr = 4;
        return;
    }
    if (std::fabs(x + y - 0.5 - 0.5) > 3.0 * br_eps) {
        *ierr = 5;
        return;
    }
    *ierr = 0;
    if (x == 0.0) {
        if (a == 0.0) {
            *ierr = 6;
            return;
        }
        *w1 = 1.0;
        return;
    }
    if (y == 0.0) {
        if (b == 0.0) {
            *ierr = 7;
            return;
        }
        *w = 1.0;
        return;
    }
    if (a == 0.0) {
        *w = 1.0;
        return;
    }
    if (b == 0.0) {
        *w1 = 1.0;
        return;
    }
    if (!br_frac_tails(a, b, x, y, w, w1)) br_tails(a, b, x, y, w, w1);
}

void dist_bratio_wide(double a, double b, long double x, long double y, double* w, double* w1)
{
    *w = 0.0;
    *w1 = 0.0;
    if (x == 0.0L) {
        *w1 = 1.0;
        return;
    }
    if (y == 0.0L) {
        *w = 1.0;
        return;
    }
    // The fraction works in double: it takes the pair rounded, where both
    // are normal doubles; the library takes it as it is.
    const double xd = static_cast<double>(x), yd = static_cast<double>(y);
    if (xd >= 0x1p-1022 && yd >= 0x1p-1022 && br_frac_tails(a, b, xd, yd, w, w1)) return;
    br_tails(a, b, x, y, w, w1);
}

void dist_gratio(const double* a_, const double* x_, double* ans, double* qans, const int* ind)
{
    (void)ind;
    double a = *a_, x = *x_;
    if (!(a >= 0.0) || !(x >= 0.0) || (a == 0.0 && x == 0.0) || std::isinf(a) || std::isinf(x)) {
        *ans = 2.0;
        return;
    }
    if (a * x == 0.0) {
        if (x <= a) {
            *ans = 0.0;
            *qans = 1.0;
        } else {
            *ans = 1.0;
            *qans = 0.0;
        }
        return;
    }
    if (a >= gr_temme_from) {
        gr_temme(a, x, ans, qans);
        return;
    }
    namespace bm = boost::math;
    const auto pol = num_boost_policy();
    // The distribution's bulk lies near x = a: below it P is the smaller
    // tail, above it Q.
    if (x < a) {
        double p = ratio_clamp01(bm::gamma_p(a, x, pol));
        if (p <= 0.5) {
            *ans = p;
            *qans = 0.5 - p + 0.5;
            return;
        }
        double q = ratio_clamp01(bm::gamma_q(a, x, pol));
        *ans = 0.5 - q + 0.5;
        *qans = q;
        return;
    }
    double q = ratio_clamp01(bm::gamma_q(a, x, pol));
    if (q <= 0.5) {
        *qans = q;
        *ans = 0.5 - q + 0.5;
        return;
    }
    double p = ratio_clamp01(bm::gamma_p(a, x, pol));
    *ans = p;
    *qans = 0.5 - p + 0.5;
}
