/*
 * Draws the editor's marks over a finished graph, choosing their form from the editor mode and the
 * kind of the selected object. gr_ed_paint_overlay picks the corners, from the drag rectangle or
 * from the selection, and gr_ed_draw_overlay sends them to the line, box, cross or grid routine.
 * Crosses come from values cached in c->ed.points, which are read from the serset when the cache
 * is not valid. Painting also writes state: a grid drag records the cell and edge it drew, and
 * gr_ed_mouse_moved compares against them.
 */
#include "graph/editor/ed_overlay.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/missing.h"
#include "graph/gr_ctx.h"
#include "graph/editor/ed_pointer.h"
#include "graph/editor/ed_state.h"
#include "graph/devices/gdev_view.h"
#include "graph/serset/serset_store.h"
#include "numeric/elementary.h"

namespace {

constexpr gw_rgba OV_RED{255, 0, 0, 0.75};

// Every drawing starts so: no anti-aliasing, width 1, red at 0.75.
void ov_begin(gw_view* v, gw_rgba color = OV_RED, double width = 1)
{
    v->set_antialias(false);
    v->set_stroke(color, width);
    v->set_fill(color);
}

void ov_end(gw_view* v) { v->flush(); }

void ov_rect(gw_view* v, double x0, double y0, double x1, double y1) { v->frame_rect(x0, y0, x1 - x0, y1 - y0); }

// Each handle is a 4 by 4 square centred on its end: the end (10, 20) gets the square from (8, 18)
// to (12, 22).
void ov_line_handles(gw_view* v, double x0, double y0, double x1, double y1)
{
    ov_begin(v);
    v->line(x0, y0, x1, y1, 0);
    v->frame_rect(x0 - 2, y0 - 2, 4, 4);
    v->frame_rect(x1 - 2, y1 - 2, 4, 4);
    ov_end(v);
}

// The selection's outline; the graph itself (no period in either name) is
// outlined one pixel inside the view.
void ov_box(const ginfodf* c, gw_view* v, double x0, double y0, double x1, double y1, int skip)
{
    // The corners passed in are replaced here, so a view of 0, 0, 400, 300 gives the outline 1, 1,
    // 399, 299.
    if (!strchr(c->ed.sel_obj, '.') && !strchr(c->ed.br_obj, '.')) {
        double l, t, r, b;
        v->bounds(&l, &t, &r, &b);
        x0 = l + 1, y0 = t + 1, x1 = r - 1, y1 = b - 1;
    }
    if (skip) return;
    ov_begin(v);
    ov_rect(v, x0, y0, x1, y1);
    ov_end(v);
}

// Starts inverted, so that x0 <= x1 holds only after ov_cross has added a point.
struct ov_bounds {
    int32_t x0 = 32000, y0 = 32000, x1 = 0, y1 = 0;
};

// One cross at the data values (vx, vy), moved by the label offset.
void ov_cross(const ginfodf* c, gw_view* v, double vx, double vy, int32_t half, ov_bounds* bb, double ox, double oy)
{
    const gedidf& e = c->ed;
    // On a log axis a value of 0 or less has no logarithm; it becomes missing, and the cross is
    // then left out.
    if (e.xtransform == 2) vx = vx > 0 && vx < MV_SYS ? num_log(vx) : MV_SYS;
    if (e.ytransform == 2) vy = vy > 0 && vy < MV_SYS ? num_log(vy) : MV_SYS;
    if (mv_is_missing(vx) || mv_is_missing(vy)) return;
    // The linear map gives whole graph units, which are then converted to pixels: 2.5 with a slope
    // of 100 and an intercept of 50 gives 300. The offset oy is subtracted below because pixel
    // rows grow downwards while oy counts upwards.
    const double gx = std::trunc(vx * e.pl_xbeta + e.pl_xalpha), gy = std::trunc(vy * e.pl_ybeta + e.pl_yalpha);
    const int32_t X = static_cast<int32_t>(gr_ed_x_to_px(c, gx) + ox);
    const int32_t Y = static_cast<int32_t>(gr_ed_y_to_px(c, gy) - oy);
    v->line(X - half, Y, X + half, Y, 0);
    v->line(X, Y - half, X, Y + half, 0);
    bb->x0 = std::min(bb->x0, X);
    bb->y0 = std::min(bb->y0, Y);
    bb->x1 = std::max(bb->x1, X);
    bb->y1 = std::max(bb->y1, Y);
}

// The offset of a marker label at clock position pv, in pixels.
void ov_label_offset(const ginfodf* c, double pv, double* ox, double* oy)
{
    const gedidf& e = c->ed;
    *ox = *oy = 0;
    // A negative ml_posvar gives every label the same offset, 0 gives none, and a positive one
    // takes the direction from the clock position pv and the distance from ml_dx.
    if (e.ml_posvar < 0) {
        *ox = gr_ed_dx_to_px(c, std::trunc(e.ml_dx));
        *oy = gr_ed_dy_to_px(c, std::trunc(e.ml_dy));
        return;
    }
    if (e.ml_posvar == 0 || mv_is_missing(pv)) return;
    const int32_t p = static_cast<int32_t>(pv);
    if (p == 0) return;
    // Turns the clock hour into steps of 30 degrees, starting at 9 o'clock and running clockwise.
    // Hour 3 gives k = 6, a cosine of -1 and so a shift to the right; hour 12 gives k = 3 and a
    // shift upwards.
    const int32_t k = p <= 8 ? p + 3 : p - 9;
    const double angle = k * M_PI / 6, d = std::trunc(e.ml_dx);
    *ox = -gr_ed_dx_to_px(c, std::cos(angle) * d);
    *oy = gr_ed_dy_to_px(c, std::sin(angle) * d);
}

// Reads the values of the observations the overlay draws (every step-th,
// about 300 in all, or the one selected); a variable the serset does not
// have reads as missing, so that it draws nothing.
bool ov_read_points(gedidf& e)
{
    // The current serset is shared state, so the one found here is put back on both ways out.
    const int32_t was = serset_current_id();
    e.points.v.clear();
    if (e.pl_serset < 0 || serset_select(e.pl_serset) != 0) {
        serset_use_id(was);
        return false;
    }
    const int64_t n = serset_nobs();
    const int32_t nvars = serset_header().k;
    auto get = [&](int32_t var, int64_t i) { return var >= 0 && var < nvars ? serset_get_num(var, i) : MV_SYS; };
    auto one = [&](int64_t i) {
        // Each observation adds the pl_var values and then the position variable. ov_plot_points
        // reads groups of five, as two x, y pairs and a clock position, so this order and length
        // must match it.
        for (int32_t var : e.pl_var) e.points.v.push_back(get(var, i));
        e.points.v.push_back(get(e.ml_posvar, i));
    };
    if (n > 0) {
        // Rounded up to keep the count at 300 or less: 1000 observations give step 4 and 250
        // points, 301 give step 2 and 151.
        const int64_t step = (n + 299) / 300;
        if (e.pl_obs < 0) {
            e.points.v.reserve(static_cast<size_t>(5 * ((n + step - 1) / step)));
            for (int64_t i = 0; i < n; i += step) one(i);
        } else if (e.pl_obs < n) {
            one(e.pl_obs);
        }
    }
    serset_use_id(was);
    // Set even when nothing was read, so an empty result is not read again at each paint. Whatever
    // changes the plot or its data has to clear it.
    e.points.valid = true;
    return true;
}

// Crosses at the selected plot's points; labels moves each cross by its
// label's offset.
void ov_plot_points(ginfodf* c, gw_view* v, int with_box, bool labels)
{
    gedidf& e = c->ed;
    if (!e.points.valid && !ov_read_points(e)) return;
    const std::vector<double>& pts = e.points.v;
    if (pts.empty()) return;
    int32_t half = 4;
    if (!labels) half = std::max(4, static_cast<int32_t>(gr_ed_dx_to_px(c, std::trunc(e.pl_msize))));
    ov_bounds bb;
    ov_begin(v);
    for (size_t i = 0; i + 5 <= pts.size(); i += 5) {
        double ox = 0, oy = 0;
        if (labels) ov_label_offset(c, pts[i + 4], &ox, &oy);
        ov_cross(c, v, pts[i], pts[i + 1], half, &bb, ox, oy);
        ov_cross(c, v, pts[i + 2], pts[i + 3], half, &bb, ox, oy);
    }
    ov_end(v);
    // The box needs a whole plot (pl_obs of -1) and at least one cross; it is widened by half so
    // that the arms of the outermost crosses fit inside.
    if ((labels || with_box) && e.pl_obs == -1 && bb.x0 <= bb.x1)
        ov_box(c, v, bb.x0 - half, bb.y0 - half, bb.x1 + half, bb.y1 + half, 0);
}

void ov_grid(const ginfodf* c, gw_view* v)
{
    const gedidf& e = c->ed;
    if (e.grid_rows.empty() || e.grid_cols.empty()) return;
    ov_begin(v, {255, 0, 0, 1});
    // The two entries after the nr and nc positions are the smallest and the largest, as
    // ep_load_axis stores them, so every line spans the whole grid.
    const size_t nr = static_cast<size_t>(e.grid_nrows), nc = static_cast<size_t>(e.grid_ncols);
    const double xlo = gr_ed_x_to_px(c, e.grid_cols[nc]), xhi = gr_ed_x_to_px(c, e.grid_cols[nc + 1]);
    const double ylo = gr_ed_y_to_px(c, e.grid_rows[nr]), yhi = gr_ed_y_to_px(c, e.grid_rows[nr + 1]);
    for (size_t i = 0; i < nr; ++i) {
        const double y = gr_ed_y_to_px(c, e.grid_rows[i]);
        v->line(xlo, y, xhi, y, 0);
    }
    for (size_t i = 0; i < nc; ++i) {
        const double x = gr_ed_x_to_px(c, e.grid_cols[i]);
        v->line(x, ylo, x, yhi, 0);
    }
    v->set_fill({255, 0, 0, 0.25});
    const double x0 = std::trunc(gr_ed_x_to_px(c, e.sel_x0)), y0 = std::trunc(gr_ed_y_to_px(c, e.sel_y0));
    const double x1 = std::trunc(gr_ed_x_to_px(c, e.sel_x1)), y1 = std::trunc(gr_ed_y_to_px(c, e.sel_y1));
    v->fill_rect(x0, y0, x1 - x0, y1 - y0);
    ov_end(v);
}

void ov_grid_drag(ginfodf* c, gw_view* v, double x0, double y0)
{
    // In this mode the first corner of the band is the pointer, so it alone decides the cell and
    // the edge.
    const gr_ed_cell cell = gr_ed_grid_cell(c, static_cast<int32_t>(x0), static_cast<int32_t>(y0));
    const int32_t edge = gr_ed_grid_edge(static_cast<int32_t>(x0), static_cast<int32_t>(y0), cell);
    c->grid_cell[0] = static_cast<int16_t>(cell.top);
    c->grid_cell[1] = static_cast<int16_t>(cell.left);
    c->grid_cell[2] = static_cast<int16_t>(cell.bottom);
    c->grid_cell[3] = static_cast<int16_t>(cell.right);
    c->grid_drag = edge;
    ov_begin(v, {255, 0, 0, 0.5}, 5);
    // The codes are those of gr_ed_grid_edge: 1 bottom, 2 top, 3 right, 4 left, and 5 for the
    // whole cell, which is filled.
    switch (edge) {
    case 1: v->line(cell.left, cell.bottom, cell.right, cell.bottom, 0); break;
    case 2: v->line(cell.left, cell.top, cell.right, cell.top, 0); break;
    case 3: v->line(cell.right, cell.top, cell.right, cell.bottom, 0); break;
    case 4: v->line(cell.left, cell.top, cell.left, cell.bottom, 0); break;
    default: v->fill_rect(cell.left, cell.top, cell.right - cell.left, cell.bottom - cell.top); break;
    }
    ov_end(v);
    ov_grid(c, v);
}

}  // namespace

void gr_ed_draw_overlay(ginfodf* c, gw_view* v, double x0, double y0, double x1, double y1, int is_drag)
{
    const gedidf& e = c->ed;
    if (!v || !c->editor_on || !c->complete || (!is_drag && !e.selected)) return;
    if (e.mode == 3) {
        if (e.sel_kind == 10 && e.dragging) ov_line_handles(v, x0, y0, x1, y1);
        return;
    }
    if (e.mode == 2) {
        if (e.dragging && e.dragable && !e.grid_rows.empty() && !e.grid_cols.empty()) ov_grid_drag(c, v, x0, y0);
        else if (!e.pending && e.dragable) ov_grid(c, v);
        return;
    }
    if (e.mode != 1 || e.pending) return;
    // The first two groups draw the same crosses and differ only in the box around them. Kind 7
    // moves the crosses to the labels.
    switch (e.sel_kind) {
    case 1: case 2: case 6: case 16: case 19: case 27: ov_plot_points(c, v, 1, false); break;
    case 3: case 4: case 5: case 18: ov_plot_points(c, v, 0, false); break;
    case 7: ov_plot_points(c, v, 0, true); break;
    case 10: case 17: ov_line_handles(v, x0, y0, x1, y1); break;
    default: ov_box(c, v, x0, y0, x1, y1, 0); break;
    }
}

void gr_ed_paint_overlay(ginfodf* c, gw_view* v)
{
    if (c->ed.dragging) {
        // drag_rect holds an origin and a signed extent, so adding them gives back both corners in
        // the order ep_band received them.
        const double* r = c->drag_rect;
        gr_ed_draw_overlay(c, v, r[0], r[1], r[0] + r[2], r[1] + r[3], 1);
        return;
    }
    const gedidf& e = c->ed;
    gr_ed_draw_overlay(c, v, gr_ed_x_to_px(c, e.sel_x0), gr_ed_y_to_px(c, e.sel_y0), gr_ed_x_to_px(c, e.sel_x1),
                       gr_ed_y_to_px(c, e.sel_y1), 0);
}
