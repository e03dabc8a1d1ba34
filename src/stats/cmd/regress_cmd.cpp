#include "stats/cmd/regress_cmd.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <strings.h>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/fmt.h"
#include "core/mem_alloc.h"
#include "core/missing.h"
#include "core/output.h"
#include "core/results.h"
#include "core/settings.h"
#include "core/tokenizer.h"
#include "data/dataset.h"
#include "interp/exec/cmd_ctx.h"
#include "interp/expr/est_results.h"
#include "interp/syntax/names.h"
#include "interp/syntax/obs_values.h"
#include "interp/syntax/options.h"
#include "interp/syntax/syn_cmd_spec.h"
#include "interp/syntax/syntax.h"
#include "interp/syntax/weights.h"
#include "matrix/cmd/opts/opts_table.h"
#include "matrix/cmd/opts/opts_vce.h"
#include "matrix/est/est_book.h"
#include "matrix/est/est_table.h"
#include "matrix/fv/fv_varlist.h"
#include "matrix/stripes/stripes_rowlabel.h"
#include "stats/cmd/sample_cols.h"
#include "stats/cmd/weight_text.h"
#include "stats/moments.h"
#include "stats/regress/reg_fit.h"
#include "stats/sample.h"
#include "stats/stats_common.h"

namespace {

int32_t combined(const char* what) { return err_rc_msg(what, 184, 0); }

// A display format given to the table must be a numeric format; the title of
// an exponentiated column is a plain word or phrase.
int32_t check_format(const char* text)
{
    if (!*text) return 0;
    if (syn_fmt_parse(text, FMT_ALLOW_NUMERIC, nullptr)) {
        out_error((std::string("invalid format ") + text + "\n").c_str());
        return 198;
    }
    return 0;
}
// The anova form of the varlist ("/" between terms, "|" between members,
// every level its own column) is asked for by an option, which has to be
// known before the varlist is read.
bool wants_anova_form(const char* line)
{
    int depth = 0;
    const char* comma = nullptr;
    char quote = 0;
    for (const char* p = line; *p; ++p) {
        if (quote) {
            if (*p == quote) quote = 0;
            continue;
        }
        if (*p == '"') quote = '"';
        else if (*p == '(') ++depth;
        else if (*p == ')') --depth;
        else if (*p == ',' && depth == 0) comma = p;
    }
    if (!comma) return false;
    for (const char* p = comma + 1; *p;) {
        while (*p == ' ' || *p == '\t') ++p;
        const char* w = p;
        while (*p && *p != ' ' && *p != '\t' && *p != '(') ++p;
        if (p - w == 11 && strncasecmp(w, "anovaextras", 11) == 0) return true;
        if (*p == '(') {
            int d = 0;
            for (; *p; ++p) {
                if (*p == '(') ++d;
                else if (*p == ')' && --d == 0) {
                    ++p;
                    break;
                }
            }
        }
    }
    return false;
}

int32_t check_title(const char* text)
{
    if (std::strpbrk(text, "\"'`$,()")) {
        out_error("invalid eform()\n");
        return 198;
    }
    return 0;
}

// The fit's sample: the old results go first (a fit that fails leaves
// none), e(sample) found or made (*esample), the "(obs=" note and means
// table of the moment routine when asked, then the observations marked
// with the cluster and absorb variables present.
int32_t reg_mark_sample(syn_block* b, const reg_opts& o, int32_t& var_mark, int32_t* esample, est_sample& s,
                        bool* esample_unwritten)
{
    err_est_abort(false, false);
    if (int32_t rc = est_esample_var(esample, var_mark, esample_unwritten)) return rc;
    if (o.means && stat_output_shown()) {
        stat_moments_req req;
        stat_moments_init(&req);
        req.show_obs = 1;
        req.summary = 1;
        req.use_formats = o.format;
        req.deviations = static_cast<uint8_t>(o.constant || o.hascons);
        std::vector<double> ws(static_cast<size_t>(matsize) * static_cast<size_t>(matsize));
        est_sample means;
        if (int32_t rc = stat_moments_mark_cols(b, &req, 0, means)) return rc;
        if (int32_t rc = stat_moments_run(means, &req, ws.data())) return rc;
    }
    const bool weighted = b->has_wexp && b->wt_kind != 0;
    const obs_select sel = obs_select_of(b);
    const var_cols c = var_cols_of(b);
    // A plain fit of double variables leaves the marking to the fit's
    // first pass, which reads every cell of the columns anyway.
    bool defer = !weighted && !sel.has_cond() && !o.cluster_var && !o.absvar && !o.robust && !o.score_var &&
                 !c.ops && b->ts_n == 0 && (!c.fvtab || !fvl::fv_varlist_has_fvops(b)) && c.ngrp == 0 && c.n >= 1 &&
                 c.n <= matsize - 2;
    for (int32_t e = 0; defer && e < c.n; ++e) defer = c.var[e] > 0 && ds_typ[c.var[e] - 1] == ST_DOUBLE;
    return est_mark_sample(sel, c,
                           {.work_vars = weighted, .extra1 = o.cluster_var, .must = o.absvar, .defer_mark = defer}, s);
}

// The fit's columns settled over the marked sample: analytic weights
// normalised first (the levels then carry the normalised weights), then the
// factor-variable table expanded over the sample or, with instruments,
// made the plain list (6102 for factor variables there).
int32_t reg_settle_cols(syn_block* b, est_sample& s)
{
    if (int32_t rc = reg_normalise_weights(s)) return rc;
    if (!b->fvtab) return 0;
    const bool iv = b->vl_ngrp >= 1 && b->vl_grp[1] > b->vl_grp[0];
    const int32_t rc = iv ? fvl::fv_varlist_plain(b, 0, b->ts_n > 0)
                          : fvl::fv_varlist_expand(b, s.marker, s.weight_var(), 0);
    est_sample_cols(b, s);
    return iv && rc == 101 ? 6102 : rc;
}

}  // namespace

int32_t cmd__regress(cmd_ctx& ctx)
{
    syn_block* b = &ctx.syn;
    res_r_clear();
    const std::string wexp = stat_weight_exp(tok_rest(&ctx.cur));
    static constexpr syn_cmd_spec spec{
        .tsops = 0,
        .varlist = SYN_OPTIONAL,
        .weights = SYN_OPTIONAL,
        .by = SYN_REFUSED,
        .options = SYN_OPTIONAL,
        .weight_kinds = SYN_WT_A | SYN_WT_F | SYN_WT_P | SYN_WT_I,
    };
    // Factor variables from version 11 on.
    b->sp_fv = set_version >= 1100 ? 1 : 3;
    const bool anova_form = b->sp_fv == 1 && wants_anova_form(tok_rest(&ctx.cur));
    if (anova_form) b->fvopt[0] = 1;
    if (int32_t rc = syn_parse_as(&ctx.cur, b, spec)) return rc;
    if (anova_form) fvl::fv_varlist_set_no_default_base(b, 1);
    if (b->has_wexp && !b->wt_given) syn_weight_assumed(b, SYN_WT_A);
    const bool fit = b->has_vl && b->vl_n > 0;
    for (int32_t e = 0; fit && e < b->vl_n; ++e) {
        const bool op = b->ts_n && b->vl_rcp && b->vl_rcp[e].op;
        const int32_t v = op ? b->vl_rcp[e].var : b->vl_vr[e];
        if (v > 0 && ds_is_string(ds_typ[v - 1])) return err_rc(109);
    }

    reg_opts o;
    ms_disp_opts dopt;
    dopt.summary = 1;
    o.format = syn_opt_onoff(b, "format", 1, 1) == 1;
    const bool beta = syn_opt_onoff(b, "beta", 1, 0) == 1;
    const bool header = syn_opt_onoff(b, "header", 2, 1) == 1;
    const bool table = syn_opt_onoff(b, "table", 3, 1) == 1;
    ms_table_opts topt;
    if (int32_t rc = ms_table_parse_opts(b, &topt, 1, 1)) return rc;
    const bool plus = syn_opt_onoff(b, "plus", 4, 0) == 1;
    if (int32_t rc = syn_opt_level(b, 1)) return rc;
    char eform[64] = "";
    syn_opt_string(b, "eform", 2, eform, 13);
    for (const char* f : {topt.cformat, topt.sformat, topt.pformat})
        if (int32_t rc = check_format(f)) return rc;
    if (int32_t rc = check_title(eform)) return rc;

    if (fit) {
        syn_opt_onoff(b, "AnovaExtras", 11, 0);
        double dof = MV_SYS;
        if (syn_opt_numbers(b, "dof", 3, &dof, 1) == 1) {
            if (!(dof > 0 && dof < 2147483647.0)) {
                out_error("dof() invalid\n");
                return 198;
            }
            o.dof = static_cast<int32_t>(std::trunc(dof));
        }
        o.rssmat = syn_opt_onoff(b, "rssmat", 6, set_rssmat) == 1;
        o.bmat = syn_opt_onoff(b, "bmat", 4, set_bmat) == 1;
        o.means = syn_opt_onoff(b, "means", 1, 0) == 1;
        o.constant = syn_opt_onoff(b, "constant", 1, 1) == 1;
        o.hascons = syn_opt_onoff(b, "hascons", 1, 0) == 1;
        o.mse1 = syn_opt_onoff(b, "mse1", 2, 0) == 1;
        o.checkorder = syn_opt_onoff(b, "checkorder", 10, 1) == 1;
        o.optsweep = syn_opt_onoff(b, "optsweep", 8, 0) == 1;
        o.tsscons = syn_opt_onoff(b, "tsscons", 7, 0) == 1;
        if (o.tsscons) o.rssmat = 1;
        syn_opt_words(b, "depname", 3, o.depname, 210, 1);
        est_vce_opts vce;
        if (int32_t rc = est_parse_vce_opts(b, &vce, 1, 2, 5, "score", false)) return rc;
        if (vce.score_made) ctx.var_mark = static_cast<int32_t>(ds_K);
        o.cluster_var = vce.cluster_var;
        o.robust = vce.robust;
        o.score_var = vce.score_var;
        o.score_made = vce.score_made;
        const bool groups = b->vl_ngrp >= 1 && b->vl_grp[1] > b->vl_grp[0];
        if (!groups && !o.cluster_var) {
            o.hc2 = syn_opt_onoff(b, "hc2", 3, 0) == 1;
            o.hc3 = syn_opt_onoff(b, "hc3", 3, 0) == 1;
            if (o.hc2 || o.hc3) o.robust = 1;
        }
        if (o.robust && b->has_wexp && b->wt_kind == SYN_WT_I) b->wt_kind = SYN_WT_A;
        int32_t av[2] = {0, 0};
        if (syn_opt_varlist(b, "absorb", 1, av, 1) == 1) o.absvar = av[0];
        if (o.absvar) o.fe = syn_opt_onoff(b, "fe", 2, 0) == 1;
        if (b->vl_n == 1 && !o.constant) return err_rc(102);
        if (o.cluster_var && beta) return combined("options vce(cluster clustvar) and beta");
        if (o.absvar) {
            if (!o.constant) return combined("options absorb() and noconstant");
            if (o.hascons) return err_not_allowed("option absorb()");
            if (o.hc2) return combined("options absorb() and hc2");
            if (o.hc3) return combined("options absorb() and hc3");
            if (beta) return combined("options absorb() and beta");
            if (o.cluster_var && o.cluster_var != o.absvar)
                return combined("options absorb() and cluster() with different variables");
            if (groups) return err_not_allowed("option absorb()");
        }
    }
    // The factor levels' labels: the data's at the fit, the copies the fit
    // kept on a replay.
    if (int32_t rc = ms_disp_parse_opts(b, &dopt, 1, 1)) return rc;
    dopt.summary = static_cast<uint8_t>(fit ? 1 : 0);
    if (int32_t rc = syn_opts_leftover(b)) return rc;
    std::strncpy(o.wexp, wexp.c_str(), sizeof o.wexp - 1);

    if (fit) {
        int32_t esample = 0;
        est_sample smp;
        // A new e(sample) variable's cells are written by the fit itself;
        // a fit that fails first leaves them zero, as a new one is.
        bool unwritten = false;
        int32_t rc = reg_mark_sample(b, o, ctx.var_mark, &esample, smp, &unwritten);
        if (!rc) rc = reg_settle_cols(b, smp);
        if (!rc) rc = reg_fit_run(smp, esample, o, &unwritten);
        if (unwritten) est_esample_zero(esample);
        rc = est_nobs_rc(rc, false);
        if (rc) return rc;
        if (o.score_made) ctx.var_mark = std::max<int32_t>(ctx.var_mark, o.score_var);
    }
    if (int32_t rc = reg_display(beta, header)) return rc;
    if (!table) return 0;
    if (out_threshold >= 3 && !set_coeftabresults) return 0;
    return reg_coef_table(beta, eform, plus, &topt, &dopt);
}
