#include "interp/mark.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/missing.h"
#include "core/object_store.h"
#include "data/cells.h"
#include "data/data_fixture.h"
#include "interp/dispatch.h"
#include "interp/macro.h"
#include "interp/names.h"
#include "interp/program.h"
#include "interp/syntax.h"
#include "screen_fixture.h"

namespace {

// Ten observations: a = 1..10, w the weights 1 0 2 1 1 1 1 1 1 1, x with
// . in 3 and .a in 5, s a str5 empty in 4, g (long) groups 1 1 1 2 2 2 2 3 3 3.
class Mark : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        ASSERT_TRUE(start_fresh_current_dataset(ds_));
        for (const char* name : {"a", "w", "x"}) ASSERT_EQ(ds_add_var(ds_.get(), ST_FLOAT, name, "%9.0g"), 0);
        ASSERT_EQ(ds_add_var(ds_.get(), 5, "s", "%5s"), 0);
        ASSERT_EQ(ds_add_var(ds_.get(), ST_LONG, "g", "%12.0g"), 0);
        ASSERT_EQ(ds_add_obs(ds_.get(), 10, 1), 0);
        const double groups[] = {1, 1, 1, 2, 2, 2, 2, 3, 3, 3};
        for (uint32_t o = 1; o <= 10; ++o) {
            ds_set_num(ds_.get(), 1, o, o);
            ds_set_num(ds_.get(), 2, o, o == 2 ? 0 : o == 3 ? 2 : 1);
            ds_set_num(ds_.get(), 3, o, o == 3 ? MV_SYS : o == 5 ? mv_ext(1) : o);
            ds_set_str(ds_.get(), 4, o, o == 4 ? "" : "t");
            ds_set_num(ds_.get(), 5, o, groups[o - 1]);
        }
    }
    void TearDown() override
    {
        by_state = syn_by_state{};
        syn_by_group_number = 1;
        mac_drop_level();
        obj_free_type(OBJ_PROGRAM);
        ds_.reset();
        ScreenTest::TearDown();
    }

    // Runs a command line as the executor does; its return code.
    int32_t cmd(const std::string& line)
    {
        out_ = run_line(line.c_str());
        return cmd_rc;
    }
    // The values of a variable, as a string of digits ("." for missing).
    static std::string values(const char* name)
    {
        const int32_t v = syn_var_index(name);
        if (v < 1) return "<no variable>";
        std::string out;
        for (uint32_t o = 1; o <= ds_N; ++o) {
            const double x = ds_get_num(ds_current, static_cast<uint32_t>(v), o);
            out += x >= MV_SYS ? "." : std::to_string(static_cast<int>(x));
        }
        return out;
    }
    static std::string local(const char* name)
    {
        const char* v = mac_find((std::string("_") + name).c_str());
        return v ? v : "<undefined>";
    }

    ds_ptr ds_;
    std::string out_;
};

TEST_F(Mark, MarkFromIfInAndWeights)
{
    const struct {
        const char* args;
        const char* marks;
    } cases[] = {
        {"", "1111111111"},
        {"if a > 2 in 2/8", "0011111100"},
        {"[fw=w]", "1011111111"},
        {"[fw=w], zeroweight", "1111111111"},
        {"[iw=w-2]", "1101111111"},  // negative importance weights are fine, zero is not
        {"[aw=x]", "1101011111"},     // missing weights mark out, .a too
        {"[aw=w] if a < 3", "1000000000"},
    };
    int i = 0;
    for (const auto& c : cases) {
        const std::string name = "m" + std::to_string(i++);
        ASSERT_EQ(cmd("mark " + name + " " + c.args), 0) << c.args << "\n" << out_;
        EXPECT_EQ(values(name.c_str()), c.marks) << c.args;
        EXPECT_EQ(ds_typ[ds_K - 1], ST_BYTE);
    }
    EXPECT_EQ(cmd_var_mark, static_cast<int32_t>(ds_K));  // later commands see the markers
}

TEST_F(Mark, MarkErrors)
{
    const struct {
        const char* line;
        int32_t rc;
        const char* message;
    } cases[] = {
        {"mark e1 [fw=w-1]", 402, "negative weights encountered\n"},
        {"mark e2 [fw=w/2]", 401, "may not use noninteger frequency weights\n"},
        {"mark a", 110, nullptr},
        {"mark e3 x", 101, nullptr},
        {"mark e4, bogus", 198, "option bogus not allowed\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cmd(c.line), c.rc) << c.line << "\n" << out_;
        if (c.message) {
            EXPECT_EQ(out_, c.message + ("r(" + std::to_string(c.rc) + ");\n")) << c.line;
        }
    }
    // The weight that fails lies inside the sample; outside it nothing is checked.
    EXPECT_EQ(cmd("mark e5 [fw=w-1] if w > 0"), 0) << out_;
}

TEST_F(Mark, MarkoutSetsMissingToZero)
{
    const struct {
        const char* args;
        const char* marks;
    } cases[] = {
        {"", "1111111111"},
        {" x", "1101011111"},
        {" x, sysmissok", "1111011111"},  // . kept, .a marked out
        {" a s", "0000000000"},           // a string variable without strok
        {" a s, strok", "1110111111"},
    };
    int i = 0;
    for (const auto& c : cases) {
        const std::string name = "m" + std::to_string(i++);
        ASSERT_EQ(cmd("mark " + name), 0) << out_;
        ASSERT_EQ(cmd("markout " + name + c.args), 0) << c.args << "\n" << out_;
        EXPECT_EQ(values(name.c_str()), c.marks) << c.args;
    }
    // Zeros stay zeros: markout never sets 1.
    ASSERT_EQ(cmd("mark z if a > 5"), 0);
    ASSERT_EQ(cmd("markout z x"), 0);
    EXPECT_EQ(values("z"), "0000011111");

    EXPECT_EQ(cmd("markout a x"), 198);
    EXPECT_EQ(out_, "a not byte\nr(198);\n");
    EXPECT_EQ(cmd("markout"), 100);
}

TEST_F(Mark, MarksampleUsesTheMacrosSyntaxLeft)
{
    // A program that takes a varlist, if, in and weights and marks its sample.
    // The marker is temporary and goes when the program ends, so the program
    // hands back its values, not its name.
    type({"syntax [varlist] [if] [in] [fweight] [, NOVARlist ZEROweight]",
          "marksample touse, `novarlist' `zeroweight'",
          "local m", "forvalues i = 1/10 {", "local v = `touse'[`i']", "local m `m'`v'", "}",
          "c_local marks `m'", "end"});
    ASSERT_EQ(cmd("program define sample"), 0) << out_;

    const struct {
        const char* args;
        const char* marks;
    } cases[] = {
        {"a", "1111111111"},
        {"x if a > 1 in 1/9", "0101011110"},
        {"x, novarlist", "1111111111"},
        {"a [fw=w]", "1011111111"},
        {"a [fw=w], zeroweight", "1111111111"},
        {"a s", "0000000000"},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(cmd(std::string("sample ") + c.args), 0) << c.args << "\n" << out_;
        EXPECT_EQ(local("marks"), c.marks) << c.args;
    }
}

TEST_F(Mark, MarksampleOptions)
{
    mac_set("_varlist", "a s");
    ASSERT_EQ(cmd("marksample t, strok"), 0) << out_;
    EXPECT_EQ(values(local("t").c_str()), "1110111111");
    EXPECT_EQ(cmd("marksample 1t"), 198);
    EXPECT_EQ(cmd("marksample t, bogus"), 198);
}

TEST_F(Mark, MarkinGivesTheNarrowestRange)
{
    const struct {
        const char* args;
        const char* range;
    } cases[] = {
        {"if a >= 5 & a <= 8", "in 5/8"},
        {"if a > 3 in 2/6", "in 4/6"},
        {"if a == 2 | a == 7", "in 2/7"},
        {"if a > 20", "in 1/1"},
        {"", "in 1/10"},
        {"in 3/4", "in 3/4"},
        // The running sum first passes 20 at 6; started at 6 it differs, so
        // the range keeps its start.
        {"if sum(a) > 20", "in 1/10"},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(cmd(std::string("markin ") + c.args), 0) << c.args << "\n" << out_;
        EXPECT_EQ(local("in"), c.range) << c.args;
    }
    ASSERT_EQ(cmd("markin if a > 8, name(r)"), 0) << out_;
    EXPECT_EQ(local("r"), "in 9/10");
    EXPECT_EQ(cmd("markin, name(a-b)"), 198);
}

TEST_F(Mark, ByGroupsRestrictTheMarks)
{
    by_state.mode = 3;
    syn_by_group_number = 2;
    EXPECT_EQ(cmd("mark m"), 111);
    EXPECT_EQ(out_, "local macro `_byindex' not found\nr(111);\n");

    mac_set("__byindex", "g");
    ASSERT_EQ(cmd("mark m"), 0) << out_;
    EXPECT_EQ(values("m"), "0001111000");
    ASSERT_EQ(cmd("mark n, noby"), 0) << out_;
    EXPECT_EQ(values("n"), "1111111111");
    ASSERT_EQ(cmd("markin if a > 4"), 0) << out_;
    EXPECT_EQ(local("in"), "in 5/7");

    mac_set("__byindex", "a");
    EXPECT_EQ(cmd("mark k"), 197);
    EXPECT_EQ(out_, "variable a is not long or double\nr(197);\n");
    mac_set("__byindex", "nosuch");
    EXPECT_EQ(cmd("mark k"), 111);
}

TEST_F(Mark, AppendCheckedRefusesATextThatReachesTheLineLength)
{
    std::string text(static_cast<size_t>(cmd_line_max - 2), 'x');
    EXPECT_EQ(syn_append_checked(&text, "y"), 0);
    EXPECT_EQ(syn_append_checked(&text, "z"), 198);
    EXPECT_EQ(text.size(), static_cast<size_t>(cmd_line_max - 1));
}

}  // namespace
