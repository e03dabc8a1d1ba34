// Median bands of the old-style scatter plot: the plot's x range is cut
// into bands of equal width and, for each run of points in one band, the
// weighted median of x and of y is computed; the plot joins these points.
// The plotting routine owns the plot context and draws the result.
#pragma once
#include <cstdint>

struct expr_prog;
struct syn_block;

constexpr int32_t GR7_MAX_BANDS = 200;  // pairs the result holds

// What the computation reads of the plot.
struct gr7_plot_ctx {
    // Positions first..last of order_var (observation numbers as raw 32-bit
    // integers, in ascending x order) are the points; order_var 0: none.
    int32_t first = 1, last = 0;
    int32_t order_var = 0;
    int32_t yvar = 0, xvar = 0;
    bool ylog = false, xlog = false;  // the natural logarithm is used
    double xrange[2] = {0, 0};        // either order
    int32_t nbands = 0;
    // The command's parse (its if-condition; null: none) and the plot's
    // weight expression (null: unweighted), evaluated with that parse.
    const syn_block* parse = nullptr;
    expr_prog* weight = nullptr;
    // A numeric work variable (long or wider): observation numbers of one
    // run are written into rows 1, 2, ... as raw 32-bit integers.
    int32_t scratch_var = 0;
};

// The medians: pair i (0-based, i < k) is (x[i], y[i]).
struct gr7_median_out {
    int32_t k = 0;
    double x[GR7_MAX_BANDS] = {};
    double y[GR7_MAX_BANDS] = {};
};

// Fills out (k 0 when there is nothing to compute: fewer than three
// positions, no ordering variable, an empty x range, fewer than two bands).
// Runs beyond the 200th are not summarised. 0, or 1 after a Break.
int32_t gr7_median_bands(const gr7_plot_ctx& ctx, gr7_median_out* out);
