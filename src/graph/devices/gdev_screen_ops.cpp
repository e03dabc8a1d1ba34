// The screen graph device's ops: the page set-up, the serset loops, object
// records and the dispatch of every op.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <string>

#include "core/events.h"
#include "core/missing.h"
#include "graph/devices/gdev_screen.h"
#include "graph/devices/gdev_jitter.h"
#include "graph/text/text_labels.h"
#include "graph/record/rec_opcodes.h"
#include "graph/devices/gdev_serset_loop.h"
#include "graph/serset/serset_store.h"

namespace {

// The update op counts on the engine's poll counter and pumps at this many.
constexpr int32_t GDS_POLL_LIMIT = 1000;

int16_t gds_i16(double v) { return static_cast<int16_t>(std::clamp(std::trunc(v), -32768.0, 32767.0)); }

bool gds_offscreen(const gdev_screen* d) { return d->target != GR_TARGET_SCREEN; }

// A SEM diagram fits its page to the visible part of its view once (the
// zoom becomes the magnification) and keeps its scroll position.
void gds_sem_fit(gdev_screen* d, double w, double h)
{
    d->resx = d->resy = 72;
    double vw, vh;
    d->view->visible_size(&vw, &vh);
    if (d->sem_zoom < 1) {
        double zoom = d->mag;
        const double W1 = d->xmag / 100.0 * (72 * w * zoom / 100), H1 = d->ymag / 100.0 * (h * 72 * zoom / 100);
        if (vh > 0 && H1 != 0 && vw / vh > W1 / H1) zoom = zoom * vh / H1;
        else if (W1 != 0) zoom = zoom * vw / W1;
        d->sem_zoom = d->mag = static_cast<int32_t>(zoom);
        d->view->show_zoom(d->sem_zoom);
    }
    const double W = d->xmag / 100.0 * (72 * w * d->mag / 100.0);
    const double H = d->ymag / 100.0 * (72 * h * d->mag / 100.0);
    const double old_w = d->right - d->left, old_h = d->bottom - d->top;
    double left = (vw < old_w && vw < W) ? (W - vw) * d->left / (old_w - vw) : 0;
    d->left = gds_i16(left);
    d->right = gds_i16(left + W);
    if (d->sem_cx != 0) {
        left = std::min(0.0, vw / 2 - gdev_dx_to_px(d, d->sem_cx));
        d->left = gds_i16(left);
        d->right = gds_i16(left + W);
        d->sem_cx = 0;
    }
    double top = (vh < old_h && vh < H) ? (H - vh) * d->top / (old_h - vh) : 0;
    d->top = gds_i16(top);
    d->bottom = gds_i16(top + H);
    if (d->sem_cy != 0) {
        top = std::min(0.0, vh / 2 - gdev_dy_to_px(d, d->sem_cy));
        d->top = gds_i16(top);
        d->bottom = gds_i16(top + H);
        d->sem_cy = 0;
    }
    if (!gds_offscreen(d)) d->view->adjust_scrollbars();
}

void gds_page(gdev_screen* d)
{
    ginfodf* c = d->ctx;
    double w = c->opt.xsize, h = c->opt.ysize;
    if (c->regs.usepens && !d->usegphsize) {
        w = d->xsize;
        h = d->ysize;
    }
    gr_ctx_set_colors(c);
    d->pc.page_w = w;
    d->pc.page_h = h;
    d->obj_counter = 0;
    d->obj.reset();
    if (d->target == GR_TARGET_PRINT) {
        d->right = gds_i16(d->left + d->xmag / 100.0 * (w * 72 * d->mag / 100.0));
        d->bottom = gds_i16(d->top + d->ymag / 100.0 * (h * 72 * d->mag / 100.0));
    } else if (d->target == GR_TARGET_BITMAP || d->target == GR_TARGET_EXPORT) {
        double W, H;
        if (c->regs.usepens) {
            W = d->xmag / 100.0 * (d->resx * w * d->mag / 100.0);
            H = d->ymag / 100.0 * (h * d->resy * d->mag / 100.0);
        } else {
            W = d->xmag / 100.0 * (std::trunc(c->opt.xmetric) * d->mag / 100.0);
            H = d->ymag / 100.0 * (std::trunc(c->opt.ymetric) * d->mag / 100.0);
        }
        // The larger side is capped at 32000 and the other keeps the ratio.
        if (W > 32000 || H > 32000) {
            if (W == H) {
                W = H = 32000;
            } else if (W > H) {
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
        d->finished = false;
        if (d->view) {
            double l, t, r, b;
            d->view->bounds(&l, &t, &r, &b);
            d->left = gds_i16(l);
            d->top = gds_i16(t);
            d->right = gds_i16(r);
            d->bottom = gds_i16(b);
            if (d->kind == 3 && !d->sem_nofit) gds_sem_fit(d, w, h);
        }
    }
    if (!d->view) return;
    d->view->create_context();
    int32_t r = c->opt.r, g = c->opt.g, b = c->opt.b;
    gdev_pen_color(d, 0, &r, &g, &b);
    d->pc.bg = {r, g, b, 1};
    d->pc.pen_px = c->regs.usepens ? gdev_out(d).pens[0].width : (d->right - d->left - 1) * c->regs.curpen.width / c->regs.xmetric;
    double l, t, rr, bb;
    d->view->bounds(&l, &t, &rr, &bb);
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

void gds_end(gdev_screen* d)
{
    if (d->view) {
        d->view->destroy_context();
        // The screen pass is finished once: the view shows the drawing.
        if (!gds_offscreen(d) && !d->finished) {
            d->finished = true;
            d->view->flush();
        }
    }
    gr_lstrack_end(&d->pc.track);
}

// ---- Object records ---------------------------------------------------------------

void gds_object_begin(gdev_screen* d)
{
    if (d->obj || d->highlight != 0 || gds_offscreen(d) || !d->view || !d->view->keeps_objects() ||
        d->rec_idle || d->rec_from_file)
        return;
    // Without memory the object goes unrecorded; the drawing goes on.
    std::unique_ptr<gr_object_rec> o(new (std::nothrow) gr_object_rec);
    if (!o) return;
    o->position = d->rec_pos - 7;
    o->pens = d->pc;
    o->registers = d->ctx->regs;
    o->serial = d->obj_counter++;
    o->ids[0] = d->ctx->opt.objkind;
    o->ids[1] = d->ctx->opt.objarg1;
    o->ids[2] = d->ctx->opt.objarg2;
    d->obj = std::move(o);
}

void gds_object_end(gdev_screen* d)
{
    std::unique_ptr<gr_object_rec> o = std::move(d->obj);
    if (o && d->highlight == 0 && d->view) d->view->add_object(std::move(o));
}

// ---- Serset loops -----------------------------------------------------------------

// Each drawn observation is shown at once.
template <class F>
void gds_serset_loop(gdev_screen* d, F body)
{
    gr_serset_each(d->ctx->opt.serset, [&](int32_t r) {
        if (body(r)) d->view->flush();
    });
}

void gds_scatter(gdev_screen* d, int op)
{
    ginfodf* c = d->ctx;
    double ms1 = 1, mo1 = 0, ms2 = 1, mo2 = 0;
    if (op == GR_OP_POINTCLOUD) {
        int32_t keep = serset_current_id();
        if (serset_select(c->opt.serset) == 0) {
            gr_linmap(serset_var_min(c->opt.xvar), serset_var_max(c->opt.xvar), c->opt.box.x0, c->opt.box.x1, &ms1, &mo1);
            gr_linmap(serset_var_min(c->opt.yvar), serset_var_max(c->opt.yvar), c->opt.box.y0, c->opt.box.y1, &ms2, &mo2);
        }
        serset_use_id(keep);
    }
    const double rxlo = gr_map_x(c, c->regs.xbounds[0]), rxhi = gr_map_x(c, c->regs.xbounds[1]);
    const double rylo = gr_map_y(c, c->regs.ybounds[0]), ryhi = gr_map_y(c, c->regs.ybounds[1]);
    gds_serset_loop(d, [&](int32_t r) {
        double a = serset_get_num(c->opt.xvar, r), b = serset_get_num(c->opt.yvar, r);
        if (mv_is_missing(a) || mv_is_missing(b)) return false;
        if (op == GR_OP_POINTCLOUD) {
            gdev_marker(d, std::trunc(b * ms2 + mo2), std::trunc(a * ms1 + mo1), c->regs.symbolsize);
            return true;
        }
        double x = gr_map_x(c, a), y = gr_map_y(c, b);
        if (op == GR_OP_SCATTERWEIGHT) {
            double w = serset_get_num(c->opt.wvar, r);
            if (mv_is_missing(w) || w < 0) return false;
            gdev_marker(d, x, y, c->regs.symbolsize * (std::sqrt(w) * c->opt.weightscale));
            return true;
        }
        if (c->regs.jitter != 0) {
            int32_t seed = static_cast<int32_t>(c->regs.jitterseed);
            gr_jitter(&x, &y, &seed, rxlo, rxhi, rylo, ryhi, c->regs.jitter);
            c->regs.jitterseed = seed;
        }
        gdev_marker(d, std::trunc(x), std::trunc(y), c->regs.symbolsize);
        return true;
    });
}

void gds_connected(gdev_screen* d)
{
    ginfodf* c = d->ctx;
    bool fresh = true;
    gds_serset_loop(d, [&](int32_t r) {
        bool drew = false;
        gr_connect_point(
            c, serset_get_num(c->opt.xvar, r), serset_get_num(c->opt.yvar, r), fresh,
            [&](double x, double y) { gdev_move_to(d, true, x, y); },
            [&](double x, double y) {
                gdev_line_to(d, true, x, y);
                drew = true;
            });
        return drew;
    });
}

// Value labels (GR_OP_SCATTERVALUE and its markup form) at the truncated
// position; coded labels (GR_OP_SCATTERLABEL and its markup form) at the
// exact one.
void gds_labels(gdev_screen* d, int op)
{
    ginfodf* c = d->ctx;
    const bool value = op == GR_OP_SCATTERVALUE || op == GR_OP_EXTSCATTERVALUE;
    const bool markup = op == GR_OP_EXTSCATTERVALUE || op == GR_OP_EXTSCATTERLABEL;
    gds_serset_loop(d, [&](int32_t r) {
        const double a = serset_get_num(c->opt.xvar, r), b = serset_get_num(c->opt.yvar, r);
        if (mv_is_missing(a) || mv_is_missing(b)) return false;
        double x = gr_map_x(c, a), y = gr_map_y(c, b);
        std::string label;
        if (value) {
            x = std::trunc(x);
            y = std::trunc(y);
            label = gr_value_label(c->opt.labvar, r, c->opt.format);
        } else {
            label = gr_coded_member_of(c->opt.labels, serset_get_num(c->opt.labvar, r));
            if (label.empty()) return false;
        }
        const int32_t n = static_cast<int32_t>(label.size());
        if (markup) gdev_text_ovtx(d, n, label.c_str(), x, y);
        else gdev_text(d, n, label.c_str(), x, y);
        return true;
    });
}

void gds_box(gdev_screen* d, int op)
{
    ginfodf* c = d->ctx;
    const double ax = std::trunc(gdev_x_to_px(d, c->opt.x1)), ay = std::trunc(gdev_y_to_px(d, c->opt.y1));
    const double bx = std::trunc(gdev_x_to_px(d, c->opt.x2)), by = std::trunc(gdev_y_to_px(d, c->opt.y2));
    const double x = std::min(ax, bx), y = std::min(ay, by), w = std::fabs(bx - ax), h = std::fabs(by - ay);
    if (op == GR_OP_RECTANGLE) {
        d->view->fill_rect(x, y, w, h);
        d->view->frame_rect(x, y, w, h);
    } else {
        d->view->fill_oval(x, y, w, h);
        d->view->frame_oval(x, y, w, h);
    }
    c->opt.xcur = c->opt.x2;
    c->opt.ycur = c->opt.y2;
    d->px = gdev_x_to_px(d, c->opt.x2);
    d->py = gdev_y_to_px(d, c->opt.y2);
    gdev_obj_extend(d, true, x, y, x + w, y + h);
}

void gds_path_paint(gdev_screen* d, int op)
{
    if (!d->path_open) return;
    const gdev_rect& b = d->path_box;
    if (op == GR_OP_POLYEND) {
        d->view->path_close_paint(!d->ctx->regs.antialias && d->pc.pen_px < 0.01 ? 0 : d->pc.pen_px);
        d->view->path_end();
        d->path_open = false;
    } else {
        d->view->path_stroke(d->pc.pen_px < 0.01 ? 0 : std::max(1.0, d->pc.pen_px));
    }
    gdev_obj_extend(d, false, b.x, b.y, b.x + b.w, b.y + b.h);
}

void gds_op(gdev_screen* d, int op)
{
    ginfodf* c = d->ctx;
    const int32_t tlen = std::max(0, c->opt.textlen);
    switch (op) {
    case GR_OP_BEGIN: gds_page(d); break;
    case GR_OP_LINE: gdev_segment(d, true, c->opt.x1, c->opt.y1, c->opt.x2, c->opt.y2); break;
    case GR_OP_LINETO: gdev_line_to(d, true, c->opt.x2, c->opt.y2); break;
    case GR_OP_MOVETO: gdev_move_to(d, true, c->opt.x1, c->opt.y1); break;
    case GR_OP_RECTANGLE:
    case GR_OP_OVAL: gds_box(d, op); break;
    case GR_OP_POINT: gdev_marker(d, c->opt.x1, c->opt.y1, c->regs.symbolsize); break;
    case GR_OP_SLEEP: util_sleep_ms(c->opt.ms); break;
    case GR_OP_UPDATE:
        d->view->redraw_now();
        if (++poll_counter >= GDS_POLL_LIMIT) util_poll_events();
        break;
    case GR_OP_CPOINT: gdev_marker(d, c->opt.xcur, c->opt.ycur, c->regs.symbolsize); break;
    case GR_OP_SIZEDPOINT: gdev_marker(d, c->opt.x1, c->opt.y1, c->opt.size); break;
    case GR_OP_CTEXT: gdev_text(d, tlen, c->opt.text, c->opt.xcur, c->opt.ycur); break;
    case GR_OP_TEXT: gdev_text(d, tlen, c->opt.text, c->opt.x1, c->opt.y1); break;
    case GR_OP_EXTTEXT: gdev_text_ovtx(d, tlen, c->opt.text, c->opt.x1, c->opt.y1); break;
    case GR_OP_EXTCTEXT: gdev_text_ovtx(d, tlen, c->opt.text, c->opt.xcur, c->opt.ycur); break;
    case GR_OP_RLINETO: gdev_line_to(d, true, c->opt.xcur + c->opt.x2, c->opt.ycur + c->opt.y2); break;
    case GR_OP_RMOVETO: gdev_move_to(d, true, c->opt.xcur + c->opt.x1, c->opt.ycur + c->opt.y1); break;
    case GR_OP_POLYBEGIN:
    case GR_OP_PATHBEGIN:
        if (d->path_open) d->view->path_end();
        d->view->path_begin(d->px, d->py);
        d->path_open = true;
        d->path_box = {d->px, d->py, 0, 0};
        break;
    case GR_OP_POLYEND:
    case GR_OP_PATHSTROKE: gds_path_paint(d, op); break;
    case GR_OP_CURVE: {
        const double p[8] = {c->opt.x1, c->opt.y1, c->opt.x2, c->opt.y2, c->opt.x3, c->opt.y3, c->opt.x4, c->opt.y4};
        gdev_curve(d, p);
        break;
    }
    case GR_OP_CURVETO: gdev_curve_from(d, c->opt.x2, c->opt.y2, c->opt.x3, c->opt.y3, c->opt.x4, c->opt.y4); break;
    case GR_OP_RCURVETO: {
        const double ox = c->opt.xcur, oy = c->opt.ycur;
        gdev_curve_from(d, ox + c->opt.x2, oy + c->opt.y2, ox + c->opt.x3, oy + c->opt.y3, ox + c->opt.x4, oy + c->opt.y4);
        break;
    }
    case GR_OP_OBJECTBGN: gds_object_begin(d); break;
    case GR_OP_OBJECTEND: gds_object_end(d); break;
    case GR_OP_POINTCLOUD:
    case GR_OP_SCATTER:
    case GR_OP_SCATTERWEIGHT: gds_scatter(d, op); break;
    case GR_OP_SCATTERLINE: gds_connected(d); break;
    case GR_OP_SCATTERVALUE:
    case GR_OP_SCATTERLABEL:
    case GR_OP_EXTSCATTERVALUE:
    case GR_OP_EXTSCATTERLABEL: gds_labels(d, op); break;
    case GR_OP_SETREG:
        switch (c->opt.sub) {
        case GR_REG_PENCHANGE: gdev_select_pen(d); break;
        case GR_REG_SHADECHANGE: gdev_select_shade(d); break;
        case GR_REG_TEXTCHANGE: gdev_select_text(d); break;
        case GR_REG_ANTIALIAS: d->view->set_antialias(c->opt.antialias != 0); break;
        default: break;
        }
        break;
    case GR_OP_PIESLICE:
        d->view->pie(gdev_x_to_px(d, c->opt.x1), gdev_y_to_px(d, c->opt.y1), gdev_dx_to_px(d, c->opt.size), 360 - c->opt.angle2,
                     360 - c->opt.angle1, d->pc.pen_px);
        break;
    default: break;
    }
}

}  // namespace

int gdev_screen_op(gdev_screen* d, int op)
{
    if (op == GR_OP_END) {
        gds_end(d);
        d->ended = 1;
        return 1;
    }
    if (op == GR_DEV_END) {
        if (!d->ended) {
            d->ended = 1;
            gds_end(d);
        }
        return 0;
    }
    if (op == GR_DEV_BEGIN) {
        d->ended = 0;
        return 0;
    }
    // Without a view (no window interface) nothing else acts.
    if (!d->view) return 0;
    gds_op(d, op);
    d->view->flush();
    return 0;
}
