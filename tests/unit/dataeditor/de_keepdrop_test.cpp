/*
 * Checks the commands, confirmation message and argument planned for keeping or dropping the
 * current selection, along with which selections accept a paste. Each case stores a selection in
 * the grid, asks for a plan and compares the record that comes back. The grid and its qualifiers
 * persist through a test, so a filter set for one case has to be cleared before the next.
 */
#include "dataeditor/de_keepdrop.h"

#include <string>
#include <vector>

#include "dataeditor/grid_fixture.h"

namespace {

class KeepDropTest : public GridTest {
protected:
    // Returns only the record; whether a plan was possible stays in planned until the next call
    // overwrites it.
    de_keep_drop plan(bool keep, de_sel sel)
    {
        g.sel = sel;
        de_keep_drop out;
        planned = deg_keep_drop_plan(&g, keep, &out);
        return out;
    }
    bool planned = false;
};

TEST_F(KeepDropTest, CommandsForWhatTheSelectionNames)
{
    // x = 10 .. 21 passes the filter everywhere, so rows are observations.
    const int32_t x = add_num("x");
    add_num("a");
    add_num("b");
    set_obs(12);
    for (uint32_t o = 1; o <= 12; ++o) put(x, o, 9.0 + o);
    open_grid();

    auto p = plan(true, {DE_SEL_COLS, 2, 1, 3, 1});
    EXPECT_EQ(p.commands, (std::vector<std::string>{"keep a b"}));
    EXPECT_EQ(p.message, "DATA_EDITOR_MSGBOX_CONFIRM_KEEP_VARS_FMT");
    EXPECT_EQ(p.argument, "2");
    p = plan(false, {DE_SEL_COLS, 1, 1, 1, 1});
    EXPECT_EQ(p.message, "DATA_EDITOR_MSGBOX_CONFIRM_DROP_VAR_FMT");
    EXPECT_EQ(p.argument, "x");

    ASSERT_EQ(deg_set_qualifiers(&g, "if x>3", ""), 0);
    // Rows 5 to 9 are observations 5 to 9 because x>3 holds for all twelve, and the argument
    // counts them: 9 - 5 + 1 = 5.
    p = plan(false, {DE_SEL_ROWS, 1, 5, 3, 9});
    EXPECT_EQ(p.commands, (std::vector<std::string>{"drop in 5/9 if x>3"}));
    EXPECT_EQ(p.message, "DATA_EDITOR_MSGBOX_CONFIRM_DROP_OBS_FMT");
    EXPECT_EQ(p.argument, "5");
    ASSERT_EQ(deg_set_qualifiers(&g, "", ""), 0);

    p = plan(true, {DE_SEL_BLOCK, 2, 3, 3, 4});
    EXPECT_EQ(p.commands, (std::vector<std::string>{"keep in 3/4", "keep a b"}));
    EXPECT_EQ(p.argument, "2 2");

    // Three columns by twelve rows is the entire grid, so the block collapses to one command with
    // its own pair of messages.
    p = plan(false, {DE_SEL_BLOCK, 1, 1, 3, 12});
    EXPECT_EQ(p.commands, (std::vector<std::string>{"drop _all"}));
    EXPECT_EQ(p.message, "DATA_EDITOR_MSGBOX_CONFIRM_DROP_ALL_1");
    EXPECT_EQ(p.informative, "DATA_EDITOR_MSGBOX_CONFIRM_DROP_ALL_2");
    plan(false, {DE_SEL_BLOCK, 1, 1, 2, 12});
    EXPECT_FALSE(planned) << "a block short of the whole grid drops nothing";
}

TEST_F(KeepDropTest, ListsHoldEverySelectedVariable)
{
    for (int i = 1; i <= 130; ++i) add_num(("v" + std::to_string(i)).c_str());
    set_obs(1);
    open_grid();
    const auto p = plan(true, {DE_SEL_COLS, 1, 1, 130, 1});
    ASSERT_EQ(p.commands.size(), 1u);
    EXPECT_EQ(p.argument, "130");
    // The tail is ten characters, five for each name with its leading space, and proves the list
    // was not cut short.
    EXPECT_EQ(p.commands[0].substr(p.commands[0].size() - 10), " v129 v130");
    int32_t n = 0;
    deg_sel_dialog_varlist(&g, false, &n);
    EXPECT_EQ(n, 130);
}

TEST_F(KeepDropTest, PasteGoesOnlyToOneCell)
{
    counted_x(3);
    open_grid();
    g.sel = {DE_SEL_CELL, 1, 2, 1, 2};
    EXPECT_TRUE(deg_paste_target_ok(&g));
    g.sel = {DE_SEL_BLOCK, 1, 1, 1, 2};
    EXPECT_FALSE(deg_paste_target_ok(&g));
    EXPECT_EQ(alerts, (std::vector<std::string>{"DATA_EDITOR_MSGBOX_CANNOT_PASTE_INTO_SELECTION_1"}));
}

}  // namespace
