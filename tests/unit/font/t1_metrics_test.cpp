// Character metrics lines, kerning pairs and width correction.
#include <gtest/gtest.h>

#include <string>

#include "font/t1_metrics.h"

namespace {

// Three used glyphs and one unused, scale 0.5.
void mt_font(t1_conv& cv)
{
    // Values of half a unit show the rounding in the tests below.
    cv.scale = 0.5;
    cv.glyphs.resize(4);
    const char* names[4] = {"A", "V", "W", "unused"};
    for (int i = 0; i < 4; ++i) {
        cv.glyphs[(size_t)i].name = names[i];
        cv.glyphs[(size_t)i].flags = i < 3 ? T1_GF_USED : 0;
        // Equal old and scaled widths mean no widening, so kerning values pass without correction.
        cv.glyphs[(size_t)i].scaled_width = 300;
        cv.glyphs[(size_t)i].old_width = 300;
    }
}

TEST(T1Kern, PairsOnceAndOnlyForUsedGlyphs)
{
    t1_conv cv;
    mt_font(cv);
    EXPECT_EQ(t1_add_kern(cv, 0, 1, -81), 0);
    EXPECT_EQ(t1_add_kern(cv, 0, 1, -200), 0);  // given twice: the first stays
    // A zero value is not recorded at all, so the 41 given later for the same pair counts as its
    // first. Skipped pairs return 0 like stored ones.
    EXPECT_EQ(t1_add_kern(cv, 1, 0, 0), 0);     // value 0
    EXPECT_EQ(t1_add_kern(cv, 1, 3, -50), 0);   // unused glyph
    EXPECT_EQ(t1_add_kern(cv, 1, 9, -50), 0);   // no such glyph
    EXPECT_EQ(t1_add_kern(cv, 1, 0, 41), 0);
    EXPECT_EQ(t1_add_kern(cv, 0, 2, -20), 0);
    EXPECT_EQ(t1_add_kern(cv, 0, 1, -7), 0);    // back to A after V: still a duplicate
    std::string out;
    t1_afm_kern(cv, out);
    // Values are scaled by 0.5 and halves go away from zero: -81 gives -41 and 41 gives 21. The
    // pairs come out by left glyph, so A W precedes V A although it was added later.
    EXPECT_EQ(out,
              "StartKernData\nStartKernPairs 3\nKPX A V -41\nKPX A W -10\nKPX V A 21\n"
              "EndKernPairs\nEndKernData\n");
    t1_reset_state(cv);
    EXPECT_EQ(cv.kern_total, 0);
    EXPECT_TRUE(cv.kern_marks.empty());

    t1_conv none;
    mt_font(none);
    std::string empty;
    t1_afm_kern(none, empty);
    // Without pairs not even an empty block is written.
    EXPECT_EQ(empty, "");
}

TEST(T1CorrectWidth, WidensNarrowGlyphsAndTheirKerning)
{
    struct Case {
        bool on;
        // The outline reaches x = 560, and 560 + 60 = 620 is more than the width of 550. With the
        // option off the width stays.
        int32_t width;
    } cases[] = {{true, 620}, {false, 550}};
    for (const Case& c : cases) {
        t1_conv cv;
        cv.opt.correct_width = c.on;
        cv.fh.std_hw = 80;  // outside 10..60: the margin is 60
        cv.glyphs.resize(2);
        for (t1_glyph& g : cv.glyphs) g.flags = T1_GF_USED, g.scaled_width = 550;
        t1_glyph& g = cv.glyphs[0];
        g.flags = T1_GF_USED;
        t1_ig_moveto(g, 0, 0);
        t1_ig_lineto(g, 560, 0);
        t1_ig_lineto(g, 0, 300);
        t1_g_closepath(g);
        // The widths must be corrected before pairs are added, because the pair's value is
        // computed from both widths as it is stored: -30 + 550 - 620 = -100, or -30 with the
        // option off.
        t1_correct_width(cv);
        EXPECT_EQ(g.old_width, 550);
        EXPECT_EQ(g.scaled_width, c.width);
        ASSERT_EQ(t1_add_kern(cv, 0, 1, -30), 0);
        EXPECT_EQ(g.kern[0].value, -30 + 550 - c.width);  // kerning drops by the widening
    }
}

TEST(T1AfmChar, BoxScaledOrAsGiven)
{
    struct Case {
        bool transform;
        const char* line;
    } cases[] = {
        {true, "C 65 ; WX 300 ; N A ; B -2 0 51 350 ;\n"},
        {false, "C 65 ; WX 300 ; N A ; B -3 0 101 700 ;\n"},
    };
    for (const Case& c : cases) {
        t1_conv cv;
        mt_font(cv);
        cv.opt.transform = c.transform;
        int32_t box[4] = {-3, 0, 101, 700};
        for (int i = 0; i < 4; ++i) cv.glyphs[0].box[i] = box[i];
        std::string out;
        t1_afm_char(cv, out, 65, 0);
        EXPECT_EQ(out, c.line);
    }
}

}  // namespace
