// graph7 (gr7, plot, and graph under old versions): the old graphics
// command with its plot types, the character plot, and _asis.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "graph/gr7/gr7_layout.h"

struct cmd_ctx;
struct syn_block;

int32_t cmd_graph7(cmd_ctx& ctx);
int32_t cmd__asis(cmd_ctx& ctx);

// ---- The character plot and its ranges -------------------------------------------------------
int32_t gr7_char_plot(cmd_ctx& ctx);
// Ranges start at (missing, -missing); an empty one becomes -1..1, equal
// ends widen by 1.
void gr7_range_fix(double* lo, double* hi);
void gr7_range_pool(double* ylo, double* yhi, int n);
void gr7_range_fix_all(double* ylo, double* yhi, int n);
// Over first..last in the if-condition with x and at least one y present.
int32_t gr7_range_scan(const syn_block* sb, int64_t first, int64_t last, const int32_t* yv, int ny, int32_t xv,
                       double* ylo, double* yhi, double* xlo, double* xhi);

// ---- Texts ------------------------------------------------------------------------------------
std::string gr7_var_label(int32_t v, int width);
// The title of varlist element elem (operators before the name).
std::string gr7_var_title(const syn_block* sb, int elem, int width);
std::string gr7_group_label(int32_t byvar, int64_t obs, bool use_vlab);
// lo + the integer part of u (hi - lo + 1), u the legacy uniform generator.
int32_t gr7_rand_int(int32_t lo, int32_t hi);
// A value in the merged "%8.0g" format of variable v, through its value
// labels when labels and it has a set.
std::string gr7_value_text(int32_t v, double x, bool labels);

// ---- What every plot type shares -------------------------------------------------------------
struct gr7_plot {
    syn_block* sb = nullptr;
    double xsize = 6, ysize = 4;
    std::string title[4][2];  // sides top, left, bottom, right; first and second
    gr7_box box;              // the plot box (bbox() or the page)
    bool bbox_given = false;
    int was_open = 0;
    int64_t first = 1, last = 0;  // the in-range
};
// The sample test: the in-range's observation passes the if-condition.
bool gr7_in_sample(const gr7_plot& p, int64_t obs);
// The weight of obs: 1 without weights; 0 when missing, not above 0.
double gr7_obs_weight(const gr7_plot& p, int64_t obs);
bool gr7_weighted(const gr7_plot& p);
// bbox() and the titles: 0 or 198.
int32_t gr7_common_opts(gr7_plot* p);
// The title options: t1title() .. r2title() and title() (b1title()'s other
// name), each at most 70 characters.
void gr7_title_opts(syn_block* sb, gr7_plot* p);
// r(ymin) .. r(bx) and the result slots 1 to 8: the data ranges and the
// maps row = ay y + by, column = ax x + bx of the last panel drawn.
void gr7_post_maps(double ymin, double ymax, double xmin, double xmax, double ay, double by, double ax, double bx);
// Marks the slots of the given titles.
void gr7_frame_titles(const gr7_plot& p, gr7_frame* f);
// Titles in pen 1: the top side's left-aligned, the others centred.
void gr7_draw_titles(const gr7_plot& p, const gr7_frame& f);
// Begins the page (unless one is open).
int32_t gr7_begin(gr7_plot* p);
// Posts r(gbox) after a successful drawing (the front end ends the page);
// rc passes through.
int32_t gr7_finish(gr7_plot* p, int32_t rc);
// Before each observation drawn: lets the interface show the drawing so
// far and poll for Break.
void gr7_window_refresh();

// The "no observations" note; 0 (the plot types that draw nothing without
// an error).
int32_t gr7_no_obs_note();
// by(varname): 0 none, the variable, or minus a return code.
int32_t gr7_opt_by(syn_block* sb);
// The groups of the sorted by-variable over first..*last: their count or
// minus a return code (5 unsorted, 134 over the limit). *last is moved
// before trailing missing by-values.
int32_t gr7_by_groups(const gr7_plot& p, int32_t byvar, int64_t first, int64_t* last, std::vector<int64_t>* starts,
                      std::vector<int64_t>* ends, int32_t limit);

// The groups with a "Total" group of first..*last added when totals and
// there are two or more (totals cleared otherwise); total_limit or more
// groups then give 134. The count with the totals, 0 for none, or minus a
// return code.
int32_t gr7_groups_total(const gr7_plot& p, int32_t byvar, int64_t* last, std::vector<int64_t>* starts,
                         std::vector<int64_t>* ends, int32_t limit, bool* totals, int32_t total_limit);

// ---- Axes (twoway and histogram) ------------------------------------------------------------------
struct gr7_axis {
    bool reverse = false, log = false, inuse = false;
    int nscale = 0;
    double scale[2] = {};
    bool tick_sw = false, label_sw = false, line_sw = false;  // switch given
    std::vector<double> ticks, labels, lines;
    double lo = 0, hi = 0;
};
// t, y, x, r axis options (letter + scale, tick, line, label, reverse,
// log when with_log): 0 or 198.
int32_t gr7_axis_opts(syn_block* sb, char letter, gr7_axis* a, bool with_log);
// Widens to the scale and listed values, fills bare switches with nice
// values, default labels/ticks (junk); 411 for a log axis at or below 0.
int32_t gr7_axis_setup(gr7_axis* a, bool junk, bool defaults);
// Draws the side's ticks, labels and grid lines over the data box. side
// 0 top, 1 left, 2 bottom, 3 right; var gives formats and value labels.
void gr7_axis_draw(const gr7_axis& a, int side, const gr7_box& slot_labels, const gr7_box& slot_ticks,
                   const gr7_box& data, int32_t var, bool vlabels, bool write_labels);

// ---- Plot types ----------------------------------------------------------------------------------
int32_t gr7_twoway(gr7_plot* p);
int32_t gr7_histogram(gr7_plot* p);
int32_t gr7_oneway(gr7_plot* p);
int32_t gr7_bar(gr7_plot* p);
int32_t gr7_boxplot(gr7_plot* p);
int32_t gr7_matrix(gr7_plot* p);
int32_t gr7_pie(gr7_plot* p);
int32_t gr7_star(gr7_plot* p);
int32_t gr7_using(cmd_ctx& ctx);

// Slice ends of the shares on a circle of 32767 units: each slice the
// integer part of its share, the last ending at exactly 32767.
void gr7_pie_ends(const std::vector<double>& shares, std::vector<int32_t>* ends);
