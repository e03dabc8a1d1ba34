// Texts along lines and curves: the anchor on the path, the side and the
// alignment from texttangent and textorient, one markup text, and the text
// registers put back afterwards.
#include <cmath>

#include "graph/record/rec_layer.h"
#include "graph/record/rec_prim.h"
#include "graph/text/text_directives.h"

namespace {

constexpr double TP_PI = 3.14159265358979323846;
constexpr double TP_DEG = TP_PI / 180;

enum tp_class { TP_VERTICAL, TP_HORIZONTAL, TP_RISING, TP_FALLING };

// Sorts by the slope of the line, not by its direction: 45 and -135 both come out as TP_RISING,
// 135 and -45 as TP_FALLING. The cosine and sine tests must come first, because the last return
// takes whatever is left and would call 0 or 90 falling.
tp_class tp_classify(double phi)
{
    if (std::fabs(std::cos(phi * TP_DEG)) < 1e-5) return TP_VERTICAL;
    if (std::fabs(std::sin(phi * TP_DEG)) < 1e-5) return TP_HORIZONTAL;
    if ((phi > 0 && phi < 90) || (phi > -180 && phi < -90)) return TP_RISING;
    return TP_FALLING;
}

// |90 - phi'| with phi' the angle taken into [0, 360).
double tp_beta(double phi) { return std::fabs(90 - (phi < 0 ? phi + 180 : phi)) * TP_DEG; }

bool tp_right_or_below(int orient) { return orient == 2 || orient == 4; }
bool tp_right_or_above(int orient) { return orient == 2 || orient == 3; }

// The clearance rule: sloped texts keep valign middle and move off the line
// by their half height h as well.
void tp_clear(int orient, double ax, double ay, double o, double phi, double h, double* x, double* y,
              uint8_t* valign, uint8_t* halign)
{
    const tp_class k = tp_classify(phi);
    if (k == TP_VERTICAL || k == TP_HORIZONTAL) {
        gr_text_place(orient, ax, ay, o, phi, false, x, y, valign, halign);
        return;
    }
    // With phi 30 and o 0, b is 60 degrees, and a half height of 10 gives d 8.66, M 4.33 and H
    // 7.5. A horizontal text to the lower right then has its top left corner at ax + 4.33, ay +
    // 2.5, just where the line passes, so it touches the line without crossing it.
    const double b = tp_beta(phi), d = h * std::fabs(std::sin(b)) + o;
    const double M = d * std::fabs(std::cos(b)), H = d * std::fabs(std::sin(b));
    *valign = 1;
    const bool plus = k == TP_RISING ? tp_right_or_below(orient) : tp_right_or_above(orient);
    *halign = plus ? 0 : 2;
    *x = plus ? ax + M : ax - M;
    if (k == TP_RISING) *y = plus ? ay - H : ay + H;
    else *y = plus ? ay + H : ay - H;
}

// The tangent angle in tenths of a degree, folded so texts never stand on
// their heads.
int32_t tp_tangent(double theta)
{
    // 135 becomes -45 and returns -450; 90 itself folds to -90, so the result stays within -900 to
    // 899.
    if (theta < -90) theta += 180;
    else if (theta >= 90) theta -= 180;
    return static_cast<int32_t>(theta * 10);
}

// Half the line height of the current text size, in graph y units.
double tp_half_height(const ginfodf* c)
{
    const double units = c->regs.curtext.size * c->regs.ymetric / (c->regs.ysize * 72);
    // A ybeta of 0 gives no height, which leaves o as the whole clearance in tp_clear.
    return c->regs.ybeta != 0 ? std::fabs(units / 2 / c->regs.ybeta) : 0;
}

void tp_draw(const char* text, double ax, double ay, double theta, double o, bool curve)
{
    ginfodf* c = gr_cur_ctx;
    if (!c) return;
    char buf[TR_EXPAND_MAX + 1];
    tr_expand_chars(buf, text);
    const textdf keep = c->regs.curtext;
    const int orient = c->regs.textorient;
    const bool tangent = c->regs.texttangent != 0;
    const double th = theta * TP_DEG;
    // The point o away from the anchor, to the left of the path's direction: theta 0 moves it
    // straight up. Only texts with orient 0 stay there; the placing calls below overwrite x and y
    // for the others.
    const double nx = ax - o * std::sin(th), ny = ay + o * std::cos(th);
    double x = nx, y = ny;
    auto at = [&](double px, double py) {
        gr_exttext(c, static_cast<int32_t>(gr_map_x(c, px)), static_cast<int32_t>(gr_map_y(c, py)), buf);
    };
    if (orient == 0 && !tangent) {
        at(nx, ny);
        return;
    }
    if (orient != 0) {
        uint8_t va = 0, ha = 0;
        // A rotated text lies parallel to the tangent, so the plain offset o serves it; an
        // unrotated text on a straight line needs its half height added, or a corner would cross
        // the line.
        if (tangent || curve) gr_text_place(orient, ax, ay, o, theta, tangent, &x, &y, &va, &ha);
        else tp_clear(orient, ax, ay, o, theta, tp_half_height(c), &x, &y, &va, &ha);
        gr_set_textvalign(c, va);
        gr_set_texthalign(c, ha);
    }
    if (tangent) gr_set_textangle(c, tp_tangent(theta));
    gr_textchange(c);
    at(x, y);
    gr_set_textangle(c, keep.angle);
    gr_set_texthalign(c, keep.halign);
    gr_set_textvalign(c, keep.valign);
    gr_textchange(c);
}

}  // namespace

void gr_text_place(int orient, double ax, double ay, double o, double phi, bool tangent, double* x, double* y,
                   uint8_t* valign, uint8_t* halign)
{
    const tp_class k = tp_classify(phi);
    // r and u are the parts of a step of length o at right angles to the path: phi 30 and o 10
    // give r 5 and u 8.66, so a text to the lower right is anchored at ax + 5, ay - 8.66.
    const double b = tp_beta(phi), r = o * std::fabs(std::cos(b)), u = o * std::fabs(std::sin(b));
    switch (k) {
    case TP_RISING:
        if (tp_right_or_below(orient)) *valign = 0, *halign = 0, *x = ax + r, *y = ay - u;
        else *valign = 3, *halign = 2, *x = ax - r, *y = ay + u;
        break;
    case TP_FALLING:
        if (tp_right_or_above(orient)) *valign = 3, *halign = 0, *x = ax + r, *y = ay + u;
        else *valign = 0, *halign = 2, *x = ax - r, *y = ay - u;
        break;
    case TP_HORIZONTAL:
        *halign = 1;
        *x = ax;
        if (tp_right_or_below(orient)) *valign = 0, *y = ay - o;
        else *valign = 3, *y = ay + o;
        break;
    case TP_VERTICAL:
        *valign = 1;
        *y = ay;
        if (tp_right_or_below(orient)) *halign = 0, *x = ax + o;
        else *halign = 2, *x = ax - o;
        break;
    }
    // A rotated text is centred on the offset point whatever the slope; the valign chosen above
    // still decides which of its edges faces the path.
    if (tangent) *halign = 1;
}

void gc_linetext(const char* text, double x0, double y0, double x1, double y1, double f, double o)
{
    // Two equal ends give theta 0, so the text is placed as on a horizontal line. f is not
    // clamped: 0 and 1 are the ends, and values beyond them lie on the line's extension.
    const double theta = std::atan2(y1 - y0, x1 - x0) / TP_DEG;
    tp_draw(text, x0 + f * (x1 - x0), y0 + f * (y1 - y0), theta, o, false);
}

void gc_beziertext(const char* text, const double* p, double t, double o)
{
    const double s = 1 - t;
    const double b0 = s * s * s, b1 = 3 * s * s * t, b2 = 3 * s * t * t, b3 = t * t * t;
    const double ax = b0 * p[0] + b1 * p[2] + b2 * p[4] + b3 * p[6];
    const double ay = b0 * p[1] + b1 * p[3] + b2 * p[5] + b3 * p[7];
    // The curve's derivative at t gives the tangent. Where it vanishes, as at t 0 with the first
    // two points equal, theta becomes 0.
    const double dx = 3 * s * s * (p[2] - p[0]) + 6 * s * t * (p[4] - p[2]) + 3 * t * t * (p[6] - p[4]);
    const double dy = 3 * s * s * (p[3] - p[1]) + 6 * s * t * (p[5] - p[3]) + 3 * t * t * (p[7] - p[5]);
    tp_draw(text, ax, ay, std::atan2(dy, dx) / TP_DEG, o, true);
}
