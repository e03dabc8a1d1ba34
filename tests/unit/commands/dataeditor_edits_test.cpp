// The Data Editor's cell edits run as the commands they become: each typed
// text, once its lines have run through the executor, is what the grid
// offers back as the cell's edit text, macros in it left unexpanded.
#include <string>
#include <vector>

#include "commands/session_fixture.h"
#include "dataeditor/de_edit.h"
#include "dataeditor/de_geometry.h"
#include "dataeditor/de_grid.h"

namespace {

class DataEditorEditsTest : public SessionTest {
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        g.ui.ctx = &queued;
        g.ui.submit = [](void* ctx, const char* line) {
            static_cast<std::vector<std::string>*>(ctx)->emplace_back(line);
            return 0;
        };
    }
    void open() { ASSERT_EQ(deg_init(&g, true), 0); }
    // Commits text at the cell and runs what it queued; the lines' codes
    // must all be 0.
    void edit(int32_t col, int32_t row, const std::string& text)
    {
        g.cur = {col, row};
        queued.clear();
        ASSERT_TRUE(deg_edit_to_command(&g, text)) << text;
        for (const std::string& line : queued) ASSERT_EQ(cmd(line.c_str()), 0) << line << "\n" << out_;
        detv_resync(g.tracked);
        deg_compute_col_widths(&g);
        g.nrows = static_cast<int32_t>(ds_N);
    }
    deGrid g;
    std::vector<std::string> queued;
};

TEST_F(DataEditorEditsTest, TextsComeBackAsTyped)
{
    ASSERT_EQ(cmd("set obs 1"), 0);
    ASSERT_EQ(cmd("generate str20 s = \"\""), 0);
    ASSERT_EQ(cmd("global b XX"), 0);
    ASSERT_EQ(cmd("local x YY"), 0);
    open();
    for (const char* text : {"he said \"hi\"", "a$b", "a`x'b", "$b", "`x'", "\"quoted\""}) {
        edit(1, 1, text);
        EXPECT_EQ(deg_cell_edit_text(&g, 1, 1), text);
    }
}

TEST_F(DataEditorEditsTest, NumbersNewRowsAndColumns)
{
    ASSERT_EQ(cmd("set obs 3"), 0);
    ASSERT_EQ(cmd("generate x = 1"), 0);
    open();
    edit(1, 5, "12");
    EXPECT_EQ(ds_N, 5u);
    EXPECT_EQ(deg_cell_edit_text(&g, 1, 5), "12");
    edit(1, 1, "");
    EXPECT_EQ(deg_cell_edit_text(&g, 1, 1), ".");
    // Two columns right of the data: an empty numeric one, then the text.
    edit(3, 2, "a$b c");
    EXPECT_EQ(ds_K, 3u);
    EXPECT_EQ(deg_cell_edit_text(&g, 3, 2), "a$b c");
    EXPECT_EQ(deg_cell_edit_text(&g, 2, 2), ".");
}

TEST_F(DataEditorEditsTest, DatesThroughTheMask)
{
    ASSERT_EQ(cmd("set obs 1"), 0);
    ASSERT_EQ(cmd("generate d = ."), 0);
    ASSERT_EQ(cmd("format d %tdDD/NN/CCYY"), 0);
    open();
    g.date_mask = "DMY";
    edit(1, 1, "2 Jan 2020");
    EXPECT_EQ(deg_cell_edit_text(&g, 1, 1), "02jan2020");
}

}  // namespace
