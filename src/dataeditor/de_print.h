// How the grid falls onto printed pages (rows per page, columns packed into
// column pages, titles fitted to a page) and the texts the grid sends to
// the Data Editor's location field: the current cell as "name[obs]" or the
// selection's size, and the parse of a typed location.
//
// Every print operation answers 0 (false, nothing) for a missing record or
// one being created. Widths on a page are in characters: a page w points
// wide offers D = int(w / char_width) - int(col_edges[0] / char_width).
#pragma once
#include <cstdint>
#include <string>

struct deGrid;

bool deg_print_ready(const deGrid* g);
int64_t deg_print_sel_rows(const deGrid* g);
int32_t deg_print_sel_cols(const deGrid* g);
int64_t deg_print_last_row(const deGrid* g);
int32_t deg_print_rows_per_page(const deGrid* g, double page_h);
int64_t deg_print_row_pages(const deGrid* g, double page_h, bool selection_only);
int32_t deg_print_data_width(const deGrid* g, double page_w);
int32_t deg_print_col_pages(const deGrid* g, double page_w, bool selection_only);
int64_t deg_print_pages(const deGrid* g, double page_h, double page_w, bool selection_only);
// The grid columns of column page `page` (from 1) as "_3_4_5"; false when
// the columns run out before that page.
bool deg_print_page_cols(const deGrid* g, double page_w, int32_t page, std::string* out, bool selection_only);
// Shortens a title to the page's data width: to D - 5 columns and "..."
// (a page under 6 columns: "..." alone).
void deg_print_fit_title(const deGrid* g, double page_w, std::string* text);

// The current cell as "name[obs]" (a new variable's name for an empty
// column), and the selection's size: "1,234R x 2C", "5R", "1C", or the
// location for a single cell.
std::string deg_location_text(const deGrid* g);
std::string deg_selection_text(const deGrid* g);
// Store the text in g->location_text and send it to the window's location
// slot when it changed (never while the grid is being created).
void deg_update_location(deGrid* g);
void deg_update_selection_text(deGrid* g);
// x of a right-aligned observation number in the row stubs.
double deg_stub_text_x(const deGrid* g, int32_t length, int32_t stub_chars);
int32_t deg_cur_format_kind(const deGrid* g);

// A typed location: "price[25]", "price 25", "25", "pri". The variable
// (exact name, else the first whose name begins with the text; 0 none) and
// the observation (0 none).
struct deg_location {
    int32_t var = 0;
    int64_t obs = 0;
};
deg_location deg_parse_location(const std::string& text);
