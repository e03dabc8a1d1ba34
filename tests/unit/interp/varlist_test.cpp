/*
 * Checks how lists of variable names are read, from existing names, ranges, wildcards and
 * abbreviations to lists that create variables, and also tests the wildcard matcher and the
 * shortening of names for display. A fixture test first builds a dataset with make(), then parses
 * a line or calls a lookup and compares the return code, the printed message and the variables
 * found. Expected numbers are 1-based positions in the order make() added the names. The settings
 * the tests change are globals, put back in TearDown or at the end of the test.
 */
#include "interp/syntax/varlist.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/settings.h"
#include "core/tokenizer.h"
#include "data/cells.h"
#include "data/data_fixture.h"
#include "interp/exec/dispatch.h"
#include "interp/syntax/syntax.h"
#include "syntax_fixture.h"

namespace {

// A current dataset built from a list of names (float variables, or str10
// for names in strings), and a block with the dispatcher's defaults.
class Varlists : public SyntaxParseTest {
protected:
    void SetUp() override
    {
        SyntaxParseTest::SetUp();
        ASSERT_TRUE(ready_for_current_dataset());
        saved_abbrev_ = set_varabbrev;
        saved_type_ = set_type;
    }
    void TearDown() override
    {
        set_varabbrev = saved_abbrev_;
        set_type = saved_type_;
        // The dataset is released before the base fixture is torn down, the reverse of the order
        // of set-up.
        ds_.reset();
        SyntaxParseTest::TearDown();
    }

    // Replaces any earlier dataset. Names in the first list get the lowest numbers and the strings
    // follow, so make(kNames, {"s"}) gives s number 12. A failed assertion in here returns from
    // make() only; the calling test goes on.
    void make(const std::vector<std::string>& names, const std::vector<std::string>& strings = {})
    {
        ds_.reset();
        ASSERT_TRUE(start_current_dataset(ds_, false));
        for (const std::string& n : names) ASSERT_EQ(ds_add_var(ds_.get(), ST_FLOAT, n.c_str(), "%9.0g"), 0) << n;
        for (const std::string& n : strings) ASSERT_EQ(ds_add_var(ds_.get(), 10, n.c_str(), "%10s"), 0) << n;
        ASSERT_EQ(ds_add_obs(ds_.get(), 3, 1), 0);
        // Read after the last variable is added, so the mark equals the number of variables just
        // made.
        cmd_var_mark = static_cast<int32_t>(ds_K);
    }

    // The names of the parsed list, separated by blanks.
    std::string names() const
    {
        std::string s;
        const syn_block* b = block_.get();
        for (int32_t i = 0; i < b->vl_n; ++i) {
            if (i) s += ' ';
            // vl_vr holds 1-based numbers while ds_nam is a run of slots of DS_NAME_SIZE bytes:
            // variable 5 is read from slot 4. The names come from the current dataset, so this
            // must be called before make() replaces it.
            s += ds_nam + static_cast<size_t>(b->vl_vr[i] - 1) * DS_NAME_SIZE;
        }
        return s;
    }

    ds_ptr ds_;
    // These starting values count when SetUp stops at its assertion: TearDown still runs and
    // writes them to the globals.
    uint8_t saved_abbrev_ = 1;
    uint16_t saved_type_ = ST_FLOAT;
};

// Numbers used below: a 1, b 2, c 3, (e) 4, income 5, incdiff 6, x 7, x1 8, x2 9, xx 10, éx 11.
// The (e) sits between c and income so that ranges and * have a name to pass over.
const std::vector<std::string> kNames = {"a", "b", "c", "(e)", "income", "incdiff", "x", "x1", "x2", "xx", "éx"};

// Code 111 stands for a list that names no usable variable (not found, ambiguous, or a range
// running backwards, as c-a from 3 to 1), and 198 for a mix of notations that is refused.
TEST_F(Varlists, ExistingNamesPatternsAndRanges)
{
    make(kNames, {"s"});
    const struct {
        const char* line;
        uint8_t varabbrev;
        int32_t rc;
        const char* names;
        const char* message;
    } cases[] = {
        // Ranges pass over (e).
        {"a-c", 1, 0, "a b c", ""},
        {"a-a", 1, 0, "a", ""},
        {"c-income", 1, 0, "c income", ""},
        {"c-a", 1, 111, "", "variables out of order\n"},
        // "~": any run of characters, exactly one variable.
        {"in~e", 1, 0, "income", ""},
        {"incd~", 1, 0, "incdiff", ""},
        {"~diff", 1, 0, "incdiff", ""},
        {"in~e", 0, 0, "income", ""},  // whatever varabbrev says
        {"inc~", 1, 111, "", "inc~ ambiguous abbreviation\n"},
        {"q~", 1, 111, "", "variable q~ not found\n"},
        {"in~*", 1, 198, "", "in~*:  may not combine ~ and *-or-? notation\n"},
        {"x~?", 1, 198, "", "x~?:  may not combine ~ and *-or-? notation\n"},
        // Wildcards: every match in dataset order; ? is one character.
        {"x*", 1, 0, "x x1 x2 xx", ""},
        {"x?", 1, 0, "x1 x2 xx", ""},
        {"?x", 1, 0, "xx éx", ""},
        {"*", 1, 0, "a b c income incdiff x x1 x2 xx éx s", ""},
        {"*diff a", 1, 0, "incdiff a", ""},
        {"q*", 1, 111, "", "variable q* not found\n"},
        // Plain abbreviations follow varabbrev.
        {"inco", 1, 0, "income", ""},
        {"inco", 0, 111, "", "variable inco not found\n"},
        {"inc", 1, 111, "", "inc ambiguous abbreviation\n"},
        {"income x2-xx", 0, 0, "income x2 xx", ""},
        {"_all", 1, 0, "a b c income incdiff x x1 x2 xx éx s", ""},
    };
    for (const auto& c : cases) {
        // Must be set before the parse: "inco" gives income under 1 and code 111 under 0.
        set_varabbrev = c.varabbrev;
        EXPECT_EQ(parse(c.line), c.rc) << c.line;
        EXPECT_EQ(printed(), c.message) << c.line;
        // The list is compared for successful rows only; the empty names of failing rows are
        // placeholders.
        if (!c.rc) {
            EXPECT_EQ(names(), c.names) << c.line;
            EXPECT_EQ(b()->ts_n, 0) << c.line;
        }
    }
}

// A lookup returns the variable's number, or the return code negated, so the sign tells the two
// apart. "~1" finds x1, the one name ending in 1, while "~x~" fits several names that contain an
// x.
TEST_F(Varlists, LookupOfOneName)
{
    make(kNames);
    EXPECT_EQ(syn_var_lookup("in~e"), 5);
    EXPECT_EQ(syn_var_lookup("~1"), 8);
    EXPECT_EQ(syn_var_lookup("x"), 7);  // exact beats the abbreviation of x1 x2 xx
    capture_->clear();
    EXPECT_EQ(syn_var_lookup("~x~"), -111);
    EXPECT_EQ(printed(), "~x~ ambiguous abbreviation\n");
    capture_->clear();
    // 130 bytes in all, to show that an overlong pattern ends in the ordinary "not found" answer.
    const std::string long_name = std::string(129, 'a') + "~";
    EXPECT_EQ(syn_var_lookup(long_name.c_str()), -111);
    EXPECT_NE(printed().find("not found"), std::string::npos);
}

// The numbers go to the caller's array in the order written, not in dataset order: "x? in~e" gives
// 8 9 10 and then 5. "x*" matches four names, so a capacity of 2 ends in code 103.
TEST_F(Varlists, OptionListsTakePatternsButNotOperators)
{
    make(kNames);
    const struct {
        const char* text;
        int32_t capacity;
        int32_t rc;
        std::vector<int32_t> vars;
        const char* message;
    } cases[] = {
        {"x? in~e) rest", 10, 0, {8, 9, 10, 5}, ""},
        {"c-x", 10, 0, {3, 5, 6, 7}, ""},
        {"in~*", 10, 198, {}, "in~*:  may not combine ~ and *-or-? notation\n"},
        {"x*", 2, 103, {}, "too many variables specified\n"},
        {"D.x", 10, 101, {}, "factor variables and time-series operators not allowed\n"},
        {"q?", 10, 111, {}, "variable q? not found\n"},
    };
    for (const auto& c : cases) {
        tok_cursor cur;
        tok_init(&cur, c.text);
        // Ten slots equal the largest capacity in the table, so a call that keeps to its capacity
        // stays inside the array.
        int32_t out[10], n = -1;
        capture_->clear();
        EXPECT_EQ(syn_varlist_into(&cur, out, &n, c.capacity, ')'), c.rc) << c.text;
        EXPECT_EQ(printed(), c.message) << c.text;
        if (!c.rc) {
            EXPECT_EQ(std::vector<int32_t>(out, out + n), c.vars) << c.text;
        }
    }
    // The end character stays for the caller.
    tok_cursor cur;
    tok_init(&cur, "a b) c");
    int32_t out[4], n = 0;
    ASSERT_EQ(syn_varlist_into(&cur, out, &n, 4, ')'), 0);
    EXPECT_STREQ(tok_rest(&cur), ") c");
}

TEST_F(Varlists, ElementLimitIsMaxvar)
{
    make(kNames);
    const uint32_t saved = ds_maxvar;
    // Lowered only after make() has added its eleven variables, so the limit bears on the parsed
    // lists alone.
    ds_maxvar = 4;
    // maxvar names fit; one more does not.
    EXPECT_EQ(parse("a b c x"), 0);
    EXPECT_EQ(b()->vl_n, 4);
    // Three names and the four matches of x* would make seven; names from a pattern count towards
    // the limit too.
    EXPECT_EQ(parse("a b c x*"), 103);
    EXPECT_EQ(printed(), "too many variables specified\n");
    EXPECT_EQ(parse("a b c x x1"), 103);
    // The default list of all variables is not limited.
    EXPECT_EQ(parse(""), 0);
    // Eleven variables less (e).
    EXPECT_EQ(b()->vl_n, 10);
    // The checks above are EXPECTs, not ASSERTs, so a mismatch still reaches this line and later
    // tests get the old limit.
    ds_maxvar = saved;
}

// With vl_exist at 0 the parse creates the names instead of looking them up. A type word covers
// just the next name, or all names in its parentheses; the others take set_type as it stands at
// the parse.
TEST_F(Varlists, NewVariablesTakeTheDefaultType)
{
    make({"a"});
    auto fresh = [](syn_block* b) { b->vl_exist = 0; };
    set_type = ST_DOUBLE;
    ASSERT_EQ(parse("p int q r", fresh), 0) << printed();
    EXPECT_EQ(names(), "p q r");
    // ds_typ is indexed from 0 and a holds index 0, so the three new variables are at 1 to 3. r is
    // double again after "int q".
    EXPECT_EQ(std::vector<uint16_t>(ds_typ + 1, ds_typ + 4), (std::vector<uint16_t>{ST_DOUBLE, ST_INT, ST_DOUBLE}));
    set_type = ST_FLOAT;
    ASSERT_EQ(parse("long(u v) w y1-y3:lab", fresh), 0) << printed();
    EXPECT_EQ(names(), "u v w y1 y2 y3");
    // The variables of the first parse remain, so u starts at index 4 and y3 ends at 9, the slot
    // whose label is read below.
    EXPECT_EQ(std::vector<uint16_t>(ds_typ + 4, ds_typ + 10),
              (std::vector<uint16_t>{ST_LONG, ST_LONG, ST_FLOAT, ST_FLOAT, ST_FLOAT, ST_FLOAT}));
    EXPECT_STREQ(ds_lbl + 9 * DS_NAME_SIZE, "lab");
    // A pattern can only match existing names, so a list of new ones refuses it.
    EXPECT_EQ(parse("z*", fresh), 198);
}

// (e) is matched by nothing, not even by its own text. The last row sets many stars against a long
// run of a with no b, where trying every split would take a very long time.
TEST(WildMatch, Patterns)
{
    const struct {
        const char* pattern;
        const char* name;
        bool match;
    } cases[] = {
        {"x*", "x", true},
        {"x*", "xyz", true},
        {"x*", "ax", false},
        {"*x", "ax", true},
        {"?x", "ax", true},
        {"?x", "x", false},
        {"?x", "abx", false},
        {"?x", "éx", true},  // one character of two bytes
        {"??", "é", false},
        {"?x", "\xF0\x9F\x98\x80x", true},  // and of four
        {"a*b*c", "aXbYc", true},
        {"a*b*c", "abcabc", true},
        {"a*b*c", "acb", false},
        {"*", "anything", true},
        {"*", "(e)", false},
        {"(e)", "(e)", false},
        {"inc", "inc", true},
        {"i*c*", "income", true},
        {"*a*a*a*a*a*b", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaac", false},
    };
    for (const auto& c : cases) {
        // Lengths are in bytes although ? takes a whole character: éx is passed with length 3.
        EXPECT_EQ(syn_wild_match(c.pattern, static_cast<int32_t>(strlen(c.pattern)), c.name,
                                 static_cast<int32_t>(strlen(c.name))),
                  c.match)
            << c.pattern << " / " << c.name;
    }
}

// The short form depends on the other variables, so each row builds its own dataset. Beside
// abcdefgXYZ_x, "abcdef~x" and "abcde~_x" would fit both names, so the suffix grows until
// "abcd~j_x" fits one. The width counts columns: 収入~額 takes 2+2+1+2 = 7 of 8, as one more wide
// character would need 9.
TEST_F(Varlists, DisplayAbbreviations)
{
    const struct {
        std::vector<std::string> names;
        const char* name;
        int32_t width;
        const char* abbrev;
    } cases[] = {
        {{"short"}, "short", 8, "short"},
        {{"abcdefghijklmnopqrst"}, "abcdefghijklmnopqrst", 8, "abcdef~t"},
        {{"abcdefghijklmnopqrst"}, "abcdefghijklmnopqrst", 2, "abc~t"},  // width at least 5
        {{"abcdefghijklmnopqrstuvwxyz0123456"}, "abcdefghijklmnopqrstuvwxyz0123456", 40,
         "abcdefghijklmnopqrstuvwxyz012345"},  // at most 32
        // Trailing digits kept whole.
        {{"population1990", "population2000"}, "population1990", 10, "popul~1990"},
        // The first pairs are shared with another variable.
        {{"abcdefghij_x", "abcdefgXYZ_x"}, "abcdefghij_x", 8, "abcd~j_x"},
        // Every pair is shared: the part after the common beginning.
        {{"abcdefgh_MID_stuvwxyz", "abcdef_Q_uvwxyz"}, "abcdefgh_MID_stuvwxyz", 8, "a~gh_M~z"},
        // Then the longest prefix, the longest suffix, or a cut with "..".
        {{"abcdefghij", "abcdefZefghij"}, "abcdefghij", 8, "abcdefg~"},
        {{"abcdefghij", "abcdefZefghij", "abcdefgXX"}, "abcdefghij", 8, "~defghij"},
        {{"abcdefghij", "abcdefZefghij", "abcdefgXX", "Xdefghij"}, "abcdefghij", 8, "abcdef.."},
        // In display columns beyond ASCII.
        {{"größeeinkommen"}, "größeeinkommen", 8, "größee~n"},
        {{"größe2019"}, "größe2019", 8, "grö~2019"},
        {{"収入合計金額"}, "収入合計金額", 8, "収入~額"},
        {{"収入合計金額"}, "収入合計金額", 12, "収入合計金額"},
    };
    for (const auto& c : cases) {
        make(c.names);
        EXPECT_STREQ(syn_name_abbrev(c.name, c.width), c.abbrev) << c.name << " in " << c.width;
    }
}

}  // namespace
