/*
 * Tests macro expansion in the command line, the macro store, the scratch pool and the temporary
 * names and times built on them. Most tests set macros, load a line, expand it in place and
 * compare the line, the return code and the captured output. Names with a leading underscore are
 * local macros of the current level, so `x' reads _x, while other names are global. Version, macro
 * level and stored macros are process-wide state, which the fixture puts back around every test.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "core/memory.h"
#include "core/object_store.h"
#include "core/settings.h"
#include "core/temp_names.h"
#include "interp/exec/dispatch.h"
#include "interp/macro/macro.h"
#include "interp_fixture.h"

namespace {

// Whether text has the shape of pattern: 9 a digit, A an upper-case
// letter, a a lower-case letter, Z a digit or an upper-case letter, ? any
// character; other characters stand for themselves.
bool shaped(const std::string& text, const std::string& pattern)
{
    // Equal lengths keep pattern[i] in range in the loop below.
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
        // The object store is set up once per process, so macros left by earlier tests would still
        // be there.
        clear();
        saved_version_ = set_version;
    }
    void TearDown() override
    {
        set_version = saved_version_;
        // A test that stops while at a deeper level would otherwise pass that level on to the next
        // one.
        mac_level = 0;
        clear();
        InterpTest::TearDown();
    }
    static void clear()
    {
        obj_free_type(OBJ_GLOBAL_MACRO);
        // Locals are stored under one object type per level; levels 0 to 2 are cleared here.
        for (int level = 0; level < 3; ++level) obj_free_type(OBJ_LOCAL_MACRO_BASE + level);
    }
    // The line after expansion; rc receives the expansion's code.
    std::string expand(const std::string& in, int32_t* rc = nullptr)
    {
        // Expansion rewrites cmd_line itself, so after a failure the returned text shows how far
        // it got.
        exec_line_set(in.c_str());
        const int32_t r = mac_expand_line();
        if (rc) *rc = r;
        return cmd_line;
    }
    static std::string value(const char* name)
    {
        const char* v = mac_find(name);
        // The marker tells an undefined macro from one defined as empty.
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
    // The stored text keeps its references; they are expanded only when $self is used, giving "A
    // and lx".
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
    // Inner references are replaced first: with v holding b, ${a`v'} becomes ${ab} and then AB,
    // while $`v' becomes $b, which is undefined and leaves nothing. A macval reference inserts the
    // stored text without expanding it again, so y gives `x' rather than lx. Two backslashes
    // before a plain letter stay two at 1420 but become one at 899.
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
        // The preset -1 makes sure that the 0 checked below came from the expansion.
        int32_t rc = -1;
        std::string got = expand(c.in, &rc);
        EXPECT_EQ(rc, 0) << c.in;
        if (strcmp(c.out, "di <date>") == 0)
            EXPECT_TRUE(shaped(got, "di ?9 Aaa 9999")) << got;
        else
            EXPECT_EQ(got, c.out) << c.in << " at version " << c.version;
    }
    // Undefined names, unclosed references and 1/0 are all handled without printing a message.
    EXPECT_EQ(capture_->text(), "");
}

TEST_F(Macros, NamesHaveAtMostEightCharactersUnderOldVersions)
{
    mac_set("abcdefgh", "8");
    mac_set("abcdefghi", "9");
    set_version = 699;
    // Only abcdefgh is taken as the name, so its value 8 is followed by the leftover i.
    EXPECT_EQ(expand("di $abcdefghi"), "di 8i");
    set_version = 1420;
    EXPECT_EQ(expand("di $abcdefghi"), "di 9");
}

TEST_F(Macros, CountersGiveTheOldOrTheNewValue)
{
    mac_set("_i", "5");
    // References are handled from left to right, and each counter stores its new value at once.
    // From 5, `i++' gives 5 and stores 6; `++i' then gives 7; `i--' gives 7 and stores 6; `--i'
    // gives 5.
    EXPECT_EQ(expand("di `i++' `i'"), "di 5 6");
    EXPECT_EQ(expand("di `++i' `i'"), "di 7 7");
    EXPECT_EQ(expand("di `i--' `--i'"), "di 7 5");
    // Going from 9 to 10 checks a counter whose text grows by a digit.
    mac_set("_k", "9");
    EXPECT_EQ(expand("di `++k'"), "di 10");
    EXPECT_EQ(value("_k"), "10");
    EXPECT_EQ(capture_->text(), "");
}

TEST_F(Macros, PositionalListStopsAtTheFirstGap)
{
    mac_set("_1", "a b");
    mac_set("_2", "c");
    mac_set("_4", "d");
    // With no _3, the list ends after _2 and never reaches _4. Dropping _1 empties it altogether,
    // leaving just the two blanks around the reference.
    EXPECT_EQ(expand("x `*' y"), "x a b c y");
    mac_drop("_1");
    EXPECT_EQ(expand("x `*' y"), "x  y");
}

TEST_F(Macros, AReferenceMayChainThroughTwentyOthersAtOnePlace)
{
    // c0 holds `c1', c1 holds `c2' ... : each step replaces at the same place.
    auto chain = [](int n) {
        char name[16], val[16];
        // For n, the macros c0 to c(n-1) each refer to the next and cn holds the final text, so
        // expanding c0 takes n + 1 replacements.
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
    // This redefines c19 from the final text to a reference, adding one step. The failure gives
    // the same code and opening message as a line that is too long.
    chain(20);  // 21 replacements
    expand("di `c0'", &rc);
    EXPECT_EQ(rc, 920);
    EXPECT_EQ(capture_->text().rfind("macro substitution results in line that is too long\n", 0), 0u);
}

TEST_F(Macros, TheExpandedLineMustStayBelowTheLineLength)
{
    // The longest accepted result is one byte short of cmd_line_max; adding a single v below makes
    // the replacement fail and leaves the reference as it was.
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
    // Because _x holds x, each inner result is again the name looked up one level further out. The
    // 5000 replacements each start one backquote earlier, so the limit on replacements at one
    // place does not stop them.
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
    // EXPECT_EQ does not leave the test on a mismatch, so this reset is reached and later tests
    // expand again.
    cmd_executing = 1;
}

// ---- The store and the scratch pool -----------------------------------------------------

TEST_F(Macros, StoreOperations)
{
    EXPECT_EQ(mac_set("g", "global"), 0);
    EXPECT_EQ(mac_set("_l", "local"), 0);
    // Both lookups return the same pointer, so mac_find gives the stored text itself, and the
    // local keeps its underscore in the store.
    EXPECT_EQ(obj_find("_l", OBJ_LOCAL_MACRO_BASE, nullptr), mac_find("_l"));
    int32_t len = 0;
    EXPECT_STREQ(mac_find_len("g", &len), "global");
    // The length includes the terminating NUL: six letters and one more.
    EXPECT_EQ(len, 7);
    char buf[8];
    // A size of 4 leaves room for three characters and the NUL.
    EXPECT_STREQ(mac_get_n("g", buf, 4), "glo");
    EXPECT_STREQ(mac_get_n("nosuch", buf, 4), "");

    // Setting an empty text removes the macro; mac_set_empty is the way to keep one defined as
    // empty.
    mac_set("g", "");
    EXPECT_EQ(mac_find("g"), nullptr);
    EXPECT_EQ(mac_set_empty("e"), 0);
    EXPECT_STREQ(mac_find("e"), "");
    EXPECT_EQ(mac_set_compound("c", "a \"b\""), 0);
    EXPECT_EQ(value("c"), "`\"a \"b\"\"'");

    // Level 0 has no caller, so the call is refused. From level 1 the value goes to level 0, where
    // it is seen only after mac_level returns there.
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
    // Passing null starts the walk, and each returned pointer is the position for the next step.
    // The global g is absent because it was set to an empty text above.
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
    // Releasing a also gives back b, which was lent after it, so the next request starts at a
    // again.
    mac_scratch_release(a);
    EXPECT_EQ(mac_scratch_alloc(10), a);
    // Everything is returned before the pool is initialized again.
    mac_scratch_release(mark);
    int64_t size = 0;
    ASSERT_EQ(mac_scratch_init(&size), 0);
    EXPECT_EQ(size, 271200);
    // A request larger than the whole pool returns null with a message and leaves the mark where
    // it was.
    EXPECT_EQ(mac_scratch_alloc(size + 1), nullptr);
    EXPECT_EQ(capture_->text(), "unexpectedly out of memory\n");
    EXPECT_EQ(mac_scratch_mark(), mark);
}

TEST_F(Macros, NowTextFormats)
{
    char buf[16];
    EXPECT_TRUE(shaped(mac_now_text(buf, 1), "99:99:99")) << buf;
    // The first place accepts any character, since a day below 10 need not start with a digit.
    EXPECT_TRUE(shaped(mac_now_text(buf, 0), "?9 Aaa 9999")) << buf;
}

// ---- The commands --------------------------------------------------------------------------

// The directory a temporary file lies in differs from session to session,
// so that a transcript cannot show it (macro_commands shows the names).
TEST_F(Macros, TemporaryFilesLieInTheTemporaryDirectory)
{
    EXPECT_EQ(run("tempfile f"), "");
    // The command stores the full file name in the local f, so only the directory and the leading
    // S are compared.
    EXPECT_EQ(value("_f").rfind(std::string(tmpdir_path) + "/S", 0), 0u) << value("_f");
}

}  // namespace
