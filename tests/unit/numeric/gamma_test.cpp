#include "numeric/gamma.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/missing.h"
#include "reference.h"

namespace gamma_test {

constexpr double MV = MV_SYS;

struct Case {
    const char* name;
    double (*f)(double);
    double x;
    double want;
};

// Domain edges, exact values and branch boundaries.
TEST(GammaFamily, ExactValuesAndDomain)
{
    const Case cases[] = {
        {"lngamma 1", num_lngamma, 1.0, 0.0},
        {"lngamma 2", num_lngamma, 2.0, 0.0},
        {"lngamma 0", num_lngamma, 0.0, MV},
        {"lngamma -3", num_lngamma, -3.0, MV},
        {"lngamma -40", num_lngamma, -40.0, MV},
        {"lngamma below int32", num_lngamma, -2147483649.0, MV},
        {"lngamma overflow", num_lngamma, 3e305, MV},
        {"lngamma .", num_lngamma, MV, MV},
        {"lngamma .a", num_lngamma, mv_ext(1), MV},
        {"lngamma NaN", num_lngamma, std::nan(""), MV},
        {"lnfactorial 0", num_lnfactorial_ml, 0.0, 0.0},
        {"lnfactorial 2.5", num_lnfactorial_ml, 2.5, MV},
        {"lnfactorial -1", num_lnfactorial_ml, -1.0, MV},
        {"lnfactorial 1e305", num_lnfactorial_ml, 1e305, MV},
        {"lnfactorial .", num_lnfactorial_ml, MV, MV},
        {"digamma 1", num_digamma, 1.0, -0.5772156649015329},
        {"digamma 0", num_digamma, 0.0, MV},
        {"digamma -2", num_digamma, -2.0, MV},
        {"digamma -10000001", num_digamma, -10000001.5, MV},
        {"digamma .", num_digamma, MV, MV},
        {"trigamma 1e-154", num_trigamma, 1e-154, MV},
        {"trigamma -1e-154", num_trigamma, -1e-154, MV},
        {"trigamma -3", num_trigamma, -3.0, MV},
        {"trigamma -10000001", num_trigamma, -10000001.5, MV},
        {"trigamma .z", num_trigamma, MV_Z, MV},
    };
    for (const Case& c : cases) EXPECT_EQ(c.f(c.x), c.want) << c.name;
    EXPECT_NEAR(num_lnfactorial_ml(5.0), std::log(120.0), 1e-15);
    EXPECT_NEAR(num_digamma(-0.5), 0.03648997397857652, 1e-12);  // psi(1.5) by reflection
    double d = num_digamma(1e-154);  // trigamma refuses this, digamma does not
    EXPECT_TRUE(d < -9e153 && d > -1.1e154) << d;
}

// ln gamma against Stirling's series in long double, over every branch:
// reflection below -34, recurrences into [2, 3), the rational approximation,
// both Stirling corrections and the bare form above 1e8.
TEST(GammaFamily, LnGammaMatchesReference)
{
    const double xs[] = {1e-300, 1e-8,  0.1,   0.5,    0.999, 1.5,   2.5,    2.999,  3.0,   5.5,
                         7.0,    12.99, 13.0,  20.25,  99.5,  999.0, 1000.0, 1234.5, 1e6,   2e8,
                         1e12,   1e100, 1.2e305, -0.5,   -2.5,  -3.75, -33.5,  -34.5,  -100.25, -1e6 - 0.5};
    for (double x : xs) {
        double got = num_lngamma(x);
        EXPECT_LT(ref::mixed_err(got, ref::lngamma(x)), 2e-15 * 64) << "x=" << x << " got " << got;
    }
    // From about 1.28e305 on ln gamma itself passes the largest double below
    // . : the result is . there, never a value above it.
    for (double x : {1.3e305, 2e305, 2.556e305}) EXPECT_EQ(num_lngamma(x), MV) << x;
    // lnfactorial is ln gamma(n + 1).
    for (double n : {1.0, 3.0, 10.0, 170.0, 1e6})
        EXPECT_LT(ref::rel_err(num_lnfactorial_ml(n), ref::lngamma(n + 1.0L)), 1e-14) << n;
}

// The relation ln gamma(x + 1) = ln gamma(x) + ln x holds across the branch
// points of the kernel, so no branch is out of step with its neighbour.
TEST(GammaFamily, LnGammaRecurrenceAcrossBranches)
{
    for (double x : {1.75, 2.0, 2.9999, 11.5, 12.5, 12.999, 999.5, 1e8 - 0.5}) {
        double lhs = num_lngamma(x + 1.0);
        double rhs = num_lngamma(x) + std::log(x);
        EXPECT_LT(std::fabs(lhs - rhs), 1e-13 * std::fmax(1.0, std::fabs(lhs))) << x;
    }
}

TEST(GammaFamily, DigammaAndTrigammaMatchReference)
{
    // Every branch: reflection, the Taylor form at 1, the series near 1, the
    // step down from (1.5, 2.5), the recurrence up to 10 (inclusive), the
    // asymptotic series beyond.
    const double xs[] = {-7.25, -0.5, 0.1,  0.4999, 0.5,  0.9995, 1.0005, 1.25, 1.5, 1.5001,
                         2.0,   2.4999, 2.5, 3.7,   9.99, 10.0,   10.000001, 25.0, 1e4, 1e10};
    for (double x : xs) {
        EXPECT_LT(ref::mixed_err(num_digamma(x), ref::digamma(x)), 1e-11) << "digamma " << x;
        // The series near 1 stops at z^17 with 12-decimal coefficients: at
        // z = 0.5 that leaves about 2e-11, carried up to 2.5 by the recurrence.
        EXPECT_LT(ref::rel_err(num_trigamma(x), ref::trigamma(x)), 5e-11) << "trigamma " << x;
    }
}

TEST(GammaFamily, PolynomialEvaluators)
{
    const double c[] = {2.0, -3.0, 0.5, 4.0};  // 2x^3 - 3x^2 + 0.5x + 4
    EXPECT_EQ(num_poly_eval(c, 3, 2.0), 9.0);
    EXPECT_EQ(num_poly_eval(c, 0, 7.0), 2.0);
    // x^3 + 2x^2 - 3x + 0.5
    EXPECT_EQ(num_poly_eval_monic(c, 3, 2.0), 8.0 + 8.0 - 6.0 + 0.5);
    EXPECT_EQ(num_poly_eval_monic(c, 1, 5.0), 7.0);
}

}  // namespace gamma_test
