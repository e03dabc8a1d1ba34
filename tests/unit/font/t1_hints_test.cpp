// Font-wide hint values: alignment zones, the italic angle, the dominant
// stem widths.
#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

#include "font/t1_hints.h"

namespace {

// A used integer glyph: one closed polygon.
void hn_polygon(t1_conv& cv, std::initializer_list<std::pair<int, int>> pts)
{
    t1_glyph g;
    // Assigning the flags, rather than adding a bit, drops the floating-point mark a new glyph
    // starts with; the integer builders return -1 on a floating-point glyph.
    g.flags = T1_GF_USED;
    bool first = true;
    for (auto& p : pts) {
        if (first) t1_ig_moveto(g, p.first, p.second);
        else t1_ig_lineto(g, p.first, p.second);
        first = false;
    }
    // No closing pass runs on these glyphs, so the contour is brought back to its first point by
    // hand.
    t1_ig_lineto(g, pts.begin()->first, pts.begin()->second);
    t1_g_closepath(g);
    cv.glyphs.push_back(std::move(g));
}

void hn_box(t1_conv& cv, int y0, int y1)
{
    // The flat bottom edge lies exactly on y0 and the flat top edge exactly on y1; the width is
    // fixed at 50.
    hn_polygon(cv, {{0, y0}, {50, y0}, {50, y1}, {0, y1}});
}

TEST(T1FindBlues, BaselineAndTopZones)
{
    t1_conv cv;
    for (int i = 0; i < 20; ++i) hn_box(cv, 0, 700);
    cv.glyphs.emplace_back();  // not used: takes no part
    t1_find_blues(cv);
    // nblues counts values, not zones: 4 means two pairs of lower and upper edge, the baseline
    // pair first.
    ASSERT_EQ(cv.fh.nblues, 4);
    EXPECT_LE(cv.fh.blue_values[0], 0);
    EXPECT_GE(cv.fh.blue_values[1], 0);
    EXPECT_LE(cv.fh.blue_values[2], 700);
    EXPECT_GE(cv.fh.blue_values[3], 700);
    EXPECT_EQ(cv.fh.notherb, 0);
    EXPECT_EQ(cv.glyphs[0].lowest_y, 0);
    EXPECT_EQ(cv.glyphs[0].highest_y, 700);
    EXPECT_EQ(cv.glyphs[0].flat_bottom, 1);
    // Left, bottom, right, top.
    int32_t box[4] = {0, 0, 50, 700};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(cv.fh.bbox[i], box[i]);
    EXPECT_EQ(cv.fh.italic_angle, 0);  // upright stems
}

TEST(T1FindBlues, AZoneNeedsATwentiethOfTheGlyphs)
{
    struct Case {
        // Out of 40 glyphs, 2 are exactly a twentieth and add a third pair; 1 is too few.
        int at500;
        int nblues;
    } cases[] = {{2, 6}, {1, 4}};
    for (const Case& c : cases) {
        t1_conv cv;
        for (int i = 0; i < 40 - c.at500; ++i) hn_box(cv, 0, 700);
        for (int i = 0; i < c.at500; ++i) hn_box(cv, 0, 500);
        t1_find_blues(cv);
        EXPECT_EQ(cv.fh.nblues, c.nblues) << c.at500;
        if (c.nblues == 6) {
            // The weaker zone is expected in the third pair even though 500 is less than 700, and
            // it has no height of its own.
            EXPECT_EQ(cv.fh.blue_values[4], 500);
            EXPECT_EQ(cv.fh.blue_values[5], 500);
        }
    }
}

TEST(T1FindBlues, HeightsOutsideTheHistogramGiveNoZones)
{
    t1_conv cv;
    // Both edges have to miss the counted range: all five glyphs share them, so either one inside
    // it would be far over the twentieth.
    for (int i = 0; i < 5; ++i) hn_box(cv, -600, 1600);
    t1_find_blues(cv);
    EXPECT_EQ(cv.fh.nblues, 0);
    EXPECT_EQ(cv.fh.notherb, 0);
}

TEST(T1FindBlues, ItalicAngle)
{
    struct Case {
        double given;
        bool leaning;
        // The slanted sides go 200 across in 1000 up, atan(0.2) = 11.31 degrees. The expected
        // value is the next tenth outward, 11.4, and negative for a lean to the right.
        double angle;
    } cases[] = {
        {0, true, -11.4},    // from the slanted stems, in tenths of a degree
        {-12, true, -12},    // the font's own angle stays
        {0, false, 0},       // no long straight line
    };
    for (const Case& c : cases) {
        t1_conv cv;
        cv.fh.italic_angle = c.given;
        if (c.leaning) hn_polygon(cv, {{0, 0}, {100, 0}, {300, 1000}, {200, 1000}});
        else hn_polygon(cv, {{0, 0}, {100, 0}, {100, 150}, {0, 150}});
        t1_find_blues(cv);
        EXPECT_NEAR(cv.fh.italic_angle, c.angle, 1e-9) << c.given;
    }
}

TEST(T1StemStats, WidthTwentyCountsOnlyForVerticalStems)
{
    t1_conv cv;
    for (int i = 0; i < 3; ++i) {
        t1_glyph g;
        g.flags = T1_GF_USED;
        t1_stem lo, hi;
        // Widths include both edge values: 119 - 100 + 1 = 20, and 379 - 300 + 1 = 80 for the
        // second stem. Both directions get the same first pair, so a difference in the results
        // comes from the direction alone.
        lo.value = 100, hi.value = 119;
        g.hstems = {lo, hi};
        g.vstems = {lo, hi};
        t1_stem a, b;  // a second, wider vertical stem in two glyphs
        a.value = 300, b.value = 379;
        if (i < 2) g.vstems.insert(g.vstems.end(), {a, b});
        cv.glyphs.push_back(std::move(g));
    }
    t1_stem_stats(cv);
    EXPECT_EQ(cv.fh.std_hw, 0);
    EXPECT_EQ(cv.fh.stem_snap_h[0], 0);
    EXPECT_EQ(cv.fh.std_vw, 20);
    EXPECT_EQ(cv.fh.stem_snap_v[0], 20);
    EXPECT_EQ(cv.fh.stem_snap_v[1], 80);  // two thirds as strong: still a peak
    EXPECT_EQ(cv.fh.stem_snap_v[2], 0);
}

}  // namespace

namespace {

TEST(T1StemPeaks, StopsBelowHalfThePreviousPeak)
{
    uint16_t hist[T1_HIST] = {};
    hist[50] = 40;
    hist[55] = 39;  // within 9 of the first peak: masked
    // Exactly half of 40 is still accepted. The limit then follows the latest peak: 9 is compared
    // with 20, not with 40.
    hist[120] = 20;
    hist[300] = 9;  // under half of 20
    // out is left unset on purpose of the last check: the zero after the final peak has to come
    // from the call.
    int32_t out[12], first = -1;
    EXPECT_EQ(t1_stem_peaks(hist, out, &first), 2);
    EXPECT_EQ(first, 50);
    EXPECT_EQ(out[0], 50);
    EXPECT_EQ(out[1], 120);
    EXPECT_EQ(out[2], 0);
}

}  // namespace
