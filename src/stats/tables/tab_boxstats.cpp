/*
 * Summarises a sorted run in place: each position is turned into an observation number through the
 * index variable, and values are read from the current dataset without a copy. stat_box_adjacent
 * needs the quartiles first, because they set the fences, and then scans inward from each end for
 * the first observation that stat_box_skip does not pass over.
 */
#include "stats/tables/tab_boxstats.h"

#include <cmath>

#include "core/events.h"
#include "core/missing.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "interp/syntax/obs_values.h"
#include "interp/syntax/syntax.h"

namespace {

// ws may be null, which means no weights; code that reads *ws must test this first.
bool weighted(const obs_select* ws) { return ws && ws->has_weight() && ws->wt_kind != SYN_WT_NONE; }

uint32_t obs_at(uint32_t index_var, int64_t pos)
{
    return static_cast<uint32_t>(ds_get_num(ds_current, index_var, static_cast<uint32_t>(pos)));
}

// The weight of the observation at pos, 0 when it is unusable.
double weight_at(const obs_select* ws, uint32_t index_var, int64_t pos)
{
    const double w = obs_weight_value(*ws, obs_at(index_var, pos));
    // Missing codes are numbers from MV_SYS up, so the upper test rejects them.
    return w > 0 && w < MV_SYS ? w : 0;
}

double value_at(uint32_t var, uint32_t index_var, int64_t pos)
{
    return ds_get_num(ds_current, var, obs_at(index_var, pos));
}

bool poll_break()
{
    util_poll_tick();
    return break_flag != 0;
}

}  // namespace

bool stat_box_skip(int64_t pos, uint32_t index_var, double value, double bound, const obs_select* ws)
{
    if (weighted(ws) && weight_at(ws, index_var, pos) == 0) return true;
    return value > bound;
}

int32_t stat_quartiles(uint32_t var, uint32_t index_var, int64_t first, int64_t last, double* out,
                       const obs_select* ws)
{
    while (last >= first && mv_is_missing(value_at(var, index_var, last))) --last;
    const int64_t n = last - first + 1;
    if (n < 2) return 1;
    const double p[3] = {0.25, 0.5, 0.75};
    if (!weighted(ws)) {
        for (int i = 0; i < 3; ++i) {
            // With n = 10 the first quartile has f = 2.5 and takes the third value; with n = 8, f
            // = 2 and the second and third are averaged. Since f is below n, first + k stays
            // within the run.
            const double f = static_cast<double>(n) * p[i];
            const int64_t k = static_cast<int64_t>(std::floor(f));
            out[i] = f == std::floor(f)
                         ? (value_at(var, index_var, first + k - 1) + value_at(var, index_var, first + k)) / 2
                         : value_at(var, index_var, first + k);
        }
        return poll_break() ? 1 : 0;
    }
    double W = 0;
    for (int64_t pos = first; pos <= last; ++pos) {
        if (poll_break()) return 1;
        W += weight_at(ws, index_var, pos);
    }
    if (W == 0) return 1;
    // One forward pass serves the three targets: each stops at the first
    // value at which the cumulative weight passes it.
    int64_t pos = first - 1;
    double cum = 0, before = 0, x = MV_SYS, w = 0, px = MV_SYS, pw = 0;
    // The targets rise, so the scan state carries over from one to the next. When a target equals
    // the weight before x, x and the previous usable value are averaged by weight. Values 10, 20,
    // 30 with weights 1, 1, 2 give W = 4 and targets 1, 2, 3: the quartiles are 15, then (20*1 +
    // 30*2) / 3 = 26.67, then 30.
    for (int i = 0; i < 3; ++i) {
        const double f = W * p[i];
        while (cum <= f && pos < last) {
            if (poll_break()) return 1;
            ++pos;
            const double wt = weight_at(ws, index_var, pos);
            if (wt == 0) continue;
            px = x;
            pw = w;
            before = cum;
            x = value_at(var, index_var, pos);
            w = wt;
            cum += wt;
        }
        out[i] = before == f && pw > 0 ? (px * pw + x * w) / (pw + w) : x;
    }
    return 0;
}

int32_t stat_box_adjacent(int64_t first, int64_t last, uint32_t var, uint32_t index_var, stat_box_rec* rec,
                          const obs_select* ws)
{
    double q[3];
    if (stat_quartiles(var, index_var, first, last, q, ws)) return 1;
    rec->p25 = q[0];
    rec->median = q[1];
    rec->p75 = q[2];
    const double iqr = q[2] - q[0];
    const double upper = q[2] + 1.5 * iqr, lower = q[0] - 1.5 * iqr;
    // Returns 1 on Break: a half-filled record must not pass for a result.
    int64_t pos = last;
    // last still includes trailing missing values here; being larger than a finite fence, they are
    // passed over like outliers.
    for (; pos >= first; --pos) {
        if (poll_break()) return 1;
        const double v = value_at(var, index_var, pos);
        if (!stat_box_skip(pos, index_var, v, upper, ws)) break;
    }
    rec->upper_adj = pos >= first ? value_at(var, index_var, pos) : MV_SYS;
    for (pos = first; pos <= last; ++pos) {
        if (poll_break()) return 1;
        // Negated, a value below the lower fence is one above the bound.
        const double v = value_at(var, index_var, pos);
        if (!stat_box_skip(pos, index_var, -v, -lower, ws)) break;
    }
    rec->lower_adj = pos <= last ? value_at(var, index_var, pos) : MV_SYS;
    return 0;
}
