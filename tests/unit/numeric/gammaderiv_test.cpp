/*
 * Checks the derivatives of the incomplete gamma function P(a, x) and the older gamma and
 * chi-squared functions with their inverses. Expected values come from closed forms, from finite
 * differences of a long-double P, or from a normal approximation when a and x are huge. Forward
 * and inverse functions are tied together by round trips, and the chi-squared ones to the gamma
 * ones by halving x and the degrees of freedom. The break flag is global, so the test that sets it
 * must clear it again.
 */
#include "numeric/gammaderiv.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/events.h"
#include "core/missing.h"
#include "numeric/gamma.h"
#include "numeric/normal.h"
#include "reference.h"

namespace gammaderiv_test {

constexpr double MV = MV_SYS;
const double E1 = std::exp(-1.0);

TEST(GammaDerivatives, DomainAndExactValues)
{
    // The calls run while the table is built, and the loop only compares. The rows show which rule
    // wins: p = 0 gives 0 even for a missing a. At x = 0 the density is . for a = 1 and a = 0.5
    // but 0 for a = 2, where the factor x^(a-1) vanishes.
    struct Case {
        const char* name;
        double got, want;
    } cases[] = {
        {"pdx 1 0", dist_dgammapdx(1, 0), MV},
        {"pdx 0.5 0", dist_dgammapdx(0.5, 0), MV},
        {"pdx 2 0", dist_dgammapdx(2, 0), 0.0},
        {"pdx 2 -1", dist_dgammapdx(2, -1), 0.0},
        {"pdx a 1e-11", dist_dgammapdx(1e-11, 1), MV},
        {"pdx a 2e17", dist_dgammapdx(2e17, 1), MV},
        {"pdx x .", dist_dgammapdx(2, MV), MV},
        {"pdxdx 2 1", dist_dgammapdxdx(2, 1), 0.0},
        {"pda 5e-8", dist_dgammapda(5e-8, 1), MV},
        {"pdada 5e-8", dist_dgammapdada(5e-8, 1), MV},
        {"pdadx 5e-8", dist_dgammapdadx(5e-8, 1), MV},
        {"pdada huge", dist_dgammapdada(2e13, 2e13), MV},
        {"pdadx huge", dist_dgammapdadx(2e13, 2e13), MV},
        {"pdxdx huge", dist_dgammapdxdx(2e13, 2e13), MV},
        {"gammap_old a 0", dist_gammap_old(0, 1), MV},
        {"gammap_old x .", dist_gammap_old(1, MV), MV},
        {"gammap_old x 0", dist_gammap_old(1, 0), 0.0},
        {"gammaptail_old x 0", dist_gammaptail_old(1, 0), 1.0},
        {"chi2_old df 0", dist_chi2_old(1, 0), MV},
        {"chi2_old x<0", dist_chi2_old(-1, 3), 0.0},
        {"chi2tail_old x<0", dist_chi2tail_old(-1, 3), 1.0},
        {"invgammap_old p 0 a .", dist_invgammap_old(MV, 0), 0.0},
        {"invgammap_old p 1", dist_invgammap_old(2, 1), MV},
        {"invgammap_old p<0", dist_invgammap_old(2, -0.5), MV},
        {"invgammap_old a .", dist_invgammap_old(MV, 0.5), MV},
        {"invchi2_old df .", dist_invchi2_old(MV, 0.5), MV},
        {"invchi2tail_old q 1", dist_invchi2tail_old(3, 1), 0.0},
        {"invchi2tail_old q 0", dist_invchi2tail_old(3, 0), MV},
        {"invchi2tail_old q>1", dist_invchi2tail_old(3, 1.5), MV},
        {"invchi2tail_old df .", dist_invchi2tail_old(MV, 0.5), MV},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.want) << c.name;
    EXPECT_NEAR(dist_dgammapdx(2, 1), E1, 1e-16);
    // At a = x = 1 the mixed derivative is the density e^-1 times ln 1 - psi(1), which leaves
    // Euler's constant times e^-1.
    EXPECT_NEAR(dist_dgammapdadx(1, 1), 0.5772156649015329 * E1, 1e-12);
    // The derivatives in a refuse a = 5e-8, but the one in x still accepts it; its own lower limit
    // lies further down.
    EXPECT_NE(dist_dgammapdx(5e-8, 1), MV);
    // The series is used when x < a + 1. With a = 1 that covers x = 1 but not x = 3, and P is 1 -
    // e^-x on both sides.
    EXPECT_NEAR(dist_gammap_old(1, 1), 1 - E1, 1e-15);   // series half
    EXPECT_NEAR(dist_gammap_old(1, 3), 1 - std::exp(-3.0), 1e-15);  // fraction half
}

ref::ld ref_p(ref::ld a, ref::ld x) { return ref::gamma_ratio(a, x, true); }

// Every code of both halves against the reference: the density exactly,
// the derivatives in a against central differences of the long-double P.
TEST(GammaDerivatives, MatchReference)
{
    // The cases fall on both sides of x = a + 1: (3, 3.5) is still in the series half, (40, 45)
    // already in the fraction half.
    struct Case {
        double a, x;
    } cases[] = {{0.5, 0.2}, {2.5, 1.0}, {3.0, 3.5}, {7.0, 2.0}, {0.7, 4.0}, {4.0, 9.0}, {40.0, 45.0}, {5e-5, 0.3}};
    for (const auto& c : cases) {
        ref::ld a = c.a, x = c.x;
        ref::ld f = std::exp((a - 1) * std::log(x) - x - ref::lngamma(a));
        // The step is a fraction of a, so a - h stays positive even for a = 5e-5.
        ref::ld h = a * 1e-4L;
        ref::ld pa = (ref_p(a + h, x) - ref_p(a - h, x)) / (2 * h);
        ref::ld paa = (ref_p(a + h, x) - 2 * ref_p(a, x) + ref_p(a - h, x)) / (h * h);
        EXPECT_LT(ref::rel_err(dist_dgammapdx(c.a, c.x), f), 1e-13) << c.a << " " << c.x;
        EXPECT_LT(ref::rel_err(dist_dgammapdxdx(c.a, c.x), f * ((a - 1) / x - 1)), 1e-12) << c.a << " " << c.x;
        EXPECT_LT(ref::rel_err(dist_dgammapdadx(c.a, c.x), f * (std::log(x) - ref::digamma(a))), 1e-11) << c.a << " " << c.x;
        EXPECT_LT(ref::rel_err(dist_dgammapda(c.a, c.x), pa), 1e-6) << c.a << " " << c.x;
        // The second difference divides by h squared, about 2.5e-17 for a = 5e-5, which would
        // magnify the rounding of P beyond use, so that case is skipped.
        if (c.a >= 1e-4) EXPECT_LT(ref::rel_err(dist_dgammapdada(c.a, c.x), paa), 1e-5) << c.a << " " << c.x;
        // The half that runs gives its own side to full relative accuracy;
        // the other side is 1 minus it.
        bool series = c.x < c.a + 1;
        double p = dist_gammap_old(c.a, c.x), q = dist_gammaptail_old(c.a, c.x);
        ref::ld rp = ref_p(a, x), rq = ref::gamma_ratio(a, x, false);
        EXPECT_LT(series ? ref::rel_err(p, rp) : ref::rel_err(q, rq), 1e-13) << c.a << " " << c.x;
        EXPECT_LT(series ? ref::mixed_err(q, rq) : ref::mixed_err(p, rp), 4e-15) << c.a << " " << c.x;
        // Doubling a double is exact and so is halving it again, so the chi-squared functions must
        // agree with the gamma ones to the last bit.
        EXPECT_EQ(dist_chi2_old(2 * c.x, 2 * c.a), dist_gammap_old(c.a, c.x));
        EXPECT_EQ(dist_chi2tail_old(2 * c.x, 2 * c.a), dist_gammaptail_old(c.a, c.x));
    }
}

// Where the engine gives nothing for large a and x, the derivatives and the
// older P come from the Wilson-Hilferty normal approximation.
TEST(GammaDerivatives, NormalApproximationForHugeArguments)
{
    // x lies about 0.67 standard deviations above a, since the square root of a is about 4.5e6.
    // That keeps z moderate, so neither tail is close to 0.
    double a = 2e13, x = 2e13 + 3e6;
    double g = std::cbrt(x / a);
    double z = 3 * std::sqrt(a) * (g - 1 + 1 / (9 * a));
    double phi = std::exp(-z * z / 2) / std::sqrt(2 * 3.141592653589793);
    // This is phi(z) times dz/dx, which simplifies to (a/x)^(2/3) / sqrt(a).
    EXPECT_NEAR(dist_dgammapdx(a, x), phi * std::pow(a / x, 2.0 / 3.0) / std::sqrt(a), 1e-12 * phi / std::sqrt(a));
    EXPECT_NEAR(dist_gammap_old(a, x), dist_normal(z), 1e-9);
    EXPECT_NEAR(dist_gammaptail_old(a, x), dist_normal(-z), 1e-9);
    // phi(z) times dz/da: the first term comes from the factor sqrt(a) in z, the second from g and
    // 1/(9a), which both fall as a grows.
    double da = phi * (z / (2 * a) - (1 / a + 3 * g) * std::sqrt(1 / (9 * a)));
    EXPECT_NEAR(dist_dgammapda(a, x), da, 1e-9 * std::fabs(da));
}

TEST(GammaDerivatives, OlderInverses)
{
    for (double a : {0.5, 2.0, 30.0, 400.0}) {
        for (double p : {0.01, 0.5, 0.95}) {
            double x = dist_invgammap_old(a, p);
            EXPECT_NEAR(dist_gammap_old(a, x), p, 1e-7) << a << " " << p;
            double df = 2 * a;
            // The inverses take the degrees of freedom first, while the forward functions take x
            // first.
            double c = dist_invchi2tail_old(df, p);
            EXPECT_NEAR(dist_chi2tail_old(c, df), p, 1e-7) << a << " " << p;
            // Exact equality holds because the chi-squared quantile is twice the gamma quantile at
            // a = df / 2.
            EXPECT_EQ(dist_invchi2_old(df, p), 2 * x);
        }
    }
    // The bracket grows past 500 when the quantile lies beyond it.
    double far = dist_invgammap_old(900, 0.5);
    // The median for a = 900 is about 899.7, well past the first bracket.
    EXPECT_NEAR(dist_gammap_old(900, far), 0.5, 1e-7);
    // With the flag set both inverses give up and return . . The results are stored and the flag
    // cleared before anything is checked, so no later test runs with it set.
    break_flag = 1;
    double b1 = dist_invgammap_old(3, 0.3);
    double b2 = dist_invchi2tail_old(3, 0.3);
    break_flag = 0;
    EXPECT_EQ(b1, MV);
    EXPECT_EQ(b2, MV);
}

}  // namespace gammaderiv_test
