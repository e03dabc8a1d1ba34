/*
 * Computes percentiles of one numeric variable and posts them as r(r1), r(r2) and so on.
 * pctile_run turns the options into points and a scale, gathers the nonmissing values, and sends
 * them either to a weighted routine that needs sorted data or to an unweighted selection. The
 * vector of requested points is reused for the answers, so after the computation it holds
 * percentiles. A failure at the run stage leaves the results cleared.
 */
#include "stats/cmd/pctile_cmd.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "core/errors.h"
#include "core/events.h"
#include "core/missing.h"
#include "core/output.h"
#include "core/par.h"
#include "core/results.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "interp/exec/cmd_ctx.h"
#include "interp/expr/expr_block.h"
#include "interp/expr/iftest.h"
#include "interp/syntax/options.h"
#include "interp/syntax/syn_cmd_spec.h"
#include "interp/syntax/syntax.h"
#include "interp/syntax/weights.h"
#include "numeric/convert.h"
#include "stats/tables/tab_percentiles.h"
#include "stats/cmd/line_checks.h"
#include "stats/stats_common.h"

namespace {

constexpr int PCT_MAX_POINTS = 1000;

// The requested points (in units of *scale) from the options; 0 or 198.
int32_t pctile_points(syn_block* b, std::vector<double>& pts, double* scale)
{
    // The buffer is opened to full size because the option reader writes straight into it, and is
    // then cut to the number of points found.
    pts.assign(PCT_MAX_POINTS, 0);
    const int np = syn_opt_reals(b, "percentiles", 1, pts.data(), PCT_MAX_POINTS, 0);
    if (np > 0) {
        pts.resize(static_cast<size_t>(np));
        *scale = 100;
        return 0;
    }
    // Reached only without percentiles(); when both are given, nquantiles() stays unread for the
    // leftover check. The default of 2 yields the single point 1 on scale 2, the median, and
    // nquantiles(4) yields 1, 2, 3 on scale 4, the quartiles.
    const int32_t q = syn_opt_int(b, "nquantiles", 1, 2);
    if (int32_t rc = syn_check_range("nquantiles", q, 2, 1001)) return rc;
    pts.resize(static_cast<size_t>(q - 1));
    for (int32_t j = 1; j < q; ++j) pts[static_cast<size_t>(j - 1)] = j;
    *scale = q;
    return 0;
}

int32_t pctile_check_order(const std::vector<double>& pts)
{
    for (size_t j = 0; j < pts.size(); ++j) {
        if (!(pts[j] > 0 && pts[j] < 100)) {
            out_set_level(OUT_ERROR);
            out_text("percentiles must be between 0 and 100\n");
            return 198;
        }
        // Equal neighbours pass, so 25 25 50 is accepted and 50 25 is refused.
        if (j > 0 && pts[j] < pts[j - 1]) {
            out_set_level(OUT_ERROR);
            out_text("percentiles() must be in ascending order\n");
            return 198;
        }
    }
    return 0;
}

// The sample's values (and weights), in observation order.
int32_t pctile_sample(const syn_block* b, uint32_t var, std::vector<double>& x, std::vector<double>& w,
                      stat_ksum& total)
{
    const int64_t first = std::max<int64_t>(1, b->in_first);
    const int64_t last = std::min<int64_t>(ds_N, b->in_last);
    const bool weighted = b->has_wexp && b->wt_kind != 0;
    // An empty range is no error here; x stays empty and the caller reports the lack of
    // observations.
    if (last < first) return 0;
    if (!weighted && !b->has_if) {
        // Every observation of the range: the pieces copy their nonmissing
        // values in place at once, then close up in piece order.
        const int64_t n = last - first + 1;
        constexpr int64_t grain = 1 << 16;
        x.resize(static_cast<size_t>(n));
        std::vector<int64_t> kept(static_cast<size_t>(par_slices(n, grain)));
        // A piece writes within its own stretch of x, and k never passes i, so the pieces need no
        // lock and the order of the values is kept. Missing values are MV_SYS or larger, so the
        // single comparison drops them.
        par_for(n, grain, [&](int64_t piece, int64_t lo, int64_t hi) {
            int64_t k = lo;
            for (int64_t i = lo; i < hi; ++i) {
                const double v = ds_get_num(ds_current, var, static_cast<uint32_t>(first + i));
                if (v < MV_SYS) x[static_cast<size_t>(k++)] = v;
            }
            kept[static_cast<size_t>(piece)] = k - lo;
        });
        // Piece p starts at p * grain. If the first piece keeps 65000 of its 65536 values, the
        // second is moved from 65536 down to 65000. Since at never exceeds lo, a move cannot
        // overwrite a later piece, but source and target can overlap, hence memmove.
        int64_t at = 0;
        for (size_t p = 0; p < kept.size(); ++p) {
            const int64_t lo = static_cast<int64_t>(p) * grain;
            if (at != lo) std::memmove(x.data() + at, x.data() + lo, static_cast<size_t>(kept[p]) * sizeof(double));
            at += kept[p];
        }
        x.resize(static_cast<size_t>(at));
        util_poll_tick();
        // A user break becomes a nonzero return code, which stops the caller before it computes
        // anything.
        return break_flag;
    }
    x.reserve(static_cast<size_t>(last - first + 1));
    uint8_t keep[EXPR_BLOCK_OBS];
    for (int64_t o = first; o <= last; o += EXPR_BLOCK_OBS) {
        const int32_t len = expr_block_length(o, last);
        // keep is filled only when there is a condition, which is why the test below looks at
        // has_if before it reads keep.
        if (b->has_if) util_if_true_block(b, o, len, keep);
        for (int32_t i = 0; i < len; ++i) {
            if (b->has_if && !keep[i]) continue;
            const auto obs = static_cast<uint32_t>(o + i);
            const double v = ds_get_num(ds_current, var, obs);
            if (v >= MV_SYS) continue;
            if (weighted) {
                double wt;
                // A positive code is an error and ends the command, a negative one skips the
                // observation. The value is stored after this test, so x and w stay the same
                // length.
                const int rc = stat_obs_weight(b, &wt, obs);
                if (rc > 0) return rc;
                if (rc < 0) continue;
                total.add(wt);
                w.push_back(wt);
            }
            x.push_back(v);
        }
        util_poll_tick();
        if (break_flag) return break_flag;
    }
    return 0;
}

int32_t pctile_run(syn_block* b)
{
    if (b->vl_n > 1) return err_rc(103);
    const auto var = static_cast<uint32_t>(b->vl_vr[0]);
    if (ds_is_string(ds_current->var.typ.p[var - 1])) return err_rc(109);
    if (b->has_wexp) syn_weight_assumed(b, SYN_WT_A);
    const bool weighted = b->has_wexp && b->wt_kind != 0;
    std::vector<double> pts;
    double scale = 100;
    if (int32_t rc = pctile_points(b, pts, &scale)) return rc;
    // Not read for weighted data, so altdef together with weights is left for the leftover check.
    const bool altdef = !weighted && syn_opt_onoff(b, "altdef", 3, 0) == 1;
    if (int32_t rc = syn_opts_leftover(b)) return rc;
    if (int32_t rc = pctile_check_order(pts)) return rc;

    std::vector<double> x, w;
    stat_ksum total;
    if (int32_t rc = pctile_sample(b, var, x, w, total)) return rc;
    // The old results are cleared only now, after the condition and weights have been evaluated,
    // so expressions on the line can still refer to them.
    stat_clear_rresults();
    const auto n = static_cast<int64_t>(x.size());
    if (n == 0) return err_note_no_obs();

    const int count = static_cast<int>(pts.size());
    if (weighted) {
        double W = total.total();
        // Frequency weights count observations, so their sum is brought back to a whole number.
        if (b->wt_kind == SYN_WT_F) W = num_round(W, 1);
        // Value and weight are sorted as pairs so that each weight stays with its value, then
        // written back to the two arrays the routine takes.
        std::vector<std::pair<double, double>> xw(x.size());
        for (size_t i = 0; i < x.size(); ++i) xw[i] = {x[i], w[i]};
        std::sort(xw.begin(), xw.end(), [](const auto& a, const auto& c) { return a.first < c.first; });
        for (size_t i = 0; i < x.size(); ++i) {
            x[i] = xw[i].first;
            w[i] = xw[i].second;
        }
        stat_percentiles_sorted(x.data(), w.data(), n, false, count, scale, W, pts.data());
    } else if (int32_t rc = stat_percentiles_select(x.data(), n, altdef, count, scale, pts.data())) {
        return rc;
    }
    char name[16];
    for (int j = 0; j < count; ++j) {
        std::snprintf(name, sizeof name, "r%d", j + 1);
        if (int32_t rc = res_r_post_scalar(name, RES_ORDINARY, pts[static_cast<size_t>(j)])) return rc;
        // The bound keeps j + 1 inside the slot array; slot 0 is not written, and percentiles
        // beyond the last slot are found in r() alone.
        if (j < RES_LEGACY_SLOTS - 1) res_legacy_slots[j + 1] = pts[static_cast<size_t>(j)];
    }
    return 0;
}

}  // namespace

int32_t cmd__pctile(cmd_ctx& ctx)
{
    syn_block* b = &ctx.syn;
    static constexpr syn_cmd_spec spec{
        .tsops = 3,
        .factor_vars = 3,
        .varlist = SYN_REQUIRED,
        .weights = SYN_OPTIONAL,
        .options = SYN_OPTIONAL,
        .weight_kinds = SYN_WT_A | SYN_WT_F | SYN_WT_P | SYN_WT_I,
    };
    if (int32_t rc = syn_parse_as(&ctx.cur, b, spec)) return rc;
    const int32_t rc = pctile_run(b);
    // Some percentiles may already be posted when a later one fails, so the partial set is
    // removed.
    if (rc) stat_clear_rresults();
    return rc;
}
