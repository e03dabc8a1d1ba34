/*
 * Checks the incomplete beta function and the F, t, binomial and negative binomial functions built
 * around it, with their tails, densities and inverses. Forward values are compared with long
 * double references, mostly ref::beta_ratio with the shapes and point that express the
 * distribution as a beta integral. Inverses are fed back through a reference or a forward function
 * and must return the probability they were given. The older methods get the same treatment,
 * mostly with wider tolerances. Arguments outside a function's domain give MV. The tests share
 * break_flag, which has to be 0 outside the break test.
 */
#include "numeric/dist_beta.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/events.h"
#include "core/missing.h"
#include "numeric/dist_beta_old.h"
#include "reference.h"

namespace dist_beta_test {

// Missing is larger than any ordinary result here, so a check that a value is less than MV means
// that a number came back.
constexpr double MV = MV_SYS;
constexpr double INF = std::numeric_limits<double>::infinity();

struct BetaCase {
    double a, b, x;
};
// The rows mix points near 0 and 1, shapes as small as 0.001 and as large as 1000, and the flat
// case a = b = 1, where the function is x itself.
const BetaCase k_beta_cases[] = {
    {2, 3, 0.4},     {0.5, 0.5, 0.01}, {0.5, 0.5, 0.99}, {10, 20, 0.3},  {150, 200, 0.45},
    {1e-3, 5, 0.2},  {3, 1e-3, 0.999}, {1, 1, 0.25},     {1000, 1000, 0.51}, {7.5, 2.25, 0.8},
};

TEST(DistBeta, IncompleteBetaAgreesWithContinuedFraction)
{
    for (const BetaCase& c : k_beta_cases) {
        SCOPED_TRACE(testing::Message() << "a=" << c.a << " b=" << c.b << " x=" << c.x);
        long double I = ref::beta_ratio(c.a, c.b, c.x);
        EXPECT_LT(ref::reldif(dist_ibeta(c.a, c.b, c.x), I), 1e-13);
        EXPECT_LT(ref::reldif(dist_ibetatail(c.a, c.b, c.x), ref::beta_ratio(c.b, c.a, 1.0L - c.x)), 1e-13);
        // The older method reproduces the same function.
        EXPECT_LT(ref::reldif(dist_ibeta_old(c.a, c.b, c.x), I), 1e-12);
        // The density is built from logarithms, since the gamma functions of shapes such as 1000
        // overflow a double. log1p(-x) keeps the digits of 1 - x for small x.
        long double den = std::exp(std::lgamma(static_cast<long double>(c.a) + c.b) - std::lgamma(static_cast<long double>(c.a)) -
                                   std::lgamma(static_cast<long double>(c.b)) + (c.a - 1) * std::log(static_cast<long double>(c.x)) +
                                   (c.b - 1) * std::log1p(-static_cast<long double>(c.x)));
        EXPECT_LT(ref::reldif(dist_betaden(c.a, c.b, c.x), den), 1e-12);
    }
}

TEST(DistBeta, InversesReturnTheQuantile)
{
    // Shapes whose quantiles are representable (with a = 0.001 the 5%
    // quantile is far below the smallest double).
    for (const BetaCase& c : k_beta_cases) {
        if (c.a < 0.1 || c.b < 0.1) continue;
        for (double p : {1e-10, 0.05, 0.5, 0.93}) {
            SCOPED_TRACE(testing::Message() << "a=" << c.a << " b=" << c.b << " p=" << p);
            double x = dist_invibeta(c.a, c.b, p);
            ASSERT_LT(x, MV);
            // The error is measured relative to p, so the 1e-10 quantile is held to as many digits
            // as the median.
            EXPECT_LT(ref::reldif(ref::beta_ratio(c.a, c.b, x), p), 1e-6);
            // xt is the point with probability p above it, hence the swapped shapes in the check.
            double xt = dist_invibetatail(c.a, c.b, p);
            ASSERT_LT(xt, MV);
            // (for a = b = 0.5 the 1e-10 tail quantile is within 1e-19 of 1: it rounds to 1)
            if (xt < 1) EXPECT_LT(ref::reldif(ref::beta_ratio(c.b, c.a, 1.0L - xt), p), 1e-6);
        }
    }
    EXPECT_EQ(dist_invibeta(2, 3, 0), 0.0);
    EXPECT_EQ(dist_invibeta(2, 3, 1), 1.0);
    EXPECT_EQ(dist_invibetatail(2, 3, 0), 1.0);
    EXPECT_EQ(dist_invibetatail(2, 3, 1), 0.0);
}

// F(df1, df2) at f is I_x(df1/2, df2/2) with x = df1 f / (df1 f + df2).
long double ref_f(double f, double d1, double d2)
{
    // For df1 = 3, df2 = 7, f = 2.2, u is 6.6 and x is 6.6 / 13.6, about 0.485.
    long double u = static_cast<long double>(d1) * f;
    return ref::beta_ratio(d1 / 2.0L, d2 / 2.0L, u / (u + d2));
}

TEST(DistF, CdfTailAndInversesAgreeWithReference)
{
    // Rows hold df1, df2, f. The cdf and tail functions take f first, while the inverses and the
    // density take the degrees of freedom first.
    const double cases[][3] = {{1, 1, 0.5}, {3, 7, 2.2}, {10, 40, 1.01}, {0.5, 3, 30}, {200, 5, 0.3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "df1=" << c[0] << " df2=" << c[1] << " f=" << c[2]);
        long double F = ref_f(c[2], c[0], c[1]);
        EXPECT_LT(ref::reldif(dist_f(c[2], c[0], c[1]), F), 1e-13);
        EXPECT_LT(ref::reldif(dist_ftail(c[2], c[0], c[1]), ref::beta_ratio(c[1] / 2.0L, c[0] / 2.0L,
                                                                         c[1] / (c[1] + static_cast<long double>(c[0]) * c[2]))),
                  1e-13);
        EXPECT_LT(ref::reldif(dist_f_old(c[2], c[0], c[1]), F), 1e-12);
        for (double p : {1e-12, 0.01, 0.5, 0.8}) {
            double f = dist_invftail(c[0], c[1], p);
            ASSERT_LT(f, MV) << p;
            EXPECT_LT(ref::reldif(ref::beta_ratio(c[1] / 2.0L, c[0] / 2.0L, c[1] / (c[1] + static_cast<long double>(c[0]) * f)), p), 1e-9) << p;
            double g = dist_invf(c[0], c[1], p);
            ASSERT_LT(g, MV) << p;
            EXPECT_LT(ref::reldif(ref_f(g, c[0], c[1]), p), 1e-9) << p;
        }
    }
    // With df1 = 2 the tail is (df2 / (df2 + 2f))^(df2/2), even for a df2
    // so large that a log-gamma reference would lose the digits.
    // (at df2 = 1e6 the rounding of x = df2 / (df2 + 6) alone, raised to the
    // power 5e5, moves the value by some 1e-11)
    for (double d2 : {1e6, 3.5}) {
        // The loop uses f = 3, so 2f is the 6 here. For df2 = 3.5 the tail is (3.5 / 9.5)^1.75,
        // about 0.174.
        long double tail = std::exp(d2 / 2.0L * std::log(d2 / (d2 + 6.0L)));
        double tol = d2 > 100 ? 1e-10 : 1e-13;
        EXPECT_LT(ref::reldif(dist_ftail(3, 2, d2), tail), tol) << d2;
        EXPECT_LT(ref::reldif(dist_f(3, 2, d2), 1 - tail), tol) << d2;
    }
    // Density: the derivative of the reference cdf.
    const double h = 1e-5;
    for (double f : {0.4, 1.0, 3.0}) {
        // A central difference is off by the order of h squared, about 1e-10, which leaves room
        // under the 1e-8 tolerance.
        double slope = static_cast<double>((ref_f(f + h, 4, 9) - ref_f(f - h, 4, 9)) / (2 * h));
        EXPECT_NEAR(dist_fden(4, 9, f), slope, 1e-8) << f;
    }
}

TEST(DistF, BoundariesAndDomain)
{
    EXPECT_EQ(dist_invftail(3, 8, 1), 0.0);
    // A zero upper tail is reached only at infinite f, so the answer is MV; the same holds for the
    // cdf value 1 below.
    EXPECT_EQ(dist_invftail(3, 8, 0), MV);
    EXPECT_EQ(dist_invf(3, 8, 0), 0.0);
    EXPECT_EQ(dist_invf(3, 8, 1), MV);
    EXPECT_EQ(dist_ftail(0, 3, 8), 1.0);
    EXPECT_EQ(dist_ftail(-2, 3, 8), 1.0);
    EXPECT_EQ(dist_f(0, 3, 8), 0.0);
    EXPECT_EQ(dist_f(1, 1e-10, 8), MV);   // a degree of freedom below 2e-10
    // Half of 3e17 is the second beta shape, 1.5e17, which is beyond the accepted range.
    EXPECT_EQ(dist_ftail(1, 3, 3e17), MV);
    // Near 0 the density goes as f^(df1/2 - 1): unbounded for df1 = 1, hence MV, equal to 1 for
    // df1 = 2, and 0 for df1 = 4.
    EXPECT_EQ(dist_fden(1, 5, 0), MV);
    EXPECT_EQ(dist_fden(2, 5, 0), 1.0);   // H at a = 1
    EXPECT_EQ(dist_fden(4, 5, 0), 0.0);
    EXPECT_EQ(dist_fden(4, 5, -1), 0.0);
    // An infinite argument gives MV, not the limiting value 1.
    EXPECT_EQ(dist_f(INF, 3, 8), MV);
    EXPECT_EQ(dist_invftail(3, MV, 0.5), MV);
    // The older inverses.
    EXPECT_EQ(dist_invftail_old(3, 8, 1), 0.0);
    EXPECT_EQ(dist_invftail_old(3, 8, 0), MV);
    double f = dist_invf_old(3, 8, 0.5);
    // The older inverses are checked against the older forward functions, so this shows that the
    // pair agrees; the tie to the reference comes from the other tests.
    EXPECT_NEAR(dist_f_old(f, 3, 8), 0.5, 1e-6);
    EXPECT_NEAR(dist_ftail_old(dist_invftail_old(3, 8, 0.05), 3, 8), 0.05, 1e-6);
    EXPECT_EQ(dist_ftail_old(0, 3, 8), 1.0);
    EXPECT_EQ(dist_f_old(0, 3, 8), 0.0);
}

TEST(DistF, BreakStopsTheSearchWithMissing)
{
    // With the flag up, the searches must give up and return MV instead of a half-finished
    // quantile. The checks are EXPECT, not ASSERT, so a failure still reaches the line that clears
    // the flag; left set, it would spoil later inverses in the same process.
    break_flag = 1;
    poll_counter = 0;
    EXPECT_EQ(dist_invftail(1e-9, 1e-9, 1e-300), MV);
    EXPECT_EQ(dist_invibeta(2, 3, 0.3), MV);
    EXPECT_EQ(dist_invftail_old(3, 8, 0.05), MV);
    break_flag = 0;
    // The same arguments now give a number, which shows that the MV above came from the break and
    // not from the domain.
    EXPECT_LT(dist_invibeta(2, 3, 0.3), MV);
}

TEST(DistT, TailsDensityAndInverses)
{
    // (beyond some thousands of df the log-gamma differences of the density
    // and of the reference lose digits of their own)
    for (double df : {1.0, 2.5, 7.0, 30.0}) {
        EXPECT_EQ(dist_ttail(0, df), 0.5) << df;
        EXPECT_EQ(dist_tprob(0, df), 1.0) << df;
        EXPECT_EQ(dist_ttail_old(0, df), 0.5) << df;
        // dist_invt is the negative of dist_invttail, so a plain negation would give -0 here.
        // EXPECT_EQ cannot see that, hence the sign test.
        EXPECT_EQ(std::signbit(dist_invt(df, 0.5)), false);
        EXPECT_EQ(dist_invt(df, 0.5), 0.0);
        EXPECT_EQ(dist_invttail(0.5, df), 0.0);
        for (double t : {-3.0, -0.4, 0.7, 5.0}) {
            SCOPED_TRACE(testing::Message() << "df=" << df << " t=" << t);
            // w is the two-sided probability. For t > 0 the upper tail is half of it, otherwise
            // the rest: df = 1, t = -3 gives w of about 0.205 and a tail of about 0.898.
            long double w = ref::beta_ratio(df / 2.0L, 0.5L, df / (static_cast<long double>(t) * t + df));
            long double tail = t > 0 ? w / 2 : 1 - w / 2;
            EXPECT_LT(ref::reldif(dist_ttail(t, df), tail), 1e-13);
            EXPECT_LT(ref::reldif(dist_tprob(t, df), w), 1e-13);
            EXPECT_LT(ref::reldif(dist_ttail_old(t, df), tail), 1e-12);
            long double den = std::exp(std::lgamma(df / 2.0L + 0.5L) - std::lgamma(df / 2.0L) -
                                       std::log(3.14159265358979323846264L * df) / 2 -
                                       (df / 2.0L + 0.5L) * std::log1p(static_cast<long double>(t) * t / df));
            EXPECT_LT(ref::reldif(dist_tden(df, t), den), 1e-12);
        }
        for (double p : {1e-8, 0.1, 0.45, 0.8}) {
            SCOPED_TRACE(testing::Message() << "df=" << df << " p=" << p);
            double t = dist_invttail(p, df);
            // At p = 1e-8, 1 - p keeps only about eight digits of p, too few for this tolerance,
            // so the symmetry check starts at 0.1.
            if (p >= 0.1) EXPECT_NEAR(t, -dist_invttail(1 - p, df), 1e-9 * std::fabs(t));
            EXPECT_EQ(dist_invt(df, p), -t);
            EXPECT_NEAR(dist_ttail(t, df) / p, 1.0, 1e-9);
            double a = dist_invtprob(p, df);
            // dist_invtprob takes the probability between -a and a, not the one outside. That is
            // why 0 gives 0 and 1 gives MV further down.
            EXPECT_NEAR(1 - dist_tprob(a, df), p, 1e-9);
            EXPECT_NEAR(dist_ttail_old(dist_invttail_old(p, df), df) / p, 1.0, 1e-5);
        }
    }
    EXPECT_EQ(dist_ttail(0, 1e6), 0.5);
    EXPECT_NEAR(dist_ttail(1.96, 1e6), 0.0249979, 1e-6);  // near the normal tail
    EXPECT_EQ(dist_invtprob(0, 5), 0.0);
    EXPECT_EQ(dist_invtprob(1, 5), MV);
    EXPECT_EQ(dist_invttail(0, 5), MV);
    EXPECT_EQ(dist_invt(5, 1), MV);
    EXPECT_EQ(dist_ttail(1, 1e-10), MV);
    EXPECT_EQ(dist_tden(0, 1), MV);
    double z = dist_invttail_old(0.5, 4);
    EXPECT_EQ(z, 0.0);
    // The older inverse returns -0 at p = 0.5, which the comparison with 0.0 lets through; this
    // pins the sign.
    EXPECT_TRUE(std::signbit(z));
}

// Binomial probabilities summed in long double.
long double bn_ref_pmf(int n, int k, long double p)
{
    // Logarithms of gamma functions avoid factorials such as 400!, which overflow a double. p must
    // lie strictly between 0 and 1, or a zero count times an infinite logarithm gives NaN.
    return std::exp(std::lgamma(n + 1.0L) - std::lgamma(k + 1.0L) - std::lgamma(n - k + 1.0L) + k * std::log(p) +
                    (n - k) * std::log1p(-p));
}

TEST(DistBinomial, CumulativePointAndInverse)
{
    const struct {
        int n;
        double p;
    } cases[] = {{10, 0.3}, {1, 0.5}, {57, 0.01}, {400, 0.73}};
    for (const auto& c : cases) {
        long double cum = 0;
        for (int k = 0; k <= c.n; ++k) {
            SCOPED_TRACE(testing::Message() << "n=" << c.n << " k=" << k << " p=" << c.p);
            long double pk = bn_ref_pmf(c.n, k, c.p);
            cum += pk;
            // The sum is updated before this skip, so terms too small to compare still count
            // toward later k.
            if (pk < 1e-250L) continue;
            EXPECT_LT(ref::reldif(dist_binomialp(c.n, k, c.p), pk), 1e-10);
            // At k = n the cumulative value is 1, and close to 1 the subtraction 1 - cum loses
            // digits, so the reference is used only while more than 1e-6 remains.
            if (k < c.n && 1 - cum > 1e-6L) {
                EXPECT_LT(ref::reldif(dist_binomial(c.n, k, c.p), cum), 1e-12);
                EXPECT_LT(ref::reldif(dist_binomialtail(c.n, k + 1, c.p), 1 - cum), 1e-10);
            }
        }
    }
    // Outside 0 to n the cumulative functions settle at 0 or 1, whereas the point probability at k
    // = 11 of 10 is MV.
    EXPECT_EQ(dist_binomial(10, -1, 0.3), 0.0);
    EXPECT_EQ(dist_binomial(10, 10, 0.3), 1.0);
    EXPECT_EQ(dist_binomialtail(10, 0, 0.3), 1.0);
    EXPECT_EQ(dist_binomialtail(10, 11, 0.3), 0.0);
    EXPECT_EQ(dist_binomial(10, 3, 1.5), MV);
    EXPECT_EQ(dist_binomialp(0, 0, 0.3), MV);
    EXPECT_EQ(dist_binomialp(10, 0, 0), 1.0);
    EXPECT_EQ(dist_binomialp(10, 3, 0), 0.0);
    EXPECT_EQ(dist_binomialp(10, 10, 1), 1.0);
    EXPECT_EQ(dist_binomialp(10, 11, 0.5), MV);
    // dist_binomial_old is the upper tail, P(K >= k), unlike dist_binomial: k = 0 gives 1, and k =
    // 4 of 10 is I_p(4, 7).
    EXPECT_EQ(dist_binomial_old(10, 0, 0.3), 1.0);
    EXPECT_EQ(dist_binomial_old(10, 11, 0.3), 0.0);
    EXPECT_LT(ref::reldif(dist_binomial_old(10, 4, 0.3), ref::beta_ratio(4, 7, 0.3L)), 1e-12);

    // Inverses: the p at which the cumulative value is P.
    for (double P : {0.05, 0.5, 0.9}) {
        double p = dist_invbinomial(20, 6, P);
        EXPECT_NEAR(dist_binomial(20, 6, p), P, 1e-6 * P) << P;
        p = dist_invbinomialtail(20, 6, P);
        EXPECT_NEAR(dist_binomialtail(20, 6, p), P, 1e-6 * P) << P;
        p = dist_invbinomial_old(20, 6, P);
        // The older inverse changes meaning at one half: up to 0.5 it solves P(K >= 6) = P, above
        // that P(K >= 7) = P.
        EXPECT_NEAR(dist_binomial_old(20, P <= 0.5 ? 6 : 7, p), P, 1e-6) << P;
    }
    // With k = n the cumulative value is 1 for whatever p, so no p gives 0.7. dist_invbinomial_v9
    // answers 1 instead, and for 0.3 it solves p^8 = 0.3.
    EXPECT_EQ(dist_invbinomial(8, 8, 0.7), MV);
    EXPECT_EQ(dist_invbinomial_v9(8, 8, 0.7), 1.0);
    EXPECT_LT(ref::reldif(dist_invbinomial_v9(8, 8, 0.3), std::pow(0.3L, 1.0L / 8)), 1e-15);
    // For k = 0 the equation is (1 - p)^8 = 0.3, so p is about 0.14.
    EXPECT_LT(ref::reldif(dist_invbinomial(8, 0, 0.3), 1 - std::pow(0.3L, 1.0L / 8)), 1e-14);
    EXPECT_EQ(dist_invbinomialtail(8, 0, 0.3), MV);
    EXPECT_EQ(dist_invbinomial(8, 3, 1), MV);
    EXPECT_EQ(dist_invbinomial_old(8, 0, 0.3), 0.0);
    // 0.7 is above one half, so k moves up to 1 and 1 - (1 - p)^8 = 0.7 gives the same root as for
    // dist_invbinomial at 0.3.
    EXPECT_LT(ref::reldif(dist_invbinomial_old(8, 0, 0.7), 1 - std::pow(0.3L, 1.0L / 8)), 1e-14);
}

TEST(DistBinomial, NegativeBinomialFamily)
{
    // Failures before the n-th success: P(K = k) = C(n+k-1, k) p^n (1-p)^k.
    const double n = 3.5, p = 0.4;
    long double cum = 0;
    for (int k = 0; k < 40; ++k) {
        long double pk = std::exp(std::lgamma(n + k) - std::lgamma(k + 1.0L) - std::lgamma(static_cast<long double>(n)) +
                                  n * std::log(static_cast<long double>(p)) + k * std::log1p(-static_cast<long double>(p)));
        // k is the first beta shape here and cannot be 0; the tail at k = 0 is simply 1 and is
        // checked after the loop.
        if (k > 0) EXPECT_LT(ref::reldif(dist_nbinomialtail(n, k, p), ref::beta_ratio(k, n, 1 - 0.4L)), 1e-12) << k;
        cum += pk;
        EXPECT_LT(ref::reldif(dist_nbinomialp(n, k, p), pk), 1e-10) << k;
        EXPECT_LT(ref::reldif(dist_nbinomial(n, k, p), cum), 1e-12) << k;
    }
    EXPECT_EQ(dist_nbinomialtail(3, 0, 0.2), 1.0);
    // With p = 1 there are no failures, so the whole mass sits at k = 0.
    EXPECT_EQ(dist_nbinomialtail(3, 2, 1), 0.0);
    EXPECT_EQ(dist_nbinomial(3, 2, 1), 1.0);
    EXPECT_EQ(dist_nbinomialp(3, 0, 1), 1.0);
    EXPECT_EQ(dist_nbinomialp(3, 1, 1), 0.0);
    for (double q : {0.1, 0.6}) {
        double pp = dist_invnbinomial(n, 5, q);
        EXPECT_NEAR(dist_nbinomial(n, 5, pp), q, 1e-6 * q);
        pp = dist_invnbinomialtail(n, 5, q);
        EXPECT_NEAR(dist_nbinomialtail(n, 5, pp), q, 1e-6 * q);
    }
    // At k = 0 the cumulative value is p^n, which has a closed root; the tail there is 1 for
    // whatever p, so its inverse is MV.
    EXPECT_LT(ref::reldif(dist_invnbinomial(n, 0, 0.3), std::pow(0.3L, 1.0L / n)), 1e-14);
    EXPECT_EQ(dist_invnbinomialtail(n, 0, 0.3), MV);
    EXPECT_EQ(dist_invnbinomial(n, 2, 1), MV);
    EXPECT_EQ(dist_nbinomial(1e-11, 2, 0.3), MV);
}

TEST(DistBeta, DomainAndBoundaries)
{
    EXPECT_EQ(dist_ibeta(1e-10, 2, 0.5) < MV, true);  // shapes down to 1e-10
    EXPECT_EQ(dist_ibeta(2, 3, 0), 0.0);
    // Points beyond the ends are not errors: x above 1 has the whole mass below it, x below 0 the
    // whole mass above.
    EXPECT_EQ(dist_ibeta(2, 3, 1.2), 1.0);
    EXPECT_EQ(dist_ibetatail(2, 3, -1), 1.0);
    EXPECT_EQ(dist_ibeta(5e-11, 2, 0.5), MV);
    EXPECT_EQ(dist_ibeta(2, 2e17, 0.5), MV);
    // MV is itself greater than 1, so missing has to be recognised before the rule for x above 1,
    // or this would return 1.
    EXPECT_EQ(dist_ibeta(2, 3, MV), MV);
    EXPECT_EQ(dist_ibeta(INF, 3, 0.5), MV);
    // At x = 0 the first shape decides: below 1 the density is unbounded and gives MV, at 1 it
    // equals b, here 2.5, and above 1 it is 0.
    EXPECT_EQ(dist_betaden(0.5, 2, 0), MV);
    EXPECT_DOUBLE_EQ(dist_betaden(1, 2.5, 0), 2.5);
    EXPECT_EQ(dist_betaden(2, 2.5, 0), 0.0);
    EXPECT_EQ(dist_betaden(2, 2.5, 1.5), 0.0);
    EXPECT_EQ(dist_invibeta(2, 3, 1.5), MV);
    // The older incomplete beta.
    EXPECT_EQ(dist_ibeta_old(2, 3, 0), 0.0);
    EXPECT_EQ(dist_ibeta_old(2, 3, 1), 1.0);
    EXPECT_EQ(dist_ibeta_old(0, 3, 0.5), MV);
    EXPECT_NEAR(dist_ibeta_old(1000, 1000, 0.5), 0.5, 1e-12);
    double x = dist_invibeta_old(3, 4, 0.2);
    EXPECT_NEAR(dist_ibeta_old(3, 4, x), 0.2, 1e-6);
    // The older inverse refuses p = 0, where dist_invibeta returns 0.
    EXPECT_EQ(dist_invibeta_old(3, 4, 0), MV);
}

}  // namespace dist_beta_test
