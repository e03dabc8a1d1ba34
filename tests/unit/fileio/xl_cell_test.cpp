// Cells, number formats and dates of the spreadsheet layer: the two date
// systems (with the 1900 system's 29 February), the display format of each
// kind of number format, and the number format of a display format.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/missing.h"
#include "fileio/xl/xl_book.h"
#include "fileio/xl/xl_cell.h"
#include "fileio/xl/xl_style.h"
#include "xl_fixture.h"

// Checks the conversions between days or milliseconds since 1 January 1960 and spreadsheet
// serials, and between number format ids and display formats. xls_date_to_serial takes the date
// system as an argument, while cells, packing and unpacking follow the book, so tests that call
// set_date_1904 do so last, after the 1900 checks on the same book. Cells are written through a
// book's handle and read back through its book and sheet pointers, and the number format a cell
// carries decides whether its number shows as a date.
TEST_F(XlTest, DateValuesBecomeSerialsInBothDateSystems) {
    struct {
        // Unit 14 takes the value in days and unit 22 in milliseconds. The 1900 serial is the day
        // plus 21916, less one where that sum lies above 0 and below 61: 28 February 1900 gives
        // -21856 + 21916 - 1 = 59, and 1 March gives 61 with nothing taken off.
        int32_t unit, is1904;
        double value, serial;
    } cases[] = {
        {14, 0, 0, 21916},       // 1 January 1960
        {14, 0, -21856, 59},     // 28 February 1900
        {14, 0, -21855, 61},     // 1 March 1900
        {14, 0, -21914, 1},      // 1 January 1900
        {14, 1, 0, 20454},       // 1 January 1960 counted from 1904
        {14, 1, -20454, 0},
        {22, 0, 0, 21916},
        {22, 0, 43200000, 21916.5},
        {22, 0, -21856 * 86400000.0, 59},
        {22, 1, 86400000, 20455},
        // Before 1900 as the programs that write such serials count them,
        // from 30 December 1899; 31 December shares its serial 0.
        {14, 0, -21915, 0},                          // 31 December 1899
        {14, 0, -21916, 0},                          // 30 December 1899
        {14, 0, -40025, -18109},                     // 1 June 1850
        {22, 0, -40024.5 * 86400000.0, -18108.5},    // 1 June 1850 12:00
        {22, 0, -21914.5 * 86400000.0, 0.5},         // 31 December 1899 12:00
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_DOUBLE_EQ(xls_date_to_serial(c.unit, c.is1904, c.value), c.serial);
    }
}

TEST_F(XlTest, SerialCellsReadBackAsDaysAndMilliseconds) {
    const int32_t h = book_with_sheet();
    // Serial 60 is the 29 February that the calendar lacks. It reads back as -21856, the same day
    // as 59, so converting that day to a serial again gives 59 and not 60.
    const double serials[] = {61, 1, 59, 60, 21916, 21916.25};
    for (int i = 0; i < 6; ++i) ASSERT_EQ(xls_write_num(h, 0, i, 0, 14, serials[i]), 0);
    ASSERT_EQ(xls_write_str(h, 0, 6, 0, "text"), 0);
    const xlk_book* b = xls_book(h);
    const xlk_sheet* s = xls_sheet_get(h, 0);
    EXPECT_EQ(xls_book_is1904(h), 0);
    const double days[] = {-21855, -21914, -21856, -21856, 0, 0.25};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        // A fraction of a day is kept even for the daily format: 21916.25 reads as 0.25 here and
        // as 21600000 milliseconds below.
        EXPECT_DOUBLE_EQ(xls_cell_value(b, s, i, 0, "%td"), days[i]);
        EXPECT_DOUBLE_EQ(xls_cell_value(b, s, i, 0, "%tc"), days[i] * 86400000.0);
    }
    EXPECT_EQ(xls_cell_value(b, s, 0, 0, "%9.0g"), 61);  // a plain number format
    EXPECT_EQ(xls_cell_value(b, s, 6, 0, "%td"), MV_SYS);
    EXPECT_EQ(xls_cell_value(b, s, 9, 0, "%9.0g"), MV_SYS);
    double ms;
    // The text in row 6 has no time, which the return value 1 reports; ms starts without a value
    // and is not read.
    EXPECT_EQ(xls_serial_to_clock(s, &ms, 0, 6, 0), 1);

    // Serials of 0 and below count from 30 December 1899 (1 June 1850 is
    // -18109); times of day, between 0 and 1, fall on 31 December 1899.
    const struct {
        // Serials 0 and 0.5 fall on different dates: 0 is 30 December, day -21916, and 0.5 is noon
        // on 31 December, -21915 + 0.5 = -21914.5.
        double serial, days;
    } early[] = {{-18109, -40025}, {0, -21916}, {-0.75, -21916.75}, {0.5, -21914.5}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(early[i].serial);
        ASSERT_EQ(xls_write_num(h, 0, 10 + i, 0, 14, early[i].serial), 0);
        EXPECT_DOUBLE_EQ(xls_cell_value(b, s, 10 + i, 0, "%tc"), early[i].days * 86400000.0);
    }

    // A book counting from 1904: serial 0 is 1 January 1904.
    xls_book(h)->set_date_1904(true);
    EXPECT_EQ(xls_book_is1904(h), 1);
    ASSERT_EQ(xls_write_num(h, 0, 7, 0, 14, 0), 0);
    // The date system is applied when a cell is read, so b and s, taken before the switch, follow
    // it.
    EXPECT_DOUBLE_EQ(xls_cell_value(b, s, 7, 0, "%td"), -20454);
}

TEST_F(XlTest, DatesPackAndUnpackAroundTheMissingLeapDay) {
    const int32_t h = book_with_sheet();
    EXPECT_EQ(xls_date_pack(h, 1900, 2, 28, 0, 0, 0, 0), 59);
    EXPECT_EQ(xls_date_pack(h, 1900, 2, 29, 0, 0, 0, 0), 60);
    EXPECT_EQ(xls_date_pack(h, 1900, 3, 1, 0, 0, 0, 0), 61);
    EXPECT_DOUBLE_EQ(xls_date_pack(h, 1960, 1, 1, 12, 0, 0, 0), 21916.5);
    EXPECT_EQ(xls_date_pack(h, 1850, 6, 1, 0, 0, 0, 0), -18109);
    EXPECT_EQ(xls_date_pack(h, 1899, 12, 31, 0, 0, 0, 0), 0);
    // Two days share serial 0, so 31 December does not survive a round trip: 0 unpacks to the 30th
    // further down.
    EXPECT_EQ(xls_date_pack(h, 1899, 12, 30, 0, 0, 0, 0), 0);
    // The time is added to the day below zero too: 29 December is -1, and 6:00 adds 0.25.
    EXPECT_DOUBLE_EQ(xls_date_pack(h, 1899, 12, 29, 6, 0, 0, 0), -0.75);
    int32_t y, m, d, hh, mi, ss, ms;
    // Unpacking keeps 29 February 1900 as a date of its own, where xls_cell_value reads serial 60
    // as the 28th.
    ASSERT_TRUE(xls_date_unpack(h, 60, &y, &m, &d, &hh, &mi, &ss, &ms));
    EXPECT_EQ(y * 10000 + m * 100 + d, 19000229);
    // 0.75 of a day is 18:00 and 1.5 / 86400 adds a second and a half. The sum is not exact in a
    // double, so the milliseconds need rounding; cutting the fraction off could give 499.
    ASSERT_TRUE(xls_date_unpack(h, 21916.75 + 1.5 / 86400, &y, &m, &d, &hh, &mi, &ss, &ms));
    EXPECT_EQ(y * 10000 + m * 100 + d, 19600101);
    EXPECT_EQ(hh * 10000 + mi * 100 + ss, 180001);
    EXPECT_EQ(ms, 500);
    // Serials before 1900 come apart as they were packed, counted from 30
    // December 1899; no date lies before 1 January 100.
    ASSERT_TRUE(xls_date_unpack(h, -18109, &y, &m, &d, &hh, &mi, &ss, &ms));
    EXPECT_EQ(y * 10000 + m * 100 + d, 18500601);
    // The date is the whole day at or below the serial and the time is the rest: -0.75 is day -1,
    // 29 December, plus 0.25 of a day.
    ASSERT_TRUE(xls_date_unpack(h, -0.75, &y, &m, &d, &hh, &mi, &ss, &ms));
    EXPECT_EQ(y * 10000 + m * 100 + d, 18991229);
    EXPECT_EQ(hh, 6);
    ASSERT_TRUE(xls_date_unpack(h, 0, &y, &m, &d, &hh, &mi, &ss, &ms));
    EXPECT_EQ(y * 10000 + m * 100 + d, 18991230);
    // 1 January 100 is serial -657434, so this is one day too early.
    EXPECT_FALSE(xls_date_unpack(h, -657435, &y, &m, &d, &hh, &mi, &ss, &ms));
    EXPECT_FALSE(xls_date_unpack(h, MV_SYS, &y, &m, &d, &hh, &mi, &ss, &ms));
    EXPECT_FALSE(xls_date_unpack(7, 1, &y, &m, &d, &hh, &mi, &ss, &ms));
    xls_book(h)->set_date_1904(true);
    EXPECT_EQ(xls_date_pack(h, 1904, 1, 1, 0, 0, 0, 0), 0);
    EXPECT_EQ(xls_date_pack(h, 1960, 1, 1, 0, 0, 0, 0), 20454);
}

TEST_F(XlTest, NumberFormatsGiveDisplayFormatsAndDateKinds) {
    const int32_t h = book_with_sheet();
    struct {
        const char* text;  // a custom format, or null for the built-in id
        int32_t id;
        const char* display;
        // The kinds add up: 1 for a date, 2 for a time, 3 for both, 0 for a plain number. Letters
        // count only where they stand for a part of a date: m alone is a month and in mm:ss the
        // minutes, but letters in quotes, after a backslash or underscore, or in [Red] are passed
        // over.
        int32_t kind;
    } cases[] = {
        {nullptr, 0, "%10.0g", 0},          {nullptr, 4, "%14.2fc", 0},
        {nullptr, 10, "%6.4f", 0},          {nullptr, 14, "%tdnn/dd/CCYY", 1},
        {nullptr, 19, "%tchh:MM:SS_AM", 2}, {nullptr, 22, "%tcnn/dd/ccYY_hh:MM", 3},
        {nullptr, 47, "%tcMM:SS", 2},       {nullptr, 30, "%10.0g", 0},
        {"yyyy-mm-dd", 0, "%td", 1},        {"[h]:mm", 0, "%tc", 2},
        {"[mm]:ss", 0, "%tc", 2},           {"0.00\\m", 0, "%10.0g", 0},
        {"mm:ss", 0, "%tcHH:MM:SS", 2},     {"mmm-yy", 0, "%td", 1},
        {"\"dmy hs\"0.0", 0, "%10.0g", 0},  {"[Red][<0]0.00", 0, "%10.0g", 0},
        {"d/m/yy h:mm", 0, "%tc", 3},       {"m", 0, "%td", 1},
        {"_m0", 0, "%10.0g", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text ? c.text : std::to_string(c.id));
        // A custom text gets its id from the book, so the 0 beside it in the table is not used.
        const int32_t id = c.text ? xls_numfmt_add(h, c.text) : c.id;
        char buf[64];
        EXPECT_EQ(xls_numfmt_to_display(xls_book(h), id, buf), c.kind);
        EXPECT_STREQ(buf, c.display);
    }
    char buf[64];
    const int32_t custom = xls_numfmt_add(h, "yyyy");
    EXPECT_EQ(xls_numfmt_to_display(nullptr, custom, buf), 0);  // no book: no custom text
}

TEST_F(XlTest, DisplayFormatsGiveBuiltInNumberFormats) {
    // Several display formats share an id, so the way back can differ: %tcHH:MM:SS gives 19, which
    // shows as %tchh:MM:SS_AM. Clock formats with only a time give 19, those with a date 22, and
    // monthly and quarterly ones the daily 14.
    struct {
        const char* fmt;
        int32_t id;
    } cases[] = {
        {"%tcHH:MM:SS", 19}, {"%tchh:MM", 19},   {"%tcDDmonCCYY", 22}, {"%tc", 22},
        {"%tCHH:MM", 19},    {"%tC", 22},        {"%tdnn/dd/CCYY", 14}, {"%tm", 14},
        {"%tq", 14},          {"%10.0gc", 3},     {"%14.2fc", 4},        {"%9.2f", 2},
        {"%10.2e", 11},      {"%9.0g", 1},       {"%-12s", 1},
    };
    for (const auto& c : cases) EXPECT_EQ(xls_display_to_numfmt(c.fmt), c.id) << c.fmt;
}

TEST_F(XlTest, CellsShowAsOrvelShowsThem) {
    const int32_t h = book_with_sheet();
    const xlk_book* b = xls_book(h);
    const xlk_sheet* s = xls_sheet_get(h, 0);
    const int32_t ymd = xls_numfmt_add(h, "yyyy-mm-dd");
    const int32_t elapsed = xls_numfmt_add(h, "[h]:mm");
    const int32_t f1 = xls_format_add(h, -1), f2 = xls_format_add(h, -1);
    ASSERT_EQ(xls_fmt_set_numfmt(h, f1, ymd), 0);
    ASSERT_EQ(xls_fmt_set_numfmt(h, f2, elapsed), 0);
    ASSERT_EQ(xls_write_num(h, 0, 0, 0, -1, 21917), 0);
    // The write with id -1 gives the cell format 0, so its own format has to be set after it.
    ASSERT_EQ(xls_cell_set_format(h, 0, 0, 0, f1), 0);
    ASSERT_EQ(xls_write_num(h, 0, 1, 0, -1, 21916.5), 0);
    ASSERT_EQ(xls_cell_set_format(h, 0, 1, 0, f2), 0);
    ASSERT_EQ(xls_write_num(h, 0, 2, 0, -1, 1234.5), 0);
    ASSERT_EQ(xls_write_str(h, 0, 3, 0, "hello world"), 0);
    xls_book(h)->sheet(0)->write_bool(4, 0, true, xls_book(h)->format(0));
    xls_book(h)->sheet(0)->write_error(5, 0, 7, xls_book(h)->format(0));
    ASSERT_EQ(xls_write_num(h, 0, 6, 0, -1, 1e20), 0);
    char buf[64];
    EXPECT_STREQ(xls_cell_text(b, s, 0, 0, buf, sizeof buf), "02jan1960");
    // The format [h]:mm has no date part, yet the date appears, since its display format is the
    // general %tc.
    EXPECT_STREQ(xls_cell_text(b, s, 1, 0, buf, sizeof buf), "01jan1960 12:00:00");
    EXPECT_STREQ(xls_cell_text(b, s, 2, 0, buf, sizeof buf), "1234.5");
    EXPECT_STREQ(xls_cell_text(b, s, 3, 0, buf, 6), "hello");  // cut to the buffer
    EXPECT_STREQ(xls_cell_text(b, s, 4, 0, buf, sizeof buf), "1");
    // An error cell shows as empty text, just like the unwritten cell at 9, 9.
    EXPECT_STREQ(xls_cell_text(b, s, 5, 0, buf, sizeof buf), "");
    EXPECT_STREQ(xls_cell_text(b, s, 6, 0, buf, sizeof buf), "1.00000000000e+20");
    EXPECT_STREQ(xls_cell_text(b, s, 9, 9, buf, sizeof buf), "");

    EXPECT_TRUE(xls_cell_is_date(h, 0, 0, 0));
    EXPECT_TRUE(xls_cell_is_date(h, 0, 1, 0));
    EXPECT_FALSE(xls_cell_is_date(h, 0, 2, 0));
    EXPECT_FALSE(xls_cell_is_date(h, 0, 3, 0));
    const int32_t escaped = xls_numfmt_add(h, "0.00\\m");
    // The cell is not written again. It refers to f1, so a new number format there changes what
    // the cell is, and would do so for other cells sharing f1.
    ASSERT_EQ(xls_fmt_set_numfmt(h, f1, escaped), 0);
    EXPECT_FALSE(xls_cell_is_date(h, 0, 0, 0));
    ASSERT_EQ(xls_write_num(h, 0, 7, 0, 14, 100), 0);
    EXPECT_TRUE(xls_cell_is_date(h, 0, 7, 0));
}

TEST_F(XlTest, NumbersBlanksAndFormulasAreWrittenWithTheirFormats) {
    const int32_t h = book_with_sheet();
    // A new book already holds formats, position 0 among them, so the checks look at growth from
    // this count.
    const int32_t before = xls_format_count(h);
    ASSERT_EQ(xls_write_num(h, 0, 0, 0, 14, 100), 0);
    EXPECT_EQ(xls_format_count(h), before + 1);  // a format with id 14 was added
    EXPECT_EQ(xls_fmt_current_numfmt(h), 14);
    ASSERT_EQ(xls_write_num(h, 0, 1, 0, 14, 200), 0);
    EXPECT_EQ(xls_format_count(h), before + 1);  // and is found again
    EXPECT_EQ(xls_cell_format_pos(h, 0, 0, 0), xls_cell_format_pos(h, 0, 1, 0));
    // An id above 24 that no format has gives no format: the write fails.
    EXPECT_EQ(xls_write_num(h, 0, 2, 0, 30, 1), 1);
    // The failed write left no cell behind.
    EXPECT_EQ(xls_cell_type(h, 0, 2, 0), 0);
    ASSERT_EQ(xls_write_num(h, 0, 2, 0, -1, 5), 0);
    EXPECT_EQ(xls_cell_format_pos(h, 0, 2, 0), 0);
    EXPECT_EQ(xls_fmt_current_numfmt(h), 14);  // a negative id leaves it alone
    ASSERT_EQ(xls_write_blank(h, 0, 3, 0, 2), 0);
    EXPECT_EQ(xls_cell_type(h, 0, 3, 0), XLK_CELL_BLANK);
    EXPECT_EQ(xls_fmt_current_numfmt(h), 2);
    // The third argument is a format position counted from 0, so the count itself is one past the
    // last and is refused.
    EXPECT_EQ(xls_write_formula(h, 0, xls_format_count(h), 4, 0, "1+1"), 1);
    EXPECT_EQ(xls_write_formula(h, 0, 0, 4, 0, "1+1"), 0);
    double v = 0;
    // Reading an empty cell is no failure: the call returns 0 and puts missing in place of the 0
    // in v.
    EXPECT_EQ(xls_read_num(h, 0, 9, 9, &v), 0);
    EXPECT_EQ(v, MV_SYS);
    std::string text;
    // A number is not turned into text here; the read fails with 1, where xls_cell_text would show
    // it.
    EXPECT_EQ(xls_read_str(h, 0, 0, 0, &text), 1);
    EXPECT_EQ(xls_sheet_write_str(xls_sheet_get(h, 0), 5, 0, "s"), 0);
    EXPECT_EQ(xls_read_str(h, 0, 5, 0, &text), 0);
    EXPECT_EQ(text, "s");
}
