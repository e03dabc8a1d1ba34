/*
 * Follows the mouse through press, move and release in the graph editor, and turns it into
 * messages to the editor programs, a rubber band and a cursor shape. A press resets the state in c
 * (down_pt, grab_pt, last_pt) and sends its click at once, unless it lands in the selection, where
 * the click waits for a drag or a release. Moves are clamped, constrained and stored as drag_rect
 * for the overlay, and the release queues a ButtonUp. Selections and grid positions are kept in
 * graph units and converted to pixels with the view's current bounds. The grid functions find the
 * cell and the edge nearest to the pointer.
 */
#include "graph/editor/ed_pointer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "graph/gr_ctx.h"
#include "graph/editor/ed_events.h"
#include "graph/editor/ed_state.h"
#include "graph/devices/gdev_view.h"
#include "graph/devices/gdev_window.h"
#include "interp/class/class_node.h"
#include "interp/class/class_path.h"

namespace {

// All four edges stay 0 when the context has no view.
struct ep_bounds {
    double l = 0, t = 0, r = 0, b = 0;
};

ep_bounds ep_view_bounds(const ginfodf* c)
{
    ep_bounds v;
    if (gw_view* view = gw_view_of(const_cast<ginfodf*>(c))) view->bounds(&v.l, &v.t, &v.r, &v.b);
    return v;
}

// The selection box in pixels, corners in either order.
void ep_sel_px(const ginfodf* c, int32_t* x0, int32_t* y0, int32_t* x1, int32_t* y1)
{
    *x0 = static_cast<int32_t>(gr_ed_x_to_px(c, c->ed.sel_x0));
    *y0 = static_cast<int32_t>(gr_ed_y_to_px(c, c->ed.sel_y0));
    *x1 = static_cast<int32_t>(gr_ed_x_to_px(c, c->ed.sel_x1));
    *y1 = static_cast<int32_t>(gr_ed_y_to_px(c, c->ed.sel_y1));
}

void ep_send_waiting_click(ginfodf* c, int32_t w, int32_t h, int alt)
{
    // Cleared before sending, so that the release does not send the click again. The message
    // carries the point of the press, not where the pointer is now.
    c->click_pending = 0;
    gr_ed_send_left_click(c, c->down_pt[0], c->down_pt[1], w, h, alt, 1, gr_ed_echo());
}

// The rubber band from the first corner to the second; the overlay
// redisplays.
int ep_band(ginfodf* c, double x0, double y0, double x1, double y1)
{
    // Stored as an origin and an extent, which is negative when the second corner lies left of or
    // above the first.
    c->drag_rect[0] = x0;
    c->drag_rect[1] = y0;
    c->drag_rect[2] = x1 - x0;
    c->drag_rect[3] = y1 - y0;
    gw_overlay_redisplay(c);
    return 1;
}

// Onto the horizontal or vertical through the grabbed end.
void ep_snap_to_grab(const ginfodf* c, gr_ed_point* p)
{
    // The axis with the larger movement stays free, and a tie keeps the horizontal. With the grab
    // at (100, 50) and the pointer at (130, 60), y goes back to 50.
    if (std::abs(c->grab_pt[1] - p->y) <= std::abs(c->grab_pt[0] - p->x)) p->y = c->grab_pt[1];
    else p->x = c->grab_pt[0];
}

void ep_stop_shift_timer(ginfodf* c)
{
    if (!c->shift_timer) return;
    gw_shift_timer_stop(c);
    c->shift_timer = 0;
}

// The positions of one axis mapped to pixels: rows to y, columns to x.
int32_t ep_grid_px(const ginfodf* c, int axis, size_t i)
{
    const std::vector<int32_t>& g = axis ? c->ed.grid_cols : c->ed.grid_rows;
    return static_cast<int32_t>(axis ? gr_ed_x_to_px(c, g[i]) : gr_ed_y_to_px(c, g[i]));
}

int32_t ep_grid_count(const ginfodf* c, int axis) { return axis ? c->ed.grid_ncols : c->ed.grid_nrows; }

// Finds the position nearest to v strictly below or above it, in pixels, whatever order the array
// has. With positions at 10, 40 and 90 and v = 50 this gives 40 or 90. *out is written only when
// the result is true.
bool ep_grid_find(const ginfodf* c, int32_t v, int axis, bool below, int32_t* out)
{
    bool found = false;
    for (int32_t i = 0; i < ep_grid_count(c, axis); ++i) {
        const int32_t p = ep_grid_px(c, axis, static_cast<size_t>(i));
        if (below ? (p < v && (!found || p > *out)) : (p > v && (!found || p < *out))) {
            *out = p;
            found = true;
        }
    }
    return found;
}

bool ep_grid_exact(const ginfodf* c, int32_t v, int axis)
{
    for (int32_t i = 0; i < ep_grid_count(c, axis); ++i)
        if (ep_grid_px(c, axis, static_cast<size_t>(i)) == v) return true;
    return false;
}

// Loads one class-system array of positions: the elements, then the
// smallest and the largest.
void ep_load_axis(const char* path, std::vector<int32_t>* out, int32_t* count)
{
    cls_key k = cls_find(path);
    if (k == CLS_NULL) return;
    cls_node* a = cls_deref(&k);
    if (!a) return;
    const int32_t n = cls_array_last(k) + 1;  // the last index, from 0
    if (n <= 0) return;
    // Two extra places hold the smallest and the largest, which count leaves out: 100, 500, 300 is
    // stored as 100, 500, 300, 100, 500 with a count of 3.
    std::vector<int32_t> v(static_cast<size_t>(n) + 2);
    int32_t lo = 32000, hi = 0;
    for (int32_t i = 0; i < n; ++i) {
        const double* d = cls_get_double(cls_array_get(k, i));
        // An element without a number counts as position 0, which then also becomes the smallest.
        const int32_t p = d ? static_cast<int32_t>(*d) : 0;
        v[static_cast<size_t>(i)] = p;
        lo = std::min(lo, p);
        hi = std::max(hi, p);
    }
    v[static_cast<size_t>(n)] = lo;
    v[static_cast<size_t>(n) + 1] = hi;
    *out = std::move(v);
    *count = n;
}

}  // namespace

double gr_ed_x_to_px(const ginfodf* c, double x)
{
    const ep_bounds v = ep_view_bounds(c);
    // The 0.5 makes a later cast to integer round to the nearest pixel. With a view from 0 to 401
    // and an xmetric of 4000, x = 1000 gives 100.5 and so pixel 100.
    return v.l + x * (v.r - v.l - 1) / c->regs.xmetric + 0.5;
}
double gr_ed_y_to_px(const ginfodf* c, double y)
{
    const ep_bounds v = ep_view_bounds(c);
    // Graph units grow upwards and pixels downwards, so the height is taken off the bottom edge.
    return v.b - (y * (v.b - v.t - 1) / c->regs.ymetric + 0.5);
}
double gr_ed_dx_to_px(const ginfodf* c, double dx)
{
    const ep_bounds v = ep_view_bounds(c);
    return dx * (v.r - v.l - 1) / c->regs.xmetric + 0.5;
}
double gr_ed_dy_to_px(const ginfodf* c, double dy)
{
    const ep_bounds v = ep_view_bounds(c);
    // A distance has no origin and is not flipped: a positive dy means upwards, and a caller
    // subtracts it from a pixel row.
    return dy * (v.b - v.t - 1) / c->regs.ymetric + 0.5;
}

int gr_ed_in_selection(const ginfodf* c, int32_t x, int32_t y)
{
    if (!c->ed.selected) return 0;
    int32_t x0, y0, x1, y1;
    ep_sel_px(c, &x0, &y0, &x1, &y1);
    // The box edges count as inside, and min and max are needed because the corners can come in
    // either order.
    return x >= std::min(x0, x1) && x <= std::max(x0, x1) && y >= std::min(y0, y1) && y <= std::max(y0, y1);
}

gr_ed_point gr_ed_clamp_point(const ginfodf* c, int32_t x, int32_t y, int32_t w, int32_t h)
{
    int32_t xlo = 0, xhi = w, ylo = 0, yhi = h;
    // When the whole box moves, the limits keep the box inside the view and not just the pointer.
    // For a box from 100 to 200 pressed at 120 in a width of 400, x may run from 20 to 320, where
    // the right edge reaches 400.
    if (c->ed.mode == 1 && c->grab_pt[0] < 0 && c->grab_pt[1] < 0) {
        int32_t x0, y0, x1, y1;
        ep_sel_px(c, &x0, &y0, &x1, &y1);
        const int32_t left = std::min(x0, x1), right = std::max(x0, x1);
        const int32_t top = std::min(y0, y1), bottom = std::max(y0, y1);
        xlo = c->down_pt[0] - left;
        xhi = w - right + c->down_pt[0];
        ylo = c->down_pt[1] - top;
        yhi = h - bottom + c->down_pt[1];
    }
    x = std::max(std::min(x, xhi), xlo);
    y = std::max(std::min(y, yhi), ylo);
    return {x, y};
}

void gr_ed_constrain(gr_ed_point* p, gr_ed_point a, int flags)
{
    // Flag 1 holds x at the anchor and flag 2 holds y; both together hold the axis that moved
    // less, and a tie holds y. The distances are taken before p changes, because the flag 4 step
    // still needs the original ones.
    const int32_t dx = a.x - p->x, dy = a.y - p->y;
    const int32_t adx = std::abs(dx), ady = std::abs(dy);
    if ((flags & 2) && (!(flags & 1) || ady <= adx)) p->y = a.y;
    if ((flags & 1) && (!(flags & 2) || adx < ady)) p->x = a.x;
    if (flags & 4) {
        // Snaps to the vertical, the horizontal or a diagonal. A movement under a quarter of the
        // other one is dropped; otherwise the smaller is made as long as the larger, keeping its
        // direction, so (10, 8) from the anchor (0, 0) becomes (10, 10).
        if (adx < ady / 4) {
            p->x = a.x;
        } else if (ady > adx / 4) {
            const int32_t s = (static_cast<int64_t>(dx) * dy < 0) ? 1 : -1;
            if (adx < ady) p->x = a.x + s * dy;
            else p->y = a.y + s * dx;
        } else {
            p->y = a.y;
        }
    }
}

void gr_ed_invalidate_overlay(ginfodf* c)
{
    if ((c->ed.mode == 1 || c->ed.mode == 2) && c->ed.pending) return;
    gw_overlay_redisplay(c);
}

int gr_ed_mouse_down(ginfodf* c, int32_t x, int32_t y, int32_t w, int32_t h, int start_timer, int alt)
{
    if (!c->editor_on) return 0;
    gedidf& e = c->ed;
    e.dragging = 0;
    // -1 means that no line end is grabbed and that no pointer position is known. This must come
    // before the click is sent, which can run at once, because gr_ed_grab_end sets grab_pt and
    // down_pt.
    c->grab_pt[0] = c->grab_pt[1] = -1;
    c->last_pt[0] = c->last_pt[1] = -1;
    c->down_pt[0] = x;
    c->down_pt[1] = y;
    if (start_timer && (e.mode == 1 || e.mode == 3)) {
        gw_shift_timer_start(c);
        c->shift_timer = 1;
    }
    // A press in the selection may begin a drag, so its click is held back until gr_ed_mouse_moved
    // or gr_ed_mouse_up decides.
    if ((e.mode == 1 || e.mode == 2) && gr_ed_in_selection(c, x, y)) {
        e.pending = 1;
        c->click_pending = 1;
    } else {
        gr_ed_send_left_click(c, x, y, w, h, alt, 1, gr_ed_echo());
    }
    return 1;
}

int gr_ed_mouse_moved(ginfodf* c, int32_t x, int32_t y, int32_t w, int32_t h, int alt, int shift, int dragged,
                      int32_t threshold)
{
    gedidf& e = c->ed;
    gr_ed_point p = gr_ed_clamp_point(c, x, y, w, h);
    // A repeated position is dropped, but a set shift_tick lets one event through, since a
    // different shift value can change the band while the pointer rests.
    if (!c->shift_tick && p.x == c->last_pt[0] && p.y == c->last_pt[1]) return 1;
    c->shift_tick = 0;
    c->last_pt[0] = p.x;
    c->last_pt[1] = p.y;
    if (!dragged) {
        gr_ed_update_cursor(c, p.x, p.y);
        return 0;
    }
    const gr_ed_point down{c->down_pt[0], c->down_pt[1]};
    if (e.mode == 3) {
        e.dragging = 1;
        if (shift) gr_ed_constrain(&p, down, 7);
        // Kind 10 makes the overlay draw the band as a line with handles.
        e.sel_kind = 10;
        return ep_band(c, p.x, p.y, down.x, down.y);
    }
    if (e.mode == 2) {
        if (!e.dragging) {
            // Up to 7 pixels on both axes is still a click; the eighth on either axis starts the
            // drag and sends the waiting click.
            if (std::abs(p.x - down.x) <= 7 && std::abs(p.y - down.y) <= 7) return 1;
            e.dragging = 1;
            if (c->click_pending) ep_send_waiting_click(c, w, h, alt);
            return 1;
        }
        if (e.dragable && !e.grid_rows.empty() && !e.grid_cols.empty()) {
            const gr_ed_cell cell = gr_ed_grid_cell(c, p.x, p.y);
            const int32_t edge = gr_ed_grid_edge(p.x, p.y, cell);
            // ov_grid_drag recorded the cell and edge it last drew, so nothing is redrawn while
            // the pointer stays with the same ones.
            if (cell.top == c->grid_cell[0] && cell.left == c->grid_cell[1] && cell.bottom == c->grid_cell[2] &&
                cell.right == c->grid_cell[3] && edge == c->grid_drag)
                return 1;
        } else {
            gr_ed_invalidate_overlay(c);
        }
        return ep_band(c, p.x, p.y, down.x, down.y);
    }
    if (e.mode == 1) {
        if (!e.dragging) {
            if (std::abs(down.x - p.x) > threshold || std::abs(down.y - p.y) > threshold) {
                e.dragging = 1;
                if (c->click_pending) {
                    // The click goes out before any band is drawn. The overlay draws nothing in
                    // mode 1 while pending is set.
                    e.pending = 1;
                    ep_send_waiting_click(c, w, h, alt);
                    return 1;
                }
            } else {
                // Below the threshold the band stays exactly on the selection.
                p = down;
            }
        }
        if (e.dragable == 0) return 1;
        int flags = 0;
        // A dragable of 2 allows only horizontal movement and 3 only vertical; 1 is free, and with
        // shift it follows the axis that moved more.
        if (e.dragable == 2) flags = 2;
        else if (e.dragable == 3) flags = 1;
        else if (e.dragable == 1 && shift) flags = 3;
        // With a grabbed end, down_pt holds the opposite, fixed end, so the band runs from there
        // to the pointer.
        const bool grabbed = c->grab_pt[0] >= 0 || c->grab_pt[1] >= 0;
        if (grabbed) {
            if (flags) ep_snap_to_grab(c, &p);
            return ep_band(c, p.x, p.y, down.x, down.y);
        }
        gr_ed_constrain(&p, down, flags);
        int32_t x0, y0, x1, y1;
        ep_sel_px(c, &x0, &y0, &x1, &y1);
        // Moves both corners by the pointer's distance from the press: a corner at 100, pressed at
        // 120 and now at 150, is drawn at 130.
        return ep_band(c, x0 - down.x + p.x, y0 - down.y + p.y, x1 - down.x + p.x, y1 - down.y + p.y);
    }
    return ep_band(c, p.x, p.y, down.x, down.y);
}

int gr_ed_mouse_up(ginfodf* c, int32_t x, int32_t y, int32_t w, int32_t h, int alt, int shift)
{
    gedidf& e = c->ed;
    gr_ed_point p = gr_ed_clamp_point(c, x, y, w, h);
    // Stopped before the editor_on test, so that the timer does not go on after the editor is
    // turned off.
    ep_stop_shift_timer(c);
    if (!c->editor_on) return 0;
    const gr_ed_point down{c->down_pt[0], c->down_pt[1]};
    if (e.mode == 3) {
        if (shift) gr_ed_constrain(&p, down, 7);
        gr_ed_invalidate_overlay(c);
    } else if (e.mode == 1 || e.mode == 2) {
        // A press outside the selection has already sent its click, so a release without a drag
        // ends here and sends no ButtonUp.
        if (!c->click_pending && !e.dragging) {
            c->grab_pt[0] = c->grab_pt[1] = -1;
            return 0;
        }
        if (e.mode == 1 && shift) {
            if (c->grab_pt[0] >= 0 || c->grab_pt[1] >= 0) ep_snap_to_grab(c, &p);
            else if (std::abs(down.y - p.y) > std::abs(down.x - p.x)) p.x = down.x;
            else p.y = down.y;
        }
    }
    if (c->click_pending) {
        c->click_pending = 0;
        // The waiting click is sent only when the release, after clamping and shift, falls on the
        // very point of the press.
        if (p.x == down.x && p.y == down.y) gr_ed_send_left_click(c, down.x, down.y, w, h, alt, 1, gr_ed_echo());
    }
    // Queued, not run at once, so a busy engine does not lose it.
    gr_ed_send_button_up(c, p.x, p.y, w, h, 0, gr_ed_echo());
    // In the other modes dragging stays set here; the next press clears it.
    if (e.mode == 3) e.dragging = 0;
    c->grab_pt[0] = c->grab_pt[1] = -1;
    return 1;
}

void gr_ed_set_cursor(ginfodf* c)
{
    const gedidf& e = c->ed;
    int cur = GW_CURSOR_ARROW;
    // The first match wins: busy comes before the mode, and the mode before a drag.
    if (e.busy) cur = GW_CURSOR_WATCH;
    else if (e.mode == 3 || e.mode == 6) cur = GW_CURSOR_CROSSHAIR;
    else if (e.mode == 4) cur = GW_CURSOR_IBEAM;
    else if (e.dragging && e.selected && !e.pending) cur = GW_CURSOR_MOVE;
    gw_set_cursor(c, cur);
}

void gr_ed_update_cursor(ginfodf* c, int32_t x, int32_t y)
{
    const gedidf& e = c->ed;
    if (e.busy) {
        gw_set_cursor(c, GW_CURSOR_WATCH);
        return;
    }
    if (e.mode == 3 || e.mode == 4 || e.mode == 6 || e.dragging || !e.selected || !gr_ed_in_selection(c, x, y) ||
        e.dragable == 0 || e.pending) {
        gr_ed_set_cursor(c);
        return;
    }
    if (e.sel_kind == 1 || e.sel_kind == 10) {
        int32_t x0, y0, x1, y1;
        ep_sel_px(c, &x0, &y0, &x1, &y1);
        // When the corners share an x or a y the box is itself the line, and the test against the
        // selection was enough.
        if (x0 != x1 && y0 != y1) {
            const double m = static_cast<double>(y0 - y1) / (x0 - x1);
            const double k = y0 - x0 * m;
            bool on;
            // The pointer must be within a pixel of the line. From (0, 0) to (100, 50) the slope
            // is 0.5, so at x = 31 the line is at 15.5 and rows 15 and 16 match. Above slope 1 it
            // is solved for x, as one column there spans several rows.
            if (m <= 1) {
                const double v = x * m + k;
                on = y == std::floor(v) || y == std::ceil(v);
            } else {
                const double v = (y - k) / m;
                on = x == std::floor(v) || x == std::ceil(v);
            }
            if (!on) {
                gr_ed_set_cursor(c);
                return;
            }
        }
    }
    gw_set_cursor(c, GW_CURSOR_MOVE);
}

void gr_ed_refresh_overlay(ginfodf* c)
{
    gw_overlay_redisplay(c);
    int32_t x, y;
    // x and y have no value unless the call gives true.
    if (gw_mouse_position(c, &x, &y)) gr_ed_update_cursor(c, x, y);
}

void gr_ed_grab_end(ginfodf* c, int32_t x, int32_t y)
{
    const gedidf& e = c->ed;
    auto px = [c](int32_t gx, int32_t gy, int32_t* out) {
        out[0] = static_cast<int32_t>(gr_ed_x_to_px(c, gx));
        out[1] = static_cast<int32_t>(gr_ed_y_to_px(c, gy));
    };
    // x and y are graph units and must equal a corner of the selection exactly; otherwise nothing
    // is changed. The opposite corner replaces the press point as the anchor of the band.
    if (x == e.sel_x0 && y == e.sel_y0) {
        px(e.sel_x1, e.sel_y1, c->down_pt);
        px(e.sel_x0, e.sel_y0, c->grab_pt);
    } else if (x == e.sel_x1 && y == e.sel_y1) {
        px(e.sel_x0, e.sel_y0, c->down_pt);
        px(e.sel_x1, e.sel_y1, c->grab_pt);
    }
}

void gr_ed_load_grid(ginfodf* c)
{
    gedidf& e = c->ed;
    c->grid_drag = 0;
    // No cell has these values, so the first drag over the new grid is drawn.
    for (int16_t& v : c->grid_cell) v = -1;
    // Emptied first because ep_load_axis leaves its output alone when an array is missing, and an
    // empty vector is how the drawing and dragging code sees that there is no grid.
    std::vector<int32_t>().swap(e.grid_rows);
    std::vector<int32_t>().swap(e.grid_cols);
    e.grid_nrows = e.grid_ncols = 0;
    ep_load_axis("._Gr_Global.grid_rowpos", &e.grid_rows, &e.grid_nrows);
    ep_load_axis("._Gr_Global.grid_colpos", &e.grid_cols, &e.grid_ncols);
}

int32_t gr_ed_grid_below(const ginfodf* c, int32_t v, int axis)
{
    int32_t out;
    // Outside the grid the nearest position on the other side is used: with 10 and 40, v = 5 gives
    // 10 here and from gr_ed_grid_above too. Without positions v comes back.
    if (ep_grid_find(c, v, axis, true, &out)) return out;
    if (ep_grid_find(c, v, axis, false, &out)) return out;
    return v;
}

int32_t gr_ed_grid_above(const ginfodf* c, int32_t v, int axis)
{
    int32_t out;
    if (ep_grid_find(c, v, axis, false, &out)) return out;
    if (ep_grid_find(c, v, axis, true, &out)) return out;
    return v;
}

gr_ed_cell gr_ed_grid_cell(const ginfodf* c, int32_t x, int32_t y)
{
    gr_ed_cell cell;
    // A pointer exactly on a grid line gives a cell of no height, which gr_ed_grid_edge takes as
    // that line.
    if (ep_grid_exact(c, y, 0)) cell.top = cell.bottom = y;
    else {
        cell.top = gr_ed_grid_below(c, y, 0);
        cell.bottom = gr_ed_grid_above(c, y, 0);
    }
    if (ep_grid_exact(c, x, 1)) cell.left = cell.right = x;
    else {
        cell.left = gr_ed_grid_below(c, x, 1);
        cell.right = gr_ed_grid_above(c, x, 1);
    }
    return cell;
}

int32_t gr_ed_grid_edge(int32_t x, int32_t y, gr_ed_cell cell)
{
    const int32_t H = cell.bottom - cell.top, W = cell.right - cell.left, M = std::max(H, W);
    int32_t code, best;
    const int32_t db = std::abs(cell.bottom - y);
    // An edge counts only within a quarter of the cell's size, and a later one must be strictly
    // nearer than the best so far. In a cell 100 wide and 40 high, the point (50, 35) is 5 from
    // the bottom and gives 1, (2, 35) gives 4 and the middle gives 5. A cell without height gives
    // 1 at first, and one without width gives 4.
    if ((db < M && db < H / 4) || cell.top == cell.bottom) {
        code = 1;
        best = db;
    } else {
        code = 5;
        best = M;
    }
    const int32_t dt = std::abs(cell.top - y);
    if (dt < best && dt < H / 4) {
        code = 2;
        best = dt;
    }
    const int32_t dl = std::abs(cell.left - x);
    if ((dl < best && dl < W / 4) || cell.left == cell.right) {
        code = 4;
        best = dl;
    }
    const int32_t dr = std::abs(cell.right - x);
    if (dr < best && dr < W / 4) code = 3;
    return code;
}
