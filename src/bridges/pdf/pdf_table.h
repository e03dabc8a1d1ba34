// PDF tables: grids of cells kept in the store (pdf_store_table.h), made
// and given their attributes here with the limits the builder accepts, and
// laid out into a document by pdf_add_table: widths fixed, every cell
// measured, rows drawn one after another onto new pages as needed, rows
// taller than the space left cut across pages, nested tables laid out
// inside their cells by the same code.
//
// Table handles are below 500, sizes 1 to 65535 rows and 1 to 50 columns;
// rows and columns count from 1. Every operation returns 0, or 1 for a bad
// handle, name or value; the creating ones return the handle or -1 (other),
// -2 (rows), -3 (columns), -4 (out of memory).
#pragma once
#include <cstdint>

constexpr int32_t PDF_TABLE_MAX_ROWS = 65535;
constexpr int32_t PDF_TABLE_MAX_COLS = 50;

int32_t pdf_table_new(int32_t rows, int32_t cols);
// The table t made at least rows x cols (a new one for a negative t); the
// size reached in *out_rows, *out_cols (not for a new table).
int32_t pdf_table_fit(int32_t t, int32_t rows, int32_t cols, int32_t* out_rows, int32_t* out_cols);
int pdf_table_release(int32_t t);
int pdf_table_set_totalwidth(int32_t t, double width);
int pdf_table_set_widthpercent(int32_t t, double fraction);
int pdf_table_set_columnwidths(int32_t t, int32_t count, const double* fractions);
int pdf_table_set_halignment(int32_t t, const char* name);
int pdf_table_set_indentation(int32_t t, double value);
int pdf_table_set_borderwidth(int32_t t, double width);
int pdf_table_set_bordercolor(int32_t t, int32_t r, int32_t g, int32_t b);
int pdf_table_set_topspacing(int32_t t, double value);
int pdf_table_set_bottomspacing(int32_t t, double value);
int pdf_table_set_cell_string(int32_t t, int32_t row, int32_t col, const char* text);
int pdf_table_set_cell_image(int32_t t, int32_t row, int32_t col, const char* path);
int pdf_table_set_cell_table(int32_t t, int32_t row, int32_t col, int32_t inner);
int pdf_table_set_cell_paragraph(int32_t t, int32_t row, int32_t col, int32_t paragraph);
int pdf_table_set_cell_rowspan(int32_t t, int32_t row, int32_t col, int32_t n);
int pdf_table_set_cell_colspan(int32_t t, int32_t row, int32_t col, int32_t n);
int pdf_table_set_cell_span(int32_t t, int32_t row, int32_t col, int32_t nr, int32_t nc);
int pdf_table_set_cell_halignment(int32_t t, int32_t row, int32_t col, const char* name);
int pdf_table_set_cell_valignment(int32_t t, int32_t row, int32_t col, const char* name);
int pdf_table_set_cell_bgcolor(int32_t t, int32_t row, int32_t col, int32_t r, int32_t g, int32_t b);
int pdf_table_set_cell_borderwidth(int32_t t, int32_t row, int32_t col, const char* side, double width);
int pdf_table_set_cell_margin(int32_t t, int32_t row, int32_t col, const char* side, double value);
int pdf_table_set_cell_font(int32_t t, int32_t row, int32_t col, const char* family, const char* style);
int pdf_table_set_cell_fontsize(int32_t t, int32_t row, int32_t col, double size);
int pdf_table_set_cell_color(int32_t t, int32_t row, int32_t col, int32_t r, int32_t g, int32_t b);

// Lays table t out at document h's cursor.
int pdf_add_table(int32_t h, int32_t t);
