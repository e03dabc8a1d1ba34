// The edit and browse line parsed into a grid, and what a selection of
// columns or rows stands for.
#include "dataeditor/de_select.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dataeditor/de_filter.h"
#include "dataeditor/grid_fixture.h"
#include "support/output_capture.h"

namespace {

using names = std::vector<std::string>;

std::string repeated(const std::string& s, int n)
{
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// Opens a grid over numeric x holding 1 to 10, an empty numeric y and a three-byte string s,
// giving columns 1 to 3.
class SelectTest : public GridTest {
protected:
    void SetUp() override
    {
        GridTest::SetUp();
        counted_x(10);
        add_num("y");
        add_str("s", 3, "%9s");
        open_grid();
        // The line is parsed inside its command, which sees every variable.
        cmd_var_mark = static_cast<int32_t>(ds_K);
    }
    void TearDown() override
    {
        // The mark is global and would outlive the dataset it counts, so it is put back to zero
        // before the base class tears down.
        cmd_var_mark = 0;
        GridTest::TearDown();
    }
    void select(int32_t kind, int64_t c1, int64_t r1, int64_t c2, int64_t r2) { g.sel = de_sel{kind, c1, r1, c2, r2}; }
};

TEST_F(SelectTest, EditLineIntoTheGrid)
{
    output_capture out;
    // The repeated x is taken once, and nol is accepted as a short form of nolabel. Leaving out y
    // is what sets vars_hidden.
    ASSERT_EQ(deg_parse_edit_command(&g, "x s x, nol"), 0);
    EXPECT_EQ(g.tracked.names, (names{"x", "s"}));
    EXPECT_TRUE(g.vars_hidden);
    EXPECT_FALSE(g.show_vlabels);
    // A line without variable names brings all of them back. Both qualifiers must hold, and the
    // title joins their texts with a space.
    ASSERT_EQ(deg_parse_edit_command(&g, "if x==3 | x==7 | x==9 in 1/8, l"), 0);
    EXPECT_EQ(g.tracked.names, (names{"x", "y", "s"}));
    EXPECT_TRUE(g.show_vlabels);
    EXPECT_EQ(g.if_text, "if x==3 | x==7 | x==9");
    EXPECT_EQ(g.in_text, "in 1/8");
    EXPECT_EQ(g.filter_title, "if x==3 | x==7 | x==9 in 1/8");
    EXPECT_EQ(g.obs_map, (std::vector<int32_t>{3, 7}));  // 9 lies beyond the range
    // Each line replaces the earlier filter entirely: 2 and 4 would fail the previous if
    // condition, yet both are shown. The spacing of the range is kept as typed.
    ASSERT_EQ(deg_parse_edit_command(&g, "in 2 / 4"), 0);
    EXPECT_EQ(g.in_text, "in 2 / 4");
    EXPECT_EQ(g.obs_map, (std::vector<int32_t>{2, 3, 4}));
}

TEST_F(SelectTest, RefusedLinesChangeNothing)
{
    // This starting state differs from the defaults in both names and labels, so a refused line
    // that had reset either would show up below.
    ASSERT_EQ(deg_parse_edit_command(&g, "y, nolabel"), 0);
    // The last two lines are refused for their length. The final range end would amount to just 1,
    // but its 33 digits are too many.
    const struct {
        std::string line;
        int32_t rc;
        const char* says;
    } cases[] = {
        {"x, xyz", 198, "option xyz not allowed"},
        {"nosuch", 111, "variable nosuch not found"},
        {"if x==1" + repeated(" | x==1", 300), 130, "expression too long"},
        {"in 1/" + std::string(32, '0') + "1", 130, "expression too long"},
    };
    for (const auto& c : cases) {
        output_capture out;
        EXPECT_EQ(deg_parse_edit_command(&g, c.line.c_str()), c.rc) << c.line;
        EXPECT_NE(out.text().find(c.says), std::string::npos) << out.text();
        EXPECT_EQ(g.tracked.names, (names{"y"})) << c.line;
        EXPECT_FALSE(g.show_vlabels) << c.line;
        EXPECT_FALSE(g.obs_filtered) << c.line;
    }
}

TEST_F(SelectTest, SelectionStandsForVariablesAndObservations)
{
    int32_t n = 0;
    select(DE_SEL_COLS, 1, 1, 3, 10);
    EXPECT_EQ(deg_sel_varlist(&g, 120, false, &n), "x y s");
    EXPECT_EQ(n, 3);
    // The second argument caps how many names are listed, so s is left out.
    EXPECT_EQ(deg_sel_varlist(&g, 2, false, &n), "x y");
    // The kinds still describe the full selection: 2 for numeric and string mixed, and 1 below for
    // numeric only.
    EXPECT_EQ(deg_sel_var_kinds(&g), 2);
    select(DE_SEL_COLS, 1, 1, 2, 10);
    EXPECT_EQ(deg_sel_var_kinds(&g), 1);
    EXPECT_EQ(deg_sel_ncols(&g, false), 2);
    std::string name;
    // The selection starts at column 1, so no variable comes before it; the one after column 2 is
    // s.
    EXPECT_FALSE(deg_var_before_sel(&g, &name));
    ASSERT_TRUE(deg_var_after_sel(&g, &name));
    EXPECT_EQ(name, "s");
    // A block of numeric columns is no selection of variables.
    select(DE_SEL_BLOCK, 1, 2, 2, 4);
    EXPECT_EQ(deg_sel_var_kinds(&g), 3);
    EXPECT_EQ(deg_sel_varlist(&g, 120, false, &n), "");
    // With the flag set, a block counts by the columns it crosses, and likewise by its rows in the
    // range below.
    EXPECT_EQ(deg_sel_varlist(&g, 120, true, &n), "x y");
    EXPECT_EQ(deg_sel_obs_range(&g, true, &n), "2/4");
    EXPECT_EQ(deg_sel_obs_range(&g, false, &n), "");
    // Rows of a filtered grid name their observations.
    ASSERT_EQ(deg_set_qualifiers(&g, "if x > 6", ""), 0);
    // The filter leaves observations 7 to 10, so rows 2 and 3 are 8 and 9. A single row gives one
    // number instead of a range.
    select(DE_SEL_ROWS, 1, 2, 3, 3);
    EXPECT_EQ(deg_sel_obs_range(&g, false, &n), "8/9");
    EXPECT_EQ(n, 2);
    select(DE_SEL_ROWS, 1, 3, 3, 3);
    EXPECT_EQ(deg_sel_obs_range(&g, false, &n), "9");
}

TEST_F(SelectTest, HideAndShowColumns)
{
    select(DE_SEL_COLS, 2, 1, 2, 10);
    deg_hide_selected_vars(&g);
    EXPECT_EQ(g.tracked.names, (names{"x", "s"}));
    EXPECT_TRUE(g.vars_hidden);
    EXPECT_FALSE(deg_is_var_tracked(&g, "y"));
    // With y hidden, column 2 is now s, so the same selection names a different variable.
    select(DE_SEL_COLS, 2, 1, 2, 10);
    deg_show_only_selected_vars(&g);
    EXPECT_EQ(g.tracked.names, (names{"s"}));
    // Hiding every column leaves none.
    select(DE_SEL_COLS, 1, 1, 1, 10);
    deg_hide_selected_vars(&g);
    EXPECT_TRUE(g.tracked.names.empty());
    // No columns are left, but the cursor still needs a valid position and goes to column 1.
    EXPECT_EQ(g.cur.col, 1);
    deg_reset_to_all_vars(&g);
    EXPECT_EQ(g.tracked.names, (names{"x", "y", "s"}));
    EXPECT_FALSE(g.vars_hidden);
    EXPECT_TRUE(deg_is_var_tracked(&g, "y"));
}

}  // namespace
