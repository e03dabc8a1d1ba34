// The screen graph device's ops: the page set-up, the serset loops, object
// records and the dispatch of every op.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <string>

#include "core/events.h"
#include "core/missing.h"
#include "graph/gdev_screen.h"
#include "graph/gr_jitter.h"
#include "graph/gr_labels.h"
#include "graph/gr_ops_extra.h"
#include "graph/gr_serset_loop.h"
#include "graph/serset_store.h"

namespace {

// Op 54 counts on the engine's poll counter and pumps at this many.
constexpr int32_t GDS_POLL_LIMIT = 1000;

// Cuts off the fraction and clamps to the 16-bit range of the device rectangle: 40000 becomes
// 32767.
int16_t gds_i16(double v) { return static_cast<int16_t>(std::clamp(std::trunc(v), -32768.0, 32767.0)); }

// True when the output goes to a printer, a copy or a PDF. Object recording and the final showing
// of the view are held back in that case.
bool gds_offscreen(const gr_ctx* c) { return c->printing || c->copying || c->pdf; }

// A SEM diagram fits its page to the visible part of its view once (the
// zoom becomes the magnification) and keeps its scroll position.
void gds_sem_fit(gdev_screen* d, double w, double h)
{
    d->resx = d->resy = 72;
    double vw, vh;
    d->view->visible_size(&vw, &vh);
    // A sem_zoom below 1 means that the page hasn't been fitted yet; once set, later passes keep
    // the magnification.
    if (d->sem_zoom < 1) {
        double zoom = d->mag;
        const double W1 = d->xmag / 100.0 * (72 * w * zoom / 100), H1 = d->ymag / 100.0 * (h * 72 * zoom / 100);
        // A view wider in proportion than the page is limited by its height, otherwise by its
        // width. A 6 by 4 page at 100 percent is 432 by 288, so in a view of 864 by 432 the zoom
        // becomes 100 * 432 / 288 = 150.
        if (vh > 0 && H1 != 0 && vw / vh > W1 / H1) zoom = zoom * vh / H1;
        else if (W1 != 0) zoom = zoom * vw / W1;
        d->sem_zoom = d->mag = static_cast<int32_t>(zoom);
        d->view->show_zoom(d->sem_zoom);
    }
    const double W = d->xmag / 100.0 * (72 * w * d->mag / 100.0);
    const double H = d->ymag / 100.0 * (72 * h * d->mag / 100.0);
    const double old_w = d->right - d->left, old_h = d->bottom - d->top;
    // Keeps the same scrolled fraction when the page width changes. With a view of 400, an old
    // width of 800 and a left of -100, a new width of 1200 gives 800 * -100 / 400 = -200. A page
    // that fits the view, before or now, starts at 0, which also keeps the divisor above zero.
    double left = (vw < old_w && vw < W) ? (W - vw) * d->left / (old_w - vw) : 0;
    d->left = gds_i16(left);
    d->right = gds_i16(left + W);
    // A nonzero sem_cx asks once for that position to be centred and is then cleared. The
    // rectangle has to hold the new width already, because gdev_dx_to_px measures by it. The
    // minimum with 0 keeps the page's left edge from moving inside the view.
    if (d->sem_cx != 0) {
        left = std::min(0.0, vw / 2 - gdev_dx_to_px(d, d->sem_cx));
        d->left = gds_i16(left);
        d->right = gds_i16(left + W);
        d->sem_cx = 0;
    }
    // The vertical direction follows the same steps, with the rectangle's height set before
    // gdev_dy_to_px uses it.
    double top = (vh < old_h && vh < H) ? (H - vh) * d->top / (old_h - vh) : 0;
    d->top = gds_i16(top);
    d->bottom = gds_i16(top + H);
    if (d->sem_cy != 0) {
        top = std::min(0.0, vh / 2 - gdev_dy_to_px(d, d->sem_cy));
        d->top = gds_i16(top);
        d->bottom = gds_i16(top + H);
        d->sem_cy = 0;
    }
    if (!gds_offscreen(d->ctx)) d->view->adjust_scrollbars();
}

// Starts a page: it sets the rectangle for the kind of output, then the drawing context,
// background and default pen. The order matters, since the pen width is computed from the new
// rectangle.
void gds_page(gdev_screen* d)
{
    gr_ctx* c = d->ctx;
    double w = c->page_w, h = c->page_h;
    if (c->pen_table_mode && !d->usegphsize) {
        w = d->xsize;
        h = d->ysize;
    }
    gr_ctx_set_colors(c);
    d->pc.page_w = w;
    d->pc.page_h = h;
    // Object numbering restarts with each page, and a record left open from the previous pass is
    // discarded.
    d->obj_counter = 0;
    d->obj.reset();
    if (c->printing) {
        d->right = gds_i16(d->left + d->xmag / 100.0 * (w * 72 * d->mag / 100.0));
        d->bottom = gds_i16(d->top + d->ymag / 100.0 * (h * 72 * d->mag / 100.0));
    } else if (c->copying || c->pdf) {
        double W, H;
        // With the pen table the size is inches times resolution, so 6 inches at 300 gives 1800
        // before magnification. Without it the page's extents are used directly as pixels.
        if (c->pen_table_mode) {
            W = d->xmag / 100.0 * (d->resx * w * d->mag / 100.0);
            H = d->ymag / 100.0 * (h * d->resy * d->mag / 100.0);
        } else {
            W = d->xmag / 100.0 * (std::trunc(c->page_xext) * d->mag / 100.0);
            H = d->ymag / 100.0 * (std::trunc(c->page_yext) * d->mag / 100.0);
        }
        // The larger side is capped at 32000 and the other keeps the ratio.
        if (W > 32000 || H > 32000) {
            if (W == H) {
                W = H = 32000;
            } else if (W > H) {
                // The smaller side is rescaled while the larger still has its old value; the other
                // order would lose the ratio. 40000 by 20000 becomes 32000 by 16000.
                H = H * 32000 / W;
                W = 32000;
            } else {
                W = W * 32000 / H;
                H = 32000;
            }
        }
        d->right = gds_i16(d->left + W);
        d->bottom = gds_i16(d->top + H);
    } else {
        // Rearms gds_end, which shows the drawing only once for each screen pass.
        d->finished = false;
        if (d->view) {
            double l, t, r, b;
            d->view->bounds(&l, &t, &r, &b);
            d->left = gds_i16(l);
            d->top = gds_i16(t);
            d->right = gds_i16(r);
            d->bottom = gds_i16(b);
            // Runs after the view's bounds are read, because the fit takes the present rectangle
            // as the old size and scroll position.
            if (d->kind == 3 && !d->sem_nofit) gds_sem_fit(d, w, h);
        }
    }
    if (!d->view) return;
    // Must come before the drawing calls below; gds_end destroys the context again.
    d->view->create_context();
    int32_t r = c->op_r, g = c->op_g, b = c->op_b;
    gdev_pen_color(d, 0, &r, &g, &b);
    d->pc.bg = {r, g, b, 1};
    d->pc.pen_px = c->pen_table_mode ? c->pens[0].width : (d->right - d->left - 1) * c->line_width / c->xextent;
    double l, t, rr, bb;
    d->view->bounds(&l, &t, &rr, &bb);
    // For kind 3 the background isn't filled. A view that keeps objects gets its grid and drops
    // the old records, so that this pass can record them anew.
    if (d->kind == 3) {
        if (d->view->keeps_objects()) {
            d->view->draw_grid(l, t, rr, bb);
            d->view->clear_objects();
        }
    } else {
        d->view->set_fill(d->pc.bg);
        d->view->fill_rect(l - 1, t - 1, rr - l + 2, bb - t + 2);
    }
    d->view->set_antialias(true);
}

// The context is destroyed before the flush that shows the finished screen pass. The tracker is
// ended even when there is no view.
void gds_end(gdev_screen* d)
{
    if (d->view) {
        d->view->destroy_context();
        // The screen pass is finished once: the view shows the drawing.
        if (!gds_offscreen(d->ctx) && !d->finished) {
            d->finished = true;
            d->view->flush();
        }
    }
    gr_lstrack_end(&d->pc.track);
}

// ---- Object records ---------------------------------------------------------------

void gds_object_begin(gdev_screen* d)
{
    if (d->obj || d->highlight != 0 || gds_offscreen(d->ctx) || !d->view || !d->view->keeps_objects() ||
        d->rec_idle || d->rec_from_file)
        return;
    // Without memory the object goes unrecorded; the drawing goes on.
    std::unique_ptr<gr_object_rec> o(new (std::nothrow) gr_object_rec);
    if (!o) return;
    o->position = d->rec_pos - 7;
    // Pens and registers are copied as they stand at the object's start, so settings changed while
    // it is drawn don't alter the record.
    o->pens = d->pc;
    o->registers = *d->ctx;
    o->serial = d->obj_counter++;
    const gr_ops_extra* ex = gr_ops_extra_of(d->ctx);
    std::copy(ex->obj_ids, ex->obj_ids + 3, o->ids);
    d->obj = std::move(o);
}

void gds_object_end(gdev_screen* d)
{
    // The record is taken out of the device first, so the next object can begin whatever happens
    // here. Ownership passes to the view, or the record is freed when highlighting is on or the
    // view is gone.
    std::unique_ptr<gr_object_rec> o = std::move(d->obj);
    if (o && d->highlight == 0 && d->view) d->view->add_object(std::move(o));
}

// ---- Serset loops -----------------------------------------------------------------

// Each drawn observation is shown at once.
template <class F>
void gds_serset_loop(gdev_screen* d, F body)
{
    gr_serset_each(d->ctx->op_serset, [&](int32_t r) {
        if (body(r)) d->view->flush();
    });
}

void gds_scatter(gdev_screen* d, int op)
{
    gr_ctx* c = d->ctx;
    double ms1 = 1, mo1 = 0, ms2 = 1, mo2 = 0;
    // Op 146 maps each variable's own range onto the given box, bypassing the graph's axes, and
    // puts back the serset that was current. In the loop the second variable gives the horizontal
    // position and the first the vertical one.
    if (op == 146) {
        int32_t keep = serset_current_id();
        if (serset_select(c->op_serset) == 0) {
            gr_linmap(serset_var_min(c->op_var[0]), serset_var_max(c->op_var[0]), c->op_box[0], c->op_box[2], &ms1, &mo1);
            gr_linmap(serset_var_min(c->op_var[1]), serset_var_max(c->op_var[1]), c->op_box[1], c->op_box[3], &ms2, &mo2);
        }
        serset_use_id(keep);
    }
    const double rxlo = gr_data_x(c, c->region_xlo), rxhi = gr_data_x(c, c->region_xhi);
    const double rylo = gr_data_y(c, c->region_ylo), ryhi = gr_data_y(c, c->region_yhi);
    gds_serset_loop(d, [&](int32_t r) {
        double a = serset_get_num(c->op_var[0], r), b = serset_get_num(c->op_var[1], r);
        if (mv_is_missing(a) || mv_is_missing(b)) return false;
        if (op == 146) {
            gdev_marker(d, std::trunc(b * ms2 + mo2), std::trunc(a * ms1 + mo1), c->marker_size);
            return true;
        }
        double x = gr_data_x(c, a), y = gr_data_y(c, b);
        if (op == 154) {
            double w = serset_get_num(c->op_var[2], r);
            if (mv_is_missing(w) || w < 0) return false;
            // Size grows with the square root of the weight, so area follows the weight: 9 gives
            // three times the size of 1. Missing and negative weights draw nothing.
            gdev_marker(d, x, y, c->marker_size * (std::sqrt(w) * c->op_double));
            return true;
        }
        if (c->jitter != 0) {
            int32_t seed = static_cast<int32_t>(c->jitter_seed);
            gr_jitter(&x, &y, &seed, rxlo, rxhi, rylo, ryhi, c->jitter);
            // Saving the seed lets the next observation continue the random sequence; without it
            // each would be shifted from the same seed.
            c->jitter_seed = seed;
        }
        gdev_marker(d, std::trunc(x), std::trunc(y), c->marker_size);
        return true;
    });
}

void gds_connected(gdev_screen* d)
{
    gr_ctx* c = d->ctx;
    bool fresh = true;
    gds_serset_loop(d, [&](int32_t r) {
        // A point that only moves the pen leaves this false, so the view is flushed just for
        // points that add a line.
        bool drew = false;
        gr_connect_point(
            c, serset_get_num(c->op_var[0], r), serset_get_num(c->op_var[1], r), fresh,
            [&](double x, double y) { gdev_move_to(d, true, x, y); },
            [&](double x, double y) {
                gdev_line_to(d, true, x, y);
                drew = true;
            });
        return drew;
    });
}

// Value labels (152, 157) at the truncated position; coded labels (153,
// 158) at the exact one.
void gds_labels(gdev_screen* d, int op)
{
    gr_ctx* c = d->ctx;
    const gr_ops_extra* ex = gr_ops_extra_of(c);
    // The two choices are independent: 152 is a plain value label, 157 a value label as markup,
    // 153 a plain coded label and 158 a coded one as markup.
    const bool value = op == 152 || op == 157, markup = op == 157 || op == 158;
    gds_serset_loop(d, [&](int32_t r) {
        const double a = serset_get_num(c->op_var[0], r), b = serset_get_num(c->op_var[1], r);
        if (mv_is_missing(a) || mv_is_missing(b)) return false;
        double x = gr_data_x(c, a), y = gr_data_y(c, b);
        std::string label;
        if (value) {
            x = std::trunc(x);
            y = std::trunc(y);
            label = gr_value_label(c->op_var[2], r, ex->format.c_str());
        } else {
            label = gr_coded_member(ex->class_key.c_str(), serset_get_num(c->op_var[2], r));
            // A code without a label is skipped, whereas a value label is passed on even when it
            // is empty.
            if (label.empty()) return false;
        }
        const int32_t n = static_cast<int32_t>(label.size());
        if (markup) gdev_text_ovtx(d, n, label.c_str(), x, y);
        else gdev_text(d, n, label.c_str(), x, y);
        return true;
    });
}

// Accepts the corners in either order. The current point moves to the second corner in both graph
// units and pixels, and the open object's extent grows by the normalised box.
void gds_box(gdev_screen* d, int op)
{
    gr_ctx* c = d->ctx;
    const double ax = std::trunc(gdev_x_to_px(d, c->x1)), ay = std::trunc(gdev_y_to_px(d, c->y1));
    const double bx = std::trunc(gdev_x_to_px(d, c->x2)), by = std::trunc(gdev_y_to_px(d, c->y2));
    const double x = std::min(ax, bx), y = std::min(ay, by), w = std::fabs(bx - ax), h = std::fabs(by - ay);
    if (op == 51) {
        d->view->fill_rect(x, y, w, h);
        d->view->frame_rect(x, y, w, h);
    } else {
        d->view->fill_oval(x, y, w, h);
        d->view->frame_oval(x, y, w, h);
    }
    c->cur_x = c->x2;
    c->cur_y = c->y2;
    d->px = gdev_x_to_px(d, c->x2);
    d->py = gdev_y_to_px(d, c->y2);
    gdev_obj_extend(d, true, x, y, x + w, y + h);
}

// Op 60 closes, paints and ends the path, while op 145 only strokes it and leaves it open for
// more. Without an open path neither does anything. In both cases the object's extent grows by the
// path's box.
void gds_path_paint(gdev_screen* d, int op)
{
    if (!d->path_open) return;
    const gdev_rect& b = d->path_box;
    if (op == 60) {
        d->view->path_close_paint(!d->ctx->antialias && d->pc.pen_px < 0.01 ? 0 : d->pc.pen_px);
        d->view->path_end();
        d->path_open = false;
    } else {
        // Pens under 0.01 pixel pass 0, others at least 1, so a width of 0.4 is stroked as 1.
        d->view->path_stroke(d->pc.pen_px < 0.01 ? 0 : std::max(1.0, d->pc.pen_px));
    }
    gdev_obj_extend(d, false, b.x, b.y, b.x + b.w, b.y + b.h);
}

// Relies on the caller having checked that there is a view, since most cases use it without a test
// of their own.
void gds_op(gdev_screen* d, int op)
{
    gr_ctx* c = d->ctx;
    // A negative length is treated as empty text.
    const int32_t tlen = std::max(0, c->op_textlen);
    switch (op) {
    case 0: gds_page(d); break;
    case 48: gdev_segment(d, true, c->x1, c->y1, c->x2, c->y2); break;
    case 49: gdev_line_to(d, true, c->x2, c->y2); break;
    case 50: gdev_move_to(d, true, c->x1, c->y1); break;
    case 51:
    case 62: gds_box(d, op); break;
    case 52: gdev_marker(d, c->x1, c->y1, c->marker_size); break;
    case 53: util_sleep_ms(c->op_int); break;
    case 54:
        d->view->redraw_now();
        if (++poll_counter >= GDS_POLL_LIMIT) util_poll_events();
        break;
    case 55: gdev_marker(d, c->cur_x, c->cur_y, c->marker_size); break;
    case 61: gdev_marker(d, c->x1, c->y1, c->op_int); break;
    case 56: gdev_text(d, tlen, c->op_text, c->cur_x, c->cur_y); break;
    case 150: gdev_text(d, tlen, c->op_text, c->x1, c->y1); break;
    case 155: gdev_text_ovtx(d, tlen, c->op_text, c->x1, c->y1); break;
    case 156: gdev_text_ovtx(d, tlen, c->op_text, c->cur_x, c->cur_y); break;
    case 57: gdev_line_to(d, true, c->cur_x + c->x2, c->cur_y + c->y2); break;
    case 58: gdev_move_to(d, true, c->cur_x + c->x1, c->cur_y + c->y1); break;
    case 59:
    case 144:
        // An earlier path still open is ended without painting, as only one can be open. The new
        // one starts at the current pixel point with an empty box there.
        if (d->path_open) d->view->path_end();
        d->view->path_begin(d->px, d->py);
        d->path_open = true;
        d->path_box = {d->px, d->py, 0, 0};
        break;
    case 60:
    case 145: gds_path_paint(d, op); break;
    case 66: {
        const double p[8] = {c->x1, c->y1, c->x2, c->y2, c->x3, c->y3, c->x4, c->y4};
        gdev_curve(d, p);
        break;
    }
    case 67: gdev_curve_from(d, c->x2, c->y2, c->x3, c->y3, c->x4, c->y4); break;
    case 68: {
        // The current point is added to all three remaining control points, so each is relative to
        // the curve's start and not to the point before it.
        const double ox = c->cur_x, oy = c->cur_y;
        gdev_curve_from(d, ox + c->x2, oy + c->y2, ox + c->x3, oy + c->y3, ox + c->x4, oy + c->y4);
        break;
    }
    case 69: gds_object_begin(d); break;
    case 70: gds_object_end(d); break;
    case 146:
    case 147:
    case 154: gds_scatter(d, op); break;
    case 149: gds_connected(d); break;
    case 152:
    case 153:
    case 157:
    case 158: gds_labels(d, op); break;
    case 148:
        switch (c->op_subop) {
        case 5: gdev_select_pen(d); break;
        case 9: gdev_select_shade(d); break;
        case 15: gdev_select_text(d); break;
        case 192: d->view->set_antialias(c->op_byte != 0); break;
        default: break;
        }
        break;
    case 151:
        // Mirrors the angles for a downward pixel y and swaps them so that the start stays the
        // smaller: 30 to 90 becomes 270 to 330.
        d->view->pie(gdev_x_to_px(d, c->x1), gdev_y_to_px(d, c->y1), gdev_dx_to_px(d, c->op_int), 360 - c->op_angle2,
                     360 - c->op_angle1, d->pc.pen_px);
        break;
    default: break;
    }
}

}  // namespace

// Ops 15, 5001 and 5000 manage the end of drawing and work without a view. Op 15 runs the ending
// each time, op 5001 only if nothing has ended since the last op 5000. Other ops go through gds_op
// and are followed by a flush, so their result shows at once.
int gdev_screen_op(gdev_screen* d, int op)
{
    if (op == 15) {
        gds_end(d);
        d->ended = 1;
        return 1;
    }
    if (op == 5001) {
        if (!d->ended) {
            d->ended = 1;
            gds_end(d);
        }
        return 0;
    }
    if (op == 5000) {
        d->ended = 0;
        return 0;
    }
    // Without a view (no window interface) nothing else acts.
    if (!d->view) return 0;
    gds_op(d, op);
    d->view->flush();
    return 0;
}
