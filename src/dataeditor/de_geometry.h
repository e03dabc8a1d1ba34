// Where everything of the grid lies: row pitch and column edges, column
// widths in characters, the cell under a point, the scrollers and the
// wheel, the scrolling steps and keeping the current cell in view.
// Units: points for edges, heights and the view; characters for widths;
// 1-based rows and columns for the rest.
#pragma once
#include <cstdint>

struct deGrid;

// Fills col_widths: each tracked column's format width or name (at most 12
// display columns), at least 8, capped by the view's width, plus 2; every
// empty column right of them 10.
void deg_compute_col_widths(deGrid* g);
// The width in characters of a column (its entry, or 10 past the table).
int32_t deg_col_width(const deGrid* g, int64_t col);
// Recomputes the geometry fields from the font metrics and the view.
void deg_layout(deGrid* g);

// Point to visible cell (column, row from 1); false outside the cells.
bool deg_hit_test(const deGrid* g, double x, double y, int32_t* col, int32_t* row);
// The same as an absolute cell.
bool deg_hit_test_abs(const deGrid* g, double x, double y, int32_t* col, int32_t* row);

// One column or row.
void deg_scroll_left(deGrid* g);
void deg_scroll_right(deGrid* g);
void deg_scroll_up(deGrid* g);
void deg_scroll_down(deGrid* g);
// One page, the current cell moving with it when move is set.
void deg_page_up(deGrid* g, bool move);
void deg_page_down(deGrid* g, bool move);
void deg_page_left(deGrid* g, bool move);
void deg_page_right(deGrid* g, bool move);
// A wheel step: ceil of a positive delta, floor of a negative one. True
// when the view moved.
bool deg_wheel(deGrid* g, double dx, double dy);
// The scroller knobs dragged to a value from 0 to 1.
void deg_vknob(deGrid* g, double value);
void deg_hknob(deGrid* g, double value);

struct deg_scroller {
    bool enabled = false;
    double value = 0;
    double knob = 1;
};
deg_scroller deg_vscroller(const deGrid* g);
deg_scroller deg_hscroller(const deGrid* g);

// The smallest left column from which column c shows whole.
int32_t deg_fit_left(const deGrid* g, int32_t c);
// Scrolls so the current cell is fully visible.
void deg_show_current_cell(deGrid* g);
// Moves the current cell one step (DE_LEFT ... DE_DOWN), a selection of
// more than the cell dropping to it, and keeps it in view.
void deg_move(deGrid* g, int32_t direction);
