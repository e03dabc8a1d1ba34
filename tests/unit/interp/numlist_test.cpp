#include "interp/syntax/numlist.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/memory.h"
#include "core/missing.h"
#include "core/results.h"
#include "core/settings.h"
#include "core/tokenizer.h"
#include "interp/macro/macro.h"
#include "interp_fixture.h"

namespace {

constexpr double NONE = MV_SYS;  // no bound

struct reals_case {
    const char* text;
    int flags;
    int min_count, max_count;
    double lo, hi;
    const char* expected;  // the text form, or null when code is expected
    int32_t code;
};

// What the reals reader makes of a text: its text form, or "rc NNN".
std::string expand(const reals_case& c)
{
    std::vector<double> out(static_cast<size_t>(c.max_count));
    const int32_t k = syn_numlist_reals(nullptr, c.text, out.data(), c.min_count, c.max_count, c.flags, c.lo, c.hi,
                                        nullptr);
    if (k < 0) return "rc " + std::to_string(-k);
    char text[4096];
    EXPECT_EQ(syn_numlist_text(out.data(), k, text, sizeof text), 0);
    return text;
}

constexpr int A = NUMLIST_ASCENDING, D = NUMLIST_DESCENDING, SORTED = NUMLIST_SORT, M = NUMLIST_MISSING,
              I = NUMLIST_INTEGER;

const reals_case READ_CASES[] = {
    // Every form of element.
    {"1/5", 0, 1, 2500, NONE, NONE, "1 2 3 4 5", 0},
    {"5/1", 0, 1, 2500, NONE, NONE, "5 4 3 2 1", 0},
    {"-3/-1", 0, 1, 2500, NONE, NONE, "-3 -2 -1", 0},
    {"1.5/4", 0, 1, 2500, NONE, NONE, "1.5 2.5 3.5", 0},
    {"4/4", 0, 1, 2500, NONE, NONE, "4", 0},
    {"1(2)9", 0, 1, 2500, NONE, NONE, "1 3 5 7 9", 0},
    {"1[2]9", 0, 1, 2500, NONE, NONE, "1 3 5 7 9", 0},
    {"9(-2)1", 0, 1, 2500, NONE, NONE, "9 7 5 3 1", 0},
    {"1(2)8", 0, 1, 2500, NONE, NONE, "1 3 5 7", 0},
    {"1 3 to 9", 0, 1, 2500, NONE, NONE, "1 3 5 7 9", 0},
    {"10 8:2", 0, 1, 2500, NONE, NONE, "10 8 6 4 2", 0},
    {"1/3 5:9", 0, 1, 2500, NONE, NONE, "1 2 3 5 7 9", 0},
    {"1, 2,3", 0, 1, 2500, NONE, NONE, "1 2 3", 0},
    {"2 2", 0, 1, 2500, NONE, NONE, "2 2", 0},
    // Steps that do not add up exactly still land on the grid and the end.
    {"0(.1)1", 0, 1, 2500, NONE, NONE, "0 .1 .2 .3 .4 .5 .6 .7 .8 .9 1", 0},
    {"1(-.1)0", 0, 1, 2500, NONE, NONE, "1 .9 .8 .7 .6 .5 .4 .3 .2 .1 0", 0},
    {"0(.1).35", 0, 1, 2500, NONE, NONE, "0 .1 .2 .3", 0},
    {"1(.25)2", 0, 1, 2500, NONE, NONE, "1 1.25 1.5 1.75 2", 0},
    // Flags that pass.
    {"3 1 2", SORTED, 1, 2500, NONE, NONE, "1 2 3", 0},
    {"1 3/5", A, 1, 2500, NONE, NONE, "1 3 4 5", 0},
    {"9 5/3", D, 1, 2500, NONE, NONE, "9 5 4 3", 0},
    {". .a 1", M, 1, 2500, NONE, NONE, ". .a 1", 0},
    {"9.5", NUMLIST_LO | NUMLIST_HI_EXCL, 1, 2500, 0, 10, "9.5", 0},
    {"2(2)6", I, 1, 2500, NONE, NONE, "2 4 6", 0},
    {"1 2", 0, 0, 2, NONE, NONE, "1 2", 0},
    {"", 0, 0, 2500, NONE, NONE, "", 0},
    // 121: not a number, an incomplete element, a bad step.
    {"x", 0, 1, 2500, NONE, NONE, nullptr, 121},
    {"1/", 0, 1, 2500, NONE, NONE, nullptr, 121},
    {"1(2", 0, 1, 2500, NONE, NONE, nullptr, 121},
    {"1(2]5", 0, 1, 2500, NONE, NONE, nullptr, 121},
    {"1(0)5", 0, 1, 2500, NONE, NONE, nullptr, 121},
    {"1(.)5", M, 1, 2500, NONE, NONE, nullptr, 121},
    {"./5", M, 1, 2500, NONE, NONE, nullptr, 121},
    {"1/.", M, 1, 2500, NONE, NONE, nullptr, 121},
    // a:b needs an element before it whose step leads towards b.
    {"3:5", 0, 1, 2500, NONE, NONE, nullptr, 121},
    {"3 to 5", 0, 1, 2500, NONE, NONE, nullptr, 121},
    {"1 3:1", 0, 1, 2500, NONE, NONE, nullptr, 121},
    {"1 1:5", 0, 1, 2500, NONE, NONE, nullptr, 121},
    {"1 3:3", 0, 1, 2500, NONE, NONE, nullptr, 121},
    // 122 and 123: the counts.
    {"1", 0, 2, 2500, NONE, NONE, nullptr, 122},
    {"", 0, 1, 2500, NONE, NONE, nullptr, 122},
    {"1 2 3", 0, 1, 2, NONE, NONE, nullptr, 123},
    {"1/3", 0, 1, 2, NONE, NONE, nullptr, 123},
    {"1/2501", 0, 1, 2500, NONE, NONE, nullptr, 123},
    // 124: order, for elements and for the direction of ranges.
    {"1 2 2", A, 1, 2500, NONE, NONE, nullptr, 124},
    {"3 2 2", D, 1, 2500, NONE, NONE, nullptr, 124},
    {"1 5/3", A, 1, 2500, NONE, NONE, nullptr, 124},
    {"9 3/5", D, 1, 2500, NONE, NONE, nullptr, 124},
    // 125: bounds, inclusive and exclusive, for elements and range ends.
    {"10", NUMLIST_LO | NUMLIST_HI_EXCL, 1, 2500, 0, 10, nullptr, 125},
    {"0", NUMLIST_LO_EXCL, 1, 2500, 0, NONE, nullptr, 125},
    {"-1", NUMLIST_LO, 1, 2500, 0, NONE, nullptr, 125},
    {"11", NUMLIST_HI, 1, 2500, NONE, 10, nullptr, 125},
    {"1/12", NUMLIST_HI, 1, 2500, NONE, 10, nullptr, 125},
    // 126 and 127.
    {"1.5", I, 1, 2500, NONE, NONE, nullptr, 126},
    {"1(.5)2", I, 1, 2500, NONE, NONE, nullptr, 126},
    {".", 0, 1, 2500, NONE, NONE, nullptr, 127},
    {"1 .b", 0, 1, 2500, NONE, NONE, nullptr, 127},
};

TEST(NumlistReals, ExpandsEveryFormAndReportsEveryCode)
{
    for (const reals_case& c : READ_CASES) {
        const std::string want = c.expected ? c.expected : "rc " + std::to_string(c.code);
        EXPECT_EQ(expand(c), want) << "list \"" << c.text << "\" flags " << c.flags;
    }
}

TEST(NumlistReals, ManyStepsOfATenthStayOnTheGrid)
{
    // After a thousand additions of .1 the drift is far above the spacing
    // of doubles; each value must still be the grid point it stands for.
    std::vector<double> out(1001);
    ASSERT_EQ(syn_numlist_reals(nullptr, "0(.1)100", out.data(), 1, 1001, 0, NONE, NONE, nullptr), 1001);
    EXPECT_EQ(out[10], 1);
    EXPECT_EQ(out[500], 50);
    EXPECT_EQ(out[1000], 100);
}

struct ints_case {
    const char* text;
    std::vector<int32_t> expected;
    int32_t code;
};

TEST(NumlistInts, ReadsIntegersWithExactSteps)
{
    const ints_case cases[] = {
        {"1/3", {1, 2, 3}, 0},
        {"10 8:2", {10, 8, 6, 4, 2}, 0},
        {"-2/2", {-2, -1, 0, 1, 2}, 0},
        {"1(2)6", {1, 3, 5}, 0},
        {"6[-2]1", {6, 4, 2}, 0},
        {"1.5", {}, 126},
        {"1(.5)2", {}, 126},
        {".", {}, 127},
        {"3000000000", {}, 121},
    };
    for (const ints_case& c : cases) {
        int32_t out[16];
        const int32_t k = syn_numlist_ints(nullptr, c.text, out, 1, 16, 0, 0, 0, nullptr);
        if (c.code) {
            EXPECT_EQ(k, -c.code) << c.text;
            continue;
        }
        ASSERT_EQ(k, static_cast<int32_t>(c.expected.size())) << c.text;
        EXPECT_EQ(std::vector<int32_t>(out, out + k), c.expected) << c.text;
    }
}

TEST(NumlistReaders, StopAtAnEndCharacterAndLeaveItUnread)
{
    tok_cursor cur;
    tok_init(&cur, "1 2/3) rest");
    double out[8];
    EXPECT_EQ(syn_numlist_cursor(&cur, out, 1, 8, 0, ')', NONE, NONE), 3);
    EXPECT_STREQ(tok_next(&cur, tok_delims_value), ")");

    // A text of its own leaves the cursor where it was.
    tok_init(&cur, "a b");
    int32_t ints[8];
    EXPECT_EQ(syn_numlist_ints(&cur, "4 5", ints, 1, 8, 0, 0, 0, ")"), 2);
    EXPECT_STREQ(tok_next(&cur, tok_delims_std), "a");
}

TEST(NumlistText, UsesAPointWhateverTheDecimalSetting)
{
    const double values[] = {0, .5, -1.25, 1e20, mv_ext(1)};
    char text[128];
    const uint8_t saved = set_dp_comma;
    set_dp_comma = 1;
    EXPECT_EQ(syn_numlist_text(values, 5, text, sizeof text), 0);
    set_dp_comma = saved;
    EXPECT_STREQ(text, "0 .5 -1.25 1.00000000e+20 .a");
    // A text that does not fit is invalid.
    EXPECT_EQ(syn_numlist_text(values, 5, text, 8), 121);
}

TEST(NumlistWords, NextWordSkipsColonsAndSemicolons)
{
    char word[8];
    const char* rest = syn_next_word("  ab:cd", word, sizeof word);
    EXPECT_STREQ(word, "ab");
    ASSERT_NE(rest, nullptr);
    EXPECT_STREQ(rest, ":cd");
    rest = syn_next_word(rest, word, sizeof word);
    EXPECT_STREQ(word, "cd");
    EXPECT_STREQ(rest, "");
    EXPECT_EQ(syn_next_word(" ;: ", word, sizeof word), nullptr);
    syn_next_word("abcdefghijk", word, sizeof word);
    EXPECT_STREQ(word, "abcdefg");
}

// The expansion into a macro that foreach and syntax use (numlist_command
// shows the command itself).
class NumlistCommand : public InterpTest {};

TEST_F(NumlistCommand, ExpandsIntoANamedMacro)
{
    EXPECT_EQ(syn_numlist_to_macro(nullptr, "1/3", "nl_test", 1, 2500, 0, NONE, NONE), 0);
    ASSERT_NE(mac_find("nl_test"), nullptr);
    EXPECT_STREQ(mac_find("nl_test"), "1 2 3");
    EXPECT_EQ(syn_numlist_to_macro(nullptr, "3:5", "nl_test", 1, 2500, 0, NONE, NONE), 121);
    EXPECT_STREQ(mac_find("nl_test"), "1 2 3");
    mac_drop("nl_test");
}

}  // namespace
