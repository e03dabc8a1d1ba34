// The spreadsheet layer's workbook table, sheets and files: handles are
// checked before use, sizes are 64-bit, and what is saved as .xlsx loads
// back alike (here and in an independent reader).
#include <fcntl.h>
#include <gtest/gtest.h>

#include <functional>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "core/missing.h"
#include "core/settings.h"
#include "fileio/xl/xl_book.h"
#include "fileio/xl/xl_cell.h"
#include "fileio/xl/xl_style.h"
#include "xl_fixture.h"

namespace {

// A sparse file of exactly n bytes.
void xlbt_sparse(const std::string& path, int64_t n) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    // Growing an empty file this way writes no data, so on file systems with sparse files even the
    // size past 4 GiB takes almost no disk space.
    ASSERT_EQ(ftruncate(fd, n), 0);
    close(fd);
}

}  // namespace

// New books take the lowest free slot, hence the handle i in the loop. Even slots start as kind 0
// and odd ones as kind 1; slot 7 is then freed and taken again with kind 0, which shows that
// nothing of the old book's kind remains, while slot 9 keeps its own. The last call finds the
// table full again.
TEST_F(XlTest, FiftyBooksOpenAtOnceAndTheFiftyFirstIsRefused) {
    for (int32_t i = 0; i < XLS_BOOK_SLOTS; ++i) ASSERT_EQ(xls_book_create(i % 2), i);
    EXPECT_EQ(xls_book_create(1), -1);
    EXPECT_EQ(xls_book_release(7), 0);
    EXPECT_EQ(xls_book_release(7), 0);  // a free slot is no error
    EXPECT_EQ(xls_book_create(0), 7);
    EXPECT_EQ(xls_book_kind(7), 0);
    EXPECT_EQ(xls_book_kind(9), 1);
    EXPECT_EQ(xls_book_create(1), -1);
}

TEST_F(XlTest, HandlesOutsideTheTableOrFreeAreRefusedByEveryOperation) {
    const int32_t live = book_with_sheet();
    ASSERT_EQ(live, 0);
    char buf[32768];
    std::string merge[4][2];
    std::string style[32][2];
    // The table has slots 0 to 49, so -1, 50 and 51 lie outside it. Slot 3 lies inside but holds
    // no book, since only slot 0 was taken.
    for (int32_t h : {-1, 50, 51, 3}) {
        SCOPED_TRACE(h);
        EXPECT_FALSE(xls_book_valid(h));
        EXPECT_EQ(xls_book_kind(h), -1);
        EXPECT_EQ(xls_book_load(h, path("x.xlsx").c_str()), 1);
        // The odd starting value shows that a refused handle leaves the caller's flag untouched; a
        // save refused for the book's kind sets it to 0 instead.
        int32_t flag = 7;
        EXPECT_EQ(xls_book_save(h, path("x.xlsx").c_str(), &flag), 1);
        EXPECT_EQ(flag, 7);
        // Here 0 means refused: this call answers 1 for success, the reverse of most calls in the
        // layer.
        EXPECT_EQ(xls_book_set_locale(h, "C"), 0);
        EXPECT_EQ(xls_sheet_add(h, "T"), 1);
        EXPECT_EQ(xls_sheet_index(h, "S"), -1);
        EXPECT_EQ(xls_sheet_name(h, 0, buf), nullptr);
        EXPECT_EQ(xls_sheet_active(h), -1);
        EXPECT_EQ(xls_sheet_last_row(h, 0), -1);
        EXPECT_EQ(xls_merge_get(h, 0, 0, 0, merge), 1);
        EXPECT_EQ(xls_col_width(h, 0, 0), -1.0);
        // Type 5 is the answer for a cell that cannot be looked up. An empty cell of a valid sheet
        // has type 0, so the two can be told apart.
        EXPECT_EQ(xls_cell_type(h, 0, 0, 0), 5);
        EXPECT_EQ(xls_write_num(h, 0, 0, 0, 0, 1.0), 1);
        EXPECT_EQ(xls_date_pack(h, 2000, 1, 1, 0, 0, 0, 0), MV_SYS);
        EXPECT_EQ(xls_format_count(h), -1);
        EXPECT_EQ(xls_font_count(h), -1);
        EXPECT_EQ(xls_color_pack(h, 1, 2, 3), -1);
        EXPECT_EQ(xls_cell_format_info(h, 0, 0, 0, style), 1);
        EXPECT_EQ(xls_picture_add(h, "/dev/null"), -1);
    }
    // The count tells the two kinds of bad handle apart: -2 for one outside the table, -1 for a
    // free slot.
    EXPECT_EQ(xls_sheet_count(50), -2);
    EXPECT_EQ(xls_sheet_count(-1), -2);
    EXPECT_EQ(xls_sheet_count(3), -1);
    // Releasing a free slot gives 0, but a handle outside the table is an error.
    EXPECT_EQ(xls_book_release(50), 1);
    EXPECT_EQ(xls_book_release(-1), 1);
    // A sheet index the book does not have.
    EXPECT_EQ(xls_cell_type(live, 1, 0, 0), 5);
    EXPECT_EQ(xls_clear(live, -1, 0, 1, 0, 1), 1);
}

TEST_F(XlTest, FileSizesAre64BitAndLargeXlsxFilesAreRefusedUnlessAllowed) {
    // The setting is global to the process, so it is put back further down. The checks in between
    // do not return from the test, so that line is reached.
    const uint8_t saved = set_excelxlsxlargefile;
    set_excelxlsxlargefile = 0;
    struct {
        const char* name;
        int64_t size;
        // The limit itself, 41943040 bytes (40 x 1024 x 1024), is still accepted; one byte more is
        // refused.
        int32_t too_large;
    } cases[] = {
        {"limit.xlsx", 41943040, 0},
        {"over.xlsx", 41943041, 1},
        {"huge.xlsx", 4294967296LL + 1, 1},  // the low 32 bits would say 1 byte
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        xlbt_sparse(path(c.name), c.size);
        EXPECT_EQ(xls_file_size(path(c.name).c_str()), c.size);
        EXPECT_EQ(xls_xlsx_too_large(path(c.name).c_str()), c.too_large);
    }
    // With the setting on, the same three files pass whatever their size.
    set_excelxlsxlargefile = 1;
    for (const auto& c : cases) EXPECT_EQ(xls_xlsx_too_large(path(c.name).c_str()), 0);
    set_excelxlsxlargefile = saved;
    // Failures come back as negative numbers, which no real size can be: -3602 for a name that is
    // empty or 5288 characters long, -603 for a usable name with no file behind it.
    EXPECT_EQ(xls_file_size(""), -3602);
    EXPECT_EQ(xls_file_size(std::string(5288, 'a').c_str()), -3602);
    EXPECT_EQ(xls_file_size(path("absent.xlsx").c_str()), -603);
}

TEST_F(XlTest, SheetsAreAddedFoundNamedAndDeleted) {
    const int32_t h = book_with_sheet();
    EXPECT_EQ(xls_sheet_add(h, "Two"), 0);
    EXPECT_EQ(xls_sheet_add(h, "Two"), 1);  // names are unique
    EXPECT_EQ(xls_sheet_add(h, ""), 1);
    EXPECT_EQ(xls_sheet_count(h), 2);
    EXPECT_EQ(xls_sheet_index(h, "Two"), 1);
    EXPECT_EQ(xls_sheet_index(h, "two"), -1);  // byte comparison
    char buf[32768];
    EXPECT_STREQ(xls_sheet_name(h, 1, buf), "Two");
    EXPECT_EQ(xls_sheet_name(h, 2, buf), nullptr);
    // Adding a second sheet does not make it the active one.
    EXPECT_EQ(xls_sheet_active(h), 0);
    EXPECT_EQ(xls_slot(h)->cur_sheet, xls_sheet_get(h, 0));
    // Positions shift on deletion: with sheet 0 gone, "Two" moves from index 1 to 0, so an index
    // kept from before no longer points at the same sheet.
    EXPECT_EQ(xls_sheet_delete(h, 0), 0);
    EXPECT_EQ(xls_sheet_count(h), 1);
    EXPECT_STREQ(xls_sheet_name(h, 0, buf), "Two");
    EXPECT_EQ(xls_sheet_delete(h, 5), 1);
    EXPECT_EQ(xls_sheet_delete(h, 0), 1);  // no active sheet is left
}

TEST_F(XlTest, UsedAreaClearingRemovingAndMergedRanges) {
    const int32_t h = book_with_sheet();
    // Cells at B3 and D5: the used area is rows 2..4 and columns 1..3, the
    // last ones reported one past the end.
    ASSERT_EQ(xls_write_num(h, 0, 2, 1, -1, 1.0), 0);
    // Rows and columns count from 0 throughout, so D5 is row 4, column 3.
    ASSERT_EQ(xls_write_str(h, 0, 4, 3, "x"), 0);
    EXPECT_EQ(xls_sheet_first_row(h, 0), 2);
    EXPECT_EQ(xls_sheet_last_row(h, 0), 5);
    EXPECT_EQ(xls_sheet_first_col(h, 0), 1);
    EXPECT_EQ(xls_sheet_last_col(h, 0), 4);

    // A cell in no merged range is no error: the call succeeds and fills the four labels, each
    // with the text "0".
    std::string m[4][2];
    ASSERT_EQ(xls_merge_get(h, 0, 0, 0, m), 0);
    const char* names[4] = {"first row", "last row", "first col", "last col"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(m[i][0], names[i]);
        EXPECT_EQ(m[i][1], "0");
    }
    // The bounds are first row, last row, first column, last column, all inclusive. The next
    // range, rows 7 to 8 and columns 4 to 5, shares the cell at row 7, column 4 with this one and
    // is refused.
    EXPECT_EQ(xls_merge_set(h, 0, 6, 7, 2, 4), 0);
    EXPECT_EQ(xls_merge_set(h, 0, 7, 8, 4, 5), 1);  // overlaps
    // Any cell of the range finds it, not just its top left corner.
    ASSERT_EQ(xls_merge_get(h, 0, 7, 3, m), 0);
    EXPECT_EQ(m[0][1], "6");
    EXPECT_EQ(m[1][1], "7");
    EXPECT_EQ(m[2][1], "2");
    EXPECT_EQ(m[3][1], "4");
    // The range is named by its top left cell; the second call finds nothing left to delete.
    EXPECT_EQ(xls_merge_delete(h, 0, 6, 2), 0);
    EXPECT_EQ(xls_merge_delete(h, 0, 6, 2), 1);

    // Rows 0 to 1 go, both ends included. D5 moves along with B3, to row 2, and the column removal
    // then takes it to column 2, where its text is checked.
    EXPECT_EQ(xls_remove_rows(h, 0, 0, 1), 0);  // B3 moves up to B1
    EXPECT_EQ(xls_cell_type(h, 0, 0, 1), 1);
    EXPECT_EQ(xls_remove_cols(h, 0, 0, 0), 0);  // and left to A1
    EXPECT_EQ(xls_cell_type(h, 0, 0, 0), 1);
    EXPECT_EQ(xls_cell_type(h, 0, 2, 2), 2);
    // A first row after the last is refused.
    EXPECT_EQ(xls_remove_rows(h, 0, 3, 1), 1);
    // Clearing empties cells without moving any: A1 drops to type 0, and the text at row 2, column
    // 2 stays where it was.
    EXPECT_EQ(xls_clear(h, 0, 0, 10, 0, 0), 0);
    EXPECT_EQ(xls_cell_type(h, 0, 0, 0), 0);
    EXPECT_EQ(xls_cell_type(h, 0, 2, 2), 2);
}

// The bounds are read after each change, so one kept from an earlier question would show up here.
// The steps build on each other and cannot be reordered or left out singly.
TEST_F(XlTest, TheUsedAreaFollowsEveryChangeAfterItWasAskedFor) {
    const int32_t h = book_with_sheet();
    xlk_sheet* s = xls_sheet_get(h, 0);
    xlk_format* f = xls_book(h)->format(0);
    struct {
        const char* what;
        std::function<void()> change;
        // Both last values are one past the end. Removing row 0 drops G1 and leaves cells at rows
        // 1, 3 and 6, so the rows read 1 to 7. A format alone makes a cell count, a row's height
        // does not, and a sheet with no cells gives four zeros. The appended cell gets its type
        // only after append_cell has returned, and must be counted all the same.
        int32_t first_row, last_row, first_col, last_col;
    } steps[] = {
        {"a number at B3", [&] { s->write_num(2, 1, 1, f); }, 2, 3, 1, 2},
        {"a text at D5", [&] { s->write_str(4, 3, "x", f); }, 2, 5, 1, 4},
        {"a format at G1", [&] { s->set_cell_format(0, 6, f); }, 0, 5, 1, 7},
        {"a formula at A8", [&] { s->write_formula(7, 0, "1+1", f); }, 0, 8, 0, 7},
        {"the first row removed", [&] { s->remove_rows(0, 0); }, 1, 7, 0, 4},
        {"the first column removed", [&] { s->remove_cols(0, 0); }, 1, 4, 0, 3},
        {"column A cleared", [&] { s->clear(0, 10, 0, 0); }, 3, 4, 2, 3},
        {"a row's height set", [&] { s->set_row(20, 30, f, false); }, 3, 4, 2, 3},
        {"a cell appended", [&] { s->append_cell(9, 8)->type = XLK_CELL_NUMBER; }, 3, 10, 2, 9},
        {"all cleared", [&] { s->clear(0, 100, 0, 100); }, 0, 0, 0, 0},
    };
    for (const auto& st : steps) {
        SCOPED_TRACE(st.what);
        st.change();
        EXPECT_EQ(s->first_row(), st.first_row);
        EXPECT_EQ(s->last_row(), st.last_row);
        EXPECT_EQ(s->first_col(), st.first_col);
        EXPECT_EQ(s->last_col(), st.last_col);
    }
}

TEST_F(XlTest, ColumnsRowsAndGridlinesCheckTheirFormatIndex) {
    const int32_t h = book_with_sheet();
    // The count is one past the last valid format index, so it is the smallest one that must be
    // refused.
    EXPECT_EQ(xls_col_set(h, 0, xls_format_count(h), 0, 1, 0, 20), 1);
    EXPECT_EQ(xls_col_set(h, 0, 0, 0, 1, 0, 20), 0);
    // Setting columns also makes their format the book's current one, a side effect that setting
    // rows does not have.
    EXPECT_EQ(xls_slot(h)->cur_format, xls_book(h)->format(0));
    // Asked of column 1 because the range 0 to 1 includes its last column.
    EXPECT_EQ(xls_col_width(h, 0, 1), 20);
    const int32_t f = xls_format_add(h, -1);
    // Format 0 is made current first; otherwise a row call that wrongly selected f could go
    // unnoticed.
    ASSERT_EQ(xls_format_select(h, 0), 0);
    EXPECT_EQ(xls_row_set(h, 0, f, 3, 1, 30), 0);
    EXPECT_EQ(xls_slot(h)->cur_format, xls_book(h)->format(0));  // rows leave it alone
    EXPECT_EQ(xls_row_height(h, 0, 3), 30);
    // A format index of -1 is refused here, although the cell writing calls accept -1 in their
    // format argument.
    EXPECT_EQ(xls_row_set(h, 0, -1, 3, 1, 30), 1);
    EXPECT_EQ(xls_gridlines_get(h, 0), 1);
    EXPECT_EQ(xls_gridlines_set(h, 0, 0), 0);
    EXPECT_EQ(xls_gridlines_get(h, 0), 0);
    // Since 0 is a valid answer, gridlines off, a sheet that does not exist gives -1.
    EXPECT_EQ(xls_gridlines_get(h, 1), -1);
}

TEST_F(XlTest, AnXlsxBookSavedLoadsBackWithItsCellsAndSheetSettings) {
    const int32_t h = book_with_sheet();
    ASSERT_EQ(xls_sheet_add(h, "Second & <last>"), 0);
    const int32_t custom = xls_numfmt_add(h, "yyyy-mm-dd");
    // Spreadsheet files keep the number format ids below 164 for built-in formats, so a format of
    // the user's own must start at 164 or above.
    ASSERT_GE(custom, 164);
    ASSERT_EQ(xls_write_num(h, 0, 0, 0, -1, 1.5), 0);
    ASSERT_EQ(xls_write_num(h, 0, 1, 0, 14, 21916), 0);
    // Ampersand, angle brackets and quotes test the XML escaping, and the blank at the end is lost
    // unless the file marks it to be kept.
    ASSERT_EQ(xls_write_str(h, 0, 0, 1, "a&b<c> \"q\" "), 0);
    // The last argument is a number format id; the blank's 4 is looked for again after the reload,
    // as numfmt of the cell's format.
    ASSERT_EQ(xls_write_blank(h, 0, 2, 2, 4), 0);
    ASSERT_EQ(xls_write_formula(h, 0, 0, 3, 0, "SUM(A1:A2)"), 0);
    const int32_t f = xls_format_add(h, -1);
    ASSERT_EQ(xls_fmt_set_numfmt(h, f, custom), 0);
    // This replaces the format the date was written with, so the cell must reload with the custom
    // id and not with 14.
    ASSERT_EQ(xls_cell_set_format(h, 0, 1, 0, f), 0);
    xls_book(h)->sheet(0)->write_bool(4, 0, true, nullptr);
    xls_book(h)->sheet(0)->write_num(1048575, 16383, -0.1, nullptr);  // the far corner
    // The settings from here on go to sheet 1, while sheet 0 keeps its defaults, so a setting
    // saved to the wrong sheet would show.
    ASSERT_EQ(xls_merge_set(h, 1, 0, 1, 0, 2), 0);
    ASSERT_EQ(xls_gridlines_set(h, 1, 0), 0);
    ASSERT_EQ(xls_col_set(h, 1, 0, 2, 3, 1, 17.5), 0);
    ASSERT_EQ(xls_row_set(h, 1, 0, 4, 0, 33), 0);
    xls_book(h)->set_active_sheet(1);

    // The reloaded book has a handle of its own, g; h stays as it was, and its id in custom must
    // also be valid in g.
    const int32_t g = save_and_reload(h, "round.xlsx");
    char buf[32768];
    EXPECT_EQ(xls_sheet_count(g), 2);
    EXPECT_STREQ(xls_sheet_name(g, 1, buf), "Second & <last>");
    EXPECT_EQ(xls_sheet_active(g), 1);
    double v;
    EXPECT_EQ(xls_read_num(g, 0, 0, 0, &v), 0);
    EXPECT_EQ(v, 1.5);
    EXPECT_EQ(xls_read_num(g, 0, 1, 0, &v), 0);
    EXPECT_EQ(v, 21916);
    std::string text;
    EXPECT_EQ(xls_read_str(g, 0, 0, 1, &text), 0);
    EXPECT_EQ(text, "a&b<c> \"q\" ");
    EXPECT_EQ(xls_cell_type(g, 0, 2, 2), XLK_CELL_BLANK);
    EXPECT_EQ(xls_book(g)->format(xls_cell_format_pos(g, 0, 2, 2))->numfmt, 4);
    EXPECT_EQ(xls_cell_type(g, 0, 4, 0), XLK_CELL_BOOLEAN);
    EXPECT_EQ(*xls_sheet_get(g, 0)->read_formula(3, 0), "SUM(A1:A2)");
    EXPECT_EQ(xls_book(g)->format(xls_cell_format_pos(g, 0, 1, 0))->numfmt, custom);
    EXPECT_STREQ(xls_numfmt_text(g, custom, buf), "yyyy-mm-dd");
    EXPECT_EQ(xls_read_num(g, 0, 1048575, 16383, &v), 0);
    // No double is exactly -0.1, so equality holds only if the file carries enough digits to give
    // back the same bits.
    EXPECT_EQ(v, -0.1);
    std::string m[4][2];
    // Row 1, column 2 is the range's bottom right corner, so both of its last bounds must have
    // survived.
    ASSERT_EQ(xls_merge_get(g, 1, 1, 2, m), 0);
    EXPECT_EQ(m[1][1], "1");
    EXPECT_EQ(m[3][1], "2");
    EXPECT_EQ(xls_gridlines_get(g, 1), 0);
    EXPECT_EQ(xls_gridlines_get(g, 0), 1);
    // Column 3 is the end of the range 2 to 3 set above; a width saved for the first column alone
    // would fail here.
    EXPECT_EQ(xls_col_width(g, 1, 3), 17.5);
    EXPECT_EQ(xls_row_height(g, 1, 4), 33);
    EXPECT_STREQ(xls_book(g) == nullptr ? "" : xls_slot(g)->path.c_str(), path("round.xlsx").c_str());
}

TEST_F(XlTest, XlsBooksAreReadOnlyAndLoadsCheckTheFileKind) {
    // The argument false asks the fixture for a book of the .xls kind.
    const int32_t x = book_with_sheet(false);
    int32_t biff5 = 7;
    EXPECT_EQ(xls_book_save(x, path("a.xls").c_str(), &biff5), 1);
    // The flag is cleared even though the save fails, and the check on the path below shows that
    // the refusal comes without leaving a file.
    EXPECT_EQ(biff5, 0);
    EXPECT_NE(xls_book(x)->error_message().find(".xls is not written"), std::string::npos);
    EXPECT_NE(access(path("a.xls").c_str(), F_OK), 0);

    // An .xlsx package is no .xls workbook, nor the reverse; a failed load
    // leaves an empty, usable book.
    const int32_t h = book_with_sheet();
    ASSERT_EQ(xls_book_save(h, path("b.xlsx").c_str(), &biff5), 0);
    EXPECT_EQ(xls_book_load(x, path("b.xlsx").c_str()), 1);
    // A failed load also discards what the book held before: the sheet made by the fixture is
    // gone.
    EXPECT_EQ(xls_sheet_count(x), 0);
    {
        std::ofstream(path("c.xls")) << "not a workbook";
    }
    EXPECT_EQ(xls_book_load(h, path("c.xls").c_str()), 1);
    EXPECT_TRUE(xls_book_valid(h));
    EXPECT_EQ(xls_sheet_count(h), 0);
    // Adding a sheet after the failure shows that the handle still leads to a working book.
    EXPECT_EQ(xls_sheet_add(h, "again"), 0);
    EXPECT_EQ(xls_book_load(h, path("none.xlsx").c_str()), 1);
}

TEST_F(XlTest, DamagedXlsxPackagesFailToLoad) {
    const int32_t h = book_with_sheet();
    // Two hundred rows give the package enough bytes to cut and overwrite; the size is checked
    // below before any offset is used.
    for (int i = 0; i < 200; ++i) xls_write_num(h, 0, i, 0, -1, i);
    int32_t biff5;
    ASSERT_EQ(xls_book_save(h, path("good.xlsx").c_str(), &biff5), 0);
    std::ifstream in(path("good.xlsx"), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(bytes.size(), 200u);
    // Cut short (the zip directory is lost) and with the sheet's deflated
    // bytes overwritten (the checksum fails or the XML breaks).
    std::string cut = bytes.substr(0, bytes.size() / 2);
    std::string flipped = bytes;
    // Inverting every bit guarantees that each of the 40 bytes changes, which a fixed filler value
    // would not.
    for (size_t i = bytes.size() / 3; i < bytes.size() / 3 + 40; ++i) flipped[i] = (char)~flipped[i];
    for (const auto& [name, data] : {std::pair{"cut.xlsx", cut}, std::pair{"flipped.xlsx", flipped}}) {
        SCOPED_TRACE(name);
        std::ofstream(path(name), std::ios::binary) << data;
        // Each damaged file gets a fresh book, so the sheet count of 0 and the message come from
        // this load alone.
        const int32_t g = xls_book_create(1);
        EXPECT_EQ(xls_book_load(g, path(name).c_str()), 1);
        EXPECT_FALSE(xls_book(g)->error_message().empty());
        EXPECT_EQ(xls_sheet_count(g), 0);
    }
}

TEST_F(XlTest, PicturesAreKeptSavedAndPlaced) {
    // The smallest PNG: signature and an IHDR of 3 x 2 pixels.
    const unsigned char png[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                                 0,    0,   0,   3,   0,    0,    0,    2,    8, 2, 0, 0,  0,   0,   0,   0};
    {
        std::ofstream(path("p.png"), std::ios::binary).write((const char*)png, sizeof png);
        std::ofstream(path("p.txt")) << "plain text";
    }
    const int32_t h = book_with_sheet();
    // A file that is no picture is refused with -1 and uses up no id: the PNG added next gets 0.
    EXPECT_EQ(xls_picture_add(h, path("p.txt").c_str()), -1);
    const int32_t id = xls_picture_add(h, path("p.png").c_str());
    ASSERT_EQ(id, 0);
    EXPECT_EQ(xls_picture_save(h, id, path("out.png").c_str()), 0);
    std::ifstream in(path("out.png"), std::ios::binary);
    std::string back((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The picture is kept as the file's own bytes and not encoded anew, so what comes out equals
    // what went in.
    EXPECT_EQ(back, std::string((const char*)png, sizeof png));
    // The two failures differ: 255 for an id the book does not have, -1 for a path that cannot be
    // written.
    EXPECT_EQ(xls_picture_save(h, 5, path("none.png").c_str()), 255);
    EXPECT_EQ(xls_picture_save(h, id, (dir_ + "/no/such/dir.png").c_str()), -1);
    EXPECT_EQ(xls_picture_place(h, 0, 1, 1, id, 2.0), 0);
    // Sheet 3 does not exist, so the placing is refused even though the picture id is valid.
    EXPECT_EQ(xls_picture_place(h, 3, 1, 1, id, 2.0), 1);
    // Reloading shows that a package with a picture placed in it can still be read; the picture
    // itself is not looked for again.
    const int32_t g = save_and_reload(h, "pic.xlsx");
    EXPECT_EQ(xls_sheet_count(g), 1);
}

TEST_F(XlTest, LocalesAreAcceptedOnlyWhenTheSystemHasThem) {
    const int32_t h = book_with_sheet();
    // For this call 1 is success and 0 a refusal. The C locale exists on every system, so the test
    // does not depend on which others are installed.
    EXPECT_EQ(xls_book_set_locale(h, "C"), 1);
    EXPECT_EQ(xls_book_set_locale(h, "xx_NOWHERE.nothing"), 0);
    EXPECT_EQ(xls_book_set_locale(h, nullptr), 0);
}

// An independent reader (Debian's, hence /usr/bin/python3) opens what the
// layer writes and sees the same sheets, values, styles and merged cells.
TEST_F(XlTest, AnIndependentReaderOpensTheSavedWorkbook) {
    // The reader is an optional tool, so a machine without it skips the test and does not fail it.
    if (std::system("/usr/bin/python3 -c 'import openpyxl' >/dev/null 2>&1") != 0) GTEST_SKIP() << "no openpyxl";
    const int32_t h = book_with_sheet();
    ASSERT_EQ(xls_sheet_add(h, "T"), 0);
    ASSERT_EQ(xls_write_num(h, 0, 0, 0, -1, 2.25), 0);
    ASSERT_EQ(xls_write_str(h, 0, 0, 1, "a&b<c"), 0);
    ASSERT_EQ(xls_write_num(h, 0, 1, 0, 14, 21916), 0);
    // The formula is given without an equals sign; the reader puts one in front when it shows it.
    ASSERT_EQ(xls_write_formula(h, 0, 0, 2, 0, "A1*2"), 0);
    xls_book(h)->sheet(0)->write_bool(3, 0, true, nullptr);
    // Styles are built from the inside out: the font goes into a format, and the format onto a
    // cell. B1 takes the finished format at the end, so its text is written before its style is
    // ready.
    const int32_t font = xls_font_add(h, 0);
    ASSERT_EQ(xls_font_set_bold(h, font, 1), 0);
    ASSERT_EQ(xls_font_set_color(h, font, xls_color_pack(h, 255, 0, 0)), 0);
    const int32_t f = xls_format_add(h, 0);
    ASSERT_EQ(xls_fmt_set_font(h, f, font), 0);
    ASSERT_EQ(xls_fmt_set_fill(h, f, 1), 0);
    ASSERT_EQ(xls_fmt_set_pattern_fg(h, f, xls_color_pack(h, 0, 0, 255)), 0);
    // Side 0 with style 2 is what the reader reports as a medium left border.
    ASSERT_EQ(xls_fmt_set_border(h, f, 0, 2), 0);
    ASSERT_EQ(xls_cell_set_format(h, 0, 0, 1, f), 0);
    ASSERT_EQ(xls_merge_set(h, 1, 0, 1, 0, 1), 0);
    ASSERT_EQ(xls_write_str(h, 1, 0, 0, "merged"), 0);
    int32_t biff5;
    ASSERT_EQ(xls_book_save(h, path("indep.xlsx").c_str(), &biff5), 0);

    const std::string script = path("read.py");
    {
        std::ofstream py(script);
        py << "import sys, openpyxl\n"
              "wb = openpyxl.load_workbook(sys.argv[1])\n"
              "s, t = wb['S'], wb['T']\n"
              "print(wb.sheetnames)\n"
              "print(s['A1'].value, s['B1'].value, s['A2'].value, s['A2'].number_format, s['A3'].value, "
              "s['A4'].value)\n"
              "b = s['B1']\n"
              "print(b.font.b, b.font.color.rgb, b.fill.fill_type, b.fill.fgColor.rgb, b.border.left.style)\n"
              "print(t.merged_cells.ranges[0].coord, t['A1'].value)\n";
    }
    // Error output goes to the same file, so a Python traceback appears in the failure message.
    // The single quotes keep paths with blanks in one piece.
    const std::string cmd = "/usr/bin/python3 '" + script + "' '" + path("indep.xlsx") + "' > '" + path("out.txt") + "' 2>&1";
    const int rc = std::system(cmd.c_str());
    std::ifstream in(path("out.txt"));
    std::string out((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_EQ(rc, 0) << out;
    // Day 21916 with format 14 must read as the date 1960-01-01, and the colours carry a leading
    // FF for opacity, so red is FFFF0000.
    EXPECT_EQ(out,
              "['S', 'T']\n"
              "2.25 a&b<c 1960-01-01 00:00:00 mm-dd-yy =A1*2 True\n"
              "True FFFF0000 solid FF0000FF medium\n"
              "A1:B2 merged\n");
}

// tests/fixtures/xl/book.xls (made by make-xls there): sheets, numbers,
// texts and dates come in; the book cannot be saved back as .xls.
TEST_F(XlTest, AnXlsWorkbookIsReadWithItsDates) {
    std::string here = __FILE__;
    // The fixture is found from this source file's own path: /r/tests/unit/fileio/xl_book_test.cpp
    // gives /r/tests/fixtures/xl/book.xls. Moving the test out of the unit folder breaks this.
    const std::string book = here.substr(0, here.rfind("/unit/")) + "/fixtures/xl/book.xls";
    const int32_t x = xls_book_create(0);
    ASSERT_EQ(xls_book_load(x, book.c_str()), 0) << xls_book(x)->error_message();
    EXPECT_EQ(xls_sheet_count(x), 2);
    EXPECT_EQ(xls_sheet_index(x, "second"), 1);
    EXPECT_EQ(xls_cell_type(x, 1, 2, 3), XLK_CELL_STRING);
    std::string text;
    ASSERT_EQ(xls_read_str(x, 0, 2, 2, &text), 0);
    EXPECT_EQ(text, "row 2 & more");
    double v;
    ASSERT_EQ(xls_read_num(x, 0, 3, 0, &v), 0);
    EXPECT_EQ(v, 4.5);
    ASSERT_EQ(xls_read_num(x, 0, 4, 0, &v), 0);
    EXPECT_EQ(v, 7);
    const xlk_book* b = xls_book(x);
    const xlk_sheet* s = xls_sheet_get(x, 0);
    EXPECT_TRUE(xls_cell_is_date(x, 0, 1, 1));
    EXPECT_EQ(xls_cell_value(b, s, 1, 1, "%td"), 0);  // 1 January 1960
    EXPECT_EQ(xls_cell_value(b, s, 3, 1, "%td"), 2);
    // %tc counts milliseconds from the start of 1960 where %td counts days. 1 March 1900 lies
    // 21855 days before that, and noon adds half a day, so -21854.5 days are multiplied by
    // 86400000.
    EXPECT_EQ(xls_cell_value(b, s, 4, 1, "%tc"), (-21855 + 0.5) * 86400000.0);  // 1 March 1900, noon
    int32_t biff5 = 7;
    EXPECT_EQ(xls_book_save(x, path("back.xls").c_str(), &biff5), 1);
    // The flag is cleared from 7 to 0 here too, as for a book made in memory.
    EXPECT_EQ(biff5, 0);
    // An .xlsx book does not take an .xls file.
    const int32_t h = xls_book_create(1);
    EXPECT_EQ(xls_book_load(h, book.c_str()), 1);
}

TEST_F(XlTest, EveryTextAFileCanCarrySavesAndLoadsBackByteForByte) {
    // Each text as the reloaded book holds it: whole, but for a NUL byte
    // and what follows (no workbook file holds one) and for bytes that
    // are no UTF-8, read as windows-1252.
    const struct {
        // Texts with a NUL are built with an explicit length, since a plain literal would end at
        // it. A text that itself looks like an escape, such as _x0041_, needs its first underscore
        // escaped in the file; without that it would load as A.
        std::string text, back;
    } cases[] = {
        {"a\r\nb", "a\r\nb"},
        {"\r", "\r"},
        {"\ra\r\r", "\ra\r\r"},
        {"tab\there\nline", "tab\there\nline"},
        {"a\x01" "b\x1f", "a\x01" "b\x1f"},
        {"_x0041_", "_x0041_"},
        {"_x005F_x0041__", "_x005F_x0041__"},
        {"_x12_ _xZZZZ_", "_x12_ _xZZZZ_"},
        {"x\xEF\xBF\xBEy\xEF\xBF\xBF", "x\xEF\xBF\xBEy\xEF\xBF\xBF"},  // U+FFFE and U+FFFF
        {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
        {"  both ends  ", "  both ends  "},
        {std::string("a\0b", 3), "a"},
        {std::string("\0ab", 3), ""},
        {"caf\xE9", "caf\xC3\xA9"},
        {"\x80\xFF", "\xE2\x82\xAC\xC3\xBF"},
    };
    const int32_t h = book_with_sheet();
    int32_t row = 0;
    for (const auto& c : cases) ASSERT_EQ(xls_write_str(h, 0, row++, 0, c.text), 0);
    // The same texts where the file holds an attribute: a sheet's name, a
    // format's text and a font's name.
    ASSERT_EQ(xls_sheet_add(h, "tab\tin"), 0);
    // XML readers turn a plain tab or line end inside an attribute into a blank, so these come
    // back whole only if they are written as escapes.
    const int32_t custom = xls_numfmt_add(h, "0\t\"a\r\nb\"");
    xls_book(h)->font(0)->name = "Font\nName\r";
    std::string text;
    // Row 11 is the case with a NUL between a and b, counting the table from 0; a case inserted
    // before it shifts this number.
    ASSERT_EQ(xls_read_str(h, 0, 11, 0, &text), 0);
    EXPECT_EQ(text, std::string("a\0b", 3)) << "the book in memory keeps every byte";

    int32_t biff5 = 0;
    xlk_save_notes notes;
    ASSERT_EQ(xls_book_save(h, path("texts.xlsx").c_str(), &biff5, &notes), 0);
    // The two texts with a NUL, rows 11 and 12, are counted as cut, and the two that are no UTF-8,
    // rows 13 and 14, as recoded.
    EXPECT_EQ(notes.nul_cut, 2);
    EXPECT_EQ(notes.recoded, 2);
    const int32_t g = xls_book_create(1);
    ASSERT_EQ(xls_book_load(g, path("texts.xlsx").c_str()), 0) << xls_book(g)->error_message();
    row = 0;
    for (const auto& c : cases) {
        // Cells are read even where the wanted text is empty: the text that starts with a NUL must
        // load as an empty string and not fail.
        ASSERT_EQ(xls_read_str(g, 0, row, 0, &text), 0) << row;
        EXPECT_EQ(text, c.back) << "row " << row;
        ++row;
    }
    char buf[32768];
    EXPECT_STREQ(xls_sheet_name(g, 1, buf), "tab\tin");
    EXPECT_STREQ(xls_numfmt_text(g, custom, buf), "0\t\"a\r\nb\"");
    EXPECT_EQ(xls_book(g)->font(0)->name, "Font\nName\r");
}

TEST_F(XlTest, EscapesAWorkbookProgramWroteReadAsTheirCharacters) {
    std::string here = __FILE__;
    const std::string book = here.substr(0, here.rfind("/unit/")) + "/fixtures/xl/xescape.xlsx";
    const int32_t x = xls_book_create(1);
    ASSERT_EQ(xls_book_load(x, book.c_str()), 0) << xls_book(x)->error_message();
    // An escape is _x, four hex digits and an underscore. _x41_ has too few digits to be one, and
    // D800 alone is half of a surrogate pair, which UTF-8 cannot hold, so both stay as text.
    const char* const want[] = {"a\r\nb", "\r", "\xF0\x9F\x98\x80", "_x0041_", "a_x0000_b", "_xD800_x",
                                "\xC3\xA9\xE2\x82\xAC", "_x41_"};
    std::string text;
    for (int32_t r = 0; r < 8; ++r) {
        ASSERT_EQ(xls_read_str(x, 0, r, 0, &text), 0) << r;
        EXPECT_EQ(text, want[r]) << "row " << r;
    }
}

TEST_F(XlTest, NumbersPastTheRangeOfNumbersLoadAsMissingAndAreCounted) {
    const int32_t h = book_with_sheet();
    // The first two are the largest magnitudes that still load as numbers. Of the rest, 9e307 and
    // -1e308 lie beyond them, and 5e-324 is the smallest double above zero.
    const double values[] = {8.988465674311579e307, -8.988465674311579e307, 9e307, -1e308, 5e-324, MV_SYS,
                             MV_Z};
    int32_t row = 0;
    for (double v : values) xls_book(h)->sheet(0)->write_num(row++, 0, v, xls_book(h)->format(0));
    const int32_t g = save_and_reload(h, "range.xlsx");
    // Only 9e307 and -1e308 count. The missing values were missing before the save, so they come
    // back as themselves, MV_Z still distinct from MV_SYS, without adding to the count.
    EXPECT_EQ(xls_book(g)->load_beyond_range(), 2);
    const double want[] = {8.988465674311579e307, -8.988465674311579e307, MV_SYS, MV_SYS, 5e-324, MV_SYS, MV_Z};
    for (int32_t r = 0; r < 7; ++r) {
        double v;
        ASSERT_EQ(xls_read_num(g, 0, r, 0, &v), 0);
        EXPECT_EQ(v, want[r]) << "row " << r;
    }
}
