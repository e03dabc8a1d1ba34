/*
 * Fits and displays the censored regressions behind two commands that share one body and differ in
 * how censoring is given: limits for one, a variable for the other. The body parses the line,
 * reads the fit's options when there is a fit, marks the sample, fits and displays; without a fit
 * it only displays. A file-level flag carries a failed convergence across by groups to the final
 * return code.
 */
#include "stats/cmd/tobit_cmd.h"

#include <algorithm>
#include <string>

#include "core/errors.h"
#include "core/missing.h"
#include "core/output.h"
#include "core/results.h"
#include "core/tokenizer.h"
#include "interp/exec/cmd_ctx.h"
#include "interp/syntax/options.h"
#include "interp/syntax/syn_cmd_spec.h"
#include "interp/syntax/syntax.h"
#include "interp/syntax/weights.h"
#include "matrix/est/est_book.h"
#include "interp/expr/est_results.h"
#include "stats/cmd/ml_est_cmd.h"
#include "stats/cmd/sample_cols.h"
#include "stats/likelihood/ml_common.h"
#include "stats/likelihood/ml_tobit.h"
#include "stats/sample.h"
#include "stats/cmd/ml_options_cmd.h"
#include "stats/likelihood/ml_max_options.h"

namespace {

// A fit that stopped short of convergence; under by it is reported once
// the last group has run.
bool g_not_converged = false;

// A limit: a switch (the sample's extreme, *value missing) or a number.
int32_t limit_opt(syn_block* b, const char* name, double* value, uint8_t* set)
{
    // The number form is tried first: ll(5) stores 5, bare ll stores missing with the flag set,
    // and an absent option changes neither.
    double v = MV_SYS;
    if (syn_opt_numbers(b, name, 2, &v, 1) == 1) {
        *value = v;
        *set = 1;
    } else if (syn_opt_onoff(b, name, 2, 0) == 1) {
        *value = MV_SYS;
        *set = 1;
    }
    return 0;
}

int32_t tobit_common(cmd_ctx& ctx, bool tobit)
{
    syn_block* b = &ctx.syn;
    std::string wexp;
    bool fit = false;
    if (int32_t rc = ml_est_parse_fit(ctx, &wexp, 1100, &fit)) return rc;
    const bool coef = syn_opt_onoff(b, "coef", 3, 1) == 1;
    if (int32_t rc = syn_opt_level(b, 1)) return rc;
    ml_settings st;
    stat_tobit_limits lim;
    lim.ll = lim.ul = MV_SYS;
    if (fit) {
        st.constant = static_cast<uint8_t>(syn_opt_onoff(b, "constant", 3, 1) == 1);
        st.model = tobit ? 8 : 9;
        // With the response alone and no constant there is nothing to estimate.
        if (b->vl_n == 1 && !st.constant) return err_rc(102);
        st.wgtmsg = 1;
        st.log = 0;
        if (int32_t rc = ml_parse_maxopts(&ctx.cur, b, &st, 4, 3, 4, 2, 2, 3)) return rc;
        if (tobit) {
            limit_opt(b, "ll", &lim.ll, &lim.ll_set);
            limit_opt(b, "ul", &lim.ul, &lim.ul_set);
        } else {
            int32_t v[2] = {0, 0};
            if (syn_opt_varlist(b, "censored", 3, v, 1) == 1) lim.censvar = v[0];
        }
    }
    // Without a fit the limit and censoring options are not read, so typing them fails here.
    if (int32_t rc = syn_opts_leftover(b)) return rc;
    if (fit && tobit && !lim.ll_set && !lim.ul_set) {
        out_error("must specify at least one of ll() or ul()\n");
        return 198;
    }
    // Variable numbers start at 1, so 0 means that censored() was not given.
    if (fit && !tobit && !lim.censvar) return err_rc(198);
    if (b->has_wexp && !b->wt_given) syn_weight_assumed(b, SYN_WT_A);
    // In mode 2 the flag keeps what earlier groups recorded.
    if (ctx.by.mode != 2) g_not_converged = false;
    bool shown = true;
    if (fit) {
        err_est_abort(false, false);
        int32_t esample = 0;
        est_sample smp;
        int32_t rc = ml_mark_cols(b, ctx.var_mark, lim.censvar, st.offset, &esample, smp, true);
        if (!rc) rc = ml_tobit_fit(smp, esample, st, lim, tobit, wexp.c_str());
        // A by group without a usable sample is passed over.
        if (int32_t code = rc ? est_nobs_rc(rc, ctx.by.mode != 0) : 0) return code;
        shown = rc == 0;
        // The group is still displayed; only the final code changes.
        if (shown && (st.stop == 3 || st.stop == 4)) g_not_converged = true;
    }
    if (shown)
        if (int32_t rc = ml_tobit_display(tobit, coef)) return rc;
    // Groups before the last return 0, so 430 waits until the last one has run.
    if (ctx.by.mode && !ctx.by.last_group) return 0;
    return fit && g_not_converged ? 430 : 0;
}

}  // namespace

int32_t cmd__tobit(cmd_ctx& ctx) { return tobit_common(ctx, true); }
int32_t cmd__cnreg(cmd_ctx& ctx) { return tobit_common(ctx, false); }
