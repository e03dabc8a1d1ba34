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
