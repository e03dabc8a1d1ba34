// The converter driver: its own option parser (errors and the fixed vector
// of the in-process conversion), the front end and map choice, glyph
// naming and encoding of the fixture fonts, the passes the options switch,
// and whole conversions with their metrics and encoding files.
#include <fcntl.h>
#include <sys/stat.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "font/t1_driver.h"
#include "support/temp_files.h"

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

namespace t1_driver_test {

int count_elements(const t1_glyph& g, char type)
{
    int n = 0;
    for (const t1_pathel* e = g.first; e; e = e->next) n += e->type == type;
    return n;
}

int glyph_index(const t1_run& r, const char* name)
{
    for (size_t i = 0; i < r.cv.glyphs.size(); ++i)
        if (r.cv.glyphs[i].name == name) return (int)i;
    return -1;
}

// A front end of one glyph: an arch whose top lies inside its one curve.
int draw_arch(int32_t, std::vector<t1_glyph>& glyphs)
{
    t1_glyph& g = glyphs[0];
    t1_fg_moveto(g, 0, 0);
    t1_fg_curveto(g, 0, 600, 600, 600, 600, 0);
    t1_g_closepath(g);
    return 0;
}
const t1_frontend arch_frontend = {"arch", "", {nullptr}, nullptr, nullptr, nullptr, nullptr, nullptr,
                                   nullptr, nullptr, draw_arch, nullptr};

int arch_curves(bool smooth)
{
    t1_run r;
    r.fe = &arch_frontend;
    r.cv.opt.smooth = smooth;
    r.cv.opt.hints = false;
    r.cv.glyphs.resize(1);
    r.cv.glyphs[0].flags = T1_GF_USED | T1_GF_FLOAT;
    r.cv.glyphs[0].outline_size = 1;
    if (t1_run_passes(r) < 0) return -1;
    EXPECT_FALSE(r.cv.glyphs[0].flags & T1_GF_FLOAT);  // the outline is in integers
    return count_elements(r.cv.glyphs[0], 'C');
}

// Each pass runs when its switch is on and only then: smoothing splits a
// curve at its extremum, hints give zones and stems (or the font's own box
// without them), -w widens a glyph whose outline passes its width, and
// -d r keeps the reader's direction of travel.
TEST(T1Driver, PassesFollowTheirSwitches)
{
    EXPECT_EQ(arch_curves(true), 2);
    EXPECT_EQ(arch_curves(false), 1);

    prepared on("-a -l plane+0", "basic.ttf");
    prepared off("-a -s -h -d r -l plane+0", "basic.ttf");
    prepared wide("-a -w -l plane+0", "basic.ttf");
    ASSERT_EQ(on.rc, 0);
    ASSERT_EQ(off.rc, 0);
    ASSERT_EQ(wide.rc, 0);
    ASSERT_EQ(t1_run_passes(on.r), 0);
    ASSERT_EQ(t1_run_passes(off.r), 0);
    ASSERT_EQ(t1_run_passes(wide.r), 0);
    int oo = glyph_index(on.r, "offonly"), a = glyph_index(on.r, "A");
    ASSERT_GE(oo, 0);
    ASSERT_GE(a, 0);

    // Hints: the baseline zone of the squares and A, and A's two stems.
    ASSERT_GE(on.r.cv.fh.nblues, 2);
    EXPECT_LE(on.r.cv.fh.blue_values[0], 0);
    EXPECT_GE(on.r.cv.fh.blue_values[1], 0);
    EXPECT_FALSE(on.r.cv.glyphs[(size_t)a].vstems.empty());
    EXPECT_EQ(on.r.cv.fh.bbox[0], 0);
    EXPECT_EQ(on.r.cv.fh.bbox[3], 700);
    EXPECT_EQ(off.r.cv.fh.nblues, 0);
    EXPECT_TRUE(off.r.cv.glyphs[(size_t)a].vstems.empty());
    for (int k = 0; k < 4; ++k) EXPECT_EQ(off.r.cv.fh.bbox[k], off.r.fm.bbox[k]) << k;

    // "offonly" reaches x = 600 with width 500: widened by the margin.
    EXPECT_EQ(on.r.cv.glyphs[(size_t)oo].scaled_width, 500);
    const t1_glyph& w = wide.r.cv.glyphs[(size_t)oo];
    EXPECT_EQ(w.old_width, 500);
    EXPECT_GE(w.scaled_width, 610);
    EXPECT_LE(w.scaled_width, 660);

    // Reversal: A's first line after the moveto leaves in opposite
    // directions with and without -d r.
    auto first_step = [](const t1_glyph& g) {
        const t1_pathel* m = g.first;
        const t1_pathel* l = m ? m->next : nullptr;
        return l ? std::pair<int, int>(l->ix[2] - m->ix[2], l->iy[2] - m->iy[2]) : std::pair<int, int>(0, 0);
    };
    auto rev = first_step(on.r.cv.glyphs[(size_t)a]), kept = first_step(off.r.cv.glyphs[(size_t)a]);
    EXPECT_EQ(kept, (std::pair<int, int>(0, 700)));  // as drawn: up the left side
    EXPECT_EQ(rev, (std::pair<int, int>(390, 0)));
}

// The bytes of a fixture, or of a copy changed by the caller.
std::vector<uint8_t> fixture_bytes(const char* name)
{
    std::vector<uint8_t> img;
    FILE* f = fopen(fixture_path(name).c_str(), "rb");
    if (!f) return img;
    int c;
    while ((c = fgetc(f)) != EOF) img.push_back((uint8_t)c);
    fclose(f);
    return img;
}

// A whole conversion of the image through t1_convert_args.
struct converted {
    std::string name, program, side;
    converted(const std::string& args, const std::vector<uint8_t>& img, const char* lang = nullptr)
    {
        FILE* f = tmpfile();
        if (!f) return;
        fwrite(img.data(), 1, img.size(), f);
        fflush(f);
        rewind(f);
        name = t1_convert_args(split(args), lang, fileno(f), &program, &side);
        fclose(f);
    }
    // The eexec part decrypted.
    std::string private_part() const
    {
        size_t e = program.find("currentfile eexec\n");
        size_t z = program.find(std::string(64, '0'));
        if (e == std::string::npos || z == std::string::npos) return "";
        std::string hex;
        for (size_t i = e + 18; i < z; ++i)
            if (program[i] != '\n') hex += program[i];
        std::string plain;
        uint16_t key = 55665;
        for (size_t i = 0; i + 1 < hex.size(); i += 2) {
            uint8_t c = (uint8_t)std::stoi(hex.substr(i, 2), nullptr, 16);
            plain += (char)(c ^ (key >> 8));
            key = (uint16_t)((c + key) * 52845u + 22719u);
        }
        return plain;
    }
};

std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> v;
    size_t p = 0;
    while (p < text.size()) {
        size_t q = text.find('\n', p);
        if (q == std::string::npos) q = text.size();
        v.push_back(text.substr(p, q - p));
        p = q + 1;
    }
    return v;
}

bool has_line(const std::string& text, const std::string& line)
{
    for (const std::string& l : lines_of(text))
        if (l == line) return true;
    return false;
}

// The metrics file: header from the font's metrics, a line for every code
// that holds a used glyph, the kerning pairs of both subtables (the zero
// pair left out), and the encoding file naming glyphs by number.
TEST(T1Driver, MetricsAndEncodingFiles)
{
    std::string base = temp_path("metrics");
    converted c("-G AE -l plane+0 font.ttf " + base, fixture_bytes("basic.ttf"));
    ASSERT_EQ(c.name, "DDFont-Pro");
    EXPECT_TRUE(c.side.empty());
    std::string afm = read_whole_file(base + ".afm"), enc = read_whole_file(base + ".enc");
    std::vector<std::string> head = lines_of(afm);
    ASSERT_GE(head.size(), 17u) << afm;
    const std::vector<std::string> expect_head = {
        "StartFontMetrics 4.1",
        "FontName DDFont-Pro-0",
        "FullName Test Sans Bold Italic",
        "Notice Notice [c] here",
        "EncodingScheme FontSpecific",
        "FamilyName Test Sans",
        "Weight Bold Italic",
        "Version Version 1.0",
    };
    for (size_t i = 0; i < expect_head.size(); ++i) EXPECT_EQ(head[i], expect_head[i]);
    for (const char* l : {"ItalicAngle 0.0", "Ascender 800", "Descender -200", "IsFixedPitch false",
                          "StartCharMetrics 256", "C 32 ; WX 250 ; N space ; B 0 0 0 0 ;",
                          "C 65 ; WX 600 ; N A ; B 10 0 400 700 ;", "C 66 ; WX 500 ; N .notdef ; B 0 0 0 0 ;",
                          "EndCharMetrics", "StartKernData", "StartKernPairs 2", "KPX A V -80", "KPX V A -40",
                          "EndKernPairs", "EndKernData"})
        EXPECT_TRUE(has_line(afm, l)) << l << "\n" << afm;
    EXPECT_EQ(head.back(), "EndFontMetrics");
    EXPECT_EQ(afm.find("KPX A A"), std::string::npos);

    std::vector<std::string> e = lines_of(enc);
    ASSERT_EQ(e.size(), 258u) << enc;
    EXPECT_EQ(e[0], "/DDFont-Pro-0Encoding [");
    EXPECT_EQ(e[1 + 0x41], "/index0x0003");
    EXPECT_EQ(e[1 + 0x42], "/.notdef");
    EXPECT_EQ(e[257], "] def");

    // Width correction moves the kerning values with the widened glyph's
    // width, and glyphs outside the encoding (with -a) are listed with
    // code -1, counted in StartCharMetrics.
    std::string wbase = temp_path("metrics-a");
    converted all("-a -G A -l plane+0 font.ttf " + wbase, fixture_bytes("basic.ttf"));
    ASSERT_EQ(all.name, "DDFont-Pro");
    std::string aafm = read_whole_file(wbase + ".afm");
    EXPECT_TRUE(has_line(aafm, "C -1 ; WX 500 ; N _b_6 ; B 0 0 100 100 ;")) << aafm;
    int outside = 0;
    for (const std::string& l : lines_of(aafm)) outside += l.rfind("C -1 ;", 0) == 0;
    EXPECT_TRUE(has_line(aafm, "StartCharMetrics " + std::to_string(256 + outside)));
    EXPECT_FALSE(has_line(aafm, "StartKernPairs 0"));
    EXPECT_EQ(read_whole_file(wbase + ".enc"), "");  // -G e is off by default
}

// With the output name "-" one stream goes to standard output: the
// metrics with -A or when -G a was the last switch turned on, else the
// encoding file for -G e; the font program then carries no charstrings.
// The in-process conversion writes no file at all.
TEST(T1Driver, OutputNameDashAndTheFixedVector)
{
    std::vector<uint8_t> img = fixture_bytes("basic.ttf");
    converted a("-A -l plane+0 font.ttf -", img);
    ASSERT_EQ(a.name, "DDFont-Pro");
    EXPECT_EQ(a.side.rfind("StartFontMetrics 4.1\n", 0), 0u);
    EXPECT_EQ(a.program.find("/CharStrings"), std::string::npos);
    std::string ap = a.private_part();
    EXPECT_NE(ap.find("/Subrs 5 array"), std::string::npos);

    converted e("-G aE -l plane+0 font.ttf -", img);
    EXPECT_EQ(e.side.rfind("/DDFont-Pro-0Encoding [\n", 0), 0u);

    converted f("-G ae -l plane+0 font.ttf -", img);
    EXPECT_TRUE(f.side.empty());
    EXPECT_NE(f.private_part().find("/CharStrings"), std::string::npos);

    std::string prog;
    FILE* tf = tmpfile();
    ASSERT_NE(tf, nullptr);
    fwrite(img.data(), 1, img.size(), tf);
    fflush(tf);
    rewind(tf);
    EXPECT_EQ(t1_convert_font(0, fileno(tf), &prog), "DDFont-Pro");
    fclose(tf);
    EXPECT_EQ(read_whole_file("font.afm"), "");
    EXPECT_EQ(read_whole_file("font.enc"), "");
}

// -O v reaches the bitmap tracer for one conversion only.
TEST(T1Driver, VectorisingIsSwitchedPerConversion)
{
    std::string base = temp_path("vec");
    for (const char* o : {"-O V ", ""}) {
        std::string program;
        std::string args = std::string("-p bdf -a ") + o + fixture_path("fixed.bdf") + " " + base;
        EXPECT_EQ(t1_convert_args(split(args), nullptr, -1, &program), "FixedBoldItalic") << o;
        EXPECT_NE(program.find("cleartomark"), std::string::npos);
    }
    // The dot's one pixel: a staircase starts at its top left corner, the
    // vectorised outline in the middle of its top edge (s = 62).
    for (const char* o : {"-O V", "-O v", ""}) {
        prepared p(std::string("-p bdf -l latin1 ") + o, "fixed.bdf");
        ASSERT_EQ(p.rc, 0);
        int32_t dot = p.r.enc[46];
        p.r.fe->glyph_path(dot, p.r.cv.glyphs);
        const t1_pathel* m = p.r.cv.glyphs[(size_t)dot].first;
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->fx[2], std::string(o) == "-O V" ? 31 : 0) << o;
    }
}

// A metrics file that cannot be written fails the conversion, and a
// refused font leaves no metrics file.
TEST(T1Driver, FailedConversionsLeaveNoFiles)
{
    std::vector<uint8_t> img = fixture_bytes("basic.ttf");
    converted nodir("-G A -l plane+0 font.ttf " + temp_path("no/such/dir/out"), img);
    EXPECT_EQ(nodir.name, "");
    EXPECT_TRUE(nodir.program.empty());

    std::vector<uint8_t> otto = img;
    memcpy(otto.data(), "OTTO", 4);
    std::string base = temp_path("refused");
    converted refused("-G AE -l plane+0 font.ttf " + base, otto);
    EXPECT_EQ(refused.name, "");
    std::string stem = "orvel_" + std::to_string(getpid()) + "_refused";
    EXPECT_EQ(count_temp_entries(stem), 0);
    EXPECT_EQ(count_temp_entries("." + stem), 0);

    // A metrics file that exists stays as it was when the encoding file
    // cannot be written (a folder has its name).
    std::string kept = write_temp_file("kept.afm", "old\n");
    std::string kbase = kept.substr(0, kept.size() - 4);
    ASSERT_EQ(mkdir((kbase + ".enc").c_str(), 0700), 0);
    converted half("-G AE -l plane+0 font.ttf " + kbase, img);
    EXPECT_EQ(half.name, "");
    EXPECT_EQ(read_whole_file(kept), "old\n");
    rmdir((kbase + ".enc").c_str());
}

}  // namespace t1_driver_test

namespace t1_driver_test {

size_t table_at(const std::vector<uint8_t>& img, const char* tag)
{
    size_t n = (size_t)(img[4] << 8 | img[5]);
    for (size_t i = 0; i < n; ++i)
        if (memcmp(img.data() + 12 + 16 * i, tag, 4) == 0) {
            const uint8_t* o = img.data() + 12 + 16 * i + 8;
            return (size_t)o[0] << 24 | (size_t)o[1] << 16 | (size_t)o[2] << 8 | o[3];
        }
    return 0;
}

void put16(std::vector<uint8_t>& img, size_t at, uint16_t v)
{
    img[at] = (uint8_t)(v >> 8);
    img[at + 1] = (uint8_t)v;
}

// basic.ttf changed through its post table: glyph k takes the name of
// post index idx (a Macintosh standard name below 258).
std::vector<uint8_t> renamed(int glyph, uint16_t idx)
{
    std::vector<uint8_t> img = fixture_bytes("basic.ttf");
    put16(img, table_at(img, "post") + 34 + 2 * (size_t)glyph, idx);
    return img;
}

std::vector<uint8_t> with_italic_angle(int16_t degrees)
{
    std::vector<uint8_t> img = fixture_bytes("basic.ttf");
    size_t post = table_at(img, "post");
    put16(img, post + 4, (uint16_t)degrees);
    put16(img, post + 6, 0);
    return img;
}

// Every name record in a language the reader does not take.
std::vector<uint8_t> without_names()
{
    std::vector<uint8_t> img = fixture_bytes("basic.ttf");
    size_t name = table_at(img, "name");
    size_t count = (size_t)(img[name + 2] << 8 | img[name + 3]);
    for (size_t i = 0; i < count; ++i) put16(img, name + 6 + 12 * i + 4, 0x0407);
    return img;
}

// The glyph names and font-wide entries a whole conversion writes: the
// PostScript name and what the font defines itself as, names the glyphs
// get (invalid, repeated, glyph 1), the italic angle and ForceBold.
TEST(T1Driver, NamesThroughTheWholeConversion)
{
    std::vector<uint8_t> basic = fixture_bytes("basic.ttf");
    struct {
        const char* what;
        std::vector<uint8_t> img;
        const char* args;
        const char* name;
        std::vector<std::string> clear, priv, not_priv;
    } cases[] = {
        {"basic", basic, "-a -l plane+0 font.ttf -", "DDFont-Pro",
         {"%!PS-AdobeFont-1.0: DDFont-Pro Notice [c] here", "/FontName /DDFont-Pro-0 def",
          "/ItalicAngle 0.000000 def", "/Weight (Bold Italic) readonly def", "dup 65 /A put", "dup 66 /.notdef put"},
         {"/ForceBold true def", "/_b_6 ", "/A.alt ", "/.null ", "/.notdef "},
         {"/1stglyph "}},
        {"no ForceBold guess", basic, "-f -l plane+0 font.ttf -", "DDFont-Pro", {}, {"/Subrs 5 array"},
         {"/ForceBold"}},
        {"second A", renamed(7, 36), "-a -l plane+0 font.ttf -", "DDFont-Pro", {"dup 65 /A put"}, {"/_d_7 ", "/A "},
         {"/A.alt "}},
        {"glyph 1 a real name", renamed(1, 2), "-a -l plane+0 font.ttf -", "DDFont-Pro", {}, {"/.null "},
         {"/nonmarkingreturn "}},
        {"no names", without_names(), "-l plane+0 font.ttf -", "Unknown", {"/FontName /Unknown-0 def"}, {}, {}},
        {"italic -50", with_italic_angle(-50), "-l plane+0 font.ttf -", "DDFont-Pro",
         {"/ItalicAngle 0.000000 def"}, {}, {}},
        {"italic -12", with_italic_angle(-12), "-l plane+0 font.ttf -", "DDFont-Pro",
         {"/ItalicAngle -12.000000 def"}, {}, {}},
        {"Semibold", fixture_bytes("post3.ttf"), "-l plane+0 font.ttf -", "Plain-Semibold",
         {"/Weight (Semibold) readonly def", "dup 32 /space put", "dup 65 /A put", "dup 233 /eacute put"},
         {"/ForceBold false def"}, {}},
    };
    for (auto& c : cases) {
        converted v(c.args, c.img);
        ASSERT_EQ(v.name, c.name) << c.what;
        std::string clear = v.program.substr(0, v.program.find("currentfile eexec"));
        std::string priv = v.private_part();
        for (const std::string& l : c.clear) EXPECT_TRUE(has_line(clear, l)) << c.what << ": " << l;
        for (const std::string& l : c.priv) EXPECT_NE(priv.find(l), std::string::npos) << c.what << ": " << l;
        for (const std::string& l : c.not_priv) EXPECT_EQ(priv.find(l), std::string::npos) << c.what << ": " << l;
    }
}

}  // namespace t1_driver_test

namespace t1_driver_test {

// A glyph's charstring read back from a decrypted private part and run:
// its contours as on-curve points, with the count of curves.
struct drawn {
    std::vector<std::vector<std::pair<int, int>>> contours;
    int curves = 0;
    bool found = false;
    double area(size_t k) const
    {
        double a = 0;
        const auto& c = contours[k];
        for (size_t i = 0; i < c.size(); ++i) {
            const auto& p = c[i];
            const auto& q = c[(i + 1) % c.size()];
            a += (double)p.first * q.second - (double)q.first * p.second;
        }
        return a / 2;
    }
};

drawn run_charstring(const std::string& priv, const std::string& glyph)
{
    drawn d;
    size_t at = priv.find("/" + glyph + " ");
    if (at == std::string::npos) return d;
    at += glyph.size() + 2;
    int n = std::atoi(priv.c_str() + at);
    at = priv.find(" RD ", at) + 4;
    std::vector<uint8_t> b;
    uint16_t key = 4330;
    for (int i = 0; i < n && at + (size_t)i < priv.size(); ++i) {
        uint8_t c = (uint8_t)priv[at + (size_t)i];
        b.push_back((uint8_t)(c ^ (key >> 8)));
        key = (uint16_t)((c + key) * 52845u + 22719u);
    }
    d.found = true;
    std::vector<int> st;
    int x = 0, y = 0;
    auto to = [&](int dx, int dy) {
        x += dx, y += dy;
        d.contours.back().emplace_back(x, y);
    };
    for (size_t i = 4; i < b.size(); ++i) {
        int v = b[i];
        if (v >= 32) {
            if (v <= 246) st.push_back(v - 139);
            else if (v <= 250) st.push_back((v - 247) * 256 + b[++i] + 108);
            else if (v <= 254) st.push_back(-(v - 251) * 256 - b[++i] - 108);
            else {
                uint32_t u = 0;
                for (int k = 0; k < 4; ++k) u = u << 8 | b[++i];
                st.push_back((int32_t)u);
            }
            continue;
        }
        auto arg = [&](size_t k) { return st.size() > k ? st[k] : 0; };
        switch (v) {
        case 13: x = arg(0), y = 0; break;                                      // hsbw
        case 21: d.contours.emplace_back(), x += arg(0), y += arg(1); break;      // rmoveto
        case 22: d.contours.emplace_back(), x += arg(0); break;                   // hmoveto
        case 4: d.contours.emplace_back(), y += arg(0); break;                    // vmoveto
        case 5: to(arg(0), arg(1)); break;                                        // rlineto
        case 6: to(arg(0), 0); break;                                             // hlineto
        case 7: to(0, arg(0)); break;                                             // vlineto
        case 8: to(arg(0) + arg(2) + arg(4), arg(1) + arg(3) + arg(5)), ++d.curves; break;  // rrcurveto
        case 30: to(arg(1) + arg(3), arg(0) + arg(2)), ++d.curves; break;         // vhcurveto
        case 31: to(arg(0) + arg(1), arg(2) + arg(3)), ++d.curves; break;         // hvcurveto
        case 12: ++i; break;                                                      // escapes: no drawing here
        default: break;                                                           // hints, closepath, subrs
        }
        st.clear();
    }
    for (auto& c : d.contours)
        if (c.size() > 1 && c.front() == c.back()) c.pop_back();
    return d;
}

// What the TrueType reader draws, seen in the converted font: two
// consecutive off-curve points make one curve, the innermost of 21 nested
// composites draws nothing, a component mirrored in x keeps the travel of
// the glyph it mirrors; a symbol map fills 0x20 to 0xFF (glyph 1, at 0x20,
// is ".null" as in every converted font).
TEST(T1Driver, ReaderResultsInTheFontProgram)
{
    converted rough("-a -s -l plane+0 font.ttf -", fixture_bytes("basic.ttf"));
    converted dflt("-a -l plane+0 font.ttf -", fixture_bytes("basic.ttf"));
    ASSERT_EQ(rough.name, "DDFont-Pro");
    std::string rp = rough.private_part(), dp = dflt.private_part();
    drawn offtwo = run_charstring(rp, "offtwo");
    ASSERT_TRUE(offtwo.found);
    EXPECT_EQ(offtwo.curves, 1);
    EXPECT_EQ(run_charstring(dp, "offtwo").curves, 2);  // smoothing splits it at its top

    drawn deep20 = run_charstring(dp, "deep20"), deep21 = run_charstring(dp, "deep21");
    ASSERT_TRUE(deep21.found);
    EXPECT_EQ(deep20.contours.size(), 1u);
    EXPECT_TRUE(deep21.contours.empty());

    drawn a = run_charstring(dp, "A"), m = run_charstring(dp, "mirror");
    ASSERT_EQ(a.contours.size(), 1u);
    ASSERT_EQ(m.contours.size(), 1u);
    EXPECT_EQ(a.area(0) > 0, m.area(0) > 0);
    EXPECT_DOUBLE_EQ(a.area(0), m.area(0));
    int xmin = 9999, xmax = -9999;
    for (auto& p : m.contours[0]) xmin = std::min(xmin, p.first), xmax = std::max(xmax, p.first);
    EXPECT_EQ(xmin, 100);
    EXPECT_EQ(xmax, 490);

    converted sym("-l plane+0 font.ttf -", fixture_bytes("symbol.ttf"));
    ASSERT_NE(sym.name, "");
    EXPECT_TRUE(has_line(sym.program, "dup 31 /.notdef put"));
    EXPECT_TRUE(has_line(sym.program, "dup 32 /.null put"));  // glyph 1, whatever its name
    char line[32];
    for (int c = 0x21; c <= 0xFF; ++c) {
        snprintf(line, sizeof line, "dup %d /s%02X put", c, c);
        ASSERT_TRUE(has_line(sym.program, line)) << line;
    }
}

}  // namespace t1_driver_test
