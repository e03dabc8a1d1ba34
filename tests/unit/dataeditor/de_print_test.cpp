#include "dataeditor/de_print.h"

#include <string>
#include <vector>

#include "dataeditor/grid_fixture.h"

namespace {

class PrintTest : public GridTest {
protected:
    // Three variables a b c of N observations, columns 10 characters wide,
    // and a page of D = 25 characters beside 4 characters of stubs.
    void three_columns(uint32_t n)
    {
        add_num("a");
        add_num("b");
        add_num("c");
        set_obs(n);
        open_grid();
        g.char_width = 7;
        g.col_edges[0] = 28;
        g.row_pitch = 10;
        g.col_widths.assign(3 + DE_EMPTY_COLS, 10);
    }
    static constexpr double page25 = 25 * 7 + 28;
    std::vector<std::string> pages(double w, bool sel_only)
    {
        std::vector<std::string> out;
        std::string cols;
        for (int32_t p = 1; deg_print_page_cols(&g, w, p, &cols, sel_only); ++p) out.push_back(cols);
        return out;
    }
};

TEST_F(PrintTest, PacksColumnsIntoPages)
{
    three_columns(5);
    EXPECT_EQ(deg_print_data_width(&g, page25), 25);
    EXPECT_EQ(pages(page25, false), (std::vector<std::string>{"_1_2", "_3"}));
    EXPECT_EQ(deg_print_col_pages(&g, page25, false), 2);
    // A column as wide as the page takes a page of its own; the next one
    // starts a new page.
    g.col_widths[1] = 30;
    EXPECT_EQ(pages(page25, false), (std::vector<std::string>{"_1", "_2", "_3"}));
    // Only the selected columns with selection_only.
    g.col_widths[1] = 10;
    g.sel = {DE_SEL_COLS, 2, 1, 3, 1};
    EXPECT_EQ(pages(page25, true), (std::vector<std::string>{"_2_3"}));
}

TEST_F(PrintTest, RowPagesAndSelectionCounts)
{
    three_columns(45);
    EXPECT_EQ(deg_print_rows_per_page(&g, 105), 9);  // 10 rows less the header
    EXPECT_EQ(deg_print_row_pages(&g, 105, false), 5);
    EXPECT_EQ(deg_print_pages(&g, 105, page25, false), 10);

    g.sel = {DE_SEL_CELL, 1, 1, 1, 1};
    EXPECT_FALSE(deg_print_ready(&g));
    g.sel = {DE_SEL_BLOCK, 2, 40, 5, 60};  // runs past the columns and rows
    EXPECT_TRUE(deg_print_ready(&g));
    EXPECT_EQ(deg_print_sel_rows(&g), 6);
    EXPECT_EQ(deg_print_sel_cols(&g), 2);
    EXPECT_EQ(deg_print_last_row(&g), 45);
    g.sel = {DE_SEL_BLOCK, 2, 46, 3, 50};  // below the last row
    EXPECT_FALSE(deg_print_ready(&g));
    g.sel = {DE_SEL_ROWS, 1, 3, 3, 4};
    EXPECT_EQ(deg_print_sel_cols(&g), 3);
    EXPECT_EQ(deg_print_row_pages(&g, 105, true), 1);
    g.creating = 1;
    EXPECT_EQ(deg_print_sel_cols(&g), 0);
}

TEST_F(PrintTest, FitsTitles)
{
    three_columns(1);
    std::string title = "short";
    deg_print_fit_title(&g, page25, &title);
    EXPECT_EQ(title, "short");
    title = "a title far longer than any page of twenty-five columns";
    deg_print_fit_title(&g, page25, &title);
    EXPECT_EQ(title, "a title far longer t...");  // D - 5 columns and the dots
    title = "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9";  // seven two-byte characters
    deg_print_fit_title(&g, 28 + 7 * 8, &title);
    EXPECT_EQ(title, "\xc3\xa9\xc3\xa9\xc3\xa9...");
    title = "too wide";
    deg_print_fit_title(&g, 28 + 7 * 5, &title);
    EXPECT_EQ(title, "...");
}

TEST_F(PrintTest, StatusTexts)
{
    add_num("price");
    add_num("weight");
    set_obs(2000);
    open_grid();
    std::vector<std::string> sent;
    g.ui.ctx = &sent;
    g.ui.location = [](void* ctx, const char* t) { static_cast<std::vector<std::string>*>(ctx)->emplace_back(t); };
    g.cur = {1, 5};
    g.sel = {DE_SEL_CELL, 1, 5, 1, 5};
    deg_update_selection_text(&g);
    g.sel = {DE_SEL_BLOCK, 1, 1, 2, 1234};
    deg_update_selection_text(&g);
    deg_update_selection_text(&g);  // unchanged: not sent again
    g.sel = {DE_SEL_COLS, 2, 1, 2, 1};
    deg_update_selection_text(&g);
    g.sel = {DE_SEL_ROWS, 1, 3, 2, 7};
    deg_update_selection_text(&g);
    g.cur = {3, 2};  // an empty column names the variable it would make
    deg_update_location(&g);
    EXPECT_EQ(sent, (std::vector<std::string>{"price[5]", "1,234R x 2C", "1C", "5R", "var3[2]"}));
}

TEST_F(PrintTest, ParsesTypedLocations)
{
    add_num("price");
    add_num("private");
    add_num("x");
    struct Case {
        const char* text;
        int32_t var;
        int64_t obs;
    } cases[] = {
        {"price[25]", 1, 25}, {"price 25", 1, 25}, {"25", 0, 25}, {"pri", 1, 0},  {"priv", 2, 0},
        {"x[0]", 3, 0},       {"x[-3]", 3, 0},     {"x[7", 3, 0}, {"zz 4", 0, 4}, {"a-b", 0, 0},
    };
    for (const Case& c : cases) {
        const deg_location at = deg_parse_location(c.text);
        EXPECT_EQ(at.var, c.var) << c.text;
        EXPECT_EQ(at.obs, c.obs) << c.text;
    }
}

}  // namespace
