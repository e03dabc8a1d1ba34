// The SVG export device.
#include "graph/devices/gdev_svg.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/missing.h"
#include "core/out_record.h"
#include "graph/devices/gdev_jitter.h"
#include "graph/text/text_labels.h"
#include "graph/text/text_markup.h"
#include "graph/record/rec_opcodes.h"
#include "graph/devices/gdev_serset_loop.h"
#include "graph/serset/serset_store.h"
#include "unicode/utf8edit.h"

namespace {

// Turns graph drawing operations into SVG text, appended through an svg_out buffer. svg_setup must
// run first; svg_device_op then receives operations one at a time, reading their arguments from
// ctx->opt and the current registers from ctx->regs. GR_OP_BEGIN fixes the page scale (W, H, xext,
// yext) that the coordinate helpers divide by, so it has to come before any drawing. GR_OP_SETREG
// copies pen, shade and text registers into svg_state, and later elements take their colours and
// widths from there. The line, curve and marker helpers track the current point twice, in graph
// units (xcur, ycur) and in viewBox units (vx, vy). Many shape helpers leave their tag open for a
// style helper to finish.
constexpr float SVG_RELEASE = 14.2f;
constexpr const char* SVG_SITE = "https://www.orvel.org";
constexpr double SVG_PI = 3.14159265358979323846;

// ---- Output -----------------------------------------------------------------------

void svo_drain(svg_out* o) { gr_outbuf_drain(o); }
void svo_put(svg_out* o, const char* p, size_t n) { gr_outbuf_put(o, p, n); }

void svo_str(svg_out* o, const char* s) { svo_put(o, s, strlen(s)); }

// Formats into a fixed buffer, so one call emits at most 1023 bytes and anything longer is cut.
// Text of unknown length, such as labels and font names, goes through svg_write_escaped instead.
__attribute__((format(printf, 2, 3))) void svo_fmt(svg_out* o, const char* fmt, ...)
{
    char tmp[1024];
    va_list ap;
    va_start(ap, fmt);
    int k = vsnprintf(tmp, sizeof tmp, fmt, ap);
    va_end(ap);
    // vsnprintf reports a formatting error as a negative count; cast to size_t it would become a
    // huge length.
    if (k < 0) return;
    // vsnprintf returns the length it wanted to write, which can exceed the buffer, hence the
    // clamp to the bytes really there.
    svo_put(o, tmp, std::min(static_cast<size_t>(k), sizeof tmp - 1));
}

// Rounds halves upward rather than away from zero: 2.5 gives 3 and -2.5 gives -2.
int32_t svg_round(double v) { return static_cast<int32_t>(std::floor(v + 0.5)); }

// ---- Coordinates ------------------------------------------------------------------

double svd_sx(const svg_state* s, double x) { return s->W * std::trunc(x) / s->xext; }
// Graph y grows upward and SVG y downward, so the scaled value is taken from H. With H 2880 and
// yext 1000, y 250 lands at 2880 - 720 = 2160. As in svd_sx, the fraction of a graph unit is
// dropped before scaling.
double svd_sy(const svg_state* s, double y) { return s->H - std::trunc(y) * s->H / s->yext; }
// Scales a length, not a position: nothing is truncated or flipped. The horizontal scale serves
// for both directions, so circles stay round even when the x and y scales differ.
double svd_sl(const svg_state* s, double v) { return s->W * v / s->xext; }

// The attribute ends in a space because callers print it directly in front of style=.
const char* svd_crisp(const svg_state* s) { return s->ctx->regs.antialias ? "" : "shape-rendering=\"crispEdges\" "; }

// Finishes a tag that a shape helper left open, writing the style and the closing "/>". The fill
// colour is used only when the caller asks for it and the current shade has fill switched on;
// otherwise the shape is an outline.
void svd_style_end(svg_state* s, bool fill)
{
    // The & 255 keeps each channel to two hex digits. It also turns the -1 that svd_page stores
    // into FF, so a colour not yet selected prints as white.
    if (fill && s->fill_on)
        svo_fmt(s->out, " %sstyle=\"fill:#%02X%02X%02X;stroke:#%02X%02X%02X;stroke-width:%.2lf\"/>\n", svd_crisp(s),
                s->fill_r & 255, s->fill_g & 255, s->fill_b & 255, s->pen_r & 255, s->pen_g & 255, s->pen_b & 255,
                s->pen_width);
    else
        svo_fmt(s->out, " %sstyle=\"fill:none;stroke:#%02X%02X%02X;stroke-width:%.2lf\"/>\n", svd_crisp(s),
                s->pen_r & 255, s->pen_g & 255, s->pen_b & 255, s->pen_width);
}

// The group style of markers written inside a serset loop.
void svd_group_style(svg_state* s)
{
    // Same choice as svd_style_end, but the tag ends in ">" and the group stays open. Markers
    // inside inherit this style, and the caller must write the closing "</g>".
    if (s->fill_on)
        svo_fmt(s->out, " %sstyle=\"fill:#%02X%02X%02X;stroke:#%02X%02X%02X;stroke-width:%.2lf\">\n", svd_crisp(s),
                s->fill_r & 255, s->fill_g & 255, s->fill_b & 255, s->pen_r & 255, s->pen_g & 255, s->pen_b & 255,
                s->pen_width);
    else
        svo_fmt(s->out, " %sstyle=\"fill:none;stroke:#%02X%02X%02X;stroke-width:%.2lf\">\n", svd_crisp(s),
                s->pen_r & 255, s->pen_g & 255, s->pen_b & 255, s->pen_width);
}

// ---- Pens -------------------------------------------------------------------------

void svd_pen_color(const svg_state* s, int32_t pen, int32_t* r, int32_t* g, int32_t* b)
{
    // r, g and b go in holding the register's colour and come back holding the colour to print, so
    // callers must fill them before the call.
    gr_export_pen_color(s->ctx, s->pens, pen, r, g, b);
}

// Returns a stroke width in viewBox units. The scale comes from W and xext, so svd_page sets both
// before it calls this.
double svd_pen_width(const svg_state* s, int32_t pen, double w)
{
    // Never thinner than 3 viewBox units (0.3 point): a renderer draws
    // thinner strokes faintly or not at all.
    if (s->ctx->regs.usepens) {
        // A scheme pen's width is in points, as in the PostScript writer;
        // the viewBox counts tenths of a point.
        const winpendf& p = s->pens[(pen >= 0 && pen < 10) ? pen : 0];
        // Width 9 gives 10 * (8 * 0.05 + 0.1) = 5 units. Width 5 gives exactly 3, so widths of 5
        // and below all print as 3. A pen number outside 0 to 9 uses the entry of pen 0.
        return std::max(3.0, 10 * ((static_cast<double>(p.width) - 1) * 0.05 + 0.1));
    }
    if (s->scalestrokewidth) w = gr_units_to_pts(s->ctx, w);
    return std::max(3.0, w * s->W / s->xext);
}

// ---- Lines ------------------------------------------------------------------------

bool svd_patterned(const svg_state* s) { return s->pattern.count > 0; }

// Declared ahead because the tracker callbacks below call them. pat asks for the current dash
// pattern to be applied; the callbacks pass false, since with true each dash would be sent back
// into the tracker that produced it.
void svd_move_to(svg_state* s, double x, double y, bool pat);
void svd_line_to(svg_state* s, double x, double y, bool pat);
void svd_segment(svg_state* s, double x1, double y1, double x2, double y2, bool pat);

// Starts the dash pattern afresh and routes the tracker's output to the plain drawing helpers.
// Both axes get the larger of the two extents as their limit.
void svd_track_init(svg_state* s)
{
    double m = std::max(s->xext, s->yext);
    gr_lstrack_init(&s->track, &s->pattern, 0, m, 0, m);
    gr_lstrack_set_move(&s->track, [](void* u, int32_t x, int32_t y, int32_t) {
        svd_move_to(static_cast<svg_state*>(u), x, y, false);
    });
    gr_lstrack_set_line(&s->track, [](void* u, int32_t x, int32_t y, int32_t) {
        svd_line_to(static_cast<svg_state*>(u), x, y, false);
    });
    gr_lstrack_set_segment(&s->track, [](void* u, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t) {
        svd_segment(static_cast<svg_state*>(u), x1, y1, x2, y2, false);
    });
    // The callbacks cast this pointer back to svg_state, so it must be set before the first
    // gr_lstrack_to.
    gr_lstrack_set_data(&s->track, s);
}

void svd_move_to(svg_state* s, double x, double y, bool pat)
{
    // A patterned move writes nothing itself: it restarts the tracker and gives it the starting
    // point, so dashes begin anew after each such move. The tracker is handed y before x, here and
    // in the other calls.
    if (pat && svd_patterned(s)) {
        svd_track_init(s);
        gr_lstrack_to(&s->track, y, x);
    } else if (s->in_path) {
        svo_fmt(s->out, " M%.2lf %.2lf", svd_sx(s, x), svd_sy(s, y));
    }
    // Set after the branches because dashes drawn by the tracker come back through these helpers
    // and move the same fields. The last word must be the point that was asked for.
    s->ctx->opt.xcur = x;
    s->ctx->opt.ycur = y;
    s->vx = svd_sx(s, x);
    s->vy = svd_sy(s, y);
}

// Draws from the point where the last move or line ended. Depending on state, the line goes to the
// dash tracker, is appended to the open path, or becomes a line element of its own.
void svd_line_to(svg_state* s, double x, double y, bool pat)
{
    if (pat && svd_patterned(s)) {
        // No restart here, unlike svd_move_to, so the pattern runs on through the corners of a
        // connected line.
        gr_lstrack_to(&s->track, y, x);
    } else if (s->in_path) {
        svo_fmt(s->out, " L%.2lf %.2lf", svd_sx(s, x), svd_sy(s, y));
    } else {
        // The start is vx, vy, already in viewBox units. Round caps cover the notch that would
        // show where two separate line elements meet at an angle.
        svo_fmt(s->out,
                "\t<line x1=\"%.2lf\" y1=\"%.2lf\" x2=\"%.2lf\" y2=\"%.2lf\" stroke-linecap=\"round\" "
                "%sstyle=\"stroke:#%02X%02X%02X;stroke-width:%.2lf\"/>\n",
                s->vx, s->vy, svd_sx(s, x), svd_sy(s, y), svd_crisp(s), s->pen_r & 255, s->pen_g & 255, s->pen_b & 255,
                s->pen_width);
    }
    s->ctx->opt.xcur = x;
    s->ctx->opt.ycur = y;
    s->vx = svd_sx(s, x);
    s->vy = svd_sy(s, y);
}

// A line with both ends given, so it does not depend on the current point. With a pattern the
// tracker is restarted and fed both ends; otherwise one line element is written. Either way the
// current point ends at x2, y2.
void svd_segment(svg_state* s, double x1, double y1, double x2, double y2, bool pat)
{
    if (pat && svd_patterned(s)) {
        svd_track_init(s);
        gr_lstrack_to(&s->track, y1, x1);
        gr_lstrack_to(&s->track, y2, x2);
    } else {
        svo_fmt(s->out,
                "\t<line x1=\"%.2lf\" y1=\"%.2lf\" x2=\"%.2lf\" y2=\"%.2lf\" "
                "%sstyle=\"stroke:#%02X%02X%02X;stroke-width:%.2lf\"/>\n",
                svd_sx(s, x1), svd_sy(s, y1), svd_sx(s, x2), svd_sy(s, y2), svd_crisp(s), s->pen_r & 255, s->pen_g & 255,
                s->pen_b & 255, s->pen_width);
    }
    s->ctx->opt.xcur = x2;
    s->ctx->opt.ycur = y2;
    s->vx = svd_sx(s, x2);
    s->vy = svd_sy(s, y2);
}

// Cubic curve from the current point, with two control points and an end, all in absolute graph
// units. Inside a polygon it extends the open path; otherwise it becomes an unfilled path starting
// at vx, vy.
void svd_curve_from(svg_state* s, double x2, double y2, double x3, double y3, double x4, double y4)
{
    if (s->in_path)
        svo_fmt(s->out, " C%.2lf,%.2lf %.2lf,%.2lf %.2lf,%.2lf", svd_sx(s, x2), svd_sy(s, y2), svd_sx(s, x3), svd_sy(s, y3),
                svd_sx(s, x4), svd_sy(s, y4));
    else
        svo_fmt(s->out,
                "<path d=\"M%.2lf,%.2lf C%.2lf,%.2lf %.2lf,%.2lf %.2lf,%.2lf\" "
                "%sstyle=\"fill:none;stroke:#%02X%02X%02X;stroke-width:%.2lf\"/>\n",
                s->vx, s->vy, svd_sx(s, x2), svd_sy(s, y2), svd_sx(s, x3), svd_sy(s, y3), svd_sx(s, x4), svd_sy(s, y4), svd_crisp(s),
                s->pen_r & 255, s->pen_g & 255, s->pen_b & 255, s->pen_width);
    s->ctx->opt.xcur = x4;
    s->ctx->opt.ycur = y4;
    s->vx = svd_sx(s, x4);
    s->vy = svd_sy(s, y4);
}

// Leaves the tag open, so the caller has to finish it with a style or "/>". cls may be null, and
// is written only in verbose mode.
void svd_rect(svg_state* s, double x1, double y1, double x2, double y2, const char* cls)
{
    double ax = svd_sx(s, x1), ay = svd_sy(s, y1), bx = svd_sx(s, x2), by = svd_sy(s, y2);
    char c[64] = "";
    if (cls && s->verbose) snprintf(c, sizeof c, "class=\"%s\" ", cls);
    // The corners may come in any order and the y flip swaps top and bottom, while SVG does not
    // accept a negative width or height. Hence the minimum for the origin and the absolute
    // difference for the size.
    svo_fmt(s->out, "\t<rect %sx=\"%.2lf\" y=\"%.2lf\" width=\"%.2lf\" height=\"%.2lf\"", c, std::min(ax, bx),
            std::min(ay, by), std::fabs(bx - ax), std::fabs(by - ay));
}

// ---- Markers ----------------------------------------------------------------------

void svd_cls_attr(const svg_state* s, const char* cls, char* out, size_t n)
{
    // Outside verbose mode the result is an empty string, so callers can print it unconditionally.
    // The trailing space separates it from the attribute that follows.
    out[0] = 0;
    if (s->verbose) snprintf(out, n, "class=\"%s\" ", cls);
}

// Like the diamond and triangle below, this is centred on vx, vy, takes its size in viewBox units
// and leaves the tag open.
void svd_circle(svg_state* s, const char* cls, double r)
{
    char c[64];
    svd_cls_attr(s, cls, c, sizeof c);
    svo_fmt(s->out, "\t<circle %scx=\"%.2lf\" cy=\"%.2lf\" r=\"%.2lf\"", c, s->vx, s->vy, r);
}

// t is the distance from the centre to each corner, that is, half a diagonal.
void svd_diamond(svg_state* s, const char* cls, double t)
{
    char c[64];
    svd_cls_attr(s, cls, c, sizeof c);
    svo_fmt(s->out, "\t<polygon %spoints=\"%.2lf,%.2lf %.2lf,%.2lf %.2lf,%.2lf %.2lf,%.2lf\"", c, s->vx - t, s->vy,
            s->vx, s->vy - t, s->vx + t, s->vy, s->vx, s->vy + t);
}

void svd_triangle(svg_state* s, const char* cls, double t)
{
    char c[64];
    svd_cls_attr(s, cls, c, sizeof c);
    // t is the distance from the centre to a corner of an equilateral triangle. With t 10 the apex
    // is 10 above the centre, the base 5 below it and 8.66 to either side: height 15, side 17.32.
    double h = std::sqrt(3.0) * t / 2;
    svo_fmt(s->out, "\t<polygon %spoints=\"%.2lf,%.2lf %.2lf,%.2lf %.2lf,%.2lf\"", c, s->vx, s->vy - t, s->vx - h,
            s->vy + t / 2, s->vx + h, s->vy + t / 2);
}

void svd_mline(svg_state* s, const char* cls, double x1, double y1, double x2, double y2, bool group)
{
    char c[64];
    svd_cls_attr(s, cls, c, sizeof c);
    svo_fmt(s->out, "\t<line %sx1=\"%.2lf\" y1=\"%.2lf\" x2=\"%.2lf\" y2=\"%.2lf\" stroke-linecap=\"round\"", c, x1,
            y1, x2, y2);
    // Within a group the stroke is inherited from the enclosing g element. A lone marker line
    // needs its own style, without fill.
    if (group) svo_str(s->out, "/>\n");
    else svd_style_end(s, false);
}

// Draws the current symbol at a point given in graph units. group says that an enclosing g element
// already carries the style, so each shape is only closed. The current point moves even when
// nothing is drawn.
void svd_marker(svg_state* s, double x, double y, int32_t size, bool group)
{
    s->ctx->opt.xcur = x;
    s->ctx->opt.ycur = y;
    s->vx = svd_sx(s, x);
    s->vy = svd_sy(s, y);
    int sym = s->ctx->regs.symbol;
    // Must follow the updates above: a symbol beyond the known codes draws nothing but still moves
    // the current point.
    if (sym > 18) return;
    // Codes 4 to 7 start from two thirds of the size, in integer division: 100 becomes 66. The
    // lower limit of 2 is applied afterwards, so even a size of 0 stays visible.
    if (sym >= 4 && sym <= 7) size = 2 * size / 3;
    int32_t o = std::max<int32_t>(2, size);
    // Magnification index of each old symbol: O, S, T, o, d, p, x.
    static const int mag_of[8] = {0, 1, 3, 4, 2, 5, 6, 7};
    // symmag holds percentages. With o 66 and a magnification of 150, the result is 99 graph
    // units.
    auto scaled = [&](int code) {
        return static_cast<int32_t>(o * s->symmag[mag_of[code]] / 100.0 + 0.5);
    };
    // For o 100 this is 71 graph units. A square with that half side has practically the same area
    // as the diamond of code 12, whose half diagonal is o.
    const double half = svg_round(std::sqrt(2.0) * o / 2);
    const double rt2 = std::sqrt(2.0) / 2;
    auto end_fill = [&] {
        if (group) svo_str(s->out, "/>\n");
        else svd_style_end(s, true);
    };
    auto plus = [&](const char* cls, double t) {
        svd_mline(s, cls, s->vx - t, s->vy, s->vx + t, s->vy, group);
        svd_mline(s, cls, s->vx, s->vy + t, s->vx, s->vy - t, group);
    };
    auto xmark = [&](const char* cls, double t) {
        svd_mline(s, cls, s->vx - t, s->vy + t, s->vx + t, s->vy - t, group);
        svd_mline(s, cls, s->vx + t, s->vy + t, s->vx - t, s->vy - t, group);
    };
    switch (sym) {
    case 0:
        // The dot has a fixed radius of 1 viewBox unit and ignores the symbol size. Drawn alone it
        // takes the fill colour without a stroke, whether or not fill is switched on.
        svd_circle(s, "symPoint", 1);
        if (group) svo_str(s->out, "/>\n");
        else
            svo_fmt(s->out, " %sstyle=\"fill:#%02X%02X%02X;stroke:none\"/>\n", svd_crisp(s), s->fill_r & 255,
                    s->fill_g & 255, s->fill_b & 255);
        return;
    case 1: svd_circle(s, "symCircle", svd_sl(s, scaled(1))); end_fill(); return;
    case 2: {
        double c = scaled(2);
        // svd_rect takes graph units and converts them itself, so unlike the circles and polygons
        // the half side is not passed through svd_sl.
        svd_rect(s, x - c, y - c, x + c, y + c, "symSquare");
        end_fill();
        return;
    }
    case 3: {
        char c[64];
        svd_cls_attr(s, "symOldTriangle", c, sizeof c);
        double t = svd_sl(s, scaled(3));
        svo_fmt(s->out, "\t<polygon %spoints=\"%.2lf,%.2lf %.2lf,%.2lf %.2lf,%.2lf\"", c, s->vx - t, s->vy + t,
                s->vx + t, s->vy + t, s->vx, s->vy - t);
        end_fill();
        return;
    }
    case 4: svd_circle(s, "symOldCircle", svd_sl(s, scaled(4))); end_fill(); return;
    case 5: svd_diamond(s, "symOldSmallDiamond", svd_sl(s, scaled(5))); end_fill(); return;
    case 6: plus("symOldSmallPlus", svd_sl(s, scaled(6))); return;
    case 7: xmark("symOldSmallX", svd_sl(s, scaled(7))); return;
    case 8: svd_diamond(s, "symDiamond", svd_sl(s, svg_round(std::sqrt(2.0 * o * o)))); end_fill(); return;
    case 9: svd_triangle(s, "symTriangle", svd_sl(s, static_cast<int32_t>(4.0 * o / 3 + 0.5))); end_fill(); return;
    case 10: plus("symPlus", svd_sl(s, o)); return;
    // xmark takes the offset along each axis, so multiplying by rt2 makes the diagonal arms as
    // long as those of a plus of the same size. Code 18 leaves the factor out and its arms come
    // out about 1.41 times longer.
    case 11: xmark("symX", svd_sl(s, o) * rt2); return;
    case 12: svd_diamond(s, "symSmallDiamond", svd_sl(s, o)); end_fill(); return;
    case 13: svd_rect(s, x - half, y - half, x + half, y + half, "symSmallSquare"); end_fill(); return;
    case 14: svd_circle(s, "symSmallCircle", svd_sl(s, half)); end_fill(); return;
    case 15: svd_triangle(s, "symSmallTriangle", svd_sl(s, o)); end_fill(); return;
    case 16: plus("symSmallPlus", svd_sl(s, half)); return;
    case 17: xmark("symSmallX", svd_sl(s, half) * rt2); return;
    case 18: xmark("symLargeX", svd_sl(s, o)); return;
    default: return;
    }
}

// ---- Text -------------------------------------------------------------------------

bool svd_needs_preserve(const std::string& t)
{
    if (t.empty()) return false;
    if (t.front() == ' ' || t.back() == ' ') return true;
    return t.find("  ") != std::string::npos;
}

// The font part of a text's style: the family unless fonts are ignored,
// then bold (0x10) and italic (0x08).
std::string svd_font_style(const svg_state* s, const char* face, uint16_t flags)
{
    std::string f;
    // "default" is a placeholder, not a font name, and must be replaced before it is written as a
    // family.
    if (!strcmp(face, "default")) face = "Helvetica";
    if (!s->ignorefont) {
        f = "font-family:'";
        f += face;
        f += "';";
    }
    if (flags & 0x10) f += "font-weight:bold;";
    if (flags & 0x08) f += "font-style:italic;";
    return f;
}

// A text's characters: a text in the Symbol face is mapped to Unicode first.
void svd_write_text(svg_out* out, bool symbol, bool nbsp, const std::string& t)
{
    // Ordinary text is cut at 2047 bytes by the limit given to the escaper.
    if (!symbol) {
        svg_write_escaped(out, nbsp, false, t.c_str(), 2047);
        return;
    }
    char u8[511];
    // The conversion is offered 510 of the 511 bytes, which leaves room for the terminator stored
    // at u8[k]. A negative result means there is nothing usable, and no text is written.
    const int k = gdev_symbol_to_utf8(u8, 510, t.data(), static_cast<long>(t.size()));
    if (k < 0) return;
    u8[k] = 0;
    svg_write_escaped(out, nbsp, false, u8, 510);
}

// Where a text goes, in viewBox units, and its size m in graph units.
struct svd_anchor {
    double px, py;
    int32_t m;
};

// Moves the current point to x, y and works out where the baseline must start for the vertical
// alignment. The correction e is in graph units, and positive raises the text.
svd_anchor svd_text_anchor(svg_state* s, double x, double y, int32_t m)
{
    s->ctx->opt.xcur = x;
    s->ctx->opt.ycur = y;
    svd_anchor a{svd_sx(s, x), svd_sy(s, y), m};
    double e = 0;
    // For m 100, alignment 3 gives 30.5, alignment 1 gives -35.25 and alignment 0 gives -69.5. Any
    // other value puts the baseline on the point itself.
    switch (s->text_valign) {
    case 3: e = (0.6 * m + 1) / 2; break;
    case 1: e = -(1.4 * m + 1) / 4; break;
    case 0: e = (0.6 * m + 1) / 2 - m; break;
    default: break;
    }
    // The correction has to follow the text's own up direction, not the page's. At 0 degrees only
    // py changes; at 90 degrees the sine is -1, so a negative e moves the anchor to the right.
    const double th = -s->text_angle * SVG_PI / 180;
    a.px += s->W * std::sin(th) * e / s->xext;
    a.py -= s->H * std::cos(th) * e / s->yext;
    return a;
}

// Converts the text size from points to graph units; page_h * 72 is the page height in points. On
// a 4 inch page with yext 2880, size 12 gives 2880 * 12 / 288 = 120. It needs page_h, which
// svd_page sets.
double svd_text_units(const svg_state* s) { return s->yext * s->text_size / (s->page_h * 72); }

// The opening tag of a text element up to its anchor; font holds the font
// style and size (empty for a text of runs).
void svd_text_open(svg_state* s, const svd_anchor& a, const std::string& font)
{
    // The tag is left without its ">" so that the caller can still add xml:space.
    svo_fmt(s->out, "\t<text x=\"%.2lf\" y=\"%.2lf\" style=\"", a.px, a.py);
    // The faces are the user's texts: escaped like any attribute value.
    svg_write_escaped(s->out, false, true, font.c_str(), font.size());
    svo_fmt(s->out, "%sfill:#%02X%02X%02x\"", s->verbose ? "writing-mode:lr-tb;" : "", s->text_r & 255,
            s->text_g & 255, s->text_b & 255);
    // SVG turns clockwise for positive angles, hence the sign change. The rotation is about the
    // anchor, so the anchor itself stays in place, and the angle is rounded to whole degrees.
    if (s->text_angle != 0)
        svo_fmt(s->out, " transform=\"rotate(%d %.2lf,%.2lf)\"", svg_round(-s->text_angle), a.px, a.py);
    // "start" is the SVG default, so it is spelled out only in verbose mode.
    if (s->text_halign == 2) svo_str(s->out, " text-anchor=\"end\"");
    else if (s->text_halign == 1) svo_str(s->out, " text-anchor=\"middle\"");
    else if (s->verbose) svo_str(s->out, " text-anchor=\"start\"");
}

void svd_text_single(svg_state* s, const svd_anchor& a, const std::string& font_style, const char* face,
                     const std::string& body)
{
    char size[64];
    snprintf(size, sizeof size, "font-size:%.2lfpx;", svd_sl(s, a.m));
    svd_text_open(s, a, font_style + size);
    // Significant spaces are kept in one of two ways: with the nbsp setting the text's spaces are
    // written as no-break spaces, otherwise xml:space is added to the tag. Text that needs no
    // protection gets neither.
    const bool pres = svd_needs_preserve(body);
    if (pres && !s->nbsp) svo_str(s->out, " xml:space=\"preserve\"");
    svo_str(s->out, ">");
    svd_write_text(s->out, !strcmp(face, "Symbol"), pres && s->nbsp, body);
    svo_str(s->out, "</text>\n");
}

void svd_text(svg_state* s, double x, double y, const char* t, size_t len)
{
    const double g = svd_text_units(s);
    // A size of zero or less draws nothing but still moves the current point. Above that, the
    // rounded size is raised to at least 1, so that tiny text does not vanish.
    if (g <= 0) {
        s->ctx->opt.xcur = x;
        s->ctx->opt.ycur = y;
        return;
    }
    const svd_anchor a = svd_text_anchor(s, x, y, std::max(1, svg_round(g)));
    const char* face = s->faces ? s->faces->face : "Helvetica";
    // strnlen stops at len or at an earlier null byte, so the text need not be terminated within
    // len.
    svd_text_single(s, a, svd_font_style(s, face, 0), face, std::string(t, strnlen(t, len)));
}

// Markup text: one element, or one tspan a run when the runs differ or any
// is raised or lowered.
void svd_text_ovtx(svg_state* s, double x, double y, const char* t, size_t len)
{
    std::vector<gr_markup_run> runs;
    // When the markup cannot be rendered, the function returns before svd_text_anchor, so the
    // current point stays where it was.
    if (gr_markup_render(t, static_cast<long>(strnlen(t, len)), &runs) != 0) return;
    static const gr_faces k_default_faces = [] {
        gr_faces f{};
        strcpy(f.face, "Helvetica");
        strcpy(f.mono, "Courier");
        strcpy(f.sans, "Helvetica");
        strcpy(f.serif, "Times");
        strcpy(f.symbol, "Symbol");
        return f;
    }();
    const gr_faces* faces = s->faces ? s->faces : &k_default_faces;
    const double g = svd_text_units(s);
    const svd_anchor a = svd_text_anchor(s, x, y, svg_round(g));
    bool scripts = false;
    for (const gr_markup_run& r : runs) scripts = scripts || (r.style & (OUT_STYLE_SUPER | OUT_STYLE_SUB));
    // Empty text gets one empty run, so it takes the single-element path below rather than
    // producing a text element without content.
    if (runs.empty()) runs.push_back(gr_markup_run{"", 0, "default"});
    if (runs.size() == 1 && !scripts) {
        const char* face = gr_markup_face(runs[0].face, faces);
        svd_text_single(s, a, svd_font_style(s, face, runs[0].style), face, runs[0].text);
        return;
    }
    // Each tspan brings its own font, so the outer element gets none. Colour, anchor and rotation
    // are set here once and apply to all the runs.
    svd_text_open(s, a, "");
    svo_str(s->out, ">\n");
    double at = 0;  // the baseline offset so far, graph units
    for (const gr_markup_run& r : runs) {
        const bool sup = r.style & OUT_STYLE_SUPER, sub = r.style & OUT_STYLE_SUB;
        const char* face = gr_markup_face(r.face, faces);
        std::string shift;
        if (s->baselineshift) {
            if (sup) shift = "baseline-shift=\"super\" ";
            else if (sub) shift = "baseline-shift=\"sub\" ";
        } else {
            // dy shifts add up from one tspan to the next, so only the change from the offset in
            // force is written. With m 210 the targets are -110 for super and 30 for sub: a raised
            // run followed by a lowered one gets 140, and plain text after that gets -30.
            const double target = sup ? -11.0 * a.m / 21 : sub ? a.m / 7.0 : 0;
            if (target != at) {
                char dy[64];
                snprintf(dy, sizeof dy, "dy=\"%.2lfpx\" ", s->H * (target - at) / s->yext);
                shift = dy;
                at = target;
            }
        }
        svo_fmt(s->out, "\t\t<tspan %sstyle=\"", shift.c_str());
        const std::string font = svd_font_style(s, face, r.style);
        svg_write_escaped(s->out, false, true, font.c_str(), font.size());
        // Raised and lowered runs are drawn at 0.583 of the text size: for m 210, about 122 graph
        // units before scaling.
        svo_fmt(s->out, "font-size:%.2lfpx\"", svd_sl(s, (sup || sub) ? 0.583 * a.m : a.m));
        const bool pres = svd_needs_preserve(r.text);
        if (pres && !s->nbsp) svo_str(s->out, " xml:space=\"preserve\"");
        svo_str(s->out, ">");
        svd_write_text(s->out, !strcmp(face, "Symbol"), pres && s->nbsp, r.text);
        svo_str(s->out, "</tspan>\n");
    }
    svo_str(s->out, "\t</text>\n");
}

// ---- Selectors --------------------------------------------------------------------

void svd_select(svg_state* s)
{
    ginfodf* c = s->ctx;
    switch (c->opt.sub) {
    case GR_REG_PENCHANGE: {
        int32_t r = c->regs.curpen.r, g = c->regs.curpen.g, b = c->regs.curpen.b;
        svd_pen_color(s, c->regs.pen, &r, &g, &b);
        s->pen_r = r;
        s->pen_g = g;
        s->pen_b = b;
        s->pen_width = svd_pen_width(s, c->regs.pen, c->regs.curpen.width);
        s->pattern = c->regs.curpen.dash;
        break;
    }
    case GR_REG_SHADECHANGE: {
        const uint8_t k = c->regs.curshade.pattern;
        // This also sets fill_on, which decides between a filled shape and an outline in
        // svd_style_end and svd_group_style.
        const double factor = gr_export_fill_factor(k, &s->fill_on);
        s->fill_kind = k;
        int32_t r = c->regs.curshade.r, g = c->regs.curshade.g, b = c->regs.curshade.b;
        // The fill starts from the colour of the current pen and is then adjusted by the shade's
        // factor and level. It is worked out here only, so a later pen change alone leaves the
        // fill as it was.
        svd_pen_color(s, c->regs.pen, &r, &g, &b);
        auto light = [&](int32_t v) {
            return svg_round(gr_export_fill_channel(v, factor, c->regs.curshade.level) * 255);
        };
        s->fill_r = light(r);
        s->fill_g = light(g);
        s->fill_b = light(b);
        break;
    }
    case GR_REG_TEXTCHANGE: {
        int32_t r = c->regs.curtext.r, g = c->regs.curtext.g, b = c->regs.curtext.b;
        svd_pen_color(s, c->regs.pen, &r, &g, &b);
        s->text_r = r;
        s->text_g = g;
        s->text_b = b;
        s->text_size = c->regs.curtext.size;
        // The register holds tenths of a degree. The second term removes whole turns by integer
        // division: 3700 gives 370 - 360 = 10.
        s->text_angle = c->regs.curtext.angle / 10 - (c->regs.curtext.angle / 3600) * 360;
        s->text_halign = c->regs.curtext.halign;
        s->text_valign = c->regs.curtext.valign;
        break;
    }
    default: break;
    }
}

// ---- Page and end -----------------------------------------------------------------

void svd_end(svg_state* s)
{
    svo_str(s->out, "</svg>\n");
    // Undoes the flag svd_page raises when both a width and a height are requested.
    s->ctx->fixed_size = 0;
}

void svd_page(svg_state* s)
{
    ginfodf* c = s->ctx;
    // -1 marks colours as not yet selected. Masked with 255 when printed, they come out as white
    // until a GR_OP_SETREG supplies real ones.
    s->text_r = s->text_g = s->text_b = -1;
    s->fill_r = s->fill_g = s->fill_b = -1;
    s->pen_r = s->pen_g = s->pen_b = -1;
    s->in_path = 0;
    double w = s->usegphsize ? c->opt.xsize : s->xsize, h = s->usegphsize ? c->opt.ysize : s->ysize;
    s->page_w = w;
    s->page_h = h;
    s->xext = static_cast<int32_t>(c->opt.xmetric);
    s->yext = static_cast<int32_t>(c->opt.ymetric);
    // Both extents are divisors in the coordinate helpers, so an empty metric is raised to 1.
    if (s->xext <= 0) s->xext = 1;
    if (s->yext <= 0) s->yext = 1;
    // Ten viewBox units make a point, so a 5.5 by 4 inch page becomes 3960 by 2880.
    s->W = svg_round(w * 72 * 10);
    s->H = svg_round(h * 72 * 10);
    // Has to come after W and xext are set, because the width is scaled by them.
    s->pen_width = svd_pen_width(s, 0, c->regs.curpen.width);
    svo_str(s->out, "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n");
    svo_fmt(s->out, "<!-- This is a Orvel %2.1f generated SVG file (%s) -->\n", static_cast<double>(SVG_RELEASE),
            SVG_SITE);
    svo_str(s->out, "\n");
    char wa[64], ha[64];
    snprintf(wa, sizeof wa, "width=\"%.2lfin\"", w);
    snprintf(ha, sizeof ha, "height=\"%.2lfin\"", h);
    // Unit 1 is written as whole pixels, any other as inches with two decimals. A unit of 0 means
    // that the dimension was not requested.
    auto attr = [](char* dst, size_t n, const char* name, double v, int32_t unit) {
        if (unit == 1) snprintf(dst, n, "%s=\"%dpx\"", name, svg_round(v));
        else snprintf(dst, n, "%s=\"%.2lfin\"", name, v);
    };
    int32_t wu = s->req_w_unit, hu = s->req_h_unit;
    if (wu > 0 && hu == 0) {
        // With one dimension given, the other follows from the page's proportions. A 5.5 by 4 inch
        // page requested 11 inches wide gets 11 * 4 / 5.5 = 8 inches; the small addition keeps a
        // result just below a rounding step from being printed one lower.
        double hv = h * s->req_w / w + 0.0005;
        attr(wa, sizeof wa, "width", s->req_w, wu);
        attr(ha, sizeof ha, "height", hv, wu);
    } else if (wu == 0 && hu > 0) {
        double wv = s->req_h * w / h + 0.0005;
        attr(wa, sizeof wa, "width", wv, hu);
        attr(ha, sizeof ha, "height", s->req_h, hu);
    } else if (wu > 0 && hu > 0) {
        attr(wa, sizeof wa, "width", s->req_w, wu);
        attr(ha, sizeof ha, "height", s->req_h, hu);
        // With both dimensions given, H is changed so that the viewBox has the requested
        // proportions. For 10 by 5 inches and W 3960, H becomes 1980. Since svd_sy scales by H,
        // the drawing stretches to fill the shape. Pixels are taken as 72 to the inch.
        double win = wu == 1 ? s->req_w / 72 : s->req_w, hin = hu == 1 ? s->req_h / 72 : s->req_h;
        if (win > 0) s->H = svg_round(hin * s->W / win);
        c->fixed_size = 1;
    }
    svo_fmt(s->out, "<svg version=\"1.1\" %s %s viewBox=\"0 0 %d %d\" xmlns=\"http://www.w3.org/2000/svg\">\n", wa,
            ha, s->W, s->H);
    // The name may contain markup characters, so it goes through the escaper and not through
    // svo_fmt.
    if (*c->name) {
        svo_str(s->out, "\t<desc>Orvel Graph - ");
        svg_write_escaped(s->out, false, false, c->name, 2047);
        svo_str(s->out, "</desc>\n");
    }
    if (s->bgfill)
        svo_fmt(s->out, "\t<rect x=\"0\" y=\"0\" width=\"%d\" height=\"%d\" style=\"fill:#%02X%02X%02X;stroke:none\"/>\n",
                s->W, s->H, c->opt.r & 255, c->opt.g & 255, c->opt.b & 255);
}

void svd_pie(svg_state* s)
{
    ginfodf* c = s->ctx;
    const int32_t r1 = svg_round(c->opt.angle1), r2 = svg_round(c->opt.angle2);
    int32_t a1 = r1 % 360, a2 = r2 % 360;
    // A sweep of a full turn or more is a whole disc: reduced, its ends meet
    // and an arc between them would draw nothing.
    const bool full = std::abs(a2 - a1) == 360 || std::abs(static_cast<int64_t>(r2) - r1) >= 360;
    double cxg = std::trunc(c->opt.x1), cyg = std::trunc(c->opt.y1), r = c->opt.size;
    double sxg = cxg + r * std::cos(a1 * SVG_PI / 180), syg = cyg + r * std::sin(a1 * SVG_PI / 180);
    double exg = cxg + r * std::cos(a2 * SVG_PI / 180), eyg = cyg + r * std::sin(a2 * SVG_PI / 180);
    // Unlike svd_sx and svd_sy, these keep fractions. Truncating the computed rim points would
    // pull them off the circle and distort the arc.
    auto fx = [&](double x) { return s->W * x / s->xext; };
    auto fy = [&](double y) { return s->H - y * s->H / s->yext; };
    if (!full) {
        // Going from 300 to 30 degrees gives 360 - 300 + 30 = 90. The arc's large flag is set
        // above 180 degrees; its direction flag is 0 because angles increase counterclockwise on
        // the page.
        int sweep = a1 < a2 ? a2 - a1 : 360 - a1 + a2;
        svo_fmt(s->out, "\t<path d=\"M%.2lf %.2lf L%.2lf %.2lf A%.2lf %.2lf 0 %d 0 %.2lf %.2lf Z\"", fx(cxg), fy(cyg),
                fx(sxg), fy(syg), svd_sl(s, r), svd_sl(s, r), sweep > 180 ? 1 : 0, fx(exg), fy(eyg));
    } else {
        svo_fmt(s->out, "\t<circle cx=\"%.2lf\" cy=\"%.2lf\" r=\"%.2lf\"", fx(cxg), fy(cyg), svd_sl(s, r));
    }
    svd_style_end(s, true);
}

// ---- Serset loops -----------------------------------------------------------------

template <class F>
void svd_serset_loop(svg_state* s, F body)
{
    gr_serset_each(s->ctx->opt.serset, body);
}

// The style is written once on the group, and the caller must close it with "</g>". id may be
// null, and then no name is written even in verbose mode.
void svd_open_group(svg_state* s, const char* id)
{
    if (s->verbose && id) svo_fmt(s->out, "<g id=\"%s\"", id);
    else svo_str(s->out, "<g");
    svd_group_style(s);
}

void svd_scatter(svg_state* s, int op)
{
    ginfodf* c = s->ctx;
    svd_open_group(s, op == GR_OP_POINTCLOUD ? "pointCloud" : op == GR_OP_SCATTER ? "scatter" : nullptr);
    double ms1 = 1, mo1 = 0, ms2 = 1, mo2 = 0;
    if (op == GR_OP_POINTCLOUD) {
        // Reading a variable's range needs its serset to be the current one, so the current id is
        // saved here and put back afterwards, also when the selection fails. In that case the
        // scales stay at 1 and the offsets at 0.
        int32_t keep = serset_current_id();
        if (serset_select(c->opt.serset) == 0) {
            gr_linmap(serset_var_min(c->opt.xvar), serset_var_max(c->opt.xvar), c->opt.box.x0, c->opt.box.x1, &ms1,
                      &mo1);
            gr_linmap(serset_var_min(c->opt.yvar), serset_var_max(c->opt.yvar), c->opt.box.y0, c->opt.box.y1, &ms2,
                      &mo2);
        }
        serset_use_id(keep);
    }
    // The plot region's bounds in graph units, worked out once before the loop because each
    // jittered point needs them.
    const double rxlo = gr_map_x(c, c->regs.xbounds[0]), rxhi = gr_map_x(c, c->regs.xbounds[1]);
    const double rylo = gr_map_y(c, c->regs.ybounds[0]), ryhi = gr_map_y(c, c->regs.ybounds[1]);
    svd_serset_loop(s, [&](int32_t r) {
        double a = serset_get_num(c->opt.xvar, r), b = serset_get_num(c->opt.yvar, r);
        // An observation with either coordinate missing is skipped before the jitter step, so it
        // does not use up random numbers.
        if (mv_is_missing(a) || mv_is_missing(b)) return;
        if (op == GR_OP_POINTCLOUD) {
            svd_marker(s, std::trunc(b * ms2 + mo2), std::trunc(a * ms1 + mo1), c->regs.symbolsize, true);
            return;
        }
        double x = gr_map_x(c, a), y = gr_map_y(c, b);
        int32_t size = c->regs.symbolsize;
        if (op == GR_OP_SCATTERWEIGHT) {
            double w = serset_get_num(c->opt.wvar, r);
            if (mv_is_missing(w) || w < 0) return;
            // The square root makes a marker's area, not its width, proportional to the weight:
            // weight 4 doubles the size. A zero weight still draws, at the minimum size set by
            // svd_marker.
            size = svg_round(c->regs.symbolsize * std::sqrt(w) * c->opt.weightscale);
        }
        if (c->regs.jitter != 0) {
            // The seed is passed by address and stored back, so the next point continues the
            // random sequence instead of repeating the same shift.
            int32_t seed = static_cast<int32_t>(c->regs.jitterseed);
            gr_jitter(&x, &y, &seed, rxlo, rxhi, rylo, ryhi, c->regs.jitter);
            c->regs.jitterseed = seed;
        }
        svd_marker(s, std::trunc(x), std::trunc(y), size, true);
    });
    svo_str(s->out, "</g>\n");
}

// Joins the observations with lines. The lines carry their own style, so the group matters only
// for its name and is written in verbose mode alone.
void svd_connected(svg_state* s)
{
    ginfodf* c = s->ctx;
    if (s->verbose) svd_open_group(s, "scatterLine");
    // Lives outside the loop because it carries over from one observation to the next; true at the
    // start, as there is no earlier point to draw from.
    bool fresh = true;
    svd_serset_loop(s, [&](int32_t r) {
        gr_connect_point(
            c, serset_get_num(c->opt.xvar, r), serset_get_num(c->opt.yvar, r), fresh,
            [&](double x, double y) { svd_move_to(s, x, y, true); },
            [&](double x, double y) { svd_line_to(s, x, y, true); });
    });
    if (s->verbose) svo_str(s->out, "</g>\n");
}

// Value labels and coded labels (each plain or with markup) at each
// observation.
void svd_labels(svg_state* s, int op)
{
    ginfodf* c = s->ctx;
    const bool markup = op == GR_OP_EXTSCATTERVALUE || op == GR_OP_EXTSCATTERLABEL;
    svd_serset_loop(s, [&](int32_t r) {
        double a = serset_get_num(c->opt.xvar, r), b = serset_get_num(c->opt.yvar, r);
        if (mv_is_missing(a) || mv_is_missing(b)) return;
        const double x = std::trunc(gr_map_x(c, a)), y = std::trunc(gr_map_y(c, b));
        std::string label = (op == GR_OP_SCATTERVALUE || op == GR_OP_EXTSCATTERVALUE)
                                ? gr_value_label(c->opt.labvar, r, c->opt.format)
                                : gr_coded_element_of(c->opt.labels, serset_get_num(c->opt.labvar, r));
        // A code without a label is skipped. This test covers coded labels only; an empty value
        // label is passed on to the text functions.
        if ((op == GR_OP_SCATTERLABEL || op == GR_OP_EXTSCATTERLABEL) && label.empty()) return;
        if (markup) svd_text_ovtx(s, x, y, label.data(), label.size());
        else svd_text(s, x, y, label.data(), label.size());
    });
}

}  // namespace

// Writes up to limit bytes of text with the XML special characters replaced. quotes is needed
// inside attribute values, and nbsp turns spaces into no-break spaces.
void svg_write_escaped(svg_out* out, bool nbsp, bool quotes, const char* text, size_t limit)
{
    size_t n = strnlen(text, limit);
    // Repair invalid UTF-8 over the whole text first, so that no escape
    // splits a sequence and nothing invalid reaches the document.
    long fixed_len = 0;
    // The limit is applied before the repair, so a character cut in half by it becomes the
    // replacement character. A null result means nothing is written.
    const char* t = u8_fix_invalid(text, static_cast<long>(n), "\xEF\xBF\xBD", &fixed_len, -1);
    if (!t) return;
    // start marks the first byte not yet written. For "a<b" the loop writes "a" and "&lt;", and
    // the call after the loop writes "b". Testing single bytes works because ASCII values never
    // occur inside a multibyte UTF-8 character.
    size_t start = 0;
    for (size_t i = 0; i < static_cast<size_t>(fixed_len); ++i) {
        const char* rep = nullptr;
        switch (t[i]) {
        case '&': rep = "&amp;"; break;
        case '<': rep = "&lt;"; break;
        case '>': rep = "&gt;"; break;
        case '"': rep = quotes ? "&quot;" : nullptr; break;
        case ' ': rep = nbsp ? "\xC2\xA0" : nullptr; break;
        default: break;
        }
        if (!rep) continue;
        svo_put(out, t + start, i - start);
        svo_str(out, rep);
        start = i + 1;
    }
    svo_put(out, t + start, static_cast<size_t>(fixed_len) - start);
    // The repair may hand back the input itself, which belongs to the caller; only a separate copy
    // is freed.
    if (t != text) u8_free(t);
}

// Drains the buffer and returns 1 if the output has failed. The drawing functions return no write
// errors, so the caller learns of them here.
int svg_flush(svg_out* out)
{
    svo_drain(out);
    return out->failed ? 1 : 0;
}

// Resets the whole state before copying the settings. Fields not filled in here, such as verbose
// and the requested sizes, must therefore be set after this call and before GR_OP_BEGIN.
void svg_setup(svg_state* s, ginfodf* ctx, svg_out* out)
{
    *s = svg_state{};
    s->ctx = ctx;
    s->out = out;
    const gr_svgset& st = gr_svg;
    s->xsize = st.xsize;
    s->ysize = st.ysize;
    s->usegphsize = st.usegphsize;
    // Points into the global settings rather than copying them, so a later change of the faces
    // there affects text still to be written.
    s->faces = &gr_svg.f;
    s->ignorefont = st.ignorefont;
    s->bgfill = st.bgfill;
    s->scalestrokewidth = st.scalestrokewidth;
    s->baselineshift = st.baselineshift;
    s->nbsp = st.nbsp;
    const gr_scheme* sch = gr_scheme_get(st.scheme);
    gr_scheme_pens(sch, s->pens);
    s->symmag[0] = sch->symmag[0];
    // Entry 0 is an overall percentage applied to the others: 150 and 50 give 75. svd_marker can
    // then use one number per symbol.
    for (int i = 1; i < 8; ++i) s->symmag[i] = static_cast<int32_t>(sch->symmag[0] * sch->symmag[i] / 100.0 + 0.5);
    s->scheme_byte = sch->usepens;
}

// Carries out one operation. Returns 1 for GR_OP_END and 0 for everything else; unknown operations
// are ignored.
int svg_device_op(svg_state* s, int op)
{
    ginfodf* c = s->ctx;
    switch (op) {
    case GR_OP_BEGIN: svd_page(s); break;
    case GR_OP_END:
        svd_end(s);
        // Remembered so that GR_DEV_END does not write a second closing tag.
        s->ended = 1;
        return 1;
    case GR_OP_LINE: svd_segment(s, std::trunc(c->opt.x1), std::trunc(c->opt.y1), std::trunc(c->opt.x2), std::trunc(c->opt.y2), true); break;
    case GR_OP_LINETO: svd_line_to(s, std::trunc(c->opt.x2), std::trunc(c->opt.y2), true); break;
    case GR_OP_MOVETO: svd_move_to(s, std::trunc(c->opt.x1), std::trunc(c->opt.y1), true); break;
    case GR_OP_RECTANGLE:
        svd_rect(s, c->opt.x1, c->opt.y1, c->opt.x2, c->opt.y2, nullptr);
        svd_style_end(s, true);
        c->opt.xcur = std::trunc(c->opt.x2);
        c->opt.ycur = std::trunc(c->opt.y2);
        break;
    case GR_OP_POINT: svd_marker(s, std::trunc(c->opt.x1), std::trunc(c->opt.y1), c->regs.symbolsize, false); break;
    case GR_OP_CPOINT: svd_marker(s, c->opt.xcur, c->opt.ycur, c->regs.symbolsize, false); break;
    case GR_OP_SIZEDPOINT: svd_marker(s, std::trunc(c->opt.x1), std::trunc(c->opt.y1), c->opt.size, false); break;
    // A negative length is raised to 0 before the cast, which would otherwise make it an enormous
    // size.
    case GR_OP_CTEXT: svd_text(s, c->opt.xcur, c->opt.ycur, c->opt.text, static_cast<size_t>(std::max(0, c->opt.textlen))); break;
    case GR_OP_TEXT: svd_text(s, std::trunc(c->opt.x1), std::trunc(c->opt.y1), c->opt.text, static_cast<size_t>(std::max(0, c->opt.textlen))); break;
    // The offsets are truncated first and then added to the current point, so repeated relative
    // steps do not build up fractions.
    case GR_OP_RLINETO: svd_line_to(s, c->opt.xcur + std::trunc(c->opt.x2), c->opt.ycur + std::trunc(c->opt.y2), true); break;
    case GR_OP_RMOVETO: svd_move_to(s, c->opt.xcur + std::trunc(c->opt.x1), c->opt.ycur + std::trunc(c->opt.y1), true); break;
    case GR_OP_POLYBEGIN:
        s->in_path = 1;
        // The path starts at the current point, so a move must come before this operation. The tag
        // stays open while lines and curves append to it, until GR_OP_POLYEND closes it.
        svo_fmt(s->out, "\t<path d=\"M%.2lf %.2lf", s->vx, s->vy);
        break;
    case GR_OP_POLYEND:
        // Without an open path the tail of the element would be written on its own and break the
        // document.
        if (!s->in_path) break;
        svo_str(s->out, " Z\" stroke-linecap=\"round\"");
        svd_style_end(s, true);
        s->in_path = 0;
        break;
    case GR_OP_OVAL: {
        double ax = svd_sx(s, c->opt.x1), ay = svd_sy(s, c->opt.y1), bx = svd_sx(s, c->opt.x2), by = svd_sy(s, c->opt.y2);
        svo_fmt(s->out, "\t<ellipse %scx=\"%.2lf\" cy=\"%.2lf\" rx=\"%.2lf\" ry=\"%.2lf\"", "", (ax + bx) / 2,
                (ay + by) / 2, std::fabs(bx - ax) / 2, std::fabs(by - ay) / 2);
        svd_style_end(s, true);
        c->opt.xcur = std::trunc(c->opt.x2);
        c->opt.ycur = std::trunc(c->opt.y2);
        break;
    }
    case GR_OP_CURVE:
        svo_fmt(s->out,
                "<path d=\"M%.2lf,%.2lf C%.2lf,%.2lf %.2lf,%.2lf %.2lf,%.2lf\" "
                "%sstyle=\"fill:none;stroke:#%02X%02X%02X;stroke-width:%.2lf\"/>\n",
                svd_sx(s, c->opt.x1), svd_sy(s, c->opt.y1), svd_sx(s, c->opt.x2), svd_sy(s, c->opt.y2), svd_sx(s, c->opt.x3), svd_sy(s, c->opt.y3), svd_sx(s, c->opt.x4),
                svd_sy(s, c->opt.y4), svd_crisp(s), s->pen_r & 255, s->pen_g & 255, s->pen_b & 255, s->pen_width);
        c->opt.xcur = std::trunc(c->opt.x4);
        c->opt.ycur = std::trunc(c->opt.y4);
        s->vx = svd_sx(s, c->opt.x4);
        s->vy = svd_sy(s, c->opt.y4);
        break;
    case GR_OP_CURVETO: svd_curve_from(s, c->opt.x2, c->opt.y2, c->opt.x3, c->opt.y3, c->opt.x4, c->opt.y4); break;
    case GR_OP_RCURVETO: {
        // All three points are offsets from the same starting point, not from each other.
        double ox = c->opt.xcur, oy = c->opt.ycur;
        svd_curve_from(s, ox + c->opt.x2, oy + c->opt.y2, ox + c->opt.x3, oy + c->opt.y3, ox + c->opt.x4, oy + c->opt.y4);
        break;
    }
    case GR_OP_POINTCLOUD:
    case GR_OP_SCATTER:
    case GR_OP_SCATTERWEIGHT: svd_scatter(s, op); break;
    case GR_OP_SCATTERLINE: svd_connected(s); break;
    case GR_OP_SCATTERVALUE:
    case GR_OP_SCATTERLABEL:
    case GR_OP_EXTSCATTERVALUE:
    case GR_OP_EXTSCATTERLABEL: svd_labels(s, op); break;
    case GR_OP_EXTTEXT:
        svd_text_ovtx(s, std::trunc(c->opt.x1), std::trunc(c->opt.y1), c->opt.text, static_cast<size_t>(std::max(0, c->opt.textlen)));
        break;
    case GR_OP_EXTCTEXT: svd_text_ovtx(s, c->opt.xcur, c->opt.ycur, c->opt.text, static_cast<size_t>(std::max(0, c->opt.textlen))); break;
    case GR_OP_SETREG: svd_select(s); break;
    case GR_OP_PIESLICE: svd_pie(s); break;
    case GR_DEV_BEGIN: s->ended = 0; break;
    case GR_DEV_END:
        // Closes the document if the drawing stopped without GR_OP_END, so the closing tag is
        // written once in either case.
        if (!s->ended) {
            s->ended = 1;
            svd_end(s);
        }
        break;
    default: break;
    }
    return 0;
}
