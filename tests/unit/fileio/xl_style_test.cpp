// Formats, fonts and cell styles of the spreadsheet layer, and their
// passage through a saved .xlsx file.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "fileio/xl/xl_book.h"
#include "fileio/xl/xl_cell.h"
#include "fileio/xl/xl_style.h"
#include "xl_fixture.h"

namespace {

// Turns the rows of label and value into a map, so that a check can name a row instead of knowing
// its place. When the call fails the map stays empty. Rows with the same label would collapse into
// one entry, so a map of 32 entries also proves that the 32 labels differ.
std::map<std::string, std::string> xlst_style(int32_t h, int32_t s, int32_t row, int32_t col) {
    std::string m[32][2];
    std::map<std::string, std::string> out;
    if (xls_cell_format_info(h, s, row, col, m) != 0) return out;
    for (auto& r : m) out[r[0]] = r[1];
    return out;
}

}  // namespace

TEST_F(XlTest, FormatsAreAddedAsCopiesOrDefaultsAndIndexesAreChecked) {
    const int32_t h = book_with_sheet();
    // The count is taken first because the checks below rest on places in the list relative to it:
    // the first added format lands at n, the next at n + 1.
    const int32_t n = xls_format_count(h);
    const int32_t a = xls_format_add(h, -1);
    EXPECT_EQ(a, n);
    ASSERT_EQ(xls_fmt_set_numfmt(h, a, 10), 0);
    ASSERT_EQ(xls_fmt_set_halign(h, a, 2), 0);
    // The model is changed before it is copied, so the copy can be told from a default format: it
    // must carry 10 and 2.
    const int32_t b = xls_format_add(h, a);
    EXPECT_EQ(b, n + 1);
    EXPECT_EQ(xls_book(h)->format(b)->numfmt, 10);
    EXPECT_EQ(xls_book(h)->format(b)->align_h, 2);
    // Unlike xls_font_add, which refuses a model past its list with -1, this call still adds a
    // format, one with the default number format. Its index is used at once, so a refusal here
    // would break the line itself.
    EXPECT_EQ(xls_book(h)->format(xls_format_add(h, 999))->numfmt, 0);  // no model past the list
    // The count is the first index past the list, so it catches a bounds check that is off by one.
    // The setters answer 1 for a refusal and 0 for success.
    EXPECT_EQ(xls_fmt_set_numfmt(h, xls_format_count(h), 1), 1);
    EXPECT_EQ(xls_fmt_set_numfmt(h, -1, 1), 1);
    EXPECT_EQ(xls_format_select(h, xls_format_count(h)), 1);

    // The border setter with side 5 changes nothing.
    const xlk_format before = *xls_book(h)->format(a);
    // The snapshot is a copy by value. A pointer to the format would follow a change and the
    // comparison below could not fail.
    EXPECT_EQ(xls_fmt_set_border(h, a, 5, 3), 1);
    EXPECT_EQ(xls_fmt_set_border_color(h, a, -1, 3), 1);
    EXPECT_EQ(xls_book(h)->format(a)->border_l, before.border_l);
    // Side 0 sets several sides in one call and side 4 only the bottom. After both calls left,
    // right and top hold 3 each, which adds up to 9, and the bottom holds 5.
    EXPECT_EQ(xls_fmt_set_border(h, a, 0, 3), 0);
    EXPECT_EQ(xls_fmt_set_border(h, a, 4, 5), 0);
    const xlk_format& f = *xls_book(h)->format(a);
    EXPECT_EQ(f.border_l + f.border_r + f.border_t, 9);
    EXPECT_EQ(f.border_b, 5);
    EXPECT_EQ(xls_fmt_set_font(h, a, xls_font_count(h)), 1);
}

TEST_F(XlTest, TheFormatForANumberFormatIsFoundOrAddedOnlyForBuiltInIds) {
    const int32_t h = book_with_sheet();
    const int32_t n = xls_format_count(h);
    // The first request for 14 adds a format, and the second must return the same pointer and
    // leave the count at n + 1. The ids 25 and 200 give null and must not lengthen the list
    // either.
    xlk_format* f = xls_format_for_numfmt(h, 14);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(xls_format_count(h), n + 1);
    EXPECT_EQ(xls_format_for_numfmt(h, 14), f);
    EXPECT_EQ(xls_format_for_numfmt(h, 25), nullptr);
    EXPECT_EQ(xls_format_for_numfmt(h, 200), nullptr);
    EXPECT_EQ(xls_format_count(h), n + 1);
    EXPECT_EQ(xls_format_for_numfmt(9, 14), nullptr);
}

TEST_F(XlTest, FontsAreAddedCheckedAndTheCurrentFontIsNeverSet) {
    const int32_t h = book_with_sheet();
    const int32_t n = xls_font_count(h);
    // Font 0 gets a name other than the default, so the copy (Arial) and the font made without a
    // model (Calibri) cannot be mistaken for each other.
    ASSERT_EQ(xls_font_set_name(h, 0, "Arial"), 0);
    const int32_t copy = xls_font_add(h, 0);
    EXPECT_EQ(copy, n);
    EXPECT_EQ(xls_book(h)->font(copy)->name, "Arial");
    const int32_t fresh = xls_font_add(h, -1);
    EXPECT_EQ(xls_book(h)->font(fresh)->name, "Calibri");
    // A model past the end of the list is refused and adds nothing.
    EXPECT_EQ(xls_font_add(h, xls_font_count(h)), -1);
    // Only the copy and the fresh font count here, hence n + 2; the refused call left no font
    // behind.
    EXPECT_EQ(xls_font_count(h), n + 2);
    EXPECT_EQ(xls_font_set_bold(h, xls_font_count(h), 1), 1);
    EXPECT_EQ(xls_font_set_name(h, 0, nullptr), 1);
    EXPECT_EQ(xls_font_current(h), -1);
    char buf[32768];
    int32_t size = 0;
    // The sum is 65548. Its low 16 bits are 65548 - 65536 = 12, the size read back below.
    ASSERT_EQ(xls_default_font_set(h, "Liberation Sans", 65536 + 12), 0);  // an unsigned 16-bit size
    EXPECT_STREQ(xls_default_font_get(h, buf, &size), "Liberation Sans");
    EXPECT_EQ(size, 12);
    EXPECT_EQ(xls_default_font_get(9, buf, &size), nullptr);
}

TEST_F(XlTest, ACellStyleIsDescribedRowByRow) {
    const int32_t h = book_with_sheet();
    const int32_t font = xls_font_add(h, 0);
    ASSERT_EQ(xls_font_set_bold(h, font, 1), 0);
    ASSERT_EQ(xls_font_set_color(h, font, xls_color_pack(h, 255, 0, 0)), 0);
    ASSERT_EQ(xls_font_set_underline(h, font, 1), 0);
    // The new format is a copy of format 0, so the settings below change this cell's style and
    // leave format 0 as it was.
    const int32_t f = xls_format_add(h, 0);
    ASSERT_EQ(xls_fmt_set_font(h, f, font), 0);
    ASSERT_EQ(xls_fmt_set_numfmt(h, f, 14), 0);
    // Side 1 is the left one: style 13 must show up there as "slant_dash_dot" while the right side
    // stays "none".
    ASSERT_EQ(xls_fmt_set_border(h, f, 1, 13), 0);
    ASSERT_EQ(xls_fmt_set_fill(h, f, 18), 0);
    ASSERT_EQ(xls_fmt_set_diag(h, f, 3), 0);
    ASSERT_EQ(xls_fmt_set_valign(h, f, 1), 0);
    ASSERT_EQ(xls_write_num(h, 0, 0, 0, -1, 1), 0);
    ASSERT_EQ(xls_cell_set_format(h, 0, 0, 0, f), 0);
    EXPECT_EQ(xls_fmt_current_numfmt(h), 14);
    EXPECT_EQ(xls_cell_format_pos(h, 0, 0, 0), f);
    EXPECT_EQ(xls_cell_font_pos(h, 0, 0, 0), font);

    auto st = xlst_style(h, 0, 0, 0);
    // This stops the test if rows are missing. Without it the lookups below would go on, since
    // operator[] on a map quietly inserts an empty value for an unknown label.
    ASSERT_EQ(st.size(), 32u);
    EXPECT_EQ(st["font-bold"], "yes");
    EXPECT_EQ(st["font-color"], "255 0 0");
    EXPECT_EQ(st["font-underline"], "yes");
    EXPECT_EQ(st["font-size"], "11");
    EXPECT_EQ(st["numeric format"], "date");
    EXPECT_EQ(st["border-left"], "slant_dash_dot");
    EXPECT_EQ(st["border-right"], "none");
    EXPECT_EQ(st["fill-pattern"], "gray6p25");
    EXPECT_EQ(st["border-diagonal-direction"], "both");
    EXPECT_EQ(st["vertical alignment"], "center");
    EXPECT_EQ(st["horizontal alignment"], "general");
    EXPECT_EQ(st["format-locked"], "yes");
    EXPECT_EQ(st["formula"], "none");

    // A double underline is no single one; a custom number format shows its
    // text; a formula shows itself.
    ASSERT_EQ(xls_font_set_underline(h, font, 2), 0);
    // The layer hands out the id of a custom number format, so the id returned is passed on and no
    // fixed number is assumed.
    const int32_t custom = xls_numfmt_add(h, "0.0 \"kg\"");
    ASSERT_EQ(xls_fmt_set_numfmt(h, f, custom), 0);
    // The format index comes before the row and column here; swapping them would still compile, as
    // they are plain integers.
    ASSERT_EQ(xls_write_formula(h, 0, f, 0, 0, "A2+1"), 0);
    // The map is a snapshot and has to be read again. The font was changed without touching the
    // cell or its format, and the change must still show, because the cell reaches the font
    // through its format.
    st = xlst_style(h, 0, 0, 0);
    EXPECT_EQ(st["font-underline"], "no");
    EXPECT_EQ(st["numeric format"], "0.0 \"kg\"");
    EXPECT_EQ(st["formula"], "A2+1");

    // An empty cell has no format: nothing is filled.
    std::string m[32][2];
    m[0][0] = "untouched";
    // This failure result is what makes xlst_style return an empty map for a cell without a
    // format.
    EXPECT_EQ(xls_cell_format_info(h, 0, 5, 5, m), 1);
    EXPECT_EQ(m[0][0], "untouched");
    char name[81];
    xls_border_style_name(8, name);
    EXPECT_STREQ(name, "medium_dashed");
    // The buffer still holds "medium_dashed" from the call before, so the empty result shows that
    // an unknown style overwrites it with an empty string.
    xls_border_style_name(14, name);
    EXPECT_STREQ(name, "");
    char color[16];
    xls_color_text(xls_color_pack(h, 1, 2, 3), h, color);
    EXPECT_STREQ(color, "1 2 3");
}

TEST_F(XlTest, StylesSurviveSavingAndLoading) {
    const int32_t h = book_with_sheet();
    const int32_t font = xls_font_add(h, 0);
    // The ampersand has to be escaped in the saved XML and turned back on loading; a slip in
    // either step changes the name.
    ASSERT_EQ(xls_font_set_name(h, font, "Courier & Co"), 0);
    ASSERT_EQ(xls_font_set_size(h, font, 14.5), 0);
    ASSERT_EQ(xls_font_set_italic(h, font, 1), 0);
    ASSERT_EQ(xls_font_set_strikeout(h, font, 1), 0);
    ASSERT_EQ(xls_font_set_script(h, font, 2), 0);
    ASSERT_EQ(xls_font_set_underline(h, font, 34), 0);
    ASSERT_EQ(xls_font_set_color(h, font, xls_color_pack(h, 10, 20, 30)), 0);
    const int32_t f = xls_format_add(h, 0);
    ASSERT_EQ(xls_fmt_set_font(h, f, font), 0);
    ASSERT_EQ(xls_fmt_set_halign(h, f, 6), 0);
    ASSERT_EQ(xls_fmt_set_valign(h, f, 4), 0);
    ASSERT_EQ(xls_fmt_set_wrap(h, f, 1), 0);
    ASSERT_EQ(xls_fmt_set_shrink(h, f, 1), 0);
    ASSERT_EQ(xls_fmt_set_rotation(h, f, 45), 0);
    ASSERT_EQ(xls_fmt_set_indent(h, f, 2), 0);
    ASSERT_EQ(xls_fmt_set_border(h, f, 3, 6), 0);
    ASSERT_EQ(xls_fmt_set_border_color(h, f, 3, xls_color_pack(h, 0, 255, 0)), 0);
    ASSERT_EQ(xls_fmt_set_diag_style(h, f, 1), 0);
    ASSERT_EQ(xls_fmt_set_diag(h, f, 2), 0);
    ASSERT_EQ(xls_fmt_set_diag_color(h, f, xls_color_pack(h, 1, 1, 1)), 0);
    ASSERT_EQ(xls_fmt_set_fill(h, f, 5), 0);
    ASSERT_EQ(xls_fmt_set_pattern_fg(h, f, xls_color_pack(h, 9, 8, 7)), 0);
    ASSERT_EQ(xls_fmt_set_pattern_bg(h, f, xls_color_pack(h, 6, 5, 4)), 0);
    // A copy of format 0 is locked, as the test above shows, so unlocking it proves that the
    // setting itself is stored and not just the default found again.
    ASSERT_EQ(xls_fmt_set_locked(h, f, 0), 0);
    ASSERT_EQ(xls_fmt_set_hidden(h, f, 1), 0);
    ASSERT_EQ(xls_write_str(h, 0, 2, 3, "styled"), 0);
    ASSERT_EQ(xls_cell_set_format(h, 0, 2, 3, f), 0);
    const auto before = xlst_style(h, 0, 2, 3);

    const int32_t g = save_and_reload(h, "styles.xlsx");
    // Comparing whole maps covers the rows not named below. Two failed reads would give two equal
    // empty maps, but at() then throws on the first label, so that case cannot pass.
    const auto after = xlst_style(g, 0, 2, 3);
    EXPECT_EQ(after, before);
    EXPECT_EQ(after.at("font-name"), "Courier & Co");
    EXPECT_EQ(after.at("horizontal alignment"), "merge");
    EXPECT_EQ(after.at("border-top-color"), "0 255 0");
    EXPECT_EQ(after.at("fill-pattern"), "horstripe");
    EXPECT_EQ(after.at("text-rotation"), "45");
    // The font index is looked up afresh, since the one used above belongs to the other book. The
    // size is compared as a number, to see that the half point of 14.5 is kept.
    EXPECT_EQ(xls_book(g)->font(xls_cell_font_pos(g, 0, 2, 3))->size, 14.5);
}
