// The grid record over a dataset: tracked columns sized from K, the filter's
// row map with its refresh, geometry and scrolling, and the cell texts.
#include "dataeditor/de_grid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "dataeditor/de_cells.h"
#include "dataeditor/de_edit.h"
#include "dataeditor/de_filter.h"
#include "dataeditor/de_geometry.h"
#include "dataeditor/de_select.h"
#include "dataeditor/de_tracked.h"
#include "dataeditor/grid_fixture.h"

namespace {

TEST_F(GridTest, TracksEveryVariableBeyondOneHundredTwenty)
{
    constexpr int K = 1000;
    for (int i = 1; i <= K; ++i) add_num(("v" + std::to_string(i)).c_str(), ST_BYTE);
    set_obs(2);
    open_grid();
    EXPECT_EQ(deg_ncols(&g), K);
    EXPECT_EQ(g.col_widths.size(), static_cast<size_t>(K + 100));
    EXPECT_EQ(deg_col_to_var(&g, K), K);
    EXPECT_EQ(deg_col_to_var(&g, K + 1), 0);
    EXPECT_EQ(deg_col_width(&g, K + 100), 10);
    EXPECT_EQ(deg_column_name(&g, K + 1), "var1001");
    g.cur.col = K;
    deg_show_current_cell(&g);
    EXPECT_LE(g.left_col, K);
    EXPECT_GE(g.left_col + g.vis_cols - 1, K);
    deg_cell_out out;
    EXPECT_TRUE(deg_cell_display_text(&g, K, 1, false, &out));
    // Hiding one column keeps the rest, in order.
    g.sel = de_sel{DE_SEL_COLS, 2, 1, 2, 2};
    deg_hide_selected_vars(&g);
    EXPECT_EQ(deg_ncols(&g), K - 1);
    EXPECT_EQ(deg_col_to_var(&g, 2), 3);
    EXPECT_TRUE(g.vars_hidden);
}

TEST_F(GridTest, TrackedListKeepsOrderAndHidden)
{
    const int32_t x = add_num("x");
    add_num("y");
    add_num("(e)", ST_BYTE);
    set_obs(1);
    open_grid();
    EXPECT_EQ(g.tracked.names, (std::vector<std::string>{"x", "y"}));
    EXPECT_FALSE(detv_is_tracked(g.tracked, "(e)"));

    // A varlist naming x twice tracks it once, at its first place.
    const int32_t typed[] = {2, x, 2};
    detv_track_varlist(g.tracked, typed, 3);
    EXPECT_EQ(g.tracked.names, (std::vector<std::string>{"y", "x"}));
    EXPECT_FALSE(g.tracked.in_order);

    // Hidden stays hidden and a new variable is shown at the end, after the
    // order the user gave.
    detv_set_names(g.tracked, {"y"});
    add_num("z");
    detv_resync(g.tracked);
    EXPECT_EQ(g.tracked.names, (std::vector<std::string>{"y", "z"}));
    detv_set_names(g.tracked, {"z", "y", "x"});
    ASSERT_EQ(ds_drop_var(ds.get(), 2, 1), 0);
    detv_resync(g.tracked);
    EXPECT_EQ(g.tracked.names, (std::vector<std::string>{"z", "x"}));
    EXPECT_EQ(g.tracked.varnums, (std::vector<int32_t>{3, 1}));

    // With the numbers given, the same list as by the names: the others,
    // "(e)" among them, untracked and sorted.
    de_tracked by_names, by_numbers;
    detv_set_names(by_names, {"z", "x"});
    detv_set_vars(by_numbers, {"z", "x"}, {3, 1});
    EXPECT_EQ(by_numbers.names, by_names.names);
    EXPECT_EQ(by_numbers.varnums, by_names.varnums);
    EXPECT_EQ(by_numbers.untracked, by_names.untracked);
    EXPECT_EQ(by_numbers.untracked, (std::vector<std::string>{"(e)"}));
    EXPECT_EQ(by_numbers.in_order, 0);
    detv_set_vars(by_numbers, {}, {});
    EXPECT_EQ(by_numbers.untracked, (std::vector<std::string>{"(e)", "x", "z"}));
    EXPECT_EQ(by_numbers.in_order, 1);
}

TEST_F(GridTest, FilterMapsRowsToObservations)
{
    counted_x(10);
    open_grid(false);
    ASSERT_EQ(deg_set_qualifiers(&g, "if x==3 | x==7 | x==9", ""), 0);
    EXPECT_EQ(g.nrows, 3);
    EXPECT_TRUE(g.obs_filtered);
    // Past the filtered rows come the empty rows after the data: N + 1 on.
    const int64_t want[] = {0, 3, 7, 9, 11, 12};
    for (int r = 0; r <= 5; ++r) EXPECT_EQ(deg_row_to_obs(&g, r), want[r]) << "row " << r;
    g.vis_rows = 5;
    EXPECT_EQ(deg_stub_text(&g, 2), " 7");
    EXPECT_EQ(deg_stub_text(&g, 4), "");

    // The cursor stays on its observation while it still passes.
    g.cur.row = 3;  // observation 9
    drop_obs(7);
    deg_data_changed(&g, 5);
    EXPECT_EQ(g.nrows, 2);
    EXPECT_EQ(deg_row_to_obs(&g, 2), 8);  // 9 moved up when 7 went
    EXPECT_FALSE(g.filter_pending);

    // With re-filtering off, a change leaves the map and marks it pending.
    g.filter_allowed = 0;
    put(1, 1, 3);
    deg_data_changed(&g, 5);
    EXPECT_EQ(g.nrows, 2);
    EXPECT_TRUE(g.filter_pending);
    g.filter_allowed = 1;
    deg_data_changed(&g, 5);
    EXPECT_EQ(g.nrows, 3);
    EXPECT_FALSE(g.filter_pending);
}

TEST_F(GridTest, FilterEdges)
{
    counted_x(10);
    open_grid(false);
    // Nothing passes: no rows, and the rows below stand for new observations.
    ASSERT_EQ(deg_set_qualifiers(&g, "if x > 100", ""), 0);
    EXPECT_EQ(g.nrows, 0);
    EXPECT_EQ(deg_row_to_obs(&g, 1), 11);
    EXPECT_EQ(deg_row_to_obs(&g, 2), 12);
    // A range alone maps exactly its observations.
    ASSERT_EQ(deg_set_qualifiers(&g, "", "in 4/6"), 0);
    EXPECT_EQ(g.obs_map, (std::vector<int32_t>{4, 5, 6}));
    EXPECT_EQ(g.filter_title, "in 4/6");
    // A condition on an unknown variable shows every observation.
    ASSERT_EQ(deg_set_qualifiers(&g, "if nosuch == 1", ""), 0);
    EXPECT_FALSE(g.obs_filtered);
    EXPECT_EQ(g.nrows, 10);
    // Changing the filter keeps the cursor's observation; one that no longer
    // passes puts the cursor on row 1; clearing finds its row again.
    ASSERT_EQ(deg_set_qualifiers(&g, "if x > 2", "in 1/9"), 0);
    EXPECT_EQ(g.filter_title, "if x > 2 in 1/9");
    g.cur.row = 4;  // observation 6
    ASSERT_EQ(deg_set_qualifiers(&g, "if x > 4", ""), 0);
    EXPECT_EQ(deg_row_to_obs(&g, g.cur.row), 6);
    ASSERT_EQ(deg_set_qualifiers(&g, "if x < 3", ""), 0);
    EXPECT_EQ(g.cur.row, 1);
    g.cur.row = 2;
    ASSERT_EQ(deg_set_qualifiers(&g, "", ""), 0);
    EXPECT_EQ(g.cur.row, 2);
}

TEST_F(GridTest, OverlongQualifiersAreRefusedWithoutChange)
{
    counted_x(10);
    open_grid(false);
    ASSERT_EQ(deg_set_qualifiers(&g, "if x > 5", ""), 0);
    const std::string long_if = "if " + std::string(2040, ' ') + "x==1";
    EXPECT_EQ(deg_set_qualifiers(&g, long_if, ""), 130);
    EXPECT_EQ(deg_set_qualifiers(&g, "", "in " + std::string(34, '1')), 130);
    EXPECT_EQ(g.filter_title, "if x > 5");
    EXPECT_EQ(g.nrows, 5);
}

TEST_F(GridTest, RecordOutlivesAnEvaluationThatPumps)
{
    counted_x(10);
    open_grid(false);
    static bool freed;
    freed = false;
    g.ui.pump = [](void* ctx) {
        auto* t = static_cast<GridTest*>(ctx);
        deg_request_release(&t->g);
        EXPECT_FALSE(freed) << "released under the evaluation";
        // Requests made meanwhile are dropped.
        EXPECT_TRUE(deg_apply_filter(&t->g));
        EXPECT_EQ(deg_set_qualifiers(&t->g, "if x > 1", ""), 0);
        EXPECT_EQ(t->g.filter_title, "if x > 5");
    };
    g.ui.release = [](void*, deGrid* record) {
        freed = true;
        // What the window does with a record it let go of: nothing may
        // read it after this.
        record->ui.redraw = [](void*) { ADD_FAILURE() << "a released record was redrawn"; };
        record->ui.scrollbars = record->ui.redraw;
    };
    ASSERT_EQ(deg_set_qualifiers(&g, "if x > 5", ""), 0);
    EXPECT_TRUE(freed);
}

TEST_F(GridTest, DeferredMovesRunLastFirst)
{
    counted_x(10);
    open_grid();
    deg_queue_move(&g, DE_DOWN, true);
    deg_queue_move(&g, DE_DOWN, true);
    deg_queue_move(&g, DE_RIGHT, true);
    EXPECT_EQ(g.cur.row, 1);
    deg_refresh(&g, 5, nullptr, false);
    EXPECT_EQ(g.cur.col, 2);
    EXPECT_EQ(g.cur.row, 3);
    EXPECT_EQ(g.move_queue_last, -1);

    // Up then down from row 1: down runs first, so up is not lost at the
    // top edge.
    g.cur = {1, 1};
    deg_queue_move(&g, DE_UP, true);
    deg_queue_move(&g, DE_DOWN, true);
    deg_refresh(&g, 5, nullptr, false);
    EXPECT_EQ(g.cur.row, 1);

    // At most 20 are held; a move not deferred runs at once.
    for (int i = 0; i < 25; ++i) deg_queue_move(&g, DE_DOWN, true);
    EXPECT_EQ(g.move_queue_last, 19);
    deg_queue_move(&g, DE_RIGHT, false);
    EXPECT_EQ(g.cur.col, 2);
}

TEST_F(GridTest, GeometryAndScrolling)
{
    const int32_t v = add_num("a_name_of_thirty_characters_xy");
    const int32_t w = add_str("wide", 244, "%244s");
    set_obs(1);
    (void)v;
    (void)w;
    g.view_width = 400;
    open_grid();
    EXPECT_EQ(deg_col_width(&g, 1), 14);  // the name counts 12 columns
    const double cw = g.char_width;
    const int32_t cap = static_cast<int32_t>((std::trunc(std::trunc(400 - 10 * cw) - (g.col_edges[0] + 1)) - 2 * cw) / cw);
    EXPECT_EQ(deg_col_width(&g, 2), cap + 2);
    g.view_width = 60;
    deg_compute_col_widths(&g);
    EXPECT_EQ(deg_col_width(&g, 2), 10);  // never below 8 plus 2

    // A view narrower than the stub shows no cell column.
    g.view_width = 10;
    deg_layout(&g);
    int32_t c, r;
    EXPECT_FALSE(deg_hit_test(&g, 5, 40, &c, &r));
}

TEST_F(GridTest, WheelAndKnob)
{
    counted_x(100);
    open_grid();
    EXPECT_TRUE(deg_wheel(&g, 0, -0.3));
    EXPECT_EQ(g.top_row, 2);
    EXPECT_TRUE(deg_wheel(&g, 0, 0.3));
    EXPECT_EQ(g.top_row, 1);
    EXPECT_FALSE(deg_wheel(&g, 0, 0.3));
    deg_vknob(&g, 1.0);
    EXPECT_EQ(g.top_row, g.nrows);
    deg_vknob(&g, 0.0);
    EXPECT_EQ(g.top_row, 1);

    // Page down with the current cell off the page takes it along from the
    // first visible row.
    g.top_row = 50;
    g.cur.row = 1;
    deg_page_down(&g, true);
    EXPECT_EQ(g.top_row, 50 + g.vis_rows - 1);
    EXPECT_EQ(g.cur.row, 50 + g.vis_rows - 1);

    const deg_scroller vs = deg_vscroller(&g);
    EXPECT_TRUE(vs.enabled);
    EXPECT_FALSE(deg_hscroller(&g).enabled);  // one column
}

TEST_F(GridTest, EmptyDataset)
{
    open_grid();
    EXPECT_EQ(g.stub_chars, 4);
    EXPECT_FALSE(deg_vscroller(&g).enabled);
    EXPECT_FALSE(deg_hscroller(&g).enabled);
    EXPECT_EQ(deg_stub_text(&g, 1), "");
}

TEST_F(GridTest, CellTexts)
{
    const int32_t s = add_str("s", 20, "%9s");
    const int32_t n = add_num("n", ST_BYTE, "%5.0g");
    const int32_t l = add_num("l", ST_BYTE, "%9.0g");
    const int32_t big = add_str("big", ST_STRL, "%9s");
    set_obs(1234);
    put(s, 1, std::string("abcdefghijklmnopqrst"));
    put(n, 1, 1);
    put(l, 1, 1);
    ASSERT_NE(vl_append_next("lbl", "a label longer than five"), 0);
    attach_labels(n, "lbl");
    attach_labels(l, "lbl");
    put(big, 1, std::string(3000, 'a'));
    std::string two;
    for (int i = 0; i < 1500; ++i) two += "\xC3\xA9";
    put(big, 2, two);
    open_grid();

    deg_cell_out out;
    ASSERT_TRUE(deg_cell_display_text(&g, 1, 1, false, &out));
    EXPECT_EQ(out.text, "abcdefgh\xE2\x80\xA6");
    EXPECT_EQ(out.ink, DE_INK_STRING);
    ASSERT_TRUE(deg_cell_display_text(&g, 2, 1, false, &out));
    EXPECT_EQ(out.text, "a label\xE2\x80\xA6");
    EXPECT_EQ(out.ink, DE_INK_LABEL);
    ASSERT_TRUE(deg_cell_display_text(&g, 3, 1, false, &out));
    EXPECT_EQ(out.text, "a label \xE2\x80\xA6");  // W 9: 8 columns kept
    // With value labels hidden, the value in its format and the plain ink.
    g.show_vlabels = 0;
    ASSERT_TRUE(deg_cell_display_text(&g, 2, 1, false, &out));
    EXPECT_EQ(out.text, "    1");
    EXPECT_EQ(out.ink, DE_INK_PLAIN);

    ASSERT_TRUE(deg_cell_display_text(&g, 4, 1, false, &out));
    EXPECT_EQ(out.ink, DE_INK_DIMMED);
    ASSERT_TRUE(deg_cell_display_text(&g, 4, 2, false, &out));
    EXPECT_EQ(out.ink, DE_INK_STRING);
    g.cur = {4, 1};
    deg_str_cell facts;
    EXPECT_TRUE(deg_cur_cell_not_editable(&g, &facts));
    EXPECT_TRUE(facts.is_strl);
    EXPECT_EQ(facts.width, 3000);
    g.cur = {4, 2};
    EXPECT_FALSE(deg_cur_cell_not_editable(&g));

    // A binary strL shows its printable copy, dimmed, and is not edited in
    // place; its edit text has the line end as a blank.
    const char bytes[] = {'a', 0, 'b', '\n', 'c'};
    ASSERT_EQ(ds_set_str_bytes(ds.get(), static_cast<uint32_t>(big), 3, 129, 5, bytes), 0);
    ASSERT_TRUE(deg_cell_display_text(&g, 4, 3, false, &out));
    EXPECT_EQ(out.text, "a\\0b c");
    EXPECT_EQ(out.ink, DE_INK_DIMMED);
    EXPECT_EQ(deg_cell_edit_text(&g, 4, 3), "a\\0b c");
    g.cur = {4, 3};
    EXPECT_TRUE(deg_cur_cell_not_editable(&g, &facts));
    EXPECT_TRUE(facts.binary);

    // Outside the data: no text.
    EXPECT_FALSE(deg_cell_display_text(&g, 5, 1, false, &out));
    g.top_row = 1234;
    EXPECT_FALSE(deg_cell_display_text(&g, 1, 2, false, &out));
    EXPECT_EQ(deg_stub_text(&g, 1), " 1234");
    deg_layout(&g);
    EXPECT_EQ(g.stub_chars, 7);
    EXPECT_DOUBLE_EQ(deg_stub_text_x(&g, 5), 1 * g.char_width);
}

TEST_F(GridTest, PageReadsOnlyVisibleCells)
{
    for (int i = 1; i <= 50; ++i) add_num(("v" + std::to_string(i)).c_str());
    set_obs(5000);
    open_grid(false);
    g.top_row = 2000;
    deg_layout(&g);
    std::vector<deg_cell_out> page;
    g.cells_read = 0;
    deg_page_texts(&g, &page);
    EXPECT_EQ(g.cells_read, static_cast<int64_t>(g.vis_rows) * g.vis_cols);
    EXPECT_EQ(page.size(), static_cast<size_t>(g.vis_rows) * g.vis_cols);
    EXPECT_EQ(page[0].obs, 2000);
}

}  // namespace
