// _manova: the multivariate analysis of variance of several dependent
// variables on a term list, or the replay of the last one. The line is read
// here ("depvars = terms [if] [in] [weight] [, noconstant]", or nothing but
// if, in and weights for a replay), the sample marked, and the fit handed
// the sample as values.
#include "stats/cmd/manova_cmd.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/events.h"
#include "core/mem_alloc.h"
#include "core/output.h"
#include "core/tokenizer.h"
#include "data/dataset.h"
#include "interp/exec/cmd_ctx.h"
#include "interp/expr/est_results.h"
#include "interp/syntax/options.h"
#include "interp/syntax/syn_cmd_spec.h"
#include "interp/syntax/syntax.h"
#include "interp/syntax/varlist.h"
#include "interp/syntax/weights.h"
#include "matrix/est/est_book.h"
#include "matrix/fv/fv_varlist.h"
#include "stats/cmd/sample_cols.h"
#include "stats/cmd/weight_text.h"
#include "stats/likelihood/ml_common.h"
#include "stats/manova/manova_fit.h"
#include "stats/manova/manova_table.h"
#include "stats/moments.h"
#include "stats/stats_common.h"

namespace {

// The line the fit parses lives until the command ends: the parse keeps
// pointers into it for the options.
std::string mc_line;

bool mc_is_equals(const char* w) { return std::strcmp(w, "=") == 0 || std::strcmp(w, ":") == 0; }

int32_t mc_no_depvar() { return out_error_rc("at least one dependent variable required\n", 198); }

// The replay: the saved model of the last fit, the rest of the line parsed
// for if, in and weights (ignored) and refused options.
int32_t mc_replay(tok_cursor* cur, syn_block* b, mv_zmanova_model* m)
{
    if (est_type_code() != MV_ZMANOVA_TYPE) return err_rc(301);
    if (!mv_zmanova_clone(nullptr, m)) return err_rc(909);
    static constexpr syn_cmd_spec spec{
        .factor_vars = 3,
        .range = SYN_OPTIONAL,
        .cond = SYN_OPTIONAL,
        .varlist = SYN_REFUSED,
        .weights = SYN_OPTIONAL,
        .by = SYN_REFUSED,
        .options = SYN_OPTIONAL,
        .weight_kinds = SYN_WT_A | SYN_WT_F,
    };
    if (int32_t rc = syn_parse_as(cur, b, spec)) return rc;
    m->dev = 0;
    m->ready = 1;
    return syn_opts_leftover(b);
}

// The dependent variables and the term list as one factor-variable
// varlist, with if, in, weights and the switch constant. A dry run
// (a block of its own) only finds what the line gets wrong.
int32_t mc_parse_line(const std::string& line, syn_block* b, uint8_t* hascons, bool dry)
{
    tok_cursor all;
    tok_init(&all, line.c_str());
    static constexpr syn_cmd_spec spec{
        .factor_vars = 1,
        .range = SYN_OPTIONAL,
        .cond = SYN_OPTIONAL,
        .varlist = SYN_REQUIRED,
        .weights = SYN_OPTIONAL,
        .by = SYN_REFUSED,
        .options = SYN_OPTIONAL,
        .weight_kinds = SYN_WT_A | SYN_WT_F,
    };
    // Every level keeps its own column; the sweep finds the aliased ones,
    // and the term tests read the estimable functions.
    b->fvopt[0] = 1;
    if (int32_t rc = syn_parse_as(&all, b, spec)) return rc;
    fvl::fv_varlist_set_no_default_base(b, 1);
    if (!dry && b->has_wexp && !b->wt_given) syn_weight_assumed(b, SYN_WT_A);
    *hascons = syn_opt_onoff(b, "constant", 4, 1) == 1 ? 1 : 0;
    if (int32_t rc = syn_opts_leftover(b)) return rc;
    // A string variable would count as missing everywhere: say what it is
    // rather than that there are no observations.
    for (int32_t e = 0; b->has_vl && e < b->vl_n; ++e) {
        const bool op = b->ts_n && b->vl_rcp && b->vl_rcp[e].op;
        const int32_t v = op ? b->vl_rcp[e].var : b->vl_vr[e];
        if (v > 0 && ds_is_string(ds_typ[v - 1])) return err_rc(109);
    }
    return 0;
}

// The fit's line: the dependent variables, "=" (or ":"), the term list.
// On success b holds the whole list parsed as one factor-variable varlist
// (the dependent variables first) and *p their number.
int32_t mc_parse_fit(const std::string& line, syn_block* b, mv_zmanova_model* m, int32_t* p, int32_t& var_mark,
                     int32_t* esample)
{
    *m = mv_zmanova_new();
    if (m->termcap <= 0) return err_rc(909);
    tok_cursor c;
    tok_init(&c, line.c_str());
    size_t eq = std::string::npos;
    for (const char* w = tok_next(&c, tok_delims_std);; w = tok_next(&c, tok_delims_std)) {
        if (mc_is_equals(w)) {
            eq = static_cast<size_t>(tok_last_start(&c) - line.c_str());
            break;
        }
        if (syn_is_keyword_or_bracket(w)) return out_error_rc("= required\n", 198);
        util_poll_tick();
        if (break_flag) return 1;
    }
    m->nterms = m->nvars = m->ncols = m->rank = 0;
    m->nobs = 0;
    std::fill(m->terms.begin(), m->terms.end(), 0);

    // The dependent variables: names, abbreviations, ranges and patterns.
    const std::string deptext = line.substr(0, eq);
    std::vector<int32_t> deps(static_cast<size_t>(std::max(matsize, 1)) + 1);
    int32_t nd = 0;
    tok_cursor dc;
    tok_init(&dc, deptext.c_str());
    if (int32_t rc = syn_varlist_into(&dc, deps.data(), &nd, static_cast<int32_t>(deps.size()) - 1, 0)) return rc;
    if (nd == 0) return mc_no_depvar();
    if (nd > m->depcap) return err_rc(908);
    std::string rest = line.substr(eq + 1);
    tok_init(&c, rest.c_str());
    if (std::strcmp(tok_next(&c, tok_delims_std), "/") == 0) return out_error_rc("Invalid use of /\n", 198);

    m->ndep = static_cast<int16_t>(nd);
    std::vector<std::string> depnames;
    std::string full;
    for (int32_t i = 0; i < nd; ++i) {
        const int32_t v = deps[static_cast<size_t>(i)];
        if (ds_is_string(ds_typ[v - 1])) return err_rc(109);
        depnames.push_back(ml_var_name(v));
        full += depnames.back() + " ";
    }
    mc_line = full + rest;
    // A line the parser refuses leaves the old results as they were.
    {
        syn_local_block dry;
        if (dry.init_rc()) return dry.init_rc();
        uint8_t cons = 0;
        const std::string text = mc_line;
        if (int32_t rc = mc_parse_line(text, dry.get(), &cons, true)) return rc;
    }
    // The old results go before the line is read into variable numbers:
    // dropping their e(sample) and making the new one move variables.
    err_est_abort(false, false);
    if (int32_t rc = est_esample_var(esample, var_mark)) return rc;
    for (int32_t i = 0; i < nd; ++i) {
        const int32_t v = syn_var_lookup(depnames[static_cast<size_t>(i)].c_str());
        if (v < 0) return -v;
        m->depvars[static_cast<size_t>(i)] = static_cast<int16_t>(v);
        m->means[static_cast<size_t>(i)] = 0;
    }
    if (int32_t rc = mc_parse_line(mc_line, b, &m->hascons, false)) return rc;
    m->dev = 0;
    m->ready = 1;
    *p = nd;
    return 0;
}

// The moments' sample, marked in e(sample) (the variable esample): the
// cross-products about the means with a column to spare.
int32_t mc_mark(syn_block* b, int32_t esample, mv_zmanova_req& r)
{
    stat_moments_init(&r.moments);
    r.moments.deviations = 1;
    r.moments.extra_cols = 1;
    r.moments.engine = 1;
    if (int32_t rc = stat_moments_mark_cols(b, &r.moments, esample, r.smp)) {
        err_est_abort(false, false);
        return rc;
    }
    return 0;
}

}  // namespace

int32_t cmd__manova(cmd_ctx& ctx)
{
    const std::string wexp = stat_weight_exp(tok_rest(&ctx.cur));
    mv_zmanova_model m;
    stat_clear_rresults();
    const std::string line = tok_rest(&ctx.cur);
    tok_cursor c;
    tok_init(&c, line.c_str());
    const char* first = tok_next(&c, tok_delims_std);
    if (mc_is_equals(first)) return mc_no_depvar();
    int32_t rc = 0;
    if (syn_is_keyword_or_bracket(first)) {
        rc = mc_replay(&ctx.cur, &ctx.syn, &m);
    } else {
        mv_zmanova_req r;
        r.wexp = wexp.c_str();
        int32_t esample = 0;
        rc = mc_parse_fit(line, &ctx.syn, &m, &r.p, ctx.var_mark, &esample);
        if (!rc) {
            rc = mc_mark(&ctx.syn, esample, r);
            if (!rc) rc = mv_zmanova_run(&m, r);
            rc = est_nobs_rc(rc, false);
        }
    }
    if (rc) return rc;
    if ((rc = mv_manova_table(m))) return rc;
    return break_flag;
}
