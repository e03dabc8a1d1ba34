// The in-memory workbook model of the spreadsheet kit.
#include "fileio/xl/xl_kit.h"

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <locale.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/events.h"
#include "core/file_stage.h"
#include "core/io_full.h"
#include "core/missing.h"

namespace {

// Both limits are exclusive, with rows and columns counted from 0, so XLK_MAX_ROWS itself is
// already outside. Writers test here before a row is touched, so a bad address does not grow the
// sheet.
bool xlk_cell_in_range(int32_t row, int32_t col) {
    return row >= 0 && row < XLK_MAX_ROWS && col >= 0 && col < XLK_MAX_COLS;
}

// Days from 1970-01-01 of a proleptic Gregorian date (month and day may run
// past their range; the usual era arithmetic takes care of it).
int64_t xlk_days_from_civil(int64_t y, int64_t m, int64_t d) {
    // The year is taken to begin in March, which puts a leap day at its very end. 1 January 1960
    // becomes year 1959: era 4, year 359 of the era, day 306 of the year, and the result is -3653.
    y -= m <= 2;
    // Division in C++ truncates toward zero; the -399 makes it round down, so years before 0 land
    // in the right era and yoe stays within 0 to 399.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    // (153 * k + 2) / 5 gives the days before the k-th month counted from March: 0, 31, 61, 92 and
    // so on, without a table of month lengths.
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 146097 is the number of days in 400 Gregorian years, and 719468 the days from 1 March of
    // year 0 to 1 January 1970.
    return era * 146097 + doe - 719468;
}

// The inverse of xlk_days_from_civil, through the same March-based year. -3653 gives era 4, year
// 359, day 306 and month index 10, which comes back as 1 January 1960.
void xlk_civil_from_days(int64_t z, int32_t* y, int32_t* m, int32_t* d) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    // The three corrections take the leap days out before the division by 365, so the last day of
    // a leap year does not spill into the next year.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    *d = (int32_t)(doy - (153 * mp + 2) / 5 + 1);
    *m = (int32_t)(mp < 10 ? mp + 3 : mp - 9);
    *y = (int32_t)(yoe + era * 400 + (*m <= 2));
}

// The latest serial a workbook holds (31 December 9999 in the 1900 system),
// and the earliest one taken apart (1 January 100).
constexpr double XLK_MAX_SERIAL = 2958466.0;
constexpr double XLK_MIN_SERIAL = -657434.0;

constexpr double XLK_MS_PER_DAY = 86400000.0;

}  // namespace

// Turns a workbook serial into milliseconds from 1 January 1960. That day is serial 21916 in the
// 1900 system and 20454 in the 1904 system; dates before it come out negative.
double xlk_serial_clock(double serial, bool is1904) {
    if (is1904) return (serial - 20454) * XLK_MS_PER_DAY;
    double ms = (serial - 21916) * XLK_MS_PER_DAY;
    // The 1900 system counts a 29 February 1900 that did not exist, so serials below 60 lie one
    // day closer to the later ones than the plain difference says. Serial 1 must give 1 January
    // 1900, not 31 December 1899. Serial 60 has no real day of its own and gives 28 February, the
    // same as 59.
    if (serial > 0 && serial < 60) ms += XLK_MS_PER_DAY;
    return ms;
}

// Gives the same milliseconds from 1960 as xlk_serial_clock. The time parts are simply added, so
// hour 25 runs into the next day. 2 January 1960, 00:00:01.500 gives 86401500.
double xlk_parts_clock(int32_t y, int32_t m, int32_t d, int32_t h, int32_t mi, int32_t s, int32_t ms) {
    const double day = (double)(xlk_days_from_civil(y, m, d) - xlk_days_from_civil(1960, 1, 1));
    return day * XLK_MS_PER_DAY + (double)h * 3600000.0 + (double)mi * 60000.0 + (double)s * 1000.0 + ms;
}

// The inverse of xlk_parts_clock; parts holds year, month, day, hour, minute, second, millisecond
// in that order. Rounding to whole milliseconds comes first, so a carry reaches the seconds and
// even the date. The value must be finite, as llround has no defined result for anything else.
void xlk_clock_parts(double ms, int32_t parts[7]) {
    const int64_t whole = std::llround(ms);
    int64_t day = whole / 86400000, rest = whole % 86400000;
    // The remainder of a negative clock is negative too; borrowing a day turns it into a time of
    // day. -1 gives rest 86399999 on day -1, that is 31 December 1959, 23:59:59.999.
    if (rest < 0) rest += 86400000, day -= 1;
    xlk_civil_from_days(xlk_days_from_civil(1960, 1, 1) + day, &parts[0], &parts[1], &parts[2]);
    parts[3] = (int32_t)(rest / 3600000);
    parts[4] = (int32_t)(rest / 60000 % 60);
    parts[5] = (int32_t)(rest / 1000 % 60);
    parts[6] = (int32_t)(rest % 1000);
}

// ---- Sheets -------------------------------------------------------------------

const xlk_cell* xlk_sheet::cell(int32_t row, int32_t col) const {
    // Null means that nothing is stored at the address, whether it lies outside the rows held or
    // in a gap of its row. The binary search below relies on a row's cells being in ascending
    // column order, which put and append_cell keep. The pointer leads into the row's vector, so a
    // later insertion in that row can make it stale.
    if (row < 0 || col < 0 || (size_t)row >= rows_.size()) return nullptr;
    const std::vector<xlk_cell>& cells = rows_[(size_t)row].cells;
    if (cells.size() == 1) return cells[0].col == (uint32_t)col ? &cells[0] : nullptr;
    auto it = std::lower_bound(cells.begin(), cells.end(), (uint32_t)col,
                               [](const xlk_cell& c, uint32_t k) { return c.col < k; });
    if (it == cells.end() || it->col != (uint32_t)col) return nullptr;
    return &*it;
}

// A cell that was never stored answers XLK_CELL_EMPTY; one that holds just a format is stored and
// answers XLK_CELL_BLANK.
int32_t xlk_sheet::cell_type(int32_t row, int32_t col) const {
    const xlk_cell* c = cell(row, col);
    return c ? c->type : XLK_CELL_EMPTY;
}

double xlk_sheet::read_num(int32_t row, int32_t col, xlk_format** fmt) const {
    // Only numbers and booleans hold a number: any other cell reports no
    // format, which readers take as "no value".
    const xlk_cell* c = cell(row, col);
    const bool has = c && (c->type == XLK_CELL_NUMBER || c->type == XLK_CELL_BOOLEAN);
    if (fmt) *fmt = has ? c->fmt : nullptr;
    return has ? c->num : 0;
}

// Unlike read_num, the format is reported for whatever cell is stored, even when null is returned
// because the cell holds no string. A cell with an empty text returns a pointer to that text, not
// null.
const std::string* xlk_sheet::read_str(int32_t row, int32_t col, xlk_format** fmt) const {
    const xlk_cell* c = cell(row, col);
    if (fmt) *fmt = c ? c->fmt : nullptr;
    if (!c || c->type != XLK_CELL_STRING) return nullptr;
    return &book_->text(c->str);
}

// False stands both for a stored FALSE and for a cell that is no boolean; cell_type tells the two
// apart.
bool xlk_sheet::read_bool(int32_t row, int32_t col, xlk_format** fmt) const {
    const xlk_cell* c = cell(row, col);
    if (fmt) *fmt = c ? c->fmt : nullptr;
    return c && c->type == XLK_CELL_BOOLEAN && c->num != 0;
}

const std::string* xlk_sheet::read_formula(int32_t row, int32_t col) const {
    const xlk_cell* c = cell(row, col);
    // A negative index marks a cell without a formula; otherwise it is a position in this sheet's
    // formulas_.
    if (!c || c->formula < 0) return nullptr;
    return &formulas_[(size_t)c->formula];
}

xlk_format* xlk_sheet::cell_format(int32_t row, int32_t col) const {
    const xlk_cell* c = cell(row, col);
    return c ? c->fmt : nullptr;
}

// Changes the format alone and keeps value and formula. It can create the cell, so formatting an
// untouched address may widen the used area.
bool xlk_sheet::set_cell_format(int32_t row, int32_t col, xlk_format* fmt) {
    xlk_cell* c = put(row, col);
    if (!c) return false;
    if (c->type == XLK_CELL_EMPTY) c->type = XLK_CELL_BLANK;
    c->fmt = fmt;
    return true;
}

// Looks at plain numbers only: a boolean or a string under a date format is not a date. For an id
// with no custom text custom_numfmt gives null, and the id alone then decides.
bool xlk_sheet::is_date(int32_t row, int32_t col) const {
    const xlk_cell* c = cell(row, col);
    if (!c || c->type != XLK_CELL_NUMBER || !c->fmt) return false;
    return xlk_numfmt_is_date(c->fmt->numfmt, book_->custom_numfmt(c->fmt->numfmt));
}

// Grows the sheet down to the row asked for: writing row 9 of an empty sheet makes rows 0 to 9.
// The used area is forgotten even if the caller ends up changing nothing. Growth can move the
// rows, so the pointer must not be kept past the next call.
xlk_row* xlk_sheet::row_for_write(int32_t row) {
    if (row < 0 || row >= XLK_MAX_ROWS) return nullptr;
    used_known_ = false;
    if ((size_t)row >= rows_.size()) rows_.resize((size_t)row + 1);
    return &rows_[(size_t)row];
}

// A new row's cells get the room the row above took: a sheet's rows are
// mostly alike, and the readers fill them cell by cell.
void xlk_sheet::reserve_like_above(int32_t row, std::vector<xlk_cell>& cells) const {
    if (cells.empty() && row > 0) cells.reserve(rows_[(size_t)row - 1].cells.size());
}

// Finds the cell or inserts it at its sorted place. The range check covers the one in
// row_for_write, whose result therefore needs no null test. The returned pointer holds only until
// the row's cells change again.
xlk_cell* xlk_sheet::put(int32_t row, int32_t col) {
    if (!xlk_cell_in_range(row, col)) return nullptr;
    std::vector<xlk_cell>& cells = row_for_write(row)->cells;
    reserve_like_above(row, cells);
    auto it = std::lower_bound(cells.begin(), cells.end(), (uint32_t)col,
                               [](const xlk_cell& c, uint32_t k) { return c.col < k; });
    if (it != cells.end() && it->col == (uint32_t)col) return &*it;
    xlk_cell fresh;
    fresh.col = (uint32_t)col;
    return &*cells.insert(it, fresh);
}

// The quick way for readers that deliver a row from left to right: a column beyond the last one is
// added at the end without a search. A repeated or earlier column goes to put, so the order holds
// and no column is stored twice.
xlk_cell* xlk_sheet::append_cell(int32_t row, int32_t col) {
    if (!xlk_cell_in_range(row, col)) return nullptr;
    std::vector<xlk_cell>& cells = row_for_write(row)->cells;
    if (!cells.empty() && cells.back().col >= (uint32_t)col) return put(row, col);
    reserve_like_above(row, cells);
    cells.emplace_back();
    cells.back().col = (uint32_t)col;
    return &cells.back();
}

// A plain value: whatever formula the cell had is dropped.
xlk_cell* xlk_sheet::put_value(int32_t row, int32_t col, uint8_t type, double num, xlk_format* fmt) {
    // The cell's old text id may stay behind, which does no harm because read_str looks at the
    // type first. clock_days is cleared so that a mark from write_iso_date does not cling to a new
    // value.
    xlk_cell* c = put(row, col);
    if (!c) return nullptr;
    c->type = type;
    c->num = num;
    c->fmt = fmt;
    c->formula = -1;
    c->clock_days = 0;
    return c;
}

bool xlk_sheet::write_num(int32_t row, int32_t col, double v, xlk_format* fmt) {
    return put_value(row, col, XLK_CELL_NUMBER, v, fmt) != nullptr;
}

bool xlk_sheet::write_iso_date(int32_t row, int32_t col, double serial, int8_t clock_days, xlk_format* fmt) {
    xlk_cell* c = put_value(row, col, XLK_CELL_NUMBER, serial, fmt);
    if (!c) return false;
    // Set after put_value, which zeroes it.
    c->clock_days = clock_days;
    return true;
}

bool xlk_sheet::write_str(int32_t row, int32_t col, std::string_view s, xlk_format* fmt) {
    xlk_cell* c = put_value(row, col, XLK_CELL_STRING, 0, fmt);
    if (!c) return false;
    // The cell holds an id, not the characters; equal texts in a book share one id.
    c->str = book_->intern(s);
    return true;
}

// For a caller that has interned the text already. The id must come from this book's intern; it is
// stored unchecked.
bool xlk_sheet::write_text(int32_t row, int32_t col, uint32_t id, xlk_format* fmt) {
    xlk_cell* c = put_value(row, col, XLK_CELL_STRING, 0, fmt);
    if (!c) return false;
    c->str = id;
    return true;
}

// Kept as 1 or 0 in the number field, which lets read_num return booleans as well.
bool xlk_sheet::write_bool(int32_t row, int32_t col, bool v, xlk_format* fmt) {
    return put_value(row, col, XLK_CELL_BOOLEAN, v ? 1 : 0, fmt) != nullptr;
}

bool xlk_sheet::write_blank(int32_t row, int32_t col, xlk_format* fmt) {
    return put_value(row, col, XLK_CELL_BLANK, 0, fmt) != nullptr;
}

// The code lies in the number field, but read_num does not hand it out because the type is
// XLK_CELL_ERROR.
bool xlk_sheet::write_error(int32_t row, int32_t col, int32_t code, xlk_format* fmt) {
    return put_value(row, col, XLK_CELL_ERROR, code, fmt) != nullptr;
}

// Stored as a number cell, with value as its result, plus an index into formulas_. It does not go
// through put_value, which would drop the index and with it the slot to reuse.
bool xlk_sheet::write_formula(int32_t row, int32_t col, const std::string& f, xlk_format* fmt, double value) {
    xlk_cell* c = put(row, col);
    if (!c) return false;
    c->type = XLK_CELL_NUMBER;
    c->num = value;
    c->fmt = fmt;
    c->clock_days = 0;
    // A cell that has a formula already gets the new text in the same slot, so writing it
    // repeatedly does not lengthen formulas_.
    if (c->formula >= 0) {
        formulas_[(size_t)c->formula] = f;
    } else {
        c->formula = (int32_t)formulas_.size();
        formulas_.push_back(f);
    }
    return true;
}

// The used area is asked for again and again (each column read, each
// preview) and costs a walk over every row: it is found once, in one walk,
// and kept until rows or cells change.
const xlk_sheet::used_area& xlk_sheet::used() const {
    // First row and column are inclusive, last ones are one past the end. With only B3 and D5
    // stored the rows are 2 to 5 and the columns 1 to 4. Blank cells count, while rows without
    // cells do not, even if they have a height. Whatever adds or removes cells must set
    // used_known_ to false.
    if (used_known_) return used_;
    used_area u;
    uint32_t first_col = UINT32_MAX, last_col = 0;
    bool any = false;
    for (size_t r = 0; r < rows_.size(); ++r) {
        const std::vector<xlk_cell>& cells = rows_[r].cells;
        if (cells.empty()) continue;
        if (!any) u.first_row = (int32_t)r;
        any = true;
        u.last_row = (int32_t)r + 1;
        // The first and last cell give a row's extent because its cells are in column order.
        first_col = std::min(first_col, cells.front().col);
        last_col = std::max(last_col, cells.back().col + 1);
    }
    u.first_col = first_col == UINT32_MAX ? 0 : (int32_t)first_col;
    u.last_col = (int32_t)last_col;
    used_ = u;
    used_known_ = true;
    return used_;
}

int32_t xlk_sheet::first_row() const { return used().first_row; }
int32_t xlk_sheet::last_row() const { return used().last_row; }
int32_t xlk_sheet::first_col() const { return used().first_col; }
int32_t xlk_sheet::last_col() const { return used().last_col; }

// Bounds are inclusive. The cells are taken out, not blanked, so they read as empty and can shrink
// the used area; rows stay in place with their heights, and merges are kept. A negative last row
// or column clears nothing.
void xlk_sheet::clear(int32_t row_first, int32_t row_last, int32_t col_first, int32_t col_last) {
    used_known_ = false;
    if (row_first < 0) row_first = 0;
    if (col_first < 0) col_first = 0;
    // The 64-bit counter lets row_last be the largest int32_t without the loop running over.
    for (int64_t r = row_first; r <= row_last && (size_t)r < rows_.size(); ++r) {
        std::vector<xlk_cell>& cells = rows_[(size_t)r].cells;
        cells.erase(std::remove_if(cells.begin(), cells.end(),
                                   [&](const xlk_cell& c) {
                                       return c.col >= (uint32_t)col_first && (int64_t)c.col <= col_last;
                                   }),
                    cells.end());
    }
}

// Rows below move up together with their heights and formats. After removing rows 2 to 3, old row
// 4 is row 2 and a merge over rows 5 to 6 covers 3 to 4. A merge that touches the removed rows,
// even partly, is dropped whole.
bool xlk_sheet::remove_rows(int32_t first, int32_t last) {
    if (first < 0 || last < first || last >= XLK_MAX_ROWS) return false;
    used_known_ = false;
    // Rows past the last stored one need no erasing, yet the merges still have to be adjusted:
    // set_merge creates no rows, so a merge can lie below them.
    if ((size_t)first < rows_.size())
        rows_.erase(rows_.begin() + first, rows_.begin() + std::min<size_t>((size_t)last + 1, rows_.size()));
    const int32_t n = last - first + 1;
    std::vector<xlk_merge> kept;
    for (xlk_merge m : merges_) {
        if (m.row_last < first) {
            kept.push_back(m);
        } else if (m.row_first > last) {
            m.row_first -= n;
            m.row_last -= n;
            kept.push_back(m);
        }
    }
    merges_.swap(kept);
    return true;
}

// Works like remove_rows, except that each row has to be edited, since columns exist only as
// numbers in the cells.
bool xlk_sheet::remove_cols(int32_t first, int32_t last) {
    if (first < 0 || last < first || last >= XLK_MAX_COLS) return false;
    used_known_ = false;
    const uint32_t n = (uint32_t)(last - first + 1);
    for (xlk_row& r : rows_) {
        std::vector<xlk_cell>& cells = r.cells;
        cells.erase(std::remove_if(cells.begin(), cells.end(),
                                   [&](const xlk_cell& c) {
                                       return c.col >= (uint32_t)first && c.col <= (uint32_t)last;
                                   }),
                    cells.end());
        // All cells to the right move by the same amount, so the ascending order the searches need
        // survives.
        for (xlk_cell& c : cells)
            if (c.col > (uint32_t)last) c.col -= n;
    }
    std::vector<xlk_merge> kept;
    for (xlk_merge m : merges_) {
        if (m.col_last < first) {
            kept.push_back(m);
        } else if (m.col_first > last) {
            m.col_first -= (int32_t)n;
            m.col_last -= (int32_t)n;
            kept.push_back(m);
        }
    }
    merges_.swap(kept);
    return true;
}

// The address may be any cell of the merge, not just its top left one. set_merge lets no two
// merges overlap, so the first hit is the answer.
bool xlk_sheet::get_merge(int32_t row, int32_t col, xlk_merge* out) const {
    for (const xlk_merge& m : merges_) {
        if (row >= m.row_first && row <= m.row_last && col >= m.col_first && col <= m.col_last) {
            *out = m;
            return true;
        }
    }
    return false;
}

bool xlk_sheet::set_merge(int32_t row_first, int32_t row_last, int32_t col_first, int32_t col_last) {
    if (!xlk_cell_in_range(row_first, col_first) || !xlk_cell_in_range(row_last, col_last) || row_last < row_first ||
        col_last < col_first)
        return false;
    // Two areas overlap when both their row spans and their column spans meet. Sharing one cell is
    // enough to be refused: rows 0 to 2 and rows 2 to 4 of the same column collide.
    for (const xlk_merge& m : merges_)
        if (row_first <= m.row_last && m.row_first <= row_last && col_first <= m.col_last && m.col_first <= col_last)
            return false;
    merges_.push_back({row_first, row_last, col_first, col_last});
    return true;
}

bool xlk_sheet::del_merge(int32_t row, int32_t col) {
    for (size_t i = 0; i < merges_.size(); ++i) {
        const xlk_merge& m = merges_[i];
        if (row >= m.row_first && row <= m.row_last && col >= m.col_first && col <= m.col_last) {
            merges_.erase(merges_.begin() + (ptrdiff_t)i);
            return true;
        }
    }
    return false;
}

// Searched from the newest entry back, so later settings win. After width 12 for columns 0 to 9
// and then 20 for column 3, column 3 gives 20 and column 4 gives 12. An entry with a negative
// width sets none and is passed over.
double xlk_sheet::col_width(int32_t col) const {
    for (auto it = cols_.rbegin(); it != cols_.rend(); ++it)
        if (col >= it->first && col <= it->last && it->width >= 0) return it->width;
    return 8.43;  // the width of a column nothing has set
}

double xlk_sheet::row_height(int32_t row) const {
    if (row >= 0 && (size_t)row < rows_.size() && rows_[(size_t)row].height >= 0) return rows_[(size_t)row].height;
    return 15;  // the height of a row nothing has set
}

// Adds an entry and leaves older ones in place, even if they cover the same columns; the order of
// calls therefore matters to col_width.
bool xlk_sheet::set_col(int32_t first, int32_t last, double width, xlk_format* fmt, bool hidden) {
    if (first < 0 || last < first || last >= XLK_MAX_COLS || !std::isfinite(width)) return false;
    cols_.push_back({first, last, width, fmt, hidden});
    return true;
}

bool xlk_sheet::set_row(int32_t row, double height, xlk_format* fmt, bool hidden) {
    xlk_row* r = row_for_write(row);
    if (!r || !std::isfinite(height)) return false;
    r->height = height;
    r->fmt = fmt;
    r->hidden = hidden;
    return true;
}

// The picture must have been added to the book first; index is what add_picture returned.
bool xlk_sheet::set_picture(int32_t row, int32_t col, int32_t picture, double scale) {
    if (!xlk_cell_in_range(row, col) || !book_->picture(picture)) return false;
    pictures_.push_back({row, col, picture, scale});
    return true;
}

// ---- Books ----------------------------------------------------------------------

xlk_book::xlk_book(bool xlsx) : xlsx_(xlsx) { reset(); }

double xlk_book::number_from_file(double x) {
    const double y = mv_from_outside(x);
    // Counts the numbers that mv_from_outside did not return unchanged. A NaN equals nothing,
    // itself included, so it is counted too.
    if (!(y == x)) ++beyond_range_;
    return y;
}

// Kills every sheet, format and font pointer handed out before. What remains is font 0 and format
// 0, which points to it; other methods use both without testing for them. error_ is left alone.
void xlk_book::reset() {
    active_ = 0;
    beyond_range_ = 0;
    date1904_ = false;
    biff_ = 0;
    next_numfmt_ = XLK_FIRST_CUSTOM_NUMFMT;
    sheets_.clear();
    formats_.clear();
    fonts_.clear();
    numfmts_.clear();
    pictures_.clear();
    strings_.clear();
    text_slots_.clear();
    fonts_.push_back(std::make_unique<xlk_font>());
    formats_.push_back(std::make_unique<xlk_format>());
    formats_[0]->font = fonts_[0].get();
}

// Null for an empty name, one above 124 bytes or one already taken. The sheet is held by a
// unique_ptr, so the pointer stays good while further sheets are added.
xlk_sheet* xlk_book::add_sheet(const std::string& name) {
    if (name.empty() || name.size() > 31 * 4) return nullptr;
    for (const auto& s : sheets_)
        if (s->name() == name) return nullptr;
    sheets_.push_back(std::make_unique<xlk_sheet>(this, name));
    return sheets_.back().get();
}

xlk_sheet* xlk_book::sheet(int32_t i) const {
    if (i < 0 || (size_t)i >= sheets_.size()) return nullptr;
    return sheets_[(size_t)i].get();
}

bool xlk_book::del_sheet(int32_t i) {
    if (i < 0 || (size_t)i >= sheets_.size()) return false;
    sheets_.erase(sheets_.begin() + i);
    // Keeps the active index inside the list: with three sheets and the last one active, deleting
    // any of them makes index 1 active. An emptied book goes back to 0.
    if (active_ >= (int32_t)sheets_.size()) active_ = sheets_.empty() ? 0 : (int32_t)sheets_.size() - 1;
    return true;
}

void xlk_book::set_active_sheet(int32_t i) {
    if (i >= 0 && (size_t)i < sheets_.size()) active_ = i;
}

// A copy shares its model's font, since the font pointer is copied with it. The model may be one
// of this book's formats: growing the list moves the owning pointers, not the formats.
xlk_format* xlk_book::add_format(const xlk_format* model) {
    formats_.push_back(std::make_unique<xlk_format>());
    xlk_format* f = formats_.back().get();
    if (model) {
        *f = *model;
    } else {
        f->font = fonts_[0].get();
    }
    return f;
}

xlk_format* xlk_book::format(int32_t i) const {
    if (i < 0 || (size_t)i >= formats_.size()) return nullptr;
    return formats_[(size_t)i].get();
}

xlk_font* xlk_book::add_font(const xlk_font* model) {
    fonts_.push_back(std::make_unique<xlk_font>());
    if (model) *fonts_.back() = *model;
    return fonts_.back().get();
}

xlk_font* xlk_book::font(int32_t i) const {
    if (i < 0 || (size_t)i >= fonts_.size()) return nullptr;
    return fonts_[(size_t)i].get();
}

// The same text gets the same id again, so repeated calls do not use up ids.
int32_t xlk_book::add_custom_numfmt(const std::string& text) {
    for (const auto& [id, t] : numfmts_)
        if (t == text) return id;
    const int32_t id = next_numfmt_++;
    numfmts_[id] = text;
    return id;
}

const std::string* xlk_book::custom_numfmt(int32_t id) const {
    auto it = numfmts_.find(id);
    return it == numfmts_.end() ? nullptr : &it->second;
}

// Stores a text under an id chosen by the caller, replacing what was there. The counter is moved
// past it so that add_custom_numfmt cannot hand the id out again: after 200 the next new id is at
// least 201.
void xlk_book::set_custom_numfmt(int32_t id, std::string text) {
    numfmts_[id] = std::move(text);
    if (id >= next_numfmt_) next_numfmt_ = id + 1;
}

double xlk_book::date_pack(int32_t y, int32_t m, int32_t d, int32_t h, int32_t mi, int32_t s, int32_t ms) const {
    double days;
    if (date1904_) {
        days = (double)(xlk_days_from_civil(y, m, d) - xlk_days_from_civil(1904, 1, 1));
    } else if (y == 1900 && m == 2 && d == 29) {
        days = 60;  // the day the 1900 system counts although it did not exist
    } else {
        days = (double)(xlk_days_from_civil(y, m, d) - xlk_days_from_civil(1899, 12, 31));
        // From 1 March 1900 on, the serial includes the invented leap day: 28 February is 59, 1
        // March is 60 real days on and becomes 61.
        if (days >= 60) days += 1;
        // Before 1900 as the programs that write such serials count them:
        // from 30 December 1899, which 31 December shares (serial 0).
        else if (days < 1) days = std::min(days + 1, 0.0);
    }
    // The time of day is added forward for negative days too: 29 December 1899, 06:00 is -1 + 0.25
    // = -0.75, and date_unpack reads it back the same way.
    return days + ((double)h * 3600000.0 + (double)mi * 60000.0 + (double)s * 1000.0 + ms) / 86400000.0;
}

bool xlk_book::date_unpack(double serial, int32_t* y, int32_t* m, int32_t* d, int32_t* h, int32_t* mi, int32_t* s,
                           int32_t* ms) const {
    // Serials below 0 reach back to 1 January 100, the first day the
    // program's dates hold.
    if (!std::isfinite(serial) || serial < XLK_MIN_SERIAL || serial >= XLK_MAX_SERIAL) return false;
    // Rounding down, not toward zero, keeps the time of day positive for negative serials: -0.75
    // is day -1 at 06:00.
    int64_t day = (int64_t)std::floor(serial);
    int64_t msec = std::llround((serial - (double)day) * 86400000.0);
    // Rounding can fill up a whole day: 1.9999999999 gives 86400000 ms, which becomes day 2 at
    // midnight, not hour 24.
    if (msec >= 86400000) day += 1, msec -= 86400000;
    if (date1904_) {
        xlk_civil_from_days(xlk_days_from_civil(1904, 1, 1) + day, y, m, d);
    } else if (serial <= 0) {
        // As the programs that write serials before 1900 count them: from
        // 30 December 1899 (xlk_serial_clock).
        xlk_civil_from_days(xlk_days_from_civil(1899, 12, 30) + day, y, m, d);
    } else if (day == 60) {
        *y = 1900, *m = 2, *d = 29;
    } else {
        // Takes the invented leap day out again: 61 becomes 60 days after 31 December 1899, which
        // is 1 March 1900.
        if (day > 60) day -= 1;
        xlk_civil_from_days(xlk_days_from_civil(1899, 12, 31) + day, y, m, d);
    }
    *h = (int32_t)(msec / 3600000);
    *mi = (int32_t)(msec / 60000 % 60);
    *s = (int32_t)(msec / 1000 % 60);
    *ms = (int32_t)(msec % 1000);
    // The outputs are written only on this path; after false they still hold what the caller had
    // in them.
    return true;
}

// Red takes the high byte, so 255, 128, 0 gives 0xFF8000. Just the low eight bits of a part count:
// 256 becomes 0.
int32_t xlk_book::color_pack(int32_t r, int32_t g, int32_t b) {
    return (r & 0xFF) << 16 | (g & 0xFF) << 8 | (b & 0xFF);
}

void xlk_book::color_unpack(int32_t c, int32_t* r, int32_t* g, int32_t* b) {
    *r = c >> 16 & 0xFF;
    *g = c >> 8 & 0xFF;
    *b = c & 0xFF;
}

// Takes over the bytes without looking at them and returns the picture's index from 0, the number
// set_picture expects.
int32_t xlk_book::add_picture(std::string bytes, int32_t type) {
    pictures_.push_back({std::move(bytes), type});
    return (int32_t)pictures_.size() - 1;
}

namespace {
// The picture kind from a file's first bytes: -1 when they name none, -2
// while too few are in to tell (an EMF's mark lies at byte 40).
int32_t picture_kind(const std::string& bytes, bool whole) {
    // Unsigned, because a plain char may be negative and would then never equal 0x89 or 0xFF.
    const auto* p = (const unsigned char*)bytes.data();
    if (bytes.size() < 4) return whole ? -1 : -2;
    if (p[0] == 0x89 && p[1] == 'P' && p[2] == 'N' && p[3] == 'G') return 0;
    if (p[0] == 0xFF && p[1] == 0xD8) return 1;
    if (std::memcmp(p, "GIF8", 4) == 0) return 2;
    if (p[0] == 0xD7 && p[1] == 0xCD && p[2] == 0xC6 && p[3] == 0x9A) return 3;
    if (p[0] == 'B' && p[1] == 'M') return 4;
    // The comparison takes four bytes, so the zero byte after "II*" belongs to the mark.
    if (std::memcmp(p, "II*", 4) == 0 || std::memcmp(p, "MM\0*", 4) == 0) return 6;
    if (bytes.size() <= 44) return whole ? -1 : -2;
    return std::memcmp(p + 40, " EMF", 4) == 0 ? 5 : -1;
}
}  // namespace

int32_t xlk_book::add_picture_file(const char* path) {
    // Through the file door: a FIFO that no one writes, one that moves
    // nothing and an endless stream wait where a Break ends them.
    const int fd = file_open_breakable(path, O_RDONLY);
    if (fd < 0) return -1;
    struct stat st;
    // Opening a directory for reading can succeed, so it has to be refused here.
    bool bad = fstat(fd, &st) != 0 || S_ISDIR(st.st_mode);
    std::string bytes;
    char buf[65536];
    int32_t type = -2;
    while (!bad) {
        const int64_t n = io_read_some(fd, buf, sizeof buf);
        // An interrupted read is tried again unless the user pressed Break; in that case it counts
        // as a failure.
        if (n < 0 && errno == EINTR && !break_flag) continue;
        if (n <= 0) {
            bad = n < 0;
            break;
        }
        bytes.append(buf, (size_t)n);
        // A stream that is no picture is refused at its first bytes, not
        // held whole (an endless one would take memory without limit).
        if (type == -2 && (type = picture_kind(bytes, false)) == -1) bad = true;
    }
    close(fd);
    if (bad) return -1;
    // Asked again with whole set: a file that ended while its kind was still open (-2) now gets a
    // definite -1.
    type = picture_kind(bytes, true);
    if (type < 0) return -1;
    return add_picture(std::move(bytes), type);
}

const xlk_picture* xlk_book::picture(int32_t i) const {
    if (i < 0 || (size_t)i >= pictures_.size()) return nullptr;
    return &pictures_[(size_t)i];
}

// Font 0 is shared by format 0 and by formats added without a model, so the change shows in all of
// them at once.
void xlk_book::set_default_font(const std::string& name, double size) {
    fonts_[0]->name = name;
    fonts_[0]->size = size;
}

// Answers only whether the system knows a locale of that name; it is released at once and the
// program's own locale stays as it was.
bool xlk_book::set_locale(const char* name) {
    locale_t loc = newlocale(LC_ALL_MASK, name, (locale_t)0);
    if (!loc) return false;
    freelocale(loc);
    return true;
}

namespace {

// std::hash promises equal results only within one run, so these values must not be written to a
// file. Different texts may share a hash; intern compares the texts as well.
uint32_t xlk_text_hash(std::string_view s) { return (uint32_t)std::hash<std::string_view>{}(s); }

}  // namespace

void xlk_book::grow_text_slots() {
    // The size starts at 1024 and doubles, so it stays a power of two and hash & mask can take the
    // place of a division.
    std::vector<text_slot> bigger(text_slots_.empty() ? 1024 : text_slots_.size() * 2);
    const size_t mask = bigger.size() - 1;
    for (const text_slot& t : text_slots_) {
        if (!t.id) continue;
        // The hash kept in the slot spares reading the texts again, and as each stored text is
        // there once, looking for a free slot is enough.
        size_t i = t.hash & mask;
        while (bigger[i].id) i = (i + 1) & mask;
        bigger[i] = t;
    }
    text_slots_.swap(bigger);
}

uint32_t xlk_book::intern(std::string_view s) {
    // Kept at most half full, so a probe ends soon at a free slot.
    if ((strings_.size() + 1) * 2 > text_slots_.size()) grow_text_slots();
    // Hash position and mask are worked out after the table may have grown, since growth changes
    // both.
    const uint32_t h = xlk_text_hash(s);
    const size_t mask = text_slots_.size() - 1;
    size_t i = h & mask;
    for (; text_slots_[i].id; i = (i + 1) & mask) {
        const text_slot& t = text_slots_[i];
        // Comparing the hashes first avoids most text comparisons along the probe.
        if (t.hash == h && strings_[t.id - 1] == s) return t.id - 1;
    }
    // Ids run from 0 in order of arrival. The slot holds id + 1, because 0 there marks a free
    // slot.
    const uint32_t id = (uint32_t)strings_.size();
    strings_.emplace_back(s);
    text_slots_[i] = {h, id + 1};
    return id;
}

bool xlk_book::load(const char* path) {
    reset();
    // Needed on its own, as reset does not touch the message.
    error_.clear();
    // Through the door: a FIFO's wait for its writer and for bytes ends on
    // a Break (break_flag is then set for the caller to see).
    const int fd = file_open_breakable(path, O_RDONLY);
    if (fd < 0) {
        error_ = "can't open file";
        return false;
    }
    struct stat st;
    if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        close(fd);
        error_ = "is a directory";
        return false;
    }
    // The .xls reader opens the name itself, where a stream's writer that
    // stalls could not be broken off, and a stream read once cannot be
    // read again: only a regular file is handed to it.
    if (!xlsx_ && fstat(fd, &st) == 0 && !S_ISREG(st.st_mode)) {
        close(fd);
        error_ = "not a regular file; copy the .xls workbook to a file first";
        return false;
    }
    unsigned char magic[4] = {};
    // A file shorter than four bytes matches neither mark and is refused below with the message
    // for its format.
    const int32_t got = io_read_full(fd, magic, 4);
    close(fd);
    // An .xlsx workbook is a ZIP archive and an .xls one an OLE compound file, so the first bytes
    // tell them apart whatever the file is called.
    const bool zip = got == 4 && magic[0] == 'P' && magic[1] == 'K';
    const bool ole = got == 4 && magic[0] == 0xD0 && magic[1] == 0xCF && magic[2] == 0x11 && magic[3] == 0xE0;
    bool ok;
    if (xlsx_) {
        // The comma expression stores the message and yields false, so a wrong mark keeps the
        // reader from being called.
        ok = zip ? xlk_read_xlsx(this, path) : (error_ = "not an .xlsx workbook", false);
    } else {
        ok = ole ? xlk_read_xls(this, path) : (error_ = "not an .xls workbook", false);
    }
    if (!ok) {
        // A reader that fails midway may have filled part of the book. It is emptied, so the
        // caller finds no sheets, just the message.
        std::string keep = error_;
        reset();
        error_ = keep;
    }
    return ok;
}

// Writes .xlsx books only; for others it returns false with a message before the path is touched.
// Message and notes start afresh with each call.
bool xlk_book::save(const char* path) {
    error_.clear();
    notes_ = {};
    if (!xlsx_) {
        error_ = biff_ == 5 ? "BIFF5 workbook: .xls is not written; save the workbook as .xlsx"
                            : ".xls is not written; save the workbook as .xlsx";
        return false;
    }
    return xlk_write_xlsx(this, path, &error_, &notes_);
}

// ---- Number formats ---------------------------------------------------------------

bool xlk_numfmt_is_date(int32_t id, const std::string* text) {
    // Without a text the id must be a built-in one; 14 to 22 and 45 to 47 are the built-in date
    // and time formats.
    if (!text) return (id >= 14 && id <= 22) || (id >= 45 && id <= 47);
    // Looks for a date or time letter that is not literal text. yyyy-mm-dd is a date at its first
    // letter; 0" days" is not, since its letters stand in quotes.
    bool quoted = false;
    for (size_t i = 0; i < text->size(); ++i) {
        const char c = (*text)[i];
        if (c == '"') {
            quoted = !quoted;
        } else if (quoted) {
            continue;
        } else if (c == '\\' || c == '_' || c == '*') {
            // The character after a backslash, underscore or asterisk is literal, padding or fill,
            // so it is skipped and cannot count as a date letter.
            ++i;
        } else if (c == '[') {
            const size_t close = text->find(']', i);
            if (close == std::string::npos) return false;
            // Elapsed times such as [h] or [mm] are recognised by the first character in the
            // brackets. Other brackets are skipped whole, so the d in [Red] does not turn a number
            // into a date.
            const char k = close > i + 1 ? (char)std::tolower((unsigned char)(*text)[i + 1]) : 0;
            if (k == 'h' || k == 'm' || k == 's') return true;
            i = close;
        } else if (std::strchr("dDyYhHmMsS", c)) {
            return true;
        }
    }
    return false;
}
