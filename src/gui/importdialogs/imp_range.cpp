/*
 * Turns a range's text into four corner numbers and back, and tests four typed fields against a
 * sheet's bounds. Reading is lenient: a corner that does not parse keeps the used area's value and
 * nothing is reported. Checking is strict: the first failing test is returned as message keys with
 * their arguments. No state is kept between calls, and reading tests neither order nor bounds, so
 * callers have to limit the result themselves.
 */
#include "gui/importdialogs/imp_range.h"

#include <algorithm>
#include <cstring>

#include "core/numparse.h"
#include "fileio/xl/xl_column.h"

namespace {

constexpr size_t IMR_CELL_MAX = 5291;  // bytes of a corner's text
constexpr size_t IMR_FIELD_MAX = 32;   // bytes read from a field of the range sheet

std::string imr_letters(int32_t col)
{
    char buf[16];
    return xls_col_letters(col, buf, sizeof buf);
}

}  // namespace

imp_cell_area imp_range_read(const char* text, const imp_cell_area& used)
{
    imp_cell_area a = used;
    const char* colon = text ? std::strchr(text, ':') : nullptr;
    if (!colon) return a;
    // A text longer than the limit before the colon is cut, not refused. An empty part, as in
    // ":D10", leaves the used area's upper-left corner in place.
    const std::string upper(text, std::min<size_t>(static_cast<size_t>(colon - text), IMR_CELL_MAX));
    const std::string lower = std::strlen(colon + 1) >= 2 ? std::string(colon + 1) : std::string();
    int32_t c = 0, r = 0;
    // The parser fills c and r, which are copied only on success, so a failed label cannot leave
    // half a corner. With a used area of A1:F120, "B2:D" gives columns 2 to 6 and rows 2 to 120,
    // since one character after the colon is too short.
    if (!upper.empty() && xls_parse_label(upper.c_str(), &c, &r) == 0) {
        a.col1 = c;
        a.row1 = r;
    }
    if (!lower.empty() && xls_parse_label(lower.c_str(), &c, &r) == 0) {
        a.col2 = c;
        a.row2 = r;
    }
    return a;
}

std::string imp_range_text(const imp_cell_area& a)
{
    char ul[32], lr[32];
    xls_cell_label(a.col1, a.row1, ul);
    xls_cell_label(a.col2, a.row2, lr);
    return std::string(ul) + ":" + lr;
}

// The tests form one chain, so the comparisons see only values that have parsed, and the order
// tests come before the bounds tests. Numbers go to a local area first, which leaves *out
// untouched on a fault; out may be null when only the verdict is wanted. Equal corners pass, so a
// single cell is a range.
imp_range_fault imp_range_check(const imp_range_fields& in, const imp_cell_area& bounds, imp_cell_area* out)
{
    // The cut fields serve both parsing and the messages, so an alert quotes just the text that
    // was tested.
    const imp_range_fields f{in.col1.substr(0, IMR_FIELD_MAX), in.row1.substr(0, IMR_FIELD_MAX),
                             in.col2.substr(0, IMR_FIELD_MAX), in.row2.substr(0, IMR_FIELD_MAX)};
    imp_range_fault fault;
    imp_cell_area a;
    if (xls_parse_col_letters(f.col1.c_str(), &a.col1) != 0) {
        fault.key = "IMPORT_WORKBOOK_CELL_RANGE_MSGBOX_UPPER_LEFT_NOT_VALID_COL_FMT";
        fault.arg1 = f.col1;
    } else if (xls_parse_col_letters(f.col2.c_str(), &a.col2) != 0) {
        fault.key = "IMPORT_WORKBOOK_CELL_RANGE_MSGBOX_LOWER_RIGHT_NOT_VALID_COL_FMT";
        fault.arg1 = f.col2;
    } else if (syn_str_to_int(f.row1.c_str(), &a.row1) != 0) {
        fault.key = "IMPORT_WORKBOOK_CELL_RANGE_MSGBOX_UPPER_LEFT_NOT_VALID_ROW_FMT";
        fault.arg1 = f.row1;
    } else if (syn_str_to_int(f.row2.c_str(), &a.row2) != 0) {
        fault.key = "IMPORT_WORKBOOK_CELL_RANGE_MSGBOX_LOWER_RIGHT_NOT_VALID_ROW_FMT";
        fault.arg1 = f.row2;
    } else if (a.col2 < a.col1) {
        fault = {"IMPORT_WORKBOOK_CELL_RANGE_MSGBOX_LEFT_GREATER_THAN_RIGHT",
                 "IMPORT_WORKBOOK_CELL_RANGE_MSGBOX_LEFT_GREATER_THAN_RIGHT_FMT", f.col1, f.col2};
    } else if (a.row2 < a.row1) {
        fault = {"IMPORT_WORKBOOK_CELL_RANGE_MSGBOX_UPPER_GREATER_THAN_LOWER",
                 "IMPORT_WORKBOOK_CELL_RANGE_MSGBOX_UPPER_GREATER_THAN_LOWER_FMT", f.row1, f.row2};
    } else if (a.col1 < bounds.col1 || a.col1 > bounds.col2) {
        fault = {"IMPORT_WORKBOOK_CELL_RANGE_MSGBOX_LEFT_COL_OUT_OF_RANGE",
                 "IMPORT_WORKBOOK_CELL_RANGE_MSGBOX_LEFT_COL_OUT_OF_RANGE_FMT", imr_letters(bounds.col1),
                 imr_letters(bounds.col2)};
    } else if (a.col2 < bounds.col1 || a.col2 > bounds.col2) {
        // Bounds faults quote the permitted limits, not the typed value: with bounds A1:F120 a
        // right column H is 8, above 6, and the arguments are "A" and "F".
        fault = {"IMPORT_WORKBOOK_CELL_RANGE_MSGBOX_RIGHT_COL_OUT_OF_RANGE",
                 "IMPORT_WORKBOOK_CELL_RANGE_MSGBOX_RIGHT_COL_OUT_OF_RANGE_FMT", imr_letters(bounds.col1),
                 imr_letters(bounds.col2)};
    } else if (a.row1 < bounds.row1 || a.row1 > bounds.row2) {
        fault = {"IMPORT_WORKBOOK_CELL_RANGE_MSGBOX_UPPER_ROW_OUT_OF_RANGE",
                 "IMPORT_WORKBOOK_CELL_RANGE_MSGBOX_UPPER_ROW_OUT_OF_RANGE_FMT", std::to_string(bounds.row1),
                 std::to_string(bounds.row2)};
    } else if (a.row2 < bounds.row1 || a.row2 > bounds.row2) {
        fault = {"IMPORT_WORKBOOK_CELL_RANGE_MSGBOX_LOWER_ROW_OUT_OF_RANGE",
                 "IMPORT_WORKBOOK_CELL_RANGE_MSGBOX_LOWER_ROW_OUT_OF_RANGE_FMT", std::to_string(bounds.row1),
                 std::to_string(bounds.row2)};
    } else if (out) {
        *out = a;
    }
    return fault;
}
