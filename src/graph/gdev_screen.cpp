// The screen graph device.
#include "graph/gdev_screen.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/missing.h"
#include "graph/gr_jitter.h"
#include "graph/serset_store.h"

// Turns numbered graph ops into calls on a drawing view, converting graph units, whose y grows
// upward, into device pixels, whose y grows downward. The final switch reads operands from the
// context's option block and hands them to the drawing helpers, which also keep the current point
// in graph units and in pixels. The page op has to come first, because it sets the device
// rectangle that the conversions divide up and the page height that text sizing needs. Select ops
// then copy pen, shade and text settings into the device, where later drawing ops find them.
// Dashed lines take a detour through a line-style tracker that calls back into the same helpers
// with patterning off.
double gdev_x_to_px(const gdev_screen* d, double x)
{
    return d->left + x * (d->right - d->left - 1) / d->ctx->regs.xmetric + 0.5;
}
// Flips the axis: y = 0 lands half a pixel above the bottom edge and y = ymetric half a pixel
// below the top. With top 0 and bottom 400 these are 399.5 and 0.5.
double gdev_y_to_px(const gdev_screen* d, double y)
{
    return d->bottom - (y * (d->bottom - d->top - 1) / d->ctx->regs.ymetric + 0.5);
}
// Converts a length, not a position, so the device origin is left out. The added 0.5 means that a
// zero length still gives 0.5 pixel, which callers comparing against a pixel limit must allow for.
double gdev_dx_to_px(const gdev_screen* d, double dx) { return dx * (d->right - d->left - 1) / d->ctx->regs.xmetric + 0.5; }
double gdev_dy_to_px(const gdev_screen* d, double dy) { return dy * (d->bottom - d->top - 1) / d->ctx->regs.ymetric + 0.5; }

namespace {

// Picks the colour mode for the current output. The result -1 stands for plain screen drawing and
// tells gds_pen_color to leave the colour as it is.
int32_t gds_mode(const gdev_screen* d)
{
    const ginfodf* c = d->ctx;
    if (c->printing || c->exporting) return c->out.printcolor;
    if (c->exporting_bitmap) return c->out.copycolor;
    return -1;
}

// The colour arguments are both input and output: the caller loads the wanted colour first, and it
// survives unchanged when neither the pen table nor an output colour mode applies. With the pen
// table on, the incoming colour is ignored, and a pen number outside 0 to 9 falls back to pen 0.
void gds_pen_color(const gdev_screen* d, int32_t pen, int32_t* r, int32_t* g, int32_t* b)
{
    const ginfodf* c = d->ctx;
    if (c->regs.usepens) {
        const winpendf& p = c->out.pens[(pen >= 0 && pen < 10) ? pen : 0];
        *r = static_cast<int32_t>(p.r);
        *g = static_cast<int32_t>(p.g);
        *b = static_cast<int32_t>(p.b);
        return;
    }
    int32_t mode = gds_mode(d);
    if (mode >= 0) gdev_print_color(c, r, g, b, mode);
}

// A pen table width is returned as it stands and w is ignored. Otherwise w is scaled from graph
// units without the half pixel that gdev_dx_to_px adds, so a zero width stays exactly zero, which
// gds_marker tests to decide whether to outline.
double gds_pen_width(const gdev_screen* d, int32_t pen, double w)
{
    const ginfodf* c = d->ctx;
    if (c->regs.usepens) return c->out.pens[(pen >= 0 && pen < 10) ? pen : 0].width;
    return w * (d->right - d->left - 1) / c->regs.xmetric;
}

void gds_move_to(gdev_screen* d, double x, double y, bool pat);
void gds_line_to(gdev_screen* d, double x, double y, bool pat);
void gds_segment(gdev_screen* d, double x1, double y1, double x2, double y2, bool pat);

// Starts the dash tracker afresh for the current pattern. The range is a square on the larger
// metric, so one scale serves both axes. The callbacks pass pat as false: with true, each dash
// would be fed to the tracker again and recurse. They capture nothing and reach the device through
// the data pointer set last.
void gds_track_init(gdev_screen* d)
{
    double m = std::max(d->ctx->regs.xmetric, d->ctx->regs.ymetric);
    gr_lstrack_init(&d->track, &d->pattern, 0, m, 0, m);
    gr_lstrack_set_move(&d->track, [](void* u, int32_t x, int32_t y, int32_t) {
        gds_move_to(static_cast<gdev_screen*>(u), x, y, false);
    });
    gr_lstrack_set_line(&d->track, [](void* u, int32_t x, int32_t y, int32_t) {
        gds_line_to(static_cast<gdev_screen*>(u), x, y, false);
    });
    gr_lstrack_set_segment(&d->track, [](void* u, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t) {
        gds_segment(static_cast<gdev_screen*>(u), x1, y1, x2, y2, false);
    });
    gr_lstrack_set_data(&d->track, d);
}

// Keeps the two forms of the current point in step: relative ops read the graph units, while lines
// and paths start from the pixels. Both depend on the device rectangle in force at the time of the
// call.
void gds_set_cur(gdev_screen* d, double x, double y)
{
    d->ctx->opt.xcur = x;
    d->ctx->opt.ycur = y;
    d->px = gdev_x_to_px(d, x);
    d->py = gdev_y_to_px(d, y);
}

// A patterned move restarts the tracker, so the dash pattern begins anew at each such move and
// runs on across the lines that follow. The tracker takes y before x.
void gds_move_to(gdev_screen* d, double x, double y, bool pat)
{
    gds_set_cur(d, x, y);
    if (pat && d->pattern.count > 0) {
        gds_track_init(d);
        gr_lstrack_to(&d->track, y, x);
    }
}

// Needs an earlier patterned move to have set up the tracker when a pattern is active. A solid
// line joins the open path if there is one and is otherwise drawn at once from the current pixel
// point.
void gds_line_to(gdev_screen* d, double x, double y, bool pat)
{
    if (pat && d->pattern.count > 0) {
        gr_lstrack_to(&d->track, y, x);
        // The tracker's callbacks shift the current point with each dash, and the last dash may
        // stop short of the end, so the true end point is set afterwards.
        gds_set_cur(d, x, y);
        return;
    }
    double nx = gdev_x_to_px(d, x), ny = gdev_y_to_px(d, y);
    if (d->path_open) d->view->path_line_to(nx, ny);
    else d->view->line(d->px, d->py, nx, ny, 1);
    gds_set_cur(d, x, y);
}

// Draws a line that stands alone: the tracker is restarted for it, so its pattern doesn't depend
// on what was drawn before. The solid form goes straight to the view even while a path is open.
void gds_segment(gdev_screen* d, double x1, double y1, double x2, double y2, bool pat)
{
    if (pat && d->pattern.count > 0) {
        gds_track_init(d);
        gr_lstrack_to(&d->track, y1, x1);
        gr_lstrack_to(&d->track, y2, x2);
    } else {
        d->view->line(gdev_x_to_px(d, x1), gdev_y_to_px(d, y1), gdev_x_to_px(d, x2), gdev_y_to_px(d, y2), 0);
    }
    gds_set_cur(d, x2, y2);
}

// ---- Markers ----------------------------------------------------------------------

void gds_marker(gdev_screen* d, double x, double y, double size)
{
    // The current point moves to the marker even when the symbol number is above 18 and nothing is
    // drawn.
    ginfodf* c = d->ctx;
    gds_set_cur(d, x, y);
    int sym = c->regs.symbol;
    if (sym > 18) return;
    static const int mag_of[8] = {0, 1, 3, 4, 2, 5, 6, 7};
    double s = size;
    // Symbols 4 to 7 are drawn at two thirds size, cut to a whole number: size 100 gives 66.
    // Symbols 1 to 7 are then scaled by a percentage whose slot comes from mag_of, since slots and
    // symbols are ordered differently; symbol 4, for instance, uses slot 2.
    if (sym >= 4 && sym <= 7) s = static_cast<int32_t>(2 * size / 3);
    if (sym >= 1 && sym <= 7) s = s * c->out.symmag[mag_of[sym]] / 100.0 + 0.5;
    if (sym == 8) s = std::sqrt(2 * s * s);
    double t = gdev_dx_to_px(d, s);
    const double cx = gdev_x_to_px(d, x), cy = gdev_y_to_px(d, y);
    // The conversion has already added 0.5, so this catches markers whose scaled size is under
    // half a pixel. They become a dot of fixed size instead of vanishing.
    if (t < 1 || sym == 0) {
        d->view->dot(cx, cy, static_cast<double>(0.9f));
        return;
    }
    double x0, y0, x1, y1;
    if (sym == 11 || sym == 13 || sym == 14 || sym == 16 || sym == 17) {
        // Half the side of the square inscribed in a circle of radius s, cut to a whole number: s
        // = 100 gives 70. Symbol 17 applies the step twice, so 70 shrinks to 49. The top left
        // corner uses y + h because graph y grows upward.
        double h = std::trunc(std::sqrt(2.0) * s / 2);
        if (sym == 17) h = std::trunc(std::sqrt(2.0) * h / 2);
        x0 = static_cast<int16_t>(std::trunc(gdev_x_to_px(d, x - h)));
        y0 = static_cast<int16_t>(std::trunc(gdev_y_to_px(d, y + h)));
        double side = gdev_dx_to_px(d, 2 * h);
        x1 = std::trunc(x0 + side);
        y1 = std::trunc(y0 + side);
    } else {
        double r = std::max(1.0, t);
        x0 = static_cast<int16_t>(std::trunc(cx - r));
        y0 = static_cast<int16_t>(std::trunc(cy - r));
        x1 = std::trunc(x0 + 2 * r);
        y1 = std::trunc(y0 + 2 * r);
    }
    const double xm = x0 + (x1 - x0) / 2, ym = y0 + (y1 - y0) / 2;
    const bool stroke = d->pen_px != 0;
    // Takes offsets from the marker's centre in graph units, where positive is up: the apex
    // height, the base height (negative when below the centre) and half the base width.
    auto tri = [&](double apex, double base, double hw) {
        double p[6] = {std::trunc(gdev_x_to_px(d, x - hw)), std::trunc(gdev_y_to_px(d, y + base)),
                       std::trunc(gdev_x_to_px(d, x + hw)), std::trunc(gdev_y_to_px(d, y + base)),
                       cx, std::trunc(gdev_y_to_px(d, y + apex))};
        d->view->polygon(p, 3, stroke);
    };
    switch (sym) {
    case 1:
    case 4:
    case 14:
        // The width is passed for both dimensions, so the shape stays a circle. Symbol 14 comes
        // here with the inscribed square's box, which makes its circle smaller than the one of
        // radius s.
        d->view->fill_oval(x0, y0, x1 - x0, x1 - x0);
        if (stroke) d->view->frame_oval(x0, y0, x1 - x0, x1 - x0);
        return;
    case 2:
    case 13:
        d->view->fill_rect(x0, y0, x1 - x0, y1 - y0);
        // The frame is widened by half the pen on each side. With a pen of 2, a box from 10 to 20
        // is framed from 9 with a width of 12.
        if (stroke) d->view->frame_rect(x0 - d->pen_px / 2, y0 - d->pen_px / 2, x1 - x0 + d->pen_px, y1 - y0 + d->pen_px);
        return;
    case 3: {
        double p[6] = {x0, y1, x1, y1, cx, y0};
        d->view->polygon(p, 3, stroke);
        return;
    }
    case 9: tri(4 * s / 3 + 0.5, -(2 * s / 3 + 0.5), 2 * s / std::sqrt(3.0)); return;
    // An equilateral triangle whose corners lie at distance s from the centre: s = 100 puts the
    // apex 100 above, the base 50 below and the base corners 86.6 to each side. Symbol 9 has the
    // same shape about a third larger.
    case 15: tri(s, -s / 2, std::sqrt(3.0) * s / 2); return;
    case 5:
    case 8:
    case 12: {
        // The corners are the midpoints of the box's sides, giving a diamond.
        double p[8] = {xm, y0, x0, ym, xm, y1, x1, ym};
        d->view->polygon(p, 4, stroke);
        return;
    }
    case 6:
    case 10:
    case 16:
        d->view->line(xm, y0, xm, y1, 0);
        d->view->line(x0, ym, x1, ym, 0);
        return;
    // Symbols 7, 11, 17 and 18 end here and are drawn as the two diagonals of their box.
    default:
        d->view->line(x0, y0, x1, y1, 0);
        d->view->line(x1, y0, x0, y1, 0);
        return;
    }
}

// ---- Selectors --------------------------------------------------------------------

void gds_select(gdev_screen* d)
{
    ginfodf* c = d->ctx;
    switch (c->opt.sub) {
    case 5: {
        int32_t r = c->regs.curpen.r, g = c->regs.curpen.g, b = c->regs.curpen.b;
        gds_pen_color(d, c->regs.pen, &r, &g, &b);
        d->pen = {r, g, b, 1};
        d->pen_px = gds_pen_width(d, c->regs.pen, c->regs.curpen.width);
        // The new pattern reaches the tracker only at its next restart, by a patterned move or
        // segment.
        d->pattern = c->regs.curpen.dash;
        d->view->set_stroke(d->pen, d->pen_px);
        break;
    }
    case 9: {
        int32_t r = c->regs.curshade.r, g = c->regs.curshade.g, b = c->regs.curshade.b;
        gds_pen_color(d, c->regs.pen, &r, &g, &b);
        double in = c->regs.curshade.level;
        // The level is a percentage applied to each channel: 200 at level 50 gives 100, level 100
        // keeps the colour and level 0 gives black.
        gw_rgba shade{static_cast<int>(r * in / 100), static_cast<int>(g * in / 100), static_cast<int>(b * in / 100), 1};
        // Patterns below 10 fill with the shade, 100 fills with the opaque page background and 99
        // makes the present fill transparent. Other patterns keep the previous fill.
        if (c->regs.curshade.pattern < 10) d->fill = shade;
        else if (c->regs.curshade.pattern == 100) d->fill = {d->bg.r, d->bg.g, d->bg.b, 1};
        else if (c->regs.curshade.pattern == 99) d->fill.a = 0;
        d->view->set_fill(d->fill);
        break;
    }
    case 15: {
        int32_t r = c->regs.curtext.r, g = c->regs.curtext.g, b = c->regs.curtext.b;
        gds_pen_color(d, c->regs.pen, &r, &g, &b);
        d->textc = {r, g, b, 1};
        d->text_angle = c->regs.curtext.angle;
        d->text_h = c->regs.curtext.halign;
        d->text_v = c->regs.curtext.valign;
        // Packs both alignments into one number: the horizontal choice sets the low part and the
        // vertical one adds 8, 16 or 32. For halign 1 and valign 2 the result is 2 + 16 = 18.
        int f = c->regs.curtext.halign == 0 ? 1 : c->regs.curtext.halign == 1 ? 2 : c->regs.curtext.halign == 2 ? 4 : 9;
        if (c->regs.curtext.valign <= 1) f += 8;
        else if (c->regs.curtext.valign == 2) f += 16;
        else if (c->regs.curtext.valign == 3) f += 32;
        d->text_flags = f;
        // Size is in points, 72 to the inch, and becomes a share of the page height. Size 12 on a
        // 4 inch page 400 pixels high gives 12 / 288 * 399 + 0.5, about 17.1. The value isn't
        // recomputed when the page changes, so text has to be selected again after that.
        d->text_px = gdev_dy_to_px(d, c->regs.ymetric * c->regs.curtext.size / (d->page_h * 72));
        break;
    }
    case 192: d->view->set_antialias(c->opt.antialias != 0); break;
    default: break;
    }
}

// ---- Page -------------------------------------------------------------------------

int16_t gds_i16(double v) { return static_cast<int16_t>(std::clamp(std::trunc(v), -32768.0, 32767.0)); }

// Sets the device rectangle, on which the unit conversions rest, before working out the pen width
// and painting the background. The device's own page size replaces the context's only when the pen
// table is in use and usegphsize is off.
void gds_page(gdev_screen* d)
{
    ginfodf* c = d->ctx;
    double w = c->opt.xsize, h = c->opt.ysize;
    if (c->regs.usepens && !d->usegphsize) {
        w = d->xsize;
        h = d->ysize;
    }
    gr_ctx_set_colors(c);
    d->page_w = w;
    d->page_h = h;
    if (c->printing) {
        // Printing counts 72 pixels to the inch, so a 6 inch page at 100 percent is 432 wide.
        d->right = gds_i16(d->left + d->xmag / 100.0 * (w * 72 * d->mag / 100.0));
        d->bottom = gds_i16(d->top + d->ymag / 100.0 * (h * 72 * d->mag / 100.0));
    } else if (c->exporting_bitmap || c->exporting) {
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
                // The smaller side is rescaled first, while the larger still holds its old value:
                // 40000 by 20000 becomes 32000 by 16000.
                H = H * 32000 / W;
                W = 32000;
            } else {
                W = W * 32000 / H;
                H = 32000;
            }
        }
        d->right = gds_i16(d->left + W);
        d->bottom = gds_i16(d->top + H);
    } else if (d->view) {
        double l, t, r, b;
        d->view->bounds(&l, &t, &r, &b);
        d->left = gds_i16(l);
        d->top = gds_i16(t);
        d->right = gds_i16(r);
        d->bottom = gds_i16(b);
    }
    if (!d->view) return;
    int32_t r = c->opt.r, g = c->opt.g, b = c->opt.b;
    gds_pen_color(d, 0, &r, &g, &b);
    d->bg = {r, g, b, 1};
    d->pen_px = c->regs.usepens ? c->out.pens[0].width : (d->right - d->left - 1) * c->regs.curpen.width / c->regs.xmetric;
    double l, t, rr, bb;
    d->view->bounds(&l, &t, &rr, &bb);
    d->view->set_fill(d->bg);
    // One extra pixel on each side covers the edges. The view's fill is now the background colour
    // while d->fill is untouched, so a shade select is needed before filled shapes take their own
    // colour.
    d->view->fill_rect(l - 1, t - 1, rr - l + 2, bb - t + 2);
    d->view->set_antialias(true);
}

void gds_end(gdev_screen* d) { gr_lstrack_end(&d->track); }

// ---- Serset loops -----------------------------------------------------------------

template <class F>
void gds_serset_loop(gdev_screen* d, F body)
{
    // The current serset is global state, so it is put back on both exits. The body reads from the
    // selected serset and must not switch to another one.
    int32_t keep = serset_current_id();
    if (serset_select(d->ctx->opt.serset) != 0) {
        serset_use_id(keep);
        return;
    }
    const int32_t n = serset_nobs();
    for (int32_t r = 0; r < n; ++r) body(r);
    serset_use_id(keep);
}

void gds_scatter(gdev_screen* d, int op)
{
    ginfodf* c = d->ctx;
    double ms1 = 1, mo1 = 0, ms2 = 1, mo2 = 0;
    // Op 146 builds its own linear maps from each variable's range to the given box instead of
    // using the graph's axes. In the loop, yvar then supplies the horizontal position and xvar the
    // vertical one.
    if (op == 146) {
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
        if (mv_is_missing(a) || mv_is_missing(b)) return;
        if (op == 146) {
            gds_marker(d, std::trunc(b * ms2 + mo2), std::trunc(a * ms1 + mo1), c->regs.symbolsize);
            return;
        }
        double x = gr_map_x(c, a), y = gr_map_y(c, b);
        if (op == 154) {
            double w = serset_get_num(c->opt.wvar, r);
            if (mv_is_missing(w) || w < 0) return;
            // The square root makes the marker's area, not its width, follow the weight: a weight
            // of 4 doubles the size. Observations with missing or negative weights are skipped.
            gds_marker(d, x, y, c->regs.symbolsize * (std::sqrt(w) * c->opt.weightscale));
            return;
        }
        if (c->regs.jitter != 0) {
            int32_t seed = static_cast<int32_t>(c->regs.jitterseed);
            gr_jitter(&x, &y, &seed, rxlo, rxhi, rylo, ryhi, c->regs.jitter);
            // The advanced seed is stored back after each observation, so the next one, and the
            // next op, continue the random sequence instead of repeating the same offset.
            c->regs.jitterseed = seed;
        }
        gds_marker(d, std::trunc(x), std::trunc(y), c->regs.symbolsize);
    });
}

// Values go to gr_connect_point unfiltered, missing ones included, and it chooses between moving
// and drawing. Both callbacks ask for patterning, so dashes run on through the joined points.
void gds_connected(gdev_screen* d)
{
    ginfodf* c = d->ctx;
    bool fresh = true;
    gds_serset_loop(d, [&](int32_t r) {
        gr_connect_point(
            c, serset_get_num(c->opt.xvar, r), serset_get_num(c->opt.yvar, r), fresh,
            [&](double x, double y) { gds_move_to(d, x, y, true); },
            [&](double x, double y) { gds_line_to(d, x, y, true); });
    });
}

void gds_text(gdev_screen* d, double x, double y, const char* text)
{
    // The current point is left at the anchor and isn't advanced past the text, so a second text
    // op at the current point starts from the same place.
    gds_set_cur(d, x, y);
    double box[4];
    d->view->text(text, gdev_x_to_px(d, x), gdev_y_to_px(d, y), d->text_angle, d->text_flags, d->text_px, box);
}

}  // namespace

int gdev_screen_op(gdev_screen* d, int op)
{
    ginfodf* c = d->ctx;
    // The ops that end or restart drawing are handled before the view test, so they work without a
    // view. The ended flag keeps op 5001 from ending the tracker a second time after op 15, and op
    // 5000 clears it.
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
    // Without a view nothing is drawn.
    if (!d->view) return 0;
    switch (op) {
    case 0: gds_page(d); break;
    case 48: gds_segment(d, c->opt.x1, c->opt.y1, c->opt.x2, c->opt.y2, true); break;
    case 49: gds_line_to(d, c->opt.x2, c->opt.y2, true); break;
    case 50: gds_move_to(d, c->opt.x1, c->opt.y1, true); break;
    case 51:
    case 62: {
        double ax = std::trunc(gdev_x_to_px(d, c->opt.x1)), ay = std::trunc(gdev_y_to_px(d, c->opt.y1));
        double bx = std::trunc(gdev_x_to_px(d, c->opt.x2)), by = std::trunc(gdev_y_to_px(d, c->opt.y2));
        // The two corners may come in either order, so the box is normalised before drawing. The
        // current point still goes to the second corner as given.
        double x = std::min(ax, bx), y = std::min(ay, by), w = std::fabs(bx - ax), h = std::fabs(by - ay);
        if (op == 51) {
            d->view->fill_rect(x, y, w, h);
            d->view->frame_rect(x, y, w, h);
        } else {
            d->view->fill_oval(x, y, w, h);
            d->view->frame_oval(x, y, w, h);
        }
        gds_set_cur(d, c->opt.x2, c->opt.y2);
        break;
    }
    case 52: gds_marker(d, c->opt.x1, c->opt.y1, c->regs.symbolsize); break;
    case 55: gds_marker(d, c->opt.xcur, c->opt.ycur, c->regs.symbolsize); break;
    case 61: gds_marker(d, c->opt.x1, c->opt.y1, c->opt.size); break;
    case 56: gds_text(d, c->opt.xcur, c->opt.ycur, c->opt.text); break;
    case 150: gds_text(d, c->opt.x1, c->opt.y1, c->opt.text); break;
    case 57: gds_line_to(d, c->opt.xcur + c->opt.x2, c->opt.ycur + c->opt.y2, true); break;
    case 58: gds_move_to(d, c->opt.xcur + c->opt.x1, c->opt.ycur + c->opt.y1, true); break;
    case 59:
    case 144:
        // Only one path is open at a time, so an unfinished one is ended unpainted before the next
        // begins at the current pixel point.
        if (d->path_open) d->view->path_end();
        d->view->path_begin(d->px, d->py);
        d->path_open = true;
        break;
    case 60:
        if (!d->path_open) break;
        d->view->path_close_paint(!c->regs.antialias && d->pen_px < 0.01 ? 0 : d->pen_px);
        d->view->path_end();
        // Clearing the flag sends later lines back to direct drawing instead of into the ended
        // path.
        d->path_open = false;
        break;
    case 145:
        // Strokes the path but leaves it open, so op 60 can still close and paint it. Widths under
        // 0.01 become 0 and other widths are raised to at least 1.
        if (d->path_open) d->view->path_stroke(d->pen_px < 0.01 ? 0 : std::max(1.0, d->pen_px));
        break;
    case 66:
        d->view->curve(gdev_x_to_px(d, c->opt.x1), gdev_y_to_px(d, c->opt.y1), gdev_x_to_px(d, c->opt.x2), gdev_y_to_px(d, c->opt.y2),
                       gdev_x_to_px(d, c->opt.x3), gdev_y_to_px(d, c->opt.y3), gdev_x_to_px(d, c->opt.x4), gdev_y_to_px(d, c->opt.y4));
        d->px = gdev_x_to_px(d, c->opt.x4);
        d->py = gdev_y_to_px(d, c->opt.y4);
        break;
    case 67:
    case 68: {
        double ox = op == 68 ? c->opt.xcur : 0, oy = op == 68 ? c->opt.ycur : 0;
        double p[6] = {gdev_x_to_px(d, ox + c->opt.x2), gdev_y_to_px(d, oy + c->opt.y2), gdev_x_to_px(d, ox + c->opt.x3),
                       gdev_y_to_px(d, oy + c->opt.y3), gdev_x_to_px(d, ox + c->opt.x4), gdev_y_to_px(d, oy + c->opt.y4)};
        d->view->curve(d->px, d->py, p[0], p[1], p[2], p[3], p[4], p[5]);
        d->px = p[4];
        d->py = p[5];
        break;
    }
    case 146:
    case 147:
    case 154: gds_scatter(d, op); break;
    case 149: gds_connected(d); break;
    case 148: gds_select(d); break;
    case 151:
        // Pixel y grows downward, so the angles are mirrored, and the two are swapped to keep the
        // start below the end: 30 to 90 becomes 270 to 330.
        d->view->pie(gdev_x_to_px(d, c->opt.x1), gdev_y_to_px(d, c->opt.y1), gdev_dx_to_px(d, c->opt.size), 360 - c->opt.angle2,
                     360 - c->opt.angle1, d->pen_px);
        break;
    default: break;
    }
    return 0;
}
