// Single cells, number formats and dates of the spreadsheet layer.
#include "fileio/xl/xl_cell.h"

#include <cctype>
#include <cmath>
#include <cstring>
#include <string>

#include "core/fmt.h"
#include "core/missing.h"
#include "core/output.h"
#include "data/datefmt.h"
#include "fileio/xl/xl_book.h"
#include "fileio/xl/xl_style.h"

namespace {

// Cuts to size - 1 bytes and always ends with a NUL: with size 8, a text of 10 bytes keeps its
// first 7. A size of 0 leaves no room even for the NUL, so nothing is written. The cut counts
// bytes, not characters.
void xlc_copy(char* buf, size_t size, const char* text, size_t len) {
    if (size == 0) return;
    if (len > size - 1) len = size - 1;
    std::memcpy(buf, text, len);
    buf[len] = 0;
}

// Takes blanks off both ends in place. A text of blanks alone leaves p on the NUL and n at 0, so
// it becomes the empty string.
void xlc_trim(char* s) {
    char* p = s;
    while (*p == ' ') ++p;
    size_t n = std::strlen(p);
    while (n && p[n - 1] == ' ') --n;
    // The source and target overlap whenever leading blanks were skipped, which memmove allows and
    // memcpy does not. The terminator is not among the n bytes moved, so the next step sets it.
    std::memmove(s, p, n);
    s[n] = 0;
}

bool xlc_starts(const char* s, const char* prefix) { return std::strncmp(s, prefix, std::strlen(prefix)) == 0; }

// The format a written cell gets into *out: the book's first format for a
// negative numfmt, else the format with that number format, which becomes
// the current one; false when the book has no such format.
bool xlc_numfmt_format(int32_t h, xlk_sheet* sheet, int32_t numfmt, xlk_format** out) {
    // This branch leaves the slot's current format as it was; a found number format replaces it.
    if (numfmt < 0) {
        *out = sheet->book()->format(0);
        return true;
    }
    *out = xls_format_for_numfmt(h, numfmt);
    if (!*out) return false;
    // Reached only with a format in hand, so a failed lookup keeps the previous current format.
    // The callers test the sheet before they come here, and their || keeps a bad handle from
    // getting this far.
    xls_slot(h)->cur_format = *out;
    return true;
}

}  // namespace

int32_t xls_cell_type(int32_t h, int32_t s, int32_t row, int32_t col) {
    xlk_sheet* sh = xls_sheet_get(h, s);
    return sh ? sh->cell_type(row, col) : XLK_CELL_ERROR;
}

// Success means that the sheet was found, not that the cell held a number: a cell without one
// gives 0 with *out still missing.
int32_t xls_read_num(int32_t h, int32_t s, int32_t row, int32_t col, double* out) {
    *out = MV_SYS;
    xlk_sheet* sh = xls_sheet_get(h, s);
    if (!sh) return 1;
    xlk_format* f = nullptr;
    const double v = sh->read_num(row, col, &f);
    // The format pointer doubles as the sign that a number was read. Without it v says nothing and
    // the missing value set above stays.
    if (f) *out = v;
    return 0;
}

int32_t xls_read_str(int32_t h, int32_t s, int32_t row, int32_t col, std::string* out) {
    // Emptied before anything can fail, so a caller that reuses its string never sees the text of
    // the previous cell.
    out->clear();
    xlk_sheet* sh = xls_sheet_get(h, s);
    if (!sh) return 1;
    const std::string* t = sh->read_str(row, col, nullptr);
    if (!t) return 1;
    *out = *t;
    return 0;
}

double xls_cell_value(const xlk_book* book, const xlk_sheet* sheet, int32_t row, int32_t col, const char* fmt) {
    if (!book || !sheet) return MV_SYS;
    xlk_format* f = nullptr;
    switch (sheet->cell_type(row, col)) {
    case XLK_CELL_BOOLEAN: {
        const bool v = sheet->read_bool(row, col, &f);
        return f ? (v ? 1.0 : 0.0) : MV_SYS;
    }
    case XLK_CELL_NUMBER: {
        if (!syn_fmt_is_datetime(fmt)) {
            const double v = sheet->read_num(row, col, &f);
            return f ? v : MV_SYS;
        }
        double ms;
        if (xls_serial_to_clock(sheet, &ms, xls_book_obj_is1904(book), row, col) != 0) return MV_SYS;
        // The division does not round, so a time of day stays in a daily value as its fraction.
        return syn_fmt_kind(fmt) == FMT_KIND_TD ? ms / XLS_MS_PER_DAY : ms;
    }
    default:
        return MV_SYS;
    }
}

char* xls_cell_text(const xlk_book* book, const xlk_sheet* sheet, int32_t row, int32_t col, char* buf, size_t size) {
    if (size == 0) return buf;
    // Set before the checks, so an invalid book or sheet, an empty cell or an error cell all show
    // as the empty string.
    buf[0] = 0;
    if (!book || !sheet) return buf;
    xlk_format* f = nullptr;
    switch (sheet->cell_type(row, col)) {
    case XLK_CELL_NUMBER: {
        const double v = sheet->read_num(row, col, &f);
        // A formula whose writer left no value has none to show.
        if (!f || mv_is_missing(v)) return buf;
        char disp[64];
        // The kind chooses the path: 0 prints the stored number, anything else turns the serial
        // into a clock value first and prints it with the format put into disp.
        const int32_t kind = xls_numfmt_to_display(book, f->numfmt, disp);
        char out[OUT_FMTBUF_SIZE];
        if (kind == 0) {
            fmt_to_str(out, "%18.0g", v);
            // The format pads to 18 columns; the text handed out has no padding.
            xlc_trim(out);
        } else {
            double x;
            if (xls_serial_to_clock(sheet, &x, xls_book_obj_is1904(book), row, col) != 0) x = MV_SYS;
            // A daily format counts days while the clock gives milliseconds. The missing value
            // must skip the division, which would turn it into an ordinary number.
            if (syn_fmt_kind(disp) == FMT_KIND_TD && !mv_is_missing(x)) x /= XLS_MS_PER_DAY;
            if (!syn_fmt_is_datetime(disp)) std::strcpy(disp, "%tc");
            // Missing values sort at MV_SYS and above, so this test sends real dates to the date
            // formatter and missing ones to fmt_to_str.
            if (x < MV_SYS) {
                dt_fmt_value(out, disp, x);
                xlc_trim(out);
            } else {
                fmt_to_str(out, disp, x);
                xlc_trim(out);
            }
        }
        xlc_copy(buf, size, out, std::strlen(out));
        return buf;
    }
    case XLK_CELL_STRING: {
        const std::string* t = sheet->read_str(row, col, nullptr);
        // The copy may carry a NUL from inside the cell; a caller that uses strlen then sees the
        // text up to that byte.
        if (t) xlc_copy(buf, size, t->data(), t->size());
        return buf;
    }
    case XLK_CELL_BOOLEAN: {
        const char* t = sheet->read_bool(row, col, nullptr) ? "1" : "0";
        xlc_copy(buf, size, t, 1);
        return buf;
    }
    default:
        return buf;
    }
}

// Two opinions are combined. The sheet must already count the cell as a date; then, if its number
// format is a custom one, the format's text must really hold a date or time mark outside quotes,
// escapes and plain brackets. A built-in format has no custom text, so the sheet's answer stands.
bool xls_cell_is_date(int32_t h, int32_t s, int32_t row, int32_t col) {
    xlk_sheet* sh = xls_sheet_get(h, s);
    if (!sh || !sh->is_date(row, col)) return false;
    const xlk_format* f = sh->cell_format(row, col);
    if (!f) return false;
    const std::string* text = xls_book(h)->custom_numfmt(f->numfmt);
    if (!text) return true;
    if (text->empty()) return false;
    const size_t n = text->size() < 32767 ? text->size() : 32767;
    // Letters inside quotes are literal text: in 0.0"days" the d, y and s do not make a date.
    bool quoted = false;
    for (size_t i = 0; i < n; ++i) {
        const char c = (*text)[i];
        if (c == '"') {
            quoted = !quoted;
        } else if (quoted) {
            continue;
        } else if (c == '[') {
            // An elapsed-time bracket ([h], [mm], [ss]) makes a date; any
            // other bracket (colour, locale, condition) is passed over.
            size_t j = i + 1;
            const char first = j < n ? (char)std::tolower((unsigned char)(*text)[j]) : 0;
            // The bracket must repeat one of these letters up to its end. [hh] keeps mark true;
            // [Magenta] also starts with m, but its a clears it.
            bool mark = first == 'h' || first == 'm' || first == 's';
            for (++j; j < n && (*text)[j] != ']'; ++j)
                if (std::tolower((unsigned char)(*text)[j]) != first) mark = false;
            // j < n means that the closing bracket was found. Otherwise the scan goes on after the
            // bracket, since i = j stands on ] and the loop steps past it.
            if (j < n && mark) return true;
            i = j;
        } else if (c == '\\' || c == '_' || c == '*') {
            // These three take the next character as their argument (a literal, a width to leave,
            // a fill), so it is stepped over: the d in 0_d is no day.
            ++i;
        } else if (std::strchr("DHMSYdhmsy", c)) {
            return true;
        }
    }
    return false;
}

int32_t xls_write_str(int32_t h, int32_t s, int32_t row, int32_t col, std::string_view text) {
    xlk_sheet* sh = xls_sheet_get(h, s);
    if (!sh) return 1;
    return xls_sheet_write_str(sh, row, col, text);
}

int32_t xls_sheet_write_str(xlk_sheet* sheet, int32_t row, int32_t col, std::string_view text) {
    if (!sheet) return 1;
    // Text is written with the book's format 0, the same one a negative numfmt selects for numbers
    // and blanks.
    return sheet->write_str(row, col, text, sheet->book()->format(0)) ? 0 : 1;
}

int32_t xls_write_num(int32_t h, int32_t s, int32_t row, int32_t col, int32_t numfmt, double value) {
    xlk_sheet* sh = xls_sheet_get(h, s);
    xlk_format* f = nullptr;
    // The order matters: the format lookup uses the sheet's book and the handle's slot, so the
    // sheet has to be tested first.
    if (!sh || !xlc_numfmt_format(h, sh, numfmt, &f)) return 1;
    return sh->write_num(row, col, value, f) ? 0 : 1;
}

int32_t xls_write_blank(int32_t h, int32_t s, int32_t row, int32_t col, int32_t numfmt) {
    xlk_sheet* sh = xls_sheet_get(h, s);
    xlk_format* f = nullptr;
    if (!sh || !xlc_numfmt_format(h, sh, numfmt, &f)) return 1;
    return sh->write_blank(row, col, f) ? 0 : 1;
}

int32_t xls_write_formula(int32_t h, int32_t s, int32_t fmt, int32_t row, int32_t col, const char* formula) {
    xlk_sheet* sh = xls_sheet_get(h, s);
    if (!sh || !formula) return 1;
    // This is an index into the book's formats, unlike the numfmt of the two writers above, and it
    // leaves the current format alone.
    xlk_format* f = sh->book()->format(fmt);
    if (!f) return 1;
    return sh->write_formula(row, col, formula, f) ? 0 : 1;
}

// ---- Dates -------------------------------------------------------------------------------

double xls_date_pack(int32_t h, int32_t y, int32_t m, int32_t d, int32_t hh, int32_t mi, int32_t ss, int32_t ms) {
    xlk_book* b = xls_book(h);
    return b ? b->date_pack(y, m, d, hh, mi, ss, ms) : MV_SYS;
}

bool xls_date_unpack(int32_t h, double serial, int32_t* y, int32_t* m, int32_t* d, int32_t* hh, int32_t* mi,
                     int32_t* ss, int32_t* ms) {
    xlk_book* b = xls_book(h);
    return b && b->date_unpack(serial, y, m, d, hh, mi, ss, ms);
}

bool xls_book_obj_is1904(const xlk_book* book) {
    if (!book) return false;
    int32_t y, m, d, hh, mi, ss, ms;
    // Serial 1 tells the systems apart: it is 1 January 1900 in one and 2 January 1904 in the
    // other, so the year alone decides. A failed unpack counts as the 1900 system.
    return book->date_unpack(1.0, &y, &m, &d, &hh, &mi, &ss, &ms) && y > 1903;
}

int32_t xls_book_is1904(int32_t h) { return xls_book_obj_is1904(xls_book(h)) ? 1 : 0; }

// The 1900 system's serials 1 to 59 (1 January to 28 February 1900) sit one
// above the day count because the system counts a 29 February 1900. Serials
// of 0 and below only other programs write, and they count them from 30
// December 1899 without that step (1 June 1850 is -18109); so dates before
// 1900 are written and read as they count them. 31 December 1899 has no
// serial of its own: it is written as 0, like 30 December.
namespace {
// Both are days since 1 January 1960, the scale of a %td value.
constexpr double XLS_DAY_1JAN1900 = -21914;  // serial 1
constexpr double XLS_DAY_1MAR1900 = -21855;  // serial 61
}  // namespace

// The step back by one day closes the gap that the counted 29 February leaves. 28 February 1900 is
// day -21856: it becomes -21857 and gives serial 59. 1 March 1900 is day -21855, is not moved and
// gives 61.
double xls_date_to_serial(int32_t unit, int32_t is1904, double value) {
    if (unit == 14) {
        if (is1904) return value + 20454;
        // The lower bound takes in 31 December 1899 (day -21915), which moves to -21916 and gives
        // 0. 30 December is day -21916, stays out of the step and gives 0 too.
        if (value < XLS_DAY_1MAR1900 && value >= XLS_DAY_1JAN1900 - 1) value -= 1;
        return value + 21916;
    }
    if (is1904) return value / XLS_MS_PER_DAY + 20454;
    // The same two bounds in milliseconds, so a moment late on 28 February 1900 still takes the
    // step.
    if (value < XLS_DAY_1MAR1900 * XLS_MS_PER_DAY && value >= (XLS_DAY_1JAN1900 - 1) * XLS_MS_PER_DAY)
        value -= XLS_MS_PER_DAY;
    return value / XLS_MS_PER_DAY + 21916;
}

int32_t xls_serial_to_clock(const xlk_sheet* sheet, double* out, int32_t is1904, int32_t row, int32_t col) {
    const xlk_cell* c = sheet ? sheet->cell(row, col) : nullptr;
    if (!c || c->type != XLK_CELL_NUMBER || !c->fmt) return 1;
    // An ISO date cell reads as the moment its text named, also where its
    // serial is shared with a neighbouring day.
    *out = xlk_serial_clock(c->num, is1904 != 0) + c->clock_days * XLS_MS_PER_DAY;
    // A serial holds the second as a binary fraction of the day (05:06:03
    // is 1930453562999.9995 ms): the clock keeps whole milliseconds.
    *out = std::round(*out);
    return 0;
}

// ---- Number formats and display formats ---------------------------------------------------

int32_t xls_numfmt_to_display(const xlk_book* book, int32_t id, char* buf) {
    // Fills buf and hands the kind back, so a case can set both in one return.
    auto set = [buf](const char* f, int32_t k) {
        std::strcpy(buf, f);
        return k;
    };
    // These ids are answered before the book is asked, so a custom text stored under one of them
    // is not looked at.
    switch (id) {
    case 0: case 1: case 5: case 6: case 12: case 13: case 41: case 42: case 43: case 44: case 49:
        return set("%10.0g", 0);
    case 2: case 7: case 8: return set("%14.2f", 0);
    case 3: case 37: case 38: return set("%10.0gc", 0);
    case 4: case 39: case 40: return set("%14.2fc", 0);
    case 9: return set("%4.2f", 0);
    case 10: return set("%6.4f", 0);
    case 11: return set("%10.2e", 0);
    case 48: return set("%10.1e", 0);
    case 14: return set("%tdnn/dd/CCYY", 1);
    case 15: return set("%tddd-Mon-YY", 1);
    case 16: return set("%tddd-Mon", 1);
    case 17: return set("%tdMon-YY", 1);
    case 18: return set("%tchh:MM_AM", 2);
    case 19: return set("%tchh:MM:SS_AM", 2);
    case 20: return set("%tchh:MM", 2);
    case 21: case 46: return set("%tcHH:MM:SS", 2);
    case 45: case 47: return set("%tcMM:SS", 2);
    case 22: return set("%tcnn/dd/ccYY_hh:MM", 3);
    default: break;
    }
    const std::string* text = book ? book->custom_numfmt(id) : nullptr;
    if (!text) return set("%10.0g", 0);
    const size_t n = text->size() < 1024 ? text->size() : 1024;
    const char* t = text->data();
    bool quoted = false, date = false, time = false, short_m = false;
    // Once a date and a time part are both seen the kind is 3 and the rest of the text is not
    // read.
    for (size_t i = 0; i < n && !(date && time); ++i) {
        const char c = t[i];
        if (c == '"') {
            quoted = !quoted;
            continue;
        }
        if (quoted) continue;
        if (c == '[') {
            size_t j = i + 1;
            const char first = j < n ? (char)std::tolower((unsigned char)t[j]) : 0;
            // strchr also finds the terminating NUL of its list, so a bracket at the very end of
            // the text, where first is 0, needs the second test.
            bool mark = std::strchr("hms", first) != nullptr && first != 0;
            for (++j; j < n && t[j] != ']'; ++j)
                if (std::tolower((unsigned char)t[j]) != first) mark = false;
            // An elapsed time settles the kind at once, whatever was seen before it.
            if (j < n && mark) return set("%tc", 2);
            i = j;
            continue;
        }
        if (c == '*' || c == '\\' || c == '_') {
            ++i;
            continue;
        }
        // The letter m can be a month or minutes. Three or more in a row are a month name and make
        // a date; one or two are only noted in short_m and left for the end to settle.
        size_t run = 0;
        while (i + run < n && (t[i + run] == 'm' || t[i + run] == 'M')) ++run;
        if (run >= 3) date = true;
        else if (run >= 1) short_m = true;
        const size_t k = i + run;
        // Looks at the character behind the run of m, or at the current one when there was no run.
        // d and y make a date, h and s a time.
        if (k < n) {
            const char d = t[k];
            if (std::strchr("DYdy", d)) date = true;
            else if (std::strchr("HShs", d)) time = true;
        }
        i = k;
    }
    // Tested from most to least telling. hh:mm has seen time, so its mm are minutes and the kind
    // is 2; mm/yy has seen a date and is 1; a lone mm has neither, counts as a month and is 1.
    if (date && time) return set("%tc", 3);
    if (date) return set("%td", 1);
    if (time) return set("%tcHH:MM:SS", 2);
    if (short_m) return set("%td", 1);
    return set("%10.0g", 0);
}

int32_t xls_display_to_numfmt(const char* fmt) {
    if (!fmt) return 1;
    // A clock format that opens with a time part gets the time format 19, any other the date and
    // time format 22: %tcHH:MM:SS gives 19, plain %tc gives 22.
    if (std::strstr(fmt, "%tc")) {
        for (const char* pre : {"%tcH", "%tch", "%tcMM", "%tcmm", "%tcs", "%tca"})
            if (xlc_starts(fmt, pre)) return 19;
        return 22;
    }
    if (std::strstr(fmt, "%tC")) {
        for (const char* pre : {"%tCH", "%tCh", "%tCMM", "%tCmm", "%tCs", "%tCa"})
            if (xlc_starts(fmt, pre)) return 19;
        return 22;
    }
    for (const char* unit : {"%td", "%tw", "%tm", "%tq", "%th", "%ty", "%tb"})
        if (std::strstr(fmt, unit)) return 14;
    if (std::strstr(fmt, "gc")) return 3;
    // Has to come before the .2f test, which would also match %14.2fc and lose its thousands
    // separator.
    if (std::strstr(fmt, ".2fc")) return 4;
    if (std::strstr(fmt, ".2f")) return 2;
    if (std::strstr(fmt, ".2e")) return 11;
    return 1;
}
