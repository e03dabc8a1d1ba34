// The PostScript writer's pieces no command reaches one by one: font
// choice, string escapes, name squeezing, bounding boxes, the preview header
// of an EPS file, and the boxes of old graphics.
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/results.h"
#include "graph/gr7/gr7_box.h"
#include "interp/macro/macro.h"
#include "graph/gr_settings.h"
#include "graph/devices/gdev_ps.h"
#include "graph/text/text_fontfile.h"

namespace {

// A name that already spells out a face ignores the style bits: Times-Italic gives 31 with 0x18
// and with 0. A bare family name is combined with them, so "helvetica narrow" with 0x10 gives 17,
// the bold narrow face. Case does not matter, and an unknown or empty name gives -1.
TEST(PsFont, IndexByFamilyNameAndStyle)
{
    struct row {
        const char* name;
        int attr;
        int index;
    } rows[] = {
        {"helvetica narrow", 0x10, 17}, {"Times-Italic", 0x18, 31}, {"Times-Italic", 0, 31},
        {"Geneva", 0, -1},              {"Arial", 0x08, 14},        {"times new roman", 0x18, 32},
        {"Symbol", 0x10, 28},           {"ZAPFDINGBATS", 0, 34},    {"", 0, -1},
    };
    for (const row& r : rows) {
        // The lookup takes a string it may rewrite, so each row gets its own copy. "default" below
        // shows it: the caller's string comes back as "Helvetica", index 12.
        std::string n = r.name;
        EXPECT_EQ(ps_font_index(n, r.attr), r.index) << r.name << " " << r.attr;
    }
    std::string d = "default";
    EXPECT_EQ(ps_font_index(d, 0), 12);
    EXPECT_EQ(d, "Helvetica");
    EXPECT_STREQ(ps_font_name(17), "Helvetica-NarrowBold");
    // One past ZapfDingbats at 34, the name is an empty string and not a null pointer.
    EXPECT_STREQ(ps_font_name(35), "");
}

TEST(PsString, EscapesAndLatin1)
{
    EXPECT_EQ(ps_string("a(b)\\c", 6, false), "(a\\(b\\)\\\\c)");
    EXPECT_EQ(ps_string("a\tb", 3, false), "(a\\011b)");
    // C3 A9 decodes to (3 << 6) | 0x29 = 0xE9, which is 351 in octal. The flag asks for this
    // conversion.
    EXPECT_EQ(ps_string("\xC3\xA9", 2, true), "(\\351)");
    // Without conversion the UTF-8 bytes go out one by one.
    EXPECT_EQ(ps_string("\xC3\xA9", 2, false), "(\\303\\251)");
    // Outside Latin-1, and bytes that are not UTF-8, become "?".
    EXPECT_EQ(ps_text_to_latin1("\xE2\x82\xAC", 3), "?");
    // A lead byte cut off by the end of the input counts as one bad byte, and nothing past the
    // given length may be read. The three-byte sequence above also gives a single "?".
    EXPECT_EQ(ps_text_to_latin1("a\xC3", 2), "a?");
    // The literal is split because "b" is a hex digit and would otherwise be taken into the \xFF
    // escape.
    EXPECT_EQ(ps_text_to_latin1("\xFF" "b", 2), "?b");
}

// Blanks at both ends go, inner runs shrink to one space, and a tab counts as a blank. Control
// bytes and bytes above ASCII vanish without leaving a gap, so "A", 0x01, "B" becomes "AB".
TEST(PsSqueeze, BlanksBetweenNamesOnly)
{
    struct row {
        const char* in;
        const char* out;
    } rows[] = {{"  Times\tNew\n ", "Times New"}, {"A\x01" "B", "AB"}, {"\xC3\xA9x  y", "x y"}, {"", ""}};
    for (const row& r : rows) {
        char buf[64];
        // The squeeze works in place, so the literal is copied into a writable buffer first.
        snprintf(buf, sizeof buf, "%s", r.in);
        ps_squeeze_blanks(buf);
        EXPECT_STREQ(buf, r.out) << r.in;
    }
}

TEST(PsBbox, LowerRoundedUpperRaised)
{
    char b[96];
    ps_bbox_line(b, sizeof b, 0, 0, 432, 288);
    EXPECT_STREQ(b, "%%BoundingBox: 0 0 432 288");
    // The lower corner goes to the nearest integer (0.4 to 0, 0.5 to 1), while the upper one goes
    // up (431.2 to 432, 430.6 to 431). Whole values such as 432 above stay as they are.
    ps_bbox_line(b, sizeof b, 0.4, 0.5, 431.2, 430.6);
    EXPECT_STREQ(b, "%%BoundingBox: 0 1 432 431");
}

// Reads all bytes of a file; one that cannot be opened gives an empty string.
std::string slurp(const std::string& p)
{
    std::ifstream f(p, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

TEST(PsPreview, HeaderThenEpsThenTiff)
{
    const std::string dir = ::testing::TempDir();
    const std::string eps = dir + "/pv.eps", tiff = dir + "/pv.tif";
    // The temporary stream is closed at the end of the statement, so the bytes are on file before
    // slurp() reads them.
    std::ofstream(eps, std::ios::binary) << "%!PS-Adobe-2.0 EPSF-2.0\n";
    std::ofstream(tiff, std::ios::binary) << "II*\0TIFF";
    // Both inputs are read before the call because the EPS is rewritten in place; all later sizes
    // and offsets are checked against these copies.
    const std::string e = slurp(eps), t = slurp(tiff);
    ASSERT_EQ(ps_add_preview(eps.c_str(), tiff.c_str()), 0);
    const std::string out = slurp(eps);
    // This must hold before the header is indexed below. The header takes 32 bytes and the EPS
    // text 24, so the TIFF starts at 56.
    ASSERT_EQ(out.size(), 32 + e.size() + t.size());
    EXPECT_EQ(out.substr(0, 4), "\xC5\xD0\xD3\xC6");
    // Header numbers are little-endian, so the loop starts at the highest byte. The cast to
    // uint8_t keeps a char of 0x80 or more from being sign-extended into the upper bits.
    auto u32 = [&](size_t at) {
        uint32_t v = 0;
        for (int k = 3; k >= 0; --k) v = v << 8 | static_cast<uint8_t>(out[at + static_cast<size_t>(k)]);
        return v;
    };
    EXPECT_EQ(u32(4), 32u);
    EXPECT_EQ(u32(8), e.size());
    // Offset and length of the Windows metafile section, which stay zero because the preview is a
    // TIFF.
    EXPECT_EQ(u32(12), 0u);
    EXPECT_EQ(u32(16), 0u);
    EXPECT_EQ(u32(20), 32 + e.size());
    EXPECT_EQ(u32(24), t.size());
    // The checksum field holds FFFF, which in this format means that no checksum is given. The
    // explicit length 4 keeps the two zero bytes in the expected string.
    EXPECT_EQ(out.substr(28, 4), std::string("\xFF\xFF\0\0", 4));
    EXPECT_EQ(out.substr(32, e.size()), e);
    EXPECT_EQ(out.substr(32 + e.size()), t);
    // No TIFF: 691, and the EPS is left as it was.
    EXPECT_EQ(ps_add_preview(eps.c_str(), (dir + "/none.tif").c_str()), 691);
    EXPECT_EQ(slurp(eps), out);
    unlink(eps.c_str());
    unlink(tiff.c_str());
}

TEST(Gr7Box, BboxCarvesTheDataBox)
{
    // The data box is cut from the right edge at full height: 10000 - 298 = 9702 is the right side
    // of the graph box and the left side of the data box. The last three values go to both.
    const double ok[7] = {0, 0, 10000, 20000, 100, 100, 0};
    gr7_box box, data;
    EXPECT_EQ(gr7_bbox_from_values(ok, 7, &box, &data), 0);
    EXPECT_EQ(gr7_box_text(box), "0,0,9702,20000,100,100,0");
    EXPECT_EQ(gr7_box_text(data), "9702,0,10000,20000,100,100,0");
    // Each row breaks one condition: a zero fifth value, a seventh value of 2, a count of 6, a
    // third value of 30000, a left edge right of the right edge, and 5e12, which no int32_t can
    // hold.
    struct row {
        double v[7];
        int n;
    } bad[] = {
        {{0, 0, 10000, 20000, 0, 100, 0}, 7},  {{0, 0, 10000, 20000, 100, 100, 2}, 7},
        {{0, 0, 10000, 20000, 100, 100, 0}, 6}, {{0, 0, 30000, 20000, 100, 100, 0}, 7},
        {{5000, 0, 100, 20000, 100, 100, 0}, 7}, {{0, 0, 10000, 5e12, 100, 100, 0}, 7},
    };
    for (const row& r : bad) EXPECT_EQ(gr7_bbox_from_values(r.v, r.n, &box, &data), 198) << r.v[0] << " " << r.n;
}

TEST(Gr7Box, PostedToResultsAndGlobals)
{
    const double v[7] = {0, 0, 10000, 20000, 100, 100, 0};
    gr7_box box, data;
    ASSERT_EQ(gr7_bbox_from_values(v, 7, &box, &data), 0);
    // Start without old results, so that the values found below come from the two post calls.
    res_r_clear();
    ASSERT_EQ(gr7_post_gbox(box), 0);
    ASSERT_EQ(gr7_post_dbox(data), 0);
    ASSERT_NE(res_r_macro("gbox"), nullptr);
    EXPECT_STREQ(res_r_macro("gbox"), "0,0,9702,20000,100,100,0");
    EXPECT_STREQ(res_r_macro("dbox"), "9702,0,10000,20000,100,100,0");
    // The same texts are also posted as global macros, S_G1 for the graph box and S_G2 for the
    // data box.
    ASSERT_NE(mac_find("S_G1"), nullptr);
    EXPECT_STREQ(mac_find("S_G1"), "0,0,9702,20000,100,100,0");
    EXPECT_STREQ(mac_find("S_G2"), "9702,0,10000,20000,100,100,0");
    res_r_clear();
}

// Sides count 0 left, 1 top, 2 right, 3 bottom. For side 2 the cut is at 1100 - 50 = 1050: the
// strip runs from 1050 to 1100 and the rest from 100 to 1050. The two share that edge, and both
// keep the last three values.
TEST(Gr7Box, SplitEachSide)
{
    gr7_box b;
    const int32_t v[7] = {100, 200, 1100, 2200, 5, 6, 1};
    memcpy(b.v, v, sizeof v);
    const char* strips[4] = {"100,200,150,2200,5,6,1", "100,200,1100,250,5,6,1", "1050,200,1100,2200,5,6,1",
                             "100,2150,1100,2200,5,6,1"};
    const char* rests[4] = {"150,200,1100,2200,5,6,1", "100,250,1100,2200,5,6,1", "100,200,1050,2200,5,6,1",
                            "100,200,1100,2150,5,6,1"};
    for (int side = 0; side < 4; ++side) {
        gr7_box s, r;
        gr7_box_split(b, side, 50, &s, &r);
        EXPECT_EQ(gr7_box_text(s), strips[side]);
        EXPECT_EQ(gr7_box_text(r), rests[side]);
    }
}

// Style words are taken off the end of the spec and what remains is the family. "Light" is not a
// style word and stays in the name. Regular together with another style is refused, and so is a
// spec that leaves no family.
TEST(TtfSpec, FamilyAndStyleWords)
{
    struct row {
        const char* spec;
        int32_t rc;
        const char* family;
        int bold, italic;
    } rows[] = {
        {"Times Bold Italic", 0, "Times", 1, 1},      {"Courier New Regular", 0, "Courier New", 0, 0},
        {"Helvetica Neue Light", 0, "Helvetica Neue Light", 0, 0}, {"Arial oblique", 0, "Arial", 0, 1},
        {"Regular Bold", 198, "", 0, 0},              {"Bold", 198, "", 0, 0},
        {"Times Regular Italic", 198, "", 0, 0},      {"   ", 198, "", 0, 0},
    };
    for (const row& r : rows) {
        std::string fam;
        int b = 0, i = 0;
        EXPECT_EQ(ttf_parse_font_spec(r.spec, &fam, &b, &i), r.rc) << r.spec;
        // After a refusal the outputs are not looked at.
        if (r.rc) continue;
        EXPECT_EQ(fam, r.family) << r.spec;
        EXPECT_EQ(b, r.bold) << r.spec;
        EXPECT_EQ(i, r.italic) << r.spec;
    }
    std::string first, rest;
    // The list is cut at the semicolon. Blanks before the first name are dropped, but the rest is
    // handed back untouched, with its leading blank.
    EXPECT_EQ(ttf_split_font_list("  Arial; Courier", &first, &rest), 0);
    EXPECT_EQ(first, "Arial");
    EXPECT_EQ(rest, " Courier");
    EXPECT_EQ(ttf_split_font_list("   ", &first, &rest), 198);
    // Words match whole and without regard to case, so "Timesbold" does not contain "bold".
    EXPECT_EQ(ttf_spec_has_word("Times  BOLD", "bold"), 1);
    EXPECT_EQ(ttf_spec_has_word("Timesbold", "bold"), 0);
}

TEST(TtfFind, StandardFontWithoutAFile)
{
    std::string text;
    int kind = -1, index = 0;
    // No installed font is named so; the standard font of its family is taken.
    EXPECT_EQ(ttf_find_font_file("Times Bold Italic", &text, &kind, &index), 0);
    // Which fonts are installed differs between machines. Kind 3 is a standard PostScript font
    // without a file, with index -1; only then is the name predictable.
    if (kind == 3) {
        EXPECT_EQ(text, "Times-BoldItalic");
        EXPECT_EQ(index, -1);
    }
    EXPECT_EQ(ttf_find_font_file("Courier Oblique", &text, &kind, &index), 0);
    if (kind == 3) EXPECT_EQ(text, "Courier-Oblique");
    // A family that is neither installed nor standard is an error, not a silent substitute.
    EXPECT_EQ(ttf_find_font_file("Nosuchfamily Zq", &text, &kind, &index), 198);
    // The font service keeps its configuration until it is finished.
    FcFini();
}

// A collection of faces, each with a Macintosh PostScript and style name.
struct ttc_builder {
    std::vector<uint8_t> b;
    // Stores big-endian, as TrueType files do. Neither helper grows the buffer, so it must be
    // resized before a field is written.
    void u16(size_t at, uint32_t v)
    {
        b[at] = static_cast<uint8_t>(v >> 8);
        b[at + 1] = static_cast<uint8_t>(v);
    }
    void u32(size_t at, uint32_t v)
    {
        u16(at, v >> 16);
        u16(at + 2, v & 0xFFFF);
    }
    // Lays out a 12-byte header, one 4-byte offset per face, then for each face a 12-byte
    // directory, one 16-byte table record and its name table. With four faces the first directory
    // is at 28 and its name table at 56.
    std::vector<uint8_t> build(const std::vector<std::pair<std::string, std::string>>& faces)
    {
        b.assign(12 + 4 * faces.size(), 0);
        memcpy(b.data(), "ttcf", 4);
        u32(8, static_cast<uint32_t>(faces.size()));
        for (size_t f = 0; f < faces.size(); ++f) {
            const size_t dir = b.size();
            u32(12 + 4 * f, static_cast<uint32_t>(dir));
            // Resizing may move the buffer, so positions are kept as indexes and not as pointers.
            // New bytes are zero, which leaves the unset fields at 0.
            b.resize(dir + 12 + 16);
            u32(dir, 0x00010000);
            u16(dir + 4, 1);
            memcpy(&b[dir + 12], "name", 4);
            const size_t name = b.size();
            const std::string& ps = faces[f].first;
            const std::string& st = faces[f].second;
            b.resize(name + 6 + 24 + ps.size() + st.size());
            // Strings start after the 6-byte header and two 12-byte records: 6 + 24 = 30.
            u16(name + 4, 30);
            u16(name + 2, 2);
            // Name id 6 is the PostScript name and 2 the style name.
            const uint32_t ids[2] = {6, 2};
            const std::string* txt[2] = {&ps, &st};
            size_t at = 0;
            for (int r = 0; r < 2; ++r) {
                const size_t rec = name + 6 + 12 * static_cast<size_t>(r);
                u16(rec, 1);
                u16(rec + 6, ids[r]);
                u16(rec + 8, static_cast<uint32_t>(txt[r]->size()));
                // Relative to the string area, so the style name's offset is the length of the
                // PostScript name.
                u16(rec + 10, static_cast<uint32_t>(at));
                memcpy(&b[name + 30 + at], txt[r]->data(), txt[r]->size());
                at += txt[r]->size();
            }
            // The table offset counts from the start of the whole collection, not from this face's
            // directory.
            u32(dir + 12 + 8, static_cast<uint32_t>(name));
            u32(dir + 12 + 12, static_cast<uint32_t>(b.size() - name));
        }
        return b;
    }
};

TEST(TtfCollection, PicksTheFaceOfTheStyle)
{
    ttc_builder tb;
    const std::vector<uint8_t> d =
        tb.build({{"Serifo", "Bold"}, {"Serifo", "Regular"}, {"Serifo", "Bold Italic"}, {"Other", "Regular"}});
    // The name matches without regard to case, and the result is the position in the collection,
    // counted from 0.
    EXPECT_EQ(ttf_collection_pick(d.data(), d.size(), "serifo", 1, 1), 2);
    EXPECT_EQ(ttf_collection_pick(d.data(), d.size(), "Serifo", 0, 0), 1);
    // No italic face: the last plain one of the name.
    EXPECT_EQ(ttf_collection_pick(d.data(), d.size(), "Serifo", 0, 1), 1);
    EXPECT_EQ(ttf_collection_pick(d.data(), d.size(), "Nothing", 0, 0), -1);
    // Cut anywhere, or with a name length past the end, nothing is read
    // outside the data.
    for (size_t n = 0; n < d.size(); n += 7) (void)ttf_collection_pick(d.data(), n, "Serifo", 0, 0);
    std::vector<uint8_t> bad = d;
    // Byte 54 lies in the length field of the first face's table record (52 to 55). The length 40
    // becomes 0xFF28, far past the end of the data.
    bad[12 + 16 + 12 + 6 + 8] = 0xFF;
    (void)ttf_collection_pick(bad.data(), bad.size(), "Serifo", 1, 0);
    std::vector<uint8_t> many = d;
    // The face count now claims 0x7F000004 faces, yet the real last one must still be found at 3.
    many[8] = 0x7F;
    EXPECT_EQ(ttf_collection_pick(many.data(), many.size(), "Other", 0, 0), 3);
}

// The writer driven op by op on a context whose registers the test sets;
// what it wrote, without the prologue.
struct PsDev : ::testing::Test {
    // The writer works on the context and buffer given to ps_load_settings, so both must outlive
    // it. Members are destroyed in reverse order, which takes the writer first.
    std::unique_ptr<ginfodf> ctx = std::make_unique<ginfodf>();
    std::unique_ptr<ps_out> out = std::make_unique<ps_out>();
    std::unique_ptr<ps_writer> w = std::make_unique<ps_writer>();
    std::string path = ::testing::TempDir() + "/ps_dev_test.eps";
    // Opens the file, loads the settings and runs the opening ops. The CMYK switch is set after
    // the defaults and before the load.
    void start(bool cmyk)
    {
        gr_settings_defaults();
        gr_epsprinter.prcmyk = cmyk ? 1 : 0;
        out->fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ASSERT_GE(out->fd, 0);
        ps_load_settings(w.get(), ctx.get(), out.get(), true);
        ctx->opt.xmetric = 32000;
        ctx->opt.ymetric = 21333;
        ctx->opt.r = ctx->opt.g = ctx->opt.b = 255;
        ps_dev_op(w.get(), 5000);
        ps_dev_op(w.get(), 0);
    }
    void TearDown() override
    {
        // The setting is global and would otherwise carry over into later tests.
        gr_epsprinter.prcmyk = 0;
        unlink(path.c_str());
    }
    void pen(int r, int g, int b)
    {
        ctx->regs.curpen.r = r;
        ctx->regs.curpen.g = g;
        ctx->regs.curpen.b = b;
        // Op 148 takes over one register group, chosen by sub: 5 is the pen, 9 the shade and 15
        // the text.
        ctx->opt.sub = 5;
        ps_dev_op(w.get(), 148);
    }
    // The lines written after the background fill.
    std::vector<std::string> drawn()
    {
        // The closing op writes the showpage and %%EOF lines; the flush must follow it and come
        // before the close. As the descriptor is closed here, call this once per start().
        ps_dev_op(w.get(), 5001);
        EXPECT_EQ(ps_flush(out.get()), 0);
        close(out->fd);
        std::ifstream f(path);
        std::vector<std::string> lines;
        std::string line;
        bool on = false;
        while (std::getline(f, line)) {
            // Storing comes before the test, so the fill line itself is left out. Lines starting
            // with "/" are skipped because they define Sbgfill and do not call it.
            if (on) lines.push_back(line);
            if (line.find("Sbgfill") != std::string::npos && line[0] != '/') on = true;
        }
        return lines;
    }
};

TEST_F(PsDev, ColoursAreWrittenOnlyWhenTheyChange)
{
    start(true);
    pen(255, 0, 0);
    // The same pen again must add no line. Red has no cyan and full magenta and yellow, 0 1 1 0;
    // white is all zeros.
    pen(255, 0, 0);
    pen(255, 255, 255);
    const std::vector<std::string> d = drawn();
    EXPECT_EQ(d, (std::vector<std::string>{"/Slcmyk {0.000 1.000 1.000 0.000} def", "/Slcmyk {0.000 0.000 0.000 0.000} def",
                                           "S showpage", "%%EOF"}));
}

TEST_F(PsDev, ShadesAnglesPiesAndMarkers)
{
    start(false);
    ctx->regs.curshade = {};
    ctx->regs.curshade.r = 10;
    ctx->regs.curshade.pattern = 100;
    ctx->regs.curshade.level = 100;
    ctx->opt.sub = 9;
    ps_dev_op(w.get(), 148);
    // Angles come in tenths of a degree: 3605 is 360.5, which wraps to 0 whole degrees, while -450
    // keeps its sign as -45.
    ctx->regs.curtext.angle = 3605;
    ctx->opt.sub = 15;
    ps_dev_op(w.get(), 148);
    EXPECT_EQ(w->text_angle, 0);
    ctx->regs.curtext.angle = -450;
    ps_dev_op(w.get(), 148);
    EXPECT_EQ(w->text_angle, -45);
    ctx->opt.x1 = 100;
    ctx->opt.y1 = 200;
    ctx->opt.size = 50;
    // A full turn from -180 to 180 is written as an ellipse with two equal radii; the quarter
    // below stays a pie with its angles.
    ctx->opt.angle1 = -180;
    ctx->opt.angle2 = 180;
    ps_dev_op(w.get(), 151);
    ctx->opt.angle1 = 0;
    ctx->opt.angle2 = 90;
    ps_dev_op(w.get(), 151);
    ctx->regs.symbol = 6;  // old plus: size 9 is cut to 6 first
    ctx->opt.size = 9;
    ps_dev_op(w.get(), 61);
    // This symbol draws nothing, so showpage directly follows the plus.
    ctx->regs.symbol = 255;
    ps_dev_op(w.get(), 61);
    const std::vector<std::string> d = drawn();
    ASSERT_GE(d.size(), 4u);
    EXPECT_EQ(d[0], "/Ssrgb {1.000 1.000 1.000} def");
    // The text group was taken over twice but its colour did not change, so it appears once.
    EXPECT_EQ(d[1], "/Strgb {0.502 0.502 0.502} def");
    EXPECT_EQ(d[2], "100 200 50 50 1 Sellipse");
    EXPECT_EQ(d[3], "100 200 50 0.000 90.000 1 Spie");
    EXPECT_EQ(d[4], "100 200 6 Splu");
    EXPECT_EQ(d[5], "S showpage");
}

TEST(PsOut, AFailedWriteIsKept)
{
    auto o = std::make_unique<ps_out>();
    // This device opens normally but fails each write for lack of space, which gives a repeatable
    // write error.
    o->fd = open("/dev/full", O_WRONLY);
    if (o->fd < 0) GTEST_SKIP() << "no /dev/full";
    ps_writer w;
    ginfodf* c = new ginfodf;
    ps_load_settings(&w, c, o.get(), true);
    c->opt.xmetric = 32000;
    c->opt.ymetric = 21333;
    ps_dev_op(&w, 0);
    ps_dev_op(&w, 15);
    // Output is buffered, so the error is reported at the flush at the latest, and the failed flag
    // stays set afterwards.
    EXPECT_EQ(ps_flush(o.get()), 1);
    EXPECT_TRUE(o->failed);
    close(o->fd);
    delete c;
}

}  // namespace
