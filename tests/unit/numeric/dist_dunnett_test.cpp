/*
 * Checks quadrature tables, Dunnett probabilities, logarithms of Bessel polynomials with their
 * derivatives, and the mean reciprocal of a positive count against values worked out here in long
 * double. The references come from exact moments, a dense trapezoidal sum or sums taken term by
 * term. The Dunnett inverse is checked by feeding its result back to the forward function, and
 * refused input must come back as MV. The last test also sets the shared break_flag and
 * poll_counter, and clears the flag before it ends.
 */
#include "numeric/dist_dunnett.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/events.h"
#include "core/missing.h"
#include "numeric/bessel_poly.h"
#include "numeric/dist_beta.h"
#include "numeric/quadrature.h"
#include "reference.h"

namespace dist_dunnett_test {

// As a result MV means no answer. As the df of the Dunnett functions it means infinite df, so a
// missing df is valid there while a missing k or x is not.
constexpr double MV = MV_SYS;
constexpr long double DN_PI = 3.14159265358979323846264L;

TEST(Quadrature, NodesIntegratePolynomialsExactly)
{
    for (int n : {3, 12, 20}) {
        auto t = quad_hermite_nodes(n);
        ASSERT_TRUE(t);
        // The integral of v^(2j) exp(-v^2) is gamma(j + 1/2); odd moments vanish.
        for (int j = 0; 2 * j + 1 < 2 * n; ++j) {
            long double s = 0, odd = 0;
            for (int i = 0; i < n; ++i) {
                // A table holds its n nodes first and the n weights after them, so t[n + i]
                // belongs to t[i]. With n = 3, j runs to 2 and the two sums cover degrees 0 to 5,
                // up to the 2n - 1 that an n-point Gauss rule integrates exactly.
                s += t[n + i] * std::pow(static_cast<long double>(t[i]), 2 * j);
                odd += t[n + i] * std::pow(static_cast<long double>(t[i]), 2 * j + 1);
            }
            EXPECT_LT(ref::reldif(s, std::tgamma(j + 0.5L)), 1e-12) << n << " " << j;
            // The target is 0 and gives a relative test no scale; gamma(j + 3/2), the even moment
            // one degree up, supplies it.
            EXPECT_NEAR(static_cast<double>(odd), 0.0, 1e-12 * std::tgamma(j + 1.5)) << n << " " << j;
        }
    }
    for (double alpha : {-0.5, 0.0, 2.5, 40.0, 160.0}) {
        auto t = quad_laguerre_nodes(18, alpha);
        ASSERT_TRUE(t) << alpha;
        // The integral of u^j u^alpha exp(-u) is gamma(alpha + j + 1).
        for (int j = 0; j < 12; ++j) {
            long double s = 0;
            for (int i = 0; i < 18; ++i) s += t[18 + i] * std::pow(static_cast<long double>(t[i]), j);
            // With alpha = 160 and j = 11 the target is gamma(172), about 1.2e309 and beyond a
            // double, so both the sum and the reference stay in long double.
            EXPECT_LT(ref::reldif(s, std::tgamma(alpha + j + 1.0L)), 1e-11) << alpha << " " << j;
        }
    }
    for (int n : {2, 3, 12, 16, 40}) {
        auto t = num_gauss_legendre(n);
        ASSERT_TRUE(t) << n;
        // The integral of v^j over [-1, 1] is 2/(j + 1) for even j, 0 for odd.
        for (int j = 0; j < 2 * n; ++j) {
            long double s = 0;
            for (int i = 0; i < n; ++i) s += t[n + i] * std::pow(static_cast<long double>(t[i]), j);
            EXPECT_NEAR(static_cast<double>(s), j % 2 ? 0.0 : 2.0 / (j + 1), 1e-13) << n << " " << j;
        }
        for (int i = 1; i < n; ++i) EXPECT_LT(t[i - 1], t[i]) << n;
    }
    EXPECT_FALSE(num_gauss_legendre(1));
    EXPECT_FALSE(quad_hermite_nodes(0));
    EXPECT_FALSE(quad_laguerre_nodes(1, 0.0));
    // At alpha = -1 the weight u^alpha exp(-u) has no finite integral near 0, so there is no rule
    // to build.
    EXPECT_FALSE(quad_laguerre_nodes(5, -1.0));
}

// P(max |T_i| <= x) for k comparisons with infinite df, by a fine
// trapezoidal rule over the control in long double.
long double dn_ref_inf(int k, long double x)
{
    const long double h = 1e-3L;
    long double s = 0;
    // At 12 the normal density is below 1e-31, so cutting the range there and giving the end
    // points full weight does not show in the result.
    for (long double y = -12; y <= 12; y += h) {
        // T_i is (Z_i - Y) / sqrt(2) with a shared control Y. Once Y = y is fixed, |T_i| <= x
        // means that Z_i lies within sqrt(2) x of y, and the k comparisons are independent, hence
        // d to the power k.
        long double d = ref::normal(y + std::sqrt(2.0L) * x) - ref::normal(y - std::sqrt(2.0L) * x);
        s += std::exp(-y * y / 2) / std::sqrt(2 * DN_PI) * std::pow(d, k) * h;
    }
    return s;
}

TEST(DistDunnett, InfiniteDfAgreesWithIntegral)
{
    for (double x : {0.5, 1.0, 1.96, 3.0}) {
        // One comparison: |Z| <= x.
        EXPECT_NEAR(dist_dunnettprob(1, MV, x), static_cast<double>(2 * ref::normal(x) - 1), 1e-6) << x;
        for (int k : {2, 5}) {
            long double want = dn_ref_inf(k, x);
            // With enough nodes the sum is the integral; the default 12
            // nodes leave the quadrature error of the fixed rule.
            EXPECT_NEAR(dist_dunnett_core(18, 60, k, MV, x), static_cast<double>(want), 1e-9) << k << " " << x;
            EXPECT_NEAR(dist_dunnettprob(k, MV, x), static_cast<double>(want), 1e-3) << k << " " << x;
        }
    }
    // Exact equality, not closeness: df of 323 and of 1000 must give the very same double as
    // infinite df.
    EXPECT_EQ(dist_dunnettprob(3, MV, 2.1), dist_dunnettprob(3, 1000, 2.1));
    EXPECT_EQ(dist_dunnettprob(3, 323, 2.1), dist_dunnettprob(3, MV, 2.1));
}

TEST(DistDunnett, FiniteDfMatchesStudentForOneComparison)
{
    for (double df : {4.0, 10.0, 60.0}) {
        for (double x : {1.0, 2.5}) {
            // k = 1 is |T| <= x.
            EXPECT_NEAR(dist_dunnettprob(1, df, x), 1 - dist_tprob(x, df), 2e-4) << df << " " << x;
        }
        // More comparisons, a lower probability; more df, a higher one.
        EXPECT_LT(dist_dunnettprob(4, df, 2.0), dist_dunnettprob(2, df, 2.0));
        EXPECT_LT(dist_dunnettprob(4, df, 2.0), dist_dunnettprob(4, df + 20, 2.0));
        EXPECT_LE(dist_dunnettprob(4, df, 50.0), 1.0);
    }
}

TEST(DistDunnett, InverseSearchAndDomain)
{
    const double cases[][3] = {{3, MV, 0.95}, {3, 12, 0.95}, {1, 20, 0.5}, {8, 5, 0.99}, {2, MV, 0.05}};
    for (const auto& c : cases) {
        double x = dist_invdunnettprob(c[0], c[1], c[2]);
        // Missing values compare at or above MV, so this asserts that a quantile was found before
        // it is used as x below.
        ASSERT_LT(x, MV) << c[0] << " " << c[1] << " " << c[2];
        EXPECT_NEAR(dist_dunnettprob(c[0], c[1], x), c[2], 1e-4) << c[0] << " " << c[1] << " " << c[2];
    }
    // p = 0 has the quantile 0, but p = 1 would need an infinite x and gives MV.
    EXPECT_EQ(dist_invdunnettprob(3, 12, 0), 0.0);
    EXPECT_EQ(dist_invdunnettprob(3, 12, 1), MV);
    EXPECT_EQ(dist_invdunnettprob(3, 12, -0.1), MV);
    EXPECT_EQ(dist_dunnettprob(3, 12, -1), 0.0);
    EXPECT_EQ(dist_dunnettprob(1.5, 12, 1), MV);
    EXPECT_EQ(dist_dunnettprob(0, 12, 1), MV);
    EXPECT_EQ(dist_dunnettprob(3, 1, 1), MV);
    EXPECT_EQ(dist_dunnettprob(3, 12, MV), MV);
    EXPECT_EQ(dist_dunnettprob(MV, 12, 1), MV);
    // Counts below 3 take the defaults.
    EXPECT_EQ(dist_dunnett_core(0, 2, 3, 12, 2.0), dist_dunnettprob(3, 12, 2.0));
}

// y_n(x) = sum over j of (n+j)! / ((n-j)! j!) (x/2)^j, and its derivatives
// term by term.
void bk_ref(int n, long double x, long double& y, long double& d1, long double& d2)
{
    y = d1 = d2 = 0;
    for (int j = 0; j <= n; ++j) {
        // For n = 2 the coefficients are 1, then 3!/(1! 1!)/2 = 3, then 4!/(0! 2!)/4 = 3, so y_2 =
        // 1 + 3x + 3x^2. Log gammas keep the factorials from growing large.
        long double c = std::exp(std::lgamma(n + j + 1.0L) - std::lgamma(n - j + 1.0L) - std::lgamma(j + 1.0L)) /
                        std::pow(2.0L, j);
        y += c * std::pow(x, j);
        // The guards matter at x = 0: a negative power there is infinite, and times the zero
        // factor it would turn the sum into NaN.
        if (j >= 1) d1 += c * j * std::pow(x, j - 1);
        if (j >= 2) d2 += c * j * (j - 1) * std::pow(x, j - 2);
    }
}

TEST(BesselPoly, RecurrenceMatchesExplicitSum)
{
    for (int k : {2, 3, 6, 15}) {
        for (double x : {0.0, 0.3, 2.0, 11.0}) {
            SCOPED_TRACE(testing::Message() << "k=" << k << " x=" << x);
            long double y, d1, d2;
            // Order k stands for the polynomial of degree k - 1. The three functions are the
            // logarithm of that polynomial and its first and second derivatives in x.
            bk_ref(k - 1, x, y, d1, d2);
            // At x = 0 the polynomial is 1 and its logarithm 0, which leaves no scale for a
            // relative difference, so the tolerance is widened there.
            EXPECT_LT(ref::reldif(dist_lnbk(x, k), std::log(y)), 1e-13 + (y == 1 ? 1 : 0));
            EXPECT_LT(ref::reldif(dist_dibk(x, k), d1 / y), 1e-13);
            EXPECT_LT(ref::reldif(dist_tribk(x, k), d2 / y - (d1 / y) * (d1 / y)), 1e-12);
        }
    }
    EXPECT_EQ(dist_lnbk(0.7, 1), 0.0);
    EXPECT_EQ(dist_dibk(0.7, 0), 0.0);
    EXPECT_EQ(dist_tribk(0.7, 1), 0.0);
    EXPECT_DOUBLE_EQ(dist_lnbk(0.7, 2), std::log(1.7));
    EXPECT_DOUBLE_EQ(dist_tribk(0.7, 2), -1 / (1.7 * 1.7));
    EXPECT_EQ(dist_dibk(0, 3), 3.0);
    // A fractional order is cut down to the whole number below it.
    EXPECT_EQ(dist_lnbk(0.7, 2.9), dist_lnbk(0.7, 2));
    EXPECT_EQ(dist_lnbk(-1, 3), MV);
    EXPECT_EQ(dist_lnbk(0.7, 65537), MV);
    EXPECT_EQ(dist_lnbk(0.7, -1), MV);
    EXPECT_EQ(dist_dibk(MV, 3), MV);
    EXPECT_EQ(dist_lnbk(0, 65536), 0.0);
    EXPECT_EQ(dist_lnbk(1, 65536), MV);  // the polynomial overflows
}

// E(1/K | K > 0) by direct sums over exact probabilities.
long double e1_ref(bool hyper, int N, int M, int n)
{
    auto lc = [](long double a, long double b) { return std::lgamma(a + 1) - std::lgamma(b + 1) - std::lgamma(a - b + 1); };
    long double s = 0, p0 = 0;
    for (int i = 0; i <= n; ++i) {
        long double pi;
        if (hyper) {
            // Draws that cannot happen are skipped. With N = 12, M = 9, n = 6 at least 3 of the
            // draws are marked, so i = 0 is passed over and p0 stays 0.
            if (i > M || n - i > N - M) continue;
            pi = std::exp(lc(M, i) + lc(N - M, n - i) - lc(N, n));
        } else {
            long double p = static_cast<long double>(M) / N;
            pi = std::exp(lc(n, i)) * std::pow(p, i) * std::pow(1 - p, n - i);
        }
        if (i == 0)
            p0 = pi;
        else
            s += pi / i;
    }
    // Dividing by 1 - p0 conditions on K > 0. For the binomial with p = 1/2 and n = 2 this is (0.5
    // + 0.25/2) / 0.75 = 5/6, the value expected further down.
    return s / (1 - p0);
}

TEST(ExpectedReciprocal, BinomialAndHypergeometric)
{
    const int cases[][3] = {{10, 5, 2}, {10, 3, 4}, {50, 7, 20}, {200, 150, 30}, {12, 9, 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c[0] << "," << c[1] << "," << c[2]);
        EXPECT_LT(ref::reldif(dist_e1overk_bin(c[0], c[1], c[2]), e1_ref(false, c[0], c[1], c[2])), 1e-12);
        EXPECT_LT(ref::reldif(dist_e1overk_hyp(c[0], c[1], c[2]), e1_ref(true, c[0], c[1], c[2])), 1e-12);
    }
    EXPECT_EQ(dist_e1overk_bin(10, 10, 4), 0.25);
    EXPECT_EQ(dist_e1overk_bin(10, 5, 1), 1.0);
    EXPECT_NEAR(dist_e1overk_bin(10, 5, 2), 5.0 / 6.0, 1e-15);
    // Drawing the whole population makes K equal to M = 3, so the mean reciprocal is exactly 1/3.
    EXPECT_DOUBLE_EQ(dist_e1overk_hyp(10, 3, 10), 1.0 / 3.0);
    EXPECT_EQ(dist_e1overk_hyp(10, 1, 4), 1.0);
    EXPECT_EQ(dist_e1overk_bin(10, 5, 2.5), MV);
    EXPECT_EQ(dist_e1overk_bin(10, 11, 2), MV);
    EXPECT_EQ(dist_e1overk_hyp(10, 5, 11), MV);
    // With M = 0, K cannot be positive and the condition has no probability to divide by.
    EXPECT_EQ(dist_e1overk_hyp(10, 0, 3), MV);
    EXPECT_EQ(dist_e1overk_bin(MV, 5, 3), MV);
    // The arguments below are valid, so MV can come only from the break. The flag is shared state
    // and must be cleared again, or later tests would see it.
    break_flag = 1;
    poll_counter = 0;
    EXPECT_EQ(dist_e1overk_bin(10, 5, 6), MV);
    break_flag = 0;
}

}  // namespace dist_dunnett_test
