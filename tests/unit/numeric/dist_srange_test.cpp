#include "numeric/dist_srange.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/missing.h"

namespace dist_srange_test {

// The orders of the two rules reach only the numeric layer's callers (the
// matrix language): an order below 3 takes the default, and a finer rule
// agrees with the default one.
TEST(SrangeRules, OrdersBelowThreeTakeTheDefaults)
{
    struct Case {
        double k, r, df, x;
    } cases[] = {{3, 1, 10, 3.877}, {5, 2, MV_SYS, 2.5}, {10, 1, 60, 4.646}, {4, 3, 300, 1.5}};
    for (const Case& c : cases) {
        double def = dist_srangeprob(c.k, c.r, c.df, c.x);
        EXPECT_EQ(dist_srange_cdf(0, 2, c.k, c.r, c.df, c.x), def) << c.k << " " << c.df;
        EXPECT_NEAR(dist_srange_cdf(32, 24, c.k, c.r, c.df, c.x), def, 1e-8) << c.k << " " << c.df;
        // The coarsest rule is taken as given, not replaced.
        EXPECT_GT(std::fabs(dist_srange_cdf(3, 3, c.k, c.r, c.df, c.x) - def), 1e-7) << c.k << " " << c.df;
        double p = def;
        EXPECT_EQ(dist_srange_inv(-1, 1, c.k, c.r, c.df, p), dist_invsrangeprob(c.k, c.r, c.df, p));
        EXPECT_NEAR(dist_srange_inv(32, 24, c.k, c.r, c.df, p), c.x, 1e-4) << c.k << " " << c.df;
    }
}

}  // namespace dist_srange_test
