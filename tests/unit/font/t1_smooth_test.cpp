// Smoothing of floating-point outlines: splits at extrema and zigzags,
// straightening, and the concise pass.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "font/t1_smooth.h"

namespace {

int sm_count(const t1_glyph& g, char t)
{
    int n = 0;
    for (const t1_pathel* e = g.first; e; e = e->next) n += e->type == t;
    return n;
}

// One curve from (x0, y0), closed by lines through (x0 - 50, y3) and
// (x0 - 50, y0).
void one_curve(t1_glyph& g, double x0, double y0, double x1, double y1, double x2, double y2, double x3,
               double y3)
{
    t1_fg_moveto(g, x0, y0);
    t1_fg_curveto(g, x1, y1, x2, y2, x3, y3);
    t1_fg_lineto(g, x0 - 50, y3);
    t1_fg_lineto(g, x0 - 50, y0);
    t1_g_closepath(g);
    // ASSERT leaves only this helper, not the calling test. After closing, the curve is still the
    // element right after the moveto, which the tests rely on.
    ASSERT_EQ(t1_close_paths(g), 0);
}

TEST(T1SplitExtrema, SplitsOnlyInsideTheCurve)
{
    t1_glyph quarter;
    // A quarter circle has its extrema exactly at its two ends, so there is nothing to split.
    one_curve(quarter, 100, 0, 100, 55.23, 55.23, 100, 0, 100);
    t1_split_extrema(quarter);
    EXPECT_EQ(sm_count(quarter, 'C'), 1);

    t1_glyph half;
    // On this symmetric arc y = 3t(1 - t) * 133.3, highest at t = 0.5 with 0.75 * 133.3, where x
    // is 0.
    one_curve(half, 100, 0, 100, 133.3, -100, 133.3, -100, 0);
    t1_split_extrema(half);
    ASSERT_EQ(sm_count(half, 'C'), 2);
    const t1_pathel* first = half.first->next;
    EXPECT_NEAR(first->fx[2], 0, 1e-9);  // the top of the arc
    EXPECT_NEAR(first->fy[2], 0.75 * 133.3, 1e-9);
    EXPECT_EQ(t1_path_check(half.first), 0);

    // An extremum just after the start moves control point 1 level with it.
    t1_glyph early;
    // With y values 0, -1, 50, 50 the dip is at t = 1/103. A split there would leave a tiny piece;
    // instead the control's y goes from -1 to 0 and its x stays 30.
    one_curve(early, 0, 0, 30, -1, 70, 50, 100, 50);
    t1_split_extrema(early);
    ASSERT_EQ(sm_count(early, 'C'), 1);
    EXPECT_EQ(early.first->next->fx[0], 30);
    EXPECT_EQ(early.first->next->fy[0], 0);
}

TEST(T1SplitZigzags, SplitsWhenTheMiddleLegTurns)
{
    struct Case {
        // Each leg rises 10, so the slopes are x steps over 10. In the first case they fall
        // steadily, 1, 0.5, 0.25; in the second the last leg turns back to 1, and the curve is
        // split.
        double x1, x2, x3;
        int curves;
    } cases[] = {
        {10, 15, 17.5, 1},  // leg slopes 1, 0.5, 0.25
        {10, 15, 25, 2},    // 1, 0.5, 1
    };
    for (const Case& c : cases) {
        t1_glyph g;
        one_curve(g, 0, 0, c.x1, 10, c.x2, 20, c.x3, 30);
        t1_split_zigzags(g);
        EXPECT_EQ(sm_count(g, 'C'), c.curves) << c.x3;
        if (c.curves == 2) {
            double x, y;
            // The split changes g, so the expected point at t = 0.5 is taken from an untouched
            // copy.
            t1_glyph ref;
            one_curve(ref, 0, 0, c.x1, 10, c.x2, 20, c.x3, 30);
            t1_point_at(ref.first->next, 0.5, &x, &y);
            EXPECT_NEAR(g.first->next->fx[2], x, 1e-12);
            EXPECT_NEAR(g.first->next->fy[2], y, 1e-12);
        }
    }
}

TEST(T1Straighten, NearlyVerticalCurvesBecomeVerticalLines)
{
    struct Case {
        double dev;
        char type;
    } cases[] = {{2, 'L'}, {3, 'C'}};
    for (const Case& c : cases) {
        t1_glyph g;
        one_curve(g, 0, 0, c.dev / 2, 10, c.dev, 20, c.dev, 30);
        t1_straighten(g);
        const t1_pathel* e = g.first->next;
        ASSERT_EQ(e->type, c.type) << c.dev;
        // Both ends have to share one x exactly, and the path check below shows that the
        // neighbours still fit.
        if (c.type == 'L') EXPECT_DOUBLE_EQ(t1_start_fx(e), e->fx[2]);
        EXPECT_EQ(t1_path_check(g.first), 0);
    }
}

TEST(T1Concise, ManyShortSegmentsOfAnArcBecomeFewCurves)
{
    t1_glyph g;
    std::vector<std::pair<double, double>> pts;
    const double pi = std::acos(-1.0);
    // 31 points at 3 degree steps on a radius of 200, joined by chords of about 10.5 units.
    for (int k = 0; k <= 30; ++k) {
        double a = pi / 2 * k / 30;
        pts.push_back({200 * std::cos(a), 200 * std::sin(a)});
    }
    t1_fg_moveto(g, 0, 0);
    // The first line is the radius from the origin to (200, 0); closing adds the one back from (0,
    // 200). These straight sides are why a few lines may remain.
    for (auto& p : pts) t1_fg_lineto(g, p.first, p.second);
    t1_g_closepath(g);
    ASSERT_EQ(t1_close_paths(g), 0);
    ASSERT_EQ(t1_force_concise(g), 0);
    EXPECT_EQ(t1_path_check(g.first), 0);
    int curves = sm_count(g, 'C');
    EXPECT_GE(curves, 1);
    EXPECT_LE(curves, 4);
    EXPECT_LE(sm_count(g, 'L'), 3);
    // Every input point lies within 3 units of the new outline.
    for (auto& p : pts) {
        double best = 1e300;
        for (const t1_pathel* e = g.first; e; e = e->next) {
            if (e->type != 'L' && e->type != 'C') continue;
            // The distance is taken to 401 samples on each element; on a side of 200 units they
            // are 0.5 apart, well within the limit of 3.
            for (int k = 0; k <= 400; ++k) {
                double x, y;
                t1_point_at(e, k / 400.0, &x, &y);
                best = std::min(best, std::hypot(x - p.first, y - p.second));
            }
        }
        EXPECT_LE(best, 3.0) << p.first << "," << p.second;
    }
    for (const t1_pathel* e = g.first; e; e = e->next) EXPECT_EQ(e->join, nullptr);
}

TEST(T1Geometry, RaysAndSegments)
{
    // Each ray is given by its start and a second point, and t and u count in lengths of that
    // first step: the rays meet at (10, 0), ten steps along each.
    double a[2] = {0, 0}, b[2] = {1, 0}, c[2] = {10, 10}, d[2] = {10, 9};
    double t, u;
    ASSERT_EQ(t1_isect_rays(a, b, c, d, &t, &u), 1);
    EXPECT_DOUBLE_EQ(t, 10);
    EXPECT_DOUBLE_EQ(u, 10);
    double back[2] = {10, 11};  // meets behind the second ray's start
    EXPECT_EQ(t1_isect_rays(a, b, c, back, &t, &u), 0);
    double par[2] = {11, 10};
    EXPECT_EQ(t1_isect_rays(a, b, c, par, &t, &u), 0);
    // The result is the squared distance: 3 units give 9.
    EXPECT_DOUBLE_EQ(t1_dist_to_segment(0, 0, 10, 0, 5, 3), 9);
    // The nearest point is the end (10, 0), so 3 * 3 + 4 * 4 = 25.
    EXPECT_DOUBLE_EQ(t1_dist_to_segment(0, 0, 10, 0, 13, 4), 25);  // clamped to the end
    EXPECT_NEAR(t1_dist_to_segment(0, 0, 3, 4, 0, 5), 9, 1e-12);  // oblique: distance 3
}

}  // namespace
