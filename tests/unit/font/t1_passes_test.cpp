// The passes of a conversion in their order over many generated outlines
// (tiny pieces, near-repeats, curves of every shape): the outline stays
// consistent after each pass and the font program is written.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "font/t1_charstring.h"
#include "font/t1_hints.h"
#include "font/t1_metrics.h"
#include "font/t1_smooth.h"
#include "font/t1_stems.h"
#include "font/t1_writer.h"

namespace {

// A small generator with its whole state in one number, so the fixed seed below lets a failing
// glyph be met again on the next run.
struct ps_rng {
    uint64_t s;
    double next()  // in [0, 1)
    {
        // Unsigned arithmetic wraps modulo 2^64. Dividing the top 53 bits by 2^53 keeps the result
        // exact in a double and below 1.
        s = s * 6364136223846793005ull + 1442695040888963407ull;
        return (double)(s >> 11) / 9007199254740992.0;
    }
};

void ps_glyph(t1_glyph& g, ps_rng& r)
{
    // next() stays below 1, so this gives 1 to 3 contours, and the count below gives 1 to 12
    // pieces.
    int contours = 1 + (int)(r.next() * 3);
    for (int c = 0; c < contours; ++c) {
        double x = r.next() * 600, y = r.next() * 700 - 100;
        t1_fg_moveto(g, x, y);
        int n = 1 + (int)(r.next() * 12);
        for (int k = 0; k < n; ++k) {
            // Steps from a fraction of a unit to a few hundred.
            double scale = r.next() < 0.3 ? 1.5 : 300;
            // A small step moves at most 0.75 either way on each axis, a large one at most 150.
            double nx = x + (r.next() - 0.5) * scale, ny = y + (r.next() - 0.5) * scale;
            if (r.next() < 0.15) nx = x;  // axis-parallel pieces
            if (r.next() < 0.15) ny = y;
            if (r.next() < 0.5) {
                t1_fg_lineto(g, nx, ny);
            } else {
                double a = r.next(), b = r.next();
                // Control points are placed along the chord, then the first is shifted on x and
                // the second on y, which yields loops, zigzags and extrema inside the curve.
                t1_fg_curveto(g, x + (nx - x) * a + (r.next() - 0.5) * scale, y + (ny - y) * a,
                              x + (nx - x) * b, y + (ny - y) * b + (r.next() - 0.5) * scale, nx, ny);
            }
            x = nx, y = ny;
        }
        // The end is seldom at the start point; t1_close_paths has to deal with the gap.
        t1_g_closepath(g);
    }
}

TEST(T1Passes, GeneratedOutlinesStayConsistent)
{
    ps_rng r{12345};
    t1_conv cv;
    const int glyphs = 300;
    cv.glyphs.resize(glyphs);
    for (int i = 0; i < glyphs; ++i) {
        t1_glyph& g = cv.glyphs[(size_t)i];
        g.name = i == 0 ? ".notdef" : "g" + std::to_string(i);
        g.flags = T1_GF_USED | T1_GF_FLOAT;
        g.scaled_width = 600;
        // Glyph 0 keeps no outline, so the passes also meet an empty glyph.
        if (i > 0) ps_glyph(g, r);
        ASSERT_EQ(t1_close_paths(g), 0) << i;
        ASSERT_EQ(t1_path_check(g.first), 0) << i;
        t1_split_extrema(g);
        ASSERT_EQ(t1_path_check(g.first), 0) << i;
        t1_split_zigzags(g);
        ASSERT_EQ(t1_path_check(g.first), 0) << i;
        ASSERT_EQ(t1_force_concise(g), 0) << i;
        ASSERT_EQ(t1_path_check(g.first), 0) << i;
        t1_straighten(g);
        ASSERT_EQ(t1_path_check(g.first), 0) << i;
        // Integer conversion comes last, since the smoothing passes work on floating-point
        // outlines and the hint passes on integer ones.
        ASSERT_EQ(t1_path_to_int(g), 0) << i;
        ASSERT_EQ(t1_path_check(g.first), 0) << i;
    }
    // The order matters: stem search reads the zones found here, and the stem statistics read the
    // stems it stores in the glyphs.
    t1_find_blues(cv);
    for (t1_glyph& g : cv.glyphs) ASSERT_EQ(t1_find_stems(cv, g), 0);
    t1_stem_stats(cv);
    t1_correct_width(cv);
    for (t1_glyph& g : cv.glyphs) {
        ASSERT_EQ(t1_reverse_glyph(g), 0);
        ASSERT_EQ(t1_path_check(g.first), 0);
        // Stems are stored as pairs, lower edge at even and upper edge at odd indexes.
        for (size_t k = 1; k < g.hstems.size(); k += 2) EXPECT_LE(g.hstems[k - 1].value, g.hstems[k].value);
    }
    std::vector<int32_t> enc(256, 0);
    // Codes 33 to 126 select glyphs 1 to 94; the rest stay on glyph 0, .notdef.
    for (int k = 33; k < 127; ++k) enc[(size_t)k] = k - 32;
    t1_font_header hdr;
    hdr.ps_name = "Generated";
    hdr.encoding = enc.data();
    std::string out;
    ASSERT_EQ(t1_write_font(cv, hdr, &out), 0);
    // This operator stands in the closing part of a Type 1 font, so finding it shows that writing
    // got that far.
    EXPECT_NE(out.find("cleartomark"), std::string::npos);
}

}  // namespace
