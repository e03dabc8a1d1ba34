// The histogram plot type: equal-width bins of one variable, optionally on
// logarithms, with a normal density curve and by() panels.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/events.h"
#include "core/missing.h"
#include "core/output.h"
#include "core/results.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "graph/cmd/graph7_cmd.h"
#include "graph/cmd/graph7_style.h"
#include "graph/gr7/gr7_layer.h"
#include "graph/gr_ctx.h"
#include "interp/syntax/options.h"
#include "interp/syntax/syntax.h"

namespace {

// One set of observations to draw, the inclusive range first..last; the defaults 1 and 0 make an
// empty one. hist_bins fills the bins, total, mean and sd, and hist_draw reads them. lo and hi are
// the ends of the bins, on the log scale when log is on.
struct hist_panel {
    int64_t first = 1, last = 0;
    std::string title;
    std::vector<double> bins;
    double total = 0, lo = 0, hi = 1;
    double mean = 0, sd = 0;
    gr7_axis xa;
};

// Options read once by gr7_histogram and then shared by hist_bins and hist_draw. ax is indexed by
// side, 0 top, 1 left, 2 bottom, 3 right, the same order as the frame slots.
struct hist_state {
    gr7_plot* p;
    int32_t var = 0;
    bool log = false, freq = false, percent = false, junk = true, Rescale = false;
    int32_t nbins = 5;
    bool normal = false, normal_given = false;
    double nmean = 0, nsd = 0;
    int32_t density = 100, pens[2] = {2, 3}, shade = 1, gap = 8, bsize = 70;
    int axis_style = 1;
    gr7_axis ax[4];
    // Indexed by observation minus p->first, so a panel's own first must not be used as the
    // offset.
    std::vector<uint8_t> used;  // per observation of the in-range
};

// Gives the value on the scale the bins run on. Call it only for observations marked in used:
// those are known to be present and, under log, positive.
double hval(const hist_state& h, int64_t o)
{
    const double x = ds_get_num(ds_current, static_cast<uint32_t>(h.var), static_cast<uint32_t>(o));
    return h.log ? std::log(x) : x;
}

// Makes one pass over the panel's observations, summing weights into bins and collecting the
// moments for the normal curve. pn->lo and pn->hi must already be set, with hi above lo, because
// the bin number divides by their difference.
void hist_bins(const hist_state& h, hist_panel* pn)
{
    pn->bins.assign(static_cast<size_t>(h.nbins), 0.0);
    double sw = 0, swx = 0, swx2 = 0;
    int64_t k = 0;
    const double lo = pn->lo, hi = pn->hi;
    for (int64_t o = pn->first; o <= pn->last; ++o) {
        if (!h.used[static_cast<size_t>(o - h.p->first)]) continue;
        const double x = hval(h, o), w = gr7_obs_weight(*h.p, o);
        // With lo 0, hi 10 and 5 bins, a value of 4 gives 4 * 5 / 10 = 2, the third bin. The value
        // 10 gives 5, one past the end, and the clamp below puts it in bin 4, so the last bin
        // includes its upper end.
        int b = static_cast<int>((x - lo) * h.nbins / (hi - lo));
        if (b > h.nbins - 1) b = h.nbins - 1;
        if (b < 0) b = 0;
        pn->bins[static_cast<size_t>(b)] += w;
        sw += w;
        swx += w * x;
        swx2 += w * x * x;
        ++k;
    }
    double tot = 0;
    for (double b : pn->bins) tot += b;
    pn->total = tot;
    // Turns weight sums into shares: bins of 2 and 6 become 0.25 and 0.75, or 25 and 75 with
    // percent. total is reset to match, since the curve's height is scaled by it. A zero sum is
    // left alone to avoid dividing by it.
    if (!h.freq && tot > 0) {
        for (double& b : pn->bins) b = b / tot * (h.percent ? 100 : 1);
        pn->total = h.percent ? 100 : 1;
    }
    // A mean and sd given by the user win over those of the data and apply to each panel alike.
    if (h.normal_given) {
        pn->mean = h.nmean;
        pn->sd = h.nsd;
    } else if (k >= 2 && sw > 0) {
        pn->mean = swx / sw;
        // Weighted variance with k - 1 in the denominator, k being the number of observations and
        // not the weight sum. Values 1 and 3 with weight 1 give mean 2 and 2 * (5 - 4) / 1 = 2.
        const double var = static_cast<double>(k) * (swx2 / sw - pn->mean * pn->mean) / (k - 1);
        // Rounding can leave the difference slightly below zero for nearly constant data; the sd
        // is then 0, which makes hist_draw leave out the curve.
        pn->sd = var > 0 ? std::sqrt(var) : 0;
    } else {
        pn->mean = pn->sd = 0;
    }
}

// The normal curve through its points (rows and columns), kept inside the
// frame: where it climbs past the top row it is cut at that row and goes on
// where it comes back, so that a peak above the tallest bar stays on the page.
void hist_curve_in_frame(const std::vector<double>& rows, const std::vector<double>& cols, int32_t top)
{
    for (size_t i = 1; i < rows.size(); ++i) {
        double r1 = rows[i - 1], c1 = cols[i - 1], r2 = rows[i], c2 = cols[i];
        // Rows grow downwards, so a row smaller than top lies above the frame. A segment with both
        // ends up there is dropped whole.
        if (r1 < top && r2 < top) continue;
        if (r1 < top) {
            // Exactly one end is above the frame here, so the rows differ and the division is
            // sound. With top 100, a segment from row 50, column 10 to row 150, column 20 now
            // starts at row 100, column 15.
            c1 += (c2 - c1) * (top - r1) / (r2 - r1);
            r1 = top;
        } else if (r2 < top) {
            c2 += (c1 - c2) * (top - r2) / (r1 - r2);
            r2 = top;
        }
        gr7_line(static_cast<int32_t>(r1), static_cast<int32_t>(c1), static_cast<int32_t>(r2), static_cast<int32_t>(c2));
    }
}

// Draws one histogram into pbox, either the whole plot or one cell of the by() grid, and hands
// back its data area in dbox. Returns 0, or the break code when the user interrupts the curve. The
// bins must have been filled by hist_bins.
int32_t hist_draw(hist_state& h, hist_panel& pn, const gr7_box& pbox, const uint8_t* edges, bool panels,
                  const gr7_axis& yaxis, gr7_box* dbox)
{
    gr7_plot& p = *h.p;
    gr7_frame f;
    gr7_frame_clear(&f, pbox);
    f.base_chars = h.gap;
    if (panels) {
        // A panel reserves a slot for its group label in place of the plot titles. Slots have to
        // be marked as used before gr7_frame_layout divides up the box.
        f.used[0][1] = 1;
        gr7_box_scale_text(&f.plot, h.bsize);
    } else {
        gr7_frame_titles(p, &f);
        for (int s = 0; s < 4; ++s) f.used[s][4] = 1;
        f.used[2][2] = f.used[1][2] = 1;
        if (h.ax[0].inuse) f.used[0][2] = 1;
        if (h.ax[3].inuse) f.used[3][2] = 1;
    }
    if (panels) {
        for (int s = 0; s < 4; ++s) f.used[s][4] = 1;
        f.used[2][2] = f.used[1][2] = 1;
    }
    gr7_frame_layout(&f);
    if (!panels) gr7_draw_titles(p, f);
    else {
        gr7_pen(1);
        gr7_box_put_text(f.slot[0][1], pn.title.c_str(), -1);
    }
    *dbox = f.data;
    gr7_axis xa = pn.xa;
    // lo and hi are logs here. The axis gets them back in the variable's units, while the bars and
    // curve below keep using the log limits.
    if (h.log) {
        xa.lo = std::exp(pn.lo);
        xa.hi = std::exp(pn.hi);
        xa.log = true;
    }
    const bool lab = !panels;
    // The last argument is true for a single plot; in a grid it is true only on the sides flagged
    // in edges.
    gr7_axis_draw(xa, 2, f.slot[2][2], f.slot[2][4], f.data, h.var, true, lab || edges[2]);
    gr7_axis top = h.ax[0];
    if (top.inuse) {
        top.lo = xa.lo;
        top.hi = xa.hi;
        top.log = xa.log;
        gr7_axis_draw(top, 0, f.slot[0][2], f.slot[0][4], f.data, h.var, true, lab || edges[0]);
    }
    gr7_axis_draw(yaxis, 1, f.slot[1][2], f.slot[1][4], f.data, 0, false, lab || edges[1]);
    if (h.ax[3].inuse) gr7_axis_draw(yaxis, 3, f.slot[3][2], f.slot[3][4], f.data, 0, false, lab || edges[3]);
    const int32_t* d = f.data.v;
    gr7_pen(1);
    // The data box holds top row, left column, bottom row and right column. Style 2 adds the top
    // and right sides to the bottom and left ones of style 1; style 0 draws none.
    if (h.axis_style == 2) {
        gr7_line(d[0], d[1], d[0], d[3]);
        gr7_line(d[0], d[3], d[2], d[3]);
    }
    if (h.axis_style >= 1) {
        gr7_line(d[2], d[1], d[2], d[3]);
        gr7_line(d[0], d[1], d[2], d[1]);
    }
    // Nothing was counted in this panel: its axes stay on the page, without bars or curve.
    if (pn.total == 0) return 0;
    double ay, by, ax, bx;
    // Higher values map to smaller rows, so ay is negative. by is the row of the value 0 and
    // serves as the foot of the bars.
    gr_linmap(yaxis.lo, yaxis.hi, d[2], d[0], &ay, &by);
    gr_linmap(pn.lo, pn.hi, d[1], d[3], &ax, &bx);
    const double w = (pn.hi - pn.lo) / h.nbins;
    gr7_pen(h.pens[0]);
    for (int b = 0; b < h.nbins; ++b) {
        const double v = pn.bins[static_cast<size_t>(b)];
        if (!(v > 0)) continue;
        // Bar b covers lo + b * w to lo + (b + 1) * w. With lo 0 and w 2, bar 2 runs from 4 to 6,
        // which matches the binning in hist_bins.
        gr7_box_fill(static_cast<int32_t>(ay * v + by), static_cast<int32_t>(ax * (pn.lo + b * w) + bx),
                     static_cast<int32_t>(by), static_cast<int32_t>(ax * (pn.lo + (b + 1) * w) + bx), h.shade);
    }
    // The sd test protects the division by sd below and skips panels where no spread could be
    // computed.
    if (h.normal && pn.sd > 0) {
        gr7_pen(h.pens[1]);
        std::vector<double> rows, cols;
        const double step = (pn.hi - pn.lo) / h.density;
        // Runs up to and including density, so the curve has density + 1 points and reaches both
        // ends of the x range.
        for (int k = 0; k <= h.density; ++k) {
            if (break_flag) return break_flag;
            const double x = pn.lo + k * step;
            const double z = (x - pn.mean) / pn.sd;
            // The normal density is multiplied by total * w, the area of the bars, so both share
            // one scale. With total 1, w 2 and sd 1 the peak is about 0.80. Beyond ten sds the
            // height is taken as 0.
            const double ht =
                z > 10 || z < -10 ? 0 : pn.total * w / (pn.sd * std::sqrt(2 * M_PI)) * std::exp(-z * z / 2);
            // Far above the page the row only needs to stay a finite number.
            rows.push_back(std::max(-1e9, ay * ht + by));
            cols.push_back(ax * x + bx);
        }
        hist_curve_in_frame(rows, cols, d[0]);
    }
    return 0;
}

}  // namespace

// Reads the options, marks the usable observations, builds and bins the panels, and only then
// starts drawing, so that the y axis can cover the tallest bar. Errors before gr7_begin return
// directly; later ones are carried in rc to gr7_finish.
int32_t gr7_histogram(gr7_plot* pp)
{
    gr7_plot& p = *pp;
    syn_block* sb = p.sb;
    hist_state h;
    h.p = pp;
    if (int32_t rc = gr7_common_opts(pp)) return rc;
    if (sb->vl_n < 1) return err_rc(102);
    if (sb->vl_n > 1) return err_rc(103);
    h.var = sb->vl_vr[0];
    h.junk = syn_opt_onoff(sb, "junk", 2, 1) == 1;
    h.log = syn_opt_onoff(sb, "log", 2, 0) == 1;
    h.freq = syn_opt_onoff(sb, "freq", 1, 0) == 1;
    h.percent = !h.freq && syn_opt_onoff(sb, "percent", 7, 0) == 1;
    // With freq on, the line above never reads percent. It is read here and its value dropped, so
    // freq wins when both are given.
    if (h.freq) syn_opt_onoff(sb, "percent", 7, 0);
    h.nbins = syn_opt_int(sb, "bin", 1, 5);
    if (int32_t rc = syn_check_range("bin", h.nbins, 2, 50)) return rc;
    const int32_t byvar = gr7_opt_by(sb);
    // A negative result is an error code with its sign turned; 0 means there is no by variable.
    if (byvar < 0) return -byvar;
    bool totals = false, accumulate = false;
    // These options are read only with by(), so without it they are still unread when
    // syn_opts_leftover runs.
    if (byvar) {
        h.Rescale = syn_opt_onoff(sb, "Rescale", 1, 0) == 1 || syn_opt_onoff(sb, "rescale", 1, 0) == 1;
        totals = syn_opt_onoff(sb, "totals", 2, 0) == 1;
        accumulate = syn_opt_onoff(sb, "accumulate", 2, 0) == 1;
        if (int32_t rc = gr7_opt_textsize(sb, 'b', 2, 70, &h.bsize)) return rc;
    }
    h.gap = syn_opt_int(sb, "gap", 1, byvar ? 5 : 8);
    if (int32_t rc = syn_check_range("gap", h.gap, 1, 10)) return rc;
    const char letters[4] = {'t', 'y', 'x', 'r'};
    for (int i = 0; i < 4; ++i)
        if (int32_t rc = gr7_axis_opts(sb, letters[i], &h.ax[i], false)) return rc;
    const int ax = syn_opt_onoff(sb, "axis", 2, -1);
    const int border = syn_opt_onoff(sb, "border", 2, h.ax[3].inuse || h.ax[0].inuse);
    // An axis option given either way decides alone. Otherwise border picks the full box, and it
    // defaults to on when a top or right axis is in use.
    h.axis_style = ax == 0 ? 0 : ax == 1 ? 1 : border ? 2 : 1;
    if (syn_opt_onoff(sb, "normal", 4, 0) == 1) h.normal = true;
    double nv[4];
    // normal may be a bare switch or carry numbers, so it is looked up twice; the numbers count
    // only when the switch form did not match.
    const int nn = syn_opt_numbers(sb, "normal", 4, nv, 3);
    if (sb->last_found && !h.normal) {
        h.normal = true;
        // Exactly two numbers are needed, a mean and a positive sd, neither missing. Under log the
        // mean must be positive as well, because its logarithm is taken below.
        if (nn != 2 || !(nv[1] > 0) || nv[0] >= MV_SYS || nv[1] >= MV_SYS || (h.log && !(nv[0] > 0))) {
            out_set_level(OUT_ERROR);
            out_text("invalid normal\n");
            return 198;
        }
        h.normal_given = true;
        h.nmean = nv[0];
        h.nsd = nv[1];
        // Carries the sd over to the log scale as sd / mean, a first-order approximation. A mean
        // of 100 and an sd of 20 become about 4.605 and 0.2.
        if (h.log) {
            h.nsd = nv[1] / nv[0];
            h.nmean = std::log(nv[0]);
        }
    }
    if (h.normal) {
        h.density = syn_opt_int(sb, "density", 1, 100);
        if (int32_t rc = syn_check_range("density", h.density, 1, 300)) return rc;
    }
    h.pens[0] = 2;
    h.pens[1] = 3;
    {
        char buf[64];
        if (syn_opt_string(sb, "pen", 2, buf, sizeof buf)[0]) {
            // Each character must be a digit. The first sets the bars' pen and the second the
            // curve's; later ones are checked but have no effect, and a single digit leaves the
            // curve at pen 3.
            for (int i = 0; buf[i]; ++i) {
                if (buf[i] < '0' || buf[i] > '9') return gr7_opt_error("pen", 198);
                if (i < 2) h.pens[i] = buf[i] - '0';
            }
        }
    }
    int32_t sh = 1;
    if (int32_t rc = gr7_opt_shading(sb, 2, &sh, 1)) return rc;
    h.shade = sh;
    // Must follow the last option read, as it deals with whatever is still left over.
    if (int32_t rc = syn_opts_leftover(sb)) return rc;

    // The observations used, and the x range.
    h.used.assign(static_cast<size_t>(std::max<int64_t>(0, p.last - p.first + 1)), 0);
    double lo = MV_SYS, hi = -MV_SYS;
    int64_t nused = 0;
    for (int64_t o = p.first; o <= p.last; ++o) {
        if (!gr7_in_sample(p, o)) continue;
        const double x = ds_get_num(ds_current, static_cast<uint32_t>(h.var), static_cast<uint32_t>(o));
        if (x >= MV_SYS) continue;
        if (gr7_weighted(p) && gr7_obs_weight(p, o) <= 0) continue;
        // Tested after the sample, missing and weight checks, so a zero or negative value stops
        // the plot only if it would have been counted.
        if (h.log && x <= 0) return err_rc(411);
        const double v = h.log ? std::log(x) : x;
        h.used[static_cast<size_t>(o - p.first)] = 1;
        ++nused;
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    // No usable observation: ends without an error and without a plot.
    if (nused == 0) return 0;
    int64_t last = p.last;
    std::vector<int64_t> gs, ge;
    // The limit is one lower with totals, to leave room for the extra panel. last is passed by
    // address, and the single panel below uses it as it stands after the call.
    int32_t ng = gr7_by_groups(p, byvar, p.first, &last, &gs, &ge, totals ? 399 : 400);
    if (ng < 0) return -ng;
    // A by variable with just one group is drawn as an ordinary histogram, without the grid.
    const bool by = byvar && ng > 1;
    std::vector<hist_panel> panels;
    if (!by) {
        hist_panel pn;
        pn.first = p.first;
        pn.last = last;
        panels.push_back(pn);
    } else {
        for (int32_t g = 0; g < ng; ++g) {
            hist_panel pn;
            // With accumulate each panel starts at the first group: groups 1-10 and 11-25 give
            // panels 1-10 and 1-25. The label is still taken from the group's own first
            // observation.
            pn.first = accumulate ? gs[0] : gs[static_cast<size_t>(g)];
            pn.last = ge[static_cast<size_t>(g)];
            pn.title = gr7_group_label(byvar, gs[static_cast<size_t>(g)], true);
            panels.push_back(pn);
        }
        if (totals) {
            hist_panel pn;
            pn.first = gs[0];
            pn.last = ge.back();
            pn.title = "Total";
            panels.push_back(pn);
        }
    }
    // x scale of each panel: the common range, or with Rescale its own.
    auto setup_x = [&](hist_panel& pn, double a, double b) -> int32_t {
        gr7_axis xa = h.ax[2];
        xa.log = false;
        // A panel without used observations arrives with a at MV_SYS and b at its negative. It
        // gets a = b = 1, which is widened to 1..2 below.
        if (a >= MV_SYS) a = 1;
        if (b < a) b = a;  // a panel without values of its own
        xa.lo = a;
        xa.hi = a == b ? a + 1 : b;
        if (int32_t rc = gr7_axis_setup(&xa, h.junk, true)) return rc;
        pn.xa = xa;
        if (h.log) {
            // Listed values are in the variable's units; the bins run on logs.
            pn.lo = a;
            pn.hi = xa.hi;
            pn.xa.lo = a;
            pn.xa.hi = pn.hi;
        } else {
            // The bins take the limits as gr7_axis_setup leaves them, so bars and axis cover the
            // same range.
            pn.lo = xa.lo;
            pn.hi = xa.hi;
        }
        return 0;
    };
    // The tallest bar over the panels, in the unit drawn (weight, fraction or percent), gives them
    // a common y axis.
    double ymax = 0;
    for (hist_panel& pn : panels) {
        double a = lo, b = hi;
        if (h.Rescale && by) {
            a = MV_SYS;
            b = -MV_SYS;
            for (int64_t o = pn.first; o <= pn.last; ++o)
                if (h.used[static_cast<size_t>(o - p.first)]) {
                    a = std::min(a, hval(h, o));
                    b = std::max(b, hval(h, o));
                }
        }
        if (int32_t rc = setup_x(pn, a, b)) return rc;
        hist_bins(h, &pn);
        for (double v : pn.bins) ymax = std::max(ymax, v);
    }
    gr7_axis ya = h.ax[1];
    ya.lo = 0;
    ya.hi = ymax;
    if (ya.hi == ya.lo) ya.hi = ya.lo + 1;
    if (int32_t rc = gr7_axis_setup(&ya, h.junk, true)) return rc;
    if (p.title[2][1].empty()) p.title[2][1] = gr7_var_title(sb, 0, 32);
    if (p.title[1][0].empty()) p.title[1][0] = h.freq ? "Frequency" : h.percent ? "Percent" : "Fraction";
    if (int32_t rc = gr7_begin(pp)) return rc;
    int32_t rc = 0;
    gr7_box dbox = p.box;
    if (!by) {
        static const uint8_t all[4] = {1, 1, 1, 1};
        rc = hist_draw(h, panels[0], p.box, all, false, ya, &dbox);
    } else {
        gr7_frame f;
        gr7_frame_clear(&f, p.box);
        f.base_chars = h.gap;
        gr7_frame_titles(p, &f);
        // Reserves the bottom slot for the caption below, which is written only when the user gave
        // no title there.
        f.used[2][0] = 1;
        gr7_frame_layout(&f);
        gr7_draw_titles(p, f);
        std::string b1 = p.title[2][0];
        if (b1.empty()) {
            b1 = "Histograms by " + gr7_var_label(byvar, 50);
            gr7_pen(1);
            gr7_box_put_text(f.slot[2][0], b1.c_str(), 0);
        }
        const int32_t n = static_cast<int32_t>(panels.size());
        for (int32_t g = 0; g < n && rc == 0; ++g) {
            gr7_box cell;
            uint8_t edges[4];
            gr7_grid_cell(g + 1, n, totals, f.region, &cell, edges);
            gr7_axis yp = ya;
            // Starts again from the user's y options, not from the common axis, and fits them to
            // this panel's tallest bar; an empty panel gets 0..1.
            if (h.Rescale) {
                double m = 0;
                for (double v : panels[static_cast<size_t>(g)].bins) m = std::max(m, v);
                yp = h.ax[1];
                yp.lo = 0;
                yp.hi = m > 0 ? m : 1;
                if (int32_t r2 = gr7_axis_setup(&yp, h.junk, true)) rc = r2;
            }
            if (rc == 0) rc = hist_draw(h, panels[static_cast<size_t>(g)], cell, edges, true, yp, &dbox);
        }
    }
    // Called after failures and breaks too. The results below are posted only when it returns 0.
    rc = gr7_finish(pp, rc);
    if (rc) return rc;
    gr7_post_dbox(dbox);
    const hist_panel& pn = panels.back();
    const int32_t* d = dbox.v;
    // Line from values to rows: with top 100, bottom 500 and an axis of 0..0.4 the slope is -1000
    // and the offset 500, so 0.2 falls on row 300. In a grid, dbox is that of the last panel
    // drawn.
    const double ay = (d[0] - d[2]) / (ya.hi - ya.lo), by2 = d[2] - ay * ya.lo;
    const double xlo = h.log ? std::exp(pn.lo) : pn.lo, xhi = h.log ? std::exp(pn.hi) : pn.hi;
    const double axv = (d[3] - d[1]) / (xhi - xlo), bxv = d[1] - axv * xlo;
    gr7_post_maps(0, ymax, xlo, xhi, ay, by2, axv, bxv);
    return 0;
}
