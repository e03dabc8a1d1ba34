// The PDF store's paragraphs and tables: handles, runs, styles, spans,
// shared borders, growth, and what a release leaves behind.
#include <gtest/gtest.h>

#include <string>

#include "bridges/pdf/pdf_store.h"
#include "bridges/pdf/pdf_store_table.h"

namespace {

// The tests share one store that outlives each of them, so the fixture empties it before and after
// every test. That makes handle numbers start again at 0, which tests that compare literal handles
// rely on. Data goes in through the pdf_store setters, whose cell rows and columns count from 1,
// and comes back through getters that count from 0. The helper cell bridges the two countings, and
// run_of prepares the runs that are added to paragraphs.
class PdfStore : public ::testing::Test {
protected:
    void SetUp() override { clear(); }
    void TearDown() override { clear(); }
    static void clear()
    {
        // A handle of -1 stands for all of them. Paragraphs and tables need a call each, because
        // releasing one kind leaves the other in place.
        pdf_store_paragraph_release(-1);
        pdf_store_table_release(-1);
    }
};

// Sets only the kind and the text, so size, style and colours stay at the defaults of the struct.
// Tests that care about another attribute change it on the returned copy before adding the run.
m_pdfstore_text_df run_of(int32_t kind, const char* text)
{
    m_pdfstore_text_df r;
    r.font_kind = kind;
    r.text = text;
    return r;
}

// Takes row and column from 1, like the cell setters, and subtracts one for pdf_store_cell_get:
// cell(t, 2, 1) reads index (1, 0). The check is an EXPECT because an ASSERT can only return from
// a void function, so after a failed read the test goes on with whatever c holds.
pdf_store_cell_info cell(int32_t t, int32_t row, int32_t col)
{
    pdf_store_cell_info c;
    EXPECT_EQ(pdf_store_cell_get(t, row - 1, col - 1, &c), 0) << row << "," << col;
    return c;
}

TEST_F(PdfStore, ParagraphHandlesGrowAndTheLastReleasedIsReused)
{
    EXPECT_EQ(pdf_store_paragraph_new(), 0);
    EXPECT_EQ(pdf_store_paragraph_new(), 1);
    EXPECT_EQ(pdf_store_paragraph_new(), 2);
    // Handle 2 is the highest, so its number is free to be used again at once.
    pdf_store_paragraph_release(2);
    EXPECT_EQ(pdf_store_paragraph_new(), 2);
    // Releasing 1 below a live 2 leaves a gap that is not filled yet: the next handle is 3, one
    // past the highest.
    pdf_store_paragraph_release(1);
    EXPECT_EQ(pdf_store_paragraph_new(), 3);
    pdf_store_paragraph_release(77);  // unknown: nothing
    EXPECT_TRUE(pdf_store_paragraph_exists(0));
}

TEST_F(PdfStore, HandlesStayBelowTheLimitWhileALowerOneIsFree)
{
    // Takes every number below the limit. From here a new table can only stay under it by filling
    // a gap.
    for (int32_t i = 0; i < PDF_STORE_TABLE_LIMIT; ++i) ASSERT_EQ(pdf_store_table_new(1, 1), i);
    // Released as 7 and then 3, but handed out as 3 and then 7: the lowest free number wins, not
    // the latest or the earliest released.
    pdf_store_table_release(7);
    pdf_store_table_release(3);
    EXPECT_EQ(pdf_store_table_new(1, 1), 3);
    EXPECT_EQ(pdf_store_table_new(1, 1), 7);
    // None free below the limit: the next number, which the builder refuses.
    EXPECT_EQ(pdf_store_table_new(1, 1), PDF_STORE_TABLE_LIMIT);

    pdf_store_paragraph_release(-1);
    for (int32_t i = 0; i < PDF_STORE_PARAGRAPH_LIMIT; ++i) ASSERT_EQ(pdf_store_paragraph_new(), i);
    // Paragraphs have a limit and numbers of their own. With the rest taken, 0 is the one free
    // number, so it comes back instead of the limit itself.
    pdf_store_paragraph_release(0);
    EXPECT_EQ(pdf_store_paragraph_new(), 0);
}

TEST_F(PdfStore, NewParagraphHasTheUnsetValues)
{
    const int32_t p = pdf_store_paragraph_new();
    pdf_store_paragraph_attrs a;
    // A value no new paragraph has, so the 1 expected below must have been written by the get and
    // cannot be a default of the struct.
    a.style = 99;
    ASSERT_EQ(pdf_store_paragraph_get(p, &a), 0);
    EXPECT_EQ(a.font_name, "");
    EXPECT_EQ(a.font_kind, -1);
    EXPECT_EQ(a.font_index, -1);
    EXPECT_EQ(a.font_size, 0);
    EXPECT_EQ(a.style, 1);
    // Unset is -1 and not 0, because 0 is a valid colour component.
    EXPECT_EQ(a.color[0], -1);
    EXPECT_EQ(a.bgcolor[2], -1);
    EXPECT_EQ(a.halign, -1);
    EXPECT_EQ(a.line_spacing, -1);
    EXPECT_EQ(pdf_store_paragraph_run_count(p), 0);
}

TEST_F(PdfStore, UnknownParagraphIsReportedByEveryCall)
{
    pdf_store_paragraph_attrs a;
    pdf_store_font_style s;
    EXPECT_EQ(pdf_store_paragraph_get(5, &a), 1);
    // The count is 0 for an unknown paragraph just as for an empty one, so only
    // pdf_store_paragraph_exists tells them apart.
    EXPECT_EQ(pdf_store_paragraph_run_count(5), 0);
    // Failure is -1 here, not 1 as in the setters, because 0 and 1 both report success: text
    // joined to the last run, or a new run.
    EXPECT_EQ(pdf_store_paragraph_add_run(5, run_of(-1, "x")), -1);
    EXPECT_EQ(pdf_store_run_get(5, 0, &s), 1);
    EXPECT_EQ(pdf_store_run_text(5, 0), nullptr);
    EXPECT_EQ(pdf_store_paragraph_clear(5), 1);
    EXPECT_EQ(pdf_store_paragraph_set_underline(5), 1);
    EXPECT_EQ(pdf_store_paragraph_set_linespace(5, 3), 1);
    // Comes last to show that none of the calls above created paragraph 5 on the way.
    EXPECT_FALSE(pdf_store_paragraph_exists(5));
}

TEST_F(PdfStore, ContinuationRunsJoinOnlyAfterAContinuation)
{
    const int32_t p = pdf_store_paragraph_new();
    EXPECT_EQ(pdf_store_paragraph_add_run(p, run_of(PDF_FONT_CONTINUE, "a")), 1);  // first: a run
    // The size of 30 differs from the first run's 0, so the check after the join shows which run's
    // attributes survive.
    m_pdfstore_text_df next = run_of(PDF_FONT_CONTINUE, "b");
    next.font_size = 30;
    EXPECT_EQ(pdf_store_paragraph_add_run(p, next), 0);
    EXPECT_EQ(pdf_store_paragraph_run_count(p), 1);
    EXPECT_STREQ(pdf_store_run_text(p, 0), "ab");
    pdf_store_font_style s;
    ASSERT_EQ(pdf_store_run_get(p, 0, &s), 0);
    EXPECT_EQ(s.font_size, 0);  // the joined run's own attributes are dropped

    EXPECT_EQ(pdf_store_paragraph_add_run(p, run_of(PDF_FONT_PARAGRAPH, "c")), 1);
    // The run before this one is of another kind, so there is nothing to continue and "d" starts a
    // run. The paragraph now holds "ab", "c" and "d".
    EXPECT_EQ(pdf_store_paragraph_add_run(p, run_of(PDF_FONT_CONTINUE, "d")), 1);
    EXPECT_EQ(pdf_store_paragraph_run_count(p), 3);
    EXPECT_STREQ(pdf_store_run_text(p, 2), "d");
    // Run indexes outside the paragraph are refused.
    EXPECT_EQ(pdf_store_run_get(p, 3, &s), 1);
    EXPECT_EQ(pdf_store_run_get(p, -1, &s), 1);
    EXPECT_EQ(pdf_store_run_text(p, 3), nullptr);

    // Set before the clear to show that clearing drops the runs but keeps the paragraph's own
    // attributes.
    EXPECT_EQ(pdf_store_paragraph_set_leftindent(p, 12), 0);
    EXPECT_EQ(pdf_store_paragraph_clear(p), 0);
    EXPECT_EQ(pdf_store_paragraph_run_count(p), 0);
    pdf_store_paragraph_attrs a;
    pdf_store_paragraph_get(p, &a);
    EXPECT_EQ(a.left_indent, 12);
}

TEST_F(PdfStore, RunKeepsItsStyleAndColours)
{
    const int32_t p = pdf_store_paragraph_new();
    m_pdfstore_text_df r = run_of(PDF_FONT_STANDARD, "Warning");
    r.font_name = "Times-Bold";
    r.style = 3;
    r.font_size = 14;
    r.color[0] = 255;
    r.color[1] = 0;
    r.color[2] = 0;
    ASSERT_EQ(pdf_store_paragraph_add_run(p, r), 1);
    pdf_store_font_style s;
    ASSERT_EQ(pdf_store_run_get(p, 0, &s), 0);
    EXPECT_EQ(s.font_name, "Times-Bold");
    EXPECT_EQ(s.font_kind, 0);
    EXPECT_EQ(s.style, 3);
    EXPECT_EQ(s.font_size, 14);
    EXPECT_EQ(s.color[0], 255.0);
    EXPECT_EQ(s.color[1], 0.0);
    // The background was not set on the run, so it reads -1, while the 0 given for green above is
    // kept as a real value.
    EXPECT_EQ(s.bgcolor[0], -1.0);
}

TEST_F(PdfStore, SettingTheFontReplacesUnderlineAndStrikethrough)
{
    const int32_t p = pdf_store_paragraph_new();
    pdf_store_paragraph_set_underline(p);
    pdf_store_paragraph_set_strikethru(p);
    pdf_store_paragraph_attrs a;
    pdf_store_paragraph_get(p, &a);
    // Underline and strikethrough add the bits 8 and 16 to the initial 1, which makes 25.
    EXPECT_EQ(a.style, 1 | 8 | 16);
    ASSERT_EQ(pdf_store_paragraph_set_font(p, "", "Helvetica-Bold", 0, -1, 3), 0);
    pdf_store_paragraph_get(p, &a);
    // The style is stored over the old one, not merged into it: 25 becomes 3, where a merge would
    // have given 27.
    EXPECT_EQ(a.style, 3);
    EXPECT_EQ(a.font_name, "Helvetica-Bold");
    EXPECT_EQ(a.font_kind, 0);
}

TEST_F(PdfStore, ReleasingAllParagraphsLeavesTheTables)
{
    pdf_store_paragraph_new();
    pdf_store_paragraph_new();
    const int32_t t = pdf_store_table_new(2, 2);
    pdf_store_paragraph_release(-1);
    EXPECT_FALSE(pdf_store_paragraph_exists(0));
    EXPECT_FALSE(pdf_store_paragraph_exists(1));
    EXPECT_TRUE(pdf_store_table_exists(t));
    // Paragraph numbers start again at 0 although table 0 is still live, since the two kinds are
    // numbered apart.
    EXPECT_EQ(pdf_store_paragraph_new(), 0);
}

TEST_F(PdfStore, NewTableHasTheDefaultCells)
{
    const int32_t t = pdf_store_table_new(2, 3);
    ASSERT_EQ(t, 0);
    int32_t rows = 0, cols = 0;
    pdf_store_table_dims(t, &rows, &cols);
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(cols, 3);
    for (int32_t r = 1; r <= 2; ++r)
        for (int32_t c = 1; c <= 3; ++c) {
            const pdf_store_cell_info i = cell(t, r, c);
            EXPECT_EQ(i.content_type, PDF_CELL_TEXT);
            EXPECT_EQ(i.rowspan, 1);
            EXPECT_EQ(i.colspan, 1);
            EXPECT_EQ(i.margin_top, 2);
            EXPECT_EQ(i.margin_right, 2);
            EXPECT_EQ(i.border_left, 1);
            EXPECT_EQ(i.border_bottom, 1);
            EXPECT_EQ(i.bgcolor[0], 255);
            EXPECT_EQ(i.bgcolor[2], 255);
            EXPECT_EQ(i.border_color_top[0], 0);
            EXPECT_EQ(i.valign, PDF_ALIGN_TOP);
            // No paragraph or table is held, hence -1. The text is an empty string and not null,
            // because null is the answer for a cell outside the table.
            EXPECT_EQ(i.content, -1);
            EXPECT_STREQ(pdf_store_cell_text(t, r - 1, c - 1), "");
        }
    // The columns start with equal shares of the width, 1/3 each for three.
    for (int32_t c = 0; c < 3; ++c) EXPECT_DOUBLE_EQ(pdf_store_table_colwidth(t, c), 1.0 / 3);
    pdf_store_table_info info;
    ASSERT_EQ(pdf_store_table_get(t, &info), 0);
    EXPECT_EQ(info.width_fraction, 1);
    EXPECT_EQ(info.parent, -1);
    // A refused size gives a negative code, which cannot be mistaken for a handle.
    EXPECT_EQ(pdf_store_table_new(0, 3), -4);
}

TEST_F(PdfStore, CellsAndRowsOutsideTheTableAreRefused)
{
    const int32_t t = pdf_store_table_new(2, 3);
    // Positions from 1 for a table of 2 by 3: just before the first row or column, just past the
    // last, and both negative. The getter in the loop subtracts one, so {3, 1} becomes index (2,
    // 0).
    struct outside {
        int32_t row, col;
    } cases[] = {{0, 1}, {1, 0}, {3, 1}, {1, 4}, {-1, -1}};
    for (const outside& o : cases) {
        SCOPED_TRACE(std::to_string(o.row) + "," + std::to_string(o.col));
        EXPECT_EQ(pdf_store_cell_set_string(t, o.row, o.col, "x"), 1);
        EXPECT_EQ(pdf_store_cell_set_borderwidth(t, o.row, o.col, "all", 3), 1);
        EXPECT_EQ(pdf_store_cell_set_rowspan(t, o.row, o.col, 1), 1);
        EXPECT_EQ(pdf_store_cell_text(t, o.row - 1, o.col - 1), nullptr);
    }
    // Rows count from 0 in the row calls, unlike in the cell setters, so 2 is already past the end
    // of a two-row table.
    EXPECT_EQ(pdf_store_table_set_row(t, 2, 1, 1, 1), 1);
    EXPECT_EQ(pdf_store_table_row(t, -1, nullptr, nullptr, nullptr), 1);
    // An unknown column has width 0. The valid indexes are 0 to 2.
    EXPECT_EQ(pdf_store_table_colwidth(t, 3), 0);
    EXPECT_EQ(pdf_store_cell_set_string(9, 1, 1, "x"), 1);  // unknown table
    EXPECT_EQ(pdf_store_table_parent(9), -1);

    // A negative value is accepted but stored as 0: 5, -1, 2 reads back as 5, 0, 2.
    EXPECT_EQ(pdf_store_table_set_row(t, 1, 5, -1, 2), 0);
    double a = 0, b = 0, c = 0;
    pdf_store_table_row(t, 1, &a, &b, &c);
    EXPECT_EQ(a, 5);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(c, 2);
    const double two[] = {0.5, 0.5};
    EXPECT_EQ(pdf_store_table_set_columnwidths(t, 2, two), 1);  // three columns
}

TEST_F(PdfStore, BordersAreSharedWithTheNeighbour)
{
    const int32_t t = pdf_store_table_new(3, 3);
    pdf_store_cell_set_borderwidth(t, 2, 1, "top", 3);
    EXPECT_EQ(cell(t, 2, 1).border_top, 3);
    EXPECT_EQ(cell(t, 1, 1).border_bottom, 3);

    pdf_store_cell_set_borderwidth(t, 1, 2, "top", 4);  // first row: no neighbour
    EXPECT_EQ(cell(t, 1, 2).border_top, 4);

    // The middle cell has a neighbour on all four sides, and each of them takes the 5 on the side
    // that faces it.
    pdf_store_cell_set_borderwidth(t, 2, 2, "all", 5);
    EXPECT_EQ(cell(t, 1, 2).border_bottom, 5);
    EXPECT_EQ(cell(t, 3, 2).border_top, 5);
    EXPECT_EQ(cell(t, 2, 1).border_right, 5);
    EXPECT_EQ(cell(t, 2, 3).border_left, 5);
    // Only the facing side of a neighbour changes, so the 3 set at the start is still there.
    EXPECT_EQ(cell(t, 2, 1).border_top, 3);

    pdf_store_cell_set_borderwidth(t, 3, 3, "anything", 6);  // the right side
    EXPECT_EQ(cell(t, 3, 3).border_right, 6);
    pdf_store_cell_set_margin(t, 3, 3, "left", 7);
    EXPECT_EQ(cell(t, 3, 3).margin_left, 7);
    EXPECT_EQ(cell(t, 3, 2).margin_right, 2);  // margins are not shared
}

TEST_F(PdfStore, SpanOverACoveredCellIsRefusedAndChangesNothing)
{
    const int32_t t = pdf_store_table_new(3, 3);
    // The anchor at row 1 covers rows 2 and 3 of its column. A covered cell is marked by a span of
    // 0.
    ASSERT_EQ(pdf_store_cell_set_rowspan(t, 1, 1, 3), 0);
    EXPECT_EQ(cell(t, 1, 1).rowspan, 3);
    // Shrinking the block would take cell (2, 1), which is covered, so the span stays 3. The call
    // still returns 0, so callers must read the cell to learn whether the span took effect.
    EXPECT_EQ(pdf_store_cell_set_rowspan(t, 1, 1, 2), 0);
    EXPECT_EQ(cell(t, 1, 1).rowspan, 3);
    for (int32_t r : {2, 3}) {
        EXPECT_EQ(cell(t, r, 1).rowspan, 0);
        EXPECT_EQ(cell(t, r, 1).edge_top, 0);
    }
    // The bottom of row 2 lies inside the block and is switched off. Row 3 ends the block and
    // keeps its bottom edge.
    EXPECT_EQ(cell(t, 2, 1).edge_bottom, 0);
    EXPECT_EQ(cell(t, 3, 1).edge_bottom, 1);
    // Another anchor's block may not take a covered cell either.
    EXPECT_EQ(pdf_store_cell_set_colspan(t, 2, 1, 2), 0);
    EXPECT_EQ(cell(t, 2, 1).colspan, 0);
    EXPECT_EQ(cell(t, 2, 2).colspan, 1);
    // Extents past the table's edge and counts below 1.
    EXPECT_EQ(pdf_store_cell_set_colspan(t, 1, 2, 3), 1);
    EXPECT_EQ(pdf_store_cell_set_rowspan(t, 1, 3, 0), 1);
    // The two rows fit, ending at row 3, but the three columns would end at column 4. One extent
    // too long refuses the whole span.
    EXPECT_EQ(pdf_store_cell_set_span(t, 2, 2, 2, 3), 1);
    EXPECT_EQ(cell(t, 1, 2).colspan, 1);
}

TEST_F(PdfStore, ANewSpanUndoesTheAnchorsOldBlock)
{
    const int32_t t = pdf_store_table_new(3, 3);
    ASSERT_EQ(pdf_store_cell_set_colspan(t, 1, 1, 2), 0);
    EXPECT_EQ(cell(t, 1, 2).colspan, 0);
    EXPECT_EQ(cell(t, 1, 2).edge_left, 0);
    EXPECT_EQ(cell(t, 1, 2).edge_hstart, 0);
    // Works where a smaller rowspan over its own block does not, because the cell below is still
    // free. The old block of two columns is dissolved first, so the result is 2 by 1 and not 2 by
    // 2.
    ASSERT_EQ(pdf_store_cell_set_rowspan(t, 1, 1, 2), 0);
    const pdf_store_cell_info freed = cell(t, 1, 2);
    EXPECT_EQ(freed.rowspan, 1);
    EXPECT_EQ(freed.colspan, 1);
    // The five flags are 0 or 1, so a sum of 5 means that all of them are back on.
    EXPECT_EQ(freed.edge_hstart + freed.edge_top + freed.edge_left + freed.edge_right + freed.edge_bottom, 5);
    EXPECT_EQ(cell(t, 2, 1).rowspan, 0);
    EXPECT_EQ(cell(t, 1, 1).rowspan, 2);
    EXPECT_EQ(cell(t, 1, 1).colspan, 1);
}

TEST_F(PdfStore, BlockSpanClearsTheInnerEdges)
{
    const int32_t t = pdf_store_table_new(3, 3);
    ASSERT_EQ(pdf_store_cell_set_span(t, 1, 1, 2, 2), 0);
    const pdf_store_cell_info a = cell(t, 1, 1);
    EXPECT_EQ(a.rowspan, 2);
    EXPECT_EQ(a.colspan, 2);
    // Expected flags of the three cells under the block besides its anchor. A cell keeps just the
    // sides on the outline: (1, 2) has top and right, (2, 1) has left and bottom. The hstart flag
    // is 0 only for the cell in the anchor's own row.
    struct edges {
        int32_t row, col, hstart, top, left, right, bottom;
    } want[] = {
        {1, 2, 0, 1, 0, 1, 0},
        {2, 1, 1, 0, 1, 0, 1},
        {2, 2, 1, 0, 0, 1, 1},  // the lower right keeps bottom and right
    };
    for (const edges& w : want) {
        SCOPED_TRACE(std::to_string(w.row) + "," + std::to_string(w.col));
        const pdf_store_cell_info c = cell(t, w.row, w.col);
        EXPECT_EQ(c.rowspan, 0);
        EXPECT_EQ(c.colspan, 0);
        EXPECT_EQ(c.edge_hstart, w.hstart);
        EXPECT_EQ(c.edge_top, w.top);
        EXPECT_EQ(c.edge_left, w.left);
        EXPECT_EQ(c.edge_right, w.right);
        EXPECT_EQ(c.edge_bottom, w.bottom);
    }
    EXPECT_EQ(cell(t, 3, 3).rowspan, 1);
}

TEST_F(PdfStore, TableAlignmentSetsTheIndentationMarker)
{
    const int32_t t = pdf_store_table_new(1, 1);
    pdf_store_table_info info;
    // Centre and right are kept as the negative indentations -1 and -2, so a real indentation has
    // to be 0 or more.
    struct {
        int32_t code;
        double indentation;
    } cases[] = {{PDF_ALIGN_LEFT, 0}, {PDF_ALIGN_CENTER, -1}, {PDF_ALIGN_RIGHT, -2}};
    for (const auto& c : cases) {
        pdf_store_table_set_halignment(t, c.code);
        pdf_store_table_get(t, &info);
        EXPECT_EQ(info.indentation, c.indentation) << c.code;
    }
    pdf_store_table_set_halignment(t, PDF_ALIGN_CENTER);
    // An explicit indentation replaces the marker but leaves halign alone, so the two can differ
    // afterwards.
    pdf_store_table_set_indentation(t, 10);
    pdf_store_table_get(t, &info);
    EXPECT_EQ(info.indentation, 10);
    EXPECT_EQ(info.halign, PDF_ALIGN_CENTER);

    pdf_store_table_set_position(t, 5, 6);
    // The negative first value makes the call keep the whole earlier position: y stays 6 and does
    // not become the 0 passed here.
    pdf_store_table_set_position(t, -1, 0);  // kept
    double x = 0, y = 0;
    pdf_store_table_position(t, &x, &y);
    EXPECT_EQ(x, 5);
    EXPECT_EQ(y, 6);
    // The fraction is cut off, not rounded. A value far beyond any integer type, as below, reads
    // back as 0.
    pdf_store_table_set_mark(t, 3.9);
    EXPECT_EQ(pdf_store_table_mark(t), 3);
    pdf_store_table_set_mark(t, 1e300);
    EXPECT_EQ(pdf_store_table_mark(t), 0);
}

TEST_F(PdfStore, GrowingKeepsEachCellAtItsRowAndColumn)
{
    const int32_t t = pdf_store_table_new(2, 2);
    pdf_store_cell_set_string(t, 1, 2, "b");
    pdf_store_cell_set_string(t, 2, 1, "c");
    pdf_store_cell_set_string(t, 2, 2, "d");
    // An attribute besides the text, to show that the whole cell moves when the table grows.
    pdf_store_cell_set_fontsize(t, 2, 2, 9);
    // The arguments are the added cells, rows and columns. Going from 2 by 2 to 3 by 3 takes 9 - 4
    // = 5 new cells, and the count has to agree with the new size.
    EXPECT_EQ(pdf_store_table_grow(t, 9 - 4, 1, 1), t);
    int32_t rows = 0, cols = 0;
    pdf_store_table_dims(t, &rows, &cols);
    EXPECT_EQ(rows, 3);
    EXPECT_EQ(cols, 3);
    EXPECT_STREQ(pdf_store_cell_text(t, 0, 1), "b");
    // The cell to watch: counted row by row, "c" is number 2 with two columns but number 3 with
    // three.
    EXPECT_STREQ(pdf_store_cell_text(t, 1, 0), "c");
    EXPECT_STREQ(pdf_store_cell_text(t, 1, 1), "d");
    EXPECT_STREQ(pdf_store_cell_text(t, 0, 2), "");
    EXPECT_STREQ(pdf_store_cell_text(t, 2, 2), "");
    pdf_store_cell_font_info f;
    ASSERT_EQ(pdf_store_cell_font(t, 1, 1, &f), 0);
    EXPECT_EQ(f.font_size, 9);
    // The widths are shared out anew, from halves to thirds.
    for (int32_t c = 0; c < 3; ++c) EXPECT_DOUBLE_EQ(pdf_store_table_colwidth(t, c), 1.0 / 3);
    // The added row has index 2 and can be read. Outputs the caller does not need may be null.
    EXPECT_EQ(pdf_store_table_row(t, 2, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(pdf_store_table_grow(t, 1, 1, 0), -1);  // 3 cells a row, not 1
    EXPECT_EQ(pdf_store_table_grow(t, 0, -1, 0), -1);
    EXPECT_EQ(pdf_store_table_grow(42, 0, 0, 0), -1);
}

TEST_F(PdfStore, ATableMayNotHoldItselfOrATableItSitsIn)
{
    const int32_t outer = pdf_store_table_new(2, 2);
    const int32_t inner = pdf_store_table_new(1, 1);
    EXPECT_EQ(pdf_store_cell_set_table(outer, 1, 1, outer), 1);
    ASSERT_EQ(pdf_store_cell_set_table(outer, 1, 1, inner), 0);
    EXPECT_EQ(pdf_store_table_parent(inner), outer);
    EXPECT_EQ(cell(outer, 1, 1).content_type, PDF_CELL_TABLE);
    EXPECT_EQ(cell(outer, 1, 1).content, inner);
    // The inner table already sits in the outer one, so this would close a ring. The refused call
    // leaves the cell as text.
    EXPECT_EQ(pdf_store_cell_set_table(inner, 1, 1, outer), 1);
    EXPECT_EQ(cell(inner, 1, 1).content_type, PDF_CELL_TEXT);
    EXPECT_EQ(pdf_store_cell_set_table(outer, 2, 2, 77), 1);  // unknown
    EXPECT_EQ(cell(outer, 2, 2).content_type, PDF_CELL_TEXT);
}

TEST_F(PdfStore, AReleaseEmptiesTheCellsThatHeldIt)
{
    const int32_t outer = pdf_store_table_new(2, 2);
    const int32_t inner = pdf_store_table_new(1, 1);
    const int32_t p = pdf_store_paragraph_new();
    pdf_store_cell_set_table(outer, 1, 1, inner);
    pdf_store_cell_set_paragraph(outer, 2, 2, p);
    // The same paragraph sits in cells of two tables, so its release has to look through all
    // tables and cannot stop at the first cell found.
    pdf_store_cell_set_paragraph(inner, 1, 1, p);

    pdf_store_paragraph_release(p);
    EXPECT_EQ(cell(outer, 2, 2).content_type, PDF_CELL_TEXT);
    EXPECT_EQ(cell(outer, 2, 2).content, -1);
    EXPECT_EQ(cell(inner, 1, 1).content_type, PDF_CELL_TEXT);
    // The new paragraph that takes the number is in no cell.
    EXPECT_EQ(pdf_store_paragraph_new(), p);
    EXPECT_EQ(cell(outer, 2, 2).content, -1);

    // Releasing the outer table leaves the nested one, without a parent.
    pdf_store_table_release(outer);
    EXPECT_TRUE(pdf_store_table_exists(inner));
    EXPECT_EQ(pdf_store_table_parent(inner), -1);
    const int32_t again = pdf_store_table_new(2, 2);
    pdf_store_cell_set_table(again, 1, 1, inner);
    // The other direction: releasing the nested table empties the cell that held it, so a later
    // table with that number does not turn up there.
    pdf_store_table_release(inner);
    EXPECT_EQ(cell(again, 1, 1).content_type, PDF_CELL_TEXT);
    EXPECT_EQ(cell(again, 1, 1).content, -1);
}

}  // namespace
