/*
 * Fits a conditional logit model by maximum likelihood, posts and redisplays it, and evaluates the
 * same likelihood at a coefficient vector the caller supplies. Both commands parse the line, find
 * the grouping variable and let load_groups turn the marked observations into an ml_sample and the
 * grouped clogit_data. The fit then prunes columns, picks a start, maximises and stores a copy of
 * its settings, which is what the display step reads back, so a replay needs no data. The
 * evaluation command drops no columns and writes its results to a scalar, matrices and a score
 * variable.
 */
#include "stats/cmd/clogit_cmd.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/mem_alloc.h"
#include "core/missing.h"
#include "core/object_store.h"
#include "core/output.h"
#include "core/results.h"
#include "core/settings.h"
#include "core/tokenizer.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "interp/exec/cmd_ctx.h"
#include "interp/expr/est_results.h"
#include "interp/syntax/names.h"
#include "interp/syntax/obs_values.h"
#include "interp/syntax/options.h"
#include "interp/exec/scalars.h"
#include "interp/syntax/syn_cmd_spec.h"
#include "interp/syntax/syntax.h"
#include "interp/syntax/weights.h"
#include "matrix/est/est_book.h"
#include "matrix/est/est_table.h"
#include "matrix/fv/fv_varlist.h"
#include "matrix/matrix.h"
#include "numeric/maximiser.h"
#include "stats/cmd/weight_text.h"
#include "stats/likelihood/clogit.h"
#include "stats/likelihood/group_ranks.h"
#include "stats/likelihood/ml_common.h"
#include "stats/likelihood/ml_store.h"
#include "stats/cmd/ml_options_cmd.h"
#include "stats/likelihood/ml_max_options.h"
#include "stats/sample.h"
#include "stats/stats_common.h"

namespace {

// The fit sets this code as its last step; display and replay answer 301 when the current
// estimates carry another one.
constexpr int32_t CLOGIT_TYPE = 6;

// The weight expression is taken as text from the unread rest of the line, so it has to be fetched
// before syn_parse_as consumes that line. The fit posts this text with its results.
int32_t parse_line(cmd_ctx& ctx, std::string* wexp)
{
    res_r_clear();
    *wexp = stat_weight_exp(tok_rest(&ctx.cur));
    static constexpr syn_cmd_spec spec{
        .tsops = 3,
        .varlist = SYN_OPTIONAL,
        .weights = SYN_OPTIONAL,
        .by = SYN_REFUSED,
        .options = SYN_OPTIONAL,
        .weight_kinds = SYN_WT_F | SYN_WT_I,
    };
    return syn_parse_as(&ctx.cur, &ctx.syn, spec);
}

// group() or, failing it, strata(): the grouping variable, 0 after the
// "group required" message.
int32_t group_option(syn_block* b, int32_t* var)
{
    int32_t v[2] = {0, 0};
    // strata() is looked up only when group() does not yield exactly one variable.
    if (syn_opt_varlist(b, "group", 2, v, 1) != 1 && syn_opt_varlist(b, "strata", 2, v, 1) != 1) {
        *var = 0;
        return err_required("group");
    }
    *var = v[0];
    return 0;
}

// Marks and loads the sample and groups it. 0 or a return code.
int32_t load_groups(syn_block* b, int32_t group_var, int32_t offset_var, bool clear_marker, ml_sample& s,
                    clogit_data& cd, ml_settings* prep)
{
    est_sample smp;
    int32_t rc = est_mark_sample(obs_select_of(b), var_cols_of(b),
                                 {.work_vars = true, .extra1 = group_var, .must = offset_var, .allow_empty = true}, smp);
    if (rc) return rc;
    // Zero and one observation both end here, since a group needs at least two rows to compare
    // outcomes.
    if (smp.n < 2) {
        out_level_scope lv(OUT_TEXT);
        out_text("insufficient observations\n");
        return 2000;
    }
    if ((rc = ml_sample_load(s, smp, offset_var, 0))) return rc;
    if (b->fvtab && b->fv_mark) {
        // Factor-variable columns in place of the variables they are made
        // of; a base or omitted column is 0.
        const int32_t ncol = fvl::fv_varlist_count(b) - 1;
        // Entry 0 of the expanded list is the dependent variable, so entry e fills column e - 1
        // and a list of 4 entries gives 3 columns.
        s.x.assign(static_cast<size_t>(std::max(ncol, 0)), std::vector<double>(static_cast<size_t>(s.n)));
        s.names.clear();
        s.ops.clear();
        for (int32_t e = 1; e <= ncol; ++e) {
            char buf[512];
            fvl::fv_varlist_name(b, e, buf, sizeof buf);
            s.names.emplace_back(buf);
            // The operator stays empty because the name is already the whole term; the fit's notes
            // would otherwise put a prefix before it.
            s.ops.emplace_back();
            const bool omitted = fvl::fv_varlist_is_omitted(b, e) != 0;
            auto& col = s.x[static_cast<size_t>(e - 1)];
            for (int64_t r = 0; r < s.n; ++r)
                col[static_cast<size_t>(r)] = omitted ? 0 : fvl::fv_varlist_value_ts(b, e, s.obs[static_cast<size_t>(r)]);
        }
    }
    // Only the fit passes settings here. With a null prep no column is dropped, so the columns
    // keep matching the positions in the caller's beta vector.
    if (prep)
        if ((rc = stat_drop_collinear(true, prep, true, s))) return rc;
    // Grouping comes last because it must be built from the columns that are left after the drop.
    return stat_clogit_build(cd, s, stat_value_ranks({group_var}, s.obs), clear_marker);
}

// Slopes of the linear regression of the outcome on the covariates (a
// constant included): the starting values.
std::vector<double> ols_start(const ml_sample& s)
{
    // Subtracting weighted means replaces an explicit constant, and the slopes are then the
    // inverse cross-product matrix times the cross products with the outcome. With x = 0, 1, 2,
    // outcome 0, 0, 1 and unit weights, the means are 1 and 1/3, A is 2, c is 1 and the slope is
    // 0.5.
    const int32_t k = s.k();
    const auto uk = static_cast<size_t>(k);
    std::vector<double> out(uk, 0);
    if (k == 0) return out;
    double W = 0, my = 0;
    std::vector<double> mx(uk, 0);
    for (int64_t r = 0; r < s.n; ++r) {
        const auto u = static_cast<size_t>(r);
        W += s.w[u];
        my += s.w[u] * s.pos[u];
        for (size_t j = 0; j < uk; ++j) mx[j] += s.w[u] * s.x[j][u];
    }
    my /= W;
    for (double& m : mx) m /= W;
    // Rows of A are matsize apart, the stride num_sweep_inv is given, so element (i, j) sits at i
    // * ms + j even when k is smaller.
    const auto ms = static_cast<size_t>(matsize);
    std::vector<double> A(ms * ms, 0), c(uk, 0);
    for (int64_t r = 0; r < s.n; ++r) {
        const auto u = static_cast<size_t>(r);
        const double w = s.w[u], ey = s.pos[u] - my;
        for (size_t i = 0; i < uk; ++i) {
            const double xi = s.x[i][u] - mx[i];
            c[i] += w * xi * ey;
            for (size_t j = 0; j <= i; ++j) A[i * ms + j] += w * xi * (s.x[j][u] - mx[j]);
        }
    }
    // Only the lower triangle was summed; the upper one is mirrored before the inversion.
    for (size_t i = 0; i < uk; ++i)
        for (size_t j = 0; j < i; ++j) A[j * ms + i] = A[i * ms + j];
    // If the inversion reports failure, the slopes stay zero, which is still a usable start.
    if (num_sweep_inv(k, A.data(), matsize)) return out;
    for (size_t i = 0; i < uk; ++i)
        for (size_t j = 0; j < uk; ++j) out[i] += A[i * ms + j] * c[j];
    return out;
}

// The record is stored and read back as raw bytes, so it must stay trivially copyable, and a
// pointer in it must not refer to something that ends with the fit. That is why st.extra is
// cleared before the copy.
struct clogit_saved {
    ml_settings st;
};

// Rebuilds the table from the stored record alone. It needs both the type code and the stored
// object, and answers 301 if either is absent.
int32_t clogit_display(bool odds)
{
    if (est_type_code() != CLOGIT_TYPE) return err_rc(301);
    int32_t len = 0;
    // The record lives under the name "probit", the same name the fit stores it with; the type
    // code is what tells whose estimates they are.
    void* obj = obj_find("probit", RES_K_EST, &len);
    if (!obj) return err_rc(301);
    clogit_saved sv;
    std::memcpy(&sv, obj, sizeof sv);
    ml_load_legacy();
    // Output at this threshold skips the table, but only after ml_load_legacy has run.
    if (out_threshold >= 3) return 0;
    est_tab_nobs(sv.st.stop != 3, "Conditional (fixed-effects) logistic regression", sv.st.N);
    est_tab_chi2(sv.st);
    est_tab_top();
    est_tab_label(sv.st.depvar);
    est_tab_header(odds ? "Odds Ratio" : "Coef.");
    est_tab_sep_plain();
    if (int32_t rc = est_tab_coefs_eq(odds, 0, 0)) return rc;
    est_tab_bottom();
    return 0;
}

// Runs the whole estimation: load, drop uninformative columns, choose a start, maximise, post. The
// order matters because s, start and cd must describe the same columns when the evaluator is
// called, and the type code is set only once every posting has succeeded.
int32_t clogit_fit(cmd_ctx& ctx, ml_settings& st, int32_t group_var, bool warn, const char* wexp)
{
    syn_block* b = &ctx.syn;
    err_est_abort(false, false);
    int32_t esample = 0;
    if (int32_t rc = est_esample_var(&esample, ctx.var_mark)) return rc;
    ml_sample s;
    clogit_data cd;
    st.model = 6;
    // The constant is on while load_groups looks for collinear columns and is switched off before
    // the maximisation, where the parameters are exactly the p slopes.
    st.constant = 1;
    st.keepcoll = 0;
    // st belongs to the caller and outlives cd, so each failure after this point clears the
    // pointer to cd before returning.
    auto fail = [&](int32_t rc) {
        st.extra = nullptr;
        err_est_abort(false, false);
        return rc;
    };
    if (int32_t rc = load_groups(b, group_var, st.offset, true, s, cd, &st)) return fail(rc);
    if (warn) stat_clogit_notes(cd, s.fweights);

    // Covariates that never vary within a kept group carry no information.
    std::vector<uint8_t> keep(static_cast<size_t>(cd.p), 1);
    // This pass only marks columns and prints notes; nothing is erased until the starting values
    // have been computed. It runs from the last column to the first, and so do the notes.
    for (int32_t j = cd.p - 1; j >= 0; --j) {
        if (cd.varies[static_cast<size_t>(j)]) continue;
        keep[static_cast<size_t>(j)] = 0;
        const std::string& op = s.ops[static_cast<size_t>(j)];
        const std::string name = op.empty() ? s.names[static_cast<size_t>(j)] : op + "." + s.names[static_cast<size_t>(j)];
        if (warn) {
            out_level_scope lv(OUT_TEXT);
            out_textf("note: %s omitted because of no within-group variance.\n", name.c_str());
        }
    }
    // The regression uses all loaded columns, including those about to go, so start has one entry
    // per column and can be cut in step with s.
    std::vector<double> start = ols_start(s);
    // Going downwards keeps the remaining indexes valid: to drop columns 1 and 3, erasing 3 first
    // leaves 1 in place, while erasing 1 first would move 3 to 2.
    for (int32_t j = cd.p - 1; j >= 0; --j)
        if (!keep[static_cast<size_t>(j)]) {
            s.x.erase(s.x.begin() + j);
            s.names.erase(s.names.begin() + j);
            s.ops.erase(s.ops.begin() + j);
            start.erase(start.begin() + j);
        }
    // The grouped data gets the same cut as s. cd.p is read again only after this call.
    stat_clogit_keep_cols(cd, keep);
    // An offset that is constant within each group cancels out of the conditional likelihood.
    // Clearing both the variable and its values sends the fit down the path without an offset.
    if (st.offset && !cd.off_varies) {
        if (warn) {
            out_level_scope lv(OUT_TEXT);
            out_textf("note: offset %s omitted because of no within-group variance.\n", ml_var_name(st.offset).c_str());
        }
        st.offset = 0;
        cd.off.clear();
    }
    const int32_t p = cd.p;
    st.k = p;
    st.nparm = p;
    st.constant = 0;
    st.zero_ll_converges = 0;
    st.extra = &cd;
    // With frequency weights N is the rounded sum of the kept weights, so two rows weighted 3 and
    // 4 count as 7; otherwise it is the number of kept rows.
    st.N = static_cast<int32_t>(s.fweights ? std::llround(cd.w_kept) : cd.n_kept);
    const auto ms = static_cast<size_t>(matsize);
    std::vector<double> bv(ms, 0), g(ms, 0), H(ms * ms, 0);
    double f = 0;
    double ll_0 = cd.ll_0;
    // cd.ll_0 does not serve with an offset, so the null log likelihood is evaluated at zero
    // coefficients. The evaluator returns the negative log likelihood, hence the sign change. The
    // maximiser then starts from those zeros, not from the regression slopes.
    if (st.offset) {
        if (int32_t rc = stat_clogit_eval(&st, bv.data(), &f, g.data(), H.data(), 0)) return fail(rc);
        ll_0 = -f;
    } else if (p > 0) {
        for (int32_t j = 0; j < p; ++j) bv[static_cast<size_t>(j)] = start[static_cast<size_t>(j)];
        if (int32_t rc = stat_clogit_eval(&st, bv.data(), &f, g.data(), H.data(), 0)) return fail(rc);
        // The regression slopes are kept only if they beat the null model. With ll_0 = -6.9, f =
        // 6.1 keeps them, as -6.1 is larger, while f = 7.5 resets them to zero. Writing the test
        // as a negation also resets them when f is not a number.
        if (!(-f > ll_0)) std::fill(bv.begin(), bv.end(), 0.0);
    }
    st.ll_0 = ll_0;
    err_est_abort(false, false);
    if (int32_t rc = num_maximize(0, &st, stat_clogit_eval, bv.data(), g.data(), H.data())) return fail(rc);
    if (st.stop == 1 && p > 0) {
        // The variance at the estimates themselves, not at the point before
        // the last step.
        if (int32_t rc = ml_variance_at(stat_clogit_eval, &st, bv.data(), g.data(), H.data(), p, &f)) return fail(rc);
    }
    // H has rows matsize apart; the p by p block is packed before it is stored.
    std::vector<double> coef(bv.begin(), bv.begin() + p), V = ml_top_block(H.data(), p, ms);
    if (ml_store_estimates(coef, V, s, false, {})) return fail(950);
    if (ml_post_results(false, st.N, p, -1, st.offset, st.stop, ll_0, st.ll, MV_SYS)) return fail(950);
    // The marker is set from cd.obs, the rows held by the grouped data, and not from the full
    // loaded sample.
    ml_set_esample(esample, cd.obs);
    const std::string dep = var_col_text(var_cols_of(b), 0);
    std::snprintf(st.depvar, sizeof st.depvar, "%s", dep.c_str());
    // cd ends with this function, so the pointer must be gone before st is copied into the stored
    // record.
    st.extra = nullptr;
    clogit_saved sv;
    sv.st = st;
    // The earlier record is freed first, as the new one takes the same name.
    obj_free(obj_find_plain("probit", RES_K_EST));
    if (!obj_new_copy_attr("probit", RES_K_EST, p, 3, -1, &sv, sizeof sv)) return fail(950);
    if (stat_post_weight(obs_select_of(b), wexp) ||
        res_e_post_macro("group", ml_var_name(group_var).c_str(), RES_ORDINARY) ||
        res_e_post_macro("properties", "b V", RES_ORDINARY) ||
        res_e_post_macro("predict", "clogit_p", RES_ORDINARY) || res_e_post_macro("crittype", st.crittype, 98) ||
        stat_post_cmd_depvar("clogit", dep.c_str()))
        return fail(950);
    est_set_type(CLOGIT_TYPE, false);
    return 0;
}

}  // namespace

// A varlist means a new fit, and none means a replay of the current estimates, with 301 if they
// are of another type. Both end in the same display step.
int32_t cmd__clogit(cmd_ctx& ctx)
{
    syn_block* b = &ctx.syn;
    std::string wexp;
    if (int32_t rc = parse_line(ctx, &wexp)) return rc;
    const bool fit = b->has_vl && b->vl_n > 0;
    const bool warn = syn_opt_onoff(b, "warn", 4, 1) == 1;
    const bool odds = syn_opt_onoff(b, "or", 2, 0) == 1;
    if (int32_t rc = syn_opt_level(b, 1)) return rc;
    ml_settings st;
    int32_t group_var = 0;
    // The grouping and maximisation options are read only for a fit, so on a replay they are still
    // unread when syn_opts_leftover is called.
    if (fit) {
        if (int32_t rc = group_option(b, &group_var)) return rc;
        st.log = 1;
        if (int32_t rc = ml_parse_maxopts(&ctx.cur, b, &st, 4, 3, 4, 2, 2, 3)) return rc;
    }
    const bool display = syn_opt_onoff(b, "display", 7, 1) == 1;
    if (int32_t rc = syn_opts_leftover(b)) return rc;
    // The default kind has to be settled before nonfreq is derived from it.
    if (b->has_wexp && !b->wt_given) syn_weight_assumed(b, SYN_WT_F);
    st.weighted = static_cast<uint8_t>(b->has_wexp);
    st.nonfreq = static_cast<uint8_t>(b->has_wexp && b->wt_kind != SYN_WT_F);
    if (fit) {
        const int32_t rc = est_nobs_rc(clogit_fit(ctx, st, group_var, warn, wexp.c_str()), false);
        if (rc) return rc;
    } else if (est_type_code() != CLOGIT_TYPE) {
        return err_rc(301);
    }
    if (!display) {
        ml_load_legacy();
        return 0;
    }
    return clogit_display(odds);
}

// Evaluates the likelihood once, without maximising. Options, names and the size of beta are
// checked before the sample is loaded, and the derivative matrices are stored only after the
// evaluation has succeeded.
int32_t cmd__clogit_lf(cmd_ctx& ctx)
{
    syn_block* b = &ctx.syn;
    std::string wexp;
    // Factor-variable and time-series terms are columns like any variable.
    b->sp_fv = set_version >= 1100 ? 1 : 3;
    if (int32_t rc = parse_line(ctx, &wexp)) return rc;
    if (!b->has_vl || b->vl_n < 1) return err_rc(100);
    if (b->fvtab) {
        if (int32_t rc = fvl::fv_varlist_expand(b, 0, 0, 0)) return rc;
        if (b->fv_mark && fvl::fv_varlist_is_special(b, 0)) {
            out_error("depvar may not be a factor variable\n");
            return 198;
        }
    }
    int32_t group_var = 0, offset_var = 0;
    if (int32_t rc = group_option(b, &group_var)) return rc;
    if (int32_t rc = ml_opt_numvar(b, "offset", 3, &offset_var)) return rc;
    char lnf[130] = {}, beta[130] = {}, grad[130] = {}, hname[130] = {}, score[130] = {};
    syn_opt_string(b, "lnf", 3, lnf, sizeof lnf);
    // The option is accepted but its value is not used.
    syn_opt_onoff(b, "sorted", 4, 0);
    // The dependent variable is not counted: a plain list of three variables gives p = 2, while
    // factor terms count by their expanded columns.
    const int32_t p = b->fvtab && b->fv_mark ? fvl::fv_varlist_count(b) - 1 : b->vl_n - 1;
    if (p > 0) {
        if (!*syn_opt_string(b, "beta", 4, beta, sizeof beta)) return err_invalid("beta()");
        syn_opt_string(b, "grad", 4, grad, sizeof grad);
        syn_opt_string(b, "score", 2, score, sizeof score);
        syn_opt_string(b, "h", 1, hname, sizeof hname);
    }
    int32_t score_var = 0;
    if (*score) {
        if (int32_t rc = syn_newvar(score, ST_DOUBLE)) return rc;
        // A new variable is added at the end, so ds_K is its index.
        score_var = static_cast<int32_t>(ds_K);
        ctx.var_mark = std::max<int32_t>(ctx.var_mark, score_var);
        // Missing is written everywhere first, so observations outside the evaluated rows keep a
        // missing score.
        for (uint32_t o = 1; o <= ds_N; ++o) ds_set_num(ds_current, static_cast<uint32_t>(score_var), o, MV_SYS);
    }
    if (int32_t rc = syn_opts_leftover(b)) return rc;
    if (b->has_wexp && !b->wt_given) syn_weight_assumed(b, SYN_WT_F);
    // Level 0 asks for the value alone, 1 adds first derivatives, and 2 adds the second
    // derivatives too.
    const int request = *hname ? 2 : (*grad || *score) ? 1 : 0;

    // At least one element, so that data() points at real storage even when p is 0.
    std::vector<double> bv(static_cast<size_t>(std::max(p, 1)), 0);
    if (p > 0) {
        mat_cur_kind = OBJ_MATRIX;
        mat_handle h;
        if (int32_t rc = mat_find_checked(beta, &h)) return rc;
        // Only the column count is checked, and the coefficients are read from the first row.
        if (h.cols != p) {
            out_error("dimension of beta incorrect\n");
            return 503;
        }
        for (int32_t j = 0; j < p; ++j) bv[static_cast<size_t>(j)] = mat_get(&h, 0, j);
    }
    for (const char* nm : {lnf, grad, hname})
        if (*nm)
            if (int32_t rc = syn_check_name(nm, 1)) return rc;
    // The scalar is set to missing before the work starts, so a later failure does not leave an
    // old value looking like a result.
    const double miss = MV_SYS;
    if (*lnf)
        if (int32_t rc = scalar_set(lnf, &miss)) return rc;

    ml_sample s;
    clogit_data cd;
    if (int32_t rc = load_groups(b, group_var, offset_var, false, s, cd, nullptr)) return rc;
    stat_clogit_notes(cd, s.fweights);
    // Without covariates and without an offset this value is already the answer and the evaluation
    // is skipped.
    double ll = cd.ll_0;
    const auto up = static_cast<size_t>(p);
    std::vector<double> g(up, 0), H(up * up, 0), sc;
    if (score_var) sc.assign(static_cast<size_t>(cd.rows()), MV_SYS);
    if (p > 0 || offset_var) {
        double f = 0;
        if (int32_t rc = stat_clogit_value(cd, bv.data(), request >= 1, request == 2, &f, g.data(), H.data(), p,
                                           score_var ? &sc : nullptr))
            return rc;
        ll = -f;
    }
    if (score_var) {
        // Scores are in the order of the grouped rows; cd.obs leads each one back to its
        // observation.
        for (size_t r = 0; r < sc.size(); ++r) ds_set_num(ds_current, static_cast<uint32_t>(score_var), cd.obs[r], sc[r]);
    }
    if (request >= 1 && *grad) {
        // The derivatives are those of the negative log likelihood. The gradient is turned round
        // to belong to the log likelihood, while H is stored as it is, the negative Hessian.
        for (double& v : g) v = -v;
        if (int32_t rc = stat_store_ordinary(grad, g.data(), 1, p, p, false)) return rc;
    }
    if (request == 2)
        if (int32_t rc = stat_store_ordinary(hname, H.data(), p, p, p, true)) return rc;
    if (*lnf)
        if (int32_t rc = scalar_set(lnf, &ll)) return rc;
    if (score_var) ds_note_new_vars(1);
    return 0;
}
