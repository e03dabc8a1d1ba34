// One y-against-x series of an old-style plot: markers (shapes, values as
// text, sizes by weight, jittered copies), then its connection.
#pragma once
#include <cstdint>

#include "graph/cmd/graph7_cmd.h"
#include "graph/cmd/graph7_style.h"

struct gr7_series_ctx {
    const gr7_plot* p = nullptr;
    gr7_box region;
    double ylo = 0, yhi = 1, xlo = 0, xhi = 1;
    bool ylog = false, xlog = false;
    int32_t yvar = 0, xvar = 0, nextvar = 0;
    int64_t first = 1, last = 0;
    int32_t order_var = 0;    // positions first..last hold the plot order; 0 none
    int32_t scratch_var = 0;  // a work variable the median bands may use
    gr7_marker_rec marker;
    gr7_conn_rec conn;
    int32_t pen = 2;
    int32_t jitter = 0, bands = 200, density = 5, psize = 100, trim = 8;
    bool rug = false;
    gr7_box xrug, yrug;
    // The maps used: row = ay y + by, column = ax x + bx.
    double ay = 0, by = 0, ax = 0, bx = 0;
};

// 0 or the break code.
int32_t gr7_series_draw(gr7_series_ctx* s);
// Whether obs is plotted: in the sample, y and x present (their logarithms
// on log axes), a usable weight.
bool gr7_point_valid(const gr7_series_ctx& s, int64_t obs);
// Sorts the observations first..last into the work variable ov by the
// values of xv, those in the sample (and with yv present when yv) first;
// how many those are.
int64_t gr7_sort_order(const gr7_plot& p, int32_t ov, int32_t xv, int32_t yv, int64_t first, int64_t last);
