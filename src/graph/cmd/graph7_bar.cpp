// The bar chart: per by-group one bar per variable of its sum or mean,
// stacked or side by side, growing from zero.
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
#include "data/vlabels.h"
#include "graph/cmd/graph7_box.h"
#include "graph/cmd/graph7_cmd.h"
#include "graph/cmd/graph7_style.h"
#include "graph/gr7/gr7_layer.h"
#include "graph/gr_ctx.h"
#include "interp/syntax/options.h"
#include "interp/syntax/syntax.h"
#include "stats/stats_common.h"

// The label of group g for the bar and box charts: "Total", or the
// by-variable's value (its value label when it has one).
std::string gr7_bar_group_text(int32_t byvar, int64_t obs, bool total)
{
    if (total) return "Total";
    // Variable numbers count from one and the dataset tables from zero, hence byvar - 1 here and
    // below.
    if (!ds_is_numeric(ds_typ[byvar - 1])) return gr7_group_label(byvar, obs, true);
    const double x = ds_get_num(ds_current, static_cast<uint32_t>(byvar), static_cast<uint32_t>(obs));
    char buf[400];
    const char* set = ds_lbl + static_cast<size_t>(byvar - 1) * DS_NAME_SIZE;
    // When the variable has no label set, or the set has no text for x, the value is shown in the
    // variable's display format.
    if (set[0] && vl_label_of_name(set, buf, sizeof buf, x)) return buf;
    fmt_to_str_n(buf, sizeof buf, ds_fmt + static_cast<size_t>(byvar - 1) * DS_FMT_SIZE, x);
    std::string t = buf;
    while (!t.empty() && t.front() == ' ') t.erase(0, 1);
    return t;
}

// Reads the options, computes one value per group and variable, settles the axis range and only
// then begins the plot, so errors up to that point leave nothing drawn.
int32_t gr7_bar(gr7_plot* pp)
{
    gr7_plot& p = *pp;
    syn_block* sb = p.sb;
    gr7_chart ch;
    if (int32_t rc = gr7_chart_head(pp, &ch)) return rc;
    const bool means = syn_opt_onoff(sb, "means", 1, 0) == 1;
    // Stacking is ignored for means and for a single variable.
    const bool stack = syn_opt_onoff(sb, "stack", 2, 0) == 1 && !means && ch.nv >= 2;
    int32_t pens[6], fills[6];
    if (int32_t rc = gr7_opt_pen(sb, 1, pens, ch.nv)) return rc;
    // The default shadings repeat after four variables, so the fifth looks like the first unless
    // shading is given.
    static const int32_t dfill[4] = {2, 0, 3, 1};
    for (int i = 0; i < ch.nv; ++i) fills[i] = dfill[i % 4];
    if (int32_t rc = gr7_opt_shading(sb, 2, fills, ch.nv)) return rc;

    int32_t ng = 0;
    if (int32_t rc = gr7_chart_groups(p, &ch, &ng)) return rc;
    if (ng == 0) return gr7_no_obs_note();
    // Values lie group by group: with three variables, group 2 and variable 1 (both from zero) are
    // at 2 * 3 + 1 = 7.
    std::vector<double> val(static_cast<size_t>(ng * ch.nv), 0.0);
    for (int g = 0; g < ng; ++g) {
        const bool is_tot = ch.totals && g == ng - 1;
        // Accumulated groups and the total start at the first group's first observation, so their
        // ranges overlap those of earlier groups.
        const int64_t a = ch.accumulate || is_tot ? ch.gs[0] : ch.gs[static_cast<size_t>(g)];
        for (int v = 0; v < ch.nv; ++v) {
            double sum = 0, tw = 0;
            for (int64_t o = a; o <= ch.ge[static_cast<size_t>(g)]; ++o) {
                if (!gr7_in_sample(p, o)) continue;
                const double x = ds_get_num(ds_current, static_cast<uint32_t>(sb->vl_vr[v]), static_cast<uint32_t>(o));
                if (x >= MV_SYS) continue;
                const double w = gr7_obs_weight(p, o);
                if (w <= 0) continue;
                sum += w * x;
                tw += w;
            }
            // A mean with no usable observation becomes 0 instead of dividing by zero.
            val[static_cast<size_t>(g * ch.nv + v)] = means ? (tw > 0 ? sum / tw : 0) : sum;
        }
    }
    // The range starts inverted, so the first value sets both ends.
    double lo = MV_SYS, hi = -MV_SYS;
    for (int g = 0; g < ng; ++g) {
        double neg = 0, pos = 0;
        for (int v = 0; v < ch.nv; ++v) {
            const double x = val[static_cast<size_t>(g * ch.nv + v)];
            double top = x;
            // Negative and positive parts pile up separately. Values 3, -2 and 4 give the ends 3,
            // -2 and 7, so the range must cover -2 to 7.
            if (stack) top = x < 0 ? (neg += x) : (pos += x);
            lo = std::min(lo, top);
            hi = std::max(hi, top);
        }
    }
    const bool lower_given = ch.ya.nscale && std::min(ch.ya.scale[0], ch.ya.scale[1]) < lo;
    const bool upper_given = ch.ya.nscale && std::max(ch.ya.scale[0], ch.ya.scale[1]) > hi;
    // Zero is brought into the range unless the given scale already reaches past the data on that
    // side. Bars from 40 to 90 start at 0 by default; with a scale of 20 to 100, lo stays 40 here
    // and gr7_chart_yaxis then lowers it to 20.
    if (lo > 0 && !lower_given) lo = 0;
    if (hi < 0 && !upper_given) hi = 0;
    ch.ya.lo = lo;
    ch.ya.hi = hi;
    if (int32_t rc = gr7_chart_yaxis(&ch.ya)) return rc;
    gr7_frame f;
    gr7_chart_frame(p, &f, ch.gap, ch.nv, ch.alt);
    if (int32_t rc = gr7_begin(pp)) return rc;
    const int32_t* d = f.data.v;
    double ay, by;
    gr_linmap(ch.ya.lo, ch.ya.hi, f.region.v[2], d[0], &ay, &by);
    auto row = [&](double y) { return static_cast<int32_t>(ay * y + by); };
    gr7_draw_titles(p, f);
    gr7_pen(1);
    if (ch.axis) {
        gr7_line(d[0], d[1], row(ch.ya.lo), d[1]);
        // The base line lies at zero when the range has both signs, on the top edge when nothing
        // is above zero, and at the low end otherwise.
        const int32_t base = ch.ya.lo < 0 && ch.ya.hi > 0 ? row(0) : ch.ya.hi <= 0 ? d[0] : row(ch.ya.lo);
        gr7_line(base, d[1], base, d[3]);
    }
    gr7_axis tmp = ch.ya;
    gr7_axis_draw(tmp, 1, f.slot[1][2], f.slot[1][4], f.data, 0, false, true);
    if (gr7_chart_keys_shown(p, ch.nv))
        for (int v = 0; v < ch.nv; ++v) {
            const gr7_box cellb = gr7_chart_key_box(f, ch.nv, v);
            gr7_pen(pens[v]);
            gr7_box_fill(cellb.v[0], cellb.v[1], cellb.v[2], std::min(cellb.v[3], cellb.v[1] + 570), fills[v]);
            gr7_chart_key_text(cellb, gr7_var_title(sb, v, 32));
        }
    const int32_t U = (d[3] - d[1]) / ng;
    // A bar's width leaves a quarter of itself free at either end of the group. With U = 4000 and
    // two variables side by side, a is 1600: the bars run from 400 to 3600.
    const int32_t a = stack ? 2 * U / 3 : 2 * U / (2 * ch.nv + 1);
    const double base = ch.ya.lo > 0 ? ch.ya.lo : ch.ya.hi < 0 ? ch.ya.hi : 0;
    int32_t col = d[1];
    int32_t rc = 0;
    for (int g = 0; g < ng && rc == 0; ++g) {
        if (ng > 1) {
            gr7_box lb = f.slot[2][2];
            const bool odd = ch.alt && g % 2 == 1;
            if (odd) lb = f.slot[2][1];
            // With alternating labels every second group uses the other slot, and its label is
            // left out when a title already occupies that slot.
            if (!(odd && !p.title[2][1].empty())) {
                lb.v[1] = col;
                lb.v[3] = col + U;
                gr7_pen(1);
                gr7_box_put_text(lb, gr7_bar_group_text(ch.byvar, ch.gs[static_cast<size_t>(g)], ch.totals && g == ng - 1).c_str(), 0);
            }
        }
        int32_t c = col + a / 4;
        double neg = base, pos = base;
        for (int v = 0; v < ch.nv; ++v) {
            if (break_flag) {
                rc = break_flag;
                break;
            }
            // Side-by-side bars move one width to the right each time; stacked bars stay in the
            // same column.
            if (!stack && v > 0) c += a;
            const double x = val[static_cast<size_t>(g * ch.nv + v)];
            int32_t r1 = row(base), r2 = row(x);
            if (stack) {
                // A stacked piece starts where the last one of the same sign ended: 3 and then 4
                // are drawn from the base to 3 and from 3 to 7.
                double& run = x < 0 ? neg : pos;
                r1 = row(run);
                run += x;
                r2 = row(run);
            }
            gr7_pen(pens[v]);
            // The ends are put in order first, because a negative bar runs the other way from the
            // base.
            gr7_box_fill(std::min(r1, r2), c, std::max(r1, r2), c + a, fills[v]);
        }
        col += U;
    }
    // The plot is finished after a break as well, and results are posted only when that gives 0.
    rc = gr7_finish(pp, rc);
    if (rc) return rc;
    gr7_post_dbox(f.data);
    const double ayr = (d[0] - d[2]) / (ch.ya.hi - ch.ya.lo), byr = d[2] - ayr * ch.ya.lo;
    // The horizontal map runs from 0 at the left edge d[1] to 1 at the right edge d[3].
    gr7_post_maps(ch.ya.lo, ch.ya.hi, 0, 1, ayr, byr, static_cast<double>(d[3] - d[1]), static_cast<double>(d[1]));
    return 0;
}
