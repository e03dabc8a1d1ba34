#include "numeric/tridiag.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

TEST(StatPythag, ExactOnSmallTriplesAndSafeAtTheExtremes)
{
    struct Case {
        double a, b, want;
    } cases[] = {
        {3, 4, 5}, {-3, 4, 5}, {0, 0, 0}, {0, -7, 7}, {5, 12, 13},
        {1e300, 1e300, std::sqrt(2.0) * 1e300}, {1e-300, 1e-300, std::sqrt(2.0) * 1e-300},
    };
    for (const Case& c : cases) {
        const double got = stat_pythag(c.a, c.b);
        EXPECT_TRUE(std::isfinite(got)) << c.a << ", " << c.b;
        EXPECT_NEAR(got, c.want, 1e-15 * c.want) << c.a << ", " << c.b;
    }
}

// z starts as the identity with row stride ld (wider than n, as in the
// shared work array).
std::vector<double> identity(int n, int ld)
{
    std::vector<double> z(static_cast<size_t>(n * ld), -99);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) z[static_cast<size_t>(i * ld + j)] = i == j;
    return z;
}

TEST(StatTqlEigen, TwoByTwoGivesDescendingValuesAndSignedVectors)
{
    const int ld = 3;
    double d[2] = {2, 2}, e[2] = {0, 1};
    std::vector<double> z = identity(2, ld);
    ASSERT_EQ(stat_tql_eigen(2, d, e, z.data(), ld), 0);
    EXPECT_NEAR(d[0], 3, 1e-14);
    EXPECT_NEAR(d[1], 1, 1e-14);
    const double r = 1 / std::sqrt(2.0);
    EXPECT_NEAR(z[0], r, 1e-14);
    EXPECT_NEAR(z[ld], r, 1e-14);
    // The second vector sums to 0: either sign, but a unit vector along
    // (1, -1).
    EXPECT_NEAR(std::fabs(z[1]), r, 1e-14);
    EXPECT_NEAR(z[1] + z[ld + 1], 0, 1e-14);
    // The padding column of the work array is left alone.
    EXPECT_EQ(z[2], -99);
}

TEST(StatTqlEigen, SeparatedValuesAreOnlySorted)
{
    const int n = 4;
    double d[n] = {1, 4, -2, 3}, e[n] = {0, 0, 0, 0};
    std::vector<double> z = identity(n, n);
    ASSERT_EQ(stat_tql_eigen(n, d, e, z.data(), n), 0);
    const double want[n] = {4, 3, 1, -2};
    const int from[n] = {1, 3, 0, 2};  // the unit vector each value came with
    for (int j = 0; j < n; ++j) {
        EXPECT_EQ(d[j], want[j]);
        for (int i = 0; i < n; ++i) EXPECT_EQ(z[static_cast<size_t>(i * n + j)], i == from[j]) << i << "," << j;
    }
}

TEST(StatTqlEigen, DecomposesALargerMatrix)
{
    // The second-difference matrix: eigenvalues 2 - 2 cos(k pi / (n + 1)).
    const int n = 6;
    double d[n], e[n];
    for (int i = 0; i < n; ++i) {
        d[i] = 2;
        e[i] = i ? -1 : 0;
    }
    std::vector<double> z = identity(n, n);
    ASSERT_EQ(stat_tql_eigen(n, d, e, z.data(), n), 0);
    for (int k = 0; k < n; ++k) {
        EXPECT_NEAR(d[k], 2 - 2 * std::cos((n - k) * M_PI / (n + 1)), 1e-13);
        double sum = 0, norm = 0;
        for (int i = 0; i < n; ++i) {
            // A v = lambda v, row by row.
            const double v = z[static_cast<size_t>(i * n + k)];
            double av = 2 * v;
            if (i > 0) av -= z[static_cast<size_t>((i - 1) * n + k)];
            if (i < n - 1) av -= z[static_cast<size_t>((i + 1) * n + k)];
            EXPECT_NEAR(av, d[k] * v, 1e-12);
            sum += v;
            norm += v * v;
        }
        EXPECT_GE(sum, -1e-12) << k;
        EXPECT_NEAR(norm, 1, 1e-12);
    }
    double one = 5, none = 0;
    EXPECT_EQ(stat_tql_eigen(1, &one, &none, z.data(), n), 0);
    EXPECT_EQ(one, 5);
}

}  // namespace
