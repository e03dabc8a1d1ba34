/*
 * Handlers for multinomial and ordered models, which either fit a model or redisplay the last
 * results. Both parse the line, read the display options, and only when a varlist is present read
 * the estimation options, mark the sample and run the fit. Options must all be read before
 * syn_opts_leftover is called, and the weight kind must be settled before the sample is marked.
 * Display comes last and is shared by fit and replay.
 */
#include "stats/cmd/mlogit_ologit_cmd.h"

#include <string>

#include "core/errors.h"
#include "core/missing.h"
#include "core/output.h"
#include "core/settings.h"
#include "core/tokenizer.h"
#include "data/dataset.h"
#include "interp/exec/cmd_ctx.h"
#include "interp/expr/est_results.h"
#include "interp/syntax/options.h"
#include "interp/syntax/syntax.h"
#include "interp/syntax/weights.h"
#include "matrix/est/est_book.h"
#include "matrix/cmd/opts/opts_vce.h"
#include "matrix/est/est_table.h"
#include "stats/cmd/ml_est_cmd.h"
#include "stats/cmd/sample_cols.h"
#include "stats/likelihood/ml_mlogit.h"
#include "stats/likelihood/ml_ologit.h"
#include "stats/likelihood/ml_common.h"
#include "stats/sample.h"
#include "stats/cmd/ml_options_cmd.h"
#include "stats/likelihood/ml_max_options.h"

int32_t cmd__mlogit(cmd_ctx& ctx)
{
    syn_block* b = &ctx.syn;
    std::string wexp;
    bool fit = false;
    // The threshold 100000 means version 1000, so at ordinary version settings the line is parsed
    // with the older factor-variable mode.
    if (int32_t rc = ml_est_parse_fit(ctx, &wexp, 100000, &fit)) return rc;
    const bool table = syn_opt_onoff(b, "table", 5, 1) == 1;
    const bool rrr = syn_opt_onoff(b, "rrr", 2, 0) == 1;
    if (int32_t rc = syn_opt_level(b, 1)) return rc;
    ml_settings st;
    ml_mlogit_opts o;
    // The option record holds pointers into wexp, cns and score, so these locals have to outlive
    // the fit call below.
    o.wexp = wexp.c_str();
    char score[512] = "", cns[128] = "";
    if (fit) {
        est_vce_opts vce;
        if (int32_t rc = est_parse_vce_opts(b, &vce, 2, 2, 0, nullptr, false)) return rc;
        o.robust = vce.robust != 0;
        o.cluster_var = vce.cluster_var;
        // Stays system missing when no base is named. Below version 10 basecategory() is read
        // first, then baseoutcome() into the same variable.
        double base = MV_SYS;
        if (set_version < 1000) syn_opt_reals(b, "basecategory", 1, &base, 1, 1);
        syn_opt_reals(b, "baseoutcome", 1, &base, 1, 1);
        o.base = base;
        syn_opt_words(b, "constraints", 1, cns, 100, 20);
        o.constraints = cns;
        syn_opt_words(b, "score", 2, score, sizeof score, 200);
        if (score[0] && ctx.by.mode) {
            out_error("option score may not be combined with by\n");
            return 190;
        }
        o.score = score;
        st.constant = static_cast<uint8_t>(syn_opt_onoff(b, "constant", 1, 1) == 1);
        st.keepcoll = static_cast<uint8_t>(syn_opt_onoff(b, "collinear", 3, 0) == 1);
        st.wgtmsg = 1;
        st.log = 1;
        st.model = 10;
        if (int32_t rc = ml_parse_maxopts(&ctx.cur, b, &st, 4, 3, 4, 2, 2, 0)) return rc;
    }
    // On a replay the estimation options have not been read, so they are still pending when this
    // check runs.
    if (int32_t rc = syn_opts_leftover(b)) return rc;
    if (fit) {
        if (b->has_wexp && !b->wt_given) syn_weight_assumed(b, SYN_WT_F);
        // Computed after a weight typed without a kind has been assumed to be a frequency weight,
        // so such a line gives 0 here.
        st.nonfreq = static_cast<uint8_t>(b->has_wexp && b->wt_kind != SYN_WT_F);
        err_est_abort(false, false);
        int32_t esample = 0;
        est_sample smp;
        int32_t rc = ml_mark_cols(b, ctx.var_mark, o.cluster_var, 0, &esample, smp, false);
        if (!rc) rc = ml_mlogit_fit(smp, esample, st, o, ctx.var_mark);
        if (rc) return est_nobs_rc(rc, ctx.by.mode != 0);
    }
    // Table suppression applies only after a fit; a replay displays regardless.
    if (!table && fit) return 0;
    return ml_mlogit_display(rrr);
}

int32_t cmd__ologit(cmd_ctx& ctx, int logit)
{
    syn_block* b = &ctx.syn;
    std::string wexp;
    bool fit = false;
    if (int32_t rc = ml_est_parse_fit(ctx, &wexp, 1100, &fit)) return rc;
    const bool coef = syn_opt_onoff(b, "coef", 3, 1) == 1;
    const bool table = syn_opt_onoff(b, "table", 1, 0) == 1;
    // The or option is read only for the logit form; otherwise it stays unread up to the leftover
    // check.
    const bool odds = logit && syn_opt_onoff(b, "or", 2, 0) == 1;
    if (int32_t rc = syn_opt_level(b, 1)) return rc;
    ml_settings st;
    ml_ologit_opts o;
    o.logit = logit != 0;
    o.wexp = wexp.c_str();
    char score[512] = "";
    if (fit) {
        est_vce_opts vce;
        if (int32_t rc = est_parse_vce_opts(b, &vce, 1, 2, 0, nullptr, false)) return rc;
        o.robust = vce.robust != 0;
        o.cluster_var = vce.cluster_var;
        syn_opt_words(b, "score", 2, score, sizeof score, 200);
        o.score = score;
        st.wgtmsg = 1;
        st.log = 1;
        st.model = logit ? 14 : 13;
        // The final 3 enables offset(), which the multinomial handler turns off by passing 0.
        if (int32_t rc = ml_parse_maxopts(&ctx.cur, b, &st, 4, 3, 4, 2, 2, 3)) return rc;
        // Needs both the criterion text and crittype_set, which the call above fills in.
        ml_robust_crittype(st.crittype, o.robust, st.crittype_set);
    }
    if (int32_t rc = syn_opts_leftover(b)) return rc;
    if (fit) {
        // The assumed kind depends on the version: at 500 it is an analytic weight and nonfreq
        // becomes 1, at 600 a frequency weight and nonfreq stays 0.
        if (b->has_wexp && !b->wt_given) syn_weight_assumed(b, set_version < 600 ? SYN_WT_A : SYN_WT_F);
        st.nonfreq = static_cast<uint8_t>(b->has_wexp && b->wt_kind != SYN_WT_F);
        int32_t esample = 0;
        est_sample smp;
        // The offset variable goes into sample marking along with the cluster variable; it is 0
        // when offset() was not given.
        int32_t rc = ml_mark_cols(b, ctx.var_mark, o.cluster_var, st.offset, &esample, smp, true);
        if (!rc) rc = ml_ologit_fit(smp, esample, st, o, ctx.var_mark);
        if (rc) return est_nobs_rc(rc, ctx.by.mode != 0);
    }
    return ml_ologit_display(logit != 0, coef, odds, table);
}
