// The PDF document store, tables: grids of cells (text, an image, a
// paragraph or another table in each, with alignment, font, colours,
// margins and borders, merged into spans) kept in memory by handle until
// released. The store keeps the span bookkeeping and the borders shared by
// neighbouring cells; the builder's layout writes its computed values
// (positions, heights, row records, per-cell layout fields) back into the
// table, and the store keeps them without reading them.
//
// Cells are named two ways: the functions behind the user's calls take row
// and column from 1, the layout's from 0. Every one of them checks the cell
// (and a row, a span's extent) against the table and returns 1 outside it.
// Handles are given as for paragraphs (pdf_store.h), below
// PDF_STORE_TABLE_LIMIT while any is free there. Releasing a table empties
// the cells that held it and leaves its nested tables without a parent.
//
// Engine thread only; no function prints anything.
#pragma once
#include <cstdint>
#include <string>

#include "bridges/pdf/pdf_store.h"

constexpr int32_t PDF_STORE_TABLE_LIMIT = 500;

// What a cell holds.
enum : int32_t {
    PDF_CELL_TEXT = 0,
    PDF_CELL_IMAGE = 1,
    PDF_CELL_TABLE = 2,
    PDF_CELL_PARAGRAPH = 3,
};

// The edge flags of a cell: 0 marks an edge (or the start of a row's
// text) that lies inside a merged block.
enum : int {
    PDF_EDGE_HSTART = 0,
    PDF_EDGE_TOP = 1,
    PDF_EDGE_LEFT = 2,
    PDF_EDGE_RIGHT = 3,
    PDF_EDGE_BOTTOM = 4,
};

// A table's attributes as read back.
struct pdf_store_table_info {
    int32_t rows = 0, columns = 0;
    double total_width = 0, width = 0, height = 0, indentation = 0, width_fraction = 1;
    int32_t halign = 0;
    double space_above = 0, space_below = 0, x = 0, y = 0;
    int32_t parent = -1, mark = 0;
};

// A cell's font and text colour as read back (colours as doubles).
struct pdf_store_cell_font_info {
    std::string font_path, font_name;
    int32_t font_kind = 0, font_index = -1;
    double font_size = 0;
    int32_t style = 1;
    double color[3] = {0, 0, 0};
};

// A cell's attributes and layout fields as read back (colours as doubles).
struct pdf_store_cell_info {
    int32_t content_type = 0, halign = 0, valign = 5, rowspan = 1, colspan = 1;
    double margin_top = 2, margin_bottom = 2, margin_left = 2, margin_right = 2;
    double border_left = 1, border_right = 1, border_top = 1, border_bottom = 1;
    double bgcolor[3] = {255, 255, 255};
    double border_color_left[3] = {}, border_color_right[3] = {}, border_color_top[3] = {},
           border_color_bottom[3] = {};
    int32_t content = -1;
    int32_t layout_count = 0, layout_pair[2] = {1, 0};
    double layout_length = 0;
    std::string image_path;
    double layout_point[2] = {0, 0};
    int32_t layout_flag = 1;
    int32_t edge_hstart = 1, edge_top = 1, edge_left = 1, edge_bottom = 1, edge_right = 1;
};

// A new table of rows x columns default cells: its handle, or -4 when
// memory runs out (or for a size below 1).
int32_t pdf_store_table_new(int32_t rows, int32_t columns);
// Adds rows and columns, each cell kept at its row and column and the new
// ones default; cells is the caller's count of cells added, which must be
// the difference of the two grids. The handle; -1 for an unknown table or
// an addition that does not fit; -4 when memory runs out (the table then
// unchanged).
int32_t pdf_store_table_grow(int32_t t, int32_t cells, int32_t rows, int32_t columns);
bool pdf_store_table_exists(int32_t t);

// Table setters: 0, or 1 for an unknown table.
int pdf_store_table_set_widthpercent(int32_t t, double fraction);
int pdf_store_table_set_totalwidth(int32_t t, double points);
int pdf_store_table_set_width(int32_t t, double points);
// The column fractions; 1 as well when count is not the table's columns.
int pdf_store_table_set_columnwidths(int32_t t, int32_t count, const double* fractions);
// Stores the code and the indentation marker: 0 for left, -1 for center,
// -2 for any other code.
int pdf_store_table_set_halignment(int32_t t, int32_t code);
int pdf_store_table_set_indentation(int32_t t, double points);
int pdf_store_table_set_borderwidth(int32_t t, double width);
int pdf_store_table_set_bordercolor(int32_t t, int32_t r, int32_t g, int32_t b);
int pdf_store_table_set_topspacing(int32_t t, double points);
int pdf_store_table_set_bottomspacing(int32_t t, double points);
// Each coordinate stored only when above 0.
int pdf_store_table_set_position(int32_t t, double x, double y);
int pdf_store_table_set_parent(int32_t t, int32_t parent);
int pdf_store_table_set_height(int32_t t, double points);
// The value truncated to an integer (0 for one that has none).
int pdf_store_table_set_mark(int32_t t, double value);
// Row r (from 0): each number given as 0 or more; 1 too for a row outside.
int pdf_store_table_set_row(int32_t t, int32_t r, double a, double b, double c);
// Removes table t (an unknown one: nothing), or every table for a negative
// t.
void pdf_store_table_release(int32_t t);

// Table queries.
void pdf_store_table_dims(int32_t t, int32_t* rows, int32_t* columns);
int pdf_store_table_position(int32_t t, double* x, double* y);
int32_t pdf_store_table_parent(int32_t t);
double pdf_store_table_height(int32_t t);
int32_t pdf_store_table_mark(int32_t t);
int pdf_store_table_row(int32_t t, int32_t r, double* a, double* b, double* c);
double pdf_store_table_colwidth(int32_t t, int32_t c);
int pdf_store_table_get(int32_t t, pdf_store_table_info* out);

// Cells named from 1: 0, or 1 for an unknown table or a cell outside it.
int pdf_store_cell_set_string(int32_t t, int32_t row, int32_t col, const char* text);
int pdf_store_cell_set_image(int32_t t, int32_t row, int32_t col, const char* path);
// Puts table nested into the cell, which becomes its parent. 1, the cell
// unchanged, when nested is unknown, is t itself or holds t.
int pdf_store_cell_set_table(int32_t t, int32_t row, int32_t col, int32_t nested);
int pdf_store_cell_set_paragraph(int32_t t, int32_t row, int32_t col, int32_t paragraph);
// Spans: 0 when done or refused because a cell of the block is covered by
// another span (nothing changes); 1 also for a count below 1 or a block
// that would pass the table's edge.
int pdf_store_cell_set_rowspan(int32_t t, int32_t row, int32_t col, int32_t n);
int pdf_store_cell_set_colspan(int32_t t, int32_t row, int32_t col, int32_t n);
int pdf_store_cell_set_span(int32_t t, int32_t row, int32_t col, int32_t rows, int32_t cols);
int pdf_store_cell_set_halignment(int32_t t, int32_t row, int32_t col, int32_t code);
int pdf_store_cell_set_valignment(int32_t t, int32_t row, int32_t col, int32_t code);
int pdf_store_cell_set_bgcolor(int32_t t, int32_t row, int32_t col, int32_t r, int32_t g, int32_t b);
// Side "all", "top", "left", "bottom", or any other word for right; a
// border is shared with the neighbour on that side.
int pdf_store_cell_set_borderwidth(int32_t t, int32_t row, int32_t col, const char* side, double width);
// Side as for borders; a margin is the cell's own.
int pdf_store_cell_set_margin(int32_t t, int32_t row, int32_t col, const char* side, double width);
int pdf_store_cell_set_font(int32_t t, int32_t row, int32_t col, const char* path, const char* name, int32_t kind,
                            int32_t index, int32_t style);
int pdf_store_cell_set_fontsize(int32_t t, int32_t row, int32_t col, double size);
int pdf_store_cell_set_color(int32_t t, int32_t row, int32_t col, int32_t r, int32_t g, int32_t b);

// Cells named from 0 (the layout's fields): 0, or 1 outside.
int pdf_store_cell_set_flag(int32_t t, int32_t r, int32_t c, int32_t v);
int pdf_store_cell_set_count(int32_t t, int32_t r, int32_t c, int32_t v);
int pdf_store_cell_set_length(int32_t t, int32_t r, int32_t c, double v);
int pdf_store_cell_set_pair(int32_t t, int32_t r, int32_t c, int32_t a, int32_t b);
int pdf_store_cell_set_point(int32_t t, int32_t r, int32_t c, double a, double b);
int pdf_store_cell_set_content(int32_t t, int32_t r, int32_t c, int32_t handle);
// The cell's text, valid until the cell changes; null outside.
const char* pdf_store_cell_text(int32_t t, int32_t r, int32_t c);
int pdf_store_cell_font(int32_t t, int32_t r, int32_t c, pdf_store_cell_font_info* out);
int pdf_store_cell_get(int32_t t, int32_t r, int32_t c, pdf_store_cell_info* out);

// Empties the cells that hold paragraph (what PDF_CELL_PARAGRAPH) or table
// (PDF_CELL_TABLE) handle, every such cell for a negative handle; for a
// table, the tables it was the parent of lose their parent. Called by the
// releases.
void pdf_store_cells_forget(int32_t what, int32_t handle);
// The bytes one cell of a table takes.
size_t pdf_store_cell_bytes();
