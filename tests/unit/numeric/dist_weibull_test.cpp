/*
 * Checks the Weibull distribution in two parameterisations, the exponential and the logistic, each
 * with cdf, tail, density and quantiles, against closed forms evaluated in long double. Most
 * comparisons are relative, so small probabilities must be as accurate as large ones. The boundary
 * tests then fix which arguments give a limit value such as 0 or 1 and which give MV, and the
 * families differ in this. The last test covers num_log1m, a helper for ln(1 - p).
 */
#include "numeric/dist_weibull.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/missing.h"
#include "reference.h"

namespace dist_weibull_test {

constexpr double MV = MV_SYS;
constexpr double INF = std::numeric_limits<double>::infinity();
const double NaN = std::numeric_limits<double>::quiet_NaN();

// Closed forms in long double, the references for every family here.
long double wb_ref_cdf(long double a, long double b, long double g, long double x)
{
    // expm1 forms 1 - exp(-r) without subtracting from 1, so the reference keeps its digits when r
    // is tiny, as with x = 1e-10.
    return -std::expm1(-std::pow((x - g) / b, a));
}
long double wb_ref_ph_cdf(long double a, long double b, long double g, long double x)
{
    // In this form b multiplies the power instead of scaling x. With a = 2, b = 3, g = 0, x = 1.5
    // the exponent is 3 * 2.25 = 6.75, against (1.5 / 3)^2 = 0.25 in the other form.
    return -std::expm1(-b * std::pow(x - g, a));
}

TEST(DistWeibull, MatchesClosedFormsAcrossTheRange)
{
    // x lies above g in all the cases, so the powers in the references have a positive base;
    // points at or below g belong to the boundary test.
    struct Case {
        double a, b, g, x;
    } cases[] = {
        {2, 3, 0, 1.5},   {0.5, 1, 0, 1e-6}, {1, 2, 1, 4},     {3.5, 0.2, -1, -0.7},
        {1.5, 10, 5, 80}, {0.7, 1e-3, 0, 2e-4}, {8, 1, 0, 1.3}, {1, 1, 0, 1e-10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "a=" << c.a << " b=" << c.b << " g=" << c.g << " x=" << c.x);
        long double F = wb_ref_cdf(c.a, c.b, c.g, c.x);
        EXPECT_LT(ref::reldif(dist_weibull(c.a, c.b, c.g, c.x), F), 1e-13);
        // The tail reference is the exponential itself and not 1 - F, which would lose digits
        // where the tail is small.
        EXPECT_LT(ref::reldif(dist_weibulltail(c.a, c.b, c.g, c.x), std::exp(-std::pow((c.x - static_cast<long double>(c.g)) / c.b, c.a))), 1e-13);
        long double z = (static_cast<long double>(c.x) - c.g) / c.b;
        // The derivative of the cdf: a / b from the inner function, z^(a - 1) from the power, then
        // the tail.
        long double den = c.a / static_cast<long double>(c.b) * std::pow(z, c.a - 1.0L) * std::exp(-std::pow(z, c.a));
        EXPECT_LT(ref::reldif(dist_weibullden(c.a, c.b, c.g, c.x), den), 1e-13);
        long double Fph = wb_ref_ph_cdf(c.a, c.b, c.g, c.x);
        EXPECT_LT(ref::reldif(dist_weibullph(c.a, c.b, c.g, c.x), Fph), 1e-13);
        EXPECT_LT(ref::reldif(dist_weibullphtail(c.a, c.b, c.g, c.x), std::exp(-c.b * std::pow(c.x - static_cast<long double>(c.g), c.a))), 1e-13);
        long double d = static_cast<long double>(c.x) - c.g;
        long double denph = c.a * static_cast<long double>(c.b) * std::pow(d, c.a - 1.0L) *
                            std::exp(-c.b * std::pow(d, c.a));
        EXPECT_LT(ref::reldif(dist_weibullphden(c.a, c.b, c.g, c.x), denph), 1e-13);
    }
    // The series keeps full precision where 1 - exp(-r) would not.
    EXPECT_LT(ref::reldif(dist_weibull(1, 1, 0, 1e-10), -std::expm1(-1e-10L)), 1e-15);
}

TEST(DistWeibull, InversesInvertBothForms)
{
    struct Case {
        double a, b, g, p;
    } cases[] = {
        {2, 3, 0, 0.3}, {0.5, 1, 2, 1e-5}, {1, 2, 1, 0.999}, {3.5, 0.2, -1, 0.0005}, {1.2, 40, 0, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "a=" << c.a << " b=" << c.b << " g=" << c.g << " p=" << c.p);
        // Solves p = 1 - exp(-z^a) for z, with log1p keeping a small p such as 1e-5 exact. For the
        // tail p = exp(-z^a), so ln p takes its place.
        long double want = c.g + c.b * std::pow(-std::log1p(-static_cast<long double>(c.p)), 1.0L / c.a);
        EXPECT_LT(ref::reldif(dist_invweibull(c.a, c.b, c.g, c.p), want), 1e-13);
        want = c.g + c.b * std::pow(-std::log(static_cast<long double>(c.p)), 1.0L / c.a);
        EXPECT_LT(ref::reldif(dist_invweibulltail(c.a, c.b, c.g, c.p), want), 1e-13);
        // The rate b divides inside the root here. For a = 1, b = 2, g = 1, p = 0.999 the
        // logarithm is 6.908, which gives 1 + 6.908 / 2 = 4.454, against 1 + 2 * 6.908 = 14.816 in
        // the scale form.
        want = c.g + std::pow(-std::log1p(-static_cast<long double>(c.p)) / c.b, 1.0L / c.a);
        EXPECT_LT(ref::reldif(dist_invweibullph(c.a, c.b, c.g, c.p), want), 1e-13);
        want = c.g + std::pow(-std::log(static_cast<long double>(c.p)) / c.b, 1.0L / c.a);
        EXPECT_LT(ref::reldif(dist_invweibullphtail(c.a, c.b, c.g, c.p), want), 1e-13);
    }
}

TEST(DistWeibull, BoundariesAndDomain)
{
    EXPECT_EQ(dist_weibull(2, 3, 1, 1), 0.0);
    EXPECT_EQ(dist_weibulltail(2, 3, 1, 1), 1.0);
    // An x below g is valid and means that nothing has happened yet: the tail is 1 and the density
    // 0.
    EXPECT_EQ(dist_weibulltail(2, 3, 1, 0.5), 1.0);
    EXPECT_EQ(dist_weibullden(2, 3, 1, 0.5), 0.0);
    // At x = g the shape decides: a = 1 gives 1 / b = 0.25, a above 1 gives 0, and a below 1 makes
    // the density unbounded, hence MV. The other form gives b itself at a = 1.
    EXPECT_EQ(dist_weibullden(1, 4, 0, 0), 0.25);
    EXPECT_EQ(dist_weibullden(2, 4, 0, 0), 0.0);
    EXPECT_EQ(dist_weibullden(0.5, 4, 0, 0), MV);
    EXPECT_EQ(dist_weibullphden(1, 4, 0, 0), 4.0);
    EXPECT_EQ(dist_weibull(2, 1, 0, 1e300), 1.0);      // the term overflows: certain
    EXPECT_EQ(dist_weibulltail(2, 1, 0, 1e300), 0.0);
    EXPECT_EQ(dist_invweibull(1, 2, 3, 0.25), 3 - 2 * std::log(0.75));
    const double bad[][4] = {
        {0, 1, 0, 1}, {-1, 1, 0, 1}, {1, 0, 0, 1}, {1, 1, MV, 1}, {1, 1, 0, MV}, {INF, 1, 0, 1},
        {1, NaN, 0, 1}, {1, 1, 0, mv_ext(3)}, {1, 1, -INF, 1},
    };
    for (const auto& v : bad) {
        SCOPED_TRACE(testing::Message() << v[0] << "," << v[1] << "," << v[2] << "," << v[3]);
        // Whatever the bad argument, be it NaN, an infinity or the extended missing mv_ext(3), the
        // result is plain MV; the kind of missing value is not passed on.
        EXPECT_EQ(dist_weibull(v[0], v[1], v[2], v[3]), MV);
        EXPECT_EQ(dist_weibulltail(v[0], v[1], v[2], v[3]), MV);
        EXPECT_EQ(dist_weibullphden(v[0], v[1], v[2], v[3]), MV);
    }
    // Both ends of the range of p are refused, even p = 0, unlike dist_invnibeta, which gives 0
    // there.
    for (double p : {0.0, 1.0, -0.1, 1.5, MV, NaN}) {
        EXPECT_EQ(dist_invweibull(2, 1, 0, p), MV) << p;
        EXPECT_EQ(dist_invweibullphtail(2, 1, 0, p), MV) << p;
    }
}

TEST(DistExponential, ValuesBoundariesAndDomain)
{
    for (double b : {0.5, 2.0, 1e-2}) {
        for (double x : {1e-9, 0.3, 4.0}) {
            // x = 1e-9 needs expm1: 1 - exp(-x / b) in plain form would keep few correct digits.
            long double F = -std::expm1(-static_cast<long double>(x) / b);
            long double T = std::exp(-static_cast<long double>(x) / b);
            EXPECT_LT(ref::reldif(dist_exponential(b, x), F), 1e-13) << b << " " << x;
            EXPECT_LT(ref::reldif(dist_exponentialtail(b, x), T), 1e-13);
            EXPECT_LT(ref::reldif(dist_exponentialden(b, x), T / b), 1e-13);
        }
        for (double p : {1e-6, 0.2, 0.9}) {
            EXPECT_LT(ref::reldif(dist_invexponential(b, p), -b * std::log1p(-static_cast<long double>(p))), 1e-13);
            EXPECT_LT(ref::reldif(dist_invexponentialtail(b, p), -b * std::log(static_cast<long double>(p))), 1e-13);
        }
    }
    EXPECT_EQ(dist_exponential(2, 0), 0.0);
    EXPECT_EQ(dist_exponential(0.5, 5e307), 1.0);  // beyond b times the largest double
    EXPECT_EQ(dist_exponential(0.5, 1e308), MV);   // 1e308 is at or above .
    EXPECT_EQ(dist_invexponentialtail(3, 1), MV);
    EXPECT_EQ(dist_invexponential(3, 0), MV);
    EXPECT_EQ(dist_exponential(0, 1), MV);
    // A negative x is refused here, whereas the Weibull functions accept an x below their origin.
    EXPECT_EQ(dist_exponential(1, -1), MV);
    EXPECT_EQ(dist_exponentialden(1, MV), MV);
    EXPECT_EQ(dist_exponentialtail(INF, 1), MV);
}

TEST(DistLogistic, ValuesSymmetryAndTails)
{
    struct Case {
        double m, s, x;
    } cases[] = {{0, 1, 0}, {0, 1, 2.5}, {1, 2, -3}, {-4, 0.1, -3.7}, {0, 1, -30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.m << "," << c.s << "," << c.x);
        long double z = (static_cast<long double>(c.x) - c.m) / c.s;
        long double F = 1 / (1 + std::exp(-z));
        EXPECT_LT(ref::reldif(dist_logistic(c.m, c.s, c.x), F), 1e-13);
        EXPECT_LT(ref::reldif(dist_logistictail(c.m, c.s, c.x), 1 - F), 1e-13);
        // The density is symmetric in z, so the absolute value is used. It keeps e at or below 1,
        // where exp(-z) would grow large for a far negative z. At z = 0 this gives 1 / (4s).
        long double e = std::exp(-std::fabs(z));
        EXPECT_LT(ref::reldif(dist_logisticden(c.m, c.s, c.x), e / (c.s * (1 + e) * (1 + e))), 1e-13);
        double p = static_cast<double>(F);
        // The bound is absolute near 0 and grows with x, as x = 0 is one of the cases and a
        // relative bound would be 0 there.
        EXPECT_NEAR(dist_invlogistic(c.m, c.s, p), c.x, 1e-9 * (1 + std::fabs(c.x)));
        long double tail = 1 / (1 + std::exp(z));
        // (a tail within 1e-13 of 1 keeps too few digits of 1 - p to invert)
        if (tail < 0.999L) EXPECT_NEAR(dist_invlogistictail(c.m, c.s, static_cast<double>(tail)), c.x, 1e-9 * (1 + std::fabs(c.x)));
    }
    EXPECT_EQ(dist_logistic(0, 1, 0), 0.5);
    // 800 scales out: the density is exp(-800) / s, positive although
    // exp(-800) alone is below every double.
    double far = dist_logisticden(0, 1e-300, 8e-298);
    // exp(-800) is about 4e-348, and dividing by s = 1e-300 brings the density back to about
    // 4e-48. It shows that the scale must enter before the exponential underflows.
    EXPECT_GT(far, 0.0);
    EXPECT_LT(ref::reldif(far, std::exp(-800.0L) / 1e-300L), 1e-12);
    EXPECT_EQ(dist_invlogistic(0, 1, 1e-310), MV);
    EXPECT_EQ(dist_invlogistic(0, 1, 0), MV);
    EXPECT_EQ(dist_invlogistictail(0, 1, 1), MV);
    EXPECT_EQ(dist_logistic(0, 0, 1), MV);
    EXPECT_EQ(dist_logistic(0, -1, 1), MV);
    EXPECT_EQ(dist_logisticden(MV, 1, 1), MV);
    EXPECT_EQ(dist_logistictail(0, 1, NaN), MV);
}

TEST(DistWeibull, Log1mSeriesMatchesLog1p)
{
    // At p = 1e-12, rounding 1 - p to a double already spoils the result in about the fifth digit,
    // so a plain log(1 - p) would miss this bound by far.
    for (double p : {1e-12, 1e-6, 5e-4, 1e-3}) EXPECT_LT(ref::reldif(num_log1m(p), std::log1p(-static_cast<long double>(p))), 1e-15);
    // ln(0) has no finite value and is given as missing.
    EXPECT_EQ(num_log1m(1.0), MV);
}

}  // namespace dist_weibull_test
