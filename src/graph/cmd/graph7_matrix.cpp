// The scatter-plot matrix: every pair of the variables in a grid of cells,
// the titles on the diagonal.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/fmt.h"
#include "core/missing.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "graph/cmd/graph7_cmd.h"
#include "graph/cmd/graph7_series.h"
#include "graph/cmd/graph7_style.h"
#include "graph/text/text_stroke.h"
#include "graph/gr7/gr7_layer.h"
#include "graph/gr_ctx.h"
#include "graph/natscale.h"
#include "interp/syntax/names.h"
#include "interp/syntax/options.h"
#include "interp/syntax/syntax.h"
#include "stats/stats_common.h"

namespace {

// Plot range and label positions of one variable. The range starts inverted so that the first
// value sets both ends; labels stand at lmin + k * lstep for k below nlab.
struct mx_var {
    double lo = MV_SYS, hi = -MV_SYS;
    double lmin = 0, lstep = 0;
    int32_t nlab = 2;
};

// Where a long title is split: a blank near the middle, tried after and
// before it in turn; npos when the forward search reaches the end first.
size_t mx_split(const std::string& t)
{
    const size_t mid = t.size() / 2;
    for (size_t d = 0;; ++d) {
        // Ends the search, also for an empty title, where mid and the size are both 0.
        if (mid + d >= t.size()) return std::string::npos;
        if (t[mid + d] == ' ') return mid + d;
        // The test on d comes first because mid - d is unsigned and would wrap. In "ab cd ef" the
        // middle is 4, and step 1 finds the blank at 5 before looking at 3.
        if (d <= mid && t[mid - d] == ' ') return mid - d;
    }
}

}  // namespace

// Reads the options, finds each variable's range, lays out the frame and then visits the cells
// column by column. Diagonal cells get a title, the others a call of gr7_series_draw. Once
// gr7_begin has succeeded, each way out goes through gr7_finish.
int32_t gr7_matrix(gr7_plot* pp)
{
    gr7_plot& p = *pp;
    syn_block* sb = p.sb;
    if (int32_t rc = gr7_common_opts(pp)) return rc;
    const int n = sb->vl_n;
    if (n < 2) return err_rc(102);
    if (n > 30) return err_rc(103);
    const int32_t jitter = syn_opt_int(sb, "jitter", 1, 0);
    if (int32_t rc = syn_check_range("jitter", jitter, 0, 30)) return rc;
    gr7_marker_rec mk;
    mk.symbol = 4;
    if (int32_t rc = gr7_opt_symbol(sb, 1, &mk, 1)) return rc;
    int32_t trim, psize;
    if (int32_t rc = gr7_opt_trim(sb, 2, &trim)) return rc;
    if (int32_t rc = gr7_opt_textsize(sb, 'p', 1, 100, &psize)) return rc;
    gr7_conn_rec cn;
    bool sort = false;
    if (int32_t rc = gr7_opt_connect(sb, 1, &cn, 1, 1, &sort)) return rc;
    // Only these connect codes are accepted, and 7 is then treated as 1.
    if (cn.code != 0 && cn.code != 1 && cn.code != 2 && cn.code != 3 && cn.code != 7)
        return gr7_opt_error("connect", 198);
    if (cn.code == 7) cn.code = 1;
    const int32_t bands = syn_opt_int(sb, "bands", 2, 200);
    if (int32_t rc = syn_check_range("bands", bands, 3, 200)) return rc;
    const int32_t density = syn_opt_int(sb, "density", 1, 5);
    if (int32_t rc = syn_check_range("density", density, 1, 300)) return rc;
    // Three states: 1 asks for round tick values, 0 for no labels, and -1, when the option is
    // absent, labels just the two ends of the range.
    const int lab = syn_opt_onoff(sb, "label", 1, -1);
    const bool half = syn_opt_onoff(sb, "half", 1, 0) == 1;
    // The frame around the diagonal cells defaults to on in the half layout and off in the full
    // one.
    const bool border = syn_opt_onoff(sb, "border", 2, half ? 1 : 0) == 1;
    if (int32_t rc = syn_opts_leftover(sb)) return rc;
    // Replaces the value gr7_opt_connect stored: with any connecting style the points are put in
    // order of x first.
    sort = cn.code != 0;

    std::vector<mx_var> V(static_cast<size_t>(n));
    bool any = false;
    for (int64_t o = p.first; o <= p.last; ++o) {
        if (!gr7_in_sample(p, o)) continue;
        for (int i = 0; i < n; ++i) {
            const double x = ds_get_num(ds_current, static_cast<uint32_t>(sb->vl_vr[i]), static_cast<uint32_t>(o));
            // Missing values are skipped per variable, so an observation that lacks one variable
            // still counts towards the ranges of the others.
            if (x >= MV_SYS) continue;
            any = true;
            mx_var& v = V[static_cast<size_t>(i)];
            v.lo = std::min(v.lo, x);
            v.hi = std::max(v.hi, x);
        }
    }
    if (!any) return stat_no_obs();
    for (mx_var& v : V) {
        // A variable without values gets -1..1, so that its cells still have a scale.
        if (v.lo >= MV_SYS) {
            v.lo = -1;
            v.hi = 1;
        } else if (v.lo == v.hi) {
            v.hi += 1;
            // For large magnitudes adding 1 changes nothing in a double, 1e17 for instance, so
            // half the value is added instead. The scale mapping needs two distinct ends.
            if (v.lo == v.hi) v.hi += std::fabs(v.hi / 2);
        }
        if (lab == 1) {
            stat_scale s{};
            v.nlab = stat_nice_ticks(5, v.lo, v.hi, &s);
            v.lmin = s.min;
            v.lstep = s.step;
            // Widens the range to take in the first and last tick: a minimum of 0, a step of 20
            // and 6 labels extend it to at least 0..100.
            v.lo = std::min(v.lo, s.min);
            v.hi = std::max(v.hi, s.min + (v.nlab - 1) * s.step);
        } else {
            v.nlab = 2;
            v.lmin = v.lo;
            // With two labels, lmin + lstep is exactly the upper end.
            v.lstep = v.hi - v.lo;
        }
    }
    gr7_frame f;
    gr7_frame_clear(&f, p.box);
    gr7_frame_titles(p, &f);
    // Shrinks the margins as the cells get smaller: 2 variables use 0.75, and 10 use 0.2, which
    // turns 88 into 18 and 45 into 9.
    const double factor = n == 2 ? 0.75 : 2.0 / n;
    for (int s = 0; s < 4; ++s) {
        f.size[s][0] = static_cast<int32_t>(std::lround(88 * factor));
        f.size[s][2] = static_cast<int32_t>(std::lround(45 * factor));
        // The half layout has no cells above the diagonal, so only the left and bottom margins are
        // labelled.
        if (lab != 0 && (!half || s == 1 || s == 2)) f.used[s][2] = f.used[s][4] = 1;
    }
    gr7_frame_layout(&f);
    if (int32_t rc = gr7_begin(pp)) return rc;
    gr7_draw_titles(p, f);
    int32_t order = 0, scratch = 0;
    if (sort) {
        // One pair of work variables serves the whole matrix; the order is written anew for each
        // connected cell. A negative result is an error code with its sign turned.
        order = syn_workvar(ST_LONG, 1);
        scratch = syn_workvar(ST_LONG, 1);
        if (order < 0 || scratch < 0) return gr7_finish(pp, order < 0 ? -order : -scratch);
    }
    int32_t rc = 0;
    for (int j = 0; j < n && rc == 0; ++j)
        for (int i = half ? j : 0; i < n && rc == 0; ++i) {
            gr7_box cell;
            // Cells are numbered from 1 along the rows: with 3 variables, row 1 and column 2, both
            // counted from 0, give cell 6.
            gr7_grid_cell(i * n + j + 1, n * n, false, f.region, &cell, nullptr);
            gr7_box_inset(&cell, cell, 5);
            const mx_var &vy = V[static_cast<size_t>(i)], &vx = V[static_cast<size_t>(j)];
            // Labels on the outer cells, alternating sides.
            auto labels = [&](const mx_var& v, int side) {
                const bool vertical = side == 1 || side == 3;
                double s, o;
                // The lower end goes to the bottom row of the cell, since rows grow downwards.
                if (vertical) gr_linmap(v.lo, v.hi, cell.v[2], cell.v[0], &s, &o);
                else gr_linmap(v.lo, v.hi, cell.v[1], cell.v[3], &s, &o);
                // Takes the margin's slot and narrows it to this cell's rows or columns, so that
                // the text lines up with the cell.
                gr7_box slot = f.slot[side][2];
                if (vertical) {
                    slot.v[0] = cell.v[0];
                    slot.v[2] = cell.v[2];
                } else {
                    slot.v[1] = cell.v[1];
                    slot.v[3] = cell.v[3];
                }
                gr7_pen(1);
                for (int k = 0; k < v.nlab; ++k) {
                    const double x = v.lmin + k * v.lstep;
                    char buf[64];
                    fmt_to_str_n(buf, sizeof buf, "%8.0g", x);
                    const int32_t q = static_cast<int32_t>(s * x + o);
                    gr7_axis_text(slot, buf, q, side == 1 ? 1 : side == 3 ? -1 : 0);
                    if (lab == 1) gr7_axis_tick(f.slot[side][4], q, side == 1 ? -1 : side == 3 ? 1 : 0);
                }
            };
            if (lab != 0) {
                // Even columns are labelled at the bottom and odd ones at the top, even rows at
                // the right and odd ones at the left, which keeps neighbouring labels apart. The
                // half layout keeps only the bottom and left labels, so some variables have none
                // on one side.
                if (i == n - 1 && j % 2 == 0) labels(vx, 2);
                if (i == 0 && j % 2 == 1 && !half) labels(vx, 0);
                if (j == n - 1 && i % 2 == 0 && !half) labels(vy, 3);
                if (j == 0 && i % 2 == 1) labels(vy, 1);
            }
            gr7_pen(1);
            if (i != j || border) {
                gr7_line(cell.v[0], cell.v[1], cell.v[0], cell.v[3]);
                gr7_line(cell.v[0], cell.v[3], cell.v[2], cell.v[3]);
                gr7_line(cell.v[2], cell.v[3], cell.v[2], cell.v[1]);
                gr7_line(cell.v[2], cell.v[1], cell.v[0], cell.v[1]);
            }
            if (i == j) {
                std::string t = gr7_var_title(sb, i, 50);
                while (!t.empty() && t.back() == ' ') t.pop_back();
                gr7_box tb = cell;
                gr7_box_scale_text(&tb, 110);
                // The text size is set before the title is measured, so that the width tested is
                // the width drawn.
                gr7_text_size(tb.v[4], tb.v[5]);
                const int32_t mr = cell.v[0] / 2 + cell.v[2] / 2, mc = cell.v[1] / 2 + cell.v[3] / 2;
                // A title wider than about 95% of the cell is split over two lines if mx_split
                // finds a blank; otherwise it stays on one line.
                const size_t cut = gr7_text_width(t.c_str(), 0) >= gr7_round(cell.v[3] - cell.v[1], 100, 105)
                                       ? mx_split(t)
                                       : std::string::npos;
                const int32_t base = mr + tb.v[4] / 2;
                if (cut == std::string::npos) {
                    gr7_text(t.c_str(), base, mc, 0, 0);
                } else {
                    const int32_t off = tb.v[4] / 2 + gr7_round(tb.v[4], 15, 100);
                    gr7_text(t.substr(0, cut).c_str(), base - off, mc, 0, 0);
                    gr7_text(t.substr(cut + 1).c_str(), base + off, mc, 0, 0);
                }
                continue;
            }
            gr7_box region = cell;
            gr7_box_scale_text(&region, gr7_round(psize, 48, 100));
            gr7_series_ctx s;
            s.p = pp;
            s.region = region;
            s.ylo = vy.lo;
            s.yhi = vy.hi;
            s.xlo = vx.lo;
            s.xhi = vx.hi;
            // The row's variable is y and the column's is x, matching the titles on the diagonal.
            s.yvar = sb->vl_vr[i];
            s.xvar = sb->vl_vr[j];
            s.first = p.first;
            s.last = p.last;
            if (sort) {
                // The order depends on x, which changes with the column, so it has to be set
                // before the series is drawn.
                gr7_sort_order(p, order, s.xvar, 0, p.first, p.last);
                s.order_var = order;
                s.scratch_var = scratch;
            }
            s.marker = mk;
            s.conn = cn;
            s.pen = 2;
            s.jitter = jitter;
            s.bands = bands;
            s.density = density;
            s.psize = psize;
            s.trim = trim;
            // A nonzero code ends both loops and is passed on to gr7_finish.
            rc = gr7_series_draw(&s);
        }
    return gr7_finish(pp, rc);
}
