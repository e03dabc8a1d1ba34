// The outline builders, list operations, closing, integer conversion and
// reversal of the font converter's core.
#include <gtest/gtest.h>

#include <string>

#include "font/t1_outline.h"

namespace {

// The outline as text: one "T x y" (lines, movetos) or "C x1 y1 x2 y2 x3 y3"
// entry per element, floating-point coordinates printed as integers.
std::string path_text(const t1_glyph& g)
{
    std::string s;
    for (const t1_pathel* e = g.first; e; e = e->next) {
        bool f = (e->flags & T1_EF_FLOAT) != 0;
        auto X = [&](int i) { return std::to_string(f ? (long)e->fx[i] : (long)e->ix[i]); };
        auto Y = [&](int i) { return std::to_string(f ? (long)e->fy[i] : (long)e->iy[i]); };
        if (!s.empty()) s += ' ';
        s += e->type;
        if (e->type == 'C') s += X(0) + "," + Y(0) + "," + X(1) + "," + Y(1) + ",";
        if (e->type != 'P') s += X(2) + "," + Y(2);
    }
    return s;
}

TEST(T1Builders, DiscardIgnoreAndRemove)
{
    t1_glyph g;
    EXPECT_EQ(t1_fg_lineto(g, 5, 5), 0);  // nothing before it: discarded
    EXPECT_EQ(t1_fg_curveto(g, 1, 2, 3, 4, 5, 6), 0);
    EXPECT_EQ(g.first, nullptr);
    t1_fg_moveto(g, 0, 0);
    t1_fg_moveto(g, 10, 0);           // replaces the trailing moveto
    t1_fg_lineto(g, 10, 0);           // ends where it starts
    t1_fg_lineto(g, 10, 100);
    t1_fg_moveto(g, 500, 500);        // after an unclosed contour: ignored
    t1_fg_lineto(g, 0, 100);
    t1_fg_curveto(g, 0, 80, 0, 20, 0, 0);  // on the vertical through its start: a line
    t1_g_closepath(g);
    t1_fg_moveto(g, 7, 7);
    t1_g_closepath(g);                // closes nothing: the lone moveto goes
    EXPECT_EQ(path_text(g), "M10,0 L10,100 L0,100 L0,0 P");
    EXPECT_EQ(t1_path_check(g.first), 0);
    EXPECT_EQ(t1_walk_last(g), g.last);
    // The contour ring holds the three drawing elements, cyclic.
    const t1_pathel* l1 = g.first->next;
    EXPECT_EQ(l1->frwd->frwd->frwd, l1);
    EXPECT_EQ(l1->bkwd, g.last->prev);
}

TEST(T1Builders, KindsDoNotMix)
{
    t1_glyph g;
    EXPECT_EQ(t1_ig_moveto(g, 0, 0), -1);  // a new glyph is floating-point
    g.flags = 0;
    EXPECT_EQ(t1_fg_moveto(g, 0, 0), -1);
    EXPECT_EQ(t1_ig_moveto(g, 1, 1), 0);
    EXPECT_EQ(t1_ig_lineto(g, 1, 1), 0);   // zero length: discarded
    EXPECT_EQ(t1_ig_lineto(g, 4, 1), 0);
    EXPECT_EQ(t1_g_closepath(g), 0);
    EXPECT_EQ(path_text(g), "M1,1 L4,1 P");
}

}  // namespace

namespace {

int count_type(const t1_glyph& g, char t)
{
    int n = 0;
    for (const t1_pathel* e = g.first; e; e = e->next) n += e->type == t;
    return n;
}

void square(t1_glyph& g, double x, double y, double side)
{
    t1_fg_moveto(g, x, y);
    t1_fg_lineto(g, x + side, y);
    t1_fg_lineto(g, x + side, y + side);
    t1_fg_lineto(g, x, y + side);
    t1_g_closepath(g);
}

TEST(T1Close, GapsAreClosedByALineOrByMovingTheEnds)
{
    t1_glyph wide;
    t1_fg_moveto(wide, 0, 0);
    t1_fg_lineto(wide, 100, 0);
    t1_fg_lineto(wide, 100, 100);
    t1_g_closepath(wide);
    ASSERT_EQ(t1_close_paths(wide), 0);
    EXPECT_EQ(path_text(wide), "M0,0 L100,0 L100,100 L0,0 P");

    // 1 unit off on x and 2 on y: the ends meet halfway, no closing line.
    t1_glyph near;
    t1_fg_moveto(near, 0, 0);
    t1_fg_lineto(near, 300, 0);
    t1_fg_lineto(near, 300, 300);
    t1_fg_lineto(near, 1, 2);
    t1_g_closepath(near);
    ASSERT_EQ(t1_close_paths(near), 0);
    EXPECT_EQ(count_type(near, 'L'), 3);
    EXPECT_EQ(t1_path_check(near.first), 0);
    const t1_pathel* m = near.first;
    const t1_pathel* last = near.last->prev;
    EXPECT_DOUBLE_EQ(m->fx[2], last->fx[2]);
    EXPECT_DOUBLE_EQ(m->fy[2], last->fy[2]);
    EXPECT_NEAR(m->fx[2], 0.5, 1e-9);
    EXPECT_NEAR(m->fy[2], 1.0, 1e-9);
}

TEST(T1Elements, FreeingTheOnlyDrawingElementDropsItsContour)
{
    t1_glyph g;
    t1_fg_moveto(g, 0, 0);
    t1_fg_lineto(g, 50, 0);
    t1_g_closepath(g);
    square(g, 100, 100, 10);
    t1_pathel* after = t1_free_element(g.first->next);
    EXPECT_EQ(after, g.first);
    EXPECT_EQ(path_text(g), "M100,100 L110,100 L110,110 L100,110 P");
    EXPECT_EQ(t1_path_check(g.first), 0);
    // Removing the last drawing element moves the moveto onto the new end.
    t1_free_element(g.last->prev);
    EXPECT_EQ(path_text(g), "M110,110 L110,100 L110,110 P");
    EXPECT_EQ(t1_path_check(g.first), 0);
}

TEST(T1DelSmall, TinyElementsLeaveAConsistentRing)
{
    t1_glyph g;
    t1_fg_moveto(g, 0, 0);
    t1_fg_lineto(g, 200, 0);
    t1_fg_lineto(g, 200.4, 0.3);
    t1_fg_lineto(g, 200.4, 200);
    t1_fg_lineto(g, 0, 200);
    t1_g_closepath(g);
    ASSERT_EQ(t1_close_paths(g), 0);
    t1_del_small(g, 1.0);
    EXPECT_EQ(count_type(g, 'L'), 4);
    EXPECT_EQ(t1_path_check(g.first), 0);
    for (const t1_pathel* e = g.first->next; e->type != 'P'; e = e->next) {
        double dx = e->fx[2] - t1_start_fx(e), dy = e->fy[2] - t1_start_fy(e);
        EXPECT_GT(dx * dx + dy * dy, 1.0);
    }
}

TEST(T1CurveDir, TangentClasses)
{
    struct Case {
        double x1, y1, x2, y2, x3, y3;
        uint8_t dir;
    } cases[] = {
        {10, 10, 20, 20, 30, 30, 0x11},   // straight along the chord
        {0, 10, 30, 20, 30, 30, 0x02},    // leaves and arrives steeper than the chord
        {0, 10, 20, 30, 30, 30, 0x22},    // leaves steeper, arrives along the horizontal
        {10, 0, 30, 20, 30, 30, 0x00},    // leaves along the horizontal, arrives vertical
        {0, 0, 0, 0, 30, 30, 0x11},       // both controls on the start: the chord's own slope
    };
    for (const Case& c : cases) {
        t1_glyph g;
        t1_fg_moveto(g, 0, 0);
        t1_fg_curveto(g, c.x1, c.y1, c.x2, c.y2, c.x3, c.y3);
        ASSERT_EQ(g.last->type, 'C');
        EXPECT_EQ(t1_curve_dir(g.last), c.dir) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
    }
}

TEST(T1PathToInt, RoundsAndRepairsCurveEnds)
{
    struct Case {
        double x3, y3;
        const char* text;
    } cases[] = {
        {10, 10, "M0,0 L10,10 L-3,10 L-3,0 L0,0 P"},       // controls on the start: a line
        {2, 10, "M0,0 C2,10,0,0,2,10 L-3,10 L-3,0 L0,0 P"},  // too narrow for a line
    };
    for (const Case& c : cases) {
        t1_glyph g;
        t1_fg_moveto(g, 0, 0);
        t1_fg_curveto(g, 0, 0, 0, 0, c.x3, c.y3);
        t1_fg_lineto(g, -2.5, c.y3);  // half away from zero
        t1_fg_lineto(g, -2.5, 0);
        t1_g_closepath(g);
        ASSERT_EQ(t1_close_paths(g), 0);
        ASSERT_EQ(t1_path_to_int(g), 0);
        EXPECT_EQ(g.flags & T1_GF_FLOAT, 0);
        EXPECT_EQ(path_text(g), c.text);
        EXPECT_EQ(t1_path_check(g.first), 0);
        EXPECT_EQ(t1_path_to_int(g), -1);  // no longer floating-point
    }
}

TEST(T1Reverse, TwiceRestoresTheContour)
{
    t1_glyph g;
    t1_fg_moveto(g, 0, 0);
    t1_fg_lineto(g, 100, 0);
    t1_fg_curveto(g, 150, 0, 150, 100, 100, 100);
    t1_fg_lineto(g, 0, 100);
    t1_g_closepath(g);
    square(g, 20, 20, 10);
    ASSERT_EQ(t1_close_paths(g), 0);
    std::string before = path_text(g);
    ASSERT_EQ(t1_reverse_glyph(g), 0);
    EXPECT_EQ(path_text(g),
              "M0,0 L0,100 L100,100 C150,100,150,0,100,0 L0,0 P M20,20 L20,30 L30,30 L30,20 L20,20 P");
    EXPECT_EQ(t1_path_check(g.first), 0);
    ASSERT_EQ(t1_reverse_glyph(g), 0);
    EXPECT_EQ(path_text(g), before);
    EXPECT_EQ(t1_path_check(g.first), 0);
}

}  // namespace
