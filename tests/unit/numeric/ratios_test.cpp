#include "numeric/ratios.h"

#include <gtest/gtest.h>

#include <cmath>

#include "reference.h"

namespace ratios_test {

struct Beta {
    double w, w1;
    int ierr;
};

Beta bratio(double a, double b, double x, double y)
{
    Beta r{-9.0, -9.0, -9};
    dist_bratio(&a, &b, &x, &y, &r.w, &r.w1, &r.ierr);
    return r;
}

struct Gam {
    double p, q;
};

Gam gratio(double a, double x, double q_in = -9.0)
{
    Gam r{-9.0, q_in};
    int ind = 0;
    dist_gratio(&a, &x, &r.p, &r.q, &ind);
    return r;
}

TEST(IncompleteBeta, ErrorCodesClearBothResults)
{
    struct Case {
        double a, b, x, y;
        int ierr;
    } cases[] = {
        {-1, 2, 0.5, 0.5, 1}, {2, -1e-300, 0.5, 0.5, 1}, {0, 0, 0.5, 0.5, 2},
        {2, 3, -0.1, 1.1, 3},  {2, 3, 1.5, -0.5, 3},     {2, 3, 0.5, 1.5, 4},
        {2, 3, 0.4, 0.5, 5},   {2, 3, 0.4, 0.6 + 1e-14, 5},
        {0, 3, 0, 1, 6},       {2, 0, 1, 0, 7},
    };
    for (const auto& c : cases) {
        Beta r = bratio(c.a, c.b, c.x, c.y);
        EXPECT_EQ(r.ierr, c.ierr) << c.a << " " << c.b << " " << c.x << " " << c.y;
        EXPECT_EQ(r.w, 0.0);
        EXPECT_EQ(r.w1, 0.0);
    }
}

TEST(IncompleteBeta, EndpointsAndZeroParameters)
{
    struct Case {
        double a, b, x, w;
    } cases[] = {{2, 3, 0, 0}, {2, 3, 1, 1}, {0, 3, 0.3, 1}, {2, 0, 0.3, 0}};
    for (const auto& c : cases) {
        Beta r = bratio(c.a, c.b, c.x, 1.0 - c.x);
        EXPECT_EQ(r.ierr, 0);
        EXPECT_EQ(r.w, c.w);
        EXPECT_EQ(r.w1, 1.0 - c.w);
    }
}

TEST(IncompleteBeta, MatchesReference)
{
    Beta r = bratio(2, 3, 0.4, 0.6);
    EXPECT_EQ(r.ierr, 0);
    EXPECT_NEAR(r.w, 0.5248, 1e-15);
    EXPECT_NEAR(r.w1, 0.4752, 1e-15);

    struct Case {
        double a, b, x;
    } cases[] = {
        {0.5, 0.5, 0.01},  {0.5, 0.5, 0.99}, {1e-3, 2, 0.5},   {2, 1e-3, 0.5},  {5, 7, 0.3},
        {5, 7, 0.7},       {30, 40, 0.2},    {30, 40, 0.6},    {100, 200, 0.3}, {1000, 1000, 0.48},
        {1e5, 3e5, 0.25},  {0.01, 0.01, 0.5}, {3.5, 0.2, 1e-3}, {20, 0.5, 0.999}, {7, 2, 1e-5},
    };
    for (const auto& c : cases) {
        double y = 1.0 - c.x;
        Beta r = bratio(c.a, c.b, c.x, y);
        ref::ld w = ref::beta_ratio(c.a, c.b, c.x);
        ref::ld w1 = ref::beta_ratio(c.b, c.a, y);
        EXPECT_EQ(r.ierr, 0);
        EXPECT_LT(ref::rel_err(r.w, w), 1e-13) << c.a << " " << c.b << " " << c.x << ": " << r.w;
        EXPECT_LT(ref::rel_err(r.w1, w1), 1e-13) << c.a << " " << c.b << " " << c.x << ": " << r.w1;
    }
}

// Shapes up to 100 go through a continued fraction worked in double, whose
// front x^a y^b / (a B(a, b)) is formed three ways by the shapes (a gamma
// ratio when one shape is small, the beta function when both are moderate,
// logarithms in long double when both are large), with the library path
// behind it when the near tail passes 1/2 or the front leaves the doubles.
// Every way, both tails, into the far tails, must keep 1e-13.
TEST(IncompleteBeta, ContinuedFractionMatchesReference)
{
    struct Case {
        double a, b, x;
    } cases[] = {
        // one shape small: the gamma-ratio front, either side of the switch
        {8.5, 1.5, 0.74},   {8.5, 1.5, 0.92},  {100, 0.25, 0.9877}, {100, 0.25, 0.889},
        {0.25, 100, 0.002}, {2.5, 0.5, 0.714}, {0.5, 0.5, 0.3},     {1e-3, 5, 0.4},
        {77.5, 1.073, 0.8846}, {69.5, 1.1094, 0.98475}, {1e-10, 0.5, 0.7}, {3, 9.9, 1e-30},
        // just below the switch, where the fraction runs longest; and past
        // it with the near tail above 1/2, where only the library holds
        {96.599546145896625, 0.13419919125354229, 0.98840752672153109},
        {78.884631225001115, 0.15218982298713174, 0.99958195953276774},
        // integer shapes, where the library's own sum lost 1e-12
        {79.246117658355899, 17, 0.79616128880940507}, {95.690854894508277, 4, 0.8251322193851871},
        {14, 77.27382196858828, 0.20412621065592959},
        // both moderate: the beta-function front
        {12, 18, 0.4},      {15, 11, 0.018},   {20, 20, 0.5},       {10.5, 19.5, 0.9},
        // both large: the long-double front; near tail past 1/2; far tails
        {10, 49.038262330805964, 0.17184684096411801}, {40, 60, 0.45}, {90, 88.75, 0.7647},
        {95, 98.86, 0.328}, {74.5, 73.95, 3.5e-5},  {33.3, 36.4, 5.4e-10}, {100, 100, 0.5},
        // just past the bound: the library path alone
        {100.5, 99.5, 0.52}, {150, 250, 0.35},
    };
    for (const auto& c : cases) {
        double y = 1.0 - c.x;
        Beta r = bratio(c.a, c.b, c.x, y);
        ref::ld w = ref::beta_ratio(c.a, c.b, c.x);
        ref::ld w1 = ref::beta_ratio(c.b, c.a, y);
        EXPECT_EQ(r.ierr, 0);
        EXPECT_LT(ref::rel_err(r.w, w), 1e-13) << c.a << " " << c.b << " " << c.x << ": " << r.w;
        EXPECT_LT(ref::rel_err(r.w1, w1), 1e-13) << c.a << " " << c.b << " " << c.x << ": " << r.w1;
    }
}

// The upper tail is read from the caller's y: with x = 1 - 1e-20 rounded to
// 1 in double, the tail 1 - I_x must still come from y = 1e-20.
TEST(IncompleteBeta, UpperTailUsesY)
{
    Beta r = bratio(3, 2, 1.0, 1e-20);
    EXPECT_EQ(r.ierr, 0);
    // I_y(2, 3) for tiny y is about 6 y^2.
    EXPECT_LT(ref::rel_err(r.w1, ref::beta_ratio(2, 3, 1e-20L)), 1e-13) << r.w1;
    EXPECT_EQ(r.w, 1.0);
}

TEST(IncompleteGamma, ErrorSignalAndZeroes)
{
    Gam r = gratio(0, 0, 7.0);
    EXPECT_EQ(r.p, 2.0);
    EXPECT_EQ(r.q, 7.0);  // left unchanged
    EXPECT_EQ(gratio(-1, 1, 7.0).p, 2.0);
    EXPECT_EQ(gratio(1, -1, 7.0).p, 2.0);
    Gam z = gratio(3, 0);
    EXPECT_EQ(z.p, 0.0);
    EXPECT_EQ(z.q, 1.0);
    Gam a0 = gratio(0, 2);
    EXPECT_EQ(a0.p, 1.0);
    EXPECT_EQ(a0.q, 0.0);
}

TEST(IncompleteGamma, MatchesReference)
{
    // For tiny a, Q(a, x) = a E1(x) (1 + O(a ln x)), E1 the exponential integral.
    double e1 = -0.5772156649015329 - std::log(1e-5) + 1e-5 - 1e-10 / 4;
    EXPECT_NEAR(gratio(1e-10, 1e-5).q / (1e-10 * e1), 1.0, 1e-8);

    Gam r = gratio(1, 1);
    EXPECT_EQ(r.p, 0.6321205588285577);
    EXPECT_NEAR(r.q, 0.36787944117144233, 1e-16);

    // Where P is near 1 on the series side (or Q near 1 on the fraction side)
    // the reference's own complement is too coarse to judge the small tail:
    // those cases check one side only.
    struct Case {
        double a, x;
        bool both = true;
    } cases[] = {
        {1e-10, 1e-5, false}, {0.01, 0.5}, {0.5, 0.1},  {0.5, 3},  {1.5, 1.5},   {3, 0.5},
        {3, 10},       {10, 2},     {10, 30},    {100, 90}, {100, 115},   {1e4, 1e4 - 50},
        {1e6, 1.001e6}, {2.5, 60},  {50, 1e-3},
        // Large shapes, on both sides of the switch to the uniform expansion
        // and into the far tails.
        {9e3, 9e3 - 2000}, {1e4, 1e4}, {1e4, 1e4 + 3000}, {1e5, 1e5 - 9000},
        {2e7, 2e7 - 4.4e4}, {2e7, 2e7 + 1}, {1e8, 1e8 + 2e5}, {1e8, 1e8 - 1e3},
    };
    for (const auto& c : cases) {
        Gam g = gratio(c.a, c.x);
        EXPECT_LT(ref::rel_err(g.p, ref::gamma_ratio(c.a, c.x, true)), 1e-13) << c.a << " " << c.x << " P " << g.p;
        if (c.both)
            EXPECT_LT(ref::rel_err(g.q, ref::gamma_ratio(c.a, c.x, false)), 1e-13) << c.a << " " << c.x << " Q " << g.q;
    }
}

// Beyond the reach of the reference's series: at x = a, P(a, a) = 1/2 +
// 1/(3 sqrt(2 pi a)) (1 + O(1/a)); and the bulk of the distribution lies
// within a few sqrt(a) of a, as for the normal.
TEST(IncompleteGamma, HugeShapes)
{
    for (double a : {1e10, 1e12, 1e15, 1e17}) {
        Gam g = gratio(a, a);
        EXPECT_NEAR(g.p, 0.5 + 1 / (3 * std::sqrt(2 * 3.141592653589793 * a)), 1e-15) << a;
        EXPECT_EQ(g.p + g.q, 1.0) << a;
        double up = a + 3 * std::sqrt(a);
        EXPECT_NEAR(gratio(a, up).q, 0.0013498980316301, 2e-6) << a;
    }
}

// I_x(a, a) = 1/2 at x = 1/2 by symmetry, for any a.
TEST(IncompleteBeta, SymmetricLargeShapes)
{
    for (double a : {1e3, 1e6, 1e9}) {
        Beta r = bratio(a, a, 0.5, 0.5);
        EXPECT_NEAR(r.w, 0.5, 1e-15) << a;
        EXPECT_NEAR(r.w1, 0.5, 1e-15) << a;
    }
}

}  // namespace ratios_test
