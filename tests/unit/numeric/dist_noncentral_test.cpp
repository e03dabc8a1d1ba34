/*
 * Checks the noncentral beta, F, chi-squared and t distributions and the inverse Gaussian: cdf,
 * tail, density, quantiles and the search for a noncentrality. Beta, F and chi-squared are held
 * against Poisson mixtures summed in long double, the t against its central case and its own
 * identities, and the inverse Gaussian against its closed form. Quantiles and noncentralities are
 * mostly checked by putting them back into the cdf or tail, so a wrong forward function would
 * mislead those checks too. The global set_version selects older limits and results, and tests
 * change it through NcVersion so that it is restored on leaving the scope.
 */
#include "numeric/dist_noncentral.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/events.h"
#include "core/missing.h"
#include "core/settings.h"
#include "numeric/dist_beta.h"
#include "numeric/dist_igaussian.h"
#include "numeric/dist_ncbeta.h"
#include "numeric/gamma.h"
#include "numeric/gammadist.h"
#include "reference.h"

namespace dist_noncentral_test {

constexpr double MV = MV_SYS;
constexpr double INF = std::numeric_limits<double>::infinity();

// Runs a block under another version and restores the one in force.
struct NcVersion {
    int16_t saved;
    // The initializer reads set_version before the body overwrites it; the order is what makes the
    // restore correct. As the destructor does the restoring, it also happens when a failed ASSERT
    // returns early from a test.
    explicit NcVersion(int16_t v) : saved(set_version) { set_version = v; }
    ~NcVersion() { set_version = saved; }
};

// The noncentral beta as its Poisson mixture, term by term in long double.
long double nc_ref_nibeta(long double a, long double b, long double np, long double x)
{
    // The Poisson mean is np / 2. np must be above 0: at 0 the term m * log(c) would be 0 times
    // minus infinity, so the central case is tested separately.
    long double c = np / 2, sum = 0;
    long double m = std::floor(c);
    // The sum starts at the largest weight and walks outwards, so the cut at 1e-30 drops small
    // terms only. The weight is formed in logs because for np = 10000 both 5000^5000 and 5000! are
    // beyond the range of a long double.
    long double wm = std::exp(m * std::log(c) - c - std::lgamma(m + 1));
    long double w = wm;
    for (long double i = m; i >= 0 && w > 1e-30L; i -= 1) {
        sum += w * ref::beta_ratio(a + i, b, x);
        // The weight of i - 1 is the weight of i times i / c. At i = 0 this gives 0 and ends the
        // walk.
        w *= i / c;
    }
    // The upward walk starts one past m, so the middle term is not counted twice. For np = 1.5, c
    // is 0.75 and m is 0: the first loop adds i = 0 alone and this one goes on from i = 1.
    w = wm * c / (m + 1);
    for (long double i = m + 1; w > 1e-30L || i < c; i += 1) {
        sum += w * ref::beta_ratio(a + i, b, x);
        w *= c / (i + 1);
    }
    return sum;
}

// The noncentral chi-squared cdf as a Poisson mixture of central ones.
long double nc_ref_nchi2(long double df, long double np, long double x)
{
    long double c = np / 2, sum = 0;
    long double m = std::floor(c);
    long double wm = std::exp(m * std::log(c) - c - std::lgamma(m + 1));
    long double w = wm;
    for (long double i = m; i >= 0 && w > 1e-30L; i -= 1) {
        // The i-th component is a central chi-squared with df + 2i degrees of freedom, which is a
        // gamma with shape df / 2 + i taken at x / 2. The weights are walked as in nc_ref_nibeta.
        sum += w * ref::gamma_ratio(df / 2 + i, x / 2, true);
        w *= i / c;
    }
    w = wm * c / (m + 1);
    for (long double i = m + 1; w > 1e-30L || i < c; i += 1) {
        sum += w * ref::gamma_ratio(df / 2 + i, x / 2, true);
        w *= c / (i + 1);
    }
    return sum;
}

TEST(DistNoncentralBeta, MixtureAgreesWithReference)
{
    const double cases[][4] = {
        {2, 3, 1.5, 0.4}, {0.5, 4, 20, 0.7}, {10, 10, 100, 0.8}, {3, 50, 800, 0.5}, {2, 2, 10000, 0.995},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "a=" << c[0] << " b=" << c[1] << " np=" << c[2] << " x=" << c[3]);
        long double want = nc_ref_nibeta(c[0], c[1], c[2], c[3]);
        // The sum stops where the Poisson weights left are below 1e-15: an
        // absolute error of that size is by design (it shows on tiny values).
        double tol = 1e-12 * static_cast<double>(want) + 1e-15;
        EXPECT_NEAR(dist_nibeta(c[0], c[1], c[2], c[3]), static_cast<double>(want), tol);
        // nF is the same mixture at x = df1 f / (df1 f + df2).
        double df1 = 2 * c[0], df2 = 2 * c[1], f = c[3] * df2 / ((1 - c[3]) * df1);
        // f undoes that relation: a = 2, b = 3, x = 0.4 gives df1 = 4, df2 = 6 and f = 0.4 * 6 /
        // (0.6 * 4) = 1, and back 4 / (4 + 6) = 0.4. The wider tolerance leaves room for the
        // rounding of f.
        EXPECT_NEAR(dist_nf(df1, df2, c[2], f), static_cast<double>(want), 10 * tol);
        // The tail and the density refuse a noncentrality of 1500, which the cdf still accepts, so
        // the case with np = 10000 checks the cdf alone.
        if (c[2] <= 1000) {
            EXPECT_LT(ref::reldif(dist_nftail(df1, df2, c[2], f), 1 - want), 1e-9);
            // The density: the derivative of the mixture.
            const long double h = 1e-6L;
            long double slope = (nc_ref_nibeta(c[0], c[1], c[2], c[3] + h) - nc_ref_nibeta(c[0], c[1], c[2], c[3] - h)) / (2 * h);
            EXPECT_NEAR(dist_nbetaden(c[0], c[1], c[2], c[3]), static_cast<double>(slope), 1e-6 * static_cast<double>(slope) + 1e-9);
        }
    }
    // The Stirling ratio: for a whole a, ln gamma(a + b) - ln gamma(b) is
    // the sum of ln(b + i) for i below a.
    for (double b : {1e4, 3e5, 12345.5}) {
        for (double a : {1.0, 7.0, 300.0}) {
            long double want = 0;
            // gamma(b + a) / gamma(b) is the product b (b + 1) ... (b + a - 1), so its logarithm
            // needs no gamma function at all.
            for (int i = 0; i < a; ++i) want += std::log(static_cast<long double>(b) + i);
            EXPECT_LT(ref::reldif(num_lngamma_ratio(a, b), want), 1e-13) << a << " " << b;
        }
    }
}

TEST(DistNoncentralBeta, CentralHandoverBoundariesAndVersions)
{
    // Zero noncentrality must give the same double as the central function, hence EQ. The argument
    // order differs for F: dist_f takes x first.
    EXPECT_EQ(dist_nibeta(2, 3, 0, 0.4), dist_ibeta(2, 3, 0.4));
    EXPECT_EQ(dist_nibeta(2, 3, 4, 0), 0.0);
    EXPECT_EQ(dist_nibeta(2, 3, 4, 1), 1.0);
    EXPECT_EQ(dist_nbetaden(2, 3, 0, 0.4), dist_betaden(2, 3, 0.4));
    EXPECT_EQ(dist_nf(3, 8, 0, 1.2), dist_f(1.2, 3, 8));
    EXPECT_EQ(dist_nf(3, 8, 4, 0), 0.0);
    EXPECT_EQ(dist_nftail(3, 8, 4, 0), 1.0);
    EXPECT_EQ(dist_nfden(3, 8, 4, -1), 0.0);
    EXPECT_EQ(dist_nftail(3, 8, 1500, 2), MV);
    EXPECT_EQ(dist_nbetaden(2, 3, 1500, 0.5), MV);
    EXPECT_LT(dist_nf(3, 8, 1500, 2), MV);
    EXPECT_EQ(dist_nibeta(2, 3, 10001, 0.5), MV);
    EXPECT_EQ(dist_nibeta(-1, 3, 1, 0.5), MV);
    EXPECT_EQ(dist_nibeta(2, 3, 1, MV), MV);
    {
        // Under this version the cdf refuses np = 5000. The braces end the object's life, and the
        // same call after them must succeed again, which also shows that the version was restored.
        NcVersion v(1200);
        EXPECT_EQ(dist_nibeta(2, 3, 5000, 0.5), MV);
        EXPECT_EQ(dist_nftail(3, 8, 1500, 2), MV);
        EXPECT_NEAR(dist_nibeta(2, 3, 20, 0.7), static_cast<double>(nc_ref_nibeta(2, 3, 20, 0.7)), 1e-9);
    }
    EXPECT_LT(dist_nibeta(2, 3, 5000, 0.5), MV);
}

TEST(DistNoncentralBeta, InversesAndNoncentralitySearch)
{
    for (double p : {0.01, 0.5, 0.95}) {
        SCOPED_TRACE(p);
        double x = dist_invnibeta(2, 3, 6, p);
        // The tolerance here shrinks with p, while the _old search below is held to an absolute
        // 1e-6, which is much looser at p = 0.01.
        EXPECT_NEAR(dist_nibeta(2, 3, 6, x), p, 1e-6 * p);
        x = dist_invnibeta_old(2, 3, 6, p);
        EXPECT_NEAR(dist_nibeta(2, 3, 6, x), p, 1e-6);
        double f = dist_invnf(4, 12, 9, p);
        EXPECT_NEAR(dist_nf(4, 12, 9, f), p, 1e-6 * p);
        f = dist_invnftail(4, 12, 9, p);
        EXPECT_NEAR(dist_nftail(4, 12, 9, f), p, 1e-6 * p);
        f = dist_invnftail_old(4, 12, 9, p);
        EXPECT_NEAR(dist_nftail(4, 12, 9, f), p, 1e-6);
        // The cdf at a fixed f falls as the noncentrality grows, so it is greatest at np = 0.
        // Scaling p by 0.3 keeps the target below that ceiling: 0.95 becomes 0.285.
        double np = dist_npnf(4, 12, 3.0, p * 0.3);
        ASSERT_LT(np, MV);
        EXPECT_NEAR(dist_nf(4, 12, np, 3.0), p * 0.3, 1e-12);
    }
    // Above noncentrality 1000 the library quantile answers.
    double f = dist_invnf(4, 12, 2000, 0.4);
    ASSERT_LT(f, MV);
    EXPECT_NEAR(dist_nf(4, 12, 2000, f), 0.4, 1e-8);
    EXPECT_EQ(dist_invnibeta(2, 3, 6, 1), 1.0);
    EXPECT_EQ(dist_invnibeta(2, 3, 6, 0), 0.0);
    EXPECT_EQ(dist_invnibeta(2, 3, 0, 0.3), dist_invibeta(2, 3, 0.3));
    // Probabilities too near 0 or 1 are refused, although the exact end p = 0 (or 1 for the tail)
    // has the quantile 0.
    EXPECT_EQ(dist_invnf(4, 12, 9, 0.9999), MV);
    EXPECT_EQ(dist_invnf(4, 12, 9, 5e-9), MV);
    EXPECT_EQ(dist_invnf(4, 12, 9, 0), 0.0);
    EXPECT_EQ(dist_invnftail(4, 12, 9, 1), 0.0);
    EXPECT_EQ(dist_invnftail(4, 12, 9, 1e-15), MV);
    EXPECT_EQ(dist_npnf(4, 12, 0, 0.5), MV);
    double p0 = dist_nf(4, 12, 0, 2.0);
    // p0 is the central cdf, so the answer is exactly 0. The next target, 0.9995, lies above p0,
    // and no noncentrality can raise the cdf to it.
    EXPECT_EQ(dist_npnf(4, 12, 2.0, p0), 0.0);
    EXPECT_EQ(dist_npnf(4, 12, 2.0, 0.9995), MV);
    // The arguments are valid and the same distribution was inverted above, so MV here comes from
    // the break alone. Clearing the flag afterwards keeps it from reaching later tests.
    break_flag = 1;
    poll_counter = 0;
    EXPECT_EQ(dist_invnibeta(2, 3, 6, 0.3), MV);
    break_flag = 0;
}

TEST(DistNoncentralChi2, AgreesWithMixtureAndCentral)
{
    const double cases[][3] = {{3, 1.5, 4}, {1, 20, 30}, {10, 0.001, 2}, {50, 200, 260}, {0.5, 5, 0.2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "df=" << c[0] << " np=" << c[1] << " x=" << c[2]);
        long double want = nc_ref_nchi2(c[0], c[1], c[2]);
        EXPECT_LT(ref::reldif(dist_nchi2(c[0], c[1], c[2]), want), 1e-12);
        // The tail gets a looser bound than the cdf because 1 - want loses digits of the reference
        // when want is near 1.
        EXPECT_LT(ref::reldif(dist_nchi2tail(c[0], c[1], c[2]), 1 - want), 1e-10);
        double x = dist_invnchi2(c[0], c[1], 0.3);
        EXPECT_NEAR(dist_nchi2(c[0], c[1], x), 0.3, 1e-12);
        x = dist_invnchi2tail(c[0], c[1], 0.3);
        EXPECT_NEAR(dist_nchi2tail(c[0], c[1], x), 0.3, 1e-12);
        // Half the cdf at the present noncentrality can be reached by a larger one, so a solution
        // exists in each case.
        double np = dist_npnchi2(c[0], c[2], static_cast<double>(want) * 0.5);
        ASSERT_LT(np, MV);
        EXPECT_NEAR(dist_nchi2(c[0], np, c[2]), static_cast<double>(want) * 0.5, 1e-12);
    }
    for (double df : {0.7, 2.0, 9.0}) {
        for (double x : {0.5, 3.0, 12.0}) {
            EXPECT_EQ(dist_nchi2(df, 0, x), dist_chi2(x, df));
            EXPECT_EQ(dist_nchi2tail(df, 0, x), dist_chi2tail(x, df));
        }
    }
    EXPECT_EQ(dist_nchi2(3, 2, 1e101), 1.0);
    EXPECT_EQ(dist_nchi2tail(3, 2, 1e101), 0.0);
    EXPECT_EQ(dist_nchi2(3, 10001, 4), MV);
    EXPECT_EQ(dist_nchi2(3, 2, 0), 0.0);
    // The density at x = 0 depends on df: exp(-np / 2) / 2 at df = 2, unbounded below 2 and so
    // missing, and 0 above 2.
    EXPECT_DOUBLE_EQ(dist_nchi2den(2, 3, 0), std::exp(-1.5) / 2);
    EXPECT_EQ(dist_nchi2den(1, 3, 0), MV);
    EXPECT_EQ(dist_nchi2den(4, 3, 0), 0.0);
    EXPECT_EQ(dist_invnchi2tail(3, 2, 1), 0.0);
    EXPECT_EQ(dist_invnchi2(3, 2, 1 - 0x1p-31), MV);
    const double h = 1e-5;
    EXPECT_NEAR(dist_nchi2den(5, 3, 4), (dist_nchi2(5, 3, 4 + h) - dist_nchi2(5, 3, 4 - h)) / (2 * h), 1e-8);
}

TEST(DistNoncentralChi2, OlderSeriesAndSearches)
{
    // Lives to the end of the test, so all calls below run under the older rules: df must be
    // whole, and df = 201 or np = 1001 is refused.
    NcVersion v(1200);
    EXPECT_EQ(dist_nchi2(2.5, 3, 4), MV);    // df not whole
    EXPECT_EQ(dist_nchi2(201, 3, 4), MV);
    EXPECT_EQ(dist_nchi2(3, 1001, 4), MV);
    EXPECT_NEAR(dist_nchi2(3, 1.5, 4), static_cast<double>(nc_ref_nchi2(3, 1.5, 4)), 1e-10);
    EXPECT_NEAR(dist_nchi2(40, 300, 330), static_cast<double>(nc_ref_nchi2(40, 300, 330)), 1e-10);
    double x = dist_invnchi2(3, 1.5, 0.4);
    EXPECT_NEAR(dist_nchi2(3, 1.5, x), 0.4, 1e-6);
    double np = dist_npnchi2(3, 4, 0.2);
    EXPECT_NEAR(dist_nchi2(3, np, 4), 0.2, 1e-6);
    x = dist_invnchi2_old(3, 1.5, 0.4);
    EXPECT_NEAR(dist_nchi2(3, 1.5, x), 0.4, 1e-5);
    np = dist_npnchi2_old(3, 4, 0.2);
    EXPECT_NEAR(dist_nchi2(3, np, 4), 0.2, 1e-6);
}

TEST(DistNoncentralChi2, OlderInverseStopsWhereTheBracketCannotReach)
{
    // With 200 df and noncentrality 1000 the older series is below 0.99921
    // just under x = 1418 and 1 from about there on (exp(-x/2) underflows):
    // no point meets p = 0.9996 within 1e-5, and the search gives . instead
    // of running on.
    EXPECT_LT(dist_nchi2_old_cdf(200, 1000, 1417.99), 0.99921);
    EXPECT_EQ(dist_nchi2_old_cdf(200, 1000, 1420), 1.0);
    // This call runs before the version is changed; the ones after it run under 1200.
    EXPECT_EQ(dist_invnchi2_old(200, 1000, 0.9996), MV);
    NcVersion v(1200);
    double x = dist_invnchi2_old(200, 1000, 0.5);
    // The bound equals the 1e-5 within which the search accepts a point, so nothing closer may be
    // expected of it.
    EXPECT_NEAR(dist_nchi2_old_cdf(200, 1000, x), 0.5, 1e-5);
    EXPECT_EQ(dist_invnchi2_old(200, 1000, 0), 0.0);
    EXPECT_EQ(dist_invnchi2_old(200, 1000, 1), MV);
}

TEST(DistNoncentralT, CdfTailDensityAndInverses)
{
    for (double df : {1.0, 4.5, 30.0}) {
        for (double t : {-2.0, 0.3, 3.0}) {
            SCOPED_TRACE(testing::Message() << "df=" << df << " t=" << t);
            EXPECT_NEAR(dist_nt(df, 0, t), 1 - dist_ttail(t, df), 1e-14);
            EXPECT_NEAR(dist_t(df, t), 1 - dist_ttail(t, df), 1e-14);
            double F = dist_nt(df, 1.7, t);
            // Cdf and tail are separate functions, and their sum has to be 1 to nearly full
            // precision.
            EXPECT_NEAR(F + dist_nttail(df, 1.7, t), 1.0, 1e-14);
            const double h = 1e-5;
            EXPECT_NEAR(dist_ntden(df, 1.7, t), (dist_nt(df, 1.7, t + h) - dist_nt(df, 1.7, t - h)) / (2 * h), 1e-8);
        }
        for (double p : {1e-6, 0.2, 0.5, 0.97}) {
            EXPECT_EQ(dist_invnt(df, 0, p), dist_invt(df, p)) << df << " " << p;
            double t = dist_invnt(df, -2.5, p);
            // The bound is relative to p but does not shrink below p = 0.01, so at p = 1e-6 it is
            // 1e-12.
            EXPECT_NEAR(dist_nt(df, -2.5, t), p, 1e-10 * std::fmax(p, 0.01));
            t = dist_invnttail(df, 2.5, p);
            EXPECT_NEAR(dist_nttail(df, 2.5, t), p, 1e-10 * std::fmax(p, 0.01));
            // Here the noncentrality may be negative. At t = 1.2 and df = 30 the central cdf is
            // near 0.88, so p = 0.97 needs a value below 0.
            double np = dist_npnt(df, 1.2, p);
            ASSERT_LT(np, MV) << df << " " << p;
            EXPECT_NEAR(dist_nt(df, np, 1.2), p, 1e-12);
        }
    }
    // The search takes its start point when it already meets p, and gives .
    // when no probe brackets p (at t = 1e6 every np up to 1000 leaves the
    // cdf near 1).
    double p_start = dist_nt(3, -1000, -1000);
    // Makes sure that the target is inside the range of p the search accepts. Otherwise the next
    // check would meet a refusal and not the start point.
    ASSERT_TRUE(p_start > 1e-8 && p_start < 1 - 1e-8);
    EXPECT_EQ(dist_npnt(3, -1000, p_start), -1000.0);
    EXPECT_EQ(dist_npnt(3, 1e6, 0.5), MV);
    EXPECT_EQ(dist_nt(0, 1, 1), MV);
    EXPECT_EQ(dist_nt(3, 1001, 1), MV);
    EXPECT_EQ(dist_ntden(3, 1, 1e101), 0.0);
    EXPECT_EQ(dist_invnt(0.5, 1, 0.5), MV);
    EXPECT_EQ(dist_invnt(3, 1, 1e-9), MV);
    EXPECT_EQ(dist_invnttail(3, 1, 1 - 1e-9), MV);
    EXPECT_EQ(dist_t(1e-10, 1), MV);
    EXPECT_EQ(dist_npnt(3, 1, 0.5 * 1e-8), MV);
}

TEST(DistNoncentralT, FailedQuantileIsMissingNotAValue)
{
    // At the far corner of the domain the library's quantile cannot settle;
    // whatever happens, no -1 passes for a quantile: a result is . or it
    // inverts the cdf.
    const double cases[][3] = {{1, 1000, 1e-8}, {1, -1000, 1 - 1e-8}, {1e6, 1000, 0.5}, {1, 999, 0.9999}};
    for (const auto& c : cases) {
        double t = dist_invnt(c[0], c[1], c[2]);
        // A missing result is accepted, but a number must reproduce p. With df = 1e6, np = 1000
        // and p = 0.5, a -1 would have a cdf near 0 and fail.
        if (t < MV) EXPECT_NEAR(dist_nt(c[0], c[1], t), c[2], 1e-6) << c[0] << " " << c[1] << " " << c[2];
        t = dist_invnttail(c[0], c[1], c[2]);
        if (t < MV) EXPECT_NEAR(dist_nttail(c[0], c[1], t), c[2], 1e-6) << c[0] << " " << c[1] << " " << c[2];
    }
}

TEST(DistInverseGaussian, ClosedFormsAndInverses)
{
    const double cases[][3] = {{1, 1, 0.5}, {2, 5, 2}, {0.5, 20, 0.7}, {3, 0.2, 10}, {1, 1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "m=" << c[0] << " a=" << c[1] << " x=" << c[2]);
        long double m = c[0], a = c[1], x = c[2];
        long double e = std::sqrt(a / x);
        // For m = a = x = 1 this is normal(0) + exp(2) normal(-2), about 0.5 + 7.389 * 0.02275 =
        // 0.668.
        long double F = ref::normal(e * (x / m - 1)) + std::exp(2 * a / m) * ref::normal(-e * (x / m + 1));
        EXPECT_LT(ref::reldif(dist_igaussian(c[0], c[1], c[2]), F), 1e-12);
        EXPECT_LT(ref::reldif(dist_igaussiantail(c[0], c[1], c[2]), 1 - F), 1e-10);
        long double den = std::sqrt(a / (2 * 3.14159265358979323846264L * x * x * x)) *
                          std::exp(-a * (x - m) * (x - m) / (2 * m * m * x));
        EXPECT_LT(ref::reldif(dist_igaussianden(c[0], c[1], c[2]), den), 1e-13);
        EXPECT_LT(ref::reldif(dist_lnigaussianden(c[0], c[1], c[2]), std::log(den)), 1e-13);
        double p = static_cast<double>(F);
        EXPECT_NEAR(dist_invigaussian(c[0], c[1], p), c[2], 1e-9 * c[2]);
        EXPECT_NEAR(dist_invigaussiantail(c[0], c[1], 1 - p), c[2], 1e-8 * c[2]);
    }
    // The density at x = 0 is 0 even with m = -1, while the cdf below gives MV for m = 0 at a
    // positive x.
    EXPECT_EQ(dist_igaussianden(-1, 1, 0), 0.0);
    EXPECT_EQ(dist_igaussian(1, 1, 0), 0.0);
    EXPECT_EQ(dist_igaussiantail(1, 1, 0), 1.0);
    EXPECT_EQ(dist_igaussiantail(1, 1, 1e6), 0.0);
    EXPECT_EQ(dist_invigaussian(1, 1, 1e-11), MV);
    EXPECT_EQ(dist_invigaussian(1, 1e9, 0.5), MV);
    EXPECT_EQ(dist_igaussian(0, 1, 1), MV);
    EXPECT_EQ(dist_igaussianden(1, 1, INF), MV);
    // Far in the tail the density underflows; its logarithm does not.
    double ln = dist_lnigaussianden(1, 1, 3000);
    // The exponent is 2999^2 / 6000, about 1499, while a double reaches 0 soon after exp(-745).
    EXPECT_EQ(dist_igaussianden(1, 1, 3000), 0.0);
    long double want = (0 - std::log(2.0L) - std::log(3.14159265358979323846264L) - 3 * std::log(3000.0L)) / 2 -
                       2999.0L * 2999.0L / (2 * 3000.0L);
    EXPECT_LT(ref::reldif(ln, want), 1e-13);
}

}  // namespace dist_noncentral_test
