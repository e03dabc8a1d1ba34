// The twoway plot type: y series against the last variable, with its axes,
// titles, keys, by() panels, marginal box plots and rugs.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/missing.h"
#include "core/results.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "graph/cmd/graph7_box.h"
#include "graph/cmd/graph7_cmd.h"
#include "graph/cmd/graph7_series.h"
#include "graph/cmd/graph7_style.h"
#include "graph/gr7/gr7_layer.h"
#include "graph/gr_ctx.h"
#include "interp/syntax/names.h"
#include "interp/syntax/options.h"
#include "interp/syntax/syntax.h"
#include "stats/stats_common.h"

namespace {

// The size of the per-series arrays in tw_state; gr7_twoway refuses more series with 103 before it
// fills any of them.
constexpr int TW_MAX = 20;

// Everything one twoway command needs, filled from the options and then handed to tw_axes and
// tw_panel. S is the number of y scales: 1 is shared by all series, 2 puts the second series on
// the right axis, and with more than 2 no y axis is drawn.
struct tw_state {
    gr7_plot* p;
    int ny = 0, S = 1;
    int32_t yv[TW_MAX], xv = 0;
    gr7_marker_rec mk[TW_MAX];
    gr7_conn_rec cn[TW_MAX];
    int32_t pens[TW_MAX];
    gr7_axis ax[4];   // top, left (y), bottom (x), right
    gr7_axis ax0[4];  // as the options gave them, before a scale was set up
    bool junk = true, rescale = false, sort = false, rbox = false, box = false, oneway = false;
    bool Rescale = false, totals = false, accumulate = false;
    int32_t jitter = 0, bands = 200, density = 5, gap = 8, bsize = 70, psize = 100, trim = 8;
    int axis_style = 1;
    gr7_key_rec keys[4];
    bool keys_given = false;
    int32_t byvar = 0;
    int32_t order_var = 0, scratch_var = 0;
    double ylo[TW_MAX], yhi[TW_MAX];
    // The context of the series drawn last, with the maps its drawing set; the box plots and the
    // posted results read it.
    gr7_series_ctx last;
    gr7_box dbox;    // the data region posted
    gr7_box panels;  // with by(): the region the panels share
};

// Ranges and axis set-up over first..last: 0 or 411.
int32_t tw_axes(tw_state& t, int64_t first, int64_t last)
{
    double xlo, xhi;
    // The set-up below changes the axes, and with Rescale this function runs again for each panel,
    // so each run has to start from the axes as the options left them.
    for (int i = 0; i < 4; ++i) t.ax[i] = t.ax0[i];
    gr7_range_scan(t.p->sb, first, last, t.yv, t.ny, t.xv, t.ylo, t.yhi, &xlo, &xhi);
    // One shared scale needs the pooled range of all series; otherwise each series keeps a range
    // of its own.
    if (t.S == 1) gr7_range_pool(t.ylo, t.yhi, t.ny);
    else gr7_range_fix_all(t.ylo, t.yhi, t.ny);
    gr7_axis* A = t.ax;
    A[2].lo = A[0].lo = xlo;
    A[2].hi = A[0].hi = xhi;
    A[1].lo = t.ylo[0];
    A[1].hi = t.yhi[0];
    // With a single series the right axis falls back to series 0, so index 1 is never read
    // unfilled.
    const int second = t.ny > 1 ? 1 : 0;
    A[3].lo = t.S == 2 ? t.ylo[second] : t.ylo[0];
    A[3].hi = t.S == 2 ? t.yhi[second] : t.yhi[0];
    for (int i = 0; i < 4; ++i) {
        const bool defaults = i == 2 || i == 1 || (i == 3 && t.S == 2);
        if (int32_t rc = gr7_axis_setup(&A[i], t.junk, defaults)) return rc;
    }
    // The limits are copied back from the axes because the set-up may have moved them, and the
    // series must be drawn on the same scale as the axis shows.
    if (t.S == 1)
        for (int i = 0; i < t.ny; ++i) {
            t.ylo[i] = A[1].lo;
            t.yhi[i] = A[1].hi;
        }
    else if (t.S == 2) {
        t.ylo[0] = A[1].lo;
        t.yhi[0] = A[1].hi;
        t.ylo[second] = A[3].lo;
        t.yhi[second] = A[3].hi;
    }
    return 0;
}

// Tells whether a series would be seen through its own marker or line. Vertical lines to the next
// series (codes 5 and 6) do not count, so they alone do not earn a legend key.
bool tw_shows(const tw_state& t, int i)
{
    return (!t.mk[i].text && t.mk[i].symbol != GR7_INVISIBLE) || t.mk[i].text ||
           (t.cn[i].code != 0 && t.cn[i].code != 5 && t.cn[i].code != 6);
}

// Draws one legend entry: a sample at the left, at most 2900 columns wide, then the text in what
// is left of the box. A box holds its top row, left column, bottom row and right column in that
// order.
void tw_key(const gr7_key_rec& k, const gr7_box& half)
{
    gr7_box sq = half;
    sq.v[3] = std::min(half.v[3], half.v[1] + 2900);
    // Each limit is halved before adding, so the sum cannot overflow.
    const int32_t mr = sq.v[0] / 2 + sq.v[2] / 2, mc = sq.v[1] / 2 + sq.v[3] / 2;
    gr7_pen(k.pen);
    if (k.symbol != GR7_INVISIBLE) gr7_point(mr, mc, k.symbol);
    if (strcmp(k.pat, "X") != 0) {
        const int32_t rr[2] = {mr, mr}, cc[2] = {sq.v[1], sq.v[3]};
        gr7_polyline(rr, cc, 2, k.pat);
    }
    gr7_box tb = half;
    tb.v[1] = sq.v[3];
    gr7_pen(1);
    gr7_box_put_text(tb, (std::string(" ") + k.text).c_str(), -1);
}

// The frame and everything inside one panel (or the whole plot): 0 or the
// break code.
int32_t tw_panel(tw_state& t, const gr7_box& pbox, int64_t first, int64_t last, const uint8_t* edges,
                 const std::string& ptitle, bool whole)
{
    // Works in three ways. Without by() the single call with whole set draws everything. With by()
    // that call draws only titles and keys and records the region left over in t.panels; then one
    // call per panel, with whole false, draws the axes and series of its observations.
    gr7_plot& p = *t.p;
    gr7_frame f;
    gr7_frame_clear(&f, pbox);
    f.base_chars = t.gap;
    gr7_key_rec keys[4];
    bool draw_keys = false;
    if (whole) {
        gr7_frame_titles(p, &f);
        for (int i = 0; i < 4; ++i) keys[i] = t.keys[i];
        int shows = 0;
        for (int i = 0; i < t.ny; ++i)
            if (tw_shows(t, i)) ++shows;
        if (t.keys_given) {
            // Keys the user gave replace the automatic ones. Automatic keys appear only when at
            // least two series show something and both top titles are empty, since they take the
            // space of those titles.
            draw_keys = true;
        } else if (shows >= 2 && p.title[0][0].empty() && p.title[0][1].empty()) {
            int k = 0;
            for (int i = 0; i < t.ny && k < 4; ++i) {
                if (t.pens[i] == 0 || !tw_shows(t, i)) continue;
                const std::string ti = gr7_var_title(p.sb, i, 31);
                if (ti.empty() || ti.compare(0, 2, "__") == 0) continue;
                // k moves on only for a series that gets a key, so skipped series leave no gap: if
                // series 0 has pen 0, series 1 takes the first key.
                gr7_key_rec& kr = keys[k++];
                kr.present = true;
                kr.pen = t.pens[i];
                kr.symbol = t.mk[i].text ? GR7_INVISIBLE : t.mk[i].symbol;
                const int c = t.cn[i].code;
                // A line sample is drawn only for connections that run along the series; for none
                // or for the vertical kinds, "X" tells tw_key to leave the line out.
                strcpy(kr.pat, (c >= 1 && c <= 4) || c == 7 ? t.cn[i].pat : "X");
                snprintf(kr.text, sizeof kr.text, "%s", ti.c_str());
            }
            draw_keys = k > 0;
        }
        if (draw_keys) {
            f.used[0][0] = 1;
            if (keys[2].present || keys[3].present || (!t.keys_given && t.ny > 2)) f.used[0][1] = 1;
        }
        f.used[2][1] = 1;
        if (t.byvar) f.used[2][0] = 1;
    } else if (!ptitle.empty()) {
        f.used[0][1] = 1;
        gr7_box_scale_text(&f.plot, t.bsize);
    }
    if (t.box) {
        // The marginal box plots take the outer strips of the top and right.
        f.used[0][4] = f.used[3][4] = 1;
        f.size[0][4] = f.size[3][4] = 150;
    }
    // With by() the axis space is reserved inside each panel and not in the outer frame, which
    // draws no axes.
    const bool panels = t.byvar && !whole;
    if (!t.byvar || panels) {
        for (int s = 0; s < 4; ++s) {
            const bool in = s == 2 || (s == 1 && t.ax[1].inuse) || (s == 0 && t.ax[0].inuse) ||
                            (s == 3 && t.ax[3].inuse) || (s == 1 && t.S <= 2);
            if (in) {
                f.used[s][2] = 1;
                f.used[s][4] = 1;
            }
        }
    }
    // The layout works from the used flags and sizes, so these must all be set before this call,
    // and the slots may be read only after it.
    gr7_frame_layout(&f);
    if (whole) {
        gr7_draw_titles(p, f);
        if (draw_keys) {
            // Keys 1 and 2 share the first top slot and keys 3 and 4 the second; the odd-numbered
            // key takes the left half. Key 4 (i = 3), for example, goes to the right half of the
            // second slot.
            for (int i = 0; i < 4; ++i) {
                if (!keys[i].present) continue;
                gr7_box half = f.slot[0][i < 2 ? 0 : 1];
                const int32_t mid = half.v[1] / 2 + half.v[3] / 2;
                if (i % 2 == 0) half.v[3] = mid;
                else half.v[1] = mid;
                tw_key(keys[i], half);
            }
        }
        if (t.byvar) {
            std::string b1 = p.title[2][0];
            if (b1.empty()) b1 = "Graphs by " + gr7_var_label(t.byvar, 50);
            gr7_pen(1);
            gr7_box_put_text(f.slot[2][0], b1.c_str(), 0);
        }
        // The outer call ends here under by(); gr7_twoway then divides this region into cells.
        if (t.byvar) {
            t.panels = f.region;
            return 0;
        }
    } else if (!ptitle.empty()) {
        gr7_pen(1);
        gr7_box_put_text(f.slot[0][1], ptitle.c_str(), -1);
    }
    // Only this panel's observations set the new limits. It must come before the axes and the
    // series are drawn, as both read them.
    if (t.Rescale && panels)
        if (int32_t rc = tw_axes(t, first, last)) return rc;
    // Panels on a common scale are labelled only at the edges of the grid, as edges tells for top,
    // left, bottom and right. Once each panel has its own scale, it needs its own labels.
    const bool lab_all = !panels || t.Rescale;
    const uint8_t* e = edges;
    const int32_t xvar = t.xv, yvar = t.yv[0];
    const int second = t.ny > 1 ? 1 : 0;
    gr7_axis_draw(t.ax[0], 0, f.slot[0][2], f.slot[0][4], f.data, xvar, true, t.ax[0].inuse && (lab_all || e[0]));
    gr7_axis_draw(t.ax[2], 2, f.slot[2][2], f.slot[2][4], f.data, xvar, true, lab_all || e[2]);
    if (t.S <= 2) {
        gr7_axis_draw(t.ax[1], 1, f.slot[1][2], f.slot[1][4], f.data, yvar, true, lab_all || e[1]);
        if (t.ax[3].inuse || t.S == 2)
            gr7_axis_draw(t.ax[3], 3, f.slot[3][2], f.slot[3][4], f.data, t.S == 2 ? t.yv[second] : yvar, true,
                          lab_all || e[3]);
    }
    gr7_box data = f.data;
    t.dbox = f.data;
    gr7_pen(1);
    const int32_t* d = data.v;
    // Style 2 adds the top and right lines to the bottom and left ones of style 1; style 0 draws
    // none.
    if (t.axis_style == 2) {
        gr7_line(d[0], d[1], d[0], d[3]);
        gr7_line(d[0], d[3], d[2], d[3]);
    }
    if (t.axis_style >= 1) {
        gr7_line(d[2], d[1], d[2], d[3]);
        gr7_line(d[0], d[1], d[2], d[1]);
    }
    gr7_box_scale_text(&data, gr7_round(t.psize, 48, 100));
    // The order is built again for each panel, because the work variable must hold the sorted
    // observations at this panel's own positions first..last. With rbox, observations whose y is
    // missing are also kept out of the leading part.
    if (t.sort && t.order_var) gr7_sort_order(p, t.order_var, t.xv, t.rbox ? t.yv[0] : 0, first, last);
    for (int i = 0; i < t.ny; ++i) {
        gr7_series_ctx s;
        s.p = &p;
        s.region = data;
        s.ylo = t.ylo[i];
        s.yhi = t.yhi[i];
        s.xlo = t.ax[2].lo;
        s.xhi = t.ax[2].hi;
        // A reversed axis is drawn by swapping its limits, so the low value lands where the high
        // one would be.
        if (t.ax[2].reverse) std::swap(s.xlo, s.xhi);
        const gr7_axis& ya = t.S == 2 && i == second ? t.ax[3] : t.ax[1];
        if (ya.reverse) std::swap(s.ylo, s.yhi);
        s.ylog = ya.log;
        s.xlog = t.ax[2].log;
        s.yvar = t.yv[i];
        s.xvar = t.xv;
        // The partner for a vertical connection; 0 tells the last series that it has none.
        s.nextvar = i + 1 < t.ny ? t.yv[i + 1] : 0;
        s.first = first;
        s.last = last;
        s.order_var = t.sort ? t.order_var : 0;
        s.scratch_var = t.scratch_var;
        s.marker = t.mk[i];
        s.conn = t.cn[i];
        s.pen = t.pens[i];
        s.jitter = t.jitter;
        s.bands = t.bands;
        s.density = t.density;
        s.psize = t.psize;
        s.trim = t.trim;
        if (t.oneway) {
            s.rug = true;
            s.xrug = f.slot[2][4];
            s.yrug = f.slot[1][4];
        }
        if (int32_t rc = gr7_series_draw(&s)) return rc;
        // Copied after the drawing, so that it includes the maps the call has filled in.
        t.last = s;
    }
    // This has to follow the series loop, because the boxes take their scale from t.last. If both
    // options are given, rbox wins: it draws inside the data region, while box uses the right
    // strip for y and the top strip for x.
    if (t.rbox || t.box) {
        gr7_boxfig_ctx bc;
        bc.p = &p;
        bc.first = first;
        bc.last = last;
        bc.index_var = t.order_var;
        if (t.rbox) {
            gr7_box_figure2(bc, data, t.yv[0], t.xv, t.last);
        } else {
            bc.var = t.yv[0];
            bc.lo = t.last.ylo;
            bc.hi = t.last.yhi;
            bc.log = t.last.ylog;
            bc.band = f.slot[3][4];
            gr7_pen(t.pens[0]);
            gr7_box_figure(bc, false, nullptr);
            bc.var = t.xv;
            bc.lo = t.last.xlo;
            bc.hi = t.last.xhi;
            bc.log = t.last.xlog;
            bc.band = f.slot[0][4];
            gr7_box_figure(bc, true, nullptr);
        }
    }
    return 0;
}

}  // namespace

// Reads all options first and refuses leftovers, then makes the work variables, finds the groups
// and sets the axes, and only then starts drawing. Errors up to gr7_begin return at once; later
// ones pass through gr7_finish.
int32_t gr7_twoway(gr7_plot* pp)
{
    gr7_plot& p = *pp;
    syn_block* sb = p.sb;
    tw_state t;
    t.p = pp;
    if (int32_t rc = gr7_common_opts(pp)) return rc;
    // The last variable is x and the ones before it are the y series, so three variables make two
    // series.
    t.ny = sb->vl_n - 1;
    if (t.ny < 1) return err_rc(102);
    if (t.ny > TW_MAX) return err_rc(103);
    for (int i = 0; i < t.ny; ++i) t.yv[i] = sb->vl_vr[i];
    t.xv = sb->vl_vr[t.ny];
    t.byvar = gr7_opt_by(sb);
    if (t.byvar < 0) return -t.byvar;
    t.junk = syn_opt_onoff(sb, "junk", 2, 1) == 1;
    t.rescale = syn_opt_onoff(sb, "rescale", 1, 0) == 1;
    t.sort = syn_opt_onoff(sb, "sort", 2, 0) == 1;
    t.rbox = syn_opt_onoff(sb, "rbox", 1, 0) == 1;
    t.box = syn_opt_onoff(sb, "box", 3, 0) == 1;
    t.jitter = syn_opt_int(sb, "jitter", 1, 0);
    if (int32_t rc = syn_check_range("jitter", t.jitter, 0, 30)) return rc;
    t.oneway = syn_opt_onoff(sb, "oneway", 1, 0) == 1;
    // A median band or smoothed connection turns t.sort on even when the sort option was not
    // given, so this must come after that option is read.
    if (int32_t rc = gr7_opt_connect(sb, 1, t.cn, TW_MAX, t.ny, &t.sort)) return rc;
    t.bands = syn_opt_int(sb, "bands", 2, 200);
    if (int32_t rc = syn_check_range("bands", t.bands, 3, 200)) return rc;
    t.density = syn_opt_int(sb, "density", 1, 5);
    if (int32_t rc = syn_check_range("density", t.density, 1, 300)) return rc;
    t.gap = syn_opt_int(sb, "gap", 1, t.byvar ? 5 : 8);
    if (int32_t rc = syn_check_range("gap", t.gap, 1, 10)) return rc;
    if (t.byvar) {
        t.Rescale = syn_opt_onoff(sb, "Rescale", 1, 0) == 1;
        t.totals = syn_opt_onoff(sb, "totals", 2, 0) == 1;
        t.accumulate = syn_opt_onoff(sb, "accumulate", 2, 0) == 1;
        if (int32_t rc = gr7_opt_textsize(sb, 'b', 2, 70, &t.bsize)) return rc;
    }
    // Symbols for the first three series, with small ones for by() panels; later series get a dot.
    // They are set before the symbol option is read, which overwrites only the series it names.
    static const int32_t dflt[3] = {1, 3, 2}, dflt_by[3] = {4, 6, 5};
    for (int i = 0; i < t.ny; ++i) {
        t.mk[i] = gr7_marker_rec{};
        t.mk[i].symbol = i < 3 ? (t.byvar ? dflt_by[i] : dflt[i]) : 0;
    }
    if (int32_t rc = gr7_opt_symbol(sb, 1, t.mk, TW_MAX)) return rc;
    if (int32_t rc = gr7_opt_textsize(sb, 'p', 2, 100, &t.psize)) return rc;
    if (int32_t rc = gr7_opt_trim(sb, 2, &t.trim)) return rc;
    const char letters[4] = {'t', 'y', 'x', 'r'};
    t.S = t.rescale ? t.ny : 1;
    for (int i = 0; i < 4; ++i) {
        // With more than two y scales neither y axis is drawn, so their options are not read here
        // and are left for the leftover check.
        if (t.S > 2 && (i == 1 || i == 3)) continue;
        if (int32_t rc = gr7_axis_opts(sb, letters[i], &t.ax[i], true)) return rc;
    }
    const int ax = syn_opt_onoff(sb, "axis", 2, -1);
    const int border = syn_opt_onoff(sb, "border", 2, t.ax[3].inuse || t.ax[0].inuse);
    // An explicit axis setting decides between styles 0 and 1. Without one, border picks the full
    // frame, and it is on by default when a top or right axis is in use.
    t.axis_style = ax == 0 ? 0 : ax == 1 ? 1 : border ? 2 : 1;
    if (int32_t rc = gr7_opt_keys(sb, t.keys, &t.keys_given)) return rc;
    if (int32_t rc = gr7_opt_pen(sb, 2, t.pens, t.ny)) return rc;
    if (int32_t rc = syn_opts_leftover(sb)) return rc;
    // A vertical line joins two series, so the second takes the pen and marker of the first,
    // replacing whatever the options gave it.
    for (int i = 0; i + 1 < t.ny; ++i)
        if (t.cn[i].code == 5 || t.cn[i].code == 6) {
            t.pens[i + 1] = t.pens[i];
            t.mk[i + 1] = t.mk[i];
        }
    t.ax[2].inuse = true;
    t.ax[0].log = t.ax[2].log;
    // A right axis with nscale set forces two y scales even when rescale was not given.
    if (t.ax[3].nscale) {
        t.S = 2;
        t.ax[1].inuse = true;
        if (t.rescale) t.ax[3].inuse = true;
    } else if (t.S <= 2) {
        t.ax[1].inuse = true;
        if (t.S == 2) t.ax[3].inuse = true;
    } else {
        t.ax[3].log = t.ax[1].log;
    }
    if (t.sort || t.rbox || t.box || t.cn[0].code == 2 || t.cn[0].code == 3) {
        t.order_var = syn_workvar(ST_LONG, 1);
        if (t.order_var < 0) return -t.order_var;
        t.scratch_var = syn_workvar(ST_LONG, 1);
        if (t.scratch_var < 0) return -t.scratch_var;
    }
    int64_t last = p.last;
    std::vector<int64_t> gs, ge;
    // last is passed by address because the grouping may change it, and the later steps use the
    // new value. With totals the limit is 399 groups, which leaves room for the extra panel within
    // 400.
    const int32_t ng = gr7_by_groups(p, t.byvar, p.first, &last, &gs, &ge, t.totals ? 399 : 400);
    if (ng < 0) return -ng;
    if (ng == 0) return stat_no_obs();
    // This copy must be taken before the first tw_axes call, which starts by restoring from it.
    for (int i = 0; i < 4; ++i) t.ax0[i] = t.ax[i];
    if (int32_t rc = tw_axes(t, p.first, last)) return rc;
    // Default titles.
    if (p.title[2][1].empty()) p.title[2][1] = gr7_var_title(sb, t.ny, 32);
    int visible = 0, lastvis = -1;
    for (int i = 0; i < t.ny; ++i)
        if (!t.mk[i].text && t.mk[i].symbol != GR7_INVISIBLE) {
            ++visible;
            lastvis = i;
        }
    // A left title is supplied only when a single series has a visible symbol, since one name
    // could not stand for several.
    if (visible == 1 && t.S == 1 && p.title[1][0].empty()) p.title[1][0] = gr7_var_title(sb, lastvis, 32);
    if (t.S == 2) {
        if (p.title[1][0].empty()) p.title[1][0] = gr7_var_title(sb, 0, 32);
        if (p.title[3][0].empty() && t.ny > 1) p.title[3][0] = gr7_var_title(sb, 1, 32);
    }
    if (int32_t rc = gr7_begin(pp)) return rc;
    static const uint8_t all_edges[4] = {1, 1, 1, 1};
    int32_t rc = tw_panel(t, p.box, p.first, last, all_edges, std::string(), true);
    if (rc == 0 && t.byvar) {
        const bool tot = t.totals && ng > 1;
        const int32_t n = ng + (tot ? 1 : 0);
        // With groups at 1-10, 11-25 and 26-40, accumulate makes the second panel cover 1-25, and
        // the Total panel, placed last, covers 1-40. Without accumulate the second panel covers
        // 11-25. Total is added only when there is more than one group.
        for (int32_t g = 0; g < n && rc == 0; ++g) {
            gr7_box cell;
            uint8_t edges[4];
            gr7_grid_cell(g + 1, n, tot, t.panels, &cell, edges);
            const bool is_tot = tot && g == ng;
            const int64_t a = is_tot || t.accumulate ? gs[0] : gs[static_cast<size_t>(g)];
            const int64_t b = is_tot ? ge.back() : ge[static_cast<size_t>(g)];
            const std::string ttl = is_tot ? "Total" : gr7_group_label(t.byvar, gs[static_cast<size_t>(g)], true);
            rc = tw_panel(t, cell, a, b, edges, ttl, false);
        }
    }
    // This runs even after a failed panel, so that a plot once begun is also finished; its return
    // value becomes the result.
    rc = gr7_finish(pp, rc);
    if (rc) return rc;
    gr7_post_dbox(t.byvar ? p.box : t.dbox);
    const gr7_series_ctx& s = t.last;
    gr7_post_maps(s.ylo, s.yhi, s.xlo, s.xhi, s.ay, s.by, s.ax, s.bx);
    return 0;
}
