// Pie and star charts: a chart area with a legend strip on the right.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/events.h"
#include "core/missing.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "graph/cmd/graph7_box.h"
#include "graph/cmd/graph7_cmd.h"
#include "graph/cmd/graph7_style.h"
#include "graph/gr7/gr7_layer.h"
#include "graph/gr_ctx.h"
#include "interp/syntax/options.h"
#include "interp/syntax/syntax.h"
#include "stats/stats_common.h"

namespace {

// The parts every chart here draws into: f holds the titles, while area and legend are cut from f
// by chart_begin. In a box, v[0] and v[2] are the top and bottom rows, v[1] and v[3] the left and
// right columns, and v[4] the text height.
struct chart_layout {
    gr7_frame f;
    gr7_box area, legend;
};

// The title frame, the chart area and the legend strip; then the page
// begins with the titles.
int32_t chart_begin(gr7_plot* pp, chart_layout* L)
{
    const gr7_plot& p = *pp;
    gr7_frame_clear(&L->f, p.box);
    gr7_frame_titles(p, &L->f);
    gr7_frame_layout(&L->f);
    gr7_box area = L->f.data;
    // The columns come from the whole region while the rows stay those of the data slot, so the
    // chart can spread sideways without running into titles above or below it.
    area.v[1] = L->f.region.v[1];
    area.v[3] = L->f.region.v[3];
    const int32_t cut = gr7_round(area.v[3] - area.v[1], 33, 100);
    gr7_box_split(area, 3, cut, &L->legend, &area);
    // One twenty-fifth of the remaining width is given up as a gap before the legend: an area 2500
    // wide loses 100.
    area.v[3] -= (area.v[3] - area.v[1]) / 25;
    gr7_box_scale_text(&L->legend, 70);
    L->area = area;
    // The layout is complete before the page opens. If gr7_begin fails, nothing has been drawn and
    // callers return its code directly, without gr7_finish.
    if (int32_t rc = gr7_begin(pp)) return rc;
    gr7_draw_titles(p, L->f);
    return 0;
}

// The next legend line cut from the top of the strip.
gr7_box legend_line(gr7_box* strip)
{
    // A gap of half the text height comes first, then a line of four thirds of it. The strip is
    // shortened in place, so successive calls walk downwards and must be made in legend order.
    const int32_t gap = strip->v[4] / 2, h = gr7_round(strip->v[4], 4, 3);
    gr7_box_split(*strip, 0, gap, nullptr, strip);
    gr7_box line;
    gr7_box_split(*strip, 0, h, &line, strip);
    return line;
}

// A cell of the grid laid out as a frame of its own with a title on top.
gr7_box titled_cell(const gr7_box& cell, int32_t bsize, const std::string& title)
{
    gr7_frame f;
    gr7_frame_clear(&f, cell);
    // Marking slot [0][1] as used, with its size, must precede the layout call, which then
    // reserves room for the title; f.data is what remains for the drawing.
    f.used[0][1] = 1;
    f.size[0][1] = bsize;
    gr7_frame_layout(&f);
    gr7_pen(1);
    gr7_box_put_text(f.slot[0][1], title.c_str(), -1);
    return f.data;
}

// Sums of the variables over a..b; whether the total is positive.
bool pie_shares(const gr7_plot& p, int nv, int64_t a, int64_t b, std::vector<double>* sh)
{
    // A missing value drops only that variable's contribution, so the observation still counts for
    // the others. Sums of 30 and 10 become shares 0.75 and 0.25. When the result is false, the
    // vector holds the raw sums, not shares.
    sh->assign(static_cast<size_t>(nv), 0.0);
    double tot = 0;
    for (int64_t o = a; o <= b; ++o) {
        if (!gr7_in_sample(p, o)) continue;
        const double w = gr7_obs_weight(p, o);
        if (w <= 0) continue;
        for (int v = 0; v < nv; ++v) {
            const double x = ds_get_num(ds_current, static_cast<uint32_t>(p.sb->vl_vr[v]), static_cast<uint32_t>(o));
            // Missing values sort at or above MV_SYS, so this one comparison keeps them all out of
            // the sum.
            if (x < MV_SYS) (*sh)[static_cast<size_t>(v)] += w * x;
        }
    }
    for (double s : *sh) tot += s;
    if (!(tot > 0)) return false;
    for (double& s : *sh) s /= tot;
    return true;
}

}  // namespace

void gr7_pie_ends(const std::vector<double>& shares, std::vector<int32_t>* ends)
{
    // Slice ends are cumulative on a circle of 32767 units. Each share is truncated, so the
    // running sum can fall short; the last end is therefore set to 32767 to close the circle.
    // Three equal shares give 10922, 21844 and 32767, where the sum alone would stop at 32766.
    ends->clear();
    int32_t at = 0;
    for (size_t i = 0; i < shares.size(); ++i) {
        at += static_cast<int32_t>(shares[i] * 32767);
        ends->push_back(i + 1 == shares.size() ? 32767 : at);
    }
}

// Options are read and the shares of the whole sample found before the page opens, so errors and
// empty samples return without a drawing. After chart_begin succeeds, both normal ends and breaks
// leave through gr7_finish.
int32_t gr7_pie(gr7_plot* pp)
{
    gr7_plot& p = *pp;
    syn_block* sb = p.sb;
    if (int32_t rc = gr7_common_opts(pp)) return rc;
    const int nv = sb->vl_n;
    // The upper limit of 16 variables matches the fixed pens and fills arrays below; raising one
    // means raising the other.
    if (nv >= 17) return err_rc(103);
    if (nv < 2) return err_rc(102);
    const int32_t byvar = gr7_opt_by(sb);
    // A negative result carries an error code, a positive one the variable number, and zero means
    // no grouping.
    if (byvar < 0) return -byvar;
    bool accumulate = false, totals = false;
    int32_t bsize = 90;
    if (byvar) {
        accumulate = syn_opt_onoff(sb, "accumulate", 2, 0) == 1;
        totals = syn_opt_onoff(sb, "totals", 1, 0) == 1;
        if (int32_t rc = gr7_opt_textsize(sb, 'b', 1, 90, &bsize)) return rc;
    }
    int32_t pens[16], fills[16];
    if (int32_t rc = gr7_opt_pen(sb, 1, pens, nv)) return rc;
    static const int32_t dfill[4] = {2, 0, 3, 1};
    // Default shadings repeat after four variables, so the fifth starts again at 2; the option
    // below may then override them.
    for (int i = 0; i < nv; ++i) fills[i] = dfill[i % 4];
    if (int32_t rc = gr7_opt_shading(sb, 2, fills, nv)) return rc;
    // This must follow the last option read, because whatever is still unclaimed by then is
    // reported as an error.
    if (int32_t rc = syn_opts_leftover(sb)) return rc;
    int64_t last = p.last;
    std::vector<int64_t> gs, ge;
    // Groups arrive as observation ranges gs[g]..ge[g]. A negative count is an error code, and
    // with totals on, the last entry is the total.
    const int32_t ng = gr7_groups_total(p, byvar, &last, &gs, &ge, 64, &totals, 64);
    if (ng < 0) return -ng;
    if (ng == 0) return gr7_no_obs_note();
    std::vector<double> whole;
    if (!pie_shares(p, nv, p.first, last, &whole)) return gr7_no_obs_note();
    chart_layout L;
    if (int32_t rc = chart_begin(pp, &L)) return rc;
    gr7_box strip = L.legend;
    for (int v = 0; v < nv; ++v) {
        const gr7_box line = legend_line(&strip);
        gr7_pen(pens[v]);
        // The swatch is at most 570 wide and is cut to the line when the strip is narrower.
        gr7_box_fill(line.v[0], line.v[1], line.v[2], std::min(line.v[3], line.v[1] + 570), fills[v]);
        char pct[32];
        // The percentages come from the whole sample, not from a group, so one legend serves all
        // the pies: a share of 0.25 prints as 25%.
        snprintf(pct, sizeof pct, "%3.0f", whole[static_cast<size_t>(v)] * 100);
        gr7_chart_key_text(line, pct + std::string("% ") + gr7_var_title(sb, v, 32));
    }
    int32_t rc = 0;
    for (int g = 0; g < ng && rc == 0; ++g) {
        const bool is_tot = totals && g == ng - 1;
        gr7_box pie = L.area;
        if (ng > 1) {
            gr7_box cell;
            gr7_grid_cell(g + 1, ng, totals, L.area, &cell, nullptr);
            pie = titled_cell(cell, bsize, is_tot ? "Total" : gr7_group_label(byvar, gs[static_cast<size_t>(g)], true));
        }
        std::vector<double> sh;
        // Accumulating keeps the start at the first group and moves only the end. With groups
        // 1..10, 11..20 and 21..30, the third pie covers 1..30. The total keeps its own range so
        // that it is not altered.
        const int64_t a = accumulate && !is_tot ? gs[0] : gs[static_cast<size_t>(g)];
        const bool pos = pie_shares(p, nv, a, ge[static_cast<size_t>(g)], &sh);
        if (break_flag) {
            rc = break_flag;
            break;
        }
        // A group without a positive sum keeps its titled cell but gets no pie, so the others stay
        // in their grid places.
        if (!pos) continue;
        // The radius is three eighths of the box width, which makes the pie three quarters as wide
        // as its box.
        const int32_t radius = gr7_round(pie.v[3] - pie.v[1], 3, 8);
        // Each edge is halved before adding, which keeps the sum small at the cost of at most one
        // unit of rounding.
        const int32_t cr = pie.v[0] / 2 + pie.v[2] / 2, cc = pie.v[1] / 2 + pie.v[3] / 2;
        std::vector<int32_t> ends;
        gr7_pie_ends(sh, &ends);
        int32_t start = 0;
        for (int v = 0; v < nv; ++v) {
            gr7_window_refresh();
            if (break_flag) {
                // Leaving this loop with rc set also stops the outer loop through its condition,
                // and gr7_finish still receives the code.
                rc = break_flag;
                break;
            }
            gr7_pen(pens[v]);
            gr7_pie_slice(cr, cc, radius, start, ends[static_cast<size_t>(v)], fills[v]);
            // Each slice starts exactly where the one before ended, so rounding leaves no gap
            // between them.
            start = ends[static_cast<size_t>(v)];
        }
    }
    return gr7_finish(pp, rc);
}

// ---- Star -------------------------------------------------------------------------------------

namespace {

// One star: variable i has a spoke at angle[i], in radians, and length value[i], where 1 reaches
// the edge of the box.
struct star_rec {
    int nv = 0;
    std::vector<double> angle, value;
    int32_t pen = 2;
};

// All or nothing: one missing variable rejects the observation, since a star needs every spoke.
// The caller must size vals beforehand, and after a false result its contents may be partly
// overwritten.
bool star_values(const gr7_plot& p, int64_t o, std::vector<double>* vals)
{
    if (!gr7_in_sample(p, o)) return false;
    for (int v = 0; v < p.sb->vl_n; ++v) {
        const double x = ds_get_num(ds_current, static_cast<uint32_t>(p.sb->vl_vr[v]), static_cast<uint32_t>(o));
        if (x >= MV_SYS) return false;
        (*vals)[static_cast<size_t>(v)] = x;
    }
    return true;
}

void star_draw(const star_rec& s, const gr7_box& box0, bool key)
{
    gr7_box box;
    gr7_box_inset(&box, box0, 2);
    // Two variables use only the angles 0 and 90 degrees, so the centre moves to the lower left
    // corner and that quadrant fills the box.
    const double low = s.nv == 2 ? 0 : -1;
    double ar, br, ac, bc;
    gr_linmap(1, low, box.v[0], box.v[2], &ar, &br);
    gr_linmap(low, 1, box.v[1], box.v[3], &ac, &bc);
    // The centre is value 0, so the intercepts of the two maps are its coordinates. For rows 0 to
    // 1000 and low -1, ar is -500 and br is 500.
    const int32_t r0 = static_cast<int32_t>(br), c0 = static_cast<int32_t>(bc);
    std::vector<int32_t> er(static_cast<size_t>(s.nv)), ec(static_cast<size_t>(s.nv));
    for (int i = 0; i < s.nv; ++i) {
        const double a = s.angle[static_cast<size_t>(i)], v = s.value[static_cast<size_t>(i)];
        // Sine goes to the column and cosine to the row, so angle 0 points up and later variables
        // follow clockwise.
        ec[static_cast<size_t>(i)] = static_cast<int32_t>(ac * std::sin(a) * v + bc);
        er[static_cast<size_t>(i)] = static_cast<int32_t>(ar * std::cos(a) * v + br);
    }
    gr7_pen(s.pen);
    for (int i = 0; i < s.nv; ++i) {
        // The modulo joins the last tip back to the first, which closes the outline.
        const size_t k = static_cast<size_t>(i), n = static_cast<size_t>((i + 1) % s.nv);
        gr7_line(r0, c0, er[k], ec[k]);
        gr7_line(er[k], ec[k], er[n], ec[n]);
    }
    if (key && s.nv > 2) {
        gr7_pen(1);
        gr7_marker(r0, c0, static_cast<int32_t>(ac), 1);
    }
}

}  // namespace

int32_t gr7_star(gr7_plot* pp)
{
    gr7_plot& p = *pp;
    syn_block* sb = p.sb;
    if (int32_t rc = gr7_common_opts(pp)) return rc;
    const int nv = sb->vl_n;
    if (nv > 16) return err_rc(103);
    if (nv < 2) return err_rc(102);
    star_rec s;
    s.nv = nv;
    {
        char buf[8];
        if (syn_opt_string(sb, "pen", 1, buf, sizeof buf)[0]) {
            // Only a single digit is accepted as a pen: 3 passes, while 12 or a letter is an
            // error.
            if (buf[1] || buf[0] < '0' || buf[0] > '9') return gr7_opt_error("pen", 198);
            s.pen = buf[0] - '0';
        }
    }
    int32_t labvar = 0;
    {
        char buf[200];
        if (syn_opt_words(sb, "label", 2, buf, sizeof buf, 1)[0]) {
            // The name is cut to eight characters before the lookup.
            buf[8] = 0;
            labvar = syn_var_lookup(buf);
            if (labvar < 0) return -labvar;
        }
    }
    int64_t sel0 = p.first, sel1 = p.last;
    double sv[3];
    const int ns = syn_opt_numbers(sb, "select", 1, sv, 2);
    // The found flag belongs to the latest option read, so it must be tested before another option
    // is parsed. A missing bound keeps its default: a lone 5 selects from observation 5 to the end
    // of the range.
    if (sb->last_found) {
        if (ns < 1) return gr7_opt_error("select", 198);
        if (sv[0] < MV_SYS) {
            if (sv[0] <= 0) return gr7_opt_error("select", 198);
            sel0 = static_cast<int64_t>(sv[0]);
        }
        if (ns == 2 && sv[1] < MV_SYS) {
            if (sv[1] < sv[0]) return gr7_opt_error("select", 198);
            sel1 = std::min<int64_t>(p.last, static_cast<int64_t>(sv[1]));
        }
    }
    int32_t bsize = 90;
    if (int32_t rc = gr7_opt_textsize(sb, 'b', 1, 90, &bsize)) return rc;
    if (int32_t rc = syn_opts_leftover(sb)) return rc;
    // The starting values are reversed, so the first complete observation replaces both the
    // minimum and the maximum.
    std::vector<double> mn(static_cast<size_t>(nv), MV_SYS), mx(static_cast<size_t>(nv), -MV_SYS),
        vals(static_cast<size_t>(nv));
    int64_t count = 0;
    for (int64_t o = p.first; o <= p.last; ++o) {
        if (!star_values(p, o, &vals)) continue;
        for (size_t v = 0; v < vals.size(); ++v) {
            mn[v] = std::min(mn[v], vals[v]);
            mx[v] = std::max(mx[v], vals[v]);
        }
        // Ranges use every complete observation, but only selected ones are counted; a star
        // therefore has the same scale whichever observations are selected.
        if (o >= sel0 && o <= sel1) ++count;
    }
    std::vector<double> scale(static_cast<size_t>(nv)), offset(static_cast<size_t>(nv));
    for (size_t v = 0; v < scale.size(); ++v) {
        // Values are mapped to 0..1: a range of 20 to 70 gives scale 0.02 and offset -0.4, so 45
        // becomes 0.5. A constant variable has no range to divide by; it gets a full spoke, or
        // none if it is zero.
        if (mx[v] - mn[v] > 0) {
            scale[v] = 1 / (mx[v] - mn[v]);
            offset[v] = -mn[v] * scale[v];
        } else {
            scale[v] = mn[v] != 0 && mn[v] < MV_SYS ? 1 / mn[v] : 0;
            offset[v] = 0;
        }
    }
    if (count == 0) return gr7_no_obs_note();
    if (count > 81) return err_rc(134);
    // Two variables stand at a right angle; otherwise the circle is shared equally, for example 72
    // degrees apart for five.
    const double step = nv == 2 ? M_PI / 2 : 2 * M_PI / nv;
    for (int i = 0; i < nv; ++i) s.angle.push_back(i * step);
    chart_layout L;
    if (int32_t rc = chart_begin(pp, &L)) return rc;
    gr7_box strip = L.legend;
    for (int v = 0; v < nv; ++v) {
        const gr7_box line = legend_line(&strip);
        gr7_box kb = line;
        kb.v[3] = std::min(line.v[3], line.v[1] + 900);
        // The key is a copy of the star with all spokes at zero except the one being named, so its
        // direction identifies the variable.
        star_rec k = s;
        k.value.assign(static_cast<size_t>(nv), 0.0);
        k.value[static_cast<size_t>(v)] = 1;
        star_draw(k, kb, true);
        gr7_box tb = line;
        tb.v[1] = kb.v[3];
        gr7_pen(1);
        gr7_box_put_text(tb, (" " + gr7_var_title(sb, v, 32)).c_str(), -1);
    }
    int32_t rc = 0;
    int32_t k = 0;
    // A single selected observation takes the whole area, with no grid cell or title.
    const bool single = sel0 == sel1;
    for (int64_t o = sel0; o <= sel1 && rc == 0; ++o) {
        if (!star_values(p, o, &vals)) continue;
        // The cell number advances only for complete observations, so skipped ones leave no holes
        // in the grid.
        ++k;
        gr7_box b = L.area;
        if (!single) {
            gr7_window_refresh();
            gr7_box cell;
            gr7_grid_cell(k, static_cast<int32_t>(count), false, L.area, &cell, nullptr);
            const std::string t = labvar ? gr7_group_label(labvar, o, true) : std::to_string(o);
            b = titled_cell(cell, bsize, t);
        }
        s.value.resize(static_cast<size_t>(nv));
        for (size_t v = 0; v < vals.size(); ++v) s.value[v] = vals[v] * scale[v] + offset[v];
        star_draw(s, b, false);
        if (break_flag) rc = break_flag;
    }
    return gr7_finish(pp, rc);
}
