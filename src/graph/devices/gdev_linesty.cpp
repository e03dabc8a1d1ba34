// Line patterns and the dash tracker.
#include "graph/devices/gdev_linesty.h"

#include <cmath>
#include <cstring>

namespace {

// Halves go upward on both sides of zero: 2.5 gives 3 and -2.5 gives -2.
int32_t lst_round(double v) { return static_cast<int32_t>(std::floor(v + 0.5)); }

int32_t rounded_dist(int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    double dx = static_cast<double>(x1) - x0, dy = static_cast<double>(y1) - y0;
    return lst_round(std::sqrt(dx * dx + dy * dy));
}

// The point at distance e along (x0, y0) -> (x1, y1).
void point_at(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t e, int32_t* px, int32_t* py)
{
    double dx = static_cast<double>(x1) - x0, dy = static_cast<double>(y1) - y0;
    double f = std::sqrt(dx * dx + dy * dy);
    // Two ends on the same spot have no direction, and the divisions by f below would be by zero.
    if (f == 0) {
        *px = x1;
        *py = y1;
        return;
    }
    *px = x0 + lst_round(dx * e / f);
    *py = y0 + lst_round(dy * e / f);
}

// Takes a dash from the 65000 space back to the caller's coordinates through xinv and yinv. The
// callback gets whole numbers, the default operation the unrounded values.
void emit_segment(lstrackdf* t, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    double c1 = (x1 - t->xoffset) * t->xinv, r1 = (y1 - t->yoffset) * t->yinv;
    double c2 = (x2 - t->xoffset) * t->xinv, r2 = (y2 - t->yoffset) * t->yinv;
    if (t->segment)
        t->segment(t->user, lst_round(c1), lst_round(r1), lst_round(c2), lst_round(r2), 0);
    else
        gr_data_segment(c1, r1, c2, r2);
}

// hi may lie below lo, which makes the scale negative: for 31988 to 0 the offset is 65000, so
// 31988 maps to 0 and 0 maps to 65000.
void set_range(double lo, double hi, double* scale, double* offset, double* inv)
{
    if (lo == hi) {
        *scale = *offset = *inv = 0;
        return;
    }
    *scale = 65000.0 / (hi - lo);
    *offset = -lo * *scale;
    *inv = 1.0 / *scale;
}

}  // namespace

void gr_lstrack_init(lstrackdf* t, const linestydf* pat, double a, double b, double c, double d)
{
    set_range(a, b, &t->yscale, &t->yoffset, &t->yinv);
    set_range(c, d, &t->xscale, &t->xoffset, &t->xinv);
    t->pat = pat ? *pat : linestydf{};
    t->lastx = t->lasty = 0;
    t->ppos = t->k = t->state = 0;
    t->move = t->line = nullptr;
    t->segment = nullptr;
    t->user = nullptr;
}

// The setters must come after gr_lstrack_init, which clears all they set.
void gr_lstrack_set_move(lstrackdf* t, lstrack_pt_fn f) { t->move = f; }
void gr_lstrack_set_line(lstrackdf* t, lstrack_pt_fn f) { t->line = f; }
void gr_lstrack_set_segment(lstrackdf* t, lstrack_seg_fn f) { t->segment = f; }
void gr_lstrack_set_data(lstrackdf* t, void* user) { t->user = user; }
void gr_lstrack_end(lstrackdf*) {}

void gr_lstrack_to(lstrackdf* t, double row, double column)
{
    // A solid line skips the 65000 space and truncates the vertices. The first vertex is only
    // remembered and its move goes out with the second, so a lone vertex draws nothing.
    if (t->pat.count == 0) {
        int32_t x = static_cast<int32_t>(column), y = static_cast<int32_t>(row);
        if (t->state == 0) {
            t->state = 1;
        } else {
            if (t->state == 1) {
                if (t->move) t->move(t->user, t->lastx, t->lasty, 0);
                else gr_data_move_to(t->lastx, t->lasty);
                t->state = 2;
            }
            if (t->line) t->line(t->user, x, y, 0);
            else gr_data_line_to(x, y);
        }
        t->lastx = x;
        t->lasty = y;
        return;
    }
    int32_t X = lst_round(column * t->xscale + t->xoffset);
    int32_t Y = lst_round(row * t->yscale + t->yoffset);
    if (t->state == 0) {
        t->lastx = X;
        t->lasty = Y;
        t->state = 1;
        return;
    }
    const int32_t* pos = t->pat.positions;
    // With a zero first boundary the loop below would keep going back to k 0 without using up any
    // of d, and never end.
    if (pos[1] == 0) return;
    int32_t d = rounded_dist(t->lastx, t->lasty, X, Y);
    // A step that goes nowhere draws nothing and keeps the phase (else it
    // would emit a degenerate dash).
    if (d == 0) return;
    for (;;) {
        // A zero boundary ends the list, but position 0 is itself zero, so k 0 is exempt from the
        // first test. The test against 20 keeps k + 1 inside the array.
        if ((t->k > 0 && pos[t->k] == 0) || t->k + 1 >= 20 || pos[t->k + 1] == 0) {
            t->k = 0;
            t->ppos = 0;
        }
        // r is what is left of the current interval. In a dash of 900 with ppos at 600, a step of
        // 500 draws 300, enters the gap and leaves ppos 200 past the boundary, so the next vertex
        // goes on from there.
        int32_t r = pos[t->k + 1] - t->ppos;
        bool dash = (t->k % 2) == 0;
        if (r > d) {
            if (dash) {
                emit_segment(t, t->lastx, t->lasty, X, Y);
                t->state = 2;
            }
            t->ppos += d;
            t->lastx = X;
            t->lasty = Y;
            return;
        }
        int32_t px, py;
        point_at(t->lastx, t->lasty, X, Y, r, &px, &py);
        if (dash) {
            emit_segment(t, t->lastx, t->lasty, px, py);
            t->state = 2;
        }
        d = rounded_dist(px, py, X, Y);
        t->lastx = px;
        t->lasty = py;
        t->ppos = pos[t->k + 1];
        t->k += 1;
    }
}

void gr_linesty_parse(linestydf* out, const char* text)
{
    *out = linestydf{};
    if (!text || !*text || std::strcmp(text, "l") == 0) return;
    int32_t* pos = out->positions;
    int n = 0;          // positions written
    int32_t lead = 0;   // the first dash character's leading gap
    for (const char* s = text; *s; ++s) {
        int32_t g, d;
        switch (*s) {
        case '-': g = 200; d = 900; break;
        case '.': g = 175; d = 150; break;
        case '_': g = 300; d = 2400; break;
        case 'l': g = 0; d = 3000; break;
        case '#':
            // Widens the gap after the latest dash by 300, once for each "#"; ahead of the first
            // dash it has no effect.
            if (n > 0) pos[n - 1] += 300;
            continue;
        default:
            *out = linestydf{};
            return;
        }
        // The period has to start on a dash, so the first leading gap is held in lead and added at
        // the end. "-" gives 0, 900, 1300: a dash of 900 and a gap of 200 + 200.
        if (n == 0) {
            pos[0] = 0;
            pos[1] = d;
            pos[2] = d + g;
            n = 3;
            lead = g;
            continue;
        }
        // Nine dashes take 19 positions, so a tenth one ends up here.
        if (n + 1 >= 20) {
            // No room for this dash: the period ends after the previous one.
            pos[n - 1] = 0;
            out->count = n - 2;
            return;
        }
        int32_t last = pos[n - 1] + g;
        pos[n - 1] = last;
        pos[n] = last + d;
        pos[n + 1] = last + d + g;
        n += 2;
    }
    pos[n - 1] += lead;
    if (pos[n - 1] == pos[n - 2]) {
        pos[n - 1] = 0;
    } else if (n <= 19) {
        pos[n] = 0;
        n += 1;
    } else {
        pos[n - 1] = 0;
    }
    out->count = n - 1;  // the boundaries after position 0
}

void gr_lstrack_init_gr7(lstrackdf* t, const char* text)
{
    linestydf pat;
    gr_linesty_parse(&pat, text);
    gr_lstrack_init(t, &pat, 31988, 0, 0, 32000);
}
