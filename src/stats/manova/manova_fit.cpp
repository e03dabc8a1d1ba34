// The multivariate linear model fitted by cross-products: one pass over the
// data gives the moments of the dependent variables and the design columns;
// the design block's generalized inverse gives every equation's
// coefficients at once, and the residual SSCP follows from the moments
// without a second pass. The term list comes from the coefficient stripe,
// as the regression analysis of variance builds it.
#include "stats/manova/manova_fit.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/events.h"
#include "core/mem_alloc.h"
#include "core/missing.h"
#include "core/object_store.h"
#include "core/output.h"
#include "core/results.h"
#include "core/settings.h"
#include "core/tokenizer.h"
#include "data/dataset.h"
#include "interp/est_results.h"
#include "interp/obs_values.h"
#include "interp/options.h"
#include "interp/syn_cmd_spec.h"
#include "interp/syntax.h"
#include "interp/varlist.h"
#include "interp/weights.h"
#include "matrix/est/est_book.h"
#include "matrix/est/est_fvinfo.h"
#include "matrix/est/est_post.h"
#include "matrix/fv/fv_stripe.h"
#include "matrix/fv/fv_varlist.h"
#include "matrix/matrix.h"
#include "matrix/stripes/stripes.h"
#include "stats/anova/yanova.h"
#include "stats/likelihood/ml_common.h"
#include "stats/manova/manova_table.h"
#include "stats/manova/manova_terms.h"
#include "stats/manova/manova_tests.h"
#include "stats/moments.h"
#include "stats/regress/reg_fit.h"
#include "stats/sample.h"
#include "stats/stats_common.h"

namespace {

constexpr int32_t MF_TYPE = 27;  // the type code of this command's results

// The line the fit parses lives until the command ends: the parse keeps
// pointers into it for the options.
std::string mf_line;

std::string mf_var_name(int32_t v) { return ds_nam + static_cast<size_t>(v - 1) * DS_NAME_SIZE; }

bool mf_is_equals(const char* w) { return std::strcmp(w, "=") == 0 || std::strcmp(w, ":") == 0; }

int32_t mf_no_depvar() { return out_error_rc("at least one dependent variable required\n", 198); }

// A matrix of the estimation namespace (kind 5) or of e() (27, listed).
bool mf_store(const char* name, int32_t kind, int32_t type, const std::vector<double>& a, int32_t r, int32_t c)
{
    const int32_t saved = mat_cur_kind;
    mat_cur_kind = kind;
    mat_drop_kind(name, kind);
    void* h = mat_store_block(name, type, a.data(), c, 0, r - 1, 0, c - 1);
    mat_cur_kind = saved;
    if (h && kind == RES_K_E_MATRIX) obj_set_attrs(h, obj_attr1(h), RES_ORDINARY);
    return h != nullptr;
}

// The replay: the saved model of the last fit, the rest of the line parsed
// for if, in and weights (ignored) and refused options.
int32_t mf_replay(tok_cursor* cur, syn_block* b, mv_zmanova_model* m)
{
    if (est_type_code() != MF_TYPE) return err_rc(301);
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
int32_t mf_parse_line(const std::string& line, syn_block* b, uint8_t* hascons, bool dry)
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
int32_t mf_parse_fit(const std::string& line, syn_block* b, mv_zmanova_model* m, int32_t* p, int32_t& var_mark,
                     int32_t* esample)
{
    *m = mv_zmanova_new();
    if (m->termcap <= 0) return err_rc(909);
    tok_cursor c;
    tok_init(&c, line.c_str());
    size_t eq = std::string::npos;
    for (const char* w = tok_next(&c, tok_delims_std);; w = tok_next(&c, tok_delims_std)) {
        if (mf_is_equals(w)) {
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
    if (nd == 0) return mf_no_depvar();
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
        depnames.push_back(mf_var_name(v));
        full += depnames.back() + " ";
    }
    mf_line = full + rest;
    // A line the parser refuses leaves the old results as they were.
    {
        syn_local_block dry;
        if (dry.init_rc()) return dry.init_rc();
        uint8_t cons = 0;
        const std::string text = mf_line;
        if (int32_t rc = mf_parse_line(text, dry.get(), &cons, true)) return rc;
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
    if (int32_t rc = mf_parse_line(mf_line, b, &m->hascons, false)) return rc;
    m->dev = 0;
    m->ready = 1;
    *p = nd;
    return 0;
}

// The pivot order of the design block (k columns, the constant last when
// there is one): the constant first, then as a regression orders them.
std::vector<int32_t> mf_pivot_order(const syn_block* b, int32_t p, int32_t ncol, bool cons)
{
    std::vector<int32_t> elems(static_cast<size_t>(ncol));
    for (int32_t a = 0; a < ncol; ++a) elems[static_cast<size_t>(a)] = p + a;
    std::vector<int32_t> order = reg_fv_pivot_order(var_cols_of(b), elems.data(), ncol);
    if (cons) order.insert(order.begin(), ncol);
    return order;
}

// The stripe of the coefficient columns under equation eq (null: none).
int32_t mf_coef_stripe(syn_block* b, ms_stripe* s, const char* eq, int32_t p, int32_t h, bool cons,
                       const std::vector<uint8_t>& omitted)
{
    const int32_t at = ms_count(s);
    if (int32_t rc = fvl::fv_varlist_to_stripe(b, s, eq, p, h, cons ? 1 : 0, 1)) return rc;
    for (size_t a = 0; a < omitted.size(); ++a)
        if (omitted[a]) ms_set_omitted(s, at + static_cast<int32_t>(a));
    return 0;
}

struct mf_fit {
    int32_t p = 0, k = 0, ncol = 0;
    std::vector<std::string> depnames;
    std::vector<double> xpx, ginv, H, xty, sigma, B, E;
    std::vector<uint8_t> omitted;
};

// e(B): rows the coefficient columns of e(xpxinv), columns the dependent
// variables.
int32_t mf_store_B(const mf_fit& f)
{
    if (!mf_store("B", RES_K_E_MATRIX, MAT_DENSE, f.B, f.k, f.p)) return 950;
    ms_stripe* br = ms_reset("B", RES_K_E_MATRIX, 0, f.k);
    if (!br || ms_copy_elems(br, ms_find("xpxinv", RES_K_E_ROWS), 0, f.k, 0) || ms_finish(br)) return 950;
    ms_stripe* bc = ms_reset("B", RES_K_E_MATRIX, 1, f.p);
    if (!bc) return 950;
    for (const std::string& d : f.depnames)
        if (ms_append(bc, "", 0, "", d.c_str())) return 950;
    return ms_finish(bc) ? 950 : 0;
}

int32_t mf_abort(int32_t rc)
{
    err_est_abort(false, false);
    return rc;
}

// Steps after the moments: the coefficient block, the hidden matrices and
// the stripes, the term list and the saved model.
int32_t mf_solve(syn_block* b, mv_zmanova_model* m, const double* W, mf_fit& f)
{
    const int32_t p = f.p, ncol = f.ncol, k = f.k;
    const bool cons = m->hascons != 0;
    const double N = m->nobs;
    auto w = [&](int32_t i, int32_t j) { return W[static_cast<size_t>(i) * matsize + j]; };
    std::vector<double> mean(static_cast<size_t>(p + ncol) + 1, 0);
    for (int32_t i = 1; i <= p + ncol; ++i) mean[static_cast<size_t>(i)] = w(i, 0) / N;
    for (int32_t i = 0; i < p; ++i) m->means[static_cast<size_t>(i)] = cons ? mean[static_cast<size_t>(i) + 1] : 0;

    // Raw cross-products of the coefficient columns (the constant last);
    // the moments were taken about the means.
    const size_t K = static_cast<size_t>(k);
    f.xpx.assign(K * K, 0);
    auto X = [&](int32_t i, int32_t j) -> double& { return f.xpx[static_cast<size_t>(i) * K + j]; };
    for (int32_t a = 0; a < ncol; ++a)
        for (int32_t c = 0; c < ncol; ++c)
            X(a, c) = w(p + 1 + a, p + 1 + c) + N * mean[static_cast<size_t>(p + 1 + a)] * mean[static_cast<size_t>(p + 1 + c)];
    if (cons) {
        for (int32_t a = 0; a < ncol; ++a) X(a, ncol) = X(ncol, a) = w(p + 1 + a, 0);
        X(ncol, ncol) = N;
    }
    for (int32_t a = 0; a < ncol; ++a)
        if (fvl::fv_varlist_is_omitted(b, p + a))
            for (int32_t c = 0; c < k; ++c) X(a, c) = X(c, a) = 0;
    // "mns": the column sums (the sum of weights last); "xTy" about the
    // dependent variables' means; "Sigma" their SSCP about the means.
    std::vector<double> mns(K, 0);
    for (int32_t a = 0; a < ncol; ++a) mns[static_cast<size_t>(a)] = w(p + 1 + a, 0);
    if (cons) mns[static_cast<size_t>(ncol)] = N;
    f.xty.assign(K * static_cast<size_t>(p), 0);
    for (int32_t a = 0; a < ncol; ++a)
        for (int32_t i = 0; i < p; ++i) {
            // Without a constant the products are the raw ones.
            const double raw = cons ? 0 : N * mean[static_cast<size_t>(p + 1 + a)] * mean[static_cast<size_t>(i) + 1];
            f.xty[static_cast<size_t>(a) * p + i] = w(p + 1 + a, i + 1) + raw;
        }
    f.sigma.assign(static_cast<size_t>(p) * p, 0);
    for (int32_t i = 0; i < p; ++i)
        for (int32_t j = 0; j < p; ++j)
            f.sigma[static_cast<size_t>(i) * p + j] =
                w(i + 1, j + 1) + (cons ? 0 : N * mean[static_cast<size_t>(i) + 1] * mean[static_cast<size_t>(j) + 1]);
    if (!mf_store("mns", RES_K_EST, MAT_DENSE, mns, 1, k) || !mf_store("xTy", RES_K_EST, MAT_DENSE, f.xty, k, p) ||
        !mf_store("Sigma", RES_K_EST, MAT_SYMMETRIC, f.sigma, p, p) ||
        !mf_store("VCE", RES_K_EST, MAT_SYMMETRIC, f.xpx, k, k))
        return mf_abort(950);

    // The generalized inverse and the estimable-function basis together.
    const std::vector<int32_t> order = mf_pivot_order(b, p, ncol, cons);
    if (int32_t rc = reg_hmat(f.xpx, k, &order, f.H, &f.ginv)) return mf_abort(rc);
    f.omitted.assign(static_cast<size_t>(ncol), 0);
    int32_t nomit = 0;
    for (int32_t a = 0; a < ncol; ++a) {
        if (f.ginv[static_cast<size_t>(a) * K + a] != 0) continue;
        f.omitted[static_cast<size_t>(a)] = 1;
        ++nomit;
        if (!fvl::fv_varlist_is_omitted(b, p + a)) {
            int dropped = 0;
            fvl::fv_note_omitted(b, p + a, stat_output_shown() ? 1 : 0, &dropped);
        }
    }
    // The rows of "VCE" of the omitted columns are zero.
    for (int32_t a = 0; a < ncol; ++a)
        if (f.omitted[static_cast<size_t>(a)])
            for (int32_t c = 0; c < k; ++c) X(a, c) = X(c, a) = 0;
    if (!mf_store("VCE", RES_K_EST, MAT_SYMMETRIC, f.xpx, k, k)) return mf_abort(950);

    // e(xpxinv) with the coefficient columns on both sides.
    if (!mf_store("xpxinv", RES_K_E_MATRIX, MAT_SYMMETRIC, f.ginv, k, k)) return mf_abort(950);
    ms_stripe* rs = ms_reset("xpxinv", RES_K_E_MATRIX, 0, k);
    if (!rs || mf_coef_stripe(b, rs, nullptr, p, p + ncol, cons, f.omitted) || ms_finish(rs)) return mf_abort(950);
    ms_stripe* cs = ms_reset("xpxinv", RES_K_E_MATRIX, 1, k);
    if (!cs || ms_copy_elems(cs, rs, 0, k, 0) || ms_finish(cs)) return mf_abort(950);

    // The term list from that stripe, taken into the model record.
    {
        std::unique_ptr<anova_yanova, void (*)(anova_yanova*)> a(anova_yanova_new(nullptr), anova_yanova_free);
        if (!a) return mf_abort(err_rc(909));
        anova_terms_reset(a.get());
        a->hascons = m->hascons;
        if (int32_t rc = anova_build_from_elems(a.get(), rs)) return mf_abort(rc);
        if (int32_t rc = mv_zmanova_take_terms(m, *a)) return mf_abort(rc);
    }
    m->rank = static_cast<int16_t>(m->hascons + m->ncols - nomit);

    // B = xpxinv xTy; E = Sigma - xTy' B.
    f.B.assign(K * static_cast<size_t>(p), 0);
    for (int32_t a = 0; a < k; ++a) {
        double* row = f.B.data() + static_cast<size_t>(a) * p;
        for (int32_t c = 0; c < k; ++c) {
            const double g = f.ginv[static_cast<size_t>(a) * K + c];
            if (g == 0) continue;
            const double* y = f.xty.data() + static_cast<size_t>(c) * p;
            for (int32_t i = 0; i < p; ++i) row[i] += g * y[i];
        }
        util_poll_tick();
        if (break_flag) return mf_abort(1);
    }
    f.E.assign(static_cast<size_t>(p) * p, 0);
    for (int32_t i = 0; i < p; ++i)
        for (int32_t j = 0; j < p; ++j) {
            double s = f.sigma[static_cast<size_t>(i) * p + j];
            for (int32_t a = 0; a < k; ++a) s -= f.xty[static_cast<size_t>(a) * p + i] * f.B[static_cast<size_t>(a) * p + j];
            f.E[static_cast<size_t>(i) * p + j] = s;
        }
    // Symmetric to the last bit: the tests factor it.
    for (int32_t i = 0; i < p; ++i)
        for (int32_t j = 0; j < i; ++j) {
            const double v = (f.E[static_cast<size_t>(i) * p + j] + f.E[static_cast<size_t>(j) * p + i]) / 2;
            f.E[static_cast<size_t>(i) * p + j] = f.E[static_cast<size_t>(j) * p + i] = v;
        }
    if (int32_t rc = mf_store_B(f)) return mf_abort(rc);
    if (ml_post_matrix(true, "E", f.E, p, p, &f.depnames, &f.depnames)) return mf_abort(950);
    if (!mf_store("H", RES_K_EST, MAT_DENSE, f.H, k, k)) return mf_abort(950);

    // "mvns" and the saved model.
    ms_drop("mvns", RES_K_EST_STRIPE);
    ms_stripe* vs = ms_new("mvns", RES_K_EST_STRIPE, std::max<int32_t>(m->nvars, 1));
    if (!vs) return mf_abort(950);
    for (int32_t v = 0; v < m->nvars; ++v)
        if (ms_append(vs, "", 0, "", mf_var_name(m->vars[static_cast<size_t>(v)]).c_str())) return mf_abort(950);
    if (ms_finish(vs)) return mf_abort(950);
    if (mv_model_save(*m, "zmanova")) return mf_abort(950);
    return 0;
}

// e(b), e(V), "colnames", "_bn" and the macros, after the tests.
int32_t mf_post(syn_block* b, const mv_zmanova_model& m, mf_fit& f, const char* wexp)
{
    const int32_t p = f.p, k = f.k;
    const auto K = static_cast<size_t>(k);
    if (m.hascons)
        for (int32_t i = 0; i < p; ++i) f.B[(K - 1) * p + i] += m.means[static_cast<size_t>(i)];
    if (int32_t rc = mf_store_B(f)) return mf_abort(rc);
    if (static_cast<int64_t>(k) * p > matsize) return mf_abort(err_rc(908));
    const size_t kp = K * static_cast<size_t>(p);
    std::vector<double> bv(kp), V(kp * kp, 0);
    for (int32_t i = 0; i < p; ++i)
        for (int32_t a = 0; a < k; ++a) bv[static_cast<size_t>(i) * K + a] = f.B[static_cast<size_t>(a) * p + i];
    const double r = m.nobs - m.rank;
    for (int32_t i = 0; i < p; ++i)
        for (int32_t j = 0; j < p; ++j) {
            const double s = r != 0 ? f.E[static_cast<size_t>(i) * p + j] / r : MV_SYS;
            for (int32_t a = 0; a < k; ++a)
                for (int32_t c = 0; c < k; ++c) {
                    const double g = f.ginv[static_cast<size_t>(a) * K + c];
                    V[(static_cast<size_t>(i) * K + a) * kp + static_cast<size_t>(j) * K + c] =
                        s >= MV_SYS || g >= MV_SYS ? MV_SYS : s * g;
                }
        }
    if (!mf_store("_b", RES_K_EST, MAT_DENSE, bv, 1, static_cast<int32_t>(kp)) ||
        !mf_store("VCE", RES_K_EST, MAT_SYMMETRIC, V, static_cast<int32_t>(kp), static_cast<int32_t>(kp)))
        return mf_abort(950);
    ms_drop("colnames", RES_K_EST_STRIPE);
    ms_stripe* s = ms_new("colnames", RES_K_EST_STRIPE, static_cast<int32_t>(kp));
    if (!s) return mf_abort(950);
    for (int32_t i = 0; i < p; ++i)
        if (mf_coef_stripe(b, s, f.depnames[static_cast<size_t>(i)].c_str(), p, p + f.ncol, m.hascons != 0,
                           f.omitted))
            return mf_abort(950);
    if (ms_finish(s)) return mf_abort(950);
    ms_set_state(s, 2);
    if (ms_keep_vlabels(s)) return mf_abort(950);
    ms_drop("_bn", RES_K_EST_STRIPE);
    ms_stripe* bn = ms_new("_bn", RES_K_EST_STRIPE, p);
    if (!bn) return mf_abort(950);
    for (const std::string& d : f.depnames)
        if (ms_append(bn, d.c_str(), 0, "", "_cons")) return mf_abort(950);
    if (ms_finish(bn)) return mf_abort(950);

    std::string indep, dep;
    for (int32_t v = 0; v < m.nvars; ++v) indep += (v ? " " : "") + mf_var_name(m.vars[static_cast<size_t>(v)]);
    for (int32_t i = 0; i < p; ++i) dep += (i ? " " : "") + f.depnames[static_cast<size_t>(i)];
    int32_t rc = 0;
    if (!indep.empty()) rc = res_e_post_macro("indepvars", indep.c_str(), RES_ORDINARY);
    if (!rc) rc = stat_post_weight(obs_select_of(b), wexp);
    if (!rc) rc = res_e_post_macro("properties", "b V", RES_ORDINARY);
    if (!rc) rc = fv_post_design(s);
    if (!rc) rc = res_e_post_macro("estat_cmd", "manova_estat", RES_ORDINARY);
    if (!rc) rc = res_e_post_macro("predict", "manova_p", RES_ORDINARY);
    if (!rc) rc = stat_post_cmd_depvar("manova", dep.c_str());
    if (rc) return mf_abort(rc);
    est_set_type(MF_TYPE, res_b_has_opinfo() != 0);
    return 0;
}

// The moments mark their sample in e(sample), the variable esample.
int32_t mf_run_fit(syn_block* b, mv_zmanova_model* m, int32_t p, const char* wexp, int32_t esample)
{
    std::vector<double> W;
    try {
        W.assign(static_cast<size_t>(matsize) * static_cast<size_t>(matsize), 0);
    } catch (const std::bad_alloc&) {
        return err_rc(909);
    }
    stat_moments_req req;
    stat_moments_init(&req);
    req.deviations = 1;
    req.extra_cols = 1;
    req.engine = 1;
    est_sample smp;
    if (int32_t rc = stat_moments_mark(obs_select_of(b), var_cols_of(b), &req, esample, smp)) return mf_abort(rc);
    if (stat_moments_expands(&req, smp.cols)) {
        if (int32_t rc = fvl::fv_varlist_expand(b, smp.marker, smp.weight_var(), 0)) return mf_abort(rc);
        smp.cols = var_cols_of(b);
    }
    if (int32_t rc = stat_moments_run(smp, &req, W.data())) return mf_abort(rc);
    int32_t rc = 0;
    mf_fit f;
    f.p = p;
    const int32_t h = fvl::fv_varlist_count(b);
    f.ncol = h - p;
    f.k = f.ncol + m->hascons;
    m->nobs = W[0];
    if (f.k < 1) return mf_abort(err_rc(102));
    for (int32_t i = 0; i < p; ++i) f.depnames.push_back(mf_var_name(m->depvars[static_cast<size_t>(i)]));
    if ((rc = mf_solve(b, m, W.data(), f))) return rc;
    if ((rc = mv_manova_model_tests(*m, W.data()))) return mf_abort(rc);
    return mf_post(b, *m, f, wexp);
}

}  // namespace

int32_t mv_zmanova_run(tok_cursor* cur, syn_block* b, mv_zmanova_model* m, const char* wexp, int32_t& var_mark)
{
    stat_clear_rresults();
    const std::string line = tok_rest(cur);
    tok_cursor c;
    tok_init(&c, line.c_str());
    const char* first = tok_next(&c, tok_delims_std);
    if (mf_is_equals(first)) return mf_no_depvar();
    int32_t rc = 0;
    if (syn_is_keyword_or_bracket(first)) {
        rc = mf_replay(cur, b, m);
    } else {
        int32_t p = 0, esample = 0;
        rc = mf_parse_fit(line, b, m, &p, var_mark, &esample);
        if (!rc) rc = est_nobs_rc(mf_run_fit(b, m, p, wexp, esample), false);
    }
    if (rc) return rc;
    if ((rc = mv_manova_table(*m))) return rc;
    return break_flag;
}
