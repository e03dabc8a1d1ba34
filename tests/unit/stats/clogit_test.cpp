// The conditional-logit likelihood: the subset sums against enumeration,
// the derivatives against differences of the value, and sums over groups
// shared out over threads that do not depend on the thread count.
#include "stats/likelihood/clogit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/par.h"
#include "stats/likelihood/subset_sums.h"

namespace {

// Groups of 3 to 6 members with 1 to 3 positives (never all), 2 columns.
clogit_data make_groups(int64_t G)
{
    clogit_data d;
    d.p = 2;
    d.start.push_back(0);
    for (int64_t g = 0; g < G; ++g) {
        // Sizes run through 3, 4, 5, 6, and k stays below n because the remainder by n - 1 is
        // taken before 1 is added. Group 8 has n = 3 and g % 3 = 2, so k = 1 + 2 % 2 = 1, where a
        // plain 1 + 2 would make all three members positive.
        const int n = 3 + static_cast<int>(g % 4);
        const int k = 1 + static_cast<int>(g % 3) % (n - 1);
        for (int m = 0; m < n; ++m) {
            // Read before any push for this row, so i is the zero-based index of the row being
            // built; it seeds both columns and gives the one-based observation number.
            const int64_t i = d.rows();
            // Remainders stand in for random draws, so each run sees the same data: this column
            // lies between -1 and 1.016, the next between -1.2 and 1.29.
            d.X.push_back(((i * 7919) % 1009) / 500.0 - 1);
            d.X.push_back(((i * 104729) % 997) / 400.0 - 1.2);
            // The last k members of the group are the positives.
            d.pos.push_back(m >= n - k ? 1 : 0);
            d.obs.push_back(static_cast<uint32_t>(i + 1));
        }
        // One entry per group after the leading 0, so group g covers rows start[g] up to but not
        // including start[g + 1].
        d.start.push_back(d.rows());
        // Weights alternate between 1 and 2, so a derivative that left the group weight out would
        // not match the differences of the value.
        d.gw.push_back(1 + static_cast<double>(g % 2));
        d.gk.push_back(k);
        if (k > 1) d.multi = true;
    }
    return d;
}

TEST(ClogitSubsetSums, MatchEnumerationOfSubsets)
{
    const int n = 6, p = 2, k = 3;
    const double X[n * p] = {0.5, -1, 1.5, 0.25, -0.75, 2, 0, 1, 1.25, -0.5, -1, 0.75};
    const double e[n] = {1, 0.4, 0.9, 0.15, 0.6, 0.3};
    const double centre[p] = {0.2, 0.1};
    // A skip of -1 leaves no member out, giving C(6, 3) = 20 subsets; any other value bars that
    // member and leaves C(5, 3) = 10.
    for (int skip = -1; skip < n; ++skip) {
        // The reference sums: the products of e over each subset, those products times the
        // subset's centred column sums, and times the cross-products of those sums.
        double B = 0, P[p] = {}, R[p][p] = {};
        for (int mask = 0; mask < (1 << n); ++mask) {
            // The skip >= 0 test has to come first, since shifting by -1 is undefined.
            if (__builtin_popcount(static_cast<unsigned>(mask)) != k || (skip >= 0 && (mask >> skip & 1))) continue;
            double prod = 1, s[p] = {};
            for (int m = 0; m < n; ++m)
                if (mask >> m & 1) {
                    prod *= e[m];
                    for (int j = 0; j < p; ++j) s[j] += X[m * p + j] - centre[j];
                }
            B += prod;
            for (int i = 0; i < p; ++i) {
                P[i] += prod * s[i];
                for (int j = 0; j < p; ++j) R[i][j] += prod * s[i] * s[j];
            }
        }
        subset_work w;
        w.fit(k, p, true);
        ASSERT_TRUE(stat_subset_sums(X, p, n, k, e, centre, skip, 2, w));
        EXPECT_NEAR(w.B[k], B, 1e-13) << "skip " << skip;
        for (int i = 0; i < p; ++i) {
            EXPECT_NEAR(w.P[k * p + i], P[i], 1e-13);
            // Only the lower triangle, j <= i, is compared.
            for (int j = 0; j <= i; ++j) EXPECT_NEAR(w.R[(k * p + i) * p + j], R[i][j], 1e-13);
        }
    }
}

TEST(ClogitSubsetSums, OverflowIsReported)
{
    // 1100 members of value 1 taken 550 at a time: C(1100, 550) > 1e308.
    std::vector<double> X(1100, 0), e(1100, 1);
    const double centre[1] = {0};
    subset_work w;
    w.fit(550, 1, false);
    EXPECT_FALSE(stat_subset_sums(X.data(), 1, 1100, 550, e.data(), centre, -1, 0, w));
    // The same work space is fitted again after the failed call, for a size whose count, about
    // 2e42, is well within a double. With all values 1, B[20] is the number of subsets itself, so
    // its log must be the log of the binomial coefficient.
    w.fit(20, 1, false);
    EXPECT_TRUE(stat_subset_sums(X.data(), 1, 1100, 20, e.data(), centre, -1, 0, w));
    EXPECT_NEAR(std::log(w.B[20]), stat_clogit_lncomb(1100, 20), 1e-9);
}

TEST(ClogitValue, DerivativesMatchDifferences)
{
    const clogit_data d = make_groups(40);
    const double b[2] = {0.4, -0.3};
    double f = 0, g[2], H[4];
    ASSERT_EQ(stat_clogit_value(d, b, true, true, &f, g, H, 2, nullptr), 0);
    // Central differences err by the order of h squared, about 1e-10 here, while rounding in f is
    // magnified by 1 / (2h), so the tolerances sit well above both.
    const double h = 1e-5;
    for (int j = 0; j < 2; ++j) {
        double bp[2] = {b[0], b[1]}, bm[2] = {b[0], b[1]};
        bp[j] += h;
        bm[j] -= h;
        // The shifted calls write their Hessian to Hs, which keeps the H under test intact for the
        // comparison after them.
        double fp = 0, fm = 0, gp[2], gm[2], Hs[4];
        ASSERT_EQ(stat_clogit_value(d, bp, true, true, &fp, gp, Hs, 2, nullptr), 0);
        ASSERT_EQ(stat_clogit_value(d, bm, true, true, &fm, gm, Hs, 2, nullptr), 0);
        EXPECT_NEAR(g[j], (fp - fm) / (2 * h), 1e-6);
        for (int i = 0; i < 2; ++i) EXPECT_NEAR(H[i * 2 + j], (gp[i] - gm[i]) / (2 * h), 1e-5);
    }
}

TEST(ClogitValue, ScoresAreOutcomeMinusProbabilityAndSumToZeroInEachGroup)
{
    const clogit_data d = make_groups(40);
    const double b[2] = {0.4, -0.3};
    double f = 0, g[2], H[4];
    std::vector<double> score(static_cast<size_t>(d.rows()));
    ASSERT_EQ(stat_clogit_value(d, b, true, false, &f, g, H, 2, &score), 0);
    for (int64_t gi = 0; gi < d.groups(); ++gi) {
        double s = 0, npos = 0, pr = 0;
        for (int64_t r = d.start[static_cast<size_t>(gi)]; r < d.start[static_cast<size_t>(gi) + 1]; ++r) {
            s += score[static_cast<size_t>(r)];
            npos += d.pos[static_cast<size_t>(r)];
            // Since a score is the outcome minus the probability, the outcome minus the score
            // gives the probability back.
            pr += d.pos[static_cast<size_t>(r)] - score[static_cast<size_t>(r)];
        }
        EXPECT_NEAR(s, 0, 1e-12) << "group " << gi;
        EXPECT_NEAR(pr, npos, 1e-12);  // the probabilities of membership add up to k
    }
}

TEST(ClogitValue, SameBitsOnAnyThreadCount)
{
    // Past one piece of groups, so that pieces are combined.
    const clogit_data d = make_groups(5000);
    const double b[2] = {0.4, -0.3};
    double f1 = 0, g1[2], H1[4], f4 = 0, g4[2], H4[4];
    par_set_threads(1);
    ASSERT_EQ(stat_clogit_value(d, b, true, true, &f1, g1, H1, 2, nullptr), 0);
    par_set_threads(4);
    ASSERT_EQ(stat_clogit_value(d, b, true, true, &f4, g4, H4, 2, nullptr), 0);
    // The thread count holds from one call to the next, so it is put to 0 here instead of leaving
    // 4 in force for later tests.
    par_set_threads(0);
    // Equality, not closeness, is asked for: floating-point addition depends on its order, so the
    // pieces must be cut and combined in the same way whatever the number of threads.
    EXPECT_EQ(f1, f4);
    for (int i = 0; i < 2; ++i) EXPECT_EQ(g1[i], g4[i]);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(H1[i], H4[i]);
}

}  // namespace
