// Box-and-whisker figures of old-style plots.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "graph/cmd/graph7_cmd.h"
#include "stats/tables/tab_boxstats.h"

struct gr7_series_ctx;

struct gr7_boxfig_ctx {
    const gr7_plot* p = nullptr;
    int64_t first = 1, last = 0;  // the observations
    int32_t index_var = 0;        // a work variable for the sorted order
    int32_t var = 0;
    double lo = 0, hi = 1;  // the value range of the band's map
    bool log = false;
    gr7_box band;  // columns (vertical figure) or rows (horizontal)
};

// The statistics of var over the context's observations: 0, or 1 when
// there is nothing to summarise.
int32_t gr7_box_stats(const gr7_boxfig_ctx& c, stat_box_rec* rec);
// One figure; rec null: computed first. Nothing without observations.
void gr7_box_figure(const gr7_boxfig_ctx& c, bool horizontal, const stat_box_rec* rec);
// The two-way figure of y and x in the series' maps.
void gr7_box_figure2(const gr7_boxfig_ctx& c, const gr7_box& data, int32_t yvar, int32_t xvar,
                     const gr7_series_ctx& s);
// A constant range widened: v >= 0 to v .. 2v + 1, a negative v to
// 2v - 1 .. v.
void gr7_constant_range(double* lo, double* hi);
// A group's label on the bar and box charts: "Total", or the by-variable's
// value in its display format (its value label when it has one).
std::string gr7_bar_group_text(int32_t byvar, int64_t obs, bool total);

// Shared by the bar and box charts: the y axis widened to its scale and
// listed values (a constant range widened) with its nice values; the frame
// (titles, keys on top, left labels and minor ticks, group labels below,
// a second row of them with alt); whether keys are drawn; key v's box in
// the top slots; its text after the 570-column swatch (the text's left
// column).
int32_t gr7_chart_yaxis(gr7_axis* ya);
// What the bar and box charts read alike: their first options and their
// groups (gs..ge, the last one the totals group with totals).
struct gr7_chart {
    static constexpr int MAX_VARS = 6;
    int nv = 0;
    int32_t byvar = 0;
    bool accumulate = false, totals = false, axis = true;
    int32_t gap = 8;
    bool alt = false;
    gr7_axis ya;
    std::vector<int64_t> gs, ge;
};
// The common options, one to six variables, by(), accumulate, totals and
// axis/noaxis.
int32_t gr7_chart_head(gr7_plot* pp, gr7_chart* c);
// Their last options, gap(), alt/noalt and the y axis, then the option
// checker; then the groups, at most 50 with a totals group and 150 bars or
// boxes (*ng may be 0: nothing to draw). alt by default past 7 groups.
int32_t gr7_chart_groups(const gr7_plot& p, gr7_chart* c, int32_t* ng);
void gr7_chart_frame(const gr7_plot& p, gr7_frame* f, int32_t gap, int nv, bool alt);
bool gr7_chart_keys_shown(const gr7_plot& p, int nv);
gr7_box gr7_chart_key_box(const gr7_frame& f, int nv, int v);
int32_t gr7_chart_key_text(const gr7_box& key, const std::string& title);
