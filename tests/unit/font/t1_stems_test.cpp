// Stem hints of glyphs: main stems, ghosts, stem3 and substitution groups.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "font/t1_stems.h"

namespace {

// A clockwise rectangle (filled to the right of its direction, as the
// fonts give them) added to an integer glyph.
void stm_rect(t1_glyph& g, int x0, int y0, int x1, int y1)
{
    g.flags = T1_GF_USED;
    t1_ig_moveto(g, x0, y0);
    t1_ig_lineto(g, x0, y1);
    t1_ig_lineto(g, x1, y1);
    t1_ig_lineto(g, x1, y0);
    t1_ig_lineto(g, x0, y0);
    t1_g_closepath(g);
}

std::vector<int> stm_values(const std::vector<t1_stem>& s)
{
    std::vector<int> v;
    for (const t1_stem& e : s) v.push_back(e.value);
    return v;
}

TEST(T1FindStems, RectangleOutsideAndInsideZones)
{
    t1_conv plain;
    t1_glyph a;
    stm_rect(a, 20, 100, 320, 600);
    ASSERT_EQ(t1_find_stems(plain, a), 0);
    EXPECT_EQ(stm_values(a.hstems), (std::vector<int>{100, 600}));
    EXPECT_EQ(stm_values(a.vstems), (std::vector<int>{20, 320}));
    EXPECT_EQ(a.ngroups, 0);

    // Bottom on the baseline zone, top in a top zone: two 20-unit ghosts.
    t1_conv zoned;
    int32_t blues[4] = {-10, 0, 700, 710};
    for (int i = 0; i < 4; ++i) zoned.fh.blue_values[i] = blues[i];
    zoned.fh.nblues = 4;
    t1_glyph b;
    stm_rect(b, 20, 0, 320, 700);
    ASSERT_EQ(t1_find_stems(zoned, b), 0);
    EXPECT_EQ(stm_values(b.hstems), (std::vector<int>{0, 20, 680, 700}));
    EXPECT_EQ(stm_values(b.vstems), (std::vector<int>{20, 320}));
}

TEST(T1FindStems, ThreeEvenBarsGiveAStem3)
{
    struct Case {
        int third_right;
        std::vector<int> values;
    } cases[] = {
        {450, {0, 50, 200, 250, 400, 450}},
        {452, {0, 50, 200, 250, 400, 450}},  // the wider outer bar is narrowed
    };
    for (const Case& c : cases) {
        t1_conv cv;
        t1_glyph g;
        stm_rect(g, 0, 0, 50, 500);
        stm_rect(g, 200, 0, 250, 500);
        stm_rect(g, 400, 0, c.third_right, 500);
        ASSERT_EQ(t1_find_stems(cv, g), 0);
        EXPECT_EQ(stm_values(g.vstems), c.values) << c.third_right;
        ASSERT_EQ(g.vstems.size(), 6u);
        EXPECT_TRUE(g.vstems[0].flags & T1_ST_3);
        EXPECT_EQ(g.ngroups, 0);  // the bars never overlap: one group, dropped
    }
}

TEST(T1FindStems, OverlappingStemsGetSubstitutionGroups)
{
    t1_conv cv;
    t1_glyph g;
    stm_rect(g, 0, 0, 100, 200);
    stm_rect(g, 50, 300, 150, 500);
    ASSERT_EQ(t1_find_stems(cv, g), 0);
    ASSERT_EQ(g.ngroups, 2);
    std::set<int> seen;
    for (const t1_pathel* e = g.first; e; e = e->next) seen.insert(e->group);
    EXPECT_TRUE(seen.count(0) && seen.count(1));
    ASSERT_EQ(g.group_ends.size(), 2u);
    EXPECT_EQ(g.group_ends[1], (int16_t)g.sbstems.size());

    t1_conv off;
    off.opt.subst = false;
    t1_glyph h;
    stm_rect(h, 0, 0, 100, 200);
    stm_rect(h, 50, 300, 150, 500);
    ASSERT_EQ(t1_find_stems(off, h), 0);
    EXPECT_EQ(h.ngroups, 0);
    for (const t1_pathel* e = h.first; e; e = e->next) EXPECT_EQ(e->group, -1);
}

TEST(T1FindStems, LimitsDropSubstitutionOrHints)
{
    // Sixty vertical stems that all overlap: more than 50 groups.
    t1_conv cv;
    t1_glyph g;
    for (int k = 0; k < 60; ++k) stm_rect(g, k, 200 * k, 100 + k, 200 * k + 100);
    ASSERT_EQ(t1_find_stems(cv, g), 0);
    EXPECT_EQ(g.ngroups, 0);
    for (const t1_pathel* e = g.first; e; e = e->next) EXPECT_EQ(e->group, -1);
    EXPECT_FALSE(g.vstems.empty());

    // More candidates than one direction holds: bounded, no substitution.
    t1_conv many;
    t1_glyph m;
    for (int k = 0; k < 700; ++k) stm_rect(m, (k % 2) * 300, 20 * k, (k % 2) * 300 + 100, 20 * k + 10);
    ASSERT_EQ(t1_find_stems(many, m), 0);
    EXPECT_EQ(m.ngroups, 0);

    // The hint stack: two main stems reach a maximum depth of 2.
    struct Case {
        int depth;
        bool kept;
    } cases[] = {{2, false}, {3, true}};
    for (const Case& c : cases) {
        t1_conv d;
        d.opt.max_hint_depth = c.depth;
        t1_glyph r;
        stm_rect(r, 20, 100, 320, 600);
        ASSERT_EQ(t1_find_stems(d, r), 0);
        EXPECT_EQ(!r.hstems.empty(), c.kept) << c.depth;
    }
}

}  // namespace
