#include "graph/gr7/scatter_median_bands.h"

#include <cmath>

#include "core/events.h"
#include "core/missing.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "data/sortidx.h"
#include "interp/expr/expr.h"
#include "interp/expr/iftest.h"
#include "numeric/elementary.h"

// A named namespace: the interpreter is compiled in batches of files, where
// anonymous namespaces of different files meet.
namespace median_bands_impl {

// One usable point: its value on the axis and its weight; false when the
// observation is not usable (outside the if-condition, a missing x or y, a
// weight not above 0).
bool usable(const gr7_plot_ctx& c, int32_t obs, double* x, double* y, double* w)
{
    if (c.parse && !util_if_true_in(c.parse, obs)) return false;
    double xv = ds_get_num(ds_current, static_cast<uint32_t>(c.xvar), static_cast<uint32_t>(obs));
    double yv = ds_get_num(ds_current, static_cast<uint32_t>(c.yvar), static_cast<uint32_t>(obs));
    if (c.xlog) xv = num_log(xv);
    if (c.ylog) yv = num_log(yv);
    if (mv_is_missing(xv) || mv_is_missing(yv)) return false;
    double wv = 1;
    if (c.weight) {
        wv = expr_eval_num(c.parse, c.weight, obs);
        if (mv_is_missing(wv) || !(wv > 0)) return false;
    }
    *x = xv;
    *y = yv;
    *w = wv;
    return true;
}

int32_t obs_at(int32_t var, int32_t row) { return ds_get_long_raw(ds_current, static_cast<uint32_t>(var), static_cast<uint32_t>(row)); }

// The weighted median of the usable points in the order that next()
// yields them (positions pos_from..pos_to of an index variable), with half
// the total weight h. Where the running weight before a point is exactly
// h, the median is the weighted mean of that point and the one before.
template <class Value>
double weighted_median(const gr7_plot_ctx& c, int32_t idx_var, int32_t pos_from, int32_t pos_to, double h,
                       Value value)
{
    double r = 0, w_prev = 0, v_prev = 0, last = MV_SYS;
    bool have_prev = false;
    for (int32_t pos = pos_from; pos <= pos_to; ++pos) {
        double x, y, w;
        if (!usable(c, obs_at(idx_var, pos), &x, &y, &w)) continue;
        double v = value(x, y);
        if (have_prev && r == h) return (w_prev * v_prev + w * v) / (w_prev + w);
        r += w;
        if (r > h) return v;
        w_prev = w;
        v_prev = v;
        have_prev = true;
        last = v;
    }
    return last;
}

// Summarises the run of positions from..to of the ordering variable; false
// when the sort failed (the run is dropped).
bool summarise(const gr7_plot_ctx& c, int32_t from, int32_t to, gr7_median_out* out)
{
    double total = 0;
    int32_t rows = 0;
    for (int32_t pos = from; pos <= to; ++pos) {
        int32_t obs = obs_at(c.order_var, pos);
        double x, y, w;
        if (!usable(c, obs, &x, &y, &w)) continue;
        total += w;
        ds_put_long_raw(ds_current, static_cast<uint32_t>(c.scratch_var), static_cast<uint32_t>(++rows), obs);
    }
    if (rows == 0) return false;
    const double h = total / 2;
    double mx = weighted_median(c, c.order_var, from, to, h, [](double x, double) { return x; });
    if (dm_sort_idx_var(nullptr, c.yvar, c.scratch_var, 1, rows) != 0) return false;
    double my = weighted_median(c, c.scratch_var, 1, rows, h, [](double, double y) { return y; });
    out->x[out->k] = mx;
    out->y[out->k] = my;
    ++out->k;
    return true;
}

}  // namespace median_bands_impl

int32_t gr7_median_bands(const gr7_plot_ctx& ctx, gr7_median_out* out)
{
    using namespace median_bands_impl;
    out->k = 0;
    if (ctx.last < ctx.first + 2 || ctx.order_var == 0 || ctx.xrange[0] == ctx.xrange[1] || ctx.nbands < 2) return 0;
    double lo = ctx.xrange[0] < ctx.xrange[1] ? ctx.xrange[0] : ctx.xrange[1];
    double hi = ctx.xrange[0] < ctx.xrange[1] ? ctx.xrange[1] : ctx.xrange[0];
    if (ctx.xlog) {
        lo = num_log(lo);
        hi = num_log(hi);
        if (mv_is_missing(lo) || mv_is_missing(hi) || lo == hi) return 0;
    }
    const double d = ctx.nbands;
    const double scale = d / (hi - lo), shift = 1 - lo * d / (hi - lo);
    auto band_of = [&](double x) {
        double b = std::floor(x * scale + shift);
        if (b < 1) return 1;
        if (b > d) return ctx.nbands;
        return static_cast<int32_t>(b);
    };

    int32_t run_from = 0, run_band = 0, run_to = 0;
    for (int32_t pos = ctx.first; pos <= ctx.last; ++pos) {
        util_poll_tick();
        if (break_flag) return 1;
        double x, y, w;
        if (!usable(ctx, obs_at(ctx.order_var, pos), &x, &y, &w)) continue;
        int32_t band = band_of(x);
        if (run_from && band == run_band) {
            run_to = pos;
            continue;
        }
        // The output holds GR7_MAX_BANDS pairs: runs past them are not kept.
        if (run_from && out->k < GR7_MAX_BANDS) summarise(ctx, run_from, run_to, out);
        run_from = run_to = pos;
        run_band = band;
    }
    if (run_from && out->k < GR7_MAX_BANDS) summarise(ctx, run_from, run_to, out);
    return 0;
}
