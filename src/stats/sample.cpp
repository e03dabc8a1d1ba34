#include "stats/sample.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "core/errors.h"
#include "core/par.h"
#include "core/events.h"
#include "core/missing.h"
#include "core/temp_names.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "data/store_blocks.h"
#include "interp/expr/expr.h"
#include "interp/expr/expr_block.h"
#include "interp/syntax/obs_values.h"
#include "interp/syntax/syntax.h"
#include "stats/stats_common.h"

namespace {

// A new temporary variable of the type; its number, or 0 when it cannot be
// made.
int32_t temp_var(uint16_t type)
{
    char name[DS_NAME_SIZE];
    util_tempname_new(name);
    if (ds_add_var(ds_current, type, name, type == ST_DOUBLE ? "%10.0g" : "%8.0g")) return 0;
    return static_cast<int32_t>(ds_K);
}

bool present(int32_t v, uint32_t o)
{
    if (v <= 0) return true;
    if (!ds_is_numeric(ds_typ[v - 1])) {  // str# or strL: non-empty
        char first[2];
        ds_get_str_n(ds_current, static_cast<uint32_t>(v), o, first, 1);
        return first[0] != 0;
    }
    return ds_get_num(ds_current, static_cast<uint32_t>(v), o) < MV_SYS;
}

// The marking without weights a block of observations at a time: the
// range and a condition the block evaluator takes over the block, then each
// record's variables; the same marker as the observation loop gives.
int32_t mark_by_blocks(const obs_select& sel, const var_cols& c, uint32_t marker, int32_t extra1, int32_t must,
                       int32_t extra2, int64_t* count)
{
    const int64_t N = ds_N;
    const int32_t nv = c.n;
    bool any_ops = false;
    for (int32_t k = 0; k < nv; ++k) any_ops = any_ops || var_col_operated(c, k);
    // The numeric cells that must be present, read from each record by
    // their offsets (the plain varlist and the numeric extras); string
    // extras are tested by present.
    struct cellref {
        int32_t off;
        uint16_t type;
    };
    std::vector<cellref> cells;
    const dsadf* ds = ds_current;
    auto add_cell = [&](int32_t v) { cells.push_back({ds_var_offset(ds, static_cast<uint32_t>(v)), ds_var_type(ds, static_cast<uint32_t>(v))}); };
    if (!any_ops)
        for (int32_t k = 0; k < nv; ++k) add_cell(c.var[k]);
    int32_t text_extra[3] = {0, 0, 0};
    int32_t ntext = 0;
    for (const int32_t v : {extra1, must, extra2}) {
        if (v <= 0) continue;
        if (ds_is_numeric(ds_typ[v - 1])) add_cell(v);
        else text_extra[ntext++] = v;
    }
    const uint64_t stride = ds_record_stride(ds);
    // One block: its marker cells, the number marked. This and the loop
    // over the pieces are aligned to a cache line, so that their speed does
    // not move with the size of the code linked before them.
    auto block = [&](int64_t o0, int32_t cnt) __attribute__((aligned(64))) -> int64_t {
        uint8_t in[EXPR_BLOCK_OBS], cond[EXPR_BLOCK_OBS];
        double vals[EXPR_BLOCK_OBS];
        for (int32_t i = 0; i < cnt; ++i) in[i] = o0 + i >= sel.first && o0 + i <= sel.last;
        if (sel.has_cond()) {
            obs_cond_block(sel, o0, cnt, cond);
            for (int32_t i = 0; i < cnt; ++i) in[i] &= cond[i] != 0;
        }
        // Each record's cells are tested together, as they lie in memory
        // (a block within one segment steps from record to record);
        // operated elements read their own observations.
        const char* run = ds_record_run(ds, static_cast<uint32_t>(o0), cnt);
        for (int32_t i = 0; i < cnt; ++i) {
            const auto o = static_cast<uint32_t>(o0 + i);
            bool ok = in[i] != 0;
            if (any_ops)
                for (int32_t k = 0; ok && k < nv; ++k) ok = var_col_value(c, k, o) < MV_SYS;
            if (ok) {
                const char* rec = run ? run + stride * static_cast<uint64_t>(i) : ds_record_ptr(ds, o);
                for (const cellref& cr : cells) {
                    const char* cell = rec + cr.off;
                    double x;
                    if (cr.type == ST_DOUBLE) std::memcpy(&x, cell, sizeof x);
                    else x = ds_cell_decode_num(cr.type, cell);
                    ok = ok && x < MV_SYS;
                }
            }
            for (int32_t j = 0; ok && j < ntext; ++j) ok = present(text_extra[j], o);
            in[i] = ok;
        }
        int64_t m = 0;
        for (int32_t i = 0; i < cnt; ++i) {
            vals[i] = in[i];
            m += in[i];
        }
        ds_set_num_block(ds_current, marker, static_cast<uint32_t>(o0), cnt, vals, nullptr);
        return m;
    };
    int64_t n = 0;
    // Without a condition, operators or text the blocks only read cells and
    // write their own observations' markers: pieces of them run in
    // parallel (the count is a sum of integers, the same in any order).
    if (!sel.has_cond() && !any_ops && ntext == 0) {
        const int64_t grain = int64_t{EXPR_BLOCK_OBS} * 64;
        std::vector<int64_t> counts(static_cast<size_t>(par_slices(N, grain)), 0);
        par_for(N, grain, [&](int64_t piece, int64_t lo, int64_t hi) __attribute__((aligned(64))) {
            int64_t m = 0;
            for (int64_t o0 = lo + 1; o0 <= hi; o0 += EXPR_BLOCK_OBS) m += block(o0, expr_block_length(o0, hi));
            counts[static_cast<size_t>(piece)] = m;
        });
        util_poll_events();
        if (break_flag) return break_flag;
        for (const int64_t m : counts) n += m;
        *count = n;
        return 0;
    }
    for (int64_t o0 = 1; o0 <= N; o0 += EXPR_BLOCK_OBS) {
        const int32_t cnt = expr_block_length(o0, N);
        poll_counter += cnt;
        if (poll_counter >= poll_every_fast) {
            util_poll_events();
            if (break_flag) return break_flag;
        }
        n += block(o0, cnt);
    }
    *count = n;
    return 0;
}

// The marking with weights that the engine checks (so that it refuses
// nothing here), a block of observations at a time when the condition and
// the weight expression take the block evaluator: the same marker, outcome
// and weight variables, count and weight sum as the observation loop gives.
int32_t mark_weighted_by_blocks(const obs_select& sel, const var_cols& c, const est_sample_req& r,
                                const est_sample& s, int64_t* count, double* sum)
{
    const int64_t N = ds_N;
    const auto marker = static_cast<uint32_t>(s.marker);
    int64_t n = 0;
    double sumw = 0;
    alignas(64) uint8_t in[EXPR_BLOCK_OBS], cond[EXPR_BLOCK_OBS];
    alignas(64) double w[EXPR_BLOCK_OBS], mark[EXPR_BLOCK_OBS], outcome[EXPR_BLOCK_OBS], weight[EXPR_BLOCK_OBS];
    for (int64_t o0 = 1; o0 <= N; o0 += EXPR_BLOCK_OBS) {
        const int32_t cnt = expr_block_length(o0, N);
        poll_counter += cnt;
        if (poll_counter >= poll_every_fast) {
            util_poll_events();
            if (break_flag) return break_flag;
        }
        for (int32_t i = 0; i < cnt; ++i) in[i] = o0 + i >= sel.first && o0 + i <= sel.last;
        if (sel.has_cond()) {
            obs_cond_block(sel, o0, cnt, cond);
            for (int32_t i = 0; i < cnt; ++i) in[i] &= cond[i] != 0;
        }
        obs_eval_block(sel, sel.weight, o0, cnt, w);
        for (int32_t i = 0; i < cnt; ++i) {
            const auto o = static_cast<uint32_t>(o0 + i);
            bool ok = in[i] != 0 && w[i] < MV_SYS && w[i] != 0;
            for (int32_t k = 0; ok && k < c.n; ++k) ok = var_col_value(c, k, o) < MV_SYS;
            ok = ok && present(r.extra1, o) && present(r.must, o) && present(r.extra2, o);
            mark[i] = ok ? 1 : 0;
            outcome[i] = ok ? ((c.n > 0 && var_col_value(c, 0, o) != 0) ? 2 : 1) : 0;
            weight[i] = ok ? w[i] : 0;
            if (ok) {
                ++n;
                sumw += w[i];
            }
        }
        const auto first = static_cast<uint32_t>(o0);
        ds_set_num_block(ds_current, marker, first, cnt, mark, nullptr);
        ds_set_num_block(ds_current, static_cast<uint32_t>(s.outcome), first, cnt, outcome, nullptr);
        ds_set_num_block(ds_current, static_cast<uint32_t>(s.weight), first, cnt, weight, nullptr);
    }
    *count = n;
    *sum = sumw;
    return 0;
}

}  // namespace

int32_t est_mark_sample(const obs_select& sel, const var_cols& c, const est_sample_req& r, est_sample& s)
{
    s = est_sample{};
    s.cols = c;
    s.first = sel.first;
    s.last = sel.last;
    s.marker = r.reuse;
    if (s.marker <= 0 || s.marker > static_cast<int32_t>(ds_K)) {
        s.marker = temp_var(ST_BYTE);
        if (!s.marker) return err_rc(900);
    }
    if (r.work_vars) {
        s.outcome = temp_var(ST_BYTE);
        s.weight = temp_var(ST_DOUBLE);
        if (!s.outcome || !s.weight) return err_rc(900);
    }
    const bool weighted = sel.has_weight() && sel.wt_kind != 0;
    s.wt_kind = weighted ? sel.wt_kind : 0;
    s.wt_given = sel.wt_given;
    const bool iw = sel.wt_kind == SYN_WT_I;
    const auto marker = static_cast<uint32_t>(s.marker);
    int64_t n = 0;
    double sumw = 0;
    if (r.defer_mark && !weighted && !r.work_vars && !sel.has_cond() && r.extra1 <= 0 && r.must <= 0 &&
        r.extra2 <= 0) {
        std::vector<double> zeros(EXPR_BLOCK_OBS, 0.0);
        const int64_t N = ds_N;
        for (int64_t o0 = 1; o0 <= N; o0 += EXPR_BLOCK_OBS) {
            const int32_t cnt = expr_block_length(o0, N);
            if (o0 + cnt - 1 < sel.first || o0 > sel.last) {
                ds_set_num_block(ds_current, marker, static_cast<uint32_t>(o0), cnt, zeros.data(), nullptr);
            } else if (o0 < sel.first || o0 + cnt - 1 > sel.last) {
                for (int32_t i = 0; i < cnt; ++i)
                    if (o0 + i < sel.first || o0 + i > sel.last) ds_set_num(ds_current, marker, static_cast<uint32_t>(o0 + i), 0);
            }
        }
        s.mark_pending = true;
        return 0;
    }
    if (!weighted && !r.work_vars && (!sel.has_cond() || expr_block_eligible(sel.cond))) {
        if (int32_t rc = mark_by_blocks(sel, c, marker, r.extra1, r.must, r.extra2, &n)) return rc;
        s.n = n;
        if (r.allow_empty) return 0;
        if (n == 0) return stat_no_obs();
        if (n == 1) return err_rc(2001);
        return 0;
    }
    if (weighted && r.work_vars && r.engine_checks_weights && expr_block_eligible(sel.weight) &&
        (!sel.has_cond() || expr_block_eligible(sel.cond))) {
        if (int32_t rc = mark_weighted_by_blocks(sel, c, r, s, &n, &sumw)) return rc;
        s.n = n;
        if (r.allow_empty) return 0;
        if (iw) return sumw > 0 ? 0 : stat_no_obs();
        if (n == 0) return stat_no_obs();
        if (n == 1) return err_rc(2001);
        return 0;
    }
    for (uint32_t o = 1; o <= ds_N; ++o) {
        util_poll_tick();
        if (break_flag) return break_flag;
        bool in = o >= static_cast<uint32_t>(sel.first) && static_cast<int64_t>(o) <= sel.last &&
                  obs_meets_cond(sel, o);
        double w = 0;
        if (in && weighted) {
            w = obs_eval(sel, sel.weight, o);
            if (r.engine_checks_weights) {
                if (!(w < MV_SYS) || w == 0) in = false;
            } else {
                if (sel.wt_kind == SYN_WT_F && w < MV_SYS && w > 0 && w != std::floor(w)) return err_rc(401);
                if (!(w < MV_SYS) || (iw ? w == 0 : w <= 0)) in = false;
            }
        }
        for (int32_t k = 0; in && k < c.n; ++k) in = var_col_value(c, k, o) < MV_SYS;
        in = in && present(r.extra1, o) && present(r.must, o) && present(r.extra2, o);
        ds_set_num(ds_current, marker, o, in ? 1 : 0);
        if (r.work_vars) {
            double outcome = 0;
            if (in) outcome = (c.n > 0 && var_col_value(c, 0, o) != 0) ? 2 : 1;
            ds_set_num(ds_current, static_cast<uint32_t>(s.outcome), o, outcome);
            ds_set_num(ds_current, static_cast<uint32_t>(s.weight), o, in ? (weighted ? w : 1) : 0);
        }
        if (in) {
            ++n;
            sumw += weighted ? w : 1;
        }
    }
    s.n = n;
    if (r.allow_empty) return 0;
    if (iw) return sumw > 0 ? 0 : stat_no_obs();
    if (n == 0) return stat_no_obs();
    if (n == 1) return err_rc(2001);
    return 0;
}
