// The graph editor's state: the two object-kind tables, selection and its
// clearing, reset, and the fixed fields' bounds.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "graph/gr_ctx.h"
#include "graph/editor/ed_state.h"
#include "graph/devices/gdev_window.h"

namespace {

// A word missing from the selection table gives -1 there even when the toolbar table holds it:
// "grid" is -1 and 15. "dot" is in both under different numbers, 27 and 28, and 27 in the toolbar
// table is "grideditor", so a number from one table must not be looked up in the other. "none" and
// the empty word give 0, and "Line" gives -1, so case counts.
TEST(EditorState, KindTablesDifferWhereTheToolbarAddsWords)
{
    struct row {
        const char* word;
        int32_t sel, tb;
    } rows[] = {
        {"line", 1, 1},       {"dot", 27, 28},      {"rcap", -1, 4},       {"rline", -1, 4},
        {"sunflower", -1, 2}, {"grid", -1, 15},     {"rconnected", -1, 19}, {"grideditor", -1, 27},
        {"contour", -1, 29},  {"contourline", -1, 30}, {"none", 0, 0},      {"", 0, 0},
        {"boxplot", 23, 23},  {"Line", -1, -1},     {"nosuch", -1, -1},
    };
    for (const row& r : rows) {
        EXPECT_EQ(gr_ed_selection_kind(r.word), r.sel) << r.word;
        EXPECT_EQ(gr_ed_toolbar_kind(r.word), r.tb) << r.word;
    }
}

// The toolbar hook is a plain function pointer and cannot carry a captured counter, so the count
// lives at namespace scope and the test zeroes it before use.
int validations = 0;
void count_validate(ginfodf*) { ++validations; }

TEST(EditorState, SelectionStoresClearsAndRevalidates)
{
    ginfodf* c = new ginfodf;
    gr_ctx_init(c);
    gw_window.toolbar_validate = count_validate;
    validations = 0;
    // Plot and grid state is planted first, so that the selection of two empty words has something
    // to clear.
    c->ed.pl_obs = 4;
    c->ed.grid_rows = {1, 2};
    c->ed.grid_nrows = 2;
    gr_ed_set_selection(c, "none", "", 1, 2, 3, 4);
    // The word "none" has kind 0 yet still counts as a selection: selected becomes 1 and sel_x1
    // takes the third number.
    EXPECT_EQ(c->ed.sel_kind, 0);
    EXPECT_EQ(c->ed.selected, 1);
    EXPECT_EQ(c->ed.sel_x1, 3);
    EXPECT_EQ(gr_ed_has_selection(c), 1);
    gr_ed_set_selection(c, "bar", "g.plot1", 1, 2, 3, 4);
    EXPECT_EQ(c->ed.sel_kind, 5);
    EXPECT_STREQ(c->ed.sel_obj, "g.plot1");
    // Both words empty: nothing is selected, the plot and the grid are gone.
    gr_ed_set_selection(c, "", "", 1, 2, 3, 4);
    EXPECT_EQ(c->ed.selected, 0);
    EXPECT_EQ(c->ed.sel_x1, 0);
    EXPECT_EQ(c->ed.pl_obs, -1);
    EXPECT_TRUE(c->ed.grid_rows.empty());
    EXPECT_EQ(c->ed.grid_nrows, 0);
    // Three selections were stored. A lower bound is used, so a hook that runs more than once per
    // call does not fail the test.
    EXPECT_GE(validations, 3);
    EXPECT_EQ(gr_ed_has_selection(nullptr), 0);
    // gw_window is global, so the hook is taken out before a later test can run into it.
    gw_window.toolbar_validate = nullptr;
    delete c;
}

TEST(EditorState, ResetKeepsTheSelectionKindAndCutsLongNames)
{
    ginfodf* c = new ginfodf;
    gr_ctx_init(c);
    const std::string longname(6000, 'n');
    gr_ed_set_selection(c, longname.c_str(), longname.c_str(), 0, 0, 1, 1);
    // Names of 6000 characters are cut to 129 and 5292; strlen finding these lengths also shows
    // that the terminating NUL was kept. The cut word is in no table, hence kind -1.
    EXPECT_EQ(strlen(c->ed.sel_type), 129u);
    EXPECT_EQ(strlen(c->ed.sel_obj), 5292u);
    EXPECT_EQ(c->ed.sel_kind, -1);
    c->ed.mode = 4;
    c->ed.busy = c->ed.can_undo = 1;
    c->ed.xtransform = 2;
    c->ed.tb_index = 3;
    gr_ed_reset(c);
    // The kind survives the reset although the names do not. Idle values are not all zero either:
    // mode and xtransform go back to 1, tb_index to -1.
    EXPECT_EQ(c->ed.sel_kind, -1);
    EXPECT_EQ(c->ed.mode, 1);
    EXPECT_EQ(c->ed.selected, 0);
    EXPECT_EQ(c->ed.busy + c->ed.can_undo, 0);
    EXPECT_EQ(c->ed.xtransform, 1);
    EXPECT_EQ(c->ed.tb_index, -1);
    EXPECT_STREQ(c->ed.sel_obj, "");
    // No graph object, or no name: never dirty.
    EXPECT_EQ(gr_ed_is_dirty(c), 0);
    EXPECT_EQ(gr_ed_is_dirty(nullptr), 0);
    delete c;
}

}  // namespace

#include "graph/editor/ed_pointer.h"

namespace {

// Points are pulled into line with the anchor (100, 100). Flag 2 keeps x and flag 1 keeps y; with
// 3 the larger distance wins, so (110, 130) becomes (100, 130). Flags 7 add the diagonals: (90,
// 109) is 10 left and 9 down and becomes (90, 110). Flags 0 leave the point alone.
TEST(EditorPointer, ConstrainKeepsToAxesAndDiagonals)
{
    struct row {
        gr_ed_point p;
        int flags;
        gr_ed_point want;
    } rows[] = {
        {{112, 102}, 7, {112, 100}}, {{110, 109}, 7, {110, 110}}, {{101, 110}, 7, {100, 110}},
        {{90, 109}, 7, {90, 110}},   {{130, 120}, 2, {130, 100}}, {{130, 120}, 1, {100, 120}},
        {{130, 120}, 3, {130, 100}}, {{110, 130}, 3, {100, 130}}, {{130, 120}, 0, {130, 120}},
    };
    for (const row& r : rows) {
        gr_ed_point p = r.p;
        gr_ed_constrain(&p, {100, 100}, r.flags);
        EXPECT_EQ(p.x, r.want.x) << r.p.x << " " << r.p.y << " flags " << r.flags;
        EXPECT_EQ(p.y, r.want.y) << r.p.x << " " << r.p.y << " flags " << r.flags;
    }
}

TEST(EditorPointer, GridEdgesAndAnEmptyGrid)
{
    ginfodf* c = new ginfodf;
    gr_ctx_init(c);
    // With no grid rows there is no line to look for, and the position comes back unchanged.
    EXPECT_EQ(gr_ed_grid_below(c, 37, 0), 37);
    EXPECT_EQ(gr_ed_grid_above(c, 37, 1), 37);
    const gr_ed_cell cell{100, 200, 180, 400};  // top, left, bottom, right
    struct row {
        int32_t x, y, edge;
    } rows[] = {{300, 178, 1}, {300, 102, 2}, {398, 140, 3}, {203, 140, 4}, {300, 140, 5}};
    // Edges are told by nearness: y 178 is 2 from the bottom at 180 and gives 1, x 203 is 3 from
    // the left at 200 and gives 4, and the middle gives 5.
    for (const row& r : rows) EXPECT_EQ(gr_ed_grid_edge(r.x, r.y, cell), r.edge) << r.x << " " << r.y;
    // A cell of no height is its bottom edge.
    EXPECT_EQ(gr_ed_grid_edge(300, 100, {100, 200, 100, 400}), 1);
    delete c;
}

}  // namespace

#include "graph/editor/ed_sem.h"

namespace {

TEST(SemBuilder, SignalsNeverLeaveTheirQuotes)
{
    struct row {
        const char *graph, *value, *title;
        bool sent;
    } rows[] = {
        {"d", " 1 2 ", "move", true},          {"d", "a \"b\" c", "t", true},  {"d", "x\"' y", "t", false},
        {"d", "a\nb", "t", false},             {"d", "<multiple>", "t", false}, {"d\"x", "1", "t", false},
        {"d", "1", "say \"hi\"", false},       {"d", "1", "two\nlines", false},
        // A quoted text inside the value passes when its compound quotes pair off.
        {"d", "label `\"say \"hi\"\"'", "t", true}, {"d", "`\"a\"' b\"'", "t", false},
    };
    for (const row& r : rows) {
        std::string out;
        // A refusal comes from any of the parts: a quote or line break in the title, a quote in
        // the graph name, or a value that would close the compound quotes early.
        EXPECT_EQ(gr_sem_statement(r.graph, "P", r.value, r.title, &out), r.sent) << r.value << " " << r.title;
    }
    std::string out;
    ASSERT_TRUE(gr_sem_statement("d", "MovedBy", " 1 2 ", "move", &out));
    EXPECT_EQ(out, "trelm: sg__global.signal(\"d\", \"MovedBy\", `\"1 2\"', \"move\")");
    // A typed line is macro-expanded, so "$" and "`" go escaped; a line run
    // at once takes the value as it stands.
    ASSERT_TRUE(gr_sem_statement("d", "Label", " $x `y' ", "t", &out));
    EXPECT_EQ(out, "trelm: sg__global.signal(\"d\", \"Label\", `\"\\$x \\`y'\"', \"t\")");
    ASSERT_TRUE(gr_sem_statement_now("d", "Save", " /p/$d.ovsem", "", &out));
    EXPECT_EQ(out, "trelm: sg__global.signal(\"d\", \"Save\", `\" /p/$d.ovsem\"', \"\")");
}

TEST(SemBuilder, ToolsAndNodeClasses)
{
    EXPECT_EQ(gr_sem_tool_code("Area"), 116);
    EXPECT_EQ(gr_sem_tool_code("Pointer"), 100);
    // Tool names are matched by case. An unknown name gives code 0 and an unknown code gives an
    // empty name, not a null pointer.
    EXPECT_EQ(gr_sem_tool_code("area"), 0);
    EXPECT_STREQ(gr_sem_tool_name(104), "GeneralizedResponseVariable");
    EXPECT_STREQ(gr_sem_tool_name(117), "");
    EXPECT_EQ(gr_sem_node_kind("sg__obsvarm"), 6);
    EXPECT_EQ(gr_sem_node_kind("sg__properties"), 14);
    // An empty class is 0, apart from an unknown one, which is -1.
    EXPECT_EQ(gr_sem_node_kind(""), 0);
    EXPECT_EQ(gr_sem_node_kind("bogus"), -1);
}

}  // namespace
