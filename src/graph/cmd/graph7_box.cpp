// Box figures and the box plot type.
#include "graph/cmd/graph7_box.h"

#include <cmath>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/events.h"
#include "core/missing.h"
#include "core/results.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "graph/cmd/graph7_series.h"
#include "graph/cmd/graph7_style.h"
#include "graph/gr7/gr7_layer.h"
#include "graph/gr_ctx.h"
#include "interp/syntax/names.h"
#include "interp/syntax/options.h"
#include "interp/syntax/obs_values.h"
#include "interp/syntax/syntax.h"
#include "stats/stats_common.h"

// Orders the usable observations of c.var by way of the work variable c.index_var, then takes the
// five box figures from that order. Each call overwrites the work variable, so an order does not
// survive the next call. Returns nonzero when there is nothing to summarise.
int32_t gr7_box_stats(const gr7_boxfig_ctx& c, stat_box_rec* rec)
{
    const int64_t n = gr7_sort_order(*c.p, c.index_var, c.var, 0, c.first, c.last);
    if (n < 1) return 1;
    // The selection is declared outside the test because ws points at it until the final call.
    obs_select weights;
    if (gr7_weighted(*c.p)) weights = obs_select_of(c.p->sb);
    const obs_select* ws = gr7_weighted(*c.p) ? &weights : nullptr;
    // With one observation all five figures equal its value. The first cell of the work variable
    // holds the observation's number, not the value itself.
    if (n == 1) {
        const int64_t o = static_cast<int64_t>(
            ds_get_num(ds_current, static_cast<uint32_t>(c.index_var), static_cast<uint32_t>(c.first)));
        const double v = ds_get_num(ds_current, static_cast<uint32_t>(c.var), static_cast<uint32_t>(o));
        *rec = {v, v, v, v, v};
        return 0;
    }
    // The order fills n cells from c.first on, so with first 11 and n 4 the cells 11 to 14 are
    // read, even when c.last is larger.
    return stat_box_adjacent(c.first, c.first + n - 1, static_cast<uint32_t>(c.var), static_cast<uint32_t>(c.index_var),
                             rec, ws);
}

// Draws one box with whiskers inside c.band. A given record with a nonmissing lower_adj is used as
// it is, and then c.p, c.var and c.index_var are not needed; otherwise the figures are computed,
// and nothing is drawn if that fails.
void gr7_box_figure(const gr7_boxfig_ctx& c, bool horizontal, const stat_box_rec* given)
{
    stat_box_rec rec;
    if (given && given->lower_adj < MV_SYS) rec = *given;
    else if (gr7_box_stats(c, &rec)) return;
    // f and g are the two edges across the box: rows for a horizontal figure, columns for a
    // vertical one.
    const int32_t f = horizontal ? c.band.v[0] : c.band.v[1], g = horizontal ? c.band.v[2] : c.band.v[3];
    double s, o;
    // On a log axis the ends are logged here and each value in at(), and the two must stay in
    // step. Values and limits must then be above zero.
    const double lo = c.log ? std::log(c.lo) : c.lo, hi = c.log ? std::log(c.hi) : c.hi;
    // Horizontal figures put the low value at the left edge; vertical ones put it at the bottom
    // edge, so larger values lie higher.
    if (horizontal) gr_linmap(lo, hi, c.band.v[1], c.band.v[3], &s, &o);
    else gr_linmap(lo, hi, c.band.v[2], c.band.v[0], &s, &o);
    auto at = [&](double v) { return static_cast<int32_t>(s * (c.log ? std::log(v) : v) + o); };
    // u is the middle of the band and w a quarter of its width. For a band from 1000 to 1400, u is
    // 1200 and the whisker ends are drawn from 1100 to 1300.
    const int32_t u = f / 2 + g / 2, w = (g - f) / 4;
    // seg(a, b, p, q): from value a to value b across positions p..q of
    // the band (p == q a whisker along it).
    auto across = [&](int32_t val, int32_t p, int32_t q) {
        if (horizontal) gr7_line(p, val, q, val);
        else gr7_line(val, p, val, q);
    };
    auto along = [&](int32_t pos, int32_t v1, int32_t v2) {
        if (horizontal) gr7_line(pos, v1, pos, v2);
        else gr7_line(v1, pos, v2, pos);
    };
    const int32_t la = at(rec.lower_adj), q1 = at(rec.p25), md = at(rec.median), q3 = at(rec.p75),
                  ua = at(rec.upper_adj);
    across(la, u - w, u + w);
    along(u, la, q1);
    across(q1, f, g);
    across(q3, f, g);
    along(f, q1, q3);
    along(g, q1, q3);
    across(md, f, g);
    along(u, q3, ua);
    across(ua, u - w, u + w);
}

// Draws a box figure for two variables at once, using the row and column maps of the series
// context. Both summaries are made before the first line, so if either variable has no data
// nothing is drawn.
void gr7_box_figure2(const gr7_boxfig_ctx& c0, const gr7_box& data, int32_t yvar, int32_t xvar,
                     const gr7_series_ctx& s)
{
    (void)data;
    // A copy is changed, so the caller's context keeps its own var. Both summaries use the same
    // work variable, which works because the first is complete before the second sort.
    gr7_boxfig_ctx c = c0;
    stat_box_rec ys, xs;
    c.var = yvar;
    if (gr7_box_stats(c, &ys)) return;
    c.var = xvar;
    if (gr7_box_stats(c, &xs)) return;
    auto row = [&](double y) { return static_cast<int32_t>(s.ay * (s.ylog ? std::log(y) : y) + s.by); };
    auto col = [&](double x) { return static_cast<int32_t>(s.ax * (s.xlog ? std::log(x) : x) + s.bx); };
    // The first two lines cross at the two medians, each as long as the other variable's middle
    // half. The four after them mark the adjacent values and span the same quartiles.
    gr7_line(row(ys.median), col(xs.p25), row(ys.median), col(xs.p75));
    gr7_line(row(ys.p25), col(xs.median), row(ys.p75), col(xs.median));
    gr7_line(row(ys.upper_adj), col(xs.p25), row(ys.upper_adj), col(xs.p75));
    gr7_line(row(ys.lower_adj), col(xs.p25), row(ys.lower_adj), col(xs.p75));
    gr7_line(row(ys.p25), col(xs.upper_adj), row(ys.p75), col(xs.upper_adj));
    gr7_line(row(ys.p25), col(xs.lower_adj), row(ys.p75), col(xs.lower_adj));
}

// ---- Shared by the box plot and the bar chart -------------------------------------------------

void gr7_constant_range(double* lo, double* hi)
{
    // Only a range of no width is changed, so later scaling has something to divide by: 0 becomes
    // 0 to 1, 5 becomes 5 to 11, and -3 becomes -7 to -3.
    if (*lo != *hi) return;
    const double v = *lo;
    // Zero or more: v to 2v + 1; a negative value mirrors it, 2v - 1 to v.
    if (v >= 0) *hi = 2 * v + 1;
    else *lo = 2 * v - 1;
}

// Reads the options that both chart types share. It runs first in each of them, since the number
// of variables it sets is the length used for the pen and shading lists.
int32_t gr7_chart_head(gr7_plot* pp, gr7_chart* c)
{
    syn_block* sb = pp->sb;
    if (int32_t rc = gr7_common_opts(pp)) return rc;
    c->nv = sb->vl_n;
    if (c->nv < 1) return err_rc(102);
    // The upper limit protects arrays sized by MAX_VARS, such as the pens of gr7_boxplot.
    if (c->nv > gr7_chart::MAX_VARS) return err_rc(103);
    c->byvar = gr7_opt_by(sb);
    // A negative variable number is an error code with its sign turned.
    if (c->byvar < 0) return -c->byvar;
    c->accumulate = syn_opt_onoff(sb, "accumulate", 2, 0) == 1;
    c->totals = syn_opt_onoff(sb, "totals", 1, 0) == 1;
    c->axis = syn_opt_onoff(sb, "axis", 2, 1) == 1;
    return 0;
}

// Reads the last shared options, refuses what is left over and then finds the groups. Callers must
// therefore read their own options before this call, or they would be taken for unknown ones. A
// count of zero is not an error here; the callers handle it.
int32_t gr7_chart_groups(const gr7_plot& p, gr7_chart* c, int32_t* ng)
{
    syn_block* sb = p.sb;
    c->gap = syn_opt_int(sb, "gap", 1, 8);
    if (int32_t rc = syn_check_range("gap", c->gap, 1, 10)) return rc;
    // The default -1 stands for "not given"; labels then alternate by themselves from eight groups
    // on.
    const int alt = syn_opt_onoff(sb, "alt", 2, -1);
    if (int32_t rc = gr7_axis_opts(sb, 'y', &c->ya, false)) return rc;
    if (int32_t rc = syn_opts_leftover(sb)) return rc;
    int64_t last = p.last;
    *ng = gr7_groups_total(p, c->byvar, &last, &c->gs, &c->ge, 50, &c->totals, 50);
    if (*ng < 0) return -*ng;
    // The limit is on groups times variables: 50 groups of 3 pass, 40 groups of 4 make 160 and
    // give 134.
    if (*ng > 0 && static_cast<int64_t>(*ng) * c->nv > 150) return err_rc(134);
    c->alt = alt == -1 ? *ng > 7 : alt == 1;
    return 0;
}

// Expects lo and hi to hold the range of the data and only ever widens it. Data from 10 to 90 with
// a scale of 0 to 50 gives 0 to 90.
int32_t gr7_chart_yaxis(gr7_axis* ya)
{
    for (int i = 0; i < ya->nscale; ++i) {
        ya->lo = std::min(ya->lo, ya->scale[i]);
        ya->hi = std::max(ya->hi, ya->scale[i]);
    }
    // Ticks, labels and lines also push the range outward, so none falls outside the axis; missing
    // entries are passed over.
    for (const auto* l : {&ya->ticks, &ya->labels, &ya->lines})
        for (double v : *l)
            if (v < MV_SYS) {
                ya->lo = std::min(ya->lo, v);
                ya->hi = std::max(ya->hi, v);
            }
    // This must follow all the widening, since a constant variable may already have gained some
    // width from the scale or ticks.
    gr7_constant_range(&ya->lo, &ya->hi);
    return gr7_axis_setup(ya, true, true);
}

// Marks the slots around the data area that will be written in, and only then lays out the frame,
// so that room is kept for them. A slot drawn in later has to be marked here.
void gr7_chart_frame(const gr7_plot& p, gr7_frame* f, int32_t gap, int nv, bool alt)
{
    gr7_frame_clear(f, p.box);
    f->base_chars = gap;
    gr7_frame_titles(p, f);
    f->used[0][1] = 1;
    // One row of keys is enough for two variables; from three on a second slot is needed, as in
    // gr7_chart_key_box.
    if (nv > 2) f->used[0][0] = 1;
    f->used[1][2] = f->used[1][4] = 1;
    f->used[2][2] = 1;
    if (alt) f->used[2][1] = 1;
    gr7_frame_layout(f);
}

// Titles take precedence: the keys are dropped as a whole if a title occupies a slot they need.
// The second slot matters only from three variables on.
bool gr7_chart_keys_shown(const gr7_plot& p, int nv) { return p.title[0][1].empty() && (nv < 3 || p.title[0][0].empty()); }

gr7_box gr7_chart_key_box(const gr7_frame& f, int nv, int v)
{
    // Rows hold two keys, or three when there are more than four variables. With six variables, v
    // = 4 falls in the second row (4 / 3 = 1) and the second column (4 % 3 = 1).
    const int per = nv > 4 ? 3 : 2;
    const gr7_box& slot = nv < 3 ? f.slot[0][1] : f.slot[0][v / per == 0 ? 0 : 1];
    gr7_box b = slot;
    const int32_t w = (slot.v[3] - slot.v[1]) / per;
    b.v[1] = slot.v[1] + (v % per) * w;
    b.v[3] = b.v[1] + w;
    return b;
}

int32_t gr7_chart_key_text(const gr7_box& key, const std::string& title)
{
    gr7_box tb = key;
    // The first 570 units of the key belong to the sample that gr7_bar and gr7_boxplot draw with
    // the same number, so the three must change together. The text's left edge is returned.
    tb.v[1] = std::min(key.v[3], key.v[1] + 570);
    gr7_pen(1);
    gr7_box_put_text(tb, (" " + title).c_str(), -1);
    return tb.v[1];
}

// Makes one pass over the data for weighted counts and the value range, turns the counts into box
// widths, and then draws each box with its outlying values. The axis map is posted as results only
// if drawing succeeded.
int32_t gr7_boxplot(gr7_plot* pp)
{
    gr7_plot& p = *pp;
    syn_block* sb = p.sb;
    gr7_chart ch;
    if (int32_t rc = gr7_chart_head(pp, &ch)) return rc;
    const bool vwidth = syn_opt_onoff(sb, "vwidth", 1, 0) == 1;
    const bool root = syn_opt_onoff(sb, "root", 1, 0) == 1;
    // The option is read and its value dropped, which keeps it from being refused as a leftover
    // later.
    syn_opt_onoff(sb, "jitter", 1, 0);
    gr7_marker_rec mk;
    mk.symbol = 1;
    if (int32_t rc = gr7_opt_symbol(sb, 1, &mk, 1)) return rc;
    int32_t trim, psize, pens[gr7_chart::MAX_VARS];
    if (int32_t rc = gr7_opt_trim(sb, 2, &trim)) return rc;
    if (int32_t rc = gr7_opt_textsize(sb, 'p', 2, 50, &psize)) return rc;
    if (int32_t rc = gr7_opt_pen(sb, 2, pens, ch.nv)) return rc;

    int32_t ng = 0;
    if (int32_t rc = gr7_chart_groups(p, &ch, &ng)) return rc;
    if (ng == 0) return stat_no_obs();
    const size_t cells = static_cast<size_t>(ng) * static_cast<size_t>(ch.nv);
    std::vector<double> count(cells, 0.0);
    ch.ya.lo = MV_SYS;
    ch.ya.hi = -MV_SYS;
    // The total group is last and covers observations already counted, so it is left out of this
    // pass and summed from the others below.
    const int real_groups = ch.totals ? ng - 1 : ng;
    for (int g = 0; g < real_groups; ++g)
        for (int64_t o = ch.gs[static_cast<size_t>(g)]; o <= ch.ge[static_cast<size_t>(g)]; ++o) {
            if (!gr7_in_sample(p, o)) continue;
            const double w = gr7_obs_weight(p, o);
            if (w <= 0) continue;
            for (int v = 0; v < ch.nv; ++v) {
                const double x = ds_get_num(ds_current, static_cast<uint32_t>(sb->vl_vr[v]), static_cast<uint32_t>(o));
                if (x >= MV_SYS) continue;
                count[static_cast<size_t>(g * ch.nv + v)] += w;
                if (x < ch.ya.lo) ch.ya.lo = x;
                if (x > ch.ya.hi) ch.ya.hi = x;
            }
        }
    // Totals must come before accumulation. Counts 3, 4 and 5 give a total of 12 and then run 3,
    // 7, 12; the other way round the total would be 22.
    if (ch.totals)
        for (int g = 0; g < real_groups; ++g)
            for (int v = 0; v < ch.nv; ++v)
                count[static_cast<size_t>(real_groups * ch.nv + v)] += count[static_cast<size_t>(g * ch.nv + v)];
    if (ch.accumulate)
        for (int g = 1; g < real_groups; ++g)
            for (int v = 0; v < ch.nv; ++v)
                count[static_cast<size_t>(g * ch.nv + v)] += count[static_cast<size_t>((g - 1) * ch.nv + v)];
    double sum = 0;
    int nonempty = 0;
    for (double& c : count) {
        if (c <= 0) continue;
        // With root, widths follow the square root of the count, so 4 and 16 are drawn as 2 to 4.
        if (root) c = std::sqrt(c);
        sum += c;
        ++nonempty;
    }
    if (nonempty == 0) return stat_no_obs();
    std::vector<double> pct(cells, 0.0);
    // Widths are relative to the mean nonempty count: 10 and 30 give 50 and 150 percent. Without
    // vwidth every nonempty cell gets 100, and empty cells stay at 0 and are not drawn.
    for (size_t i = 0; i < cells; ++i)
        if (count[i] > 0) pct[i] = vwidth ? count[i] * 100 * nonempty / sum : 100;
    if (int32_t rc = gr7_chart_yaxis(&ch.ya)) return rc;
    gr7_frame f;
    gr7_chart_frame(p, &f, ch.gap, ch.nv, ch.alt);
    if (int32_t rc = gr7_begin(pp)) return rc;
    const int32_t* d = f.data.v;
    gr7_draw_titles(p, f);
    gr7_pen(1);
    if (ch.axis) {
        gr7_line(d[0], d[1], d[2], d[1]);
        gr7_line(d[2], d[1], d[2], d[3]);
    }
    gr7_axis_draw(ch.ya, 1, f.slot[1][2], f.slot[1][4], f.data, 0, false, true);
    if (gr7_chart_keys_shown(p, ch.nv))
        for (int v = 0; v < ch.nv; ++v) {
            const gr7_box cellb = gr7_chart_key_box(f, ch.nv, v);
            // The key shows a sample box on a range of 0 to 100. Its record is given, so the
            // context needs no plot or variable.
            gr7_boxfig_ctx kc;
            kc.lo = 0;
            kc.hi = 100;
            kc.band = cellb;
            kc.band.v[3] = std::min(cellb.v[3], cellb.v[1] + 570);
            gr7_pen(pens[v]);
            const stat_box_rec kr{0, 25, 50, 75, 100};
            gr7_box_figure(kc, false, &kr);
            gr7_chart_key_text(cellb, gr7_var_title(sb, v, 32));
        }
    gr7_box data = f.data;
    gr7_box_scale_text(&data, psize);
    const int32_t idx = syn_workvar(ST_LONG, 1);
    // The plot has already begun, so this error has to leave through gr7_finish.
    if (idx < 0) return gr7_finish(pp, -idx);
    const int32_t U = (d[3] - d[1]) / ng;
    // A group's slot is shared out between boxes and end margins. With one variable and U = 3000,
    // a is 2000 and a quarter of A, 500, stays free on each side. With two, each box and its gap
    // take 1000 between the same margins.
    const int32_t a = ch.nv == 1 ? 2 * U / 3 : U / (ch.nv + 1);
    const int32_t dgap = ch.nv == 1 ? 0 : gr7_round(a, 1, 5);
    const int32_t bw = a - dgap;
    const int32_t A = ch.nv == 1 ? a : 2 * a;
    const int32_t bandU = U - A / 2;
    int32_t col = d[1];
    int32_t rc = 0;
    for (int g = 0; g < ng && rc == 0; ++g) {
        double mean = 0;
        for (int v = 0; v < ch.nv; ++v) mean += pct[static_cast<size_t>(g * ch.nv + v)];
        mean /= ch.nv;
        // A group's room follows its mean box width while the end margins stay fixed. With bandU
        // and A both 2000, a mean of 100 gives 3000 and a mean of 50 gives 2000.
        const int32_t gw = static_cast<int32_t>(bandU * mean / 100) + A / 2;
        const bool is_tot = ch.totals && g == ng - 1;
        if (ng > 1) {
            const std::string lbl = gr7_bar_group_text(ch.byvar, ch.gs[static_cast<size_t>(g)], is_tot);
            gr7_box lb = f.slot[2][2];
            if (ch.alt && g % 2 == 1) lb = f.slot[2][1];
            if (!(ch.alt && g % 2 == 1 && !p.title[2][1].empty())) {
                lb.v[1] = col;
                lb.v[3] = col + gw;
                gr7_pen(1);
                gr7_box_put_text(lb, lbl.c_str(), 0);
            }
        }
        int32_t c = col + A / 4;
        for (int v = 0; v < ch.nv && rc == 0; ++v) {
            c += dgap / 2;
            const double pc = pct[static_cast<size_t>(g * ch.nv + v)];
            const int32_t w = static_cast<int32_t>(bw * pc / 100);
            if (w > 0) {
                gr7_boxfig_ctx bc;
                bc.p = pp;
                // The range starts where the counts were accumulated from, so the box describes
                // the same observations as its width.
                bc.first = ch.accumulate || is_tot ? ch.gs[0] : ch.gs[static_cast<size_t>(g)];
                bc.last = ch.ge[static_cast<size_t>(g)];
                bc.index_var = idx;
                bc.var = sb->vl_vr[v];
                bc.lo = ch.ya.lo;
                bc.hi = ch.ya.hi;
                // The band takes its top and bottom from the data area, and only the left and
                // right edges are replaced for this box.
                bc.band = data;
                bc.band.v[1] = c;
                bc.band.v[3] = c + w;
                gr7_pen(pens[v]);
                stat_box_rec rec;
                // The summary is made once and serves both the figure and the test for outlying
                // values below.
                if (gr7_box_stats(bc, &rec) == 0) {
                    gr7_box_figure(bc, false, &rec);
                    double s, o;
                    // This is the same map as in gr7_box_figure, so the markers line up with the
                    // whiskers.
                    gr_linmap(ch.ya.lo, ch.ya.hi, d[2], d[0], &s, &o);
                    gr7_text_size(data.v[4], data.v[5]);
                    for (int64_t ob = bc.first; ob <= bc.last; ++ob) {
                        if (++poll_counter >= poll_every_fast) util_poll_events();
                        // A break ends only this loop; rc then stops the loops over variables and
                        // groups, and the plot is still finished.
                        if (break_flag) {
                            rc = break_flag;
                            break;
                        }
                        // The tests on sample, weight and missing values repeat those of the
                        // counting pass, so no marker stands for an observation left out there.
                        if (!gr7_in_sample(p, ob) || gr7_obs_weight(p, ob) <= 0) continue;
                        const double x =
                            ds_get_num(ds_current, static_cast<uint32_t>(bc.var), static_cast<uint32_t>(ob));
                        // Values on or between the whisker ends are not marked: with ends at 10
                        // and 50, 50 is skipped and 51 is drawn.
                        if (x >= MV_SYS || (x <= rec.upper_adj && x >= rec.lower_adj)) continue;
                        const int32_t r = static_cast<int32_t>(s * x + o), mc = c + w / 2;
                        // With mk.text set, the observation's number is written in place of a
                        // marker.
                        if (mk.text) gr7_text(std::to_string(ob).c_str(), r, mc, 0, 0);
                        else gr7_marker(r, mc, gr7_round(166, psize, 50), mk.symbol);
                    }
                }
            }
            // Half the gap was added before the box and half follows it, so even an empty cell
            // uses up one gap.
            c += w + dgap / 2;
        }
        col += gw;
    }
    rc = gr7_finish(pp, rc);
    if (rc) return rc;
    double ay, by;
    gr_linmap(ch.ya.lo, ch.ya.hi, d[2], d[0], &ay, &by);
    const double vals[4] = {ch.ya.lo, ch.ya.hi, ay, by};
    const char* names[4] = {"ymin", "ymax", "ay", "by"};
    // The same four numbers go out as named scalars and into legacy slots 1 to 4; slot 0 is not
    // touched here.
    for (int i = 0; i < 4; ++i) {
        res_r_post_scalar(names[i], RES_ORDINARY, vals[i]);
        res_legacy_slots[i + 1] = vals[i];
    }
    return 0;
}
