#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <string>

#include "core/events.h"
#include "core/hooks.h"
#include "core/key_ring.h"
#include "core/memory.h"
#include "core/settings.h"
#include "data/cells.h"
#include "data/data_fixture.h"
#include "interp/blocks.h"
#include "interp/control.h"
#include "interp/dispatch.h"
#include "interp/dofile.h"
#include "interp/macro.h"
#include "interp/syntax.h"
#include "screen_fixture.h"

namespace {

// ---- Pieces without the executor ---------------------------------------------------

TEST(ForvaluesRange, Forms)
{
    const struct {
        const char* text;
        double start, end, step;
    } cases[] = {
        {"i = 1/3 {", 1, 3, 1},
        {"i=1/3{", 1, 3, 1},
        {"i = 10(-2)1 {", 10, 1, -2},
        {"i = -5(1.5)-1 {", -5, -1, 1.5},
        {"i = 1 3 to 9 {", 1, 9, 2},
        {"i = 1 3:9 {", 1, 9, 2},
        {"i = 0 -1 : -3 {", 0, -3, -1},
        {"i = 1e1/2e1 {", 10, 20, 1},
        {"abc = 5/1 {", 5, 1, 1},
    };
    for (const auto& c : cases) {
        tok_cursor cur;
        tok_init(&cur, c.text);
        cmd_fv_range r;
        ASSERT_EQ(cmd_forvalues_range(&cur, &r), 0) << c.text;
        EXPECT_EQ(r.start, c.start) << c.text;
        EXPECT_EQ(r.end, c.end) << c.text;
        EXPECT_EQ(r.step, c.step) << c.text;
    }
    tok_cursor cur;
    tok_init(&cur, "abc = 1/2 {");
    cmd_fv_range r;
    cmd_forvalues_range(&cur, &r);
    EXPECT_STREQ(r.name, "_abc");
}

TEST(ForvaluesRange, Refused)
{
    const char* cases[] = {
        "i = 1/3",        // no brace
        "i = 1/3 x {",    // something before it
        "i 1/3 {",        // no =
        "i = a/3 {",      // not a number
        "i = ./3 {",      // missing values are no numbers here
        "i = 1(2 3 {",    // the step's parenthesis not closed
        "i = 1 2 3 {",    // neither to nor :
        "i = 1(0)3 {",    // a step of 0
        "i = 2 2 to 5 {", // the same
        "i = {",
    };
    for (const char* text : cases) {
        tok_cursor cur;
        tok_init(&cur, text);
        cmd_fv_range r;
        EXPECT_EQ(cmd_forvalues_range(&cur, &r), 198) << text;
    }
}

TEST(ForeachNext, Elements)
{
    const struct {
        const char* list;
        std::initializer_list<const char*> elements;
    } cases[] = {
        {"a \"b c\"  d", {"a", "b c", "d"}},
        {"`\"x \"y\" z\"' w", {"x \"y\" z", "w"}},
        {"`\"a `\"b\"' c\"'", {"a `\"b\"' c"}},  // compound quotes nest
        {"\"\" x", {"", "x"}},
        {"a,b (c d)", {"a,b", "(c", "d)"}},      // only blanks separate
        {"\"open", {"open"}},
        {"   ", {}},
        {"", {}},
    };
    for (const auto& c : cases) {
        size_t pos = 0;
        std::string element;
        for (const char* expected : c.elements) {
            ASSERT_TRUE(cmd_foreach_next(c.list, &pos, &element)) << c.list;
            EXPECT_EQ(element, expected) << c.list;
        }
        EXPECT_FALSE(cmd_foreach_next(c.list, &pos, &element)) << c.list;
        EXPECT_EQ(pos, strlen(c.list)) << c.list;
    }
}

TEST(BraceHelpers, OpenBraceOutsideQuotesAndBrackets)
{
    const struct {
        const char* line;
        int at;  // -1: none
    } cases[] = {
        {"x in a b {", 9},
        {"x in \"{\" {", 9},
        {"x in `\"{\"' {", 11},
        {"x in (a{b) [c{] {", 16},
        {"x in a b", -1},
        {"x in \"{", -1},
    };
    for (const auto& c : cases) {
        const char* p = cmd_find_open_brace(c.line, 0);
        EXPECT_EQ(p ? static_cast<int>(p - c.line) : -1, c.at) << c.line;
    }
    EXPECT_TRUE(cmd_ends_with_brace("x {  "));
    EXPECT_FALSE(cmd_ends_with_brace("x { y"));
    EXPECT_FALSE(cmd_ends_with_brace(""));
}

// ---- Through the executor, as typed at the console ---------------------------------

class Control : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        mac_drop_level();
    }
    void TearDown() override
    {
        mac_drop_level();
        cmd_executing = 1;
        cmd_in_loop = 0;
        cmd_loop_exit = 0;
        set_version = 1420;
        polltime = saved_polltime_;
        ScreenTest::TearDown();
    }
    // Types the lines that follow and runs the first one.
    std::string typed(const char* first, std::initializer_list<const char*> lines)
    {
        type(lines);
        return run_line(first);
    }
    // The local macro name, "" when undefined.
    static std::string local(const char* name)
    {
        const char* v = mac_find((std::string("_") + name).c_str());
        return v ? v : "";
    }
    int64_t saved_polltime_ = polltime;
};

struct loop_case {
    const char* first;
    std::initializer_list<const char*> body;
    const char* s;  // the local s afterwards
};

TEST_F(Control, LoopsGoThroughTheirValues)
{
    const loop_case cases[] = {
        {"forvalues i = 1/3 {", {"local s `s'[`i']", "}"}, "[1][2][3]"},
        {"forvalues i = 10(-2)1 {", {"local s `s'[`i']", "}"}, "[10][8][6][4][2]"},
        {"forvalues i = 1 3 to 9 {", {"local s `s'[`i']", "}"}, "[1][3][5][7][9]"},
        {"forvalues i = 0(.25)1 {", {"local s `s'[`i']", "}"}, "[0][.25][.5][.75][1]"},
        {"forvalues i = 5/1 {", {"local s `s'[`i']", "}"}, ""},
        {"forv i = -1/1 {", {"local s `s'[`i']", "}"}, "[-1][0][1]"},
        {"foreach x in a `\"b c\"' \"d\" {", {"local s `s'[`x']", "}"}, "[a][b c][d]"},
        {"foreach x of numlist 1/3 10 {", {"local s `s'[`x']", "}"}, "[1][2][3][10]"},
        {"foreach x of any p q {", {"local s `s'[`x']", "}"}, "[p][q]"},
        {"foreach x in {", {"local s `s'[`x']", "}"}, ""},
        {"foreach x in a b c {", {"local s `s'[`ferest()']", "}"}, "[b c][c][]"},
        {"forvalues i = 1/2 {",
         {"forvalues j = 1/2 {", "local s `s'[`i'`j']", "}", "}"},
         "[11][12][21][22]"},
        {"foreach x in a b {",
         {"foreach y in c d {", "local s `s'[`x'`y'`ferest()']", "}", "local s `s'<`ferest()'>", "}"},
         "[acd][ad]<b>[bcd][bd]<>"},
    };
    for (const auto& c : cases) {
        mac_drop("_s");
        typed(c.first, c.body);
        EXPECT_EQ(cmd_rc, 0) << c.first;
        EXPECT_EQ(local("s"), c.s) << c.first;
        EXPECT_EQ(key_ring_count(), 0) << c.first << ": the body is read through";
        EXPECT_EQ(local("i"), "") << c.first << ": the loop macro is gone afterwards";
        EXPECT_EQ(local("x"), "") << c.first;
    }
}

TEST_F(Control, ForeachOfMacros)
{
    run_line("local L p `\"q r\"'");
    run_line("global G g1 g2");
    const loop_case cases[] = {
        {"foreach x of local L {", {"local s `s'[`x']", "}"}, "[p][q r]"},
        {"foreach x of loc L {", {"local s `s'[`x']", "}"}, "[p][q r]"},
        {"foreach x of global G {", {"local s `s'[`x']", "}"}, "[g1][g2]"},
        {"foreach x of local undefined {", {"local s `s'[`x']", "}"}, ""},
        // The loop walks the macro itself: a change in the body is seen.
        {"foreach x of local L {", {"local s `s'[`x']", "local L p q z", "}"}, "[p][q][z]"},
    };
    for (const auto& c : cases) {
        mac_drop("_s");
        run_line("local L p `\"q r\"'");
        typed(c.first, c.body);
        EXPECT_EQ(cmd_rc, 0) << c.first;
        EXPECT_EQ(local("s"), c.s) << c.first;
    }
    EXPECT_STREQ(mac_find("G"), "g1 g2") << "the list macro of the loop is kept";
    EXPECT_EQ(mac_find("!1fe"), nullptr);
    mac_drop("G");
}

TEST_F(Control, WhileTestsItsConditionAfresh)
{
    run_line("local i 0");
    typed("while `i' < 3 {", {"local i = `i' + 1", "local s `s'[`i']", "}"});
    EXPECT_EQ(cmd_rc, 0);
    EXPECT_EQ(local("s"), "[1][2][3]");
    EXPECT_EQ(key_ring_count(), 0);

    typed("while 0 {", {"local s never", "}"});
    EXPECT_EQ(local("s"), "[1][2][3]");
    EXPECT_EQ(key_ring_count(), 0);
}

TEST_F(Control, ContinueSkipsTheRestOfTheBody)
{
    const loop_case cases[] = {
        {"forvalues i = 1/5 {", {"if `i' == 3 continue", "local s `s'[`i']", "}"}, "[1][2][4][5]"},
        {"forvalues i = 1/5 {", {"if `i' == 3 continue, break", "local s `s'[`i']", "}"}, "[1][2]"},
        {"forvalues i = 1/5 {", {"if `i' == 3 continue, br", "local s `s'[`i']", "}"}, "[1][2]"},
        {"forvalues i = 1/5 {", {"if `i' == 3 continue, nobreak", "local s `s'[`i']", "}"}, "[1][2][4][5]"},
        {"foreach i in 1 2 3 {", {"if `i' == 2 {", "continue", "local s `s'never", "}", "local s `s'[`i']", "}"},
         "[1][3]"},
        {"forvalues i = 1/3 {",
         {"forvalues j = 1/3 {", "if `j' == 2 continue, break", "local s `s'[`i'`j']", "}", "}"},
         "[11][21][31]"},
        {"forvalues i = 1/3 {", {"if `i' == 2 {", "continue, break", "}", "else local s `s'[`i']", "}"}, "[1]"},
    };
    for (const auto& c : cases) {
        mac_drop("_s");
        typed(c.first, c.body);
        EXPECT_EQ(cmd_rc, 0) << c.first << " " << *(c.body.begin());
        EXPECT_EQ(local("s"), c.s) << *(c.body.begin());
        EXPECT_EQ(cmd_executing, 1);
        EXPECT_EQ(cmd_loop_exit, 0);
        EXPECT_EQ(cmd_in_loop, 0);
        EXPECT_EQ(key_ring_count(), 0);
    }

    run_line("local i 0");
    mac_drop("_s");
    typed("while 1 {", {"local i = `i' + 1", "if `i' > 3 continue, break", "local s `s'[`i']", "}"});
    EXPECT_EQ(local("s"), "[1][2][3]");
    EXPECT_EQ(cmd_in_loop, 0);
}

TEST_F(Control, ContinueOutsideALoop)
{
    EXPECT_EQ(run_line("continue"), "statement out of context\nr(119);\n");
    typed("forvalues i = 1/2 {", {"continue, now", "}"});
    EXPECT_EQ(cmd_rc, 198);
}

TEST_F(Control, AnErrorInTheBodyEndsTheLoopAfterReadingItThrough)
{
    std::string out = typed("foreach x in a b {", {"local s `s'[`x']", "error 459", "local s `s'never", "}", "local t after"});
    EXPECT_EQ(cmd_rc, 459);
    EXPECT_EQ(local("s"), "[a]");
    EXPECT_EQ(local("x"), "");
    EXPECT_EQ(key_ring_count(), 14) << "the line after the brace is next";
    EXPECT_EQ(out,
              "  2. local s `s'[`x']\n"
              "  3. error 459\n"
              "  4. local s `s'never\n"
              "  5. }\n"
              "something that should be true of your data is not\n"
              "r(459);\n");
}

TEST_F(Control, IfAndElse)
{
    const loop_case cases[] = {
        {"if 1 local s yes", {}, "yes"},
        {"if 0 local s yes", {}, ""},
        {"if \"a\" < \"b\" local s yes", {}, "yes"},
        {"if 2 > 1 {", {"local s a", "local s `s'b", "}"}, "ab"},
        {"if 0 {", {"local s a", "}", "else local s b"}, "b"},
        {"if 1 {", {"local s a", "}", "else local s b"}, "a"},
        {"if 0 {", {"local s a", "}", "else {", "local s b", "}"}, "b"},
        {"if 0 {", {"}", "else if 1 {", "local s c", "}", "else {", "local s d", "}"}, "c"},
        {"if 1 {", {"local s a", "}", "else if 1 {", "local s c", "}", "else {", "local s d", "}"}, "a"},
        {"if 0 {", {"}", "else if 0 {", "}", "else {", "local s d", "}"}, "d"},
        {"if 1 {", {"if 0 {", "}", "}", "else local s outer"}, ""},  // else reads the outer if
        {"if 0 local s a", {"else local s b"}, "b"},
        {"if 0 if 1 {", {"local s never", "}", "local s after"}, "after"},  // the skipped block is read through
    };
    for (const auto& c : cases) {
        mac_drop("_s");
        type(c.body);
        run_line(c.first);
        while (key_ring_count() > 0) {
            cmd_next_line(1, 0);
            cmd_execute();
        }
        EXPECT_EQ(cmd_rc, 0) << c.first;
        EXPECT_EQ(local("s"), c.s) << c.first;
        EXPECT_EQ(cmd_executing, 1) << c.first;
    }
}

TEST_F(Control, IfErrors)
{
    EXPECT_EQ(run_line("if 1 else"), "if may not be immediately followed by else\nr(198);\n");
    EXPECT_EQ(run_line("if 1"), "{ required\nr(100);\n");
    EXPECT_EQ(run_line("if 1 { local s a"), "program error:  code follows on the same line as open brace\nr(198);\n");
    EXPECT_EQ(run_line("if 1 error 459"), "something that should be true of your data is not\nr(459);\n");
    EXPECT_EQ(local("s"), "");
}

TEST_F(Control, LoopHeaderErrors)
{
    EXPECT_EQ(typed("forvalues i = 1(0)3 {", {"}"}), "  2. }\nforvalues:  increment may not be zero\nr(198);\n");
    EXPECT_EQ(run_line("forvalues i = 1/3"), "{ required\nr(100);\n");
    EXPECT_EQ(run_line("while 1 { local s 1"),
              "program error:  code follows on the same line as open brace\nr(198);\n");
    typed("foreach x of bogus a {", {"}"});
    EXPECT_EQ(cmd_rc, 198);
    typed("foreach x of local L extra {", {"}"});
    EXPECT_EQ(cmd_rc, 100);
    typed("foreach x of numlist 3/1x {", {"}"});
    EXPECT_EQ(cmd_rc, 121);
    EXPECT_EQ(key_ring_count(), 0);

    run_line("local w forvalues");
    EXPECT_EQ(run_line("`w' i = 1/2 {"),
              "forvalues command may not result from a macro expansion interactively or in do \n"
              "> files\nr(198);\n");
}

TEST_F(Control, BreakEndsALoop)
{
    // The interface's Break arrives while the loop pumps events, once the
    // body has run twice.
    gui_hooks.pump_events = [] {
        const char* n = mac_find("_n");
        if (n && strcmp(n, "2") == 0) util_break_request();
    };
    polltime = 0;
    const struct {
        const char* first;
        std::initializer_list<const char*> body;
    } cases[] = {
        {"forvalues i = 1/5 {", {"local n = `n' + 1", "}"}},
        {"foreach x in a b c d {", {"local n = `n' + 1", "}"}},
        {"while 1 {", {"local n = `n' + 1", "}"}},
    };
    for (const auto& c : cases) {
        run_line("local n 0");
        std::string out = typed(c.first, c.body);
        EXPECT_EQ(cmd_rc, 1) << c.first;
        EXPECT_EQ(local("n"), "2") << c.first;
        EXPECT_NE(out.find("--Break--\nr(1);\n"), std::string::npos) << out;
        EXPECT_EQ(key_ring_count(), 0);
    }
}

// Variable lists need a dataset: price mpg make.
class ControlVarlists : public Control {
protected:
    void SetUp() override
    {
        Control::SetUp();
        ASSERT_TRUE(start_fresh_current_dataset(ds_));
        for (const char* name : {"price", "mpg", "make"}) ASSERT_EQ(ds_add_var(ds_.get(), ST_FLOAT, name, "%9.0g"), 0);
    }
    void TearDown() override
    {
        ds_.reset();
        Control::TearDown();
    }
    ds_ptr ds_;
};

TEST_F(ControlVarlists, ForeachOfVarlistAndNewlist)
{
    const struct {
        const char* first;
        const char* s;
        int32_t rc;
    } cases[] = {
        {"foreach v of varlist make price {", "[make][price]", 0},
        {"foreach v of var mpg-make {", "[mpg][make]", 0},
        {"foreach v of varlist _all {", "[price][mpg][make]", 0},
        {"foreach v of varlist pri {", "[price]", 0},
        {"foreach v of newlist a1 b2 {", "[a1][b2]", 0},
        {"foreach v of new a1-a3 {", "[a1][a2][a3]", 0},
        {"foreach v of varlist nosuch {", "", 111},
        {"foreach v of varlist price if 1 {", "", 101},
        {"foreach v of newlist mpg {", "", 110},
    };
    for (const auto& c : cases) {
        mac_drop("_s");
        typed(c.first, {"local s `s'[`v']", "}"});
        EXPECT_EQ(cmd_rc, c.rc) << c.first;
        EXPECT_EQ(local("s"), c.s) << c.first;
        EXPECT_EQ(ds_K, 3u) << c.first << ": the new names made no variables";
        EXPECT_EQ(key_ring_count(), 0) << c.first;
    }
}

TEST_F(ControlVarlists, StoredNamesCarryTheirOperators)
{
    syn_tsop lag2;
    lag2.lag = 2;
    syn_tsop lead_diff;
    lead_diff.lag = -1;
    lead_diff.ndiff = 1;
    syn_tsop seasonal;
    seasonal.nseas = 1;
    seasonal.seas[0] = 12;
    int32_t vars[] = {1, 2, 3, 1};
    syn_vl_rec recs[] = {{&lag2, 1}, {nullptr, 2}, {&lead_diff, 3}, {&seasonal, 1}};
    syn_block b;
    b.vl_n = 4;
    b.vl_vr = vars;
    b.vl_rcp = recs;
    ASSERT_EQ(cmd_foreach_store_vars("_list", &b), 0);
    EXPECT_STREQ(mac_find("_list"), "L2.price mpg FD.make S12.price");

    const int32_t saved = macrolen;
    macrolen = 20;
    EXPECT_EQ(cmd_foreach_store_vars("_list", &b), 103);
    macrolen = saved;
    b.vl_vr = nullptr;
    b.vl_rcp = nullptr;
}

TEST_F(Control, OldVersionBlocks)
{
    set_version = 700;
    run_line("if 1 { local s a }");
    EXPECT_EQ(local("s"), "a");
    run_line("if 0 { local s b }");
    EXPECT_EQ(local("s"), "a");
    EXPECT_EQ(run_line("if 1 local s c"), "{ required\nr(100);\n") << "no one-line form";
    mac_drop("_s");
    typed("forvalues i = 1/3 { local s `s'[`i']", {"local s `s'.", "}"});
    EXPECT_EQ(cmd_rc, 0);
    EXPECT_EQ(local("s"), "[1].[2].[3].") << "the code after the brace is expanded each time";
}

}  // namespace
