// Whole columns of the spreadsheet layer: readers, type guesses, cell
// addresses, variable names from headings, and the import preview.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/missing.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "fileio/xl/xl_book.h"
#include "fileio/xl/xl_cell.h"
#include "fileio/xl/xl_column.h"
#include "fileio/xl/xl_style.h"
#include "xl_fixture.h"

namespace {

// Writes a column of cells from row 0: numbers "n:<v>" with format id
// "<id>" given as "n:<v>:<id>", strings "s:<text>", booleans "b:1",
// empty "".
void xlct_column(int32_t h, int32_t col, const std::vector<std::string>& cells) {
    xlk_sheet* s = xls_sheet_get(h, 0);
    for (size_t i = 0; i < cells.size(); ++i) {
        const std::string& c = cells[i];
        const int32_t r = (int32_t)i;
        if (c.rfind("n:", 0) == 0) {
            // The search starts after the prefix, whose own colon would otherwise be found first.
            // In "n:21916:14" it finds position 7, so the value is the 5 characters from position
            // 2.
            const size_t colon = c.find(':', 2);
            // Without an id, colon is npos and the length is still far beyond the end, so substr
            // takes the rest of the string.
            const double v = std::stod(c.substr(2, colon - 2));
            const int32_t id = colon == std::string::npos ? 0 : std::stoi(c.substr(colon + 1));
            // A fatal failure returns from this helper only; the calling test goes on with a
            // partly filled column.
            ASSERT_EQ(xls_write_num(h, 0, r, col, id, v), 0);
        } else if (c.rfind("s:", 0) == 0) {
            // "s:" writes an empty string, while an entry of "" matches no prefix and leaves its
            // cell unwritten. The type guesses and the blank values below depend on that
            // difference.
            ASSERT_EQ(xls_write_str(h, 0, r, col, c.substr(2).c_str()), 0);
        } else if (c.rfind("b:", 0) == 0) {
            s->write_bool(r, col, c[2] == '1', xls_book(h)->format(0));
        }
    }
}

}  // namespace

TEST_F(XlTest, ColumnTypesAreGuessedFromWhatTheCellsHold) {
    struct {
        std::vector<std::string> cells;
        // When both flags are set, ignore_strings wins: the strings are left out and the column is
        // numeric, as in the case of "n:1:4" and "s:x".
        int32_t all_strings, ignore_strings;
        // Types up to 2045 are string widths in bytes and 32767 is the long string, which 3000
        // bytes need. 65526 is the type of numbers and dates, 65530 that of booleans.
        int32_t type;
        // A number format survives if the cells agree on it. Otherwise the kinds are merged: a
        // date with a time gives %tc, two different times %tcHH:MM:SS, a date with a plain number
        // %td, and id 4 with id 0 falls back to %10.0g.
        const char* fmt;
    } cases[] = {
        {{"n:1", "n:2", "s:abc"}, 0, 0, 3, "%3s"},
        {{"n:1", "n:2", "s:abc"}, 0, 1, 65526, "%10.0g"},
        {{"n:1", "n:2"}, 1, 0, 1, "%1s"},
        {{"n:21916:14", "n:21916.5:22"}, 0, 0, 65526, "%tc"},
        {{"n:21916:14", "n:21917:14"}, 0, 0, 65526, "%tdnn/dd/CCYY"},
        {{"n:0.5:21", "n:0.25:20"}, 0, 0, 65526, "%tcHH:MM:SS"},
        {{"n:21916:14", "n:0.25:20"}, 0, 0, 65526, "%tc"},
        {{"n:21916:14", "n:5:0"}, 0, 0, 65526, "%td"},
        {{"n:1:4", "n:2:4"}, 0, 0, 65526, "%14.2fc"},
        {{"n:1:4", "n:2:0"}, 0, 0, 65526, "%10.0g"},
        {{"b:1", "b:0"}, 0, 0, 65530, "%1.0f"},
        {{"s:", "n:3"}, 0, 0, 65526, "%10.0g"},
        {{"s:" + std::string(3000, 'x')}, 0, 0, 32767, "%9s"},
        {{"s:" + std::string(2045, 'x')}, 0, 0, 2045, "%2045s"},
        {{"n:1", "s:abc", "n:2:14", "b:1"}, 0, 0, 8, "%8s"},  // the date shown is the widest
        {{"b:1", "s:", "b:0"}, 0, 0, 65530, "%1.0f"},
        {{"s:", "", "s:"}, 0, 0, 65526, "%10.0g"},
        {{"n:1:4", "s:x"}, 1, 1, 65526, "%14.2fc"},
        {{"n:21916:14", "s:x", "n:0.5:21"}, 0, 1, 65526, "%tc"},
    };
    int32_t k = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(k++);
        const int32_t h = book_with_sheet();
        xlct_column(h, 0, c.cells);
        char fmt[64];
        // The last row is part of the range, hence the size less one.
        const int32_t last = (int32_t)c.cells.size() - 1;
        EXPECT_EQ(xls_col_type_range(h, 0, 0, last, 0, c.all_strings, c.ignore_strings, fmt), c.type);
        EXPECT_STREQ(fmt, c.fmt);
        // The preview, which makes no cell's text to find a column's kind,
        // shows the same kind: a string of 200 or the numeric type and format.
        dsadf* ds = ds_current;
        ASSERT_EQ(xls_sheet_preview(xls_book(h), xls_sheet_get(h, 0), 0, last, 50, 0, 0, ds, c.all_strings,
                                    c.ignore_strings, 0),
                  0);
        // The preview puts the row numbers in a variable of their own, so the single column is the
        // second variable, at index 1 below.
        ASSERT_EQ(ds->var.K, 2u);
        const bool text = c.type <= ST_STRL;
        // Strings have one width in the preview, so guesses of 3, 2045 and 32767 all become 200.
        EXPECT_EQ(ds->var.typ.p[1], text ? 200 : c.type);
        EXPECT_STREQ(ds->var.fmt.p + ds->var.fmt.elsize, text ? "%200s" : c.fmt);
        xls_book_release(h);
    }
    const int32_t h = book_with_sheet();
    // Only column 1 is filled, which leaves 0 just before the used columns and 2 just after them.
    xlct_column(h, 1, {"n:1"});
    char fmt[64];
    EXPECT_EQ(xls_col_type_range(h, 0, 0, 0, 0, 0, 0, fmt), 65535);  // before the first column
    EXPECT_EQ(xls_col_type_range(h, 0, 0, 0, 2, 0, 0, fmt), 65535);  // at the kit's last column
    EXPECT_EQ(xls_col_type_range(h, 0, 3, 2, 1, 0, 0, fmt), 65526);  // an empty range
    EXPECT_STREQ(fmt, "%10.0g");
    EXPECT_EQ(xls_col_type_range(h, 0, -1, -1, 1, 0, 0, fmt), 65526);  // the used rows
    // A sheet that does not exist gives -1, apart from the 65535 of a column outside the used
    // ones.
    EXPECT_EQ(xls_col_type_range(h, 4, 0, 0, 1, 0, 0, fmt), -1);
}

TEST_F(XlTest, CellAddressesConvertBothWays) {
    // The letters have no zero digit: ZZ is 26 * 26 + 26 = 702, so 703 needs a third letter. XFD
    // is 24 * 676 + 6 * 26 + 4 = 16384.
    struct {
        int32_t n;
        const char* letters;
    } cases[] = {{-5, "A"}, {0, "A"}, {1, "A"}, {26, "Z"}, {27, "AA"}, {52, "AZ"}, {702, "ZZ"}, {703, "AAA"},
                 {16384, "XFD"}};
    for (const auto& c : cases) {
        char buf[16];
        EXPECT_STREQ(xls_col_letters(c.n, buf, sizeof buf), c.letters) << c.n;
        int32_t col = 0;
        // Numbers below 1 are shown as A, so they cannot come back from their letters.
        if (c.n >= 1) {
            EXPECT_EQ(xls_parse_col_letters(c.letters, &col), 0);
            EXPECT_EQ(col, c.n);
        }
    }
    char small[3];
    EXPECT_STREQ(xls_col_letters(703, small, sizeof small), "AA");  // cut to the buffer
    char label[32];
    EXPECT_STREQ(xls_cell_label(28, 12, label), "AB12");
    // A negative row becomes 0 in the label, where a column below 1 becomes A.
    EXPECT_STREQ(xls_cell_label(1, -3, label), "A0");

    struct {
        const char* text;
        // Column and row count from 1 here, unlike the cell calls, which count from 0. The letters
        // may be in either case and a $ may stand before each part.
        int32_t rc, col, row;
    } labels[] = {{"A1", 0, 1, 1},   {"ab12", 0, 28, 12}, {"$B$3", 0, 2, 3}, {"1A", 1, 0, 0},
                  {"A1B", 1, 0, 0},  {"A", 1, 0, 0},      {"12", 1, 0, 0},   {"", 1, 0, 0}};
    for (const auto& l : labels) {
        int32_t col = 0, row = 0;
        EXPECT_EQ(xls_parse_label(l.text, &col, &row), l.rc) << l.text;
        if (l.rc == 0) {
            EXPECT_EQ(col, l.col) << l.text;
            EXPECT_EQ(row, l.row) << l.text;
        }
    }
    int32_t col = 0, row = 0;
    EXPECT_EQ(xls_parse_label(nullptr, &col, &row), 1);
    EXPECT_EQ(xls_parse_col_letters("", &col), 1);
    EXPECT_EQ(xls_parse_col_letters("A1", &col), 1);
    EXPECT_EQ(xls_parse_col_letters("zz", &col), 0);
    EXPECT_EQ(col, 702);
}

TEST_F(XlTest, VariableNamesComeFromAHeadingRow) {
    struct {
        std::vector<std::string> heads;  // one a column, in row 0
        // A heading that gives no usable name is replaced by the letter of its column: the number
        // in C, the second x in B, and _n in A. Case tells names apart, characters not allowed in
        // a name are dropped, and 40 letters are cut to 32.
        std::vector<std::string> names;
        // The replacement can itself clash: with B in both columns, the second falls back to its
        // letter B, which the first already has. The call then returns 1 and the slots hold plain
        // column letters.
        int32_t rc;
    } cases[] = {
        {{"s:Price", "s:price", "n:3"}, {"Price", "price", "C"}, 0},
        {{"s:x", "s:x"}, {"x", "B"}, 0},
        {{"s:B", "s:B"}, {"A", "B"}, 1},
        {{"s:_n", "s:two words", "s:2nd"}, {"A", "twowords", "nd"}, 0},
        {{"s:" + std::string(40, 'v'), "s:"}, {std::string(32, 'v'), "B"}, 0},
    };
    int32_t k = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(k++);
        const int32_t h = book_with_sheet();
        for (size_t i = 0; i < c.heads.size(); ++i) xlct_column(h, (int32_t)i, {c.heads[i]});
        char slots[8][XLS_NAME_SLOT];
        const int32_t last = (int32_t)c.heads.size() - 1;
        EXPECT_EQ(xls_row_varnames_get(h, 0, 0, 0, last, slots, 8), c.rc);
        for (size_t i = 0; i < c.names.size(); ++i) EXPECT_STREQ(slots[i], c.names[i].c_str());
        // The check agrees with the call above: 1 exactly where the names could be made without a
        // clash.
        EXPECT_EQ(xls_row_names_ok(h, 0, 0, 0, last), c.rc == 0 ? 1 : 0);
        xls_book_release(h);
    }
    const int32_t h = book_with_sheet();
    xlct_column(h, 0, {"s:a", "n:1"});
    char slots[2][XLS_NAME_SLOT];
    EXPECT_EQ(xls_row_varnames_get(h, 0, 0, 0, 2, slots, 2), 1);  // fewer slots than columns
    EXPECT_EQ(xls_row_varnames_get(h, 0, 5, 0, 0, slots, 2), 1);  // a row past the sheet
    // The slot is emptied on this failure, so no name from an earlier call stays in it.
    EXPECT_STREQ(slots[0], "");
    EXPECT_EQ(xls_row_varnames_get(h, 3, 0, 0, 0, slots, 2), 1);
    EXPECT_EQ(xls_row_names_ok(h, 3, 0, 0, 0), 0);
}

TEST_F(XlTest, ColumnsAreReadAsNumbersTextsDatesAndFormatIds) {
    const int32_t h = book_with_sheet();
    xlct_column(h, 0, {"n:1.5", "s:.a", "s:7", "s:abc", "", "b:1", "n:21917:14"});
    double v[8];
    // Eight rows are asked for and seven were listed, so the last value lies past the data and is
    // missing.
    ASSERT_EQ(xls_read_num_col(h, 0, 0, 0, 8, v), 0);
    EXPECT_EQ(v[0], 1.5);
    EXPECT_EQ(v[1], MV_SYS);  // a string
    EXPECT_EQ(v[4], MV_SYS);  // empty
    EXPECT_EQ(v[5], 1);
    // This reader gives the serial as it is stored; the forced one below turns the same cell into
    // day 1.
    EXPECT_EQ(v[6], 21917);
    EXPECT_EQ(v[7], MV_SYS);

    ASSERT_EQ(xls_read_num_col_force(h, 0, 0, 0, 8, 1, -9, 1, v), 0);
    EXPECT_EQ(v[0], 1.5);
    EXPECT_EQ(v[1], mv_ext(1));  // ".a"
    EXPECT_EQ(v[2], 7);
    EXPECT_EQ(v[3], MV_SYS);
    EXPECT_EQ(v[4], -9);  // empty: the blank value
    EXPECT_EQ(v[5], 1);
    EXPECT_EQ(v[6], 1);  // a daily date as days
    // With both flags off, the text "7" and the empty cell are missing again and the blank value
    // -9 is not used.
    ASSERT_EQ(xls_read_num_col_force(h, 0, 0, 0, 5, 0, -9, 0, v), 0);
    EXPECT_EQ(v[2], MV_SYS);
    EXPECT_EQ(v[4], MV_SYS);

    std::vector<std::string> texts;
    ASSERT_EQ(xls_read_text_col(h, 0, 0, 0, 4, 3, &texts), 0);
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[0], "1.");  // cut to size - 1 bytes
    EXPECT_EQ(texts[3], "ab");
    // The size includes the terminating byte, and 32768 is above what the reader accepts.
    EXPECT_EQ(xls_read_text_col(h, 0, 0, 0, 4, 32768, &texts), 1);

    int32_t ids[8];
    // Strings give -1. ids starts without values, so the zeros from the empty cell on are written
    // by the call, and the date in row 6 shows 0 although its format is 14.
    ASSERT_EQ(xls_read_numfmt_col(h, 0, 0, 0, 8, ids), 0);
    EXPECT_EQ(ids[0], 0);
    EXPECT_EQ(ids[1], -1);
    EXPECT_EQ(ids[3], -1);
    EXPECT_EQ(ids[4], 0);  // stops at the empty cell
    EXPECT_EQ(ids[6], 0);

    const int32_t d = book_with_sheet();
    xlct_column(d, 0, {"n:61:14", "n:21916:14", "s:x", "n:21917.5:14"});
    double days[4];
    ASSERT_EQ(xls_read_date_col(d, 0, 0, 0, 4, 0, days), 0);
    EXPECT_EQ(days[0], -21855);
    EXPECT_EQ(days[1], 0);
    EXPECT_EQ(days[2], MV_SYS);
    // Half a day is kept: 21917.5 - 21916 = 1.5.
    EXPECT_EQ(days[3], 1.5);
    double parts[14];
    // Each row fills seven numbers, year to millisecond, so two rows need 14 and the second starts
    // at index 7. Reading begins at row 2, the text, which gives missing.
    ASSERT_EQ(xls_read_date_parts_col(d, 0, 2, 0, 2, parts), 0);
    EXPECT_EQ(parts[0], MV_SYS);
    const double want[7] = {1960, 1, 2, 12, 0, 0, 0};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(parts[7 + i], want[i]);

    for (int32_t n : {0, -1}) {
        EXPECT_EQ(xls_read_num_col(h, 0, 0, 0, n, v), 1);
        EXPECT_EQ(xls_read_date_col(h, 0, 0, 0, n, 0, v), 1);
    }
    // A missing sheet fails too, but the output is still set to missing.
    EXPECT_EQ(xls_read_num_col(h, 5, 0, 0, 2, v), 1);
    EXPECT_EQ(v[0], MV_SYS);
}

TEST_F(XlTest, ThePreviewDatasetHoldsRowNumbersNamesAndValues) {
    const int32_t h = book_with_sheet();
    xlct_column(h, 0, {"s:id", "n:1", "n:2", "n:3"});
    xlct_column(h, 1, {"s:when", "n:21916:14", "n:21917:14", "n:21918:14"});
    xlct_column(h, 2, {"s:note", "s:" + std::string(300, 'z'), "s:short", ""});
    dsadf* ds = ds_current;
    // The arguments after the sheet are the first and last row, the most observations, and the
    // first and last column. The bounds 100 and 10 exceed the sheet and are cut to it: three
    // columns and the row numbers make four variables. The final 1 takes the names from the first
    // row.
    ASSERT_EQ(xls_sheet_preview(xls_book(h), xls_sheet_get(h, 0), 0, 100, 2, 0, 10, ds, 0, 0, 1), 0);
    ASSERT_EQ(ds->var.K, 4u);
    ASSERT_EQ(ds_N, 2u);
    char name[129];
    auto var_name = [&](uint32_t v) {
        // Names lie in slots of elsize bytes, and variables count from 1, so variable v starts at
        // (v - 1) * elsize.
        std::snprintf(name, sizeof name, "%s", ds->var.nam.p + (int64_t)(v - 1) * ds->var.nam.elsize);
        return std::string(name);
    };
    EXPECT_EQ(var_name(1), "_n");
    EXPECT_EQ(var_name(2), "id");
    EXPECT_EQ(var_name(3), "when");
    EXPECT_EQ(var_name(4), "note");
    EXPECT_EQ(ds_get_num(ds, 1, 1), 2);  // the sheet's row 2 holds the first observation
    EXPECT_EQ(ds_get_num(ds, 1, 2), 3);
    EXPECT_EQ(ds_get_num(ds, 2, 2), 2);
    EXPECT_EQ(ds_get_num(ds, 3, 2), 1);  // a daily date in days
    EXPECT_EQ(ds->var.typ.p[3], 200);
    char text[2100];
    ds_get_str(ds, 4, 1, text);
    // A long text is cut to 196 bytes so that the three dots fit within the width of 200.
    EXPECT_EQ(std::string(text), std::string(196, 'z') + "...");
    ds_get_str(ds, 4, 2, text);
    EXPECT_STREQ(text, "short");

    // Without names in the first row, the heading is data and the names are
    // the column letters.
    ASSERT_EQ(xls_sheet_preview(xls_book(h), xls_sheet_get(h, 0), 0, 100, 100, 1, 1, ds, 0, 0, 0), 0);
    // The same dataset is filled again, so the four variables of the first preview have been
    // replaced.
    ASSERT_EQ(ds->var.K, 2u);
    // The letter is that of the sheet's column, though it is the first one previewed.
    EXPECT_EQ(var_name(2), "B");
    EXPECT_EQ(ds_N, 4u);
    EXPECT_EQ(ds_get_num(ds, 1, 1), 1);
    EXPECT_EQ(xls_sheet_preview(nullptr, nullptr, 0, 1, 1, 0, 1, ds, 0, 0, 0), 1);

    // A column's kind in the preview comes from the rows it holds: numbers
    // above a text the preview does not reach show as numbers, though the
    // column as a whole (what an import reads) is a string column.
    const int32_t t = book_with_sheet();
    xlct_column(t, 0, {"n:1", "n:2", "n:3", "s:late"});
    char fmt[64];
    EXPECT_LE(xls_col_type_range(t, 0, 0, 3, 0, 0, 0, fmt), ST_STR_MAX);
    // The range reaches row 3 but the limit of two observations stops before the text, so the type
    // is numeric; with a limit of four the text is reached and the column becomes a string.
    ASSERT_EQ(xls_sheet_preview(xls_book(t), xls_sheet_get(t, 0), 0, 3, 2, 0, 0, ds, 0, 0, 0), 0);
    ASSERT_EQ(ds_N, 2u);
    EXPECT_EQ(ds->var.typ.p[1], ST_DOUBLE);
    EXPECT_EQ(ds_get_num(ds, 2, 2), 2);
    ASSERT_EQ(xls_sheet_preview(xls_book(t), xls_sheet_get(t, 0), 0, 3, 4, 0, 0, ds, 0, 0, 0), 0);
    EXPECT_EQ(ds->var.typ.p[1], 200);
}
