// The converter driver up to the choice of used glyphs: its own option
// parser (errors and the fixed vector of the in-process conversion), the
// front end and map choice, glyph naming and encoding of the fixture fonts.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "font/t1_driver.h"

namespace t1_driver_test {

std::string fixture_path(const char* name)
{
    std::string here = __FILE__;
    return here.substr(0, here.rfind("/unit/")) + "/fixtures/fonts/" + name;
}

std::vector<std::string> split(const std::string& s)
{
    std::vector<std::string> v{"conv"};
    size_t p = 0;
    while (p < s.size()) {
        size_t q = s.find(' ', p);
        if (q == std::string::npos) q = s.size();
        if (q > p) v.push_back(s.substr(p, q - p));
        p = q + 1;
    }
    return v;
}

TEST(T1Driver, OptionErrors)
{
    const char* bad[] = {
        "-V f.ttf",         "-x f.ttf",          "-l nosuch f.ttf",   "-l latin1 -l latin2 f.ttf",
        "-l latin1 -L m f.ttf", "-p ttf -p ttf f.ttf", "-p otf f.ttf", "-G z f.ttf",
        "-O q f.ttf",       "-W -1 f.ttf",       "-W x f.ttf",        "-d x f.ttf",
        "-m x=3 f.ttf",     "-u A -u 1 f.ttf",   "-u B f.ttf",        "-e -d a f.ttf",
        "",                 "a b c",             "f.ttf -m",
    };
    for (const char* b : bad) {
        t1_run r;
        EXPECT_EQ(t1_parse_args(split(b), nullptr, r), -1) << b;
    }
}

TEST(T1Driver, FixedVectorAndSwitches)
{
    t1_run r;
    ASSERT_EQ(t1_parse_args(split("-e -G a -l plane+0 font.ttf font"), nullptr, r), 0);
    EXPECT_EQ(r.args_text, "-e -G a -l plane+0 font.ttf font ");
    EXPECT_FALSE(r.o.gen_afm);
    EXPECT_TRUE(r.o.gen_font);
    ASSERT_NE(r.lang, nullptr);
    EXPECT_STREQ(r.lang->name, "plane");
    EXPECT_EQ(r.map_arg, "0");
    EXPECT_EQ(r.names, (std::vector<std::string>{"font.ttf", "font"}));

    t1_run s;
    ASSERT_EQ(t1_parse_args(split("-Ohu -OW -dr -m h=64 -GE -a -W0 x.bdf"), "de_DE.UTF-8", s), 0);
    EXPECT_FALSE(s.cv.opt.hints);
    EXPECT_FALSE(s.cv.opt.subst);
    EXPECT_TRUE(s.cv.opt.correct_width);
    EXPECT_FALSE(s.cv.opt.reverse);
    EXPECT_EQ(s.cv.opt.max_hint_depth, 64);
    EXPECT_TRUE(s.o.gen_enc);
    EXPECT_EQ(s.o.last_on, 'e');
    EXPECT_TRUE(s.o.all_glyphs);
    ASSERT_NE(s.lang, nullptr);  // from LANG, through de_
    EXPECT_STREQ(s.lang->name, "latin1");
    EXPECT_FALSE(s.maps->explicit_map);
}

// Runs the driver on a fixture font up to the used glyphs.
struct prepared {
    t1_run r;
    int fd = -1;
    int rc = -9;
    prepared(const std::string& args, const char* font)
    {
        std::string path = fixture_path(font);
        fd = open(path.c_str(), O_RDONLY);
        t1_set_input_fd(fd);
        std::vector<std::string> v = split(args);
        v.push_back(path);
        if (t1_parse_args(v, nullptr, r) == 0) rc = t1_prepare(r);
    }
    ~prepared()
    {
        t1_finish(r);
        t1_set_input_fd(-1);
        if (fd >= 0) close(fd);
        t1_forced_cmap() = t1_cmap_force{};
    }
    const t1_glyph& at_code(int c) const { return r.cv.glyphs[(size_t)r.enc[c]]; }
};

TEST(T1Driver, NamesAndEncodingOfATrueTypeFont)
{
    prepared p("-e -G a -l plane+0", "basic.ttf");
    ASSERT_EQ(p.rc, 0);
    const std::vector<t1_glyph>& g = p.r.cv.glyphs;
    EXPECT_EQ(g[0].name, ".notdef");
    EXPECT_EQ(g[1].name, ".null");
    EXPECT_EQ(g[6].name, "_b_6");  // 1stglyph
    EXPECT_EQ(g[7].name, "A.alt");
    EXPECT_EQ(p.at_code(0x41).name, "A");
    EXPECT_EQ(p.at_code(0xE9).name, "eacute");
    EXPECT_EQ(p.r.enc[0x42], 0);  // unfilled slots are .notdef
    EXPECT_EQ(p.r.encoding_kind, 1);
    EXPECT_EQ(p.r.maps->suffix, "-0");
    EXPECT_STREQ(p.r.fm.ps_name, "DDFont-Pro");
    EXPECT_EQ(p.at_code(0x41).code, 0x41);
    EXPECT_TRUE(p.at_code(0x41).flags & T1_GF_USED);
    EXPECT_FALSE(g[6].flags & T1_GF_USED);
    EXPECT_TRUE(g[0].flags & T1_GF_USED);
    EXPECT_DOUBLE_EQ(p.r.cv.scale, 1.0);

    prepared all("-a -e -G a -l plane+0", "basic.ttf");
    ASSERT_EQ(all.rc, 0);
    EXPECT_TRUE(all.r.cv.glyphs[6].flags & T1_GF_USED);
}

TEST(T1Driver, UnnamedFontTakesNamesFromCodes)
{
    prepared p("-e -G a -l plane+0", "post3.ttf");
    ASSERT_EQ(p.rc, 0);
    EXPECT_TRUE(p.r.no_names);
    const std::vector<t1_glyph>& g = p.r.cv.glyphs;
    EXPECT_EQ(g[0].name, ".notdef");
    EXPECT_EQ(g[1].name, ".null");
    EXPECT_EQ(g[2].name, "space");
    EXPECT_EQ(g[3].name, "A");
    EXPECT_EQ(g[4].name, "eacute");
}

TEST(T1Driver, MapsAndFrontEnds)
{
    prepared plane("-l plane+0x1F", "basic.ttf");
    ASSERT_EQ(plane.rc, 0);
    EXPECT_EQ(plane.r.maps->suffix, "-1F");
    EXPECT_EQ(plane.r.maps->map.uni[0], 0x1F00);

    prepared bad("-l plane+pid=3", "basic.ttf");
    EXPECT_EQ(bad.rc, -1);

    prepared bdf("-p bdf -l latin1", "fixed.bdf");
    ASSERT_EQ(bdf.rc, 0);
    EXPECT_EQ(bdf.at_code(46).name, "dot");
    EXPECT_EQ(bdf.r.encoding_kind, 0);
    EXPECT_EQ(bdf.r.out_base.substr(bdf.r.out_base.size() - 5), "fixed");

    prepared by_suffix("-l latin1", "fixed.bdf");  // bdf chosen by the suffix
    ASSERT_EQ(by_suffix.rc, 0);
    EXPECT_STREQ(by_suffix.r.fe->name, "bdf");

    prepared otto("-l plane+0", "missing.ttf");  // no descriptor: nothing opens
    EXPECT_EQ(otto.rc, -1);
}

}  // namespace t1_driver_test

namespace t1_driver_test {

// Fonts the converter refuses give no name and leave the program as it
// was.
TEST(T1Driver, RefusedConversionsWriteNothing)
{
    std::string here = __FILE__;
    std::string dir = here.substr(0, here.rfind("/unit/")) + "/fixtures/fonts/";
    std::vector<uint8_t> img;
    {
        FILE* f = fopen((dir + "basic.ttf").c_str(), "rb");
        ASSERT_NE(f, nullptr);
        int c;
        while ((c = fgetc(f)) != EOF) img.push_back((uint8_t)c);
        fclose(f);
    }
    std::vector<uint8_t> otto = img, noloca = img;
    memcpy(otto.data(), "OTTO", 4);
    for (size_t i = 0; i < (size_t)(img[4] << 8 | img[5]); ++i)
        if (memcmp(noloca.data() + 12 + 16 * i, "loca", 4) == 0) noloca[12 + 16 * i] = 'x';
    for (auto* bytes : {&otto, &noloca}) {
        FILE* f = tmpfile();
        ASSERT_NE(f, nullptr);
        fwrite(bytes->data(), 1, bytes->size(), f);
        fflush(f);
        rewind(f);
        std::string program = "kept";
        EXPECT_EQ(t1_convert_font(0, fileno(f), &program), "");
        EXPECT_EQ(program, "kept");
        fclose(f);
    }
    std::string program;
    EXPECT_EQ(t1_convert_font(0, -1, &program), "");
    EXPECT_TRUE(program.empty());
}

}  // namespace t1_driver_test
