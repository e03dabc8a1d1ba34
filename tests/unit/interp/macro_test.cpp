#include <gtest/gtest.h>

#include "support/temp_files.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/memory.h"
#include "core/object_store.h"
#include "core/settings.h"
#include "interp/dispatch.h"
#include "interp/macro.h"
#include "interp_fixture.h"

namespace {

// Whether text has the shape of pattern: 9 a digit, A an upper-case
// letter, a a lower-case letter, Z a digit or an upper-case letter, ? any
// character; other characters stand for themselves.
bool shaped(const std::string& text, const std::string& pattern)
{
    if (text.size() != pattern.size()) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool digit = c >= '0' && c <= '9', upper = c >= 'A' && c <= 'Z', lower = c >= 'a' && c <= 'z';
        switch (pattern[i]) {
        case '9': if (!digit) return false; break;
        case 'A': if (!upper) return false; break;
        case 'a': if (!lower) return false; break;
        case 'Z': if (!digit && !upper) return false; break;
        case '?': break;
        default: if (c != pattern[i]) return false;
        }
    }
    return true;
}

// Every test starts with no global and no top-level local macro.
class Macros : public InterpTest {
protected:
    void SetUp() override
    {
        InterpTest::SetUp();
        clear();
        saved_version_ = set_version;
    }
    void TearDown() override
    {
        set_version = saved_version_;
        mac_level = 0;
        clear();
        InterpTest::TearDown();
    }
    static void clear()
    {
        obj_free_type(OBJ_GLOBAL_MACRO);
        for (int level = 0; level < 3; ++level) obj_free_type(OBJ_LOCAL_MACRO_BASE + level);
    }
    // The line after expansion; rc receives the expansion's code.
    std::string expand(const std::string& in, int32_t* rc = nullptr)
    {
        cmd_line_set(in.c_str());
        const int32_t r = mac_expand_line();
        if (rc) *rc = r;
        return cmd_line;
    }
    static std::string value(const char* name)
    {
        const char* v = mac_find(name);
        return v ? v : "<undefined>";
    }
    int16_t saved_version_ = 1420;
};

// ---- Expansion ---------------------------------------------------------------------

TEST_F(Macros, ExpandsReferencesOfEveryForm)
{
    mac_set("a", "A");
    mac_set("ab", "AB");
    mac_set("p", "a");
    mac_set("self", "$a and `x'");
    mac_set_empty("empty");
    mac_set("S_DATE", "set by the user");
    mac_set("_x", "lx");
    mac_set("_v", "b");
    mac_set("_n", "x");
    mac_set("_y", "`x'");
    mac_set("_1", "one");
    mac_set("_2", "two");
    mac_set("_4", "four");
    mac_set("\xc3\xa9t\xc3\xa9", "summer");
    mac_set("_\xc3\xa9", "e");
    const struct {
        int16_t version;
        const char* in;
        const char* out;
    } cases[] = {
        {1420, "di $a", "di A"},
        {1420, "di $a$ab", "di AAB"},
        {1420, "di ${a}b", "di Ab"},
        {1420, "di ${}", "di "},
        {1420, "di ${a", "di ${a"},
        {1420, "di ${a`v'}", "di AB"},
        {1420, "di $1", "di $1"},
        {1420, "di $", "di $"},
        {1420, "di $nosuch.", "di ."},
        {1420, "di [$empty]", "di []"},
        {1420, "di $$p", "di A"},
        {1420, "di $`v'", "di "},
        {1420, "di $self", "di A and lx"},
        {1420, "di `x'", "di lx"},
        {1420, "di $\xc3\xa9t\xc3\xa9! `\xc3\xa9'", "di summer! e"},
        {1420, "di `x y'", "di lx"},
        {1420, "di `nosuch'", "di "},
        {1420, "di `1'", "di one"},
        {1420, "di `*'", "di one two"},
        {1420, "di $_x", "di lx"},
        {1420, "di $_*", "di one two"},
        {1420, "di ``n''", "di lx"},
        {1420, "di `y'", "di lx"},
        {1420, "di `macval(y)'", "di `x'"},
        {1420, "di `macval(y)'`x'", "di `x'lx"},
        {1420, "di `\"abc\"'", "di `\"abc\"'"},
        {1420, "di `abc", "di `abc"},
        {1420, "di `a `x'", "di `a lx"},
        {1420, "di `(x)'", "di `(x)'"},
        {1420, "di `+x'", "di "},
        {1420, "di `++'", "di `++'"},
        {1420, "di `=2+2'", "di 4"},
        {1420, "di `=1/0'", "di ."},
        {1420, "di `c(macrolen)'", "di 51800"},
        {1420, "di `nosuchfn(1)'", "di "},
        {1420, "di \\$a \\`x'", "di $a `x'"},
        {1420, "di \\\\$a", "di \\A"},
        {899, "di \\\\$a", "di \\A"},
        {1420, "di \\\\a", "di \\\\a"},
        {899, "di \\\\a", "di \\a"},
        {1420, "di %a", "di %a"},
        {310, "di %a `x'", "di %a lx"},
        {310, "di %a `abc", "di A abc"},
        {310, "di $a %a", "di A %a"},
        {1420, "di $S_DATE", "di <date>"},
    };
    for (const auto& c : cases) {
        set_version = c.version;
        int32_t rc = -1;
        std::string got = expand(c.in, &rc);
        EXPECT_EQ(rc, 0) << c.in;
        if (strcmp(c.out, "di <date>") == 0)
            EXPECT_TRUE(shaped(got, "di ?9 Aaa 9999")) << got;
        else
            EXPECT_EQ(got, c.out) << c.in << " at version " << c.version;
    }
    EXPECT_EQ(capture_->text(), "");
}

TEST_F(Macros, NamesHaveAtMostEightCharactersUnderOldVersions)
{
    mac_set("abcdefgh", "8");
    mac_set("abcdefghi", "9");
    set_version = 699;
    EXPECT_EQ(expand("di $abcdefghi"), "di 8i");
    set_version = 1420;
    EXPECT_EQ(expand("di $abcdefghi"), "di 9");
}

TEST_F(Macros, CountersGiveTheOldOrTheNewValue)
{
    mac_set("_i", "5");
    EXPECT_EQ(expand("di `i++' `i'"), "di 5 6");
    EXPECT_EQ(expand("di `++i' `i'"), "di 7 7");
    EXPECT_EQ(expand("di `i--' `--i'"), "di 7 5");
    mac_set("_k", "9");
    EXPECT_EQ(expand("di `++k'"), "di 10");
    EXPECT_EQ(value("_k"), "10");
    EXPECT_EQ(capture_->text(), "");
}

TEST_F(Macros, AFailedCounterIsReplacedByNothingAndTheCommandRuns)
{
    EXPECT_EQ(run("local j x`++nosuch'y"), "local macro `nosuch' not found\n");
    EXPECT_EQ(cmd_rc, 0);
    EXPECT_EQ(value("_j"), "xy");
    mac_set("_t", "abc");
    EXPECT_EQ(run("local j `t++'"), "type mismatch\n");
    EXPECT_EQ(value("_t"), "abc");
}

TEST_F(Macros, PositionalListStopsAtTheFirstGap)
{
    mac_set("_1", "a b");
    mac_set("_2", "c");
    mac_set("_4", "d");
    EXPECT_EQ(expand("x `*' y"), "x a b c y");
    mac_drop("_1");
    EXPECT_EQ(expand("x `*' y"), "x  y");
}

TEST_F(Macros, AReferenceMayChainThroughTwentyOthersAtOnePlace)
{
    // c0 holds `c1', c1 holds `c2' ... : each step replaces at the same place.
    auto chain = [](int n) {
        char name[16], val[16];
        for (int k = 0; k < n; ++k) {
            snprintf(name, sizeof name, "_c%d", k);
            snprintf(val, sizeof val, "`c%d'", k + 1);
            mac_set(name, val);
        }
        snprintf(name, sizeof name, "_c%d", n);
        mac_set(name, "end");
    };
    chain(19);  // 20 replacements
    int32_t rc = -1;
    EXPECT_EQ(expand("di `c0'", &rc), "di end");
    EXPECT_EQ(rc, 0);
    chain(20);  // 21 replacements
    expand("di `c0'", &rc);
    EXPECT_EQ(rc, 920);
    EXPECT_EQ(capture_->text().rfind("macro substitution results in line that is too long\n", 0), 0u);
}

TEST_F(Macros, TheExpandedLineMustStayBelowTheLineLength)
{
    const std::string longest(static_cast<size_t>(cmd_line_max - 1), 'v');
    mac_set("_x", longest.c_str());
    int32_t rc = -1;
    EXPECT_EQ(expand("`x'", &rc), longest);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(capture_->text(), "");

    mac_set("_x", (longest + "v").c_str());
    EXPECT_EQ(expand("`x'", &rc), "`x'");
    EXPECT_EQ(rc, 920);
    const std::string msg = capture_->text();
    EXPECT_EQ(msg.rfind("macro substitution results in line that is too long\n"
                        "    The line resulting from substituting macros would be longer than allowed.\n"
                        "    The maximum allowed length is 51,816 characters, which is calculated on\n",
                        0),
              0u)
        << msg;
    EXPECT_NE(msg.find("length, which is currently 51,800 characters."), std::string::npos) << msg;

    // The replacements made before the failure stay.
    mac_set("_y", "short");
    expand("`y' `x'", &rc);
    EXPECT_EQ(rc, 920);
    EXPECT_EQ(std::string(cmd_line), "short `x'");
}

TEST_F(Macros, NestingIsBoundedOnlyByTheLine)
{
    mac_set("_x", "x");
    const int depth = 5000;
    const std::string line = std::string(depth, '`') + "x" + std::string(depth, '\'');
    int32_t rc = -1;
    EXPECT_EQ(expand(line, &rc), "x");
    EXPECT_EQ(rc, 0);
}

TEST_F(Macros, NothingIsExpandedInSkipMode)
{
    mac_set("a", "A");
    cmd_executing = 0;
    EXPECT_EQ(expand("di $a"), "di $a");
    cmd_executing = 1;
}

// ---- The store and the scratch pool -----------------------------------------------------

TEST_F(Macros, StoreOperations)
{
    EXPECT_EQ(mac_set("g", "global"), 0);
    EXPECT_EQ(mac_set("_l", "local"), 0);
    EXPECT_EQ(obj_find("_l", OBJ_LOCAL_MACRO_BASE, nullptr), mac_find("_l"));
    int32_t len = 0;
    EXPECT_STREQ(mac_find_len("g", &len), "global");
    EXPECT_EQ(len, 7);
    char buf[8];
    EXPECT_STREQ(mac_get_n("g", buf, 4), "glo");
    EXPECT_STREQ(mac_get_n("nosuch", buf, 4), "");

    mac_set("g", "");
    EXPECT_EQ(mac_find("g"), nullptr);
    EXPECT_EQ(mac_set_empty("e"), 0);
    EXPECT_STREQ(mac_find("e"), "");
    EXPECT_EQ(mac_set_compound("c", "a \"b\""), 0);
    EXPECT_EQ(value("c"), "`\"a \"b\"\"'");

    EXPECT_EQ(mac_set_caller("_up", "1"), 198);
    EXPECT_EQ(capture_->text(), "invalid syntax\n");
    mac_level = 1;
    EXPECT_EQ(mac_set_caller("_up", "1"), 0);
    EXPECT_EQ(mac_find("_up"), nullptr);
    mac_level = 0;
    EXPECT_EQ(value("_up"), "1");

    // Globals first, then the locals of the current level.
    char name[OBJ_NAME_MAX + 2];
    std::string order;
    for (const char* p = mac_next(nullptr, name); p; p = mac_next(p, name)) order += std::string(name) + " ";
    EXPECT_EQ(order, "c e _up _l ");
}

TEST_F(Macros, ScratchBuffersAreLentInStackOrder)
{
    char* mark = mac_scratch_mark();
    char* a = mac_scratch_alloc(100);
    char* b = mac_scratch_line();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_GE(b, a + 100);
    mac_scratch_release(a);
    EXPECT_EQ(mac_scratch_alloc(10), a);
    mac_scratch_release(mark);
    int64_t size = 0;
    ASSERT_EQ(mac_scratch_init(&size), 0);
    EXPECT_EQ(size, 271200);
    EXPECT_EQ(mac_scratch_alloc(size + 1), nullptr);
    EXPECT_EQ(capture_->text(), "unexpectedly out of memory\n");
    EXPECT_EQ(mac_scratch_mark(), mark);
}

TEST_F(Macros, NowTextFormats)
{
    char buf[16];
    EXPECT_TRUE(shaped(mac_now_text(buf, 1), "99:99:99")) << buf;
    EXPECT_TRUE(shaped(mac_now_text(buf, 0), "?9 Aaa 9999")) << buf;
}

// ---- The commands --------------------------------------------------------------------------

TEST_F(Macros, MalformedCommandsFail)
{
    mac_set("_i", "1");
    mac_set("_s", "abc");
    const struct {
        const char* line;
        const char* out;
    } cases[] = {
        {"local", "invalid syntax\nr(198);\n"},
        {"local +", "invalid syntax\nr(198);\n"},
        {"local ++", "invalid syntax\nr(198);\n"},
        {"local +-i", "invalid syntax\nr(198);\n"},
        {"local ++i j", "invalid syntax\nr(198);\n"},
        {"global ++i", "invalid syntax\nr(198);\n"},
        {"local ++nosuch", "local macro `nosuch' not found\nr(111);\n"},
        {"local --s", "type mismatch\nr(109);\n"},
        {"global _x 1", "_x invalid name\nr(198);\n"},
        {"local a.b 1", "_a.b invalid name\nr(198);\n"},
        {"c_local y 1", "invalid syntax\nr(198);\n"},
        {"local x \"abc", "invalid syntax\nr(198);\n"},
        {"local x `\"abc\"", "invalid syntax\nr(198);\n"},
        {"local x : nosuchfunction", "nosuchfunction not allowed\nr(101);\n"},
        {"macro", "invalid syntax\nr(198);\n"},
        {"macro dro x", "invalid syntax\nr(198);\n"},
        {"macro list nosuch", "global macro $nosuch not found\nr(111);\n"},
        {"macro list _nosuch", "local macro `nosuch' not found\nr(111);\n"},
        {"macro list _all x", "invalid syntax\nr(198);\n"},
        {"macro list 1x", "1x invalid name\nr(198);\n"},
        {"macro drop", "invalid syntax\nr(198);\n"},
        {"macro drop a 1x", "1x invalid name\nr(198);\n"},
        {"macro shift -1", "invalid syntax\nr(198);\n"},
        {"macro shift 1 2", "invalid syntax\nr(198);\n"},
        {"tempvar a.b", "_a.b invalid name\nr(198);\n"},
        {"gettoken a", "invalid syntax\nr(198);\n"},
        {"gettoken a b c", "invalid syntax\nr(198);\n"},
        {"gettoken a : s extra", "extra not allowed\nr(101);\n"},
        {"gettoken (foo) a : s", "invalid syntax\nr(198);\n"},
        {"gettoken a : s, bogus", "option bogus not allowed\nr(198);\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(run(c.line), c.out) << c.line;
    EXPECT_EQ(run(("gettoken a : s, qed(" + std::string(32, 'q') + ")").c_str()),
              "local macro name " + std::string(32, 'q') + " too long\nr(198);\n");
    // A failed definition leaves the old value.
    EXPECT_EQ(value("_s"), "abc");
    EXPECT_EQ(value("_i"), "1");
}

TEST_F(Macros, DefiningMacros)
{
    const struct {
        const char* line;
        const char* name;
        const char* value;
    } cases[] = {
        {"local x \"a\" \"b\"", "_x", "a\" \"b"},
        {"local x   spaced   out   ", "_x", "spaced   out"},
        {"local x `\"say \"hi\"\"'", "_x", "say \"hi\""},
        {"local x = \"abc\"", "_x", "abc"},
        {"local x = 2+2", "_x", "4"},
        {"local x = 1/0", "_x", "."},
        {"local x = 1/3", "_x", ".3333333333333333"},
        {"local x = \"ab\" + \"cd\"", "_x", "abcd"},
        {"local 1 a", "_1", "a"},
        {"loc y 7", "_y", "7"},
        {"gl g hello", "g", "hello"},
        {"macro define _m 1", "_m", "1"},
        {"ma de g2 2", "g2", "2"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(run(c.line), "") << c.line;
        EXPECT_EQ(value(c.name), c.value) << c.line;
    }
    EXPECT_EQ(run("local x"), "");
    EXPECT_EQ(value("_x"), "<undefined>");
    EXPECT_EQ(run("local y \"\""), "");
    EXPECT_EQ(value("_y"), "<undefined>");
    EXPECT_EQ(run("local i 5"), "");
    EXPECT_EQ(run("local j `i++'"), "");
    EXPECT_EQ(value("_j"), "5");
    EXPECT_EQ(value("_i"), "6");
    EXPECT_EQ(run("local ++i"), "");
    EXPECT_EQ(value("_i"), "7");
    EXPECT_EQ(run("local --i"), "");
    EXPECT_EQ(value("_i"), "6");
}

TEST_F(Macros, TheCallerLocalIsSetOneLevelUp)
{
    mac_level = 1;
    EXPECT_EQ(run("c_local y 1"), "");
    EXPECT_EQ(value("_y"), "<undefined>");
    mac_level = 0;
    EXPECT_EQ(value("_y"), "1");
    mac_level = 1;
    EXPECT_EQ(run("c_local y"), "");
    mac_level = 0;
    EXPECT_EQ(value("_y"), "<undefined>");
}

TEST_F(Macros, ListingShowsValuesFromColumnSeventeen)
{
    mac_set("a", "1");
    mac_set("abcdefghijklmnop", "long name");
    mac_set("abcdefghijklmn", "fits");
    mac_set("_l", "local");
    EXPECT_EQ(run("macro list"),
              "abcdefghijklmn: fits\n"
              "abcdefghijklmnop:\n"
              "                long name\n"
              "a:              1\n"
              "_l:             local\n");
    EXPECT_EQ(run("macro dir"), run("macro list _all"));
    EXPECT_EQ(run("macro list _l a"), "_l:             local\na:              1\n");
}

TEST_F(Macros, DroppingMacros)
{
    for (const char* n : {"S_ADO", "S_OS", "S_FOO", "xa", "xb", "y", "_xa", "_z"}) mac_set(n, "v");
    EXPECT_EQ(run("macro drop S_*"), "");
    EXPECT_EQ(value("S_ADO"), "v");
    EXPECT_EQ(value("S_OS"), "v");
    EXPECT_EQ(value("S_FOO"), "<undefined>");
    EXPECT_EQ(run("macro drop x* nosuch"), "");
    EXPECT_EQ(value("xa") + value("xb") + value("y") + value("_xa"), "<undefined><undefined>vv");
    EXPECT_EQ(run("macro drop _x*"), "");
    EXPECT_EQ(value("_xa"), "<undefined>");
    mac_set("S_BAR", "v");
    EXPECT_EQ(run("macro drop _all"), "");
    EXPECT_EQ(value("y") + value("_z") + value("S_BAR") + value("S_ADO"), "<undefined><undefined>vv");
}

TEST_F(Macros, ShiftRenumbersThePositionalLocals)
{
    mac_set("_1", "a");
    mac_set("_2", "b");
    mac_set("_4", "d");
    EXPECT_EQ(run("macro shift"), "");
    EXPECT_EQ(value("_1") + value("_2") + value("_4"), "b<undefined>d");
    mac_set("_2", "c");
    mac_set("_3", "e");
    EXPECT_EQ(run("macro shift 2"), "");
    EXPECT_EQ(value("_1") + value("_2"), "ed");
    EXPECT_EQ(run("macro shift 0"), "");
    EXPECT_EQ(value("_1"), "e");
}

TEST_F(Macros, TemporaryNamesAndFiles)
{
    EXPECT_EQ(run("tempvar a b"), "");
    EXPECT_EQ(run("tempname c"), "");
    EXPECT_EQ(run("tempfile f"), "");
    EXPECT_TRUE(shaped(value("_a"), "__ZZZZZZ")) << value("_a");
    EXPECT_TRUE(shaped(value("_c"), "__ZZZZZZ")) << value("_c");
    EXPECT_NE(value("_a"), value("_b"));
    EXPECT_EQ(value("_a").substr(0, 7), value("_b").substr(0, 7));
    EXPECT_EQ(value("_f").rfind(std::string(tmpdir_path) + "/S", 0), 0u) << value("_f");
    EXPECT_EQ(run("tempvar"), "");
}

TEST_F(Macros, ArgsNamesThePositionalArguments)
{
    mac_set("_1", "first");
    mac_set("_b", "old");
    EXPECT_EQ(run("args a b"), "");
    EXPECT_EQ(value("_a"), "first");
    EXPECT_EQ(value("_b"), "<undefined>");
}

TEST_F(Macros, GettokenSplitsOffOneToken)
{
    mac_set("_line", "a b c");
    mac_set("_q", "\"x y\" z");
    mac_set("_p", "(x (y)) z");
    mac_set("_u", "(x [y) z");
    mac_set("_c", "k=v, rest");
    mac_set("g", "one two");
    const struct {
        const char* line;
        const char* names;  // the macros to show after the command
        const char* values;
    } cases[] = {
        {"gettoken first rest : line", "_first _rest _line", "a| b c|a b c"},
        {"gettoken line : line", "_line", "a"},
        {"gettoken (global) h (local) t : (global) g", "h _t", "one| two"},
        {"gettoken a b : q, qed(w)", "_a _b _w", "x y| z|1"},
        {"gettoken a b : q, quotes", "_a _b", "`\"x y\"'| z"},
        {"gettoken a b : p, match(m) bind", "_a _b _m", "x (y)| z|("},
        {"gettoken a b : p", "_a _b", "(x| (y)) z"},
        {"gettoken a b : c, parse(\",\")", "_a _b", "k=v|, rest"},
        {"gettoken a b : c, parse(\"=\") qed(w)", "_a _b _w", "k|=v, rest|0"},
        {"gettoken a b : nosuch", "_a _b", "<undefined>|<undefined>"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(run(c.line), "") << c.line;
        std::string got;
        char names[64];
        strcpy(names, c.names);
        for (char* n = strtok(names, " "); n; n = strtok(nullptr, " ")) got += (got.empty() ? "" : "|") + value(n);
        EXPECT_EQ(got, c.values) << c.line;
    }
    mac_set("_a", "old");
    EXPECT_EQ(run("gettoken a b : u, match(m) qed(w)"), "parentheses unbalanced\nr(132);\n");
    EXPECT_EQ(value("_a") + value("_w"), "<undefined>0");
}

TEST_F(Macros, ArgumentsOfADoFileAreItsPositionalLocals)
{
    const std::string path = temp_path("/macro_args.do");
    FILE* f = fopen(path.c_str(), "wb");
    fputs("args a b\nc_local got `a'|`b'|`0'\nc_local n `*'\n", f);
    fclose(f);
    run(("run " + path + " one").c_str());
    EXPECT_EQ(value("_got"), "one||one");
    EXPECT_EQ(value("_n"), "one");
    EXPECT_EQ(value("_a"), "<undefined>");
    remove(path.c_str());
}

}  // namespace
