// Whole columns, column types, variable names, cell addresses and the
// import preview of the spreadsheet layer.
#include "fileio/xl/xl_column.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "core/missing.h"
#include "core/numparse.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "fileio/text/varname.h"
#include "fileio/xl/xl_book.h"
#include "fileio/xl/xl_cell.h"

namespace {

// A limit in bytes of text; the buffers made from it are one byte longer for the NUL.
constexpr int32_t XLCOL_TEXT_MAX = 32767;

// The count is 64-bit because the date parts reader asks for seven values a row.
void xlcol_fill(double* out, int64_t n, double v) { std::fill(out, out + n, v); }

// Names a variable may not have: the reserved words, the words of the
// command syntax, "_cons" (the constant's name in every estimation result),
// "_all" (every variable, in a varlist) and the storage types str1, str20 …,
// which read as types wherever a type may stand.
bool xlcol_reserved(const char* name) {
    static const char* const words[] = {"_pred", "_b",   "_n",   "_N",    "float", "double", "int", "long",
                                        "_uniform", "_coef", "_rc", "_pi", "byte", "strL",  "with", "using",
                                        "if",   "in",   "%",    "=",     ",",     "_cons",  "_all"};
    for (const char* w : words)
        if (std::strcmp(name, w) == 0) return true;
    // The prefix test comes first, so name[3] is at worst the terminator. Digits must then run to
    // the end: str20 is reserved, while str, str0 and str2x are allowed.
    return std::strncmp(name, "str", 3) == 0 && name[3] >= '1' && name[3] <= '9' &&
           std::strspn(name + 3, "0123456789") == std::strlen(name + 3);
}

// The first n UTF-8 characters of s (in place).
void xlcol_cut_chars(char* s, int n) {
    int chars = 0;
    for (size_t i = 0; s[i]; ++i) {
        // Bytes of the form 10xxxxxx continue a character; any other byte starts one. The cut
        // falls on the first byte of character n + 1, so no character is split: with n = 2, "aéb"
        // (four bytes) becomes "aé" (three).
        if (((unsigned char)s[i] & 0xC0) != 0x80) {
            if (chars == n) {
                s[i] = 0;
                return;
            }
            ++chars;
        }
    }
}

// A column and the name proposed for it. col counts from 0 as the sheet does, so the letters are
// asked for with col + 1.
struct xlcol_entry {
    int32_t col;
    std::string name;
};

// Brings equal names next to each other, so duplicates show up by comparing neighbours. The column
// breaks ties, which puts the leftmost holder of a name first.
void xlcol_sort(std::vector<xlcol_entry>& e) {
    std::stable_sort(e.begin(), e.end(), [](const xlcol_entry& a, const xlcol_entry& b) {
        return a.name != b.name ? a.name < b.name : a.col < b.col;
    });
}

// Takes the column counted from 1. Sixteen bytes are ample: the largest int32_t needs seven
// letters.
std::string xlcol_letters(int32_t col) {
    char buf[16];
    return xls_col_letters(col, buf, sizeof buf);
}

}  // namespace

// ---- Column readers --------------------------------------------------------------------------

int32_t xls_read_num_col(int32_t h, int32_t s, int32_t row, int32_t col, int32_t n, double* out) {
    if (n <= 0) return 1;
    // Filled before the sheet is looked up, so a bad handle still leaves the caller n missing
    // values rather than old memory. With n <= 0 out is not touched at all.
    xlcol_fill(out, n, MV_SYS);
    xlk_sheet* sh = xls_sheet_get(h, s);
    if (!sh) return 1;
    for (int32_t i = 0; i < n; ++i) {
        xlk_format* f = nullptr;
        const double v = sh->read_num(row + i, col, &f);
        if (f) out[i] = v;
    }
    return 0;
}

// Reads a column as numbers whatever its cells hold. Numbers and booleans go through
// xls_cell_value, strings are parsed when convert is set, and empty or blank cells take the value
// of blank when use_blank is set. What is left over, such as error cells, stays missing.
int32_t xls_read_num_col_force(int32_t h, int32_t s, int32_t row, int32_t col, int32_t n, int32_t convert,
                               double blank, int32_t use_blank, double* out) {
    if (n <= 0) return 1;
    xlcol_fill(out, n, MV_SYS);
    xlk_sheet* sh = xls_sheet_get(h, s);
    if (!sh) return 1;
    const xlk_book* b = xls_book(h);
    for (int32_t i = 0; i < n; ++i) {
        const int32_t r = row + i;
        switch (sh->cell_type(r, col)) {
        case XLK_CELL_NUMBER:
        case XLK_CELL_BOOLEAN: {
            const xlk_format* f = sh->cell_format(r, col);
            if (!f) break;
            char disp[64];
            // The format is found cell by cell, so the unit follows the cell: one under a daily
            // format gives days, one under a date and time format milliseconds.
            xls_numfmt_to_display(b, f->numfmt, disp);
            out[i] = xls_cell_value(b, sh, r, col, disp);
            break;
        }
        case XLK_CELL_STRING: {
            if (!convert) break;
            const std::string* t = sh->read_str(r, col, nullptr);
            if (!t) break;
            std::string text = t->substr(0, XLCOL_TEXT_MAX - 1);
            double v;
            // v is used only when the parser returns 0; text that is no number leaves the cell
            // missing.
            if (syn_str_to_num(text.c_str(), &v, 1) == 0) out[i] = v;
            break;
        }
        case XLK_CELL_EMPTY:
        case XLK_CELL_BLANK:
            if (use_blank) out[i] = blank;
            break;
        default:
            break;
        }
    }
    return 0;
}

int32_t xls_read_text_col(int32_t h, int32_t s, int32_t row, int32_t col, int32_t n, int32_t size,
                          std::vector<std::string>* out) {
    // size counts the terminating NUL, as for a C buffer: size 5 keeps at most 4 bytes of a text,
    // and size 1 gives empty strings.
    if (n <= 0 || size > XLCOL_TEXT_MAX || size < 1) return 1;
    xlk_sheet* sh = xls_sheet_get(h, s);
    if (!sh) return 1;
    // Done after the checks, so a failed call leaves the caller's vector as it was. Rows that show
    // nothing stay empty strings.
    out->assign((size_t)n, std::string());
    // One buffer serves all rows; xls_cell_text empties it at the start of each call, so nothing
    // carries over from the row before.
    std::vector<char> buf((size_t)XLCOL_TEXT_MAX + 1);
    for (int32_t i = 0; i < n; ++i) {
        xls_cell_text(xls_book(h), sh, row + i, col, buf.data(), buf.size());
        size_t len = std::strlen(buf.data());
        if (len > (size_t)size - 1) len = (size_t)size - 1;
        (*out)[(size_t)i].assign(buf.data(), len);
    }
    return 0;
}

// Writes seven numbers a row, one row after another: year, month, day, hour, minute, second,
// millisecond. Row i starts at out[i * 7], so out must hold n * 7 values. A row that is no number,
// or whose date cannot be unpacked, keeps seven missing values.
int32_t xls_read_date_parts_col(int32_t h, int32_t s, int32_t row, int32_t col, int32_t n, double* out) {
    if (n <= 0) return 1;
    xlcol_fill(out, (int64_t)n * 7, MV_SYS);
    xlk_sheet* sh = xls_sheet_get(h, s);
    if (!sh) return 1;
    const xlk_book* b = xls_book(h);
    for (int32_t i = 0; i < n; ++i) {
        const xlk_cell* c = sh->cell(row + i, col);
        if (!c || c->type != XLK_CELL_NUMBER || !c->fmt) continue;
        int32_t p[7];
        if (c->clock_days) {
            // An ISO date whose serial names a neighbouring day: the parts
            // of the moment the text named.
            double ms;
            if (xls_serial_to_clock(sh, &ms, b->date_1904(), row + i, col)) continue;
            xlk_clock_parts(ms, p);
        } else if (!b->date_unpack(c->num, &p[0], &p[1], &p[2], &p[3], &p[4], &p[5], &p[6])) {
            continue;
        }
        // Copied only once all seven parts are known, so a row is never half filled.
        for (int k = 0; k < 7; ++k) out[(int64_t)i * 7 + k] = p[k];
    }
    return 0;
}

int32_t xls_read_date_col(int32_t h, int32_t s, int32_t row, int32_t col, int32_t n, int32_t is1904, double* out) {
    if (n <= 0) return 1;
    xlcol_fill(out, n, MV_SYS);
    xlk_sheet* sh = xls_sheet_get(h, s);
    if (!sh) return 1;
    char fmt[64];
    // The unit is settled once for the whole range, so that all values of the column share it.
    // Strings are ignored here; otherwise one heading among the dates would make it a string
    // column with no date format.
    xls_col_type(xls_book(h), sh, col, row, row + n - 1, 0, 1, fmt);
    const bool daily = std::strncmp(fmt, "%td", 3) == 0;
    for (int32_t i = 0; i < n; ++i) {
        double ms;
        // The day system comes from the caller through is1904, not from the book.
        if (xls_serial_to_clock(sh, &ms, is1904, row + i, col) == 0) out[i] = daily ? ms / XLS_MS_PER_DAY : ms;
    }
    return 0;
}

int32_t xls_read_numfmt_col(int32_t h, int32_t s, int32_t row, int32_t col, int32_t n, int32_t* out) {
    if (n <= 0) return 1;
    std::fill(out, out + n, 0);
    xlk_sheet* sh = xls_sheet_get(h, s);
    if (!sh) return 1;
    for (int32_t i = 0; i < n; ++i) {
        if (sh->cell_type(row + i, col) == XLK_CELL_STRING) {
            // Marks a text cell, so that it can be told from a cell with number format 0.
            out[i] = -1;
            continue;
        }
        const xlk_format* f = sh->cell_format(row + i, col);
        if (!f) break;
        out[i] = f->numfmt;
    }
    return 0;
}

// ---- Column types ----------------------------------------------------------------------------

namespace {

// The used area of a sheet, found once for a run of column queries.
struct xlcol_bounds {
    // last_col is one past the last used column: xlcol_type turns away a col equal to it, and the
    // preview subtracts 1 before using it as a bound.
    int32_t first_row, last_row, first_col, last_col;
};

xlcol_bounds xlcol_used(const xlk_sheet* sheet) {
    return {sheet->first_row(), sheet->last_row(), sheet->first_col(), sheet->last_col()};
}

// The display format and date kind of a number format, remembered for the
// last id asked: a column's cells mostly share one.
struct xlcol_numfmt_memo {
    // disp and kind belong to the id asked last, so get() has to run before disp is read. The id
    // starts at -1, which makes the first request for a real format do the lookup.
    const xlk_book* book;
    int32_t id = -1;
    int32_t kind = 0;
    char disp[64] = "";
    int32_t get(int32_t numfmt) {
        if (numfmt != id) {
            kind = xls_numfmt_to_display(book, numfmt, disp);
            id = numfmt;
        }
        return kind;
    }
};

// The longest text the cells of rows row_first..row_last of a column show,
// each counted to its first NUL and at most XLCOL_TEXT_MAX bytes.
int64_t xlcol_longest(const xlk_book* book, const xlk_sheet* sheet, int32_t col, int32_t row_first,
                      int32_t row_last) {
    int64_t longest = 0;
    std::vector<char> text;
    // The counter is 64-bit so that ++r cannot overflow when row_last is the largest int32_t.
    for (int64_t r = row_first; r <= row_last; ++r) {
        const xlk_cell* cell = sheet->cell((int32_t)r, col);
        int64_t len;
        if (cell && cell->type == XLK_CELL_STRING) {
            const std::string& t = book->text(cell->str);
            // Measures the stored text directly instead of copying it out. Stopping at a NUL gives
            // the length that a caller of xls_cell_text would find with strlen.
            len = (int64_t)strnlen(t.data(), std::min<size_t>(t.size(), XLCOL_TEXT_MAX));
        } else if (cell && (cell->type == XLK_CELL_NUMBER || cell->type == XLK_CELL_BOOLEAN)) {
            // Made for the first number or boolean met, so a column of plain strings never pays
            // for the buffer.
            if (text.empty()) text.resize((size_t)XLCOL_TEXT_MAX + 1);
            xls_cell_text(book, sheet, (int32_t)r, col, text.data(), text.size());
            len = std::min<int64_t>((int64_t)std::strlen(text.data()), XLCOL_TEXT_MAX);
        } else {
            len = 0;  // empty, blank and error cells show nothing
        }
        longest = std::max(longest, len);
    }
    return longest;
}

// The column type as xls_col_type gives it. The kind of column comes first,
// from the cells' types and formats alone: once a non-empty string is seen
// (or all_strings) and strings count, it is a string column whatever
// follows. Only a string column's width needs the texts the cells show,
// and only with widths are they made (without, the width is 1).
uint16_t xlcol_type(const xlk_book* book, const xlk_sheet* sheet, const xlcol_bounds& used, int32_t col,
                    int32_t row_first, int32_t row_last, int32_t all_strings, int32_t ignore_strings, bool widths,
                    char* fmt) {
    fmt[0] = 0;
    // A negative bound stands for the edge of the used area. These defaults must be in place
    // before the test for an empty range below.
    if (row_first < 0) row_first = used.first_row;
    if (row_last < 0) row_last = used.last_row;
    // 65535 says that the column lies outside the used area; fmt is then the empty string.
    if (col < used.first_col || col >= used.last_col) return 65535;
    if (row_first > row_last) {
        std::strcpy(fmt, "%10.0g");
        return ST_DOUBLE;
    }
    bool string_seen = false, number_seen = false, bool_seen = false;
    bool date_seen = false, time_seen = false, datetime_seen = false, any_date = false, differ = false;
    char last[64] = "";
    xlcol_numfmt_memo memo{book};
    for (int64_t r = row_first; r <= row_last; ++r) {
        const xlk_cell* cell = sheet->cell((int32_t)r, col);
        // Stands ahead of the cell's own type, so a string found in one row ends the scan at the
        // next, and all_strings ends it at the first. When strings are ignored the scan runs on,
        // because the numbers and dates still decide the type.
        if (string_seen || all_strings) {
            string_seen = true;
            if (!ignore_strings) break;
        }
        switch (cell ? cell->type : XLK_CELL_EMPTY) {
        case XLK_CELL_NUMBER: {
            number_seen = true;
            const xlk_format* f = cell->fmt;
            // A number without a format counts as a number but says nothing about the display.
            if (!f) break;
            const int32_t kind = memo.get(f->numfmt);
            if (kind == 1) date_seen = true;
            if (kind == 2) time_seen = true;
            if (kind == 3) datetime_seen = true;
            if (kind) any_date = true;
            // Compares with the format of the number before it, and differ is never reset. One
            // change anywhere is enough, even if the column later returns to its first format.
            if (last[0] && std::strcmp(last, memo.disp) != 0) differ = true;
            std::strcpy(last, memo.disp);
            break;
        }
        case XLK_CELL_BOOLEAN:
            bool_seen = true;
            break;
        case XLK_CELL_STRING: {
            const std::string& t = book->text(cell->str);
            // A text that begins with a NUL shows nothing, so it counts as empty and does not make
            // a string column.
            if (!t.empty() && t[0] != 0) string_seen = true;
            break;
        }
        default:
            break;
        }
    }
    if (string_seen && !ignore_strings) {
        // At least 1, so that a column forced to strings whose cells show nothing still gets a
        // valid width.
        const int64_t w = widths ? std::max<int64_t>(xlcol_longest(book, sheet, col, row_first, row_last), 1) : 1;
        if (w > ST_STR_MAX) {
            std::strcpy(fmt, "%9s");
            return ST_STRL;
        }
        // For a string column the type is the width itself: a longest text of 12 bytes gives type
        // 12 and the format %12s.
        std::snprintf(fmt, 57, "%%%ds", (int)w);
        return (uint16_t)w;
    }
    // Dates go before plain numbers, so a column that mixes the two is shown as dates.
    if (any_date) {
        if (differ) {
            // With several formats in the column the widest kind wins. Dates and times together
            // need %tc, times alone a clock format, dates alone %td; two date styles such as
            // %tdnn/dd/CCYY and %tddd-Mon-YY thus end in plain %td.
            std::strcpy(fmt, datetime_seen || (date_seen && time_seen) ? "%tc" : time_seen ? "%tcHH:MM:SS" : "%td");
        } else {
            std::strcpy(fmt, last);
        }
        return ST_DOUBLE;
    }
    if (number_seen) {
        // last is empty when none of the numbers had a format, and the default is taken then too.
        std::strcpy(fmt, differ || !last[0] ? "%10.0g" : last);
        return ST_DOUBLE;
    }
    // Reached only when no number was seen and no string counted, so 0 and 1 are the only values
    // and a byte holds them.
    if (bool_seen) {
        std::strcpy(fmt, "%1.0f");
        return ST_BYTE;
    }
    std::strcpy(fmt, "%10.0g");
    return ST_DOUBLE;
}

}  // namespace

uint16_t xls_col_type(const xlk_book* book, const xlk_sheet* sheet, int32_t col, int32_t row_first, int32_t row_last,
                      int32_t all_strings, int32_t ignore_strings, char* fmt) {
    // Set before the checks, so fmt is a valid empty string on every failing path.
    fmt[0] = 0;
    if (!book || !sheet) return 65535;
    return xlcol_type(book, sheet, xlcol_used(sheet), col, row_first, row_last, all_strings, ignore_strings, true,
                      fmt);
}

int32_t xls_col_type_range(int32_t h, int32_t s, int32_t row_first, int32_t row_last, int32_t col, int32_t all_strings,
                           int32_t ignore_strings, char* fmt) {
    xlk_sheet* sh = xls_sheet_get(h, s);
    // A bad handle or sheet gives -1, which is distinct from the 65535 of a column outside the
    // used area.
    if (!sh) {
        fmt[0] = 0;
        return -1;
    }
    return xls_col_type(xls_book(h), sh, col, row_first, row_last, all_strings, ignore_strings, fmt);
}

// ---- Cell addresses -------------------------------------------------------------------------

char* xls_col_letters(int32_t n, char* buf, size_t size) {
    if (size == 0) return buf;
    if (n < 1) n = 1;
    // Letters have no zero: after Z comes AA, so 1 is taken off before each division. For 28, b is
    // 27: the remainder 1 gives B and b becomes 27 / 26 - 1 = 0, which gives A. The letters come
    // out last first and are reversed to AB.
    int64_t b = (int64_t)n - 1;
    size_t len = 0;
    while (len < size - 1) {
        buf[len++] = (char)('A' + b % 26);
        if (b / 26 == 0) break;
        b = b / 26 - 1;
    }
    buf[len] = 0;
    std::reverse(buf, buf + len);
    return buf;
}

char* xls_cell_label(int32_t col, int32_t row, char* buf) {
    char letters[16];
    xls_col_letters(col, letters, sizeof letters);
    // Writes up to 32 bytes, so buf must have that room. The row is printed as given, with a
    // negative one shown as 0.
    std::snprintf(buf, 32, "%s%d", letters, row < 0 ? 0 : row);
    return buf;
}

// Reads letters and then digits: AB12 gives column 1 * 26 + 2 = 28 and row 12. Other characters
// are passed over, so $AB$12 reads the same. Letters after a digit, a digit before any letter or a
// missing part fail, and then *col and *row are left alone.
int32_t xls_parse_label(const char* text, int32_t* col, int32_t* row) {
    if (!text) return 1;
    int64_t c = 0, r = 0;
    bool letters = false, digits = false;
    for (const char* p = text; *p; ++p) {
        const char ch = *p;
        if ((ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z')) {
            if (digits) return 1;
            letters = true;
            c = c * 26 + ((ch | 0x20) - 'a' + 1);
            // Tested after every letter, so c is within int32_t before the next multiplication and
            // the 64-bit value cannot overflow.
            if (c > INT32_MAX) return 1;
        } else if (ch >= '0' && ch <= '9') {
            if (!letters) return 1;
            digits = true;
            r = r * 10 + (ch - '0');
            if (r > INT32_MAX) return 1;
        }
    }
    if (!letters || !digits) return 1;
    *col = (int32_t)c;
    *row = (int32_t)r;
    return 0;
}

int32_t xls_parse_col_letters(const char* text, int32_t* col) {
    if (!text || !*text) return 1;
    int64_t c = 0;
    for (const char* p = text; *p; ++p) {
        const char ch = *p;
        // Stricter than xls_parse_label: here any character that is no letter fails, a $ included.
        if (!((ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z'))) return 1;
        c = c * 26 + ((ch | 0x20) - 'a');
        c += 1;
        if (c > INT32_MAX) return 1;
    }
    *col = (int32_t)c;
    return 0;
}

// ---- Variable names --------------------------------------------------------------------------

int32_t xls_row_varnames(const xlk_book* book, const xlk_sheet* sheet, int32_t row, int32_t col_first,
                         int32_t col_last, char (*slots)[XLS_NAME_SLOT], int32_t n) {
    if (!book || !sheet) return 1;
    // Measured on the columns asked for, before they are cut to the used area, and in 64 bits so
    // that extreme bounds cannot overflow.
    if ((int64_t)n < (int64_t)col_last - col_first + 1) return 1;
    // All n slots are emptied first. Those beyond the last column found stay empty, and so does
    // the whole array when the row is outside the used area.
    for (int32_t i = 0; i < n; ++i) slots[i][0] = 0;
    // Slot 0 belongs to the first column left after this cut, not to the col_first passed in. A
    // caller that matches slots to columns has to cut its range the same way first, as the preview
    // does.
    col_first = std::max(col_first, sheet->first_col());
    col_last = std::min(col_last, sheet->last_col());
    if (row < sheet->first_row() || row > sheet->last_row()) return 1;
    std::vector<xlcol_entry> e;
    for (int32_t c = col_first; c <= col_last; ++c) {
        std::string name;
        if (sheet->cell_type(row, c) == XLK_CELL_STRING) {
            char text[XLS_NAME_SLOT];
            // 129 bytes hold 32 UTF-8 characters of up to four bytes each and the NUL, so the cut
            // to 32 characters below always has enough text to work on.
            xls_cell_text(book, sheet, row, c, text, 129);
            xlcol_cut_chars(text, 32);
            if (io_make_varname(text, true) == 1 && !std::strchr(text, ' ') && !xlcol_reserved(text)) name = text;
        }
        // Cells that are no strings, and texts that make no usable name, fall back to the column's
        // letters.
        if (name.empty()) name = xlcol_letters(c + 1);
        e.push_back({c, name});
    }
    // Repeated names are settled in two rounds. A repeat first gives way to its column's letters,
    // but those may be taken: with id, id and B in columns A to C, column B turns into B and meets
    // the B of column C. The second sort finds that, and then all columns get their letters, which
    // cannot collide.
    xlcol_sort(e);
    for (size_t i = 1; i < e.size(); ++i)
        if (e[i].name == e[i - 1].name) e[i].name = xlcol_letters(e[i].col + 1);
    xlcol_sort(e);
    int32_t rc = 0;
    for (size_t i = 1; i < e.size(); ++i)
        if (e[i].name == e[i - 1].name) rc = 1;
    if (rc)
        for (xlcol_entry& x : e) x.name = xlcol_letters(x.col + 1);
    // The sorts by name lost the sheet's order, which the slots need.
    std::sort(e.begin(), e.end(), [](const xlcol_entry& a, const xlcol_entry& b) { return a.col < b.col; });
    for (size_t i = 0; i < e.size() && i < (size_t)n; ++i)
        std::snprintf(slots[i], XLS_NAME_SLOT, "%s", e[i].name.c_str());
    // 1 here means that the names of the row could not be kept; the slots are filled with letters
    // all the same.
    return rc;
}

int32_t xls_row_varnames_get(int32_t h, int32_t s, int32_t row, int32_t col_first, int32_t col_last,
                             char (*slots)[XLS_NAME_SLOT], int32_t n) {
    xlk_sheet* sh = xls_sheet_get(h, s);
    if (!sh) return 1;
    return xls_row_varnames(xls_book(h), sh, row, col_first, col_last, slots, n);
}

int32_t xls_row_names_ok_obj(const xlk_book* book, const xlk_sheet* sheet, int32_t row, int32_t col_first,
                             int32_t col_last) {
    if (!book || !sheet) return 0;
    col_first = std::max(col_first, sheet->first_col());
    // last_col is one past the end, so the last column that can hold a name is one before it.
    col_last = std::min(col_last, sheet->last_col() - 1);
    const int64_t n = std::max<int64_t>((int64_t)col_last - col_first + 1, 0);
    std::unique_ptr<char[][XLS_NAME_SLOT]> work(new (std::nothrow) char[n ? n : 1][XLS_NAME_SLOT]);
    if (!work) return 0;  // without memory the names cannot be vouched for
    // The names are made only for the return code and thrown away: 1 when the row gives distinct
    // names, 0 when it does not or lies outside the used area.
    return xls_row_varnames(book, sheet, row, col_first, col_last, work.get(), (int32_t)n) == 0 ? 1 : 0;
}

int32_t xls_row_names_ok(int32_t h, int32_t s, int32_t row, int32_t col_first, int32_t col_last) {
    xlk_sheet* sh = xls_sheet_get(h, s);
    if (!sh) return 0;
    return xls_row_names_ok_obj(xls_book(h), sh, row, col_first, col_last);
}

// ---- The preview dataset ------------------------------------------------------------------------

int32_t xls_sheet_preview(const xlk_book* book, const xlk_sheet* sheet, int32_t row_first, int32_t row_last,
                          int32_t max_obs, int32_t col_first, int32_t col_last, dsadf* ds, int32_t all_strings,
                          int32_t ignore_strings, int32_t names_first) {
    if (!book || !sheet || !ds) return 1;
    // The dataset is emptied before it is built, so its old contents are gone even if a later step
    // fails. A failure part way leaves what was added until then.
    ds_trunc_vars(ds, 0, 0);
    ds_trunc_obs(ds, 0);
    const xlcol_bounds used = xlcol_used(sheet);
    col_first = std::max(col_first, used.first_col);
    col_last = std::min(col_last, used.last_col - 1);
    row_first = std::max(row_first, used.first_row);
    row_last = std::min(row_last, used.last_row - 1);
    const int64_t ncols = std::max<int64_t>((int64_t)col_last - col_first + 1, 0);
    std::unique_ptr<char[][XLS_NAME_SLOT]> names(new (std::nothrow) char[ncols ? ncols : 1][XLS_NAME_SLOT]);
    if (!names) return 1;
    // The return code is not needed: after a collision the slots hold letters, and after any other
    // failure they are empty and the loop below supplies the letters.
    if (ncols) xls_row_varnames(book, sheet, row_first, col_first, col_last, names.get(), (int32_t)ncols);
    const int32_t data_first = names_first ? row_first + 1 : row_first;
    // With used rows 0 to 99, names in the first and max_obs 50, the data start at row 1, 99 rows
    // are left and 50 are taken. A sheet with just the names row gives 0, never a negative count.
    const int64_t nobs = std::max<int64_t>(std::min<int64_t>(max_obs, (int64_t)row_last - data_first + 1), 0);
    if (ds_add_obs(ds, nobs, 1) != 0) return 1;
    if (ds_add_var(ds, ST_LONG, "_n", "%15.0g") != 0) return 1;
    // K is the number of variables, so right after ds_add_var it is also the number of the new
    // one. It has to be read again after each addition.
    uint32_t v = ds->var.K;
    // _n shows the row as the sheet numbers it, from 1: with names in the first row the first
    // observation shows 2.
    for (int64_t i = 0; i < nobs; ++i) ds_set_num(ds, v, (uint32_t)i + 1, (double)(data_first + i + 1));
    std::vector<char> text(2046);
    for (int64_t k = 0; k < ncols; ++k) {
        const int32_t c = col_first + (int32_t)k;
        std::string name = names_first && names[(size_t)k][0] ? std::string(names[(size_t)k]) : xlcol_letters(c + 1);
        char fmt[64];
        // Only the column's kind and display format matter here: every
        // string column shows as %200s. The kind comes from the rows the
        // preview holds, so a sparse sheet whose used area reaches its last
        // row and column costs what its first rows cost.
        const uint16_t type = xlcol_type(book, sheet, used, c, data_first, data_first + (int32_t)nobs - 1,
                                         all_strings, ignore_strings, false, fmt);
        // Types up to ST_STRL are strings. The type's own width is 1 here, because no widths were
        // asked for, and is replaced by 200.
        if (type <= ST_STRL) {
            if (ds_add_var(ds, 200, name.c_str(), "%200s") != 0) return 1;
            v = ds->var.K;
            for (int64_t i = 0; i < nobs; ++i) {
                xls_cell_text(book, sheet, data_first + (int32_t)i, c, text.data(), text.size());
                // A text over 200 bytes keeps its first 196 and gets three dots, 199 in all, which
                // fits the variable.
                if (std::strlen(text.data()) > 200) std::strcpy(text.data() + 196, "...");
                ds_put_str(ds, v, (uint32_t)i + 1, text.data());
            }
        } else {
            // The one format found for the column is also handed to xls_cell_value, so all its
            // dates come in the unit the variable displays, whatever the formats of the single
            // cells.
            if (ds_add_var(ds, type, name.c_str(), fmt) != 0) return 1;
            v = ds->var.K;
            for (int64_t i = 0; i < nobs; ++i)
                ds_set_num(ds, v, (uint32_t)i + 1, xls_cell_value(book, sheet, data_first + (int32_t)i, c, fmt));
        }
    }
    return 0;
}
