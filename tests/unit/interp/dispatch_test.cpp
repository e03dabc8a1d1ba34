#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/settings.h"
#include "interp/exec/cmd_table.h"
#include "interp/exec/dispatch.h"
#include "interp_fixture.h"

namespace {

int32_t row_handler(cmd_ctx&) { return 0; }

// A layer's rows are refused whole when one of them is faulty: a misspelt
// name, a name that another layer (or the same table) already gave a row, a
// word whose own abbreviation is still listed, no handler, or an abbreviation
// that cannot be typed.
TEST(CommandTable, RefusesAFaultyRowAndKeepsTheTable)
{
    const cmd_row ok{"sort", 2, 0, row_handler};
    const struct {
        std::vector<cmd_row> earlier;  // rows another layer added first
        std::vector<cmd_row> rows;     // the table that is refused
        const char* reason;
    } cases[] = {
        {{}, {ok, {"sumarize", 2, 0, row_handler}}, "sumarize is not a command word"},
        {{ok}, {{"list", 1, 0, row_handler}, ok}, "sort is given a row by both earlier and later"},
        {{}, {ok, {"list", 1, 0, row_handler}, ok}, "sort is given two rows by later"},
        {{}, {ok, {"display", 2, 0, nullptr}}, "display has no handler"},
        {{}, {ok, {"list", 0, 0, row_handler}}, "list has minimum abbreviation 0"},
        {{}, {ok, {"list", 5, 0, row_handler}}, "list has minimum abbreviation 5"},
        {{}, {ok, {nullptr, 1, 0, row_handler}}, "without a name"},
    };
    for (const auto& c : cases) {
        exec_table t;
        std::string why;
        ASSERT_EQ(exec_table_add(t, "earlier", c.earlier, &why), 0) << why;
        EXPECT_EQ(exec_table_add(t, "later", c.rows, &why), 1) << c.reason;
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
        // Nothing of the refused table was added.
        EXPECT_EQ(exec_table_find(t, "l", false), nullptr) << c.reason;
        if (c.earlier.empty()) EXPECT_EQ(exec_table_find(t, "so", false), nullptr) << c.reason;
    }
}

// The table the program runs needs every command word's row; one that no
// layer gave is named.
TEST(CommandTable, AWordWithoutItsRowIsNamed)
{
    exec_table t;
    std::string why;
    EXPECT_EQ(exec_table_check_whole(t, &why), 1);
    EXPECT_EQ(why, "command _ondot_block is given no row by any layer");
}

// A row takes its word's place in the trial order: before the row arrives the
// word selects nothing; afterwards it selects the row, with its handler,
// abbreviation and flags.
TEST(CommandTable, RowsTakeTheirWordsPlace)
{
    exec_table t;
    EXPECT_EQ(exec_table_find(t, "so", false), nullptr);
    const cmd_row rows[] = {{"sort", 2, 0, row_handler}, {"numlist", 7, CMD_FROM_V6 | CMD_SKIP, row_handler}};
    std::string why;
    ASSERT_EQ(exec_table_add(t, "rows", rows, &why), 0) << why;
    const cmd_row* r = exec_table_find(t, "so", false);
    ASSERT_NE(r, nullptr);
    EXPECT_STREQ(r->name, "sort");
    EXPECT_EQ(r->fn, row_handler);
    EXPECT_EQ(exec_table_find(t, "s", false), nullptr);
    EXPECT_EQ(exec_table_find(t, "so", true), nullptr);
    int16_t saved = set_version;
    set_version = 600;
    EXPECT_NE(exec_table_find(t, "numlist", true), nullptr);
    set_version = 599;
    EXPECT_EQ(exec_table_find(t, "numlist", false), nullptr);
    set_version = saved;
}

TEST(BuiltinTable, AWordLongerThan128BytesIsCut)
{
    std::string w = "display" + std::string(200, 'y');
    EXPECT_EQ(exec_builtin_name(w.c_str()), nullptr);
}

TEST(LineHash, MatchesTheRule)
{
    uint32_t h = 0;
    for (const char* p = "display 1"; *p; ++p) h = h * 31 + static_cast<unsigned char>(*p);
    EXPECT_EQ(exec_line_hash("display 1"), h % 1997333137u);
}

using Execute = InterpTest;

TEST_F(Execute, SkipModeRecognisesOnlyBlockWords)
{
    cmd_executing = 0;
    EXPECT_EQ(run("error 198"), "");
    EXPECT_EQ(cmd_rc, 0);
    cmd_executing = 1;
}

}  // namespace

namespace {

}  // namespace
