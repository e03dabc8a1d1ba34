#include "stats/cmd/summarize_cmd.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/errors.h"
#include "core/events.h"
#include "core/missing.h"
#include "core/output.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "interp/cmd_ctx.h"
#include "interp/expr.h"
#include "interp/expr_block.h"
#include "interp/options.h"
#include "interp/syn_cmd_spec.h"
#include "interp/syntax.h"
#include "interp/tsops.h"
#include "interp/weights.h"
#include "stats/stats_common.h"
#include "stats/summarize.h"

namespace {

// The display options of the plain table. Its rows are plain variables, so
// only nocommas changes what is shown; the others are read so that a line
// written for factor-variable rows is accepted.
int32_t read_display_opts(syn_block* b, stat_summ_opts* o)
{
    static const struct {
        const char* name;
        int min;
    } ignored[] = {{"vsquish", 7}, {"allbaselevels", 13}, {"baselevels", 10}, {"emptycells", 10}, {"omitted", 7},
                   {"lstretch", 8}, {"ci", 2},           {"pvalues", 7},     {"fvlabel", 7}};
    for (const auto& s : ignored) syn_opt_onoff(b, s.name, s.min, 0);
    const bool coeflegend = syn_opt_onoff(b, "coeflegend", 10, 0) == 1;
    const bool selegend = syn_opt_onoff(b, "selegend", 8, 0) == 1;
    o->nocommas = syn_opt_onoff(b, "commas", 6, 1) == 0;
    syn_opt_int(b, "fvwrap", 6, 0);
    char word[64];
    syn_opt_string(b, "fvwrapon", 8, word, sizeof word);
    if (coeflegend && selegend) {
        out_error("only one of coeflegend or selegend is allowed\n");
        return 198;
    }
    return 0;
}

// A weight of a kept observation: 402 when negative (but for importance
// weights), 401 when a frequency weight is not whole; else 0.
int32_t check_weight(double w, int kind)
{
    if (w >= MV_SYS) return 0;
    if (kind != SYN_WT_I && w < 0) return err_rc(402);
    if (kind == SYN_WT_F && w != std::floor(w)) return err_rc(401);
    return 0;
}

// The table's sample, block by block: the if-condition, then the weights
// (of the whole block when it can be evaluated so, else of its kept
// observations).
int32_t table_sample(const syn_block* b, stat_summ_sample* s)
{
    const int64_t n = std::max<int64_t>(0, s->last - s->first + 1);
    if (b->has_if) s->keep.resize(static_cast<size_t>(n));
    if (s->weighted) s->weight.resize(static_cast<size_t>(n));
    const bool block_w = s->weighted && expr_block_eligible(b->wepgm);
    for (int64_t o = s->first; o <= s->last; o += EXPR_BLOCK_OBS) {
        const int32_t len = expr_block_length(o, s->last);
        const auto at = static_cast<size_t>(o - s->first);
        if (b->has_if) util_if_true_block(b, o, len, s->keep.data() + at);
        if (s->weighted) {
            double* w = s->weight.data() + at;
            if (block_w) expr_eval_block(b, b->wepgm, o, len, w);
            for (int32_t i = 0; i < len; ++i) {
                if (b->has_if && !s->keep[at + static_cast<size_t>(i)]) continue;
                if (!block_w) w[i] = expr_eval_num(b, b->wepgm, o + i);
                if (int32_t rc = check_weight(w[i], s->kind)) return rc;
            }
        }
        util_poll_tick();
        if (break_flag) return break_flag;
    }
    return 0;
}

// The detail display's sample: the if-condition over the whole range, then
// the weights of the kept observations (block by block when all are kept).
int32_t detail_sample(const syn_block* b, stat_summ_sample* s)
{
    const int64_t n = std::max<int64_t>(0, s->last - s->first + 1);
    bool all = true;
    if (b->has_if && n > 0) {
        s->keep.resize(static_cast<size_t>(n));
        for (int64_t o = s->first; o <= s->last; o += EXPR_BLOCK_OBS) {
            const int32_t len = expr_block_length(o, s->last);
            uint8_t* t = s->keep.data() + (o - s->first);
            util_if_true_block(b, o, len, t);
            for (int32_t i = 0; i < len; ++i) all = all && t[i];
            util_poll_tick();
            if (break_flag) return break_flag;
        }
        if (all) s->keep.clear();
    }
    if (!s->weighted) return 0;
    s->weight.resize(static_cast<size_t>(n));
    if (s->keep.empty() && expr_block_eligible(b->wepgm)) {
        for (int64_t o = s->first; o <= s->last; o += EXPR_BLOCK_OBS) {
            const int32_t len = expr_block_length(o, s->last);
            double* w = s->weight.data() + (o - s->first);
            expr_eval_block(b, b->wepgm, o, len, w);
            for (int32_t i = 0; i < len; ++i)
                if (int32_t rc = check_weight(w[i], s->kind)) return rc;
            util_poll_tick();
            if (break_flag) return break_flag;
        }
        return 0;
    }
    int64_t counted = 0;
    for (int64_t i = 0; i < n; ++i) {
        if (!s->keep.empty() && !s->keep[static_cast<size_t>(i)]) continue;
        double& w = s->weight[static_cast<size_t>(i)];
        w = expr_eval_num(b, b->wepgm, s->first + i);
        if (int32_t rc = check_weight(w, s->kind)) return rc;
        if (++counted % EXPR_BLOCK_OBS == 0) {
            util_poll_tick();
            if (break_flag) return break_flag;
        }
    }
    util_poll_tick();
    return break_flag;
}

// The rows of the parsed varlist; an operated one reads its values through
// the parse's time-series operators.
std::vector<stat_summ_row> summ_rows(const syn_block* b)
{
    std::vector<stat_summ_row> rows(static_cast<size_t>(b->vl_n));
    for (int32_t k = 0; k < b->vl_n; ++k) {
        stat_summ_row& r = rows[static_cast<size_t>(k)];
        r.operated = b->ts_n && b->vl_rcp && b->vl_rcp[k].op;
        r.var = r.operated ? b->vl_rcp[k].var : b->vl_vr[k];
        r.text = stat_elem_text(b, k);
        if (r.operated)
            r.values = [b, k](int64_t first, int32_t count, const uint8_t* keep, double* out) {
                for (int32_t i = 0; i < count; ++i)
                    if (!keep || keep[i]) out[i] = syn_var_value(b, k, first + i);
            };
    }
    return rows;
}

}  // namespace

int32_t cmd_summarize(cmd_ctx& ctx)
{
    syn_block* b = &ctx.syn;
    static constexpr syn_cmd_spec line_spec{
        .tsops = 0,
        .factor_vars = 3,
        .varlist = SYN_OPTIONAL,
        .weights = SYN_OPTIONAL,
        .by = SYN_OPTIONAL,
        .options = SYN_OPTIONAL,
        .weight_kinds = SYN_WT_A | SYN_WT_F | SYN_WT_I,
    };
    if (int32_t rc = syn_parse_as(&ctx.cur, b, line_spec)) return rc;
    stat_summ_opts o;
    o.format = syn_opt_onoff(b, "format", 1, 0) == 1;
    o.separator = syn_opt_int(b, "separator", 3, 5);
    if (b->has_wexp) syn_weight_assumed(b, SYN_WT_A);
    const bool detail = syn_opt_onoff(b, "detail", 1, 0) == 1;
    o.meanonly = syn_opt_onoff(b, "meanonly", 4, 0) == 1;
    if (detail && o.meanonly) {
        out_error("only one of meanonly or detail may be specified\n");
        return 198;
    }
    if (!detail)
        if (int32_t rc = read_display_opts(b, &o)) return rc;
    if (int32_t rc = syn_opts_leftover(b)) return rc;
    if (!b->has_vl || b->vl_n == 0) {
        // Every variable.
        if (b->vl_cap < static_cast<int32_t>(ds_K)) return 0;
        for (uint32_t v = 1; v <= ds_K; ++v) {
            b->vl_vr[v - 1] = static_cast<int32_t>(v);
            if (b->vl_rcp) b->vl_rcp[v - 1] = {nullptr, static_cast<int32_t>(v)};
        }
        b->vl_n = static_cast<int32_t>(ds_K);
    }
    if (detail && b->has_wexp && b->wt_kind == SYN_WT_I) return err_not_allowed("iweights");

    stat_summ_sample s;
    s.first = std::max<int64_t>(1, b->in_first);
    s.last = std::min<int64_t>(ds_N, b->in_last);
    s.weighted = b->has_wexp && b->wt_kind != 0;
    s.kind = b->wt_kind;
    if (int32_t rc = detail ? detail_sample(b, &s) : table_sample(b, &s)) return rc;
    const std::vector<stat_summ_row> rows = summ_rows(b);
    return detail ? stat_summarize_detail(rows, s, o.format) : stat_summarize_table(rows, s, o);
}
