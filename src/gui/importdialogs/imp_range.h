// The workbook dialog's cell ranges without widgets: the range field read
// as four numbers, the text a sheet's used area gives it, and the checks of
// the cell-range sheet's four fields.
#pragma once
#include <cstdint>
#include <string>

// Corners of a range, columns and rows from 1, both inclusive.
struct imp_cell_area {
    int32_t col1 = 0, row1 = 0, col2 = 0, row2 = 0;
    bool operator==(const imp_cell_area&) const = default;
};

// The range field's text: the cell names before and after the first colon
// (the lower-right one only when at least two characters follow the colon;
// no colon, no names). A corner missing or not a cell name takes the used
// area's corner.
imp_cell_area imp_range_read(const char* text, const imp_cell_area& used);
// "A1:F120".
std::string imp_range_text(const imp_cell_area& a);

// The four fields of the cell-range sheet (column letters and row numbers).
struct imp_range_fields {
    std::string col1, row1, col2, row2;
};
// The first check the fields fail, in the sheet's order: key is the alert's
// message; with info_key set, the informative text is info_key filled with
// arg1 and arg2, else the message itself is key filled with arg1.
struct imp_range_fault {
    const char* key = nullptr;
    const char* info_key = nullptr;
    std::string arg1, arg2;
};
// Null key when the fields give a range inside the bounds (the sheet's used
// area); *out then holds it.
imp_range_fault imp_range_check(const imp_range_fields& f, const imp_cell_area& bounds, imp_cell_area* out);
