// The oneway plot: each variable's values (per by-group) as ticks or
// jittered dots along a line of their own, optionally with a box figure.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/events.h"
#include "core/fmt.h"
#include "core/missing.h"
#include "core/results.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "graph/cmd/graph7_box.h"
#include "graph/cmd/graph7_cmd.h"
#include "graph/cmd/graph7_style.h"
#include "graph/gr7/gr7_layer.h"
#include "graph/gr_ctx.h"
#include "interp/syntax/names.h"
#include "interp/syntax/options.h"
#include "interp/syntax/syntax.h"
#include "stats/stats_common.h"

namespace {

// Over the line's observations with the value present: the weight sum,
// and the range widened by the values.
double ow_range(const gr7_plot& p, int32_t var, int64_t a, int64_t b, double* lo, double* hi)
{
    // lo and hi are only ever widened, so the caller starts them at MV_SYS and -MV_SYS and may
    // call again to take in more variables. Without values they stay as they were and the result
    // is 0.
    double sw = 0;
    for (int64_t o = a; o <= b; ++o) {
        if (!gr7_in_sample(p, o)) continue;
        const double x = ds_get_num(ds_current, static_cast<uint32_t>(var), static_cast<uint32_t>(o));
        if (x >= MV_SYS) continue;
        const double w = gr7_obs_weight(p, o);
        // Observations with no positive weight affect neither the sum nor the range.
        if (gr7_weighted(p) && w <= 0) continue;
        sw += w;
        *lo = std::min(*lo, x);
        *hi = std::max(*hi, x);
    }
    return sw;
}

// Writes x in the display format of variable v, counted from 1, and strips the leading blanks so
// that the text starts at the edge of the label.
std::string ow_fmt(int32_t v, double x)
{
    char buf[400];
    fmt_to_str_n(buf, sizeof buf, ds_fmt + static_cast<size_t>(v - 1) * DS_FMT_SIZE, x);
    std::string t = buf;
    while (!t.empty() && t.front() == ' ') t.erase(0, 1);
    return t;
}

}  // namespace

// Draws one line for each variable and group. Options, groups and the common range are settled
// before gr7_begin; the loop then stacks the bands for box, ticks and label and draws into them.
int32_t gr7_oneway(gr7_plot* pp)
{
    gr7_plot& p = *pp;
    syn_block* sb = p.sb;
    if (int32_t rc = gr7_common_opts(pp)) return rc;
    const int nv = sb->vl_n;
    if (nv < 1) return err_rc(102);
    if (nv > 20) return err_rc(103);
    // Has room for the 20 variables that the check above allows.
    int32_t pens[20];
    if (int32_t rc = gr7_opt_pen(sb, 1, pens, nv)) return rc;
    bool rescale = syn_opt_onoff(sb, "rescale", 1, 0) == 1;
    if (!rescale) rescale = syn_opt_onoff(sb, "Rescale", 1, 0) == 1;
    const bool box = syn_opt_onoff(sb, "box", 1, 0) == 1;
    int32_t jitter = syn_opt_int(sb, "jitter", 1, 0);
    if (int32_t rc = syn_check_range("jitter", jitter, 0, 20)) return rc;
    const int32_t byvar = gr7_opt_by(sb);
    if (byvar < 0) return -byvar;
    const bool accumulate = syn_opt_onoff(sb, "accumulate", 1, 0) == 1;
    bool totals = syn_opt_onoff(sb, "totals", 1, 0) == 1;
    if (int32_t rc = syn_opts_leftover(sb)) return rc;

    int64_t last = p.last;
    std::vector<int64_t> gs, ge;
    // totals is passed by address and read again after the call; when it is set, the last group
    // stands for the total.
    const int32_t ng = gr7_groups_total(p, byvar, &last, &gs, &ge, 52, &totals, 52);
    if (ng < 0) return -ng;
    if (ng == 0) return gr7_no_obs_note();
    const int nlines = nv * ng;
    if (nlines > 60) return err_rc(134);
    // With a single line its own range and the common one are the same.
    if (nlines == 1) rescale = false;
    const bool weighted = gr7_weighted(p);
    // A weight is shown by the number of dots, which plain ticks cannot express, so weighted data
    // gets a jitter of 3 when none was asked for.
    if (weighted && jitter == 0) jitter = 3;
    double clo = MV_SYS, chi = -MV_SYS;
    // Without rescale, one range over the variables puts the lines on the same scale.
    if (!rescale)
        for (int v = 0; v < nv; ++v) ow_range(p, sb->vl_vr[v], p.first, last, &clo, &chi);

    gr7_frame f;
    gr7_frame_clear(&f, p.box);
    gr7_frame_titles(p, &f);
    gr7_frame_layout(&f);
    gr7_box area;
    gr7_box_inset(&area, f.data, 2);
    gr7_box_scale_text(&area, 70);
    if (int32_t rc = gr7_begin(pp)) return rc;
    gr7_draw_titles(p, f);
    int32_t idx = 0;
    if (box) {
        idx = syn_workvar(ST_LONG, 1);
        if (idx < 0) return gr7_finish(pp, -idx);
    }
    const int32_t H = (area.v[2] - area.v[0]) / nlines;
    int32_t K = area.v[4], KW = area.v[5];
    // Height of a line in text heights K: gaps of 0.3, ticks of 1.33 and a label of 1, leaving 0.6
    // free below. A box figure adds 1.3, its own height and another gap.
    const int32_t need = gr7_round(K, box ? 483 : 353, 100);
    int32_t pad = 0;
    if (H < need) {
        // Shrinks the text until the line fits: a height of 200 where 353 is needed brings K from
        // 100 to about 57. The character width follows in the same ratio. When there is room, the
        // spare rows are split above and below instead.
        K = gr7_round(H, 100, box ? 483 : 353);
        KW = gr7_round(area.v[5], K, area.v[4]);
    } else {
        pad = (H - need) / 2;
    }
    // Computed after K has its final value, so the gaps shrink together with the text.
    const int32_t M = gr7_round(area.v[3] - area.v[1], 3, 100), L = gr7_round(K, 30, 100);
    double lastlo = 0, lasthi = 1;
    int32_t rc = 0;
    int line = 0;
    for (int v = 0; v < nv && rc == 0; ++v)
        for (int g = 0; g < ng && rc == 0; ++g, ++line) {
            const int32_t var = sb->vl_vr[v];
            const bool is_tot = totals && g == ng - 1;
            // Accumulated lines and the total start at the first group; each still ends at its own
            // group's end.
            const int64_t a = accumulate || is_tot ? gs[0] : gs[static_cast<size_t>(g)];
            const int64_t b = ge[static_cast<size_t>(g)];
            int32_t top = area.v[0] + line * H + pad;
            gr7_box boxband = area, tick = area, label = area;
            boxband.v[4] = tick.v[4] = label.v[4] = K;
            boxband.v[5] = tick.v[5] = label.v[5] = KW;
            if (box) {
                top += L;
                boxband.v[0] = top;
                boxband.v[2] = top + K;
                boxband.v[1] += M;
                boxband.v[3] -= M;
                top += K;
            }
            top += L;
            tick.v[0] = top;
            tick.v[2] = top + 4 * K / 3;
            tick.v[1] += M;
            tick.v[3] -= M;
            top = tick.v[2] + L;
            label.v[0] = top;
            label.v[2] = top + K;
            label.v[1] = tick.v[1];
            label.v[3] = tick.v[3];
            double lo = clo, hi = chi, sw = 0;
            double rlo = MV_SYS, rhi = -MV_SYS;
            // The weight sum is needed for the dots in either case, but the range found here
            // replaces the common one only with rescale.
            sw = ow_range(p, var, a, b, &rlo, &rhi);
            if (rescale) {
                lo = rlo;
                hi = rhi;
            }
            // A line without values gets 0..1, so that its labels and scale can still be drawn.
            if (lo >= MV_SYS) {
                lo = 0;
                hi = 1;
            }
            if (lo == hi) {
                hi = lo + 1;
                // Where adding 1 is lost to rounding, a positive value is doubled and a negative
                // one halved; both move hi above lo.
                if (lo == hi) hi = lo < 0 ? lo * 0.5 : lo * 2;
            }
            lastlo = lo;
            lasthi = hi;
            std::string title = gr7_var_title(sb, v, 40);
            if (byvar) {
                const std::string gt = is_tot ? "Total" : gr7_group_label(byvar, gs[static_cast<size_t>(g)], true);
                // The group comes first, then the variable's title; a blank title leaves the group
                // alone, without a comma.
                title = title.find_first_not_of(' ') != std::string::npos ? gt + ", " + title : gt;
            }
            gr7_pen(1);
            gr7_box_put_text(label, title.c_str(), 0);
            gr7_box_put_text(label, ow_fmt(var, lo).c_str(), -1);
            gr7_box_put_text(label, ow_fmt(var, hi).c_str(), 1);
            double s, o;
            gr_linmap(lo, hi, tick.v[1], tick.v[3], &s, &o);
            gr7_pen(pens[v]);
            // Counts each position in the range, including observations that are skipped below.
            const int64_t nrange = b - a + 1;
            for (int64_t ob = a; ob <= b; ++ob) {
                // Runs for each observation, so a long line can be interrupted; the break code
                // also ends the outer loops.
                gr7_window_refresh();
                if (break_flag) {
                    rc = break_flag;
                    break;
                }
                if (!gr7_in_sample(p, ob)) continue;
                const double x = ds_get_num(ds_current, static_cast<uint32_t>(var), static_cast<uint32_t>(ob));
                if (x >= MV_SYS) continue;
                const int32_t c = static_cast<int32_t>(s * x + o);
                // Without jitter a value is one tick over the full height of the band.
                if (jitter == 0) {
                    gr7_line(tick.v[2], c, tick.v[0], c);
                    continue;
                }
                int64_t dots = jitter;
                if (weighted) {
                    const double w = gr7_obs_weight(p, ob);
                    // An observation of average weight gets about jitter dots. Weights 1 and 3
                    // with jitter 4 and two observations give 1/4 * 4 * 2 = 2 and 6. The fraction
                    // is cut off, so a small weight may draw none.
                    dots = w > 0 && sw > 0 ? static_cast<int64_t>(w / sw * jitter * static_cast<double>(nrange)) : 0;
                }
                // The column holds the value; the row is random within the band and only spreads
                // the dots.
                for (int64_t k = 0; k < dots; ++k) gr7_marker(gr7_rand_int(tick.v[0], tick.v[2]), c, 166, 0);
            }
            if (box && rc == 0) {
                gr7_boxfig_ctx bc;
                bc.p = pp;
                bc.first = a;
                bc.last = b;
                bc.index_var = idx;
                bc.var = var;
                // Uses the same range and columns as the ticks, so the figure lines up with the
                // values below it.
                bc.lo = lo;
                bc.hi = hi;
                bc.band = boxband;
                bc.band.v[1] = tick.v[1];
                bc.band.v[3] = tick.v[3];
                gr7_box_figure(bc, true, nullptr);
            }
        }
    rc = gr7_finish(pp, rc);
    if (rc) return rc;
    // Reached only after a successful finish. With rescale these are the limits of the last line
    // drawn, otherwise the common ones; the numbered slots receive the same two values.
    res_r_post_scalar("xmin", RES_ORDINARY, lastlo);
    res_r_post_scalar("xmax", RES_ORDINARY, lasthi);
    res_legacy_slots[1] = lastlo;
    res_legacy_slots[2] = lasthi;
    return 0;
}
