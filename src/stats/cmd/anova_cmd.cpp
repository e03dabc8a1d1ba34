/*
 * Fits an analysis of variance from an array of cross products, redisplays a stored one, and
 * describes the design columns of the last fit. A new fit goes from the parsed model through cell
 * accumulation and column ordering into one matsize by matsize work array, whose blocks are stored
 * before and after it is swept in place. That fixes the order: a block has to be stored or copied
 * before the step that overwrites it. Replay and anovadef skip the arithmetic and work from a
 * clone of the stored model.
 */
#include "stats/cmd/anova_cmd.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/events.h"
#include "core/fmt.h"
#include "core/mem_alloc.h"
#include "core/missing.h"
#include "core/object_store.h"
#include "core/output.h"
#include "core/results.h"
#include "core/settings.h"
#include "core/tokenizer.h"
#include "interp/exec/cmd_ctx.h"
#include "interp/expr/est_results.h"
#include "interp/syntax/obs_values.h"
#include "interp/syntax/options.h"
#include "interp/syntax/syn_cmd_spec.h"
#include "interp/syntax/syntax.h"
#include "matrix/est/est_book.h"
#include "matrix/matrix.h"
#include "matrix/mat/mat_sweep.h"
#include "matrix/stripes/stripes.h"
#include "stats/anova/anova10.h"
#include "stats/cmd/anova_line_cmd.h"
#include "stats/manova/manova10.h"
#include "stats/manova/manova_model.h"
#include "stats/cmd/weight_text.h"
#include "stats/manova/manova_order.h"
#include "stats/likelihood/ml_common.h"
#include "stats/regress/reg_fit.h"

namespace {

// The parser fills m through its address even when it fails later on, so the early returns of a
// command need no cleanup of their own.
struct av_model_owner {
    anova_model* m = nullptr;
    ~av_model_owner() { anova_free(m); }
};

// Puts the old global mat_cur_kind back on early returns too, so later matrix calls do not run
// under the wrong kind.
struct av_kind_scope {
    int32_t saved = mat_cur_kind;
    explicit av_kind_scope(int32_t k) { mat_cur_kind = k; }
    ~av_kind_scope() { mat_cur_kind = saved; }
};

}  // namespace

void anova_save_coef_model(const anova_model* m, int32_t depvars)
{
    est_model em;
    em.constant = m->constant != 0;
    em.depvars = depvars;
    // A negative offset ends the walk. Levels are pushed in the order of the term's variables, so
    // vars[j] and levels[j] belong together.
    for (int32_t t = anova_term_next(m, -1); t >= 0; t = anova_term_next(m, t)) {
        est_model_term et;
        const int32_t k = anova_term_nvars(m, t);
        for (int32_t j = 0; j < k; ++j) et.vars.push_back(anova_term_var(m, t, j));
        for (int32_t c = 0; c < anova_term_ncells(m, t); ++c) {
            est_model_cell ec;
            for (int32_t j = 0; j < k; ++j) ec.levels.push_back(anova_cell_level(m, t, c, j));
            ec.column = anova_cell_column(m, t, c);
            et.cells.push_back(std::move(ec));
        }
        em.terms.push_back(std::move(et));
    }
    est_save_model(em);
}

int32_t av_fit_start(cmd_ctx& ctx, int32_t* esample, std::vector<double>* ws)
{
    if (int32_t rc = est_esample_var(esample, ctx.var_mark)) return rc;
    // The product is formed in size_t because it can exceed 32 bits: 50000 squared is 2500000000.
    const auto ms = static_cast<size_t>(matsize);
    try {
        ws->assign(ms * ms, 0);
    } catch (const std::bad_alloc&) {
        return err_rc(909);
    }
    return 0;
}

namespace {

int32_t av_display(const anova_model* m, const anova_parse_opts& o)
{
    if (o.show_regress)
        if (int32_t rc = reg_display(false, true)) return rc;
    if (o.show_anova)
        if (int32_t rc = anova_ss_table(m, 1)) return rc;
    return 0;
}

// Rows r0 to r1 and columns c0 to c1 are zero-based and inclusive, so 1, 1 is the single row 1.
// Failure gives 1, which lets the caller chain stores with || and stop at the first that fails.
int32_t av_store_block(const char* name, int32_t type, const double* ws, int32_t r0, int32_t r1, int32_t c0, int32_t c1)
{
    av_kind_scope ks(RES_K_EST);
    return mat_store_block(name, type, ws, matsize, r0, r1, c0, c1) ? 0 : 1;
}

int32_t av_estimate(cmd_ctx& ctx, anova_model* m, const anova_parse_opts& o, const std::string& wexp)
{
    syn_block* b = &ctx.syn;
    int32_t esample = 0;
    std::vector<double> ws;
    if (int32_t rc = av_fit_start(ctx, &esample, &ws)) return rc;
    const auto ms = static_cast<size_t>(matsize);
    int32_t obs_var = 0, wt_var = 0;
    int64_t n_used = 0;
    if (int32_t rc = anova_accum_cells(m, o, obs_select_of(b), esample, ws.data(), &obs_var, &wt_var, &n_used)) return rc;
    anova_code_levels(m);
    if (o.show_detail)
        if (int32_t rc = anova_show_levels(m, false)) return rc;
    if (int32_t rc = anova_design_order(m, ws.data(), 1)) return rc;

    err_est_abort(false, false);
    auto fail = [] { return err_est_abort(false, false); };
    const int32_t M = m->ncols + (m->constant ? 1 : 0);
    // Index 0 of ws is the dependent variable, 1 the constant, 2 onward the design columns. With 5
    // design columns and a constant, M is 6 and the block is 1 to 6; without it M is 5 and the
    // block is 2 to 6.
    const int32_t c0 = m->constant ? 1 : 2, c1 = m->ncols + 1;
    ms_drop("vn", RES_K_EST_STRIPE);
    if (m->nvars > 0) {
        ms_stripe* s = ms_new("vn", RES_K_EST_STRIPE, m->nvars);
        if (!s) return fail();
        for (const std::string& nm : anova_data_names(m))
            if (ms_append(s, "", 0, "", nm.c_str())) return fail();
        if (ms_finish(s)) return fail();
    }
    const std::vector<uint8_t> image = anova_image(m);
    if (!obj_new_copy_attr("anova", RES_K_EST, M, ANOVA_OBJ_TYPE, -1, image.data(), static_cast<int64_t>(image.size())))
        return fail();
    reg_fit f;
    // These moments sit in the top left corner of ws: the dependent variable's sum of squares at
    // 0, its sum and N in row 1. They are read here because the sweep and the product below write
    // over that corner.
    f.sum_y = ws[1 * ms + 0];
    f.yy = ws[0];
    f.N = ws[1 * ms + 1];
    f.rank = M;
    f.stepwise = -1;
    std::snprintf(f.depname, sizeof f.depname, "%s", m->depname);
    f.constant = m->constant;
    f.hascons = 0;
    f.nonfw = static_cast<uint8_t>(b->has_wexp && b->wt_kind != SYN_WT_F);
    f.centred = 0;
    if (!reg_fit_keep(f, M)) return fail();

    if (M > 0) {
        if (av_store_block("mns", MAT_DENSE, ws.data(), 1, 1, c0, c1) || av_store_block("xTy", MAT_DENSE, ws.data(), 0, 0, c0, c1) ||
            av_store_block("L", MAT_DENSE, ws.data(), c0, c1, c0, c1))
            return fail();
        util_poll_events();
        if (break_flag) return fail();
        // The design block as it is, before the sweep turns it into G.
        std::vector<double> XX(static_cast<size_t>(M) * M);
        for (int32_t i = 0; i < M; ++i)
            for (int32_t j = 0; j < M; ++j) XX[static_cast<size_t>(i) * M + j] = ws[(c0 + i) * ms + c0 + j];
        {
            anova_sweep_settings keep;
            if (int32_t rc = mat_sweep_inv(ws.data(), c0, c1, -1)) {
                (void)rc;
                return fail();
            }
        }
        if (av_store_block("VCE", MAT_SYMMETRIC, ws.data(), c0, c1, c0, c1)) return fail();
        // G is copied out because the product is written to rows and columns 0 to M - 1 of ws,
        // over the block G came from.
        std::vector<double> G(static_cast<size_t>(M) * M);
        for (int32_t i = 0; i < M; ++i)
            for (int32_t j = 0; j < M; ++j) G[static_cast<size_t>(i) * M + j] = ws[(c0 + i) * ms + c0 + j];
        if (anova_mat_mul_ws(ws.data(), G.data(), XX.data(), M)) return fail();
        if (anova_snap_near_int(ws.data(), M - 1)) return fail();
        if (av_store_block("L", MAT_DENSE, ws.data(), 0, M - 1, 0, M - 1)) return fail();
    }
    // Needs the observation and weight variables and the count set by anova_accum_cells. A failure
    // aborts the estimation but returns the step's own code.
    if (o.n_repeated > 0) {
        if (int32_t rc = anova_repeated(m, o, obs_var, wt_var, n_used)) {
            err_est_abort(false, false);
            return rc;
        }
    }
    // Nothing below reads the array. Clearing alone would keep its memory, so shrink_to_fit asks
    // for its release; at a matsize of 400 that is 1280000 bytes.
    ws.clear();
    ws.shrink_to_fit();
    if (int32_t rc = stat_post_weight(obs_select_of(b), wexp.c_str())) return rc;
    if (int32_t rc = anova_fit(m->mean)) return rc;
    if (int32_t rc = anova_ss_table(m, 0)) return rc;
    if (m->nvars > 0) {
        std::string vn;
        for (const std::string& nm : anova_data_names(m)) vn += (vn.empty() ? "" : " ") + nm;
        if (int32_t rc = res_e_post_macro("varnames", vn.c_str(), RES_ORDINARY)) return rc;
    }
    util_poll_events();
    if (break_flag) return fail();
    if (int32_t rc = res_e_post_macro("properties", "b_nonames V_nonames", RES_ORDINARY)) return rc;
    ms_drop("colnames", RES_K_EST_STRIPE);
    // Columns are named by position, c1, c2, c3 for M = 3. The size asked for is at least 1 even
    // when M is 0.
    ms_stripe* s = ms_new("colnames", RES_K_EST_STRIPE, std::max(M, 1));
    if (!s) return fail();
    for (int32_t i = 0; i < M; ++i)
        if (ms_append(s, "", 0, "", ("c" + std::to_string(i + 1)).c_str())) return fail();
    if (ms_finish(s)) return fail();
    if (int32_t rc = stat_post_cmd_depvar("anova", m->depname)) return rc;
    // Type 2 is what anova_parse_model demands before it accepts a replay.
    est_set_type(2, false);
    anova_save_coef_model(m, 1);
    if (int32_t rc = res_e_post_macro("cmdline", m->cmdline ? m->cmdline : "anova", RES_ORDINARY)) return rc;
    return av_display(m, o);
}

}  // namespace

int32_t cmd__anova10(cmd_ctx& ctx)
{
    const std::string wexp = stat_weight_exp(tok_rest(&ctx.cur));
    av_model_owner own;
    anova_parse_opts o;
    int replay = 0;
    if (int32_t rc = anova_parse_model(&ctx.cur, &ctx.syn, &own.m, &o, &replay)) return rc;
    if (!own.m) return err_rc(909);
    if (replay) {
        if (o.show_detail)
            if (int32_t rc = anova_show_levels(own.m, true)) return rc;
        return av_display(own.m, o);
    }
    int32_t rc = av_estimate(ctx, own.m, o, wexp);
    // 2000 and 2001 are reported here and then mapped by est_nobs_rc according to the by mode.
    // Negative codes are mapped without a report at this point, and other codes pass unchanged.
    if (rc == 2000 || rc == 2001) err_rc(rc);
    if (rc == 2000 || rc == 2001 || rc < 0) rc = est_nobs_rc(rc, ctx.by.mode != 0);
    return rc;
}

// ---- anovadef ---------------------------------------------------------------------

namespace {

// The columns of the multivariate analysis of variance's design.
int32_t av_zmanova_def(bool alt, bool show)
{
    int32_t ncols = 0;
    if (!obj_find("zmanova", RES_K_EST, &ncols)) return err_rc(301);
    mv_zmanova_model m;
    if (!mv_zmanova_clone(nullptr, &m)) return err_rc(909);
    if (!alt) return mv_zmanova_show_order(m, ncols, show, show);
    std::vector<std::string> names;
    est_stripe("mvns", &names);
    // Result names count from 1, so column 0 posts tn1 and tl1. A column with no description posts
    // neither, which leaves a gap instead of shifting the later numbers.
    for (int32_t c = 0; c < ncols; ++c) {
        const mv_column_desc d = mv_zmanova_column(m, c, names);
        if (d.found) {
            const std::string no = std::to_string(c + 1);
            res_r_post_macro(("tn" + no).c_str(), d.tn.c_str(), RES_ORDINARY);
            res_r_post_macro(("tl" + no).c_str(), d.tl.c_str(), RES_ORDINARY);
        }
        util_poll_events();
        if (break_flag) return 1;
    }
    return 0;
}

}  // namespace

int32_t cmd_anovadef(cmd_ctx& ctx)
{
    res_r_clear();
    syn_block* b = &ctx.syn;
    if (int32_t rc = syn_parse_as(&ctx.cur, b, SYN_OPTIONS_ONLY)) return rc;
    const bool alt = syn_opt_onoff(b, "alt", 3, 0) == 1;
    // alt takes precedence: with it showorder is not read at all and stays for the leftover check
    // below.
    const bool show = !alt && syn_opt_onoff(b, "showorder", 7, 0) == 1;
    if (int32_t rc = syn_opts_leftover(b)) return rc;
    // The class picks the stored model to describe: 11 zmanova, 9 manova, 2 anova. Another class
    // gives 301.
    const int32_t cls = est_last_class();
    if (cls == 11) return av_zmanova_def(alt, show);
    if (cls == 9) {
        if (!obj_find_plain("manova", RES_K_EST)) return err_rc(301);
        mv_manova_model m;
        if (!mv_manova_clone(nullptr, &m)) return err_rc(909);
        std::vector<std::string> names;
        est_stripe("mvn", &names);
        return mv_design_order10(m, m.ncols + m.hascons, names, alt, show);
    }
    if (cls != 2) return err_rc(301);
    av_model_owner own;
    if (!obj_find_plain("anova", RES_K_EST)) return err_rc(301);
    // The clone belongs to own, which frees it even if the next lookup fails. The column count
    // comes from the stored regression, not from the model.
    own.m = anova_clone(nullptr);
    if (!own.m) return err_rc(909);
    int32_t ncols = 0;
    if (!obj_find("regress", RES_K_EST, &ncols)) return err_rc(301);
    return anova_describe_columns(own.m, ncols, anova_vn_names(), alt, show);
}
