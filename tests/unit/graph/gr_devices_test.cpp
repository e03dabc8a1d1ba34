// The graph settings records and schemes in the preference store; line
// patterns and the dash tracker, point jitter, the stroke font's widths,
// graph-text directives and the table measure.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "graph/text/text_stroke.h"
#include "graph/devices/gdev_jitter.h"
#include "graph/record/rec_layer.h"
#include "graph/devices/gdev_linesty.h"
#include "graph/gr_settings.h"
#include "core/prefs.h"
#include "support/scratch_prefs.h"
#include "graph/text/text_directives.h"

namespace {

// Reads positions until a zero turns up after index 0. The first entry is pushed unconditionally,
// since a period starts at 0 and the stop test would otherwise end there. The loop ignores count,
// so the two are checked independently: the ten-dash row returns eighteen values although its
// count is 17.
std::vector<int32_t> period(const char* text, int32_t* count)
{
    linestydf p;
    gr_linesty_parse(&p, text);
    *count = p.count;
    std::vector<int32_t> v{p.positions[0]};
    for (int i = 1; i < 20 && p.positions[i] != 0; ++i) v.push_back(p.positions[i]);
    return v;
}

TEST(LinePattern, ParsesPatternStrings)
{
    // A count of 0 means there is no dash period. The null, empty and unparsable texts and a lone
    // "l" all end there, while "ll" gives two runs of 3000 with a zero-length gap between them,
    // hence 3000 twice.
    struct row {
        const char* text;
        int32_t count;
        std::vector<int32_t> pos;
    } rows[] = {
        {"-", 3, {0, 900, 1300}},
        {"ll", 4, {0, 3000, 3000, 6000}},
        {"#-", 3, {0, 900, 1300}},
        {"-#", 3, {0, 900, 1600}},
        {"-.", 5, {0, 900, 1275, 1425, 1800}},  // a later gap extends the one before
        {"l", 0, {0}},
        {"", 0, {0}},
        {"-x-", 0, {0}},
        // The tenth dash would need index 20: the period ends after the ninth.
        {"----------", 17, {0, 900, 1300, 2200, 2600, 3500, 3900, 4800, 5200, 6100, 6500, 7400, 7800, 8700,
                            9100, 10000, 10400, 11300}},
    };
    for (const auto& r : rows) {
        int32_t count;
        std::vector<int32_t> pos = period(r.text, &count);
        EXPECT_EQ(count, r.count) << r.text;
        EXPECT_EQ(pos, r.pos) << r.text;
    }
    // Starting from -1 makes the null case prove that the count is written, because an untouched
    // variable could not pass for 0.
    int32_t count = -1;
    EXPECT_EQ(period(nullptr, &count), std::vector<int32_t>{0});
    EXPECT_EQ(count, 0);
}

// Collects callbacks as strings in call order, so that one vector comparison checks the kind, the
// coordinates and the sequence together.
struct recorder {
    std::vector<std::string> ops;
};

// The tracker hands back the pointer given to gr_lstrack_set_data, so the cast is valid only if
// that pointer was a recorder. The last argument is ignored.
void rec_move(void* u, int32_t x, int32_t y, int32_t) { static_cast<recorder*>(u)->ops.push_back("M" + std::to_string(x) + "," + std::to_string(y)); }
void rec_line(void* u, int32_t x, int32_t y, int32_t) { static_cast<recorder*>(u)->ops.push_back("L" + std::to_string(x) + "," + std::to_string(y)); }
void rec_seg(void* u, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t)
{
    static_cast<recorder*>(u)->ops.push_back("S" + std::to_string(x1) + "," + std::to_string(y1) + "-" +
                                             std::to_string(x2) + "," + std::to_string(y2));
}

// Called after gr_lstrack_init and before the first gr_lstrack_to, so no step goes to other
// callbacks. The tracker is given a bare pointer, so the recorder must outlive the last step.
void hook(lstrackdf* t, recorder* r)
{
    gr_lstrack_set_move(t, rec_move);
    gr_lstrack_set_line(t, rec_line);
    gr_lstrack_set_segment(t, rec_seg);
    gr_lstrack_set_data(t, r);
}

TEST(LineTracker, SolidLineMovesOnceThenLines)
{
    linestydf solid;
    lstrackdf t;
    recorder r;
    gr_lstrack_init(&t, &solid, 0, 65000, 0, 65000);
    hook(&t, &r);
    // The tracker takes y before x, but its callbacks receive x before y: (5, 1) comes out as
    // "M1,5". The first point emits nothing, and its move is sent only when a second point makes a
    // line.
    gr_lstrack_to(&t, 5, 1);
    EXPECT_TRUE(r.ops.empty());
    gr_lstrack_to(&t, 6, 2);
    gr_lstrack_to(&t, 7, 3);
    EXPECT_EQ(r.ops, (std::vector<std::string>{"M1,5", "L2,6", "L3,7"}));
}

TEST(LineTracker, DashesCarryAcrossVerticesAndSkipGaps)
{
    linestydf dash;
    gr_linesty_parse(&dash, "-");  // 900 dash, 400 gap
    lstrackdf t;
    recorder r;
    // A range of 65000 gives a scale of 1, so the pattern lengths can be read directly as
    // coordinates in the expected strings.
    gr_lstrack_init(&t, &dash, 0, 65000, 0, 65000);  // caller units = 65000 units
    hook(&t, &r);
    gr_lstrack_to(&t, 0, 0);
    gr_lstrack_to(&t, 0, 500);   // inside the first dash
    gr_lstrack_to(&t, 0, 500);   // zero-length step: nothing, phase kept
    gr_lstrack_to(&t, 0, 2000);  // rest of the dash, a gap, a new dash
    // The dash has used 500 of its 900 units at the second vertex, so the last step draws 500 to
    // 900, skips the 400 gap and starts a new dash at 1300.
    EXPECT_EQ(r.ops, (std::vector<std::string>{"S0,0-500,0", "S500,0-900,0", "S1300,0-2000,0"}));
    // The phase is kept for the next call: 2000 - 1300 leaves 700 units of the new dash already
    // used.
    EXPECT_EQ(t.ppos, 700);
    EXPECT_EQ(t.k, 0);
}

TEST(LineTracker, EmptyRangeEmitsNothingVisible)
{
    linestydf dash;
    gr_linesty_parse(&dash, "-");
    lstrackdf t;
    recorder r;
    // Both ranges have zero width, so dividing by them could give no usable scale. Two different
    // points must still end at 0,0 in tracker units and fire no callback.
    gr_lstrack_init(&t, &dash, 3, 3, 0, 0);
    hook(&t, &r);
    gr_lstrack_to(&t, 1, 1);
    gr_lstrack_to(&t, 100, 100);
    EXPECT_TRUE(r.ops.empty());
    EXPECT_EQ(t.lastx, 0);
    EXPECT_EQ(t.lasty, 0);
}

TEST(LineTracker, DefaultOpsDrawOnTheBuiltInGraph)
{
    lstrackdf t;
    gr_lstrack_init_gr7(&t, "_");
    EXPECT_NE(t.pat.count, 0);
    EXPECT_DOUBLE_EQ(t.xscale, 65000.0 / 32000);
    // The y scale is negative, so tracker y falls as caller y grows.
    EXPECT_DOUBLE_EQ(t.yscale, 65000.0 / -31988);
    ginfodf& c = gr_builtin_ctx;
    gr_recdev rec;
    rec.ctx = &c;
    // The device is installed on the shared built-in context and points at a local recorder. It
    // has to be removed before the test ends, or later drawing would reach a dead object.
    gr_set_device(gr_recording_device, &rec, &c);
    gr_lstrack_to(&t, 0, 0);
    gr_lstrack_to(&t, 0, 1000);  // 2031 units: the first dash, from 0
    gr_set_device(nullptr, nullptr, &c);
    // The segment's ends in caller units (2031 of 65000 is 999.88 of 32000)
    // through the graph's identity mapping, truncated to device units.
    ASSERT_EQ(rec.ops, std::vector<int>{48});
    EXPECT_EQ(c.opt.x1, 0);
    // The result is 999 and not 1000 because 1000 * 65000 / 32000 is 2031.25 and the tracker works
    // in whole units, so the fraction is lost before the value is converted back.
    EXPECT_EQ(c.opt.x2, 999);
}

TEST(Jitter, SeedSequenceClampAndNoOp)
{
    double x = 10, y = 10;
    int32_t seed = 1;
    // A radius of zero or less must leave the seed alone as well as the point, otherwise turning
    // jitter off would shift the sequence for later calls.
    gr_jitter(&x, &y, &seed, 0, 100, 0, 100, 0);
    EXPECT_EQ(seed, 1);
    EXPECT_EQ(x, 10);
    gr_jitter(&x, &y, &seed, 0, 100, 0, 100, -1);
    EXPECT_EQ(seed, 1);
    gr_jitter(&x, &y, &seed, 0, 100, 0, 100, 4);
    // The exact value pins the generator. Another sequence would move the points of a graph
    // redrawn from the same seed.
    EXPECT_EQ(seed, 461755665);
    EXPECT_LE(std::abs(x - 10), 2.0);
    // Seed 0 stays 0 and moves by (-r, 0); a point on the edge stays on it,
    // with the bounds in either order.
    for (double b1 : {0.0, 100.0}) {
        double px = 0, py = 50;
        int32_t s0 = 0;
        // The bounds are passed as (0, 100) and then as (100, 0). The point starts at x = 0 and is
        // pushed to the left, so only clamping against the smaller bound, whichever argument holds
        // it, brings it back to 0.
        gr_jitter(&px, &py, &s0, b1, 100 - b1, 0, 100, 10);
        EXPECT_EQ(s0, 0);
        EXPECT_EQ(px, 0);
        EXPECT_EQ(py, 50);
    }
}

TEST(StrokeFont, SpacingAndWidths)
{
    struct {
        // The rows sit on the edges of the steps: 30 to 31 jumps from 55 to 61, and 1599 to 1600
        // drops from 198 to 194. A value as low as 5 gets the same result as 30.
        int32_t d, e;
    } rows[] = {{30, 55}, {31, 61}, {1599, 198}, {1600, 194}, {5, 55}};
    for (auto r : rows) EXPECT_EQ(gdev_stroke_e(r.d), r.e) << r.d;
    ginfodf c;
    gdev_stroke_set_cell(50);
    // 25 graph units a nominal character: d = 1280 across 32000.
    c.regs.xmetric = 32000;
    int32_t gap = gdev_stroke_spacing(&c);
    // The inner division is an integer one: 4331 / 1258 is 3, so the gap is 197 * 90 / 100 + 0.5,
    // cut to 177. A floating division there would change the expectation.
    EXPECT_EQ(gap, static_cast<int32_t>((200 - 4331 / 1258) * 90 / 100.0 + 0.5));
    EXPECT_EQ(gdev_stroke_width(&c, " ", 1), 25 + gap);
    // The bar has no width of its own and advances by the gap alone. The control character below
    // has no glyph and advances like a space.
    EXPECT_EQ(gdev_stroke_width(&c, "|", 1), gap);
    EXPECT_EQ(gdev_stroke_width(&c, "\x01", 1), gdev_stroke_width(&c, " ", 1));
    // d = 30 -> e = 55, gap 50; d = 1600 -> 194, gap 175.
    c.regs.xmetric = 30 * 50 * 29.0 / 57;
    // 55 * 90 / 100 is 49.5, and the added half brings it to exactly 50. For d = 31 it is 54.9,
    // which becomes 55.
    EXPECT_EQ(gdev_stroke_spacing(&c), 50);
    c.regs.xmetric = 31 * 50 * 29.0 / 57;
    EXPECT_EQ(gdev_stroke_spacing(&c), 55);
    c.regs.xmetric = 1600 * 50 * 29.0 / 57;
    EXPECT_EQ(gdev_stroke_spacing(&c), 175);
}

TEST(StrokeFont, DrawsStrokesAndRightAlignment)
{
    ginfodf c;
    c.regs.xmetric = 30 * 50 * 29.0 / 57;  // gap 50
    gdev_stroke_setup(&c, 0, 2, 2, 0);
    gdev_stroke_set_cell(50);
    struct rec {
        ginfodf* c;
        std::vector<std::string> ops;
    } r{&c, {}};
    // The coordinates are read from the context during the callback, because the next stroke
    // overwrites them. Op 50 leaves its point in x1, y1 and the other ops in x2, y2. The lambda
    // captures nothing and reaches its state through the void pointer.
    auto fn = [](void* d, int op) {
        auto* q = static_cast<rec*>(d);
        if (op == 50) q->ops.push_back("M" + std::to_string(int(q->c->opt.x1)) + "," + std::to_string(int(q->c->opt.y1)));
        else q->ops.push_back("L" + std::to_string(int(q->c->opt.x2)) + "," + std::to_string(int(q->c->opt.y2)));
    };
    // The letter starts at 1000 - 75 = 925 and ends at 950. Its top is 200 font units scaled by 50
    // / 255, or 39, which gives 1039. The second move starts the crossbar.
    gdev_stroke_text(&c, 1000, 1000, 1, "A", &r, fn);
    // Right alignment shifts by the full width (25 + gap 50).
    EXPECT_EQ(r.ops, (std::vector<std::string>{"M925,1000", "L938,1039", "L950,1000", "M928,1009", "L947,1009"}));
}

TEST(StrokeFont, EveryGlyphDrawsInsideItsCell)
{
    ginfodf c;
    c.regs.xmetric = 32000;
    // The second number is 0 here where the right-alignment test passes 2, so the glyph begins at
    // x = 0 and its extremes can be compared with its width directly.
    gdev_stroke_setup(&c, 0, 0, 2, 0);
    gdev_stroke_set_cell(255);  // one graph unit a font unit vertically
    struct rec {
        ginfodf* c;
        int moves = 0, lines = 0;
        // The bounds start inverted, so the first point of a glyph sets both ends.
        int32_t xlo = 1 << 30, xhi = -(1 << 30), ylo = 1 << 30, yhi = -(1 << 30);
    };
    for (int ch = 33; ch <= 130; ++ch) {
        if (ch == 127) continue;  // no glyph: advances like a space
        rec r{&c};
        // From 128 on the cast gives a negative value where char is signed, so the glyph lookup
        // has to treat the byte as unsigned.
        const char text[2] = {static_cast<char>(ch), 0};
        gdev_stroke_text(&c, 0, 0, 1, text, &r, [](void* d, int op) {
            auto* q = static_cast<rec*>(d);
            const int32_t x = static_cast<int32_t>(op == 50 ? q->c->opt.x1 : q->c->opt.x2);
            const int32_t y = static_cast<int32_t>(op == 50 ? q->c->opt.y1 : q->c->opt.y2);
            (op == 50 ? q->moves : q->lines)++;
            q->xlo = std::min(q->xlo, x);
            q->xhi = std::max(q->xhi, x);
            q->ylo = std::min(q->ylo, y);
            q->yhi = std::max(q->yhi, y);
        });
        EXPECT_GE(r.moves, 1) << ch;
        EXPECT_GE(r.lines, r.moves) << ch;  // no stroke is a lone point
        // From the lowest descender (55 below the baseline) to the capital
        // top (200 above), and across the glyph's own width.
        EXPECT_GE(r.ylo, -55) << ch;
        EXPECT_LE(r.yhi, 200) << ch;
        EXPECT_GE(r.xlo, 0) << ch;
        // The reported width includes the gap to the next letter, so the gap is taken off to leave
        // the glyph's own width.
        EXPECT_LE(r.xhi, gdev_stroke_width(&c, text, 1) - gdev_stroke_spacing(&c)) << ch;
    }
    // The cell size is set without a context and therefore outlives this test, so the value used
    // by the other stroke tests is put back.
    gdev_stroke_set_cell(50);
}

TEST(GraphText, ExpandsCharacterDirectives)
{
    // A directive that is not recognised is copied through unchanged. This covers an upper-case 0X
    // prefix, codes above 255, and code 0, which would end the string. After a failed opening the
    // scan goes on inside it, so "{c {c e'}" still expands the inner directive.
    struct {
        const char* in;
        const char* out;
    } rows[] = {
        {"{c e'}", "\xC3\xA9"},       {"{c A'g}x", "\xC3\x80x"},   {"{c y:}", "\xC3\xBF"},
        {"{c O/}", "\xC3\x98"},       {"{c C=}", "\xE2\x82\xAC"}, {"{c 0x41}{c 65}", "AA"},
        {"{c 0X41}", "{c 0X41}"},     {"{c  ss  }", "\xC3\x9F"},  {"{c TT}{c LT}{c TLC}", "-|+"},
        {"{c 'g}", "`"},              {"{c S|}{c $|}", "$$"},     {"{ce'}", "{ce'}"},
        {"{c frob}", "{c frob}"},     {"{c 0x00}", "{c 0x00}"},   {"{c 256}", "{c 256}"},
        {"{c 0}", "{c 0}"},           {"{c 123456789012}", "{c 123456789012}"},
        {"{c {c e'}", "{c \xC3\xA9"}, {"{c e'", "{c e'"},         {"a{c 0xff}b", "a\xC3\xBF" "b"},
    };
    // The filler exposes a missing terminator, since STREQ would then run on into the x's.
    std::string buf(TR_EXPAND_MAX + 1, 'x');
    for (const auto& r : rows) {
        char* end = tr_expand_chars(buf.data(), r.in);
        EXPECT_STREQ(buf.c_str(), r.out) << r.in;
        // The returned pointer addresses the terminator, so callers can take the length as end -
        // buf.
        EXPECT_EQ(end, buf.data() + strlen(r.out)) << r.in;
    }
    // The output stops at its limit, whole characters only.
    std::string big(TR_EXPAND_MAX - 1, 'a');
    big += "{c e'}tail";
    char* end = tr_expand_chars(buf.data(), big.c_str());
    EXPECT_EQ(end - buf.data(), TR_EXPAND_MAX - 1);
}

TEST(GraphText, TableWidths)
{
    EXPECT_EQ(tr_graph_text_width_tables("A", true), 65);
    EXPECT_EQ(tr_graph_text_width_tables("abc", true), 155);
    // An accented letter: its Latin-1 code in the table of the character set.
    EXPECT_EQ(tr_graph_text_width_tables("{c e'}", true), 53);
    // The same letter as above, written as raw UTF-8 and measured with the other table: 65 against
    // 53.
    EXPECT_EQ(tr_graph_text_width_tables("\xC3\xA9", false), 65);
    // The euro sign has no Latin-1 form: each of its three bytes counts.
    EXPECT_EQ(tr_graph_text_width_tables("{c C=}", true), 53 + 66 + 66);
    // A stray continuation byte cannot be decoded.
    EXPECT_EQ(tr_graph_text_width_tables("\x80", true), 66);
}

TEST(GraphSettings, LoadKeepsFieldsOnBadTextsAndRoundTrips)
{
    scratch_prefs prefs("grset");
    gr_settings_defaults();
    EXPECT_EQ(gr_screen.scheme, 0);
    EXPECT_EQ(gr_svg.scheme, 2);
    EXPECT_STREQ(gr_screen.f.serif, "Times");
    set_pref_put_str("gscreen", "xsize", "abc");
    set_pref_put_str("gscreen", "ysize", "7");
    // Flags are clamped to 0..1 and not tested for being nonzero: -1 becomes 0, and 2 becomes 1.
    set_pref_put_str("gscreen", "usegphsize", "-1");
    set_pref_put_str("gscreen", "dithick", "2");
    set_pref_put_str("gscreen", "scheme", "9");  // no such scheme: the default stays
    set_pref_put_str("gscreen", "fontface", std::string(100, 'F').c_str());
    // A list shorter than the pen array changes only the pens it reaches; the fourth keeps its
    // default of 128.
    set_pref_put_str("gschemecustom_2", "pen_red", "1,2,3");
    // An entry that is not a number reads as 0 and still takes up its place, so the 5 lands on the
    // second pen. A single number field such as xsize keeps its default instead.
    set_pref_put_str("gschemecustom_2", "pen_thick", "x,5");
    set_pref_put_str("gschemecustom_2", "symmag_S", "150abc");
    set_pref_put_str("gschemecustom_2", "usepens", "0");
    gr_settings_load();
    EXPECT_EQ(gr_screen.xsize, 6.0);
    EXPECT_EQ(gr_screen.ysize, 7.0);
    EXPECT_EQ(gr_screen.usegphsize, 0);
    EXPECT_EQ(gr_screen.displaythick, 1);
    EXPECT_EQ(gr_screen.scheme, 0);
    // The 100-character name is cut to 79, leaving room for a terminator in 80 bytes.
    EXPECT_EQ(strlen(gr_screen.f.face), 79u);
    const gr_scheme* c2 = gr_scheme_get(GR_SCHEME_CUSTOM2);
    EXPECT_EQ(c2->pens[0].r, 1u);
    EXPECT_EQ(c2->pens[2].r, 3u);
    EXPECT_EQ(c2->pens[3].r, 128u);  // the white-background pen 3 keeps its red
    EXPECT_EQ(c2->pens[0].thick, 0u);
    EXPECT_EQ(c2->pens[1].thick, 5u);
    EXPECT_EQ(c2->symmag[3], 150);
    EXPECT_EQ(c2->usepens, 0);
    // An index out of range on either side falls back to scheme 0, so the result can be used
    // without a null check.
    EXPECT_EQ(gr_scheme_get(-1), gr_scheme_get(0));
    EXPECT_EQ(gr_scheme_get(6), gr_scheme_get(0));

    // Saving writes every key; a fresh load gives the same records.
    gr_screen.xsize = 7;
    gr_settings_save();
    char buf[80];
    EXPECT_STREQ(set_pref_get_str("gscreen", "xsize", "", buf, sizeof buf), "7.000");
    EXPECT_STREQ(set_pref_get_str("gscreen", "dithick", "", buf, sizeof buf), "1");
    EXPECT_STREQ(set_pref_get_str("gschemecustom_2", "pen_red", "", buf, sizeof buf), "1,2,3,128,255,128,0,224,64,0");
    // Resetting the records first proves that the values checked below come from the store and not
    // from memory.
    gr_settings_defaults();
    gr_settings_load();
    EXPECT_EQ(gr_screen.xsize, 7.0);
    EXPECT_EQ(gr_scheme_get(GR_SCHEME_CUSTOM2)->pens[2].r, 3u);
    // A reset puts every entry back to the defaults of its type.
    strcpy(gr_scheme_get(GR_SCHEME_CUSTOM2)->name, "mine");
    gr_schemes_reset();
    EXPECT_STREQ(gr_scheme_get(GR_SCHEME_CUSTOM2)->name, "Custom 2");
    EXPECT_EQ(gr_scheme_get(GR_SCHEME_CUSTOM2)->pens[2].r, 0u);
    EXPECT_EQ(gr_scheme_get(GR_SCHEME_CUSTOM2)->type, GR_SCHEME_CUSTOM2);
    // The settings are globals, so they are put back for whichever test runs next.
    gr_settings_defaults();
}

TEST(GraphSettings, PrinterPostScriptEpsAndCopyRecords)
{
    scratch_prefs prefs("grout");
    gr_settings_defaults();
    for (const gr_outset* o : {&gr_printer, &gr_psprinter, &gr_epsprinter}) {
        EXPECT_EQ(o->scheme, 2);
        EXPECT_EQ(o->mag, 100);
        EXPECT_EQ(o->fittopage, 1);
    }
    EXPECT_EQ(gr_gpct.scheme, 2);
    EXPECT_EQ(gr_gpct.resy, 300);
    EXPECT_EQ(gr_psprinter.pageheight, 11.0);
    EXPECT_STREQ(gr_epsprinter.f.serif, "Times");
    EXPECT_EQ(gr_pdf_windowfont(), 1);

    set_pref_put_str("gprinter", "tmargin", "abc");
    set_pref_put_str("gprinter", "preview", "2");
    set_pref_put_str("gprinter", "scheme", "7");
    set_pref_put_str("gpsprinter", "prlogo", "-1");
    set_pref_put_str("gpsprinter", "windowfont", "0");
    set_pref_put_str("gpsprinter", "fontdir", std::string(300, 'd').c_str());
    set_pref_put_str("gepsprinter", "pagesize", "3");
    set_pref_put_str("gepsprinter", "pageheight", "5");
    set_pref_put_str("gepsprinter", "orientation", "1");
    set_pref_put_str("gpct", "resx", "600");
    set_pref_put_str("gpct", "xsize", "x");
    // The marker differs from the stored 3, so a load that wrongly read the key would show.
    gr_epsprinter.pagesize = -9;  // an EPS record has no page: never loaded
    gr_settings_load();
    EXPECT_EQ(gr_printer.tmargin, 1.0);
    EXPECT_EQ(gr_printer.preview, 1);
    EXPECT_EQ(gr_printer.scheme, 2);
    EXPECT_EQ(gr_psprinter.prlogo, 0);
    EXPECT_EQ(gr_psprinter.windowfont, 0);
    // Unlike the font face, which is cut at 79, a path of 300 characters is kept whole.
    EXPECT_EQ(strlen(gr_psprinter.fontdir), 300u);
    EXPECT_EQ(gr_pdf_windowfont(), 0);
    EXPECT_EQ(gr_epsprinter.pagesize, -9);
    EXPECT_EQ(gr_epsprinter.orientation, 1);
    EXPECT_EQ(gr_gpct.resx, 600);
    EXPECT_EQ(gr_gpct.xsize, 6.0);

    // Saving: PostScript's own keys, none of them for EPS; the second
    // PostScript-layout record never overwrites the group.
    gr_psprinter.prcmyk = 1;
    gr_psprinter.windowfont = 1;
    gr_settings_save();
    char buf[80];
    EXPECT_STREQ(set_pref_get_str("gpsprinter", "prcmyk", "", buf, sizeof buf), "1");
    EXPECT_STREQ(set_pref_get_str("gpsprinter", "windowfont", "", buf, sizeof buf), "1");
    EXPECT_STREQ(set_pref_get_str("gprinter", "tmargin", "", buf, sizeof buf), "1.000");
    EXPECT_STREQ(set_pref_get_str("gpct", "resx", "", buf, sizeof buf), "600");
    EXPECT_FALSE(pref_has("gepsprinter", "pagewidth"));
    EXPECT_FALSE(pref_has("gepsprinter", "windowfont"));
    EXPECT_FALSE(pref_has("gprinter", "prcmyk"));
    // The record already holds 1, but this function returns what the last load fixed. Only the
    // reload below brings in the saved value.
    EXPECT_EQ(gr_pdf_windowfont(), 0);  // follows the saved value next run
    gr_settings_defaults();
    gr_settings_load();
    EXPECT_EQ(gr_pdf_windowfont(), 1);
    gr_settings_defaults();
}

}  // namespace
