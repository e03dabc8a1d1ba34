// Reading .xls workbooks through freexl: sheet names, the date system and
// the cells' values. The file's own cell styles are not read; cells that
// the file marks as dates, date-times or times get the built-in number
// formats 14, 22 and 21, so that they still read as dates.
#include <freexl.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "fileio/xl/xl_kit.h"

namespace {

// Holds the freexl handle so that each return in xlk_read_xls, early or late, closes it; a handle
// that is still null is left alone.
struct xls_handle_guard {
    const void* h = nullptr;
    ~xls_handle_guard() {
        if (h) freexl_close(h);
    }
};

// Makes the format on the first call for a slot and returns the same one afterwards, so a workbook
// without dates gains no extra formats and one with thousands of date cells gains a single format
// per kind.
xlk_format* xlsr_format(xlk_book* book, xlk_format** slot, int32_t numfmt) {
    if (!*slot) {
        *slot = book->add_format(nullptr);
        (*slot)->numfmt = numfmt;
    }
    return *slot;
}

}  // namespace

// On false the reason is in the book's error text, and sheets added before the failure stay in the
// book.
bool xlk_read_xls(xlk_book* book, const char* path) {
    xls_handle_guard g;
    if (freexl_open(path, &g.h) != FREEXL_OK) {
        book->set_error("not a readable .xls workbook");
        return false;
    }
    unsigned int info = 0;
    if (freexl_get_info(g.h, FREEXL_BIFF_PASSWORD, &info) == FREEXL_OK && info == FREEXL_BIFF_OBFUSCATED) {
        book->set_error("the .xls workbook is protected by a password");
        return false;
    }
    // A failed query for the version or the date mode does not stop the load; the book keeps the
    // setting it had. Both are settled before the first cell, as dates are packed through the
    // book.
    if (freexl_get_info(g.h, FREEXL_BIFF_VERSION, &info) == FREEXL_OK) book->set_biff_version((int32_t)info);
    if (freexl_get_info(g.h, FREEXL_BIFF_DATEMODE, &info) == FREEXL_OK)
        book->set_date_1904(info == FREEXL_BIFF_DATEMODE_1904);
    unsigned int nsheets = 0;
    if (freexl_get_info(g.h, FREEXL_BIFF_SHEET_COUNT, &nsheets) != FREEXL_OK) {
        book->set_error("not a readable .xls workbook");
        return false;
    }
    // Declared outside the sheet loop, so all sheets share these three formats.
    xlk_format *date_fmt = nullptr, *datetime_fmt = nullptr, *time_fmt = nullptr;
    // The bound keeps s within unsigned short, so the casts below cannot wrap round to an earlier
    // sheet.
    for (unsigned int s = 0; s < nsheets && s < 65535; ++s) {
        const char* name = nullptr;
        // The sheet must be selected here, because the dimension and cell calls below take no
        // sheet number and read the active one.
        if (freexl_get_worksheet_name(g.h, (unsigned short)s, &name) != FREEXL_OK || !name ||
            freexl_select_active_worksheet(g.h, (unsigned short)s) != FREEXL_OK) {
            book->set_error("damaged .xls workbook");
            return false;
        }
        xlk_sheet* sheet = book->add_sheet(name);
        if (!sheet) {
            book->set_error(std::string("bad or repeated sheet name ") + name);
            return false;
        }
        unsigned int rows = 0;
        unsigned short cols = 0;
        if (freexl_worksheet_dimensions(g.h, &rows, &cols) != FREEXL_OK) {
            book->set_error("damaged .xls workbook");
            return false;
        }
        // Rows past the limit are dropped without an error, as are columns by the inner loop's
        // condition.
        if (rows > (unsigned)XLK_MAX_ROWS) rows = XLK_MAX_ROWS;
        for (unsigned int r = 0; r < rows; ++r) {
            for (unsigned short c = 0; c < cols && c < XLK_MAX_COLS; ++c) {
                FreeXL_CellValue v;
                // An unreadable cell is skipped and the load goes on, unlike a sheet that cannot
                // be selected or measured.
                if (freexl_get_cell_value(g.h, r, c, &v) != FREEXL_OK) continue;
                const int32_t row = (int32_t)r, col = (int32_t)c;
                int y = 0, m = 0, d = 0, hh = 0, mi = 0, ss = 0;
                switch (v.type) {
                case FREEXL_CELL_INT:
                    sheet->write_num(row, col, v.value.int_value, book->format(0));
                    break;
                case FREEXL_CELL_DOUBLE:
                    sheet->write_num(row, col, book->number_from_file(v.value.double_value), book->format(0));
                    break;
                case FREEXL_CELL_TEXT:
                case FREEXL_CELL_SST_TEXT:
                    sheet->write_str(row, col, v.value.text_value ? v.value.text_value : "", book->format(0));
                    break;
                // freexl hands dates and times over as text, hence the parsing; a cell whose text
                // lacks one of the expected fields is not written.
                case FREEXL_CELL_DATE:
                    if (v.value.text_value && std::sscanf(v.value.text_value, "%d-%d-%d", &y, &m, &d) == 3)
                        sheet->write_num(row, col, book->date_pack(y, m, d, 0, 0, 0, 0),
                                         xlsr_format(book, &date_fmt, 14));
                    break;
                case FREEXL_CELL_DATETIME:
                    if (v.value.text_value &&
                        std::sscanf(v.value.text_value, "%d-%d-%d %d:%d:%d", &y, &m, &d, &hh, &mi, &ss) == 6)
                        sheet->write_num(row, col, book->date_pack(y, m, d, hh, mi, ss, 0),
                                         xlsr_format(book, &datetime_fmt, 22));
                    break;
                case FREEXL_CELL_TIME:
                    // A time alone is a fraction of a day and needs no date system: 18:00:00 gives
                    // 64800 / 86400 = 0.75.
                    if (v.value.text_value && std::sscanf(v.value.text_value, "%d:%d:%d", &hh, &mi, &ss) == 3)
                        sheet->write_num(row, col, ((double)hh * 3600 + mi * 60 + ss) / 86400.0,
                                         xlsr_format(book, &time_fmt, 21));
                    break;
                default:
                    break;
                }
            }
        }
    }
    return true;
}
