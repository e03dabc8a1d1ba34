// The stroke font and its text widths.
#include "graph/gdev_stroke.h"

#include <cmath>
#include <vector>

namespace {

constexpr double WIDTH_FACTOR = 29.0 / 57.0;  // nominal width per unit of cell height
constexpr int NGLYPH = 99;

// Shared by all the gdev_stroke functions: setup fills every field, set_cell replaces S alone.
struct stroke_state {
    int32_t S = 50;
    int32_t angle = 0;
    int halign = 0;
    int valign = 2;
} g_st;

// graph7 character height and width.
constexpr int32_t GR7_H = 570, GR7_W = 290;

// A glyph: its advance byte and its (x, y) pairs; (255, 255) lifts the pen.
struct glyph {
    uint8_t advance;
    std::vector<uint8_t> pts;
};

// Advances: most glyphs take the full nominal width; punctuation and the
// narrow letters less. Glyphs not drawn below advance without strokes.
const std::vector<glyph>& glyphs()
{
    static const std::vector<glyph> table = [] {
        std::vector<glyph> t(NGLYPH, glyph{255, {}});
        auto set = [&](char ch, uint8_t adv) { t[static_cast<unsigned char>(ch) - 32].advance = adv; };
        for (char ch : {'.', ',', ':', ';', '\''}) set(ch, 80);
        for (char ch : {'i', 'l', 'I', 'j', '(', ')', '[', ']', '`'}) set(ch, 120);
        set('|', 0);
        // In a point, x runs 0 to 255 across the glyph's own advance and y runs downwards with the
        // baseline at 200, so 201 to 255 lie below it.
        t['!' - 32] = {56, {16, 184, 40, 184, 40, 200, 16, 200, 16, 184, 255, 255, 32, 136, 32, 0}};
        t['A' - 32] = {255, {0, 200, 128, 0, 255, 200, 255, 255, 32, 152, 224, 152}};
        t['|' - 32] = {0, {0, 0, 0, 255}};
        t['-' - 32] = {255, {40, 120, 215, 120}};
        return t;
    }();
    return table;
}

// Codes outside 32 to 130 use entry 0, the space: full advance, no strokes.
const glyph& glyph_of(unsigned char c) { return glyphs()[(c >= 32 && c <= 130) ? c - 32 : 0]; }

// Halves go up for negative values too: -7.6 gives -8, where a plain cast of v + 0.5 would give
// -7.
int32_t stroke_round(double v) { return static_cast<int32_t>(std::floor(v + 0.5)); }

int32_t glyph_width(unsigned char c)
{
    // With S 570 the nominal width is 290, so a full advance of 255 gives 290 and a full stop's 80
    // gives 91.
    return stroke_round(g_st.S * WIDTH_FACTOR * glyph_of(c).advance / 255.0);
}

}  // namespace

int32_t gdev_stroke_cell() { return g_st.S; }
void gdev_stroke_set_cell(int32_t s) { g_st.S = s; }

void gdev_stroke_setup(const ginfodf* c, int32_t angle, int halign, int valign, double size_pt)
{
    g_st.S = stroke_round(c->regs.ymetric * size_pt * 200 / (c->regs.ysize * 72 * 255));
    g_st.angle = angle;
    g_st.halign = halign;
    g_st.valign = valign;
}

int32_t gdev_stroke_e(int32_t d)
{
    if (d >= 1600) return 194;
    // Besides setting the floor, this keeps a zero or negative d away from the division below,
    // which is an integer one: d 79 gives 200 - 54 = 146.
    if (d <= 30) return 55;
    return 200 - 4331 / d;
}

int32_t gdev_stroke_spacing(const ginfodf* c)
{
    double nominal = g_st.S * WIDTH_FACTOR;
    // d is how many nominal widths fit across xmetric; a cell without width takes the top case
    // instead of dividing by zero.
    int32_t d = nominal > 0 ? stroke_round(c->regs.xmetric / nominal) : 1600;
    return static_cast<int32_t>(gdev_stroke_e(d) * 90 / 100.0 + 0.5);
}

int32_t gdev_stroke_width(const ginfodf* c, const char* text, int32_t len)
{
    // Each character, the last one included, is followed by a gap. gdev_stroke_text advances by
    // the same sum, so alignment offsets match what is drawn; a len of 0 gives 0.
    int32_t gap = gdev_stroke_spacing(c), w = 0;
    for (int32_t i = 0; i < len; ++i) w += glyph_width(static_cast<unsigned char>(text[i])) + gap;
    return w;
}

void gdev_stroke_rotate(int32_t* x, int32_t* y, int32_t angle)
{
    // Angles are in tenths of a degree: (100, 0) turned by 900 becomes (0, 100).
    double th = angle * 2 * M_PI / 3600, cs = std::cos(th), sn = std::sin(th);
    // Both inputs are copied first, because *x is overwritten before *y is computed.
    double X = *x, Y = *y;
    *x = stroke_round(X * cs - Y * sn);
    *y = stroke_round(Y * cs + X * sn);
}

void gdev_stroke_text(ginfodf* c, int32_t x, int32_t y, int32_t len, const char* text, void* dev, gdev_op_fn fn)
{
    int32_t S = g_st.S, gap = gdev_stroke_spacing(c);
    int32_t width = gdev_stroke_width(c, text, len);
    int32_t dx = g_st.halign == 2 ? -width : g_st.halign == 1 ? -(width / 2) : 0;
    int32_t dy = 0;
    // The offset moves the baseline relative to the anchor. With S 255, 3 gives 55, 1 gives -100,
    // 0 gives -200, and other values leave the baseline on the anchor.
    switch (g_st.valign) {
    case 3: dy = static_cast<int32_t>(S * 55 / 255.0 + 0.5); break;
    case 1: dy = static_cast<int32_t>(-(S * 200 / 255.0 + 0.5) / 2); break;
    case 0: dy = static_cast<int32_t>(-(S * 200 / 255.0 + 0.5)); break;
    default: break;
    }
    // The offset is turned with the text, so the anchor (x, y) stays the centre of rotation.
    if (g_st.angle) gdev_stroke_rotate(&dx, &dy, g_st.angle);
    int32_t x0 = x + dx, y0 = y + dy, s = 0;
    for (int32_t i = 0; i < len; ++i) {
        unsigned char ch = static_cast<unsigned char>(text[i]);
        const glyph& g = glyph_of(ch);
        int32_t A = glyph_width(ch);
        // s is the unrotated distance along the baseline; turning it afresh for each glyph keeps
        // rounding errors from adding up.
        int32_t ox = s, oy = 0;
        if (g_st.angle) gdev_stroke_rotate(&ox, &oy, g_st.angle);
        bool start = true;
        for (size_t p = 0; p + 1 < g.pts.size(); p += 2) {
            if (g.pts[p] == 255 && g.pts[p + 1] == 255) {
                start = true;
                continue;
            }
            int32_t px = static_cast<int32_t>(g.pts[p] * A / 255.0 + 0.5);
            int32_t py = static_cast<int32_t>((200 - g.pts[p + 1]) * S / 255.0 + 0.5);
            if (g_st.angle) gdev_stroke_rotate(&px, &py, g_st.angle);
            px += x0 + ox;
            py += y0 + oy;
            // Coordinates reach fn through c->opt, so they are stored before the call. An 'A'
            // produces the codes 50, 49, 49, then 50, 49 after the pen lift.
            if (start) {
                c->opt.x1 = px;
                c->opt.y1 = py;
                fn(dev, 50);
            } else {
                c->opt.x2 = px;
                c->opt.y2 = py;
                fn(dev, 49);
            }
            start = false;
        }
        s += A + gap;
    }
}

int32_t gr7_text_width(const char* text, int vertical)
{
    int64_t sum = 0, n = 0;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p, ++n)
        sum += glyph_of(*p).advance;
    // Works from the fixed 570 by 290 cell, not from g_st: base is 40 for vertical text and 79 for
    // horizontal.
    int32_t base = vertical ? 23063 / GR7_H : static_cast<int32_t>((32000 / GR7_W) * 72 / 100.0 + 0.5);
    int32_t e = gdev_stroke_e(base);
    if (!vertical) e = static_cast<int32_t>(e * 90 / 100.0 + 0.5);
    // For "A" horizontally, e is 131 and the width (255 + 131) * 290 / 255, or 439; vertically e
    // is 92 and the result 776.
    return static_cast<int32_t>((sum + n * e) * (vertical ? GR7_H : GR7_W) / 255.0 + 0.5);
}
