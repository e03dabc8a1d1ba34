/*
 * Checks deg_find_next by placing the current cell, searching for a text and reading back where
 * the current cell went. FindTest lays out a four-row grid of strings, labelled numbers and
 * formatted numbers, and its cases set both the cell and the selection, since the selection
 * decides which cells are searched. FindPumpTest uses one long column instead, so that the pump
 * callback runs in the middle of a search and can cancel it, start another or release the record.
 * The busy marks have to be back at zero after a hit, a miss, a cancel or a release.
 */
#include "dataeditor/de_find.h"

#include <string>

#include "core/missing.h"
#include "core/startup.h"
#include "dataeditor/grid_fixture.h"

namespace {

class FindTest : public GridTest {
protected:
    // s (str10) | n (byte, labelled 1 "Élan") | z (%9.2f)
    //   apple   | 1 | 2.50
    //   ""      | 2 | 10.00
    //   Café    | 3 | .
    //   APPLE pie | 1 | 0.00
    void small_grid()
    {
        const int32_t s = add_str("s", 10, "%10s");
        const int32_t n = add_num("n", ST_BYTE, "%9.0g");
        const int32_t z = add_num("z", ST_DOUBLE, "%9.2f");
        set_obs(4);
        const char* strs[] = {"apple", "", "Caf\xC3\xA9", "APPLE pie"};
        const double ns[] = {1, 2, 3, 1}, zs[] = {2.5, 10, MV_SYS, 0};
        for (uint32_t o = 1; o <= 4; ++o) {
            put(s, o, std::string(strs[o - 1]));
            put(n, o, ns[o - 1]);
            put(z, o, zs[o - 1]);
        }
        // Label sets outlive a test's dataset.
        if (!vl_find("findlbl")) ASSERT_EQ(vl_append_next("findlbl", "\xC3\x89lan"), 1);
        // Only the value 1 has a label, so rows 1 and 4 of n show Élan while rows 2 and 3 show
        // their numbers even with labels on.
        attach_labels(n, "findlbl");
        open_grid();
    }
    // The one-cell selection matters as much as the cell: a block left selected would confine the
    // next search to itself.
    void at(int32_t col, int32_t row)
    {
        g.cur = {col, row};
        g.sel = {DE_SEL_CELL, col, row, col, row};
    }
};

struct find_case {
    const char* what;
    int32_t col, row;  // the current cell before
    const char* text;
    deg_find_opts opts;
    bool labels;
    int32_t want_col, want_row;  // the current cell after
    // 1 is a hit and 0 a completed search without one; -1, checked in later tests, means no search
    // was completed.
    int8_t hit;
    uint8_t wrapped;
};

TEST_F(FindTest, MovesToTheNextMatchingCell)
{
    small_grid();
    // The options are, in order: forward, whole cell, match case, ignore diacritics.
    const deg_find_opts fwd{}, back{false, false, false, false}, cased{true, false, true, false},
        whole{true, true, false, false}, plain{true, false, false, true}, plain_cased{true, false, true, true};
    // Cells are visited row by row, starting after the current one, which comes last. From (1, 1),
    // "cafe" without diacritics passes the rest of row 1 and all of row 2, then stops at (1, 3)
    // without wrapping. A miss goes all the way round, so it leaves wrapped at 1 and the cell
    // where it was.
    const find_case cases[] = {
        {"case ignored by default", 1, 1, "apple", fwd, true, 1, 4, 1, 0},
        {"the only hit is the current cell: found last", 1, 1, "apple", cased, true, 1, 1, 1, 1},
        {"match case finds the same letters", 1, 1, "APPLE", cased, true, 1, 4, 1, 0},
        {"a whole cell by its case", 1, 4, "apple pie", whole, true, 1, 4, 1, 1},
        {"forward from the last cell wraps", 3, 4, "apple", fwd, true, 1, 1, 1, 1},
        {"backward runs up and leftwards", 1, 4, "apple", back, true, 1, 1, 1, 0},
        {"backward from the first cell wraps", 1, 1, "pie", back, true, 1, 4, 1, 1},
        {"whole cell skips a cell that only holds it", 1, 4, "apple", whole, true, 1, 1, 1, 1},
        {"an empty text finds an empty string cell", 3, 1, "", fwd, true, 1, 2, 1, 0},
        {"an empty text passes numeric cells", 1, 2, "", fwd, true, 1, 2, 1, 1},
        {"a label while labels show", 1, 1, "\xC3\xA9lan", fwd, true, 2, 1, 1, 0},
        {"no label while labels are hidden", 1, 1, "\xC3\xA9lan", fwd, false, 1, 1, 0, 1},
        {"the number as formatted while labels are hidden", 1, 1, "1", whole, false, 2, 1, 1, 0},
        {"no number under a label", 1, 1, "1", whole, true, 1, 1, 0, 1},
        {"diacritics count by default", 1, 1, "elan", fwd, true, 1, 1, 0, 1},
        {"diacritics ignored", 1, 1, "elan", plain, true, 2, 1, 1, 0},
        {"ignoring diacritics ignores case too", 1, 1, "ELAN", plain_cased, true, 2, 1, 1, 0},
        {"a string cell without its accent", 1, 1, "cafe", plain, true, 1, 3, 1, 0},
        {"a formatted number inside a cell", 1, 1, ".5", fwd, true, 3, 1, 1, 0},
        {"nothing found", 2, 2, "pear", fwd, true, 2, 2, 0, 1},
    };
    for (const find_case& c : cases) {
        SCOPED_TRACE(c.what);
        at(c.col, c.row);
        g.show_vlabels = c.labels;
        const bool found = deg_find_next(&g, c.text, c.opts);
        EXPECT_EQ(found, c.hit == 1);
        EXPECT_EQ(g.cur.col, c.want_col);
        EXPECT_EQ(g.cur.row, c.want_row);
        EXPECT_EQ(g.find_hit, c.hit);
        EXPECT_EQ(g.find_wrapped, c.wrapped);
        EXPECT_EQ(g.find_busy, 0);
        EXPECT_EQ(engine_busy, 0);
    }
}

TEST_F(FindTest, SearchesOnlyTheSelectedBlock)
{
    small_grid();
    // Columns n and z, every row: "a" is in the label, not in s's Café.
    g.cur = {2, 1};
    g.sel = {DE_SEL_BLOCK, 2, 1, 3, 4};
    // The start cell shows Élan, which holds an "a", but it is visited last, so the hit is the
    // same label in row 4. With one cell selected the whole grid counts, and Café in row 3 comes
    // first.
    EXPECT_TRUE(deg_find_next(&g, "a", {}));
    EXPECT_EQ(g.cur.col, 2);
    EXPECT_EQ(g.cur.row, 4);
    at(2, 1);
    EXPECT_TRUE(deg_find_next(&g, "a", {}));
    EXPECT_EQ(g.cur.col, 1);
    EXPECT_EQ(g.cur.row, 3);
    // A block beyond the last variable holds no cell at all.
    g.sel = {DE_SEL_BLOCK, 5, 1, 6, 2};
    EXPECT_FALSE(deg_find_next(&g, "a", {}));
    EXPECT_EQ(g.find_hit, 0);
    // A null text is no search at all and gives -1, unlike the empty text, which looks for empty
    // string cells.
    EXPECT_FALSE(deg_find_next(&g, nullptr, {}));
    EXPECT_EQ(g.find_hit, -1);
}

// The events pumped during a long search: a Cancel, a second search, or
// the window letting go of the record.
class FindPumpTest : public FindTest {
protected:
    void long_grid()
    {
        counted_x(3 * DE_FIND_POLL);
        open_grid();
        at(1, 1);
    }

public:
    // Public because the pump and release lambdas reach these through a FindPumpTest pointer,
    // which protected access would not allow from the derived test classes.
    int pumps = 0, releases = 0;
    bool second = true;
};

TEST_F(FindPumpTest, CancelLeavesTheCellAndNoHit)
{
    long_grid();
    g.ui.pump = [](void* ctx) {
        auto* t = static_cast<FindPumpTest*>(ctx);
        ++t->pumps;
        // The text does occur in x, so a false result here comes from the refusal and not from a
        // miss.
        t->second = deg_find_next(&t->g, "1", {});
        t->g.find_cancel = 1;
    };
    EXPECT_FALSE(deg_find_next(&g, "no such text", {}));
    // One pump shows that the cancel took effect at the first poll.
    EXPECT_EQ(pumps, 1);
    EXPECT_FALSE(second);  // refused while the first runs
    EXPECT_EQ(g.find_hit, -1);
    EXPECT_EQ(g.cur.row, 1);
    EXPECT_EQ(g.find_busy, 0);
    EXPECT_EQ(engine_busy, 0);
}

TEST_F(FindPumpTest, ARecordLetGoMeanwhileIsFreedOnReturn)
{
    long_grid();
    g.ui.pump = [](void* ctx) {
        auto* t = static_cast<FindPumpTest*>(ctx);
        ++t->pumps;
        deg_request_release(&t->g);
        // Still alive: the search holds it.
        EXPECT_EQ(t->releases, 0);
    };
    g.ui.release = [](void* ctx, deGrid* grid) {
        auto* t = static_cast<FindPumpTest*>(ctx);
        EXPECT_EQ(grid->find_busy, 0);
        ++t->releases;
    };
    // Once this is true the record has been let go, so the checks below read only the fixture's
    // own counters and nothing in g.
    bool released = false;
    EXPECT_FALSE(deg_find_next(&g, "no such text", {}, &released));
    EXPECT_TRUE(released);
    EXPECT_EQ(pumps, 1);
    EXPECT_EQ(releases, 1);
    EXPECT_EQ(engine_busy, 0);
}

}  // namespace
