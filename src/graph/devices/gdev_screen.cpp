// The screen graph device: coordinates, primitives, markers and the
// selection of pens, fills and text attributes.
#include "graph/devices/gdev_screen.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "graph/text/text_stroke.h"

// Maps 0..xmetric onto the pixel centres from left to right - 1. With left 0, right 801 and
// xmetric 32000, x = 16000 gives 16000 * 800 / 32000 + 0.5 = 400.5.
double gdev_x_to_px(const gdev_screen* d, double x)
{
    return d->left + x * (d->right - d->left - 1) / d->ctx->regs.xmetric + 0.5;
}
// Graph y grows upwards and device y downwards, so the scaled value is taken from bottom; y = 0
// lies half a pixel above it.
double gdev_y_to_px(const gdev_screen* d, double y)
{
    return d->bottom - (y * (d->bottom - d->top - 1) / d->ctx->regs.ymetric + 0.5);
}
// A length gets the half pixel too, so truncating the result rounds it to the nearest pixel, and a
// length of zero comes out as 0.5.
double gdev_dx_to_px(const gdev_screen* d, double dx) { return dx * (d->right - d->left - 1) / d->ctx->regs.xmetric + 0.5; }
double gdev_dy_to_px(const gdev_screen* d, double dy) { return dy * (d->bottom - d->top - 1) / d->ctx->regs.ymetric + 0.5; }
double gdev_px_to_x(const gdev_screen* d, double px) { return d->ctx->regs.xmetric * (px - d->left) / (d->right - d->left - 1); }
double gdev_px_to_y(const gdev_screen* d, double py)
{
    return d->ctx->regs.xmetric * (d->bottom - py) / (d->right - d->left - 1);
}

int32_t gdev_font_height(const gdev_screen* d)
{
    // Without a view the metric is 0 and the added half is cut off by the cast, so the height is
    // 0.
    const double m = d->view ? std::trunc(d->view->font_metrics()) : 0;
    return static_cast<int32_t>(m * d->ctx->regs.ymetric / (d->bottom - d->top - 1) + 0.5);
}

namespace {

// Keeps the current point in both graph and device units. The line functions draw from px and py,
// so a change to opt.xcur or opt.ycur alone would not move the next line.
void gds_set_cur(gdev_screen* d, double x, double y)
{
    d->ctx->opt.xcur = x;
    d->ctx->opt.ycur = y;
    d->px = gdev_x_to_px(d, x);
    d->py = gdev_y_to_px(d, y);
}

gdev_rect gds_norm(double x1, double y1, double x2, double y2)
{
    return {std::min(x1, x2), std::min(y1, y2), std::fabs(x2 - x1), std::fabs(y2 - y1)};
}

// The union of two rectangles; a rectangle never extended (all zero) gives
// way to the other.
void gds_union(gdev_rect* into, const gdev_rect& r)
{
    if (into->x == 0 && into->y == 0 && into->w == 0 && into->h == 0) {
        *into = r;
        return;
    }
    const double x0 = std::min(into->x, r.x), y0 = std::min(into->y, r.y);
    const double x1 = std::max(into->x + into->w, r.x + r.w), y1 = std::max(into->y + into->h, r.y + r.h);
    *into = {x0, y0, x1 - x0, y1 - y0};
}

// The extreme values of one coordinate of a cubic Bezier curve.
void gds_bezier_range(double p0, double p1, double p2, double p3, double* lo, double* hi)
{
    *lo = std::min(p0, p3);
    *hi = std::max(p0, p3);
    // The derivative's roots: a t^2 + b t + c = 0.
    const double a = -p0 + 3 * p1 - 3 * p2 + p3, b = 2 * (p0 - 2 * p1 + p2), c = p1 - p0;
    double ts[2];
    int n = 0;
    // With a near zero the derivative is linear, and the quadratic formula would divide by almost
    // nothing. If b vanishes as well there is no inner extreme and the end points suffice.
    if (std::fabs(a) < 1e-12) {
        if (std::fabs(b) > 1e-12) ts[n++] = -c / b;
    } else {
        const double disc = b * b - 4 * a * c;
        if (disc >= 0) {
            const double q = std::sqrt(disc);
            ts[n++] = (-b + q) / (2 * a);
            ts[n++] = (-b - q) / (2 * a);
        }
    }
    for (int i = 0; i < n; ++i) {
        const double t = ts[i];
        // Only roots strictly inside the curve matter, as the ends are already counted. For 0, 10,
        // 10, 0 the terms are a = 0, b = -20, c = 10, so t = 0.5 and the maximum is 7.5, not the
        // 10 of the control points.
        if (t <= 0 || t >= 1) continue;
        const double u = 1 - t;
        const double v = u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3;
        *lo = std::min(*lo, v);
        *hi = std::max(*hi, v);
    }
}

// Prepares the dash tracker, which splits a patterned line into moves, lines and segments. The
// callbacks draw with pat false; with true they would feed the pieces back into the tracker. The
// larger metric bounds both axes.
void gds_track_init(gdev_screen* d)
{
    double m = std::max(d->ctx->regs.xmetric, d->ctx->regs.ymetric);
    gr_lstrack_init(&d->pc.track, &d->pc.pattern, 0, m, 0, m);
    gr_lstrack_set_move(&d->pc.track, [](void* u, int32_t x, int32_t y, int32_t) {
        gdev_move_to(static_cast<gdev_screen*>(u), false, x, y);
    });
    gr_lstrack_set_line(&d->pc.track, [](void* u, int32_t x, int32_t y, int32_t) {
        gdev_line_to(static_cast<gdev_screen*>(u), false, x, y);
    });
    gr_lstrack_set_segment(&d->pc.track, [](void* u, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t) {
        gdev_segment(static_cast<gdev_screen*>(u), false, x1, y1, x2, y2);
    });
    gr_lstrack_set_data(&d->pc.track, d);
}

// The fixed colours of the highlight modes: 1 white, 2 and 4 blue, 3 green.
bool gds_highlight_color(const gdev_screen* d, gw_rgba* c)
{
    switch (d->highlight) {
    case 1: *c = {255, 255, 255, 1}; return true;
    case 2:
    case 4: *c = {79, 128, 255, 1}; return true;
    case 3: *c = {0, 255, 0, 1}; return true;
    default: return false;
    }
}

// A highlight colour replaces the register colour before any pen table or print mapping is
// applied. The arguments are copies, so the mapping leaves the registers alone.
gw_rgba gds_reg_color(const gdev_screen* d, int32_t r, int32_t g, int32_t b)
{
    gw_rgba c;
    if (gds_highlight_color(d, &c)) return c;
    gdev_pen_color(d, d->ctx->regs.pen, &r, &g, &b);
    return {r, g, b, 1};
}

}  // namespace

// ---- Object bounds and text boxes -------------------------------------------------

void gdev_obj_extend(gdev_screen* d, bool first, double x1, double y1, double x2, double y2)
{
    gr_object_rec* o = d->obj.get();
    if (!o) return;
    gdev_rect r = gds_norm(x1, y1, x2, y2);
    gds_union(&o->geometry, r);
    // The painted box grows by the whole pen width on each side, and by at least one pixel, so it
    // covers the stroke around the bare geometry.
    const double g = d->pc.pen_px < 1 ? 1 : d->pc.pen_px;
    gds_union(&o->paint, {r.x - g, r.y - g, r.w + 2 * g, r.h + 2 * g});
    // The ends of the first primitive are kept in drawing order, not sorted as in the boxes; later
    // primitives leave them as they are.
    if (first && !o->has_first) {
        o->first[0] = x1;
        o->first[1] = y1;
        o->first[2] = x2;
        o->first[3] = y2;
        o->has_first = 1;
    }
}

// Turns the four corners of the text box about (cx, cy) by a radians and stores the upright box
// around them in graph units. Device y grows downwards, so the largest device y gives the lower
// edge y0text.
void gdev_text_box(gdev_screen* d, double cx, double cy, double x0, double y0, double x1, double y1, double a)
{
    const double xs[4] = {x0, x1, x0, x1}, ys[4] = {y0, y1, y1, y0};
    const double cs = std::cos(a), sn = std::sin(a);
    double lo_x = 0, hi_x = 0, lo_y = 0, hi_y = 0;
    for (int i = 0; i < 4; ++i) {
        const double x = cx + cs * (xs[i] - cx) - sn * (ys[i] - cy);
        const double y = cy + sn * (xs[i] - cx) + cs * (ys[i] - cy);
        if (i == 0 || x < lo_x) lo_x = x;
        if (i == 0 || x > hi_x) hi_x = x;
        if (i == 0 || y < lo_y) lo_y = y;
        if (i == 0 || y > hi_y) hi_y = y;
    }
    const double k = static_cast<double>(d->ctx->regs.xmetric) / (d->right - d->left - 1);
    goptdf& o = d->ctx->opt;
    o.x0text = std::floor(k * (lo_x - d->left));
    o.y0text = std::ceil(k * (d->bottom - hi_y));
    o.x1text = std::ceil(k * (hi_x - d->left));
    o.y1text = std::floor(k * (d->bottom - lo_y));
}

// ---- Lines and curves ---------------------------------------------------------------

void gdev_move_to(gdev_screen* d, bool pat, double x, double y)
{
    gds_set_cur(d, x, y);
    // A move with a dash pattern starts the tracker afresh, so the pattern begins anew at this
    // point. The tracker takes y before x, unlike the functions here.
    if (pat && d->pc.pattern.count > 0) {
        gds_track_init(d);
        gr_lstrack_to(&d->pc.track, y, x);
    }
}

void gdev_line_to(gdev_screen* d, bool pat, double x, double y)
{
    if (pat && d->pc.pattern.count > 0) {
        gr_lstrack_to(&d->pc.track, y, x);
        // The tracker's callbacks move the current point as they draw, and the last dash may end
        // short of (x, y). Setting the point afterwards lets the next line start from the true
        // end.
        gds_set_cur(d, x, y);
        return;
    }
    const double nx = gdev_x_to_px(d, x), ny = gdev_y_to_px(d, y);
    // While a path is open the line only joins it and widens path_box; otherwise it is drawn at
    // once.
    if (d->path_open) {
        d->view->path_line_to(nx, ny);
        gds_union(&d->path_box, gds_norm(d->px, d->py, nx, ny));
    } else {
        d->view->line(d->px, d->py, nx, ny, 1);
    }
    // Has to come before the current point moves, since px and py still hold the start of the
    // line.
    gdev_obj_extend(d, true, d->px, d->py, nx, ny);
    gds_set_cur(d, x, y);
}

// Draws a line independent of the current point and leaves that point at its second end. A
// patterned segment restarts the tracker, so its dashes do not continue those of the line before.
void gdev_segment(gdev_screen* d, bool pat, double x1, double y1, double x2, double y2)
{
    if (pat && d->pc.pattern.count > 0) {
        gds_track_init(d);
        gr_lstrack_to(&d->pc.track, y1, x1);
        gr_lstrack_to(&d->pc.track, y2, x2);
    } else {
        const double ax = gdev_x_to_px(d, x1), ay = gdev_y_to_px(d, y1);
        const double bx = gdev_x_to_px(d, x2), by = gdev_y_to_px(d, y2);
        d->view->line(ax, ay, bx, by, 0);
        gdev_obj_extend(d, true, ax, ay, bx, by);
    }
    gds_set_cur(d, x2, y2);
}

void gdev_curve_from(gdev_screen* d, double x1, double y1, double x2, double y2, double x3, double y3)
{
    const double p[6] = {gdev_x_to_px(d, x1), gdev_y_to_px(d, y1), gdev_x_to_px(d, x2),
                         gdev_y_to_px(d, y2), gdev_x_to_px(d, x3), gdev_y_to_px(d, y3)};
    d->view->curve(d->px, d->py, p[0], p[1], p[2], p[3], p[4], p[5]);
    d->px = p[4];
    d->py = p[5];
}

void gdev_curve(gdev_screen* d, const double xy[8])
{
    double p[8];
    for (int i = 0; i < 4; ++i) {
        p[2 * i] = gdev_x_to_px(d, xy[2 * i]);
        p[2 * i + 1] = gdev_y_to_px(d, xy[2 * i + 1]);
    }
    d->view->curve(p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7]);
    if (gr_object_rec* o = d->obj.get()) {
        double x0, x1, y0, y1;
        // Bounds come from the true extremes of each coordinate, because control points can lie
        // well outside the curve.
        gds_bezier_range(p[0], p[2], p[4], p[6], &x0, &x1);
        gds_bezier_range(p[1], p[3], p[5], p[7], &y0, &y1);
        gdev_obj_extend(d, false, x0, y0, x1, y1);
        // The extension above passes false so that the corners of the box are not taken for the
        // first primitive; all four control points are stored instead.
        if (!o->has_first) {
            std::copy(p, p + 8, o->first);
            o->has_first = 1;
        }
    }
    d->px = p[6];
    d->py = p[7];
}

// ---- Markers ----------------------------------------------------------------------

void gdev_marker_form_of(const gdev_screen* d, int32_t sym, double size, gdev_marker_form* f)
{
    // Works out the sizes of a marker that do not depend on its position, so a run of equal
    // markers can share them. Only horizontal measures enter, and the form records those it was
    // made from for the test in gdev_marker.
    const ginfodf* c = d->ctx;
    static const int mag_of[8] = {0, 1, 3, 4, 2, 5, 6, 7};
    // The magnifications are stored in another order than the symbols: symbol 4 reads slot 2,
    // while 2 and 3 read slots 3 and 4.
    f->sym = sym;
    f->size = size;
    f->mag = sym >= 1 && sym <= 7 ? gdev_out(d).symmag[mag_of[sym]] : 0;
    f->xmetric = c->regs.xmetric;
    f->left = d->left;
    f->right = d->right;
    double s = size;
    // Symbols 4 to 7 are two thirds of the size before magnification: size 300 at 100 percent
    // gives 200 + 0.5.
    if (sym >= 4 && sym <= 7) s = 2 * size / 3;
    if (sym >= 1 && sym <= 7) s = s * f->mag / 100.0 + 0.5;
    if (sym == 8) s = std::sqrt(2 * s * s);
    f->s = s;
    f->t = gdev_dx_to_px(d, s);
    f->h = f->side = 0;
    if (sym == 11 || sym == 13 || sym == 14 || sym == 16 || sym == 17) {
        // h is half the side of the square inscribed in a circle of radius s, and symbol 17
        // repeats the step: s = 100 gives 70, then 49.
        double h = std::trunc(std::sqrt(2.0) * s / 2);
        if (sym == 17) h = std::trunc(std::sqrt(2.0) * h / 2);
        f->h = h;
        f->side = gdev_dx_to_px(d, 2 * h);
    }
}

namespace {

// The marker of a form at graph point (x, y), which lies at device point
// (cx, cy).
bool gds_marker_at(const gdev_screen* d, const gdev_marker_form& f, double x, double y, double cx, double cy,
                   gw_marker* out)
{
    const int sym = f.sym;
    if (sym < 0 || sym > 18) return false;
    const double s = f.s;
    gw_marker& m = *out;
    m = gw_marker{};
    // A marker whose scaled size is under one pixel becomes a dot, as its outline could not be
    // told apart.
    if (f.t < 1 || sym == 0) {
        m.kind = gw_marker::DOT;
        m.v[0] = cx;
        m.v[1] = cy;
        m.v[2] = static_cast<double>(0.9f);
        return true;
    }
    double x0, y0, x1, y1;
    // These symbols take their box from the inscribed square h; the others take one reaching f.t
    // pixels from the centre on each side.
    if (sym == 11 || sym == 13 || sym == 14 || sym == 16 || sym == 17) {
        x0 = static_cast<int16_t>(std::trunc(gdev_x_to_px(d, x - f.h)));
        y0 = static_cast<int16_t>(std::trunc(gdev_y_to_px(d, y + f.h)));
        // x0 is already whole, so the position's fraction does not affect the width: with x0 = 10
        // and side = 7.5 the right edge is 17.
        x1 = std::trunc(x0 + f.side);
        y1 = std::trunc(y0 + f.side);
    } else {
        const double r = std::max(1.0, f.t);
        x0 = static_cast<int16_t>(std::trunc(cx - r));
        y0 = static_cast<int16_t>(std::trunc(cy - r));
        x1 = std::trunc(x0 + 2 * r);
        y1 = std::trunc(y0 + 2 * r);
    }
    const double xm = x0 + (x1 - x0) / 2, ym = y0 + (y1 - y0) / 2;
    m.stroke = d->pc.pen_px != 0;
    double* v = m.v;
    // Builds a triangle from graph offsets: apex above the point, base (negative means below it)
    // and half width hw.
    const auto tri = [&](double apex, double base, double hw) {
        m.kind = gw_marker::POLYGON;
        m.n = 3;
        v[0] = std::trunc(gdev_x_to_px(d, x - hw));
        v[1] = std::trunc(gdev_y_to_px(d, y + base));
        v[2] = std::trunc(gdev_x_to_px(d, x + hw));
        v[3] = v[1];
        v[4] = cx;
        v[5] = std::trunc(gdev_y_to_px(d, y + apex));
    };
    switch (sym) {
    case 1:
    case 4:
    case 14:
        m.kind = gw_marker::OVAL;
        v[0] = x0;
        v[1] = y0;
        v[2] = v[3] = x1 - x0;
        break;
    case 2:
    case 13: {
        // The first four values are the square itself, the last four its stroke's outer edge: from
        // 10 to 20 with a pen of 2, the outer one starts at 9 and is 12 wide.
        const double w = d->pc.pen_px;
        m.kind = gw_marker::RECT;
        v[0] = x0;
        v[1] = y0;
        v[2] = x1 - x0;
        v[3] = y1 - y0;
        v[4] = x0 - w / 2;
        v[5] = y0 - w / 2;
        v[6] = x1 - x0 + w;
        v[7] = y1 - y0 + w;
        break;
    }
    case 3:
        m.kind = gw_marker::POLYGON;
        m.n = 3;
        v[0] = x0;
        v[1] = y1;
        v[2] = x1;
        v[3] = y1;
        v[4] = cx;
        v[5] = y0;
        break;
    // Equilateral triangles centred on the point, the apex twice as far from it as the base. For s
    // = 30, symbol 9 reaches about 40 up and 20 down, symbol 15 30 up and 15 down.
    case 9: tri(4 * s / 3 + 0.5, -(2 * s / 3 + 0.5), 2 * s / std::sqrt(3.0)); break;
    case 15: tri(s, -s / 2, std::sqrt(3.0) * s / 2); break;
    case 5:
    case 8:
    case 12:
        m.kind = gw_marker::POLYGON;
        m.n = 4;
        v[0] = xm;
        v[1] = y0;
        v[2] = x0;
        v[3] = ym;
        v[4] = xm;
        v[5] = y1;
        v[6] = x1;
        v[7] = ym;
        break;
    case 6:
    case 10:
    case 16:
        m.kind = gw_marker::LINES;
        v[0] = xm;
        v[1] = y0;
        v[2] = xm;
        v[3] = y1;
        v[4] = x0;
        v[5] = ym;
        v[6] = x1;
        v[7] = ym;
        break;
    // Symbols 7, 11, 17 and 18 arrive here and are drawn as two crossing diagonals.
    default:
        m.kind = gw_marker::LINES;
        v[0] = x0;
        v[1] = y0;
        v[2] = x1;
        v[3] = y1;
        v[4] = x1;
        v[5] = y0;
        v[6] = x0;
        v[7] = y1;
        break;
    }
    return true;
}

}  // namespace

// Gives the shape without drawing it or moving the current point; the form must have been made for
// the device's present size.
bool gdev_marker_shape(const gdev_screen* d, const gdev_marker_form& f, double x, double y, gw_marker* m)
{
    return gds_marker_at(d, f, x, y, gdev_x_to_px(d, x), gdev_y_to_px(d, y), m);
}

void gdev_marker(gdev_screen* d, double x, double y, double size)
{
    // The current point moves even when the symbol turns out not to be drawable.
    gds_set_cur(d, x, y);
    const int32_t sym = d->ctx->regs.symbol;
    if (sym > 18) return;
    // The sizes of the last marker serve while nothing they are made of
    // has changed.
    gdev_marker_form& f = d->mform;
    const ginfodf* c = d->ctx;
    static const int mag_of[8] = {0, 1, 3, 4, 2, 5, 6, 7};
    // Anything gdev_marker_form_of reads must be compared here, or a stale size would be drawn.
    // The negated equality also counts a NaN size as changed.
    if (f.sym != sym || !(f.size == size) || f.xmetric != c->regs.xmetric || f.left != d->left ||
        f.right != d->right || f.mag != (sym >= 1 && sym <= 7 ? gdev_out(d).symmag[mag_of[sym]] : 0))
        gdev_marker_form_of(d, sym, size, &f);
    gw_marker m;
    if (gds_marker_at(d, f, x, y, d->px, d->py, &m)) d->view->marker(m);
}

// ---- Pens, fills and text attributes ------------------------------------------------

void gdev_pen_color(const gdev_screen* d, int32_t pen, int32_t* r, int32_t* g, int32_t* b)
{
    // The colour goes in and out through r, g and b. A pen table replaces it entirely, with pen 0
    // standing in for numbers outside 0-9; without one it is mapped for print, export and bitmap
    // targets and left unchanged for others.
    const ginfodf* c = d->ctx;
    if (c->regs.usepens) {
        const winpendf& p = gdev_out(d).pens[(pen >= 0 && pen < 10) ? pen : 0];
        *r = static_cast<int32_t>(p.r);
        *g = static_cast<int32_t>(p.g);
        *b = static_cast<int32_t>(p.b);
        return;
    }
    if (d->target == GR_TARGET_PRINT || d->target == GR_TARGET_EXPORT) gdev_print_color(c, r, g, b, gdev_out(d).printcolor);
    else if (d->target == GR_TARGET_BITMAP) gdev_print_color(c, r, g, b, gdev_out(d).copycolor);
}

double gdev_pen_width(const gdev_screen* d, int32_t pen, double w)
{
    const ginfodf* c = d->ctx;
    if (c->regs.usepens) return gdev_out(d).pens[(pen >= 0 && pen < 10) ? pen : 0].width;
    // No half pixel is added here, so width 0 stays 0, which gds_marker_at reads as no outline. At
    // 800 pixels for 32000 units, a width of 40 is 1 pixel.
    return w * (d->right - d->left - 1) / c->regs.xmetric;
}

// Copies the pen registers into the device, where later drawing reads them. Changes to the
// registers have no effect on colour, width or dashes until this is called again.
void gdev_select_pen(gdev_screen* d)
{
    ginfodf* c = d->ctx;
    d->pc.pen = gds_reg_color(d, c->regs.curpen.r, c->regs.curpen.g, c->regs.curpen.b);
    d->pc.pen_px = gdev_pen_width(d, c->regs.pen, c->regs.curpen.width);
    // Highlight modes 2 to 4 draw every line one pixel wide; mode 1 changes the colour but keeps
    // the width.
    if (d->highlight >= 2 && d->highlight <= 4) d->pc.pen_px = 1;
    d->pc.pattern = c->regs.curpen.dash;
    if (d->view) d->view->set_stroke(d->pc.pen, d->pc.pen_px);
}

void gdev_select_shade(gdev_screen* d)
{
    ginfodf* c = d->ctx;
    gw_rgba col;
    int kind = c->regs.curshade.pattern;
    const bool lit = gds_highlight_color(d, &col);
    if (lit) {
        // Mode 1 fills solid with its own colour, while the other highlight modes drop the fill
        // and leave outlines.
        kind = d->highlight == 1 ? 0 : 99;
    } else {
        int32_t r = c->regs.curshade.r, g = c->regs.curshade.g, b = c->regs.curshade.b;
        gdev_pen_color(d, c->regs.pen, &r, &g, &b);
        col = {r, g, b, 1};
    }
    const double in = c->regs.curshade.level;
    // The level is a percentage applied to each channel: 200 at level 50 becomes 100, and level 0
    // gives black.
    d->pc.shade = {static_cast<int>(col.r * in / 100), static_cast<int>(col.g * in / 100),
                   static_cast<int>(col.b * in / 100), 1};
    if (kind < 10 && d->doc_fills && !lit) {
        // The documents' shades: lighter towards white by kind.
        uint8_t on = 1;
        const double f = gr_export_fill_factor(kind, &on);
        auto light = [&](int v) {
            return static_cast<int>(std::lround(gr_export_fill_channel(v, f, in) * 255));
        };
        d->pc.fill = {light(col.r), light(col.g), light(col.b), 1};
    } else if (kind < 10) {
        d->pc.fill = d->pc.shade;
    } else if (kind == 100) d->pc.fill = {d->pc.bg.r, d->pc.bg.g, d->pc.bg.b, 1};
    else if (kind == 99) d->pc.fill.a = 0;
    // Kind 99 only clears the alpha, keeping the colour. A kind that fits none of the branches
    // leaves the previous fill in place, and that is sent to the view again.
    if (d->view) d->view->set_fill(d->pc.fill);
}

void gdev_select_text(gdev_screen* d)
{
    ginfodf* c = d->ctx;
    d->pc.textc = gds_reg_color(d, c->regs.curtext.r, c->regs.curtext.g, c->regs.curtext.b);
    d->pc.text_angle = c->regs.curtext.angle;
    d->pc.text_h = c->regs.curtext.halign;
    d->pc.text_v = c->regs.curtext.valign;
    if (d->stroke_font) {
        // Stroke fonts take their attributes from the registers through this call, so the flags,
        // the pixel size and the view's font below are left as they were.
        gdev_stroke_setup(c, c->regs.curtext.angle, c->regs.curtext.halign, c->regs.curtext.valign, c->regs.curtext.size);
        return;
    }
    // Horizontal and vertical alignment are added into one flag word: halign 1 with valign 2 gives
    // 2 + 16 = 18. A valign above 3 adds nothing.
    int f = c->regs.curtext.halign == 0 ? 1 : c->regs.curtext.halign == 1 ? 2 : c->regs.curtext.halign == 2 ? 4 : 9;
    if (c->regs.curtext.valign <= 1) f += 8;
    else if (c->regs.curtext.valign == 2) f += 16;
    else if (c->regs.curtext.valign == 3) f += 32;
    d->pc.text_flags = f;
    // The size is in 72nds of page_h's unit, scaled to the device height: size 12 on a page of 4
    // shown 400 pixels high gives 16.67, cut to 16. It does not fall below one pixel.
    d->pc.text_px = std::max(1.0, std::trunc((d->bottom - d->top) * c->regs.curtext.size / d->pc.page_h / 72));
    if (d->view) d->view->set_font((d->faces ? d->faces : &gr_screen.f)->face, d->pc.text_px);
}
