// The PostScript writer's pieces no command reaches one by one: font
// choice, string escapes, name squeezing, bounding boxes, the preview header
// of an EPS file, and the boxes of old graphics.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "graph/gr7_box.h"
#include "graph/ps_device.h"

namespace {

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
        std::string n = r.name;
        EXPECT_EQ(ps_font_index(n, r.attr), r.index) << r.name << " " << r.attr;
    }
    std::string d = "default";
    EXPECT_EQ(ps_font_index(d, 0), 12);
    EXPECT_EQ(d, "Helvetica");
    EXPECT_STREQ(ps_font_name(17), "Helvetica-NarrowBold");
    EXPECT_STREQ(ps_font_name(35), "");
}

TEST(PsString, EscapesAndLatin1)
{
    EXPECT_EQ(ps_string("a(b)\\c", 6, false), "(a\\(b\\)\\\\c)");
    EXPECT_EQ(ps_string("a\tb", 3, false), "(a\\011b)");
    EXPECT_EQ(ps_string("\xC3\xA9", 2, true), "(\\351)");
    // Without conversion the UTF-8 bytes go out one by one.
    EXPECT_EQ(ps_string("\xC3\xA9", 2, false), "(\\303\\251)");
    // Outside Latin-1, and bytes that are not UTF-8, become "?".
    EXPECT_EQ(ps_text_to_latin1("\xE2\x82\xAC", 3), "?");
    EXPECT_EQ(ps_text_to_latin1("a\xC3", 2), "a?");
    EXPECT_EQ(ps_text_to_latin1("\xFF" "b", 2), "?b");
}

TEST(PsSqueeze, BlanksBetweenNamesOnly)
{
    struct row {
        const char* in;
        const char* out;
    } rows[] = {{"  Times\tNew\n ", "Times New"}, {"A\x01" "B", "AB"}, {"\xC3\xA9x  y", "x y"}, {"", ""}};
    for (const row& r : rows) {
        char buf[64];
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
    ps_bbox_line(b, sizeof b, 0.4, 0.5, 431.2, 430.6);
    EXPECT_STREQ(b, "%%BoundingBox: 0 1 432 431");
}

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
    std::ofstream(eps, std::ios::binary) << "%!PS-Adobe-2.0 EPSF-2.0\n";
    std::ofstream(tiff, std::ios::binary) << "II*\0TIFF";
    const std::string e = slurp(eps), t = slurp(tiff);
    ASSERT_EQ(ps_add_preview(eps.c_str(), tiff.c_str()), 0);
    const std::string out = slurp(eps);
    ASSERT_EQ(out.size(), 32 + e.size() + t.size());
    EXPECT_EQ(out.substr(0, 4), "\xC5\xD0\xD3\xC6");
    auto u32 = [&](size_t at) {
        uint32_t v = 0;
        for (int k = 3; k >= 0; --k) v = v << 8 | static_cast<uint8_t>(out[at + static_cast<size_t>(k)]);
        return v;
    };
    EXPECT_EQ(u32(4), 32u);
    EXPECT_EQ(u32(8), e.size());
    EXPECT_EQ(u32(12), 0u);
    EXPECT_EQ(u32(16), 0u);
    EXPECT_EQ(u32(20), 32 + e.size());
    EXPECT_EQ(u32(24), t.size());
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
    const double ok[7] = {0, 0, 10000, 20000, 100, 100, 0};
    gr7_box box, data;
    EXPECT_EQ(gr7_bbox_from_values(ok, 7, &box, &data), 0);
    EXPECT_EQ(gr7_box_text(box), "0,0,9702,20000,100,100,0");
    EXPECT_EQ(gr7_box_text(data), "9702,0,10000,20000,100,100,0");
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

}  // namespace
