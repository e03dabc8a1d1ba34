/*
 * Takes a Cox regression line through parsing, checking, fitting and display. With a varlist, the
 * options are read in two passes, the model's and then the outputs', into one ml_settings and one
 * cox_opts; the combination is checked, the sample marked and cox_fit called. Without a varlist
 * the model options are not read and the current results are shown. Variables that will hold
 * results are created during parsing, filled with missing, and ctx.var_mark is raised to cover
 * them. The check for leftover options must follow both passes, since it judges what they did not
 * read.
 */
#include "stats/cmd/cox_cmd.h"

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/missing.h"
#include "core/output.h"
#include "core/results.h"
#include "core/settings.h"
#include "core/tokenizer.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "interp/exec/cmd_ctx.h"
#include "interp/expr/est_results.h"
#include "interp/expr/expr.h"
#include "interp/syntax/names.h"
#include "interp/syntax/obs_values.h"
#include "interp/syntax/options.h"
#include "interp/exec/scalars.h"
#include "interp/syntax/syn_cmd_spec.h"
#include "interp/syntax/syntax.h"
#include "interp/syntax/weights.h"
#include "matrix/est/est_book.h"
#include "matrix/cmd/opts/opts_vce.h"
#include "matrix/est/est_table.h"
#include "matrix/fv/fv_varlist.h"
#include "matrix/matrix.h"
#include "stats/cmd/ml_est_cmd.h"
#include "stats/likelihood/cox.h"
#include "stats/cmd/ml_options_cmd.h"
#include "stats/likelihood/ml_max_options.h"
#include "stats/sample.h"

namespace {

// texp()'s program against the dataset's variables.
int32_t compile_texp(const char* text, expr_prog* prog)
{
    // The program is compiled from the text of the option through a cursor of its own, so the
    // command line's cursor does not move.
    tok_cursor cur;
    tok_init(&cur, text);
    return expr_compile(&cur, prog, 0, 0, 0, nullptr, 0);
}

// A new double variable holding missing; its number in *var.
int32_t new_missing_var(const char* name, int32_t* var, cmd_ctx& ctx)
{
    // The new variable is added last, so ds_K is its number right after this call; no other
    // variable may be created in between.
    if (int32_t rc = syn_newvar(name, ST_DOUBLE)) return rc;
    *var = static_cast<int32_t>(ds_K);
    for (uint32_t o = 1; o <= ds_N; ++o) ds_set_num(ds_current, static_cast<uint32_t>(*var), o, MV_SYS);
    // The mark is raised and never lowered, so it covers the highest variable made so far.
    ctx.var_mark = std::max<int32_t>(ctx.var_mark, *var);
    return 0;
}

// esr(), schoenfeld() and scaledsch(): count new names, or stub* for
// stub1 ... stub<count>.
int32_t name_list(syn_block* b, const char* opt, int min, int32_t count, std::vector<int32_t>& vars, cmd_ctx& ctx)
{
    char text[200] = {};
    // An option that was not given leaves vars empty and is no error; callers take the empty list
    // to mean that nothing was asked for.
    if (!*syn_opt_string(b, opt, min, text, sizeof text)) return 0;
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    std::vector<std::string> names;
    // A stub is a single word with at least one character before the star. With count 3, sc* gives
    // sc1, sc2 and sc3; a bare * is not a stub and falls through to the test on the number of
    // words.
    if (words.size() == 1 && words[0].size() > 1 && words[0].back() == '*' && std::string(text).size() <= 129) {
        const std::string stub = words[0].substr(0, words[0].size() - 1);
        for (int32_t i = 1; i <= count; ++i) names.push_back(stub + std::to_string(i));
    } else if (static_cast<int32_t>(words.size()) == count) {
        names = words;
    } else {
        out_error((std::string(opt) + "() incorrectly specified\n").c_str());
        return 198;
    }
    for (const std::string& nm : names) {
        int32_t v = 0;
        if (int32_t rc = new_missing_var(nm.c_str(), &v, ctx)) return rc;
        vars.push_back(v);
    }
    return 0;
}

int32_t one_var(syn_block* b, const char* name, int min)
{
    // Zero can stand for "no variable" because variables are numbered from 1.
    int32_t v[2] = {0, 0};
    return syn_opt_varlist(b, name, min, v, 1) == 1 ? v[0] : 0;
}

// The model's options: the ties method, the maximiser's settings, the
// variance, the survival-time variables, strata, time-varying covariates
// and the frailty.
int32_t cox_parse_model(cmd_ctx& ctx, ml_settings& st, cox_opts& o)
{
    syn_block* b = &ctx.syn;
    const int br = syn_opt_onoff(b, "breslow", 3, 0) == 1, ef = syn_opt_onoff(b, "efron", 3, 0) == 1;
    const int xp = syn_opt_onoff(b, "exactp", 6, 0) == 1, xm = syn_opt_onoff(b, "exactm", 6, 0) == 1;
    // The four switches are 0 or 1, so their sum counts the methods asked for: efron with exactp
    // gives 2 and is refused. With none of them the method below falls to COX_BRESLOW.
    if (br + ef + xp + xm > 1) {
        out_error("must choose only one of: breslow, efron, exactp, exactm\n");
        return 198;
    }
    o.method = ef ? COX_EFRON : xp ? COX_EXACTP : xm ? COX_EXACTM : COX_BRESLOW;
    st.log = 1;
    if (int32_t rc = ml_parse_maxopts(&ctx.cur, b, &st, 4, 3, 4, 2, 2, 3)) return rc;
    o.offset = st.offset;
    // The weight kind is put back after the variance options are parsed, because cox_check_request
    // later decides by the kind that stood here before.
    const uint8_t kind = b->wt_kind;
    est_vce_opts vce;
    if (int32_t rc = est_parse_vce_opts(b, &vce, 1, 2, 2, "mgale", false)) return rc;
    b->wt_kind = kind;
    // The variance parser has already made this variable, so it needs just the filling with
    // missing and the mark that new_missing_var gives to the others.
    if (vce.score_made) {
        o.mgale = vce.score_var;
        for (uint32_t ob = 1; ob <= ds_N; ++ob) ds_set_num(ds_current, static_cast<uint32_t>(o.mgale), ob, MV_SYS);
        ctx.var_mark = std::max<int32_t>(ctx.var_mark, o.mgale);
    }
    o.robust = vce.robust != 0;
    o.cluster = vce.cluster_var;
    o.dead = one_var(b, "dead", 1);
    o.t0 = one_var(b, "t0", 2);
    // The three ways to describe entry times are tried in order: t0(), then id(), then tvid(). The
    // later ones are read only when the earlier ones are absent, so tvid() typed next to id()
    // stays unread and is left for syn_opts_leftover.
    if (!o.t0) {
        o.id = one_var(b, "id", 1);
        if (!o.id) {
            o.id = one_var(b, "tvid", 1);
            o.id_is_tvid = o.id != 0;
        }
    }
    int32_t vars[101];
    int nv = syn_opt_varlist(b, "strata", 2, vars, 5);
    // The count can be zero or negative when the option yields nothing; clamping it at 0 gives an
    // empty list and keeps the range valid.
    o.strata.assign(vars, vars + std::max(nv, 0));
    nv = syn_opt_varlist(b, "tvc", 3, vars, 100);
    o.tvc.assign(vars, vars + std::max(nv, 0));
    char texp[1000] = {};
    syn_opt_string(b, "texp", 4, texp, sizeof texp);
    o.texp = texp;
    // The expression travels as text with the function that compiles it, so nothing is compiled
    // during option parsing.
    o.compile_texp = compile_texp;
    if (!o.texp.empty() && o.tvc.empty()) {
        out_level_scope lv(OUT_ERROR);
        out_ovtx("may not specify option {bf:texp()} without option {bf:tvc()}\n");
        return 198;
    }
    double th = MV_SYS;
    if (syn_opt_reals(b, "theta", 5, &th, 1, 1) == 1) {
        // Written with negations so that a NaN would fail as well. The value 0 is refused, 0.5
        // passes, and anything from MV_SYS upward counts as missing.
        if (!(th > 0) || !(th < MV_SYS)) {
            out_error("theta must be strictly positive and nonmissing\n");
            return 198;
        }
        int32_t g[3] = {0, 0, 0};
        // Up to two names are read but exactly one must come back, so a second variable is refused
        // rather than dropped. The frailty settings are filled in only after this check.
        if (syn_opt_varlist(b, "gampen", 6, g, 2) != 1) return err_invalid("gampen()");
        o.theta = th;
        o.frailty = true;
        o.gampen = g[0];
    }
    return 0;
}

// The options that name what the fit reads or makes: a start matrix, the
// evaluation-only results, factor-variable expansion, and the variables of
// baseline functions and residuals.
int32_t cox_parse_outputs(cmd_ctx& ctx, cox_opts& o, bool* blank)
{
    syn_block* b = &ctx.syn;
    char name[130] = {};
    if (*syn_opt_string(b, "matfrom", 7, name, sizeof name)) {
        // The lookup is directed at ordinary matrices. Just the name is stored; finding the matrix
        // here lets a bad name stop the command before any fitting.
        mat_cur_kind = OBJ_MATRIX;
        mat_handle h;
        if (int32_t rc = mat_find_checked(name, &h)) return rc;
        o.matfrom = name;
    }
    struct named {
        const char* opt;
        int min;
        std::string* dst;
    } evals[] = {{"lnf", 3, &o.lnf}, {"gradient", 8, &o.gradient}, {"hessian", 7, &o.hessian}};
    // Naming any one of the three results turns the run into an evaluation, after which cmd_cox
    // clears the estimation results and skips the display. The buffer is emptied on each pass so
    // that an earlier name cannot carry over.
    for (const named& e : evals) {
        name[0] = 0;
        if (!*syn_opt_string(b, e.opt, e.min, name, sizeof name)) continue;
        if (int32_t rc = syn_check_name(name, 1)) return rc;
        *e.dst = name;
        o.eval_only = true;
    }
    // The scalar is set to missing ahead of the fit, so a run that stops early does not leave an
    // older value under that name.
    if (!o.lnf.empty()) {
        const double miss = MV_SYS;
        if (int32_t rc = scalar_set(o.lnf.c_str(), &miss)) return rc;
    }
    if (b->fvtab) {
        if (int32_t rc = fvl::fv_varlist_expand(b, 0, 0, 0)) return rc;
        o.fv = b->fvtab && b->fv_mark;
        // Position 0 of the varlist is the dependent variable, which has to remain a plain
        // variable.
        if (o.fv && fvl::fv_varlist_is_special(b, 0)) {
            out_error("depvar may not be a factor variable\n");
            return 198;
        }
    }
    o.refine = syn_opt_onoff(b, "refine", 3, 1) == 1;
    o.adjust = syn_opt_onoff(b, "adjust", 3, 1) == 1;
    struct made {
        const char* opt;
        int min;
        int32_t* var;
    } bases[] = {{"basesurv", 5, &o.basesurv}, {"basehc", 6, &o.basehc}, {"basechazard", 5, &o.basechazard}};
    // Each entry points at the cox_opts field that receives the new variable's number; a field
    // that is not filled stays without a variable, and cmd_cox counts the filled ones after the
    // fit.
    for (const made& m : bases) {
        name[0] = 0;
        // Up to version 6 basehc() may also be spelt basehazard().
        if (!*syn_opt_string(b, m.opt, m.min, name, sizeof name) &&
            !(m.var == &o.basehc && set_version <= 600 && *syn_opt_string(b, "basehazard", 5, name, sizeof name)))
            continue;
        if (int32_t rc = new_missing_var(name, m.var, ctx)) return rc;
    }
    // The number of covariates is the varlist less its dependent variable, taken after
    // factor-variable expansion. Three covariates and two tvc() variables need 5 names, so esr(r*)
    // makes r1 to r5.
    const int32_t p = o.fv ? fvl::fv_varlist_count(b) - 1 : b->vl_n - 1;
    // Without covariates the three residual options are not read at all, so typing one leaves it
    // for syn_opts_leftover.
    if (p > 0) {
        const auto count = static_cast<int32_t>(p + o.tvc.size());
        if (int32_t rc = name_list(b, "esr", 3, count, o.esr, ctx)) return rc;
        if (int32_t rc = name_list(b, "schoenfeld", 3, count, o.sch, ctx)) return rc;
        if (int32_t rc = name_list(b, "scaledsch", 3, count, o.scaledsch, ctx)) return rc;
    }
    o.testb = syn_opt_onoff(b, "TESTB", 5, 0) == 1;
    *blank = syn_opt_onoff(b, "blank", 5, 1) == 1;
    return 0;
}

// The combinations of ties method, weights, variance and residuals that a
// fit refuses; then the weighting the settings record.
int32_t cox_check_request(syn_block* b, ml_settings& st, cox_opts& o)
{
    const bool weighted = b->has_wexp && b->wt_kind != 0;
    // Probability weights imply robust variance. This comes before the tests below, so exactm with
    // such weights is refused by the robust test, with the wording for pweights.
    if (b->wt_kind == SYN_WT_P) o.robust = true;
    const bool exact = o.method == COX_EXACTP || o.method == COX_EXACTM;
    const char* pm = o.method == COX_EXACTP ? "p" : "m";
    if (weighted && o.method == COX_EXACTP) {
        out_error("weights not allowed with exactp option\n");
        return 101;
    }
    if (weighted && o.method == COX_EFRON) {
        out_error("weights not allowed with efron option\n");
        return 101;
    }
    if (exact && o.robust) {
        out_error((std::string("may not specify both exact") + pm +
                   (weighted ? " option and pweights\n" : " and robust options\n"))
                      .c_str());
        return 101;
    }
    if (exact && !o.tvc.empty()) {
        out_error((std::string("exact") + pm + " option not allowed with time varying covariates\n").c_str());
        return 101;
    }
    if ((!o.sch.empty() || !o.scaledsch.empty()) && exact) {
        out_error("schoenfeld residuals not available with exact options\n");
        return 101;
    }
    if (o.robust && weighted && b->wt_kind == SYN_WT_I) {
        err_rc(6106);
        return 101;
    }
    st.weighted = static_cast<uint8_t>(weighted);
    // Frequency weights give weighted 1 and nonfreq 0; other kinds give 1 and 1; no weights give 0
    // and 0.
    st.nonfreq = static_cast<uint8_t>(weighted && b->wt_kind != SYN_WT_F);
    ml_robust_crittype(st.crittype, o.robust, st.crittype_set);
    return 0;
}

}  // namespace

int32_t cmd_cox(cmd_ctx& ctx)
{
    syn_block* b = &ctx.syn;
    std::string wexp;
    // Factor-variable covariates from version 11 on.
    b->sp_fv = set_version >= 1100 ? 1 : 3;
    // The parse comes after the factor-variable setting above because it reads the line under that
    // setting.
    if (int32_t rc = ml_est_parse(ctx, &wexp)) return rc;
    const bool fit = b->has_vl && b->vl_n > 0;
    // The display options are read whether or not there is a fit, since both routes end in
    // cox_display.
    const bool hr = syn_opt_onoff(b, "hr", 2, 0) == 1;
    const bool coef = syn_opt_onoff(b, "coef", 3, 1) == 1;
    const bool header = syn_opt_onoff(b, "header", 4, 1) == 1;
    if (int32_t rc = syn_opt_level(b, 1)) return rc;
    ml_settings st;
    cox_opts o;
    o.wexp = wexp;
    bool blank = true;
    if (fit) {
        if (int32_t rc = cox_parse_model(ctx, st, o)) return rc;
        if (int32_t rc = cox_parse_outputs(ctx, o, &blank)) return rc;
    }
    // When results are merely shown again, any model option on the line is still unread at this
    // point.
    if (int32_t rc = syn_opts_leftover(b)) return rc;
    if (b->has_wexp && !b->wt_given) syn_weight_assumed(b, SYN_WT_F);
    if (fit) {
        if (int32_t rc = cox_check_request(b, st, o)) return rc;
        int32_t esample = 0;
        // From here rc is carried from step to step, each running only if the one before
        // succeeded, so that all failures meet in the single abort below.
        int32_t rc = est_esample_var(&esample, ctx.var_mark);
        est_sample smp;
        if (!rc)
            rc = est_mark_sample(obs_select_of(b), var_cols_of(b),
                                 {.reuse = esample, .work_vars = b->has_wexp && b->wt_kind != 0, .allow_empty = true,
                                  .engine_checks_weights = true},
                                 smp);
        if (!rc) rc = cox_fit(smp, st, o, blank);
        if (rc) {
            err_est_abort(false, false);
            return est_nobs_rc(rc, false);
        }
        // Counts the variables created for results: a martingale variable, basesurv() and esr()
        // with three names give 1 + 1 + 3 = 5.
        const size_t made = (o.mgale ? 1 : 0) + (o.basesurv ? 1 : 0) + (o.basehc ? 1 : 0) + (o.basechazard ? 1 : 0) +
                            o.esr.size() + o.sch.size() + o.scaledsch.size();
        if (made) ds_note_new_vars(static_cast<uint32_t>(made));
        if (o.eval_only) {
            res_e_clear(0);
            return 0;
        }
    }
    return cox_display(hr, coef, header);
}
