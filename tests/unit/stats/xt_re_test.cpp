// The random-effects quadrature: the normal score ratio on both sides of
// its switch to the asymptotic form, the Gauss-Hermite rule's exactness,
// and panel sums that do not depend on the thread count.
#include "stats/panel/xt_re.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/mem_alloc.h"
#include "core/par.h"

namespace {

TEST(XtRe, NormalRatio)
{
    // The wanted values follow q * phi(x) / Phi(q * x), with phi and Phi the normal density and
    // distribution: q = 1, x = 0 gives 0.39894 / 0.5 = 0.79788. With q = -1, x = 31 reaches the
    // lower tail that x = -31 does with q = 1, with the sign turned.
    struct row {
        int32_t q;
        double x, want, tol;
    } rows[] = {
        {1, 0, 0.7978845608, 1e-10},  {-1, 0, -0.7978845608, 1e-10}, {1, -30.0001, 30.03336, 1e-5},
        {1, -29.9999, 30.03316, 1e-5}, {-1, 31, -31.03219, 1e-5},     {1, 2, 0.0552478626, 1e-9},
    };
    for (const row& r : rows) EXPECT_NEAR(xt_normal_ratio(r.q, r.x), r.want, r.tol) << r.q << " " << r.x;
    // The two branches meet at the switch.
    const double below = xt_normal_ratio(1, -30 - 1e-9), above = xt_normal_ratio(1, -30 + 1e-9);
    // Near -30 the ratio has a slope of about -1, so the step of 2e-9 in x moves it by only about
    // 7e-11 of its value; a larger gap comes from the branches themselves.
    EXPECT_NEAR(below / above, 1, 1e-9);
}

TEST(XtRe, GaussHermiteRule)
{
    for (int32_t n : {1, 2, 5, 12, 40, 195}) {
        std::vector<double> a, w;
        // A failed rule must stop the test here, since the loop below indexes a and w up to n - 1.
        ASSERT_EQ(xt_gauss_hermite(n, a, w), 0) << n;
        double sw = 0, s2 = 0, s4 = 0;
        for (int32_t j = 0; j < n; ++j) {
            // Mirrored copies; the middle root of an odd rule is 0 to the tolerance.
            if (2 * j + 1 == n) EXPECT_LT(std::fabs(a[static_cast<size_t>(j)]), 1e-10) << n;
            else EXPECT_EQ(a[static_cast<size_t>(j)], -a[static_cast<size_t>(n - 1 - j)]) << n;
            EXPECT_EQ(w[static_cast<size_t>(j)], w[static_cast<size_t>(n - 1 - j)]) << n;
            if (j > 0) EXPECT_GT(a[static_cast<size_t>(j - 1)], a[static_cast<size_t>(j)]) << n;
            const double x2 = a[static_cast<size_t>(j)] * a[static_cast<size_t>(j)];
            sw += w[static_cast<size_t>(j)];
            s2 += w[static_cast<size_t>(j)] * x2;
            s4 += w[static_cast<size_t>(j)] * x2 * x2;
        }
        EXPECT_NEAR(sw, std::sqrt(M_PI), 1e-12) << n;
        // An n-point rule is exact up to degree 2n - 1, so x^2 needs two points and x^4 three.
        // With n = 2 the nodes are ±0.7071 and the fourth moment comes out as sqrt(pi) / 4, not 3
        // * sqrt(pi) / 4.
        if (n >= 2) EXPECT_NEAR(s2, std::sqrt(M_PI) / 2, 1e-11) << n;
        if (n >= 3) EXPECT_NEAR(s4, 3 * std::sqrt(M_PI) / 4, 1e-10) << n;
    }
    std::vector<double> a, w;
    EXPECT_EQ(xt_gauss_hermite(0, a, w), 0);
    EXPECT_TRUE(a.empty());
}

TEST(XtRe, SumsIndependentOfThreads)
{
    xt_re_ctx c;
    c.family = XT_LOGIT;
    c.K = 2;
    c.m = 3;
    c.nparm = 4;
    c.quad = 8;
    ASSERT_EQ(xt_gauss_hermite(c.quad, c.a, c.om), 0);
    c.rows = 30000;
    std::vector<double> id;
    for (int64_t r = 0; r < c.rows; ++r) {
        c.X.push_back(((r * 7919) % 1009) / 500.0 - 1);
        c.X.push_back((r % 7) / 3.0);
        c.y.push_back(((r * 104729) % 13) < 6 ? 1 : 0);
        // Integer division puts three consecutive rows in each panel: 30000 rows make 10000
        // panels.
        id.push_back(static_cast<double>(r / 3));
    }
    xt_panels_from_ids(c, id);
    // Sized by npanels(), so it has to follow the building of the panels.
    c.pw.assign(static_cast<size_t>(c.npanels()), 1);
    const double b[4] = {0.4, -0.3, 0.1, -0.5};
    xt_re_linpred(c, b);
    auto run = [&](unsigned threads, std::vector<double>& g, std::vector<double>& H) {
        par_set_threads(threads);
        g.assign(4, 0);
        H.assign(16, 0);
        double ll = 0;
        // EXPECT, because ASSERT's bare return does not compile in a lambda that returns a double.
        EXPECT_EQ(xt_re_sum(c, b, true, true, nullptr, nullptr, nullptr, &ll, g.data(), H.data(), 4), 0);
        return ll;
    };
    std::vector<double> g1, H1, g4, H4;
    const double l1 = run(1, g1, H1), l4 = run(4, g4, H4);
    par_set_threads(0);
    // Compared exactly: floating-point addition is not associative, so partial sums grouped by
    // thread count could differ in their last bits.
    EXPECT_EQ(l1, l4);
    EXPECT_EQ(g1, g4);
    EXPECT_EQ(H1, H4);
    EXPECT_LT(l1, 0);
}

}  // namespace
