// Encoding maps: selection by name and by LANG, the built-in tables where
// they depart from their standards, the plane map and map files.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "font/t1_maps.h"
#include "support/temp_files.h"

namespace t1_maps_test {

// A map state for one case. The state belongs to the object, but the forced platform and encoding
// pair is shared by the whole program, so the destructor clears it; otherwise a pair forced in one
// case would still hold in the next.
struct fresh {
    std::unique_ptr<t1_map_state> st = std::make_unique<t1_map_state>();
    fresh() { t1_maps_reset(*st); }
    ~fresh() { t1_forced_cmap() = t1_cmap_force{}; }
    int run(const char* name, const std::string& arg, bool explicit_map = true)
    {
        const t1_language* l = t1_find_language(name);
        // -99 keeps an unknown map name apart from the -1 of a map that fails to run.
        if (!l) return -99;
        st->explicit_map = explicit_map;
        return t1_map_run(*l, 0, arg, *st);
    }
    int32_t at(int c) const { return st->map.uni[c]; }
};

TEST(T1Maps, SelectionByLocale)
{
    // A locale may carry a country and charset after the part that matches, and a map's own name
    // works as well, even with a tail ("cyrillic-anything"). A null want means no map is chosen.
    struct { const char* lang; const char* want; } cases[] = {
        {"de_DE.UTF-8", "latin1"}, {"cyrillic-anything", "cyrillic"}, {"ru_RU.KOI8-R", "cyrillic"},
        {"tr_TR", "latin5"}, {"lv_LV", "latin4"}, {"plane", "plane"}, {"ja_JP", nullptr}, {"C", nullptr},
    };
    for (auto& c : cases) {
        const t1_language* l = t1_language_for_locale(c.lang);
        if (!c.want) EXPECT_EQ(l, nullptr) << c.lang;
        else ASSERT_NE(l, nullptr) << c.lang;
        // A failed EXPECT_EQ does not end the loop, so the name is read only when both pointers
        // are set.
        if (l && c.want) EXPECT_STREQ(l->name, c.want) << c.lang;
    }
    // A shared beginning is not enough here: "latin" starts several map names and finds none of
    // them.
    EXPECT_EQ(t1_find_language("latin"), nullptr);
    EXPECT_EQ(t1_language_for_locale(nullptr), nullptr);
}

TEST(T1Maps, BuiltInTables)
{
    // -1 marks a code without a character. The latin1 rows take the euro at 0x80 as Windows code
    // page 1252 does, yet 0x8D, undefined there, maps to itself while 0x81 stays empty.
    struct { const char* map; int code; int32_t uni; } cases[] = {
        {"latin1", 0x41, 0x41},     {"latin1", 0x80, 0x20AC},   {"latin1", 0x81, -1},
        {"latin1", 0x8D, 0x8D},     {"latin1", 0x9D, 0x9D},     {"latin1", 0xE9, 0xE9},
        {"latin2", 0x7E, 0x7E},     {"latin2", 0x7F, -1},       {"latin2", 0x9F, -1},
        {"latin2", 0xA1, 0x104},    {"latin4", 0x84, -1},       {"latin4", 0x9F, 0x178},
        {"latin4", 0xA1, 0x104},    {"latin5", 0x80, 0x80},     {"latin5", 0x8E, 0x8E},
        {"latin5", 0xD0, 0x11E},    {"cyrillic", 0x98, 0x2DC},  {"cyrillic", 0xC0, 0x410},
        {"adobestd", 0x27, 0x2019}, {"adobestd", 0x60, -1},     {"adobestd", 0x41, 0x41},
        {"adobestd", 0x90, -1},     {"adobestd", 0xA1, 0xA1},   {"adobestd", 0xA4, 0x2215},
        {"adobestd", 0xB0, -1},     {"adobestd", 0xFB, 0xDF},   {"adobestd", 0xFF, -1},
    };
    for (auto& c : cases) {
        // A new state for each row, so that no entry left by the previous table can satisfy the
        // check.
        fresh f;
        ASSERT_EQ(f.run(c.map, ""), 0);
        EXPECT_EQ(f.at(c.code), c.uni) << c.map << " " << c.code;
    }
    // The fallback initialiser of the Cyrillic rows is the Western map.
    fresh f;
    const t1_language* cy = t1_find_language("russian");
    // The second argument picks the initialiser: 0 gives U+0410 at 0xC0 (see the table above), 1
    // gives 0xC0 itself, and 2 does not exist and fails.
    ASSERT_EQ(t1_map_run(*cy, 1, "", *f.st), 0);
    EXPECT_EQ(f.at(0xC0), 0xC0);
    EXPECT_EQ(t1_map_run(*cy, 2, "", *f.st), -1);
}

TEST(T1Maps, AdobeStandardNames)
{
    // These codes agree with the adobestd table: 0x27 holds U+2019 and 0xFB holds U+00DF. A name
    // outside the encoding, such as eacute, gives -1, and so does a known name with a non-zero
    // last argument.
    EXPECT_EQ(t1_adobestd_code("quoteright", "", 0), 0x27);
    EXPECT_EQ(t1_adobestd_code("A", "", 0), 65);
    EXPECT_EQ(t1_adobestd_code("germandbls", "", 0), 0xFB);
    EXPECT_EQ(t1_adobestd_code(".notdef", "", 0), 0x7F);
    EXPECT_EQ(t1_adobestd_code("A", "", 1), -1);
    EXPECT_EQ(t1_adobestd_code("eacute", "", 0), -1);
}

TEST(T1Maps, PlaneMap)
{
    {
        fresh f;
        // The number is the high byte: code c becomes 0x1F * 256 + c, so the map runs from 0x1F00
        // to 0x1FFF. No pair is given, so the forced platform stays at -1.
        ASSERT_EQ(f.run("plane", "0x1F"), 0);
        EXPECT_EQ(f.at(0), 0x1F00);
        EXPECT_EQ(f.at(255), 0x1FFF);
        EXPECT_EQ(f.st->suffix, "-1F");
        EXPECT_EQ(t1_forced_cmap().platform, -1);
        EXPECT_EQ(t1_unicode_code(f.st->map, 0x1F41), 0x41);
        // The reverse lookup goes by full Unicode value; 0x41 is not in this plane, although it is
        // a valid code.
        EXPECT_EQ(t1_unicode_code(f.st->map, 0x41), -1);
    }
    {
        fresh f;
        // The pair comes first and the plane last. Plane 0 maps each code to itself, and the
        // forced pair is not marked as Unicode.
        ASSERT_EQ(f.run("plane", "pid=3,eid=10,0"), 0);
        EXPECT_EQ(t1_forced_cmap().platform, 3);
        EXPECT_EQ(t1_forced_cmap().encoding, 10);
        EXPECT_FALSE(t1_forced_cmap().unicode);
        EXPECT_EQ(f.at(0x41), 0x41);
        EXPECT_EQ(f.st->suffix, "-0");
    }
    for (const char* bad : {"pid=3", "", "abc", "0xZ"}) {
        fresh f;
        EXPECT_EQ(f.run("plane", bad), -1) << bad;
    }
    fresh f;  // not chosen by the user: nothing happens
    // The call still succeeds, but the map stays empty.
    EXPECT_EQ(f.run("plane", "0x1F", false), 0);
    EXPECT_EQ(f.at(0x41), -1);
}

TEST(T1Maps, MapFiles)
{
    // The id line stands before the first section and holds for the whole file. In section 7, "at
    // 0" sets the position and 32-126 fills 126 - 32 + 1 = 95 codes, 0 to 94. The "=" and "!"
    // lines then set single codes in hexadecimal, "!" with a glyph name; code 0x41, which the
    // range had set to 32 + 65 = 0x61, becomes U+0041.
    std::string path = write_temp_file("map.txt",
                                       "id 3 1\n"
                                       "plane other\n"
                                       " =41 U+0391\n"
                                       "plane 7\n"
                                       "at 0\n"
                                       "32-126\n"
                                       " !41 U+0041 Aring\n"
                                       " =300 U+1234\n"
                                       "plane later\n"
                                       " =42 U+9999\n");
    fresh f;
    // The part after the plus sign selects the section.
    ASSERT_EQ(t1_map_run(t1_mapfile_language, 0, path + "+7", *f.st), 0);
    EXPECT_EQ(f.at(0), 0x20);
    EXPECT_EQ(f.at(94), 0x7E);
    EXPECT_EQ(f.at(95), -1);
    EXPECT_EQ(f.at(0x41), 0x41);
    EXPECT_EQ(f.st->forced_names[0x41], "Aring");
    EXPECT_EQ(f.at(0x42), 0x62);  // the later section is not read
    EXPECT_EQ(f.at(0x300), 0x1234);
    // One past the highest code set, 0x300.
    EXPECT_EQ(f.st->map.count, 0x301);
    EXPECT_EQ(f.st->suffix, "-7");
    EXPECT_EQ(f.st->sample_code, 65);
    // The shared pair has to be checked here, before the cases below: each of their states clears
    // it when it goes out of scope.
    EXPECT_EQ(t1_forced_cmap().platform, 3);  // before any section
    EXPECT_TRUE(t1_forced_cmap().unicode);

    struct { const char* what; std::string text; std::string opts; } bad[] = {
        {"section asked, absent", "plane 1\n =41 U+0041\n", "+2"},
        {"sections, none asked", "plane 1\n", ""},
        {"position past 255", "at 256\n", ""},
        {"range past 255", "at 250\n1-10\n", ""},
        {"dash without end", "1-\n", ""},
    };
    for (auto& b : bad) {
        fresh g;
        std::string p = write_temp_file("bad.txt", b.text);
        EXPECT_EQ(t1_map_run(t1_mapfile_language, 0, p + b.opts, *g.st), -1) << b.what;
    }
    fresh g;
    EXPECT_EQ(t1_map_run(t1_mapfile_language, 0, temp_path("none.txt"), *g.st), -1);
    // A pair in the argument wins over the file's id line.
    fresh h;
    ASSERT_EQ(t1_map_run(t1_mapfile_language, 0, path + "+pid=1,eid=0,7", *h.st), 0);
    EXPECT_EQ(t1_forced_cmap().platform, 1);
    EXPECT_EQ(h.st->suffix, "-7");
}

}  // namespace t1_maps_test
