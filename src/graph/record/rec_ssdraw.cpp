/*
 * Draws scatters, connected lines, labels, contours and areas from the observations of a serset,
 * and keeps the contour colour and pen tables. Each drawing function selects its serset through
 * ss_with, maps the data to device units with gr_map_x and gr_map_y, leaves out points with a
 * missing coordinate and calls the ordinary primitives, which record and execute each piece. The
 * contour functions look up colours and widths by level in tables held in the registers, so the
 * tables must be filled first. They change the pen or shade through recorded setters and put it
 * back at the end.
 */
#include "graph/record/rec_ssdraw.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/fmt.h"
#include "core/strutil.h"
#include "data/dataset.h"
#include "graph/devices/gdev_jitter.h"
#include "graph/text/text_labels.h"
#include "graph/record/rec_prim.h"
#include "graph/serset/serset_store.h"
#include "interp/class/class_node.h"

namespace {

// Makes the slot current for the body and the serset before current again
// afterwards; nothing is drawn when the slot cannot be selected.
template <class Body>
void ss_with(int32_t serset, Body body)
{
    const int32_t keep = serset_current_id();
    if (serset_select(serset) == 0) body(static_cast<int64_t>(serset_nobs()));
    // Reached also when a body returns early, because its return leaves only the lambda.
    serset_use_id(keep);
}

// Everything from MV_SYS upward counts as missing, not that one value alone. NaN needs its own
// test because each comparison with it is false.
bool ss_missing(double v) { return v >= MV_SYS || std::isnan(v); }

// Cuts toward zero and does not round: 10.9 gives 10 and -0.5 gives 0.
int32_t ss_i(double v) { return static_cast<int32_t>(v); }

// A marker at (x, y), moved by the jitter inside the plot region when there
// is jitter; the generator's state goes back into jitterseed without a
// record, since the moved points are themselves recorded.
void ss_jitter(ginfodf* c, double* x, double* y)
{
    regdf& r = c->regs;
    if (r.jitter == 0) return;
    int32_t seed = static_cast<int32_t>(r.jitterseed);
    // The point is already in device units, so the bounds are mapped to match. The seed goes in
    // and out through the pointer, and storing it back lets the next marker continue the sequence
    // instead of repeating the same shift.
    gr_jitter(x, y, &seed, gr_map_x(c, r.xbounds[0]), gr_map_x(c, r.xbounds[1]), gr_map_y(c, r.ybounds[0]),
              gr_map_y(c, r.ybounds[1]), r.jitter);
    r.jitterseed = seed;
}

}  // namespace

// Two variables of an observation; doubles are read from the row at once.
struct ss_pair {
    int32_t xvar, yvar, xoff = -1, yoff = -1;
    ss_pair(int32_t x, int32_t y) : xvar(x), yvar(y)
    {
        // The direct path needs both variables to be doubles; with one of another type both
        // offsets stay -1 and get converts each value through serset_get_num. The offsets belong
        // to the serset that is current now, so a pair must be made inside the body given to
        // ss_with.
        if (serset_var_type(x) == ST_DOUBLE && serset_var_type(y) == ST_DOUBLE) {
            xoff = serset_col_offset(x);
            yoff = serset_col_offset(y);
        }
    }
    void get(int64_t i, double* a, double* b) const
    {
        if (xoff >= 0) {
            // A null row is no error: control falls through to the getters below.
            if (const uint8_t* row = serset_row(i)) {
                memcpy(a, row + xoff, 8);
                memcpy(b, row + yoff, 8);
                return;
            }
        }
        *a = serset_get_num(xvar, i);
        *b = serset_get_num(yvar, i);
    }
};

void gr_ss_scatter(ginfodf* c, int32_t serset, int32_t xvar, int32_t yvar)
{
    ss_with(serset, [&](int64_t n) {
        const ss_pair vars(xvar, yvar);
        for (int64_t i = 0; i < n; ++i) {
            double a, b;
            vars.get(i, &a, &b);
            if (ss_missing(a) || ss_missing(b)) continue;
            double x = gr_map_x(c, a), y = gr_map_y(c, b);
            if (c->regs.jitter != 0) ss_jitter(c, &x, &y);
            gr_point(c, ss_i(x), ss_i(y));
        }
    });
}

void gr_ss_scatterline(ginfodf* c, int32_t serset, int32_t xvar, int32_t yvar)
{
    ss_with(serset, [&](int64_t n) {
        bool start = true;
        int32_t rx = 0, ry = 0;
        const uint8_t type = c->regs.connect_type;
        for (int64_t i = 0; i < n; ++i) {
            const double a = serset_get_num(xvar, i), b = serset_get_num(yvar, i);
            if (ss_missing(a) || ss_missing(b)) {
                // With connect_missing set, the line runs on from the last valid point across the
                // gap; otherwise the next valid point starts a new run.
                if (!c->regs.connect_missing) start = true;
                continue;
            }
            const int32_t px = ss_i(gr_map_x(c, a)), py = ss_i(gr_map_y(c, b));
            // Type 4 also starts a new run whenever x goes back, so it joins only points that do
            // not move left.
            if (start || (type == 4 && px < rx)) {
                gr_moveto(c, px, py);
            } else {
                // Types 2 and 3 draw steps by adding a corner. From (10, 10) to (20, 30), type 3
                // goes through (10, 30), the y change first, and type 2 through (20, 10), the x
                // change first.
                if (type == 3) gr_lineto(c, rx, py);
                else if (type == 2) gr_lineto(c, px, ry);
                gr_lineto(c, px, py);
            }
            start = false;
            rx = px;
            ry = py;
        }
    });
}

void gr_ss_scattervalue(ginfodf* c, int32_t serset, int32_t xvar, int32_t yvar, int32_t var, const char* format,
                        bool ext)
{
    ss_with(serset, [&](int64_t n) {
        for (int64_t i = 0; i < n; ++i) {
            const double a = serset_get_num(xvar, i), b = serset_get_num(yvar, i);
            if (ss_missing(a) || ss_missing(b)) continue;
            const std::string text = gr_value_label(var, i, format);
            const int32_t x = ss_i(gr_map_x(c, a)), y = ss_i(gr_map_y(c, b));
            if (ext) gr_exttext(c, x, y, text.c_str());
            else gr_text(c, x, y, text.c_str());
        }
    });
}

void gr_ss_scatterlabel(ginfodf* c, int32_t serset, int32_t xvar, int32_t yvar, int32_t var, uint64_t labels,
                        bool ext)
{
    ss_with(serset, [&](int64_t n) {
        for (int64_t i = 0; i < n; ++i) {
            const double a = serset_get_num(xvar, i), b = serset_get_num(yvar, i);
            if (ss_missing(a) || ss_missing(b)) continue;
            const std::string text = gr_coded_member_of(labels, serset_get_num(var, i));
            // A value without a label text draws nothing and writes no record.
            if (text.empty()) continue;
            const int32_t x = ss_i(gr_map_x(c, a)), y = ss_i(gr_map_y(c, b));
            if (ext) gr_exttext(c, x, y, text.c_str());
            else gr_text(c, x, y, text.c_str());
        }
    });
}

void gr_ss_scatterweight(ginfodf* c, int32_t serset, int32_t xvar, int32_t yvar, int32_t wvar, double scale)
{
    ss_with(serset, [&](int64_t n) {
        for (int64_t i = 0; i < n; ++i) {
            const double a = serset_get_num(xvar, i), b = serset_get_num(yvar, i);
            if (ss_missing(a) || ss_missing(b)) continue;
            const double w = serset_get_num(wvar, i);
            // A negative weight has no square root, so it is skipped like a missing one; a zero
            // weight still gives a point, of size 0.
            if (ss_missing(w) || w < 0) continue;
            double x = gr_map_x(c, a), y = gr_map_y(c, b);
            ss_jitter(c, &x, &y);
            // The size grows with the square root of the weight, so the area follows the weight:
            // with symbolsize 100 and scale 0.5, a weight of 4 gives 100 and a weight of 16 gives
            // 200.
            gr_sizedpoint(c, ss_i(x), ss_i(y), ss_i(c->regs.symbolsize * (std::sqrt(w) * scale)));
        }
    });
}

void gr_ss_filledcontour(ginfodf* c, int32_t serset, int32_t xvar, int32_t yvar, int32_t levelvar)
{
    // Copies, not references, since the setters below change these very registers.
    const shadedf keep_shade = c->regs.curshade;
    const linependf keep_pen = c->regs.curpen;
    const uint8_t keep_aa = c->regs.antialias;
    ss_with(serset, [&](int64_t n) {
        bool any = false;
        int64_t level = 0;
        for (int64_t i = 0; i < n; ++i) {
            const double lv = serset_get_num(levelvar, i);
            // Missing levels form a group of their own below every table index. Other levels lose
            // their fraction, so 2.7 belongs to level 2.
            const int64_t li = ss_missing(lv) ? INT64_MIN : static_cast<int64_t>(lv);
            const double a = serset_get_num(xvar, i), b = serset_get_num(yvar, i);
            const bool valid = !ss_missing(a) && !ss_missing(b);
            const int32_t x = valid ? ss_i(gr_map_x(c, a)) : 0, y = valid ? ss_i(gr_map_y(c, b)) : 0;
            // Consecutive rows of one level make one polygon, and a change of level closes it. The
            // rows must therefore be grouped by level; a level that returns later starts another
            // polygon.
            if (!any || li != level) {
                if (any) {
                    gr_polyend(c);
                    gr_set_antialias(c, keep_aa);
                }
                any = true;
                level = li;
                // A level outside the table sets no colours and is filled with those in force.
                if (li >= 0 && li < GR_CTABLE) {
                    const shadedf& s = c->regs.cshade[li];
                    gr_set_linergb(c, s.r, s.g, s.b);
                    gr_penchange(c);
                    gr_set_shadergb(c, s.r, s.g, s.b);
                    gr_shadechange(c);
                }
                // Antialiasing is off only while a polygon is drawn; the saved value returns after
                // each gr_polyend.
                gr_set_antialias(c, 0);
                gr_polybegin(c);
                if (valid) gr_moveto(c, x, y);
            }
            if (valid) gr_lineto(c, x, y);
        }
        if (any) {
            gr_polyend(c);
            gr_set_antialias(c, keep_aa);
            gr_set_linergb(c, keep_pen.r, keep_pen.g, keep_pen.b);
            gr_penchange(c);
            gr_set_shadergb(c, keep_shade.r, keep_shade.g, keep_shade.b);
            gr_shadechange(c);
        }
    });
}

void gr_ss_linecontour(ginfodf* c, int32_t serset, int32_t xvar, int32_t yvar, int32_t levelvar, int use_colors)
{
    const linependf keep = c->regs.curpen;
    ss_with(serset, [&](int64_t n) {
        bool any = false, moved = false;
        int64_t level = 0;
        for (int64_t i = 0; i < n; ++i) {
            const double lv = serset_get_num(levelvar, i);
            const int64_t li = ss_missing(lv) ? INT64_MIN : static_cast<int64_t>(lv);
            if (!any || li != level) {
                any = true;
                level = li;
                moved = false;
                if (li >= 0 && li < GR_CTABLE) {
                    const linependf& p = c->regs.clinepen[li];
                    // A table entry can leave its width (negative) or its colour (r of -1) open.
                    // The values saved at the start fill in, not those of the previous level,
                    // which the registers still hold here.
                    gr_set_linewidth(c, p.width < 0 ? keep.width : p.width);
                    if (use_colors) {
                        if (p.r == -1) gr_set_linergb(c, keep.r, keep.g, keep.b);
                        else gr_set_linergb(c, p.r, p.g, p.b);
                    }
                    gr_penchange(c);
                }
            }
            const double a = serset_get_num(xvar, i), b = serset_get_num(yvar, i);
            if (ss_missing(a) || ss_missing(b)) continue;
            const int32_t x = ss_i(gr_map_x(c, a)), y = ss_i(gr_map_y(c, b));
            // The first valid point of a level gets a move, so no line joins two levels. Missing
            // points inside a level are passed over and the line bridges them.
            if (!moved) {
                gr_moveto(c, x, y);
                moved = true;
            }
            gr_lineto(c, x, y);
        }
        if (any) {
            gr_set_linewidth(c, keep.width);
            if (use_colors) gr_set_linergb(c, keep.r, keep.g, keep.b);
            gr_penchange(c);
        }
    });
}

void gr_ss_areas(ginfodf* c, int32_t serset, int32_t xvar, int32_t yvar, int64_t first, int64_t last, double base,
                 int vertical, int gaps_break, int to_base, int outline_only)
{
    ss_with(serset, [&](int64_t n) {
        // The range is clamped to the serset, both ends included. An empty serset gives last = -1,
        // so no valid point is found and nothing is drawn.
        if (first < 0) first = 0;
        if (last > n - 1) last = n - 1;
        auto valid = [&](int64_t i) {
            return !ss_missing(serset_get_num(xvar, i)) && !ss_missing(serset_get_num(yvar, i));
        };
        auto point = [&](int64_t i, int32_t* x, int32_t* y) {
            const double a = serset_get_num(xvar, i), b = serset_get_num(yvar, i);
            // With vertical unset the axes swap: xvar runs along the y axis, yvar along the x
            // axis, and the base becomes an x value.
            if (vertical) {
                *x = ss_i(gr_map_x(c, a));
                *y = ss_i(gr_map_y(c, b));
            } else {
                *x = ss_i(gr_map_x(c, b));
                *y = ss_i(gr_map_y(c, a));
            }
        };
        auto base_of = [&](int32_t x, int32_t y, int32_t* bx, int32_t* by) {
            if (vertical) {
                *bx = x;
                *by = ss_i(gr_map_y(c, base));
            } else {
                *bx = ss_i(gr_map_x(c, base));
                *by = y;
            }
        };
        int64_t S = -1, L = -1;
        for (int64_t i = first; i <= last; ++i)
            if (valid(i)) {
                if (S < 0) S = i;
                L = i;
            }
        if (S < 0) return;
        int32_t sx, sy, lx = 0, ly = 0;  // segment start; last valid point
        bool open = true;
        point(S, &sx, &sy);
        auto close_at = [&](int32_t x, int32_t y) {
            // Closes a segment through the base: from the last point to the base, along it to
            // below the segment's start, then back to the start. With points (10, 50) and (20, 80)
            // and a base mapped to y = 0 the path is (20, 0), (10, 0), (10, 50). Without to_base
            // it goes straight back.
            if (to_base) {
                int32_t bx, by;
                base_of(x, y, &bx, &by);
                gr_lineto(c, bx, by);
                base_of(sx, sy, &bx, &by);
                gr_lineto(c, bx, by);
            }
            gr_lineto(c, sx, sy);
        };
        gr_moveto(c, sx, sy);
        if (!outline_only) gr_polybegin(c);
        gr_lineto(c, sx, sy);
        lx = sx;
        ly = sy;
        for (int64_t g = S + 1; g <= L; ++g) {
            if (valid(g)) {
                int32_t gx, gy;
                point(g, &gx, &gy);
                // After a break the next valid point becomes the start of a new segment, and sx
                // and sy must move with it, as close_at returns to them.
                if (!open) {
                    gr_moveto(c, gx, gy);
                    if (!outline_only) gr_polybegin(c);
                    gr_lineto(c, gx, gy);
                    sx = gx;
                    sy = gy;
                    open = true;
                }
                gr_lineto(c, gx, gy);
                lx = gx;
                ly = gy;
                if (g == L) close_at(gx, gy);
            } else if (gaps_break && open) {
                close_at(lx, ly);
                if (!outline_only) gr_polyend(c);
                open = false;
            }
        }
        // L is itself valid, so a segment is open whenever the loop ends, and this call pairs with
        // the last gr_polybegin.
        if (!outline_only) gr_polyend(c);
    });
}

// ---- Contour tables -----------------------------------------------------------------------

void gr_cshadeclear(ginfodf* c)
{
    // Changes the table alone and writes no record; the colours reach the stream when
    // gr_ss_filledcontour uses an entry.
    for (shadedf& s : c->regs.cshade) s = shadedf{128, 128, 128, -1, 255, 1};
}

void gr_clinepenclear(ginfodf* c)
{
    for (linependf& p : c->regs.clinepen) {
        p = linependf{};
        p.width = -1;
        p.dash.count = -1;
        p.dash.positions[0] = -1;
    }
}

void gr_cshadeset(ginfodf* c, int32_t i, int32_t r, int32_t g, int32_t b)
{
    if (i < 0 || i >= GR_CTABLE) return;
    shadedf& s = c->regs.cshade[i];
    s.r = r;
    s.g = g;
    s.b = b;
}

void gr_clinepenset(ginfodf* c, int32_t i, int32_t r, int32_t g, int32_t b)
{
    // An index outside the table is ignored. Only the colour changes, so a width set earlier
    // stays.
    if (i < 0 || i >= GR_CTABLE) return;
    linependf& p = c->regs.clinepen[i];
    p.r = r;
    p.g = g;
    p.b = b;
}

double gr_clinepenwidth(ginfodf* c, int32_t i, double w)
{
    if (i < 0 || i >= GR_CTABLE) return w;
    // The width is stored already scaled, ready for gr_set_linewidth, and any negative w becomes
    // the -1 that stands for the current pen width. The caller gets w back as given, whether or
    // not the index was in range.
    c->regs.clinepen[i].width = w < 0 ? -1 : gr_scale_size(c, w);
    return w;
}
