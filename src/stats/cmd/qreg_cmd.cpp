/*
 * Runs one quantile regression from a parsed command line: the options move from the syntax block
 * into the settings and the quantile record, the sample is marked, and the fit works on that
 * sample. Each option has to be read before the leftover check, which refuses what is still
 * unread. A line without a varlist goes through the same option checks and then ends with success
 * and no fit.
 */
#include "stats/cmd/qreg_cmd.h"

#include "core/errors.h"
#include "core/results.h"
#include "interp/exec/cmd_ctx.h"
#include "interp/syntax/options.h"
#include "interp/syntax/syn_cmd_spec.h"
#include "interp/syntax/syntax.h"
#include "interp/syntax/weights.h"
#include "matrix/est/est_book.h"
#include "interp/expr/est_results.h"
#include "stats/cmd/ml_est_cmd.h"
#include "stats/cmd/sample_cols.h"
#include "stats/likelihood/ml_qreg.h"
#include "stats/likelihood/ml_common.h"
#include "stats/sample.h"
#include "stats/cmd/ml_options_cmd.h"
#include "stats/likelihood/ml_max_options.h"

int32_t cmd__qreg(cmd_ctx& ctx)
{
    syn_block* b = &ctx.syn;
    if (int32_t rc = ml_est_parse_fv(ctx, nullptr, 1200, false)) return rc;
    ml_settings st;
    st.wgtmsg = 1;
    st.log = 1;
    if (int32_t rc = ml_parse_maxopts(&ctx.cur, b, &st, 4, 3, 4, 2, 2, 0)) return rc;
    qreg_opts o;
    syn_opt_numbers(b, "accuracy", 2, &o.accuracy, 1);
    syn_opt_numbers(b, "quantile", 2, &o.q, 1);
    if (int32_t rc = syn_opt_level(b, 1)) return rc;
    const bool fit = b->has_vl && b->vl_n > 0;
    if (fit) {
        st.model = 15;
        st.constant = static_cast<uint8_t>(syn_opt_onoff(b, "constant", 1, 1) == 1);
        st.keepcoll = 0;
        // One variable is the dependent variable alone, so with noconstant nothing would be left
        // to estimate.
        if (b->vl_n == 1 && !st.constant) return err_rc(102);
    }
    if (int32_t rc = syn_opts_leftover(b)) return rc;
    if (!fit) return 0;
    if (b->has_wexp && !b->wt_given) syn_weight_assumed(b, SYN_WT_A);
    int32_t esample = 0;
    est_sample smp;
    int32_t rc = ml_mark_cols(b, ctx.var_mark, 0, 0, &esample, smp, true);
    if (!rc) rc = stat_qreg_fit(smp, esample, st, o);
    return est_nobs_rc(rc, false);
}
