// Cell edits become the commands a user could have typed: each case sets a
// cell and a text and reads back the lines queued, the alert or the beep.
#include "dataeditor/de_edit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dataeditor/de_filter.h"
#include "dataeditor/de_keys.h"
#include "dataeditor/grid_fixture.h"

namespace {

using lines = std::vector<std::string>;

class EditTest : public GridTest {
protected:
    // Commits text at (col, row) and returns whether commands were queued.
    bool commit(int32_t col, int32_t row, const std::string& text)
    {
        g.cur = {col, row};
        typed.clear();
        alerts.clear();
        return deg_edit_to_command(&g, text);
    }
};

TEST_F(EditTest, NumericVariable)
{
    const int32_t x = add_num("x");
    set_obs(3);
    put(x, 1, 4);
    open_grid();
    EXPECT_TRUE(commit(1, 5, "12"));
    EXPECT_EQ(typed, (lines{"set obs 5", "replace x = 12 in 5"}));
    EXPECT_TRUE(commit(1, 1, ""));
    EXPECT_EQ(typed, (lines{"replace x = . in 1"}));
    // Text into a variable that holds a value: the alert, nothing queued.
    EXPECT_FALSE(commit(1, 1, "abc"));
    EXPECT_TRUE(typed.empty());
    EXPECT_EQ(alerts, (lines{"DATA_EDITOR_MSGBOX_TYPE_MISMATCH_NUMERIC"}));
    // The text the cell shows already: nothing.
    EXPECT_FALSE(commit(1, 1, "4"));
    EXPECT_TRUE(typed.empty());
    // Browse mode edits nothing.
    g.editable = 0;
    EXPECT_FALSE(commit(1, 1, "5"));
    EXPECT_TRUE(typed.empty());
}

TEST_F(EditTest, AllMissingNumericBecomesString)
{
    add_num("x");
    set_obs(3);
    open_grid();
    EXPECT_TRUE(commit(1, 1, "abc"));
    EXPECT_EQ(typed, (lines{"tostring x, replace", "replace x = \"\" if x == \".\"", "replace x = \"abc\" in 1"}));
    EXPECT_TRUE(alerts.empty());
}

TEST_F(EditTest, NewColumnsRightOfTheData)
{
    add_num("price");
    add_num("var4");
    set_obs(3);
    open_grid();
    EXPECT_TRUE(commit(5, 1, "abc"));
    EXPECT_EQ(typed, (lines{"generate var3 = .", "generate var5 = .", "generate str var6 = \"abc\" in 1"}));
    // Double quotes go before the text becomes a new string variable.
    EXPECT_TRUE(commit(3, 4, "say \"hi\""));
    EXPECT_EQ(typed, (lines{"set obs 4", "generate str var3 = \"say hi\" in 4"}));
    EXPECT_TRUE(commit(3, 1, "2.5"));
    EXPECT_EQ(typed, (lines{"generate var3 = 2.5 in 1"}));
    EXPECT_TRUE(commit(3, 1, " "));
    EXPECT_EQ(typed, (lines{"generate var3 = . in 1"}));
}

TEST_F(EditTest, StringTextsAreQuoted)
{
    add_str("s", 20, "%20s");
    set_obs(1);
    open_grid();
    const struct {
        const char* text;
        const char* line;  // null: refused with a beep
    } cases[] = {
        {"he said \"hi\"", "replace s = `\"he said \"hi\"\"' in 1"},
        {"a$b", "replace s = \"a\\$b\" in 1"},
        {"a`x'b", "replace s = \"a\\`x'b\" in 1"},
        {"", "replace s = \"\" in 1"},
        {"12", "replace s = \"12\" in 1"},
        {"ends \"' here", nullptr},
        {"two\nlines", nullptr},
    };
    for (const auto& c : cases) {
        const int before = beeps;
        g.edit_text.clear();
        if (!c.line) {
            EXPECT_FALSE(commit(1, 1, c.text)) << c.text;
            EXPECT_TRUE(typed.empty()) << c.text;
            EXPECT_EQ(beeps, before + 1) << c.text;
            continue;
        }
        put(1, 1, std::string("other"));
        EXPECT_TRUE(commit(1, 1, c.text)) << c.text;
        EXPECT_EQ(typed, (lines{c.line})) << c.text;
    }
}

TEST_F(EditTest, DatesGoThroughTheirFunctions)
{
    const int32_t d = add_num("d", ST_DOUBLE, "%td");
    const int32_t b = add_num("b", ST_DOUBLE, "%tbmycal");
    set_obs(1);
    (void)d;
    (void)b;
    open_grid();
    g.date_mask = "DMY";
    EXPECT_TRUE(commit(1, 1, "1 Jan 2020"));
    EXPECT_EQ(typed, (lines{"replace d = date(\"1 Jan 2020\",\"DMY\") in 1"}));
    EXPECT_TRUE(commit(2, 1, "2 Jan 2020"));
    EXPECT_EQ(typed, (lines{"replace b =  bofd(\"mycal\",date(\"2 Jan 2020\",\"DMY\")) in 1"}));
    // Without a mask the text is no number: an all-missing variable becomes
    // a string one.
    g.date_mask.clear();
    EXPECT_TRUE(commit(1, 1, "1 Jan 2020"));
    EXPECT_EQ(typed.front(), "tostring d, replace");
}

TEST_F(EditTest, FilteredRowsNameTheirObservations)
{
    counted_x(10);
    open_grid();
    ASSERT_EQ(deg_set_qualifiers(&g, "if x==3 | x==7", ""), 0);
    EXPECT_TRUE(commit(1, 2, "70"));
    EXPECT_EQ(typed, (lines{"replace x = 70 in 7"}));
    EXPECT_TRUE(commit(1, 3, "11"));
    EXPECT_EQ(typed, (lines{"set obs 11", "replace x = 11 in 11"}));
    EXPECT_TRUE(g.needs_reload);
}

TEST_F(EditTest, CommitMovesAfterItsCommands)
{
    const int32_t x = add_num("x");
    set_obs(3);
    put(x, 1, 4);
    open_grid();
    // Commands queued: the move waits for the refresh after them.
    EXPECT_TRUE(deg_commit_and_move(&g, "5", DE_DOWN));
    EXPECT_EQ(g.cur.row, 1);
    deg_data_changed(&g, 5);
    EXPECT_EQ(g.cur.row, 2);
    // Nothing to submit: the move runs at once.
    EXPECT_FALSE(deg_commit_and_move(&g, g.edit_text, DE_DOWN));
    EXPECT_EQ(g.cur.row, 3);
    EXPECT_EQ(g.move_queue_last, -1);
}

TEST_F(EditTest, RefusedEditKeepsItsCellByEveryKey)
{
    // Text into a numeric variable that holds values (the alert) and a text
    // no literal can hold (the beep): whichever key commits it, nothing is
    // queued and nothing moves; the edit goes on over the same cell with
    // the typed text, so that the retype replaces it there.
    const int32_t x = add_num("x");
    add_str("s", 8, "%8s");
    set_obs(5);
    for (uint32_t o = 1; o <= 5; ++o) put(x, o, o);
    open_grid();
    const struct {
        int32_t col;
        const char* text;
        int32_t key;
        uint32_t flags;
    } cases[] = {
        {1, "abc", DE_KEY_RETURN, 0},         {1, "abc", DE_KEY_RETURN, DE_MOD_SHIFT},
        {1, "abc", DE_KEY_TAB, 0},            {1, "abc", DE_KEY_TAB, DE_MOD_SHIFT},
        {1, "abc", DE_KEY_DOWN, 0},           {1, "abc", DE_KEY_RIGHT, 0},
        {1, "abc", DE_KEY_PAGE_DOWN, 0},      {1, "abc", DE_KEY_END, DE_MOD_CONTROL},
        {2, "a\"'b", DE_KEY_RETURN, 0},      {2, "a\"'b", DE_KEY_TAB, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " key " + std::to_string(c.key) + " flags " + std::to_string(c.flags));
        g.cur = {c.col, 3};
        g.sel = de_sel{DE_SEL_CELL, c.col, 3, c.col, 3};
        g.editing = 1;
        g.edit_text = c.text;
        typed.clear();
        const size_t alerts_before = alerts.size();
        const int beeps_before = beeps;
        EXPECT_TRUE(deg_key_command(&g, c.key, c.flags));
        EXPECT_TRUE(typed.empty());
        EXPECT_EQ(alerts.size() + static_cast<size_t>(beeps), alerts_before + static_cast<size_t>(beeps_before) + 1);
        EXPECT_EQ(g.cur.col, c.col);
        EXPECT_EQ(g.cur.row, 3);
        EXPECT_EQ(g.move_queue_last, -1);
        EXPECT_TRUE(g.editing);
        EXPECT_EQ(g.edit_text, c.text);
        EXPECT_TRUE(g.edit_refused);
    }
    // The retype is stored in that cell, and the move follows it.
    g.cur = {1, 3};
    g.editing = 1;
    g.edit_text = "555";
    typed.clear();
    EXPECT_TRUE(deg_key_command(&g, DE_KEY_RETURN, 0));
    EXPECT_EQ(typed, (lines{"replace x = 555 in 3"}));
    EXPECT_FALSE(g.edit_refused);
    EXPECT_FALSE(g.editing);
    deg_data_changed(&g, 5);
    EXPECT_EQ(g.cur.row, 4);
}

TEST_F(EditTest, ModeSwitches)
{
    const int32_t x = add_num("x");
    set_obs(1);
    put(x, 1, 4);
    open_grid();
    g.editing = 1;
    g.edit_text = "half typed";
    EXPECT_TRUE(deg_set_edit_mode(&g, false, false, true));
    EXPECT_FALSE(g.editable);
    EXPECT_FALSE(g.editing);
    EXPECT_EQ(g.edit_text, "4");
    // Back to edit mode asks first unless forced or the warning is off.
    EXPECT_FALSE(deg_set_edit_mode(&g, true, false, true));
    EXPECT_FALSE(g.editable);
    EXPECT_TRUE(deg_set_edit_mode(&g, true, true, true));
    EXPECT_TRUE(g.editable);
    EXPECT_TRUE(deg_set_edit_mode(&g, false, false, true));
    EXPECT_TRUE(deg_set_edit_mode(&g, true, false, false));
    EXPECT_TRUE(g.editable);
}

TEST_F(EditTest, EditTextsOfCells)
{
    const int32_t f = add_num("f");
    const int32_t l = add_num("l", ST_DOUBLE);
    const int32_t d = add_num("d", ST_DOUBLE, "%tdDD/NN/CCYY");
    const int32_t s = add_str("s", 5, "%5s");
    set_obs(1);
    put(f, 1, 1234567.5);
    put(l, 1, 123456789.25);
    put(d, 1, 21915);
    put(s, 1, std::string("ab"));
    open_grid();
    EXPECT_EQ(deg_cell_edit_text(&g, 1, 1), "1234567.5");
    EXPECT_EQ(deg_cell_edit_text(&g, 2, 1), "123456789.25");  // %15.0g for a double
    EXPECT_EQ(deg_cell_edit_text(&g, 3, 1), "01jan2020");
    EXPECT_EQ(deg_cell_edit_text(&g, 4, 1), "ab");
    EXPECT_EQ(deg_cell_edit_text(&g, 5, 1), "");
    EXPECT_EQ(deg_cell_edit_text(&g, 1, 2), "");

    // Moving the current cell brings its edit text along, and the facts of
    // its variable.
    g.cur = {1, 1};
    deg_queue_move(&g, DE_RIGHT, false);
    EXPECT_EQ(g.edit_text, "123456789.25");
    const deg_var_facts facts = deg_cur_var(&g);
    EXPECT_EQ(facts.name, "l");
    EXPECT_EQ(facts.type, "double");
    EXPECT_EQ(facts.format, "%9.0g");
    g.cur = {9, 1};
    EXPECT_EQ(deg_cur_var(&g).name, "");
}

}  // namespace
