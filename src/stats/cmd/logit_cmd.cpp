/*
 * Fits or redisplays a binary-outcome model, with one routine serving both commands and a flag
 * choosing between them. Display options are read for a fit and a replay alike, estimation options
 * just for a fit, and whatever remains unread goes to syn_opts_leftover before any fitting starts.
 * A fit then marks its sample and runs the likelihood code, while a replay checks the type of the
 * stored estimates; both paths end in ml_bin_display.
 */
#include "stats/cmd/logit_cmd.h"

#include <string>

#include "core/errors.h"
#include "core/output.h"
#include "core/results.h"
#include "core/settings.h"
#include "core/tokenizer.h"
#include "data/dataset.h"
#include "interp/exec/cmd_ctx.h"
#include "interp/expr/est_results.h"
#include "interp/syntax/options.h"
#include "interp/syntax/syn_cmd_spec.h"
#include "interp/syntax/syntax.h"
#include "interp/syntax/weights.h"
#include "matrix/est/est_book.h"
#include "matrix/cmd/opts/opts_vce.h"
#include "matrix/est/est_table.h"
#include "stats/cmd/ml_est_cmd.h"
#include "stats/cmd/sample_cols.h"
#include "stats/likelihood/ml_binary.h"
#include "stats/likelihood/ml_common.h"
#include "stats/sample.h"
#include "stats/cmd/ml_options_cmd.h"
#include "stats/likelihood/ml_max_options.h"

namespace {

int32_t logit_common(cmd_ctx& ctx, bool logit)
{
    syn_block* b = &ctx.syn;
    std::string wexp;
    bool fit = false;
    if (int32_t rc = ml_est_parse_fit(ctx, &wexp, 1100, &fit)) return rc;

    const bool tabulate = syn_opt_onoff(b, "tabulate", 2, 0) == 1;
    const bool coef = syn_opt_onoff(b, "coef", 3, 1) == 1;
    bool odds = false;
    if (logit) {
        odds = syn_opt_onoff(b, "or", 2, 0) == 1;
        // The value is dropped; reading the option keeps it out of the leftover check. Probit
        // reads neither this nor "or", so both stay unread there.
        syn_opt_onoff(b, "alttitle", 8, 0);
    }
    const bool grouped = syn_opt_onoff(b, "grouped", 7, 0) == 1;
    if (int32_t rc = syn_opt_level(b, 1)) return rc;

    ml_settings st;
    ml_bin_opts o;
    o.logit = logit;
    // This points into wexp's buffer, so wexp must stay alive and unchanged until the fit is done.
    o.wexp = wexp.c_str();
    if (fit) {
        est_vce_opts vce;
        if (int32_t rc = est_parse_vce_opts(b, &vce, 1, 2, 2, "score", ctx.by.mode == 2)) return rc;
        if (vce.score_made) ctx.var_mark = static_cast<int32_t>(ds_K);
        o.robust = vce.robust != 0;
        o.cluster_var = vce.cluster_var;
        o.score_var = vce.score_var;
        o.score_given = vce.score_var != 0;
        st.keepcoll = 0;
        st.constant = static_cast<uint8_t>(syn_opt_onoff(b, "constant", 3, 1) == 1);
        // The one variable is the outcome, so without a constant there would be nothing to
        // estimate.
        if (b->vl_n == 1 && !st.constant) return err_rc(102);
        st.wgtmsg = 1;
        st.log = 1;
        if (int32_t rc = ml_parse_maxopts(&ctx.cur, b, &st, 4, 3, 4, 2, 2, 3)) return rc;
        const bool asis = syn_opt_onoff(b, "asis", 4, 0) == 1;
        // The model code is 4 for logit and 3 for probit; asis adds 18, giving 22 or 21.
        st.model = (logit ? 4 : 3) + (asis ? 18 : 0);
    }
    if (int32_t rc = syn_opts_leftover(b)) return rc;
    // An unnamed weight kind has to be settled before the lines below, which read wt_kind for
    // nonfreq and for the iweight test.
    if (b->has_wexp && !b->wt_given) syn_weight_assumed(b, set_version < 500 ? SYN_WT_A : SYN_WT_F);
    st.nonfreq = static_cast<uint8_t>(b->has_wexp && b->wt_kind != SYN_WT_F);

    if (fit) {
        if (o.robust && b->has_wexp && b->wt_kind == SYN_WT_I) {
            out_error("iweights not allowed with robust\n");
            return 101;
        }
        if (o.robust && !o.score_var) {
            // The scores of the sandwich live in a work variable.
            o.score_var = 0;
        }
        err_est_abort(false, false);
        int32_t esample = 0;
        est_sample smp;
        int32_t rc = ml_mark_cols(b, ctx.var_mark, o.cluster_var, st.offset, &esample, smp, true);
        if (!rc) rc = ml_bin_fit(smp, esample, st, o);
        // A by group without a usable sample is passed over.
        if (rc) return est_nobs_rc(rc, ctx.by.mode != 0);
        // Raises the mark to cover a score variable numbered above it; a higher mark is kept.
        if (o.score_given) ctx.var_mark = std::max<int32_t>(ctx.var_mark, o.score_var);
    } else {
        // A replay needs stored estimates of the same command: logit does not redisplay a probit
        // fit, nor the reverse.
        if (est_type_code() != (logit ? 4 : 3)) return err_rc(301);
        stat_rules_replay();
    }
    return ml_bin_display(logit, coef, odds, grouped, tabulate);
}

}  // namespace

int32_t cmd__logit(cmd_ctx& ctx) { return logit_common(ctx, true); }
int32_t cmd__probit(cmd_ctx& ctx) { return logit_common(ctx, false); }
