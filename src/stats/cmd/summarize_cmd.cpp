#include "stats/cmd/summarize_cmd.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "core/errors.h"
#include "core/events.h"
#include "core/missing.h"
#include "core/output.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "interp/exec/by.h"
#include "interp/exec/cmd_ctx.h"
#include "interp/expr/expr.h"
#include "interp/expr/expr_block.h"
#include "interp/syntax/obs_values.h"
#include "interp/syntax/options.h"
#include "interp/syntax/syn_cmd_spec.h"
#include "interp/syntax/syntax.h"
#include "interp/syntax/tsops.h"
#include "interp/syntax/weights.h"
#include "matrix/fv/fv_cols.h"
#include "matrix/fv/fv_stripe.h"
#include "matrix/fv/fv_toc.h"
#include "matrix/fv/fv_varlist.h"
#include "matrix/cmd/opts/opts_table.h"
#include "matrix/stripes/stripes_rowlabel.h"
#include "matrix/stripes/stripes.h"
#include "stats/stats_common.h"
#include "stats/tables/tab_summarize.h"

namespace {

// The row labels of the table, from a stripe of the varlist's columns: a
// term whose first row is hidden (a base level) has its term line printed
// on its first shown row.
struct summ_label_state {
    ms_stripe* s = nullptr;
    ms_disp_opts o;
    ms_table_opts t;
    ms_einfo e;
    int32_t owed = -1;  // the name record of a term whose term line is still to come
    summ_label_state() { ms_einfo_init(&e); }
    ~summ_label_state()
    {
        if (s) ms_free(s);
    }
    summ_label_state(const summ_label_state&) = delete;
    summ_label_state& operator=(const summ_label_state&) = delete;

    bool shown(int32_t k, const char** status)
    {
        ms_einfo_reset(&e);
        if (ms_elem_describe(&e, &t, &o, s, 0, k) != 0) {
            ms_einfo_reset(&e);
            e.first = 1;
            e.term.push_back("?");
            return true;
        }
        const ms_elem* el = ms_elem_at(s, k);
        const int32_t rec = el ? el->namerec : -1;
        if (!ms_einfo_shown(&e, &t)) {
            if (e.first && !e.single) owed = rec;
            return false;
        }
        if (owed == rec) e.first = 1;
        owed = -1;
        *status = e.base ? "(base)" : e.empty ? "(empty)" : e.omitted ? "(omitted)" : nullptr;
        return true;
    }
};

// The display options: the table options and the label options of the
// summary mode.
int32_t read_display_opts(syn_block* b, stat_summ_opts* o, summ_label_state* st)
{
    if (int32_t rc = ms_table_parse_opts(b, &st->t, 1, 0)) return rc;
    if (int32_t rc = ms_disp_parse_opts(b, &st->o, 1, 1)) return rc;
    o->nocommas = st->o.nocommas != 0;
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

// The stripe of a plain varlist: each element's variable with its
// time-series operators.
int32_t summ_plain_stripe(const syn_block* b, ms_stripe* s)
{
    for (int32_t k = 0; k < b->vl_n; ++k) {
        const bool op = b->ts_n && b->vl_rcp && b->vl_rcp[k].op;
        const int32_t v = op ? b->vl_rcp[k].var : b->vl_vr[k];
        const char* name = ds_nam + static_cast<size_t>(v - 1) * DS_NAME_SIZE;
        std::string optext;
        if (op) {
            const std::string text = syn_tsvar_text(b->vl_rcp[k].op, v);
            const size_t dot = text.rfind('.');
            if (dot != std::string::npos) optext = text.substr(0, dot);
        }
        if (int32_t rc = ms_append(s, nullptr, 0, optext.c_str(), name)) return rc;
    }
    return 0;
}

// The rows of the expanded factor-variable columns: indicators and
// products read from the store's cells, or, under time-series operators,
// through the table's values.
std::vector<stat_summ_row> summ_fv_rows(const syn_block* b)
{
    const fvl::fv_toc* t = fvl::fv_varlist_table(b);
    std::vector<stat_summ_row> rows(static_cast<size_t>(t->ncols));
    for (int32_t k = 0; k < t->ncols; ++k) {
        stat_summ_row& r = rows[static_cast<size_t>(k)];
        const fvl::fv_col* c = t->cols[k];
        char name[512];
        if (fvl::fv_term_text(t, k, name, sizeof name, 1, 0) != 0) fvl::fv_varlist_name(b, k, name, sizeof name);
        r.text = name;
        auto col = std::make_shared<stat_summ_fvcol>();
        col->zero = c->omitted && !t->keep_omitted;
        bool direct = true;
        auto add_svar = [&](const fvl::fv_svar* v) {
            if (v->has_op || v->var <= 0) direct = false;
            else col->svars.push_back(static_cast<uint32_t>(v->var));
        };
        auto add_fvar = [&](const fvl::fv_fvar* f, int32_t level) {
            if (f->has_op || f->var <= 0) direct = false;
            else {
                col->fvars.push_back(static_cast<uint32_t>(f->var));
                col->levels.push_back(level);
            }
        };
        int32_t var = 0;
        switch (c->term->kind) {
        case fvl::FVT_VAR: {
            const auto* v = static_cast<const fvl::fv_svar*>(c->term->rec);
            add_svar(v);
            var = v->typed_var;
            break;
        }
        case fvl::FVT_FACTOR: {
            const auto* f = static_cast<const fvl::fv_fvar*>(c->term->rec);
            add_fvar(f, f->levels[c->level]);
            var = f->typed_var;
            break;
        }
        case fvl::FVT_INTER: {
            const auto* it = static_cast<const fvl::fv_iterm*>(c->term->rec);
            for (int32_t j = 0; j < it->nfvars; ++j) add_fvar(it->fvars[j], it->cell_levels[8 * c->level + j]);
            for (int32_t j = 0; j < it->nsvars; ++j) add_svar(it->svars[j]);
            if (it->nlvars > 0) direct = false;
            var = it->nfvars ? it->fvars[0]->typed_var : it->nsvars ? it->svars[0]->typed_var : 0;
            break;
        }
        default: direct = false; break;
        }
        r.var = var > 0 ? var : fvl::fv_varlist_varindex(b, k);
        if (r.var <= 0) r.var = 1;
        r.operated = true;
        if (direct) {
            r.fv = col;
            r.values = [col](int64_t first, int32_t count, const uint8_t*, double* out) {
                stat_summ_fvcol_block(*col, first, count, out);
            };
        } else {
            r.values = [b, k](int64_t first, int32_t count, const uint8_t* keep, double* out) {
                for (int32_t i = 0; i < count; ++i)
                    if (!keep || keep[i]) out[i] = fvl::fv_varlist_value_ts(b, k, first + i);
            };
        }
    }
    return rows;
}

// The rows of the parsed varlist; an operated one reads its values through
// the parse's time-series operators.
std::vector<stat_summ_row> summ_rows(const syn_block* b)
{
    if (b->fv_mark) return summ_fv_rows(b);
    std::vector<stat_summ_row> rows(static_cast<size_t>(b->vl_n));
    for (int32_t k = 0; k < b->vl_n; ++k) {
        stat_summ_row& r = rows[static_cast<size_t>(k)];
        r.operated = b->ts_n && b->vl_rcp && b->vl_rcp[k].op;
        r.var = r.operated ? b->vl_rcp[k].var : b->vl_vr[k];
        r.text = var_col_text(var_cols_of(b), k);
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
        .factor_vars = 1,
        .varlist = SYN_OPTIONAL,
        .weights = SYN_OPTIONAL,
        .by = SYN_OPTIONAL,
        .options = SYN_OPTIONAL,
        .weight_kinds = SYN_WT_A | SYN_WT_F | SYN_WT_I,
    };
    if (int32_t rc = syn_parse_as(&ctx.cur, b, line_spec)) return rc;
    struct tables_freed {
        syn_block* b;
        ~tables_freed() { fvl::fv_free_level(b, 0); }
    } freed{b};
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
    summ_label_state labels;
    if (!detail)
        if (int32_t rc = read_display_opts(b, &o, &labels)) return rc;
    if (int32_t rc = syn_opts_leftover(b)) return rc;
    // Without a varlist the parser has listed every variable (but the
    // estimation-sample marker) already.
    if (detail && b->has_wexp && b->wt_kind == SYN_WT_I) return err_not_allowed("iweights");
    if (fvl::fv_varlist_has_fvops(b)) {
        if (int32_t rc = fvl::fv_mode_init(b, 1)) return rc;
        if (int32_t rc = fvl::fv_varlist_sample(b, 0, 0)) return rc;
        if (int32_t rc = fvl::fv_varlist_expand_terms(b)) return rc;
    } else {
        b->fv_mark = 0;
    }
    // Under by, a plain varlist's table is the same for every group: the
    // command runs the groups itself. Factor variables find their levels
    // in each group's sample, so each group parses them again.
    by_groups* groups = b->fv_mark ? nullptr : ctx.groups;
    stat_summ_labels hooks;
    if (!detail && !o.meanonly) {
        const int32_t k = b->fv_mark ? fvl::fv_varlist_count(b) : b->vl_n;
        labels.s = ms_new("", 10, std::max<int32_t>(k, 1));
        if (!labels.s) return 950;
        int32_t rc = b->fv_mark ? fvl::fv_varlist_to_stripe(b, labels.s, nullptr, 0, k, 0, 1) : summ_plain_stripe(b, labels.s);
        if (!rc && b->fv_mark) rc = ms_finish(labels.s);
        if (rc) return rc;
        hooks.shown = [&labels](int32_t row, const char** status) { return labels.shown(row, status); };
        hooks.label = [&labels](int32_t) { ms_einfo_display(&labels.e, &labels.t, &labels.o); };
        o.labels = &hooks;
    }

    const std::vector<stat_summ_row> rows = summ_rows(b);
    stat_summ_sample s;
    s.weighted = b->has_wexp && b->wt_kind != 0;
    s.kind = b->wt_kind;
    int32_t rc;
    // Groups whose tables are not shown need only their sums: the last
    // group's results are posted once, the same as each group posting its
    // own in turn. The prefix still steps the groups (their headers, Break).
    const bool unshown = o.meanonly || !stat_output_shown();
    const bool plain_rows = std::none_of(rows.begin(), rows.end(), [](const stat_summ_row& r) { return r.operated; });
    if (groups && !detail && unshown && plain_rows) {
        stat_summ_quiet_groups quiet(rows, o.meanonly);
        groups->data_fixed = true;
        if (!b->has_if && !s.weighted) {
            // Each group's sample is its range: the groups are taken many
            // at a time.
            constexpr int64_t MANY_OBS = int64_t{1} << 14;
            int64_t first = std::max<int64_t>(1, b->in_first);
            const int64_t end = std::max(first - 1, std::min<int64_t>(ds_N, b->in_last));
            const int64_t* ends = &end;
            size_t count = 1;
            do {
                rc = quiet.add_group_ends(first, ends, count);
                first = ends[count - 1] + 1;
            } while (groups->next_ends(&rc, MANY_OBS, &ends, &count));
            const int32_t post_rc = quiet.post();
            return rc ? rc : post_rc;
        }
        do {
            s.first = std::max<int64_t>(1, b->in_first);
            s.last = std::min<int64_t>(ds_N, b->in_last);
            s.keep.clear();
            s.weight.clear();
            rc = table_sample(b, &s);
            if (!rc) rc = quiet.add_group(s);
        } while (groups->next(&rc));
        const int32_t post_rc = quiet.post();
        return rc ? rc : post_rc;
    }
    do {
        s.first = std::max<int64_t>(1, b->in_first);
        s.last = std::min<int64_t>(ds_N, b->in_last);
        s.keep.clear();
        s.weight.clear();
        labels.owed = -1;
        rc = detail ? detail_sample(b, &s) : table_sample(b, &s);
        if (!rc) rc = detail ? stat_summarize_detail(rows, s, o.format) : stat_summarize_table(rows, s, o);
    } while (groups && groups->next(&rc));
    return rc;
}
