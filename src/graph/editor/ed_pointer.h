// The graph editor's pointer: presses, drags, moves and releases over the
// graph while the editor is open. Only clicks, releases and the start of
// real drags reach the editor programs; the rubber band, the drag
// constraints, the grid's cell edges and the cursor stay here, so that
// dragging is smooth. Positions are pixels of the overlay view (origin top
// left, y down).
#pragma once
#include <cstdint>

struct ginfodf;

// Graph units to the overlay's pixels (the window's view bounds).
double gr_ed_x_to_px(const ginfodf* c, double x);
double gr_ed_y_to_px(const ginfodf* c, double y);
double gr_ed_dx_to_px(const ginfodf* c, double dx);
double gr_ed_dy_to_px(const ginfodf* c, double dy);

struct gr_ed_point {
    int32_t x, y;
};

int gr_ed_mouse_down(ginfodf* c, int32_t x, int32_t y, int32_t w, int32_t h, int start_timer, int alt);
int gr_ed_mouse_moved(ginfodf* c, int32_t x, int32_t y, int32_t w, int32_t h, int alt, int shift, int dragged,
                      int32_t threshold);
int gr_ed_mouse_up(ginfodf* c, int32_t x, int32_t y, int32_t w, int32_t h, int alt, int shift);
void gr_ed_update_cursor(ginfodf* c, int32_t x, int32_t y);
void gr_ed_set_cursor(ginfodf* c);
void gr_ed_refresh_overlay(ginfodf* c);
// The user grabbed the end (x, y), graph units, of the selected line.
void gr_ed_grab_end(ginfodf* c, int32_t x, int32_t y);
void gr_ed_load_grid(ginfodf* c);
int gr_ed_in_selection(const ginfodf* c, int32_t x, int32_t y);
gr_ed_point gr_ed_clamp_point(const ginfodf* c, int32_t x, int32_t y, int32_t w, int32_t h);
// Flags: 1 vertical only, 2 horizontal only, 3 whichever is nearer,
// 4 also the diagonals.
void gr_ed_constrain(gr_ed_point* p, gr_ed_point a, int flags);
void gr_ed_invalidate_overlay(ginfodf* c);

struct gr_ed_cell {
    int32_t top, left, bottom, right;
};
// axis 0 rows (pixel y), 1 columns (pixel x).
int32_t gr_ed_grid_below(const ginfodf* c, int32_t v, int axis);
int32_t gr_ed_grid_above(const ginfodf* c, int32_t v, int axis);
gr_ed_cell gr_ed_grid_cell(const ginfodf* c, int32_t x, int32_t y);
// 1 bottom, 2 top, 3 right, 4 left, 5 inside.
int32_t gr_ed_grid_edge(int32_t x, int32_t y, gr_ed_cell cell);
