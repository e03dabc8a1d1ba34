#include "numeric/hypergeom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/missing.h"
#include "reference.h"

namespace hypergeom_test {

constexpr double MV = MV_SYS;
using ld = ref::ld;

// Every probability of the distribution in long double, by the ratio of
// neighbouring terms from the lowest count and a final normalisation.
std::vector<ld> exact_pmf(double N, double K, double n)
{
    double lo = std::max(0.0, n - (N - K)), hi = std::min(K, n);
    std::vector<ld> p(static_cast<size_t>(hi - lo + 1));
    ld t = 1, total = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        double j = lo + i;
        if (i > 0) t *= static_cast<ld>(K - j + 1) * (n - j + 1) / (static_cast<ld>(j) * (N - K - n + j));
        p[i] = t;
        total += t;
    }
    for (ld& v : p) v /= total;
    return p;
}

TEST(Hypergeometric, DomainAndExactValues)
{
    struct Case {
        const char* name;
        double got, want;
    } cases[] = {
        {"p floored", dist_hypergeometricp(10.9, 3.2, 4.7, 2.9), dist_hypergeometricp(10, 3, 4, 2)},
        {"p K 0", dist_hypergeometricp(10, 0, 4, 0), MV},
        {"p N-K 0", dist_hypergeometricp(10, 10, 4, 4), MV},
        {"p n N", dist_hypergeometricp(10, 3, 10, 3), MV},
        {"p n 0", dist_hypergeometricp(10, 3, 0, 0), MV},
        {"p k > K", dist_hypergeometricp(10, 3, 4, 4), MV},
        {"p k below", dist_hypergeometricp(10, 8, 4, 1), MV},
        {"p k -1", dist_hypergeometricp(10, 3, 4, -1), MV},
        {"p N 2^53", dist_hypergeometricp(9007199254740992.0, 3, 4, 2), MV},
        {"p N .", dist_hypergeometricp(MV, 3, 4, 2), MV},
        {"p K .", dist_hypergeometricp(10, MV, 4, 2), MV},
        {"p n .", dist_hypergeometricp(10, 3, MV, 2), MV},
        {"p k .", dist_hypergeometricp(10, 3, 4, MV), MV},
        {"p k NaN", dist_hypergeometricp(10, 3, 4, std::nan("")), MV},
        {"cdf top", dist_hypergeometric(10, 3, 4, 3), 1.0},
        {"cdf N 100001", dist_hypergeometric(100001, 3, 4, 2), MV},
        {"cdf k .", dist_hypergeometric(10, 3, 4, MV), MV},
        {"cdf k above", dist_hypergeometric(10, 3, 4, 4), MV},
        // The probability at k underflows: the mode decides.
        {"cdf underflow high", dist_hypergeometric(100000, 50000, 50000, 49999), 1.0},
        {"cdf underflow low", dist_hypergeometric(100000, 50000, 50000, 1), 0.0},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.want) << c.name;
    EXPECT_NE(dist_hypergeometricp(100001, 3, 4, 2), MV);
    EXPECT_NEAR(dist_hypergeometricp(10, 3, 4, 2), 0.3, 1e-16);  // 63 / 210
}

// Both functions against the exact distribution, over every k, for problems
// that take each reduction: K or n the smaller side, with and without the
// reflection, and the logarithmic form above N = 10000.
TEST(Hypergeometric, MatchesExactDistribution)
{
    struct Case {
        double N, K, n;
    } cases[] = {
        {10, 3, 4}, {10, 7, 4}, {10, 3, 8}, {10, 8, 7}, {50, 25, 25}, {200, 30, 120},
        {200, 170, 60}, {1000, 999, 500}, {12000, 40, 300}, {90000, 45000, 1000},
    };
    for (const auto& c : cases) {
        std::vector<ld> pmf = exact_pmf(c.N, c.K, c.n);
        double lo = std::max(0.0, c.n - (c.N - c.K));
        ld cum = 0;
        for (size_t i = 0; i < pmf.size(); ++i) {
            double k = lo + i;
            cum += pmf[i];
            if (pmf[i] > 1e-290L) {
                // Above N = 10000 the nine log-gammas of about 1e6 each leave
                // about 1e-10.
                double tol = c.N > 10000 ? 1e-9 : 1e-13;
                EXPECT_LT(ref::rel_err(dist_hypergeometricp(c.N, c.K, c.n, k), pmf[i]), tol) << c.N << " " << c.K << " " << c.n << " " << k;
            }
            if (cum > 1e-290L) {
                double got = dist_hypergeometric(c.N, c.K, c.n, k);
                // Relative where the lower tail is formed directly; the upper
                // tail is a complement near 1.
                EXPECT_LT(cum < 0.5L ? ref::rel_err(got, cum) : ref::mixed_err(got, cum), c.N > 10000 ? 1e-9 : 1e-12) << c.N << " " << c.K << " " << c.n << " " << k;
            }
        }
    }
}

// 2F1 by its power series in long double (for |x| < 1).
ld series(ld a, ld b, ld c, ld x)
{
    ld s = 1, u = 1;
    for (int k = 0; k < 2000000; ++k) {
        u *= (a + k) * (b + k) * x / ((c + k) * (k + 1));
        s += u;
        if (std::fabs(u) < 1e-21L * std::fabs(s) && k > 5) break;
    }
    return s;
}

TEST(GaussHypergeometric, DomainAndSpecialValues)
{
    const double pi = 3.141592653589793;
    auto G = [](double v) { return std::tgamma(v); };
    struct Case {
        const char* name;
        double got, want;
    } cases[] = {
        {"x 0", num_hyp2f1(3, 2, 5, 0), 1.0},
        {"x 0 bad b", num_hyp2f1(3, -2, 5, 0), 1.0},
        {"x > 1", num_hyp2f1(1, 1, 2, 1.5), MV},
        {"c - b <= 0", num_hyp2f1(1, 2, 1, 0.5), MV},
        {"b <= 0", num_hyp2f1(1, 0, 2, 0.5), MV},
        {"c <= 0", num_hyp2f1(1, 1, -0.5, 0.5), MV},
        {"x .", num_hyp2f1(1, 1, 2, MV), MV},
        {"a .", num_hyp2f1(MV, 1, 2, 0.5), MV},
        {"diverges at 1", num_hyp2f1(1, 1, 2, 1.0), MV},
        {"third 0", num_hyp2f1_third(0), 1.0},
        {"gamma pole", num_gamma_signed(-2), MV},
        {"gamma .", num_gamma_signed(MV), MV},
        {"gamma overflow", num_gamma_signed(200), MV},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.want) << c.name;
    EXPECT_NEAR(num_hyp2f1(1, 1, 2, -0.5), std::log(1.5) / 0.5, 1e-15);
    EXPECT_NEAR(num_hyp2f1_third(1), G(5.0 / 3) * G(2.0 / 3) / (G(1) * G(4.0 / 3)), 1e-14);
    EXPECT_NEAR(num_gamma_signed(-0.5), -2 * std::sqrt(pi), 1e-14);
    EXPECT_NEAR(num_gamma_signed(-1.5), 4 * std::sqrt(pi) / 3, 1e-14);
    EXPECT_NEAR(num_gamma_signed(5), 24, 1e-12);
}

// Every path: the plain series, b = c and a = c, the terminating series,
// Gauss's sum at 1, the transformation in 1 - x for non-integer and for
// integer c - a - b above 0.9, the one in x/(x - 1) below -0.5, Pfaff below
// -1 and the recurrence in c for c - a - b < 0.
TEST(GaussHypergeometric, MatchesReference)
{
    struct Case {
        double a, b, c, x;
        ld want;
    } cases[] = {
        {0.5, 1.5, 2.5, 0.3, series(0.5, 1.5, 2.5, 0.3L)},
        {-1.7, 0.4, 3.1, -0.4, series(-1.7, 0.4, 3.1, -0.4L)},
        {2.0, 3.0, 3.0 + 5e-14, 0.25, std::pow(0.75L, -2.0L)},
        {2.5, 1.0, 2.5, 0.5, 2.0L},
        {-2.0, 1.5, 4.0, 0.6, 1 - 2 * 1.5L * 0.6L / 4 + 1.5L * 2.5L * 0.36L / 20},
        {0.5, 0.5, 1.5, 0.95, std::asin(std::sqrt(0.95L)) / std::sqrt(0.95L)},
        {1.0, 1.0, 2.0, 0.999, -std::log(0.001L) / 0.999L},
        {1.0, 1.0, 2.0, -0.9, std::log(1.9L) / 0.9L},
        {1.0, 1.0, 2.0, -3.0, std::log(4.0L) / 3},
        {1.0, 1.5, 2.0, 0.95, 2 * (1 - std::sqrt(0.05L)) / (0.95L * std::sqrt(0.05L))},
        {1.5, 1.5, 2.0, 0.95, series(0.5, 0.5, 2.0, 0.95L) / 0.05L},
        // Euler: 2F1(8, 6; 7; x) = (1 - x)^-7 2F1(-1, 1; 7; x) = (1 - x)^-7 (1 - x/7).
        {8.0, 6.0, 7.0, -0.45, std::pow(1.45L, -7.0L) * (1 + 0.45L / 7)},
        {8.0, 6.0, 7.0, 0.5, std::pow(0.5L, -7.0L) * (1 - 0.5L / 7)},
        {8.0, 6.0, 7.0, 0.95, std::pow(0.05L, -7.0L) * (1 - 0.95L / 7)},
        {0.3, 0.6, 2.5, 1.0, std::tgamma(2.5L) * std::tgamma(1.6L) / (std::tgamma(2.2L) * std::tgamma(1.9L))},
    };
    for (const auto& c : cases) {
        double got = num_hyp2f1(c.a, c.b, c.c, c.x);
        EXPECT_LT(ref::rel_err(got, c.want), 1e-12) << c.a << " " << c.b << " " << c.c << " " << c.x << " got " << got;
    }
}

}  // namespace hypergeom_test
