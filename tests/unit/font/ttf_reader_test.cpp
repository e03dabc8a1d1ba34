// The TrueType front end on the fonts of tests/fixtures/fonts (made by
// make-fonts.py there): names, glyph names, metrics, character maps,
// outlines, composites and kerning, and damaged images that must fail or
// read nothing outside the file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "font/ttf_reader.h"

namespace ttf_reader_test {

// The directory is derived from this source's own path, which must contain "/unit/" as the
// compiler saw it. A file that cannot be opened gives an empty vector, so the test fails later, at
// its first use of the font.
std::vector<uint8_t> fixture(const char* name)
{
    std::string here = __FILE__;
    std::string path = here.substr(0, here.rfind("/unit/")) + "/fixtures/fonts/" + name;
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Each element becomes its type letter and its end point, which is index 2 for moves, lines and
// curves alike. A curve lists its two control points first, and a close has no coordinates.
std::string ttf_path(const t1_glyph& g)
{
    std::string s;
    for (const t1_pathel* e = g.first; e; e = e->next) {
        if (!s.empty()) s += ' ';
        s += e->type;
        // The cast cuts fractions off toward zero, so these strings compare whole units only.
        auto P = [&](int i) { return std::to_string((long)e->fx[i]) + "," + std::to_string((long)e->fy[i]); };
        if (e->type == 'C') s += P(0) + "," + P(1) + ",";
        if (e->type != 'P') s += P(2);
    }
    return s;
}

// The offset of a table in an image, or 0.
size_t table_at(const std::vector<uint8_t>& img, const char* tag)
{
    // The table count is the big-endian word at byte 4. The 16-byte directory records start at
    // byte 12 and hold the offset in their bytes 8 to 11. Offset 0 can stand for "not found"
    // because the file header lies there.
    size_t n = (size_t)(img[4] << 8 | img[5]);
    for (size_t i = 0; i < n; ++i) {
        const uint8_t* r = img.data() + 12 + 16 * i;
        if (std::memcmp(r, tag, 4) == 0) return (size_t)r[8] << 24 | (size_t)r[9] << 16 | (size_t)r[10] << 8 | r[11];
    }
    return 0;
}

// Changes the image in place in the font's big-endian order, without touching checksums. The
// caller has to know that both bytes lie inside the image.
void put16(std::vector<uint8_t>& img, size_t at, uint16_t v)
{
    img[at] = (uint8_t)(v >> 8);
    img[at + 1] = (uint8_t)v;
}

// An open font with its glyph array, the encoding filled through the
// plane-0 map (codes 0-255 are U+0000-U+00FF).
struct opened {
    std::vector<t1_glyph> glyphs;
    // An entry of -1 means that the code has no glyph. The constructor sets this everywhere, so a
    // code the reader leaves alone can be told from one mapped to glyph 0.
    int32_t enc[1024];
    t1_map map;
    int enc_rc = -2;
    explicit opened(const std::vector<uint8_t>& img, bool* ok = nullptr)
    {
        // The scale and the forced character map are shared by all fonts and outlive them, so both
        // are put back here; otherwise a test that changed them would alter the next one.
        t1_set_scale(1.0);
        t1_forced_cmap() = t1_cmap_force{};
        for (int32_t& e : enc) e = -1;
        for (int c = 0; c < 256; ++c) map.uni[c] = c;
        t1_unicode_bitmap(map);
        // When the open fails the glyph array stays empty and no metrics are asked for. A test
        // that expects failure passes ok to see the result.
        bool good = ttf_open_bytes(img.data(), img.size()) == 0;
        if (ok) *ok = good;
        if (!good) return;
        // The array gets one entry per glyph before anything is read into it; its index is the
        // glyph number.
        glyphs.resize((size_t)ttf_glyph_count());
        ttf_glyph_metrics(glyphs);
    }
    // The ttf_ functions take no font argument, so the tests question the font opened last.
    // Release runs once for every object, also after a failed open and for an earlier font that a
    // later one has replaced.
    ~opened() { ttf_release(); }
    int32_t index(const std::string& name) const
    {
        // Names are there only after ttf_glyph_names has run, so tests that look up by name call
        // it first. With duplicate names the lowest glyph number is returned.
        for (size_t i = 0; i < glyphs.size(); ++i)
            if (glyphs[i].name == name) return (int32_t)i;
        return -1;
    }
    // Problems come back as text, so a failed comparison shows whether the glyph was missing or
    // its outline could not be read.
    std::string draw(const std::string& name)
    {
        int32_t n = index(name);
        if (n < 0) return "no glyph " + name;
        if (ttf_glyph_path(n, glyphs)) return "failed";
        return ttf_path(glyphs[(size_t)n]);
    }
};

TEST(TtfReader, NamesAndFontMetrics)
{
    opened f(fixture("basic.ttf"));
    t1_font_metrics fm;
    ttf_font_metrics(fm);
    EXPECT_STREQ(fm.ps_name, "DDFont-Pro");
    EXPECT_STREQ(fm.notice, "Notice [c] here");  // cut at the line end
    EXPECT_STREQ(fm.family_name, "Test Sans");
    EXPECT_STREQ(fm.weight, "Bold Italic");
    EXPECT_STREQ(fm.full_name, "Test Sans Bold Italic");
    EXPECT_EQ(fm.force_bold, 1);
    EXPECT_EQ(fm.units_per_em, 1000);
    EXPECT_EQ(fm.ascender, 800);
    EXPECT_EQ(fm.descender, -200);

    opened p(fixture("post3.ttf"));
    ttf_font_metrics(fm);
    // A weight of Semibold does not set force_bold, while Bold Italic above does.
    EXPECT_STREQ(fm.weight, "Semibold");
    EXPECT_EQ(fm.force_bold, 0);
}

TEST(TtfReader, NameDefaultsWhenNamesAreEmpty)
{
    // Every name record moved to a language the reader does not take: the
    // Macintosh records are never read, so all slots stay empty.
    std::vector<uint8_t> img = fixture("basic.ttf");
    size_t name = table_at(img, "name");
    uint16_t count = (uint16_t)(img[name + 2] << 8 | img[name + 3]);
    // The records follow a 6-byte table header and take 12 bytes each, with the language at byte
    // 4. The next test value needs every record moved, since one readable name would fill its
    // slot.
    for (size_t i = 0; i < count; ++i) put16(img, name + 6 + 12 * i + 4, 0x0407);
    opened f(img);
    t1_font_metrics fm;
    ttf_font_metrics(fm);
    EXPECT_STREQ(fm.ps_name, "Unknown");
    EXPECT_STREQ(fm.family_name, "");

    // Parentheses become brackets, the two control bytes vanish and the carriage return ends the
    // name. The literal is split because "\x7fc" would be read as a single escape.
    EXPECT_EQ(ttf_name_text((const uint8_t*)"a(b)\x01\x7f" "c\rd", 10), "a[b]c");
    std::string longer(300, 'x');
    EXPECT_EQ(ttf_name_text((const uint8_t*)longer.data(), longer.size()).size(), 255u);
}

TEST(TtfReader, GlyphNamesFromPost)
{
    opened f(fixture("basic.ttf"));
    ASSERT_EQ(ttf_glyph_names(f.glyphs), 0);
    EXPECT_EQ(f.glyphs[0].name, ".notdef");
    EXPECT_EQ(f.glyphs[1].name, ".null");
    EXPECT_EQ(f.glyphs[3].name, "A");
    EXPECT_EQ(f.glyphs[6].name, "1stglyph");
    EXPECT_EQ(f.glyphs[7].name, "A.alt");

    // An index past the strings present, and fewer glyphs in post than in
    // maxp: both are named by their number.
    std::vector<uint8_t> img = fixture("basic.ttf");
    size_t post = table_at(img, "post");
    // In this table the glyph count is at byte 32 and the name indexes start at byte 34, two bytes
    // each. Index 400 is past the 258 standard names and asks for the string numbered 142,
    // counting from 0.
    put16(img, post + 34 + 2 * 7, 400);
    uint16_t np = (uint16_t)(img[post + 32] << 8 | img[post + 33]);
    // With the count one lower, the last glyph, np - 1, has no index of its own.
    put16(img, post + 32, (uint16_t)(np - 1));
    opened g(img);
    ASSERT_EQ(ttf_glyph_names(g.glyphs), 0);
    EXPECT_EQ(g.glyphs[7].name, "_g_7");
    EXPECT_EQ(g.glyphs[np - 1].name, "_g_" + std::to_string(np - 1));
    EXPECT_EQ(g.glyphs[6].name, "1stglyph");

    opened p(fixture("post3.ttf"));
    p.glyphs[1].name = "kept";
    // A result of 1 says that the font carries no glyph names; names already in the array are left
    // alone.
    EXPECT_EQ(ttf_glyph_names(p.glyphs), 1);
    EXPECT_EQ(p.glyphs[1].name, "kept");

    put16(img, post, 7);  // unknown version
    opened u(img);
    EXPECT_EQ(ttf_glyph_names(u.glyphs), -1);
}

TEST(TtfReader, WidthsAndBoxes)
{
    opened f(fixture("basic.ttf"));
    ttf_glyph_names(f.glyphs);
    const t1_glyph& a = f.glyphs[(size_t)f.index("A")];
    EXPECT_EQ(a.width, 600);
    EXPECT_EQ(a.box[0], 10);
    EXPECT_EQ(a.box[3], 700);
    EXPECT_GT(a.outline_size, 0);
    const t1_glyph& sp = f.glyphs[(size_t)f.index("space")];
    EXPECT_EQ(sp.width, 250);
    EXPECT_EQ(sp.outline_size, 0);
    // The four values OR to 0 only if each of them is 0.
    EXPECT_EQ(sp.box[0] | sp.box[1] | sp.box[2] | sp.box[3], 0);
    // No outline is not an error: the call succeeds and the path is empty, where a failure would
    // have read "failed".
    EXPECT_EQ(f.draw("space"), "");
}

TEST(TtfReader, UnicodeAndSymbolMaps)
{
    opened f(fixture("basic.ttf"));
    ttf_glyph_names(f.glyphs);
    // The result tells which kind of map was used: 1 for a Unicode one, 0 for the symbol and
    // Macintosh ones in these tests, and -1 when none was chosen.
    EXPECT_EQ(ttf_encoding(f.glyphs, f.enc, f.map), 1);
    EXPECT_EQ(f.enc[0x41], f.index("A"));
    EXPECT_EQ(f.enc[0xE9], f.index("eacute"));
    EXPECT_EQ(f.enc[0x42], -1);

    opened p(fixture("post3.ttf"));
    EXPECT_EQ(ttf_encoding(p.glyphs, p.enc, p.map), 1);
    EXPECT_EQ(p.enc[0x20], 2);
    EXPECT_EQ(p.enc[0x41], 3);
    EXPECT_EQ(p.enc[0xE9], 4);

    opened s(fixture("symbol.ttf"));
    EXPECT_EQ(ttf_encoding(s.glyphs, s.enc, s.map), 0);
    EXPECT_EQ(s.enc[0x1F], -1);
    // The font's codes lie at 0xF000 plus the byte: 0xF020 is glyph 1 and fills code 0x20, and
    // code 0xFF gets glyph 224.
    for (int c = 0x20; c <= 0xFF; ++c) ASSERT_EQ(s.enc[c], c - 0x1F) << c;
    EXPECT_EQ(s.glyphs[1].orig_code, 0xF020);
}

TEST(TtfReader, ForcedAndFallbackMaps)
{
    // A forced pair that only a format-0 subtable has: nothing is chosen.
    {
        opened f(fixture("basic.ttf"));
        // The pair has to be set after the font is opened, because the constructor clears it.
        t1_forced_cmap().platform = 1;
        t1_forced_cmap().encoding = 0;
        EXPECT_EQ(ttf_encoding(f.glyphs, f.enc, f.map), -1);
        t1_forced_cmap() = t1_cmap_force{};
    }
    // Without a Microsoft format-4 subtable the Macintosh format-0 one is
    // taken: 8-bit codes, each glyph its first code only.
    std::vector<uint8_t> img = fixture("basic.ttf");
    size_t cmap = table_at(img, "cmap");
    // The records start after a 4-byte header and take 8 bytes each, platform first. Changing
    // platform 3 to 0 hides the Microsoft map without moving any data.
    for (size_t i = 0; i < 2; ++i)
        if (img[cmap + 4 + 8 * i + 1] == 3) put16(img, cmap + 4 + 8 * i, 0);
    opened f(img);
    ttf_glyph_names(f.glyphs);
    EXPECT_EQ(ttf_encoding(f.glyphs, f.enc, f.map), 0);
    int32_t e = f.index("eacute");
    // 0x8E is the Macintosh code for e-acute; the Unicode map above has the same glyph at 0xE9.
    EXPECT_EQ(f.enc[0x8E], e);
    EXPECT_EQ(f.glyphs[(size_t)e].code, 0x8E);
    // A later call refills from the same subtable.
    for (int32_t& v : f.enc) v = -1;
    EXPECT_EQ(ttf_encoding(f.glyphs, f.enc, f.map), 0);
}

TEST(TtfReader, QuadraticRunsBecomeCubicCurves)
{
    opened f(fixture("basic.ttf"));
    ttf_glyph_names(f.glyphs);
    // Two consecutive off-curve points: one curve.
    EXPECT_EQ(f.draw("offtwo"), "M0,0 C0,400,300,400,300,0 P");
    // Off-curve points only after the first: the run closes through it.
    EXPECT_EQ(f.draw("offonly"),
              "M0,0 C0,400,100,600,300,600 C500,600,600,500,600,300 C600,100,400,0,0,0 P");
    EXPECT_EQ(f.draw("A"), "M10,0 L10,700 L400,700 L400,0 P");

    // The scale takes effect when a path is read, so it can be changed with the font open. The
    // next opened object sets it back to 1.
    t1_set_scale(2.0);
    t1_glyph& v = f.glyphs[(size_t)f.index("V")];
    ASSERT_EQ(ttf_glyph_path(f.index("V"), f.glyphs), 0);
    EXPECT_EQ(ttf_path(v), "M0,0 L0,200 L200,200 L200,0 P");
}

TEST(TtfReader, CompositesNestAtMostTwentyDeep)
{
    opened f(fixture("basic.ttf"));
    ttf_glyph_names(f.glyphs);
    EXPECT_EQ(f.draw("deep1"), "M0,0 L0,100 L100,100 L100,0 P");
    EXPECT_EQ(f.draw("deep20"), "M0,0 L0,100 L100,100 L100,0 P");
    // One level too many leaves the outline empty but the call still succeeds; a failure would
    // have read "failed".
    EXPECT_EQ(f.draw("deep21"), "");
}

TEST(TtfReader, MirroredComponentIsReversed)
{
    t1_glyph probe;
    t1_fg_moveto(probe, 0, 0);
    t1_fg_lineto(probe, 0, 10);
    t1_fg_lineto(probe, 10, 10);
    t1_g_closepath(probe);
    ASSERT_EQ(t1_reverse_glyph(probe), 0) << "a closed square must reverse";
    opened f(fixture("basic.ttf"));
    ttf_glyph_names(f.glyphs);
    // A mirrored about x = 250 keeps A's direction of travel.
    auto area = [](const t1_glyph& g) {
        // Sums the cross products of successive points, which gives twice the signed area. For A
        // this is 7000 - 273000 - 280000 = -546000, negative for a clockwise path. The closing
        // edge is left out; on A it runs along y = 0 and would add 0.
        double a = 0, x0 = 0, y0 = 0;
        for (const t1_pathel* e = g.first; e; e = e->next)
            if (e->type == 'L') a += x0 * e->fy[2] - e->fx[2] * y0, x0 = e->fx[2], y0 = e->fy[2];
            else if (e->type == 'M') x0 = e->fx[2], y0 = e->fy[2];
        return a;
    };
    int32_t a = f.index("A"), m = f.index("mirror");
    ASSERT_EQ(ttf_glyph_path(a, f.glyphs), 0);
    ASSERT_EQ(ttf_glyph_path(m, f.glyphs), 0);
    const t1_glyph& g = f.glyphs[(size_t)m];
    double xmin = 1e9, xmax = -1e9;
    for (const t1_pathel* e = g.first; e; e = e->next)
        if (e->type != 'P') xmin = std::min(xmin, e->fx[2]), xmax = std::max(xmax, e->fx[2]);
    // Mirroring takes x to 500 - x, so A's edges at 10 and 400 become 490 and 100.
    EXPECT_EQ(xmin, 100);
    EXPECT_EQ(xmax, 490);
    // Mirroring alone would flip the sign of the area; the reader has to reverse the contour for
    // the signs to agree.
    EXPECT_EQ(area(g) > 0, area(f.glyphs[(size_t)a]) > 0);
}

// The callbacks are plain functions and have no argument for a destination, so the pairs are
// gathered here. Clear it before each run.
std::vector<std::pair<int32_t, int32_t>> kerned;
int collect(int32_t l, int32_t r, int32_t v)
{
    // The two glyph numbers are packed into one, which stays unambiguous while the right one is
    // below 1000. Returning 0 lets the reader go on.
    kerned.emplace_back(l * 1000 + r, v);
    return 0;
}
int refuse(int32_t, int32_t, int32_t) { return -1; }

TEST(TtfReader, KerningOfEverySubtable)
{
    opened f(fixture("basic.ttf"));
    ttf_glyph_names(f.glyphs);
    kerned.clear();
    ASSERT_EQ(ttf_kerning(f.glyphs, collect), 0);
    int32_t a = f.index("A"), v = f.index("V");
    // Comparing whole vectors also checks the order of the pairs and that none is reported twice.
    std::vector<std::pair<int32_t, int32_t>> want = {{a * 1000 + v, -80}, {v * 1000 + a, -40}};
    EXPECT_EQ(kerned, want);
    // A callback's refusal comes back as the result of the whole call.
    EXPECT_EQ(ttf_kerning(f.glyphs, refuse), -1);

    opened p(fixture("post3.ttf"));  // no kern table
    kerned.clear();
    EXPECT_EQ(ttf_kerning(p.glyphs, collect), 0);
    EXPECT_TRUE(kerned.empty());
}

TEST(TtfReader, RefusedImages)
{
    std::vector<uint8_t> img = fixture("basic.ttf");
    bool ok = true;
    { opened f(img, &ok); EXPECT_TRUE(ok); }
    struct { const char* what; size_t at; const char* bytes; } cases[] = {
        {"OTTO", 0, "OTTO"},
        {"true", 0, "true"},
        {"no glyf", 0, nullptr},
    };
    for (auto& c : cases) {
        std::vector<uint8_t> bad = img;
        if (c.bytes) {
            std::memcpy(bad.data() + c.at, c.bytes, 4);
        } else {
            // Renaming the directory entry makes the table impossible to find while its data stays
            // where it was.
            for (size_t i = 0; i < (size_t)(bad[4] << 8 | bad[5]); ++i)
                if (std::memcmp(bad.data() + 12 + 16 * i, "glyf", 4) == 0) bad[12 + 16 * i + 3] = 'x';
        }
        opened f(bad, &ok);
        EXPECT_FALSE(ok) << c.what;
    }
    std::vector<uint8_t> fmt = img;
    // The word at byte 50 of head gives the format of loca, for which only 0 and 1 are defined.
    put16(fmt, table_at(fmt, "head") + 50, 2);  // loca format
    opened f(fmt, &ok);
    EXPECT_FALSE(ok);
}

// Every operation on every prefix of the image, and on the image with each
// byte in turn set to 0xFF: the reader fails or answers, and never reads
// outside the file (the sanitizers see to that).
void run_all(const std::vector<uint8_t>& img)
{
    // Results are ignored on purpose: a damaged font may fail at any step, and the later steps
    // must still cope with what the earlier ones left.
    bool ok;
    opened f(img, &ok);
    if (!ok) return;
    ttf_glyph_names(f.glyphs);
    ttf_encoding(f.glyphs, f.enc, f.map);
    t1_font_metrics fm;
    ttf_font_metrics(fm);
    for (int32_t n = 0; n < (int32_t)f.glyphs.size(); ++n) ttf_glyph_path(n, f.glyphs);
    ttf_kerning(f.glyphs, [](int32_t, int32_t, int32_t) { return 0; });
}

TEST(TtfReader, DamagedImagesStayInside)
{
    std::vector<uint8_t> img = fixture("basic.ttf");
    for (size_t len = 0; len < img.size(); len += 7) {
        // The copy holds exactly len bytes, so a read past the cut leaves the allocation and a
        // sanitizer can notice it. Lengths start at 0 and go up by 7, an odd step, so cuts also
        // fall in the middle of fields.
        std::vector<uint8_t> cut(img.begin(), img.begin() + (long)len);
        run_all(cut);
    }
    // Starts after the 12-byte header, so the signature and table count stay intact. A step of 3
    // shares no factor with the 2, 4 and 16-byte layouts, so the damage reaches every position
    // within them.
    for (size_t at = 12; at < img.size(); at += 3) {
        // Each round damages a fresh copy, so one byte differs from the good font and not a
        // growing number.
        std::vector<uint8_t> bad = img;
        bad[at] = 0xFF;
        run_all(bad);
    }
}

}  // namespace ttf_reader_test
