/*
 * Checks the gamma, chi-squared and Poisson functions, first at the edges of their domains, where
 * results must match exactly, then against long-double references. The inverses are judged by
 * gamma_quantile, which refines each result under test with the same reference ratio that judges
 * the cumulative functions. The last tests cover searches that must give up and return missing.
 * They share the global break_flag, which has to be 0 again before another search can succeed.
 */
#include "numeric/gammadist.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/events.h"
#include "core/missing.h"
#include "reference.h"

namespace gammadist_test {

constexpr double MV = MV_SYS;
const double E1 = std::exp(-1.0);

TEST(GammaDistribution, DomainAndExactValues)
{
    struct Case {
        const char* name;
        double got, want;
    } cases[] = {
        {"gammap 1 0", dist_gammap(1, 0), 0.0},
        {"gammap 1 -5", dist_gammap(1, -5), 0.0},
        {"gammap 1e-11", dist_gammap(1e-11, 1), MV},
        {"gammap 2e17", dist_gammap(2e17, 1), MV},
        {"gammap x .", dist_gammap(1, MV), MV},
        {"gammap a .c", dist_gammap(mv_ext(3), 1), MV},
        {"gammaptail 3 0", dist_gammaptail(3, 0), 1.0},
        {"gammaptail a 0", dist_gammaptail(0, 1), MV},
        {"chi2 -1", dist_chi2(-1, 2), 0.0},
        {"chi2tail -1", dist_chi2tail(-1, 2), 1.0},
        {"chi2 df 1e-10", dist_chi2(1, 1e-10), MV},
        {"chi2tail df 1e-10", dist_chi2tail(1, 1e-10), MV},
        {"chi2 df 3e17", dist_chi2(1, 3e17), MV},
        {"invgammap p 0", dist_invgammap(2, 0), 0.0},
        {"invgammap p 1", dist_invgammap(2, 1), MV},
        {"invgammap p<0", dist_invgammap(2, -0.1), MV},
        {"invgammap a .", dist_invgammap(MV, 0), MV},
        {"invgammaptail q 1", dist_invgammaptail(2, 1), 0.0},
        {"invgammaptail q 0", dist_invgammaptail(2, 0), MV},
        {"invgammaptail q>1", dist_invgammaptail(2, 1.5), MV},
        {"invchi2 df 0", dist_invchi2(0, 0.5), MV},
        {"invchi2tail df .", dist_invchi2tail(MV, 0.5), MV},
        {"invchi p .", dist_invchi(2, MV), MV},
        {"gammaden 0.5 1 0 0", dist_gammaden(0.5, 1, 0, 0), MV},
        {"gammaden 1 2 0 0", dist_gammaden(1, 2, 0, 0), 0.5},
        {"gammaden 2 1 0 0", dist_gammaden(2, 1, 0, 0), 0.0},
        {"gammaden 2 1 3 2", dist_gammaden(2, 1, 3, 2), 0.0},
        {"gammaden b 0", dist_gammaden(2, 0, 0, 1), MV},
        {"gammaden far", dist_gammaden(2, 1, 0, 1e6), 0.0},
        {"gammaden x .", dist_gammaden(2, 1, 0, MV), MV},
        {"chi2den x 9e307", dist_chi2den(2, 9e307), MV},
        {"chi2den df 1e-10", dist_chi2den(1e-10, 1), MV},
        {"chi2den x<0", dist_chi2den(3, -1), 0.0},
        {"poissonp 3 0", dist_poissonp(3, 0), std::exp(-3.0)},
        {"poissonp 3 2.9", dist_poissonp(3, 2.9), dist_poissonp(3, 2)},
        {"poissonp m 2e8", dist_poissonp(2e8, 2), MV},
        {"poissonp k 2e9", dist_poissonp(3, 2e9), MV},
        {"poissontail 3 0", dist_poissontail(3, 0), 1.0},
        {"poisson 3 -1", dist_poisson(3, -1), MV},
        {"poisson m 0", dist_poisson(0, 1), MV},
        {"poisson m 2^53", dist_poisson(9007199254740992.0, 1), MV},
        {"poisson k .", dist_poisson(3, MV), MV},
        {"invpoisson p 0", dist_invpoisson(2, 0), MV},
        {"invpoisson p 1", dist_invpoisson(2, 1), MV},
        {"invpoisson k -1", dist_invpoisson(-1, 0.5), MV},
        {"invpoissontail 0 0.5", dist_invpoissontail(0, 0.5), MV},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.want) << c.name;
    // Between 0.5 and 1 neighbouring doubles lie about 1.1e-16 apart, so a tolerance of 1e-16
    // accepts no double other than 1 - E1 itself.
    EXPECT_NEAR(dist_gammap(1, 1), 1 - E1, 1e-16);
    EXPECT_NEAR(dist_chi2(2, 2), 1 - E1, 1e-16);
    EXPECT_NEAR(dist_chi2tail(2, 2), E1, 1e-16);
    EXPECT_NEAR(dist_gammaden(2, 1, 0, 1), E1, 1e-16);
}

// Cumulative functions and densities against the long-double references;
// Poisson probabilities against the sum of their terms.
TEST(GammaDistribution, MatchesReference)
{
    for (double a : {0.3, 2.0, 7.5, 150.0}) {
        for (double x : {0.05, 1.0, 6.0, 140.0}) {
            // For a = 150 and x = 0.05 the lower ratio is near 1e-458, which a double can only
            // hold as 0. The skip also leaves out the tail and density checks for that pair.
            if (ref::gamma_ratio(a, x, true) < 1e-300L) continue;  // below the doubles
            EXPECT_LT(ref::rel_err(dist_gammap(a, x), ref::gamma_ratio(a, x, true)), 1e-13) << a << " " << x;
            // A chi-squared variable with 2a degrees of freedom is twice a gamma variable of shape
            // a, hence both arguments are doubled.
            EXPECT_LT(ref::rel_err(dist_chi2tail(2 * x, 2 * a), ref::gamma_ratio(a, x, false)), 1e-13) << a << " " << x;
            // Shape a, scale 2, location 1, at 1 + 2x.
            ref::ld den = std::exp((a - 1) * std::log(static_cast<ref::ld>(x)) - x - ref::lngamma(a)) / 2;
            EXPECT_LT(ref::rel_err(dist_gammaden(a, 2, 1, 1 + 2 * x), den), 1e-12) << a << " " << x;
            EXPECT_LT(ref::rel_err(dist_chi2den(2 * a, 2 * x), den), 1e-12) << a << " " << x;
        }
    }
    for (double m : {0.5, 3.0, 40.0}) {
        ref::ld term = std::exp(static_cast<ref::ld>(-m)), cum = 0;
        for (int k = 0; k <= 60; ++k) {
            if (k > 0) term *= m / k;
            cum += term;
            ref::ld tail = 1 - cum + term;  // P(K >= k)
            EXPECT_LT(ref::rel_err(dist_poissonp(m, k), term), 1e-12) << m << " " << k;
            if (cum < 0.999) EXPECT_LT(ref::rel_err(dist_poisson(m, k), cum), 1e-13) << m << " " << k;
            // The reference tail is a difference of numbers near 1, so a small one has lost too
            // many digits to judge a result to 1e-13.
            if (tail > 1e-3) EXPECT_LT(ref::rel_err(dist_poissontail(m, k), tail), 1e-13) << m << " " << k;
        }
    }
}

// The quantile x of P(a, .) = p in long double by Newton's method from a
// starting value, to judge the bracket-and-bisect search.
ref::ld gamma_quantile(ref::ld a, ref::ld p, ref::ld x)
{
    for (int i = 0; i < 100; ++i) {
        ref::ld f = ref::gamma_ratio(a, x, p < 0.5L) - (p < 0.5L ? p : 1 - p);
        ref::ld dens = std::exp((a - 1) * std::log(x) - x - ref::lngamma(a));
        // The density is the slope of the lower ratio; the upper ratio falls as x grows, so its
        // error takes the opposite sign.
        ref::ld step = (p < 0.5L ? f : -f) / dens;
        // A full step would take x to zero or below, where the logarithm has no value. Halving x
        // keeps it positive: from x = 2 a step of 3 becomes 1.
        if (step >= x) step = x / 2;
        x -= step;
        if (std::fabs(step) < 1e-19L * x) break;
    }
    return x;
}

TEST(GammaDistribution, InversesMatchReference)
{
    struct Case {
        double a, p;
    } cases[] = {
        {0.5, 1e-10}, {0.5, 0.3}, {1, 0.5}, {2, 0.7}, {3, 0.01}, {10, 0.999},
        {100, 0.5},   {1e-3, 0.9}, {0.05, 0.9}, {1e4, 1e-6}, {300, 0.999999},  // bracket doubles past 500
    };
    for (const auto& c : cases) {
        double x = dist_invgammap(c.a, c.p);
        // Starting from the result under test keeps Newton's method near the root. A wrong x still
        // shows, because the iteration moves away from it towards the reference quantile.
        ref::ld want = gamma_quantile(c.a, c.p, x);
        EXPECT_LT(ref::rel_err(x, want), 1e-13) << c.a << " " << c.p << " got " << x;
        double q = 1 - c.p;
        double xt = dist_invgammaptail(c.a, q);
        // The reference takes its p back from the rounded q. With p = 1e-10, forming 1 - p can
        // shift it by about 5e-17, or 5e-7 of p, which would swamp the tolerance if c.p were used.
        EXPECT_LT(ref::rel_err(xt, gamma_quantile(c.a, 1 - static_cast<ref::ld>(q), xt)), 1e-13) << "tail " << c.a << " " << c.p;
    }
    // Going through the other tail gives the same x as calling it.
    EXPECT_EQ(dist_invgammap(2, 0.7), dist_invgammaptail(2, 1 - 0.7));
    EXPECT_LT(ref::rel_err(dist_invchi2(2, 0.5), 2 * std::log(2.0L)), 1e-14);
    EXPECT_EQ(dist_invchi(2, 0.5), dist_invchi2(2, 0.5));
    EXPECT_EQ(dist_invchi2tail(5, 0.25), 2 * dist_invgammaptail(2.5, 0.25));
    // Poisson means: poisson(m, k) = p at m = invpoisson(k, p).
    for (double k : {0.0, 3.0, 20.0}) {
        double m = dist_invpoisson(k, 0.25);
        EXPECT_NEAR(dist_poisson(m, k), 0.25, 1e-13) << k;
        // The count is k + 1 because the upper tail from 0 is 1 for every mean, which leaves no
        // mean to solve for.
        double mt = dist_invpoissontail(k + 1, 0.25);
        EXPECT_NEAR(dist_poissontail(mt, k + 1), 0.25, 1e-13) << k;
    }
}

// At the largest shapes the quantile can sit beyond the last bracket end:
// every such search stops with . instead of running on.
TEST(GammaDistribution, SearchesEndAtTheBracketCap)
{
    EXPECT_EQ(dist_invgammap(1e17, 0.6), MV);       // via the upper tail
    EXPECT_EQ(dist_invgammaptail(1e17, 0.3), MV);
    EXPECT_EQ(dist_invchi2(2e17, 0.7), MV);
    // A lower quantile of the same shape is still found.
    double x = dist_invgammap(1e17, 1e-3);
    // The standard deviation is the square root of 1e17, about 3.16e8, and the 0.001 quantile lies
    // about 3.09 of them below the shape, that is 9.8e8.
    EXPECT_GT(x, 1e17 - 1.2e9);
    EXPECT_LT(x, 1e17 - 0.8e9);
}

TEST(GammaDistribution, BreakStopsSearches)
{
    break_flag = 1;
    double p = dist_invgammap(3, 0.2);
    double q = dist_invgammaptail(3, 0.2);
    double m = dist_invpoisson(4, 0.5);
    // The flag is global, so it is lowered before the checks and before any later test starts a
    // search.
    break_flag = 0;
    EXPECT_EQ(p, MV);
    EXPECT_EQ(q, MV);
    EXPECT_EQ(m, MV);
    // The same call now finds its quantile, which shows that the missing results came from the
    // flag and not from the arguments.
    EXPECT_NE(dist_invgammap(3, 0.2), MV);
}

}  // namespace gammadist_test
