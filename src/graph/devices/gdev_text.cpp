// The screen graph device's text: plain and markup texts in the view's
// fonts, or in the stroke font when the output settings ask for it.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/out_record.h"
#include "graph/devices/gdev_screen.h"
#include "graph/text/text_stroke.h"
#include "graph/text/text_markup.h"

namespace {

constexpr double GDT_PI = 3.14159265358979323846;

// text_angle is kept in tenths of a degree, counterclockwise on the page. 900 becomes 90 degrees,
// then about 1.571 radians.
double gdt_angle(const gdev_screen* d) { return d->pc.text_angle / 10.0 * GDT_PI / 180; }

// A device without faces of its own falls back to the shared set in gr_screen, so the result is
// never null.
const gr_faces* gdt_faces(const gdev_screen* d) { return d->faces ? d->faces : &gr_screen.f; }

// The strokes of the text arrive back at the device as moves and lines,
// drawn with a solid pen in the text colour; pen and registers are put
// back afterwards.
void gdt_stroke(gdev_screen* d, int32_t len, const char* text, double x, double y)
{
    ginfodf* c = d->ctx;
    const int32_t r = c->regs.curpen.r, g = c->regs.curpen.g, b = c->regs.curpen.b;
    const linestydf pattern = c->regs.curpen.dash;
    // The whole pen cache is copied before gdev_select_pen is called for the text pen; the copy is
    // what gets put back once the strokes are drawn.
    const gdev_pencache pc = d->pc;
    const double ops[4] = {c->opt.x1, c->opt.y1, c->opt.x2, c->opt.y2};
    c->regs.curpen.r = d->pc.textc.r;
    c->regs.curpen.g = d->pc.textc.g;
    c->regs.curpen.b = d->pc.textc.b;
    c->regs.curpen.dash = linestydf{};
    gdev_select_pen(d);
    // The stroke font takes whole coordinates, so fractions are dropped toward zero. The lambda
    // captures nothing, which lets it pass as a plain callback; the device travels through the
    // void pointer.
    gdev_stroke_text(c, static_cast<int32_t>(std::trunc(x)), static_cast<int32_t>(std::trunc(y)), len, text, d,
                     [](void* dev, int op) { gdev_screen_op(static_cast<gdev_screen*>(dev), op); });
    c->regs.curpen.r = r;
    c->regs.curpen.g = g;
    c->regs.curpen.b = b;
    c->regs.curpen.dash = pattern;
    d->pc = pc;
    // The view holds a stroke setting of its own, so restoring the cache alone would leave later
    // lines in the text colour.
    if (d->view) d->view->set_stroke(d->pc.pen, d->pc.pen_px);
    c->opt.x1 = ops[0];
    c->opt.y1 = ops[1];
    c->opt.x2 = ops[2];
    c->opt.y2 = ops[3];
    // The current point ends at the untruncated anchor, not where the last stroke finished,
    // matching what gdt_set_cur does for texts drawn by the view.
    c->opt.xcur = x;
    c->opt.ycur = y;
    d->px = gdev_x_to_px(d, x);
    d->py = gdev_y_to_px(d, y);
}

void gdt_set_cur(gdev_screen* d, double x, double y)
{
    d->ctx->opt.xcur = x;
    d->ctx->opt.ycur = y;
    d->px = gdev_x_to_px(d, x);
    d->py = gdev_y_to_px(d, y);
}

// The object being recorded grows by the text box just stored.
void gdt_extend_by_box(gdev_screen* d)
{
    const goptdf& o = d->ctx->opt;
    gdev_obj_extend(d, false, gdev_x_to_px(d, o.x0text), gdev_y_to_px(d, o.y0text), gdev_x_to_px(d, o.x1text),
                    gdev_y_to_px(d, o.y1text));
}

}  // namespace

void gdev_text(gdev_screen* d, int32_t len, const char* text, double x, double y)
{
    // len matters only on this stroke path. The view below receives the bare pointer, so the text
    // must end in a zero byte.
    if (d->stroke_font) {
        gdt_stroke(d, len, text, x, y);
        return;
    }
    // Set before the centring shift, so the current point stays at the requested anchor. It moves
    // even when there is no view to draw on.
    gdt_set_cur(d, x, y);
    if (!d->view) return;
    const double a = gdt_angle(d);
    if (d->pc.text_v == 1) {
        const double h = gdev_font_height(d);
        // Moves the anchor half a font height at right angles to the baseline. At angle 0 only y
        // grows, by h/2; at 90 degrees only x shrinks, by h/2.
        x -= std::sin(a) * h / 2;
        y += std::cos(a) * h / 2;
    }
    const double ax = gdev_x_to_px(d, x), ay = gdev_y_to_px(d, y);
    double box[4];
    d->view->text(text, ax, ay, d->pc.text_angle, d->pc.text_flags, box);
    // The angle is negated because device y grows downward, which reverses the sense of rotation.
    // The box must be stored before gdt_extend_by_box reads it back from the context.
    gdev_text_box(d, ax, ay, box[0], box[1], box[2], box[3], -a);
    gdt_extend_by_box(d);
}

void gdev_text_ovtx(gdev_screen* d, int32_t len, const char* text, double x, double y)
{
    std::vector<gr_markup_run> runs;
    // A negative len counts as 0, and a zero byte before len ends the text early. When rendering
    // fails, the function leaves before the current point or the text box changes.
    if (gr_markup_render(text, static_cast<long>(strnlen(text, static_cast<size_t>(std::max(0, len)))), &runs) != 0)
        return;
    if (d->stroke_font) {
        std::string plain;
        // Only the characters of the runs are kept here; faces, sizes and raised or lowered styles
        // have no effect in the stroke font.
        for (const gr_markup_run& r : runs) plain += r.text;
        gdt_stroke(d, static_cast<int32_t>(plain.size()), plain.c_str(), x, y);
        return;
    }
    gdt_set_cur(d, x, y);
    if (!d->view) return;
    ginfodf* c = d->ctx;
    const double m = std::trunc(d->view->font_metrics());
    // Turns the pixel height m into graph units, rounded to a whole number. With m 13, ymetric
    // 23063 and bottom - top 401, 13 * 23063 / 400 is 749.55, giving 750.
    const double hg = std::trunc(m * c->regs.ymetric / (d->bottom - d->top - 1) + 0.5);
    const double a = gdt_angle(d);
    if (d->pc.text_v == 1) {
        x -= std::sin(a) * hg / 2;
        y += std::cos(a) * hg / 2;
    }
    const double ax = gdev_x_to_px(d, x), ay = gdev_y_to_px(d, y);

    // Measure every run in its face, size and style.
    std::vector<gw_text_run> styled;
    const gr_faces* faces = gdt_faces(d);
    double w = 0, tallest = 0;
    for (const gr_markup_run& r : runs) {
        gw_text_run t;
        t.text = r.text;
        t.face = gr_markup_face(r.face, faces);
        const bool script = r.style & (OUT_STYLE_SUPER | OUT_STYLE_SUB);
        // Raised and lowered runs shrink to 0.583 of the text size, cut to whole pixels but never
        // below 1: 12 px gives 6.
        t.size_px = script ? std::max(1.0, std::trunc(d->pc.text_px * 0.583)) : d->pc.text_px;
        t.bold = r.style & OUT_STYLE_BOLD;
        t.italic = r.style & OUT_STYLE_ITALIC;
        // If a run carries both script styles, superscript wins.
        t.script = (r.style & OUT_STYLE_SUPER) ? 1 : (r.style & OUT_STYLE_SUB) ? -1 : 0;
        t.color = d->pc.textc;
        w += d->view->text_advance(t);
        tallest = std::max(tallest, t.size_px);
        styled.push_back(std::move(t));
    }
    const int flags = d->pc.text_flags;
    const double off = (flags & 4) ? -w : (flags & 2) ? -w / 2 : 0;
    double sx = ax, sy = ay;
    // A text that starts raised is drawn from an anchor moved up with it.
    if (!styled.empty() && styled[0].script == 1) {
        // x and y are in graph units here, so the lift is applied before conversion to pixels. ax
        // and ay stay as they were, and the box further down ignores the lift.
        sx = gdev_x_to_px(d, x - std::sin(a) * 0.67 * hg);
        sy = gdev_y_to_px(d, y + std::cos(a) * 0.67 * hg);
    }
    sx += std::cos(a) * off;
    sy -= std::sin(a) * off;
    // The offset already did the horizontal alignment, so the three horizontal bits are replaced
    // by left: flags 18 (centre, baseline) become 17. Keeping them could align the text twice.
    d->view->text_runs(styled, sx, sy, d->pc.text_angle, (flags & ~7) | 1);

    const double tax = std::trunc(ax), cy = std::trunc(ay);
    const double x0 = d->pc.text_h == 2 ? tax - w : d->pc.text_h == 1 ? tax - w / 2 : tax, x1 = x0 + w;
    double y0, y1;
    // y0 is the lower edge and y1 the upper one. Here the top comes from the font metrics and the
    // bottom from the tallest run: cy 100, m 12 and tallest 6 give y1 88 and y0 94.
    if (d->pc.text_v == 2) {
        y1 = cy - m;
        y0 = y1 + tallest;
    } else if (d->pc.text_v <= 1) {
        y0 = cy + tallest;
        y1 = cy;
    } else {
        y0 = cy;
        y1 = cy - tallest;
    }
    gdev_text_box(d, tax, cy, x0, y0, x1, y1, -a);
    c->opt.dev_scratch = static_cast<int32_t>(w);
    gdt_extend_by_box(d);
}
