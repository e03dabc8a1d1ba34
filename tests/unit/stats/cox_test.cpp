// The Cox partial likelihood under each method for ties: its gradient and
// Hessian against differences of the value (the exact marginal form's
// derivatives of the quadrature included), with weights and a stratum.
#include "stats/likelihood/cox.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Thirteen rows: ten in stratum 0 and three in stratum 1. Two failures share time 1 and two share
// time 2 in the first stratum, and two more share time 2 in the second, so the methods for ties
// have work to do in both.
cox_data ten_subjects(int32_t method, bool weighted)
{
    cox_data d;
    d.t = {1, 1, 2, 2, 2, 3, 4, 4, 5, 6, 2, 2, 3};
    d.fail = {1, 1, 1, 1, 0, 1, 1, 0, 1, 0, 1, 1, 1};
    const double x[] = {0, 1, 1, 0, 1, 0, 1, 1, 0, 1, 1, 0, 1};
    const double z[] = {2, 1, 3, 1, 2, 2, 1, 3, 2, 1, 2, 1, 3};
    d.n = static_cast<int64_t>(d.t.size());
    d.p = 2;
    d.k = 2;
    for (int64_t r = 0; r < d.n; ++r) {
        d.X.push_back(x[r]);
        d.X.push_back(z[r]);
        d.t0.push_back(0);
        // Weights cycle through 1, 2, 3 when asked for, so tied failures carry unequal weights.
        d.w.push_back(weighted ? 1 + static_cast<double>(r % 3) : 1);
        d.stratum.push_back(r >= 10 ? 1 : 0);
        d.obs.push_back(static_cast<uint32_t>(r + 1));
    }
    d.method = method;
    d.weighted = weighted;
    // The method, the weighting and all rows are in place before the sort; next and prev are then
    // sized to n with -1 in each slot.
    cox_sort(d, true);
    d.next.assign(static_cast<size_t>(d.n), -1);
    d.prev.assign(static_cast<size_t>(d.n), -1);
    return d;
}

TEST(CoxValue, DerivativesMatchDifferencesForEachMethod)
{
    const struct {
        int32_t method;
        bool weighted;
    } cases[] = {{COX_BRESLOW, false}, {COX_BRESLOW, true}, {COX_EFRON, false},
                 {COX_EXACTP, false},  {COX_EXACTM, false}, {COX_EXACTM, true}};
    const double b[2] = {-0.6, 0.3};
    for (const auto& c : cases) {
        // Built afresh for each case, because the method is set before cox_sort runs.
        cox_data d = ten_subjects(c.method, c.weighted);
        double f = 0, g[2], H[4];
        ASSERT_EQ(cox_value(d, b, &f, g, H, 2, true), 0);
        const double h = 1e-5;
        for (int j = 0; j < 2; ++j) {
            double bp[2] = {b[0], b[1]}, bm[2] = {b[0], b[1]};
            bp[j] += h;
            bm[j] -= h;
            double fp = 0, fm = 0, gp[2], gm[2], Hs[4];
            ASSERT_EQ(cox_value(d, bp, &fp, gp, Hs, 2, true), 0);
            ASSERT_EQ(cox_value(d, bm, &fm, gm, Hs, 2, true), 0);
            EXPECT_NEAR(g[j], (fp - fm) / (2 * h), 1e-6) << "method " << c.method << " weighted " << c.weighted;
            // Row i of column j is the change in gradient element i as coefficient j moves, so the
            // full matrix is checked, not one triangle.
            for (int i = 0; i < 2; ++i)
                EXPECT_NEAR(H[i * 2 + j], (gp[i] - gm[i]) / (2 * h), 1e-5)
                    << "method " << c.method << " weighted " << c.weighted;
        }
    }
}

TEST(CoxValue, CompensatedSumsAgreeWithPlainOnes)
{
    cox_data d = ten_subjects(COX_EFRON, false);
    const double b[2] = {-0.6, 0.3};
    double f1 = 0, f2 = 0, g[2], H[4];
    // The same sorted data is valued twice with only this switch changed; the two ways of adding
    // may round differently, hence a tolerance of 1e-12 and not equality.
    d.plain = true;
    ASSERT_EQ(cox_value(d, b, &f1, g, H, 2, false), 0);
    d.plain = false;
    ASSERT_EQ(cox_value(d, b, &f2, g, H, 2, false), 0);
    EXPECT_NEAR(f1, f2, 1e-12);
    EXPECT_TRUE(d.ties);
}

}  // namespace
