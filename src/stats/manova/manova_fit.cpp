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
#include "data/dataset.h"
#include "interp/expr/est_results.h"
#include "interp/syntax/obs_values.h"
#include "interp/syntax/tsops.h"
#include "matrix/est/est_book.h"
#include "matrix/est/est_fvinfo.h"
#include "matrix/est/est_post.h"
#include "matrix/fv/fv_cols.h"
#include "matrix/fv/fv_stripe.h"
#include "matrix/fv/fv_toc.h"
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

std::string mf_var_name(int32_t v) { return ds_nam + static_cast<size_t>(v - 1) * DS_NAME_SIZE; }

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

// The pivot order of the design block (k columns, the constant last when
// there is one): the constant first, then as a regression orders them.
// Among the columns the plain variables come first, then the factor and
// interaction columns, the omitted ones last (the list ends with -1).
std::vector<int32_t> mf_pivot_order(const var_cols& c, int32_t p, int32_t ncol, bool cons)
{
    std::vector<int32_t> elems(static_cast<size_t>(ncol));
    for (int32_t a = 0; a < ncol; ++a) elems[static_cast<size_t>(a)] = p + a;
    std::vector<int32_t> order = reg_fv_pivot_order(c, elems.data(), ncol);
    if (cons) order.insert(order.begin(), ncol);
    return order;
}

// The stripe of the coefficient columns under equation eq (null: none).
int32_t mf_coef_stripe(const var_cols& c, ms_stripe* s, const char* eq, int32_t p, int32_t h, bool cons,
                       const std::vector<uint8_t>& omitted)
{
    const int32_t at = ms_count(s);
    if (int32_t rc = fvl::fv_varlist_to_stripe(c, s, eq, p, h, cons ? 1 : 0, 1)) return rc;
    for (size_t a = 0; a < omitted.size(); ++a)
        if (omitted[a]) ms_set_omitted(s, at + static_cast<int32_t>(a));
    return 0;
}

struct mf_fit {
    var_cols cols;  // the dependent variables, then the coefficient columns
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
int32_t mf_solve(mv_zmanova_model* m, const double* W, mf_fit& f)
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
        if (fvl::fv_varlist_is_omitted(f.cols, p + a))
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
    const std::vector<int32_t> order = mf_pivot_order(f.cols, p, ncol, cons);
    if (int32_t rc = reg_hmat(f.xpx, k, &order, f.H, &f.ginv)) return mf_abort(rc);
    f.omitted.assign(static_cast<size_t>(ncol), 0);
    int32_t nomit = 0;
    for (int32_t a = 0; a < ncol; ++a) {
        if (f.ginv[static_cast<size_t>(a) * K + a] != 0) continue;
        f.omitted[static_cast<size_t>(a)] = 1;
        ++nomit;
        if (!fvl::fv_varlist_is_omitted(f.cols, p + a)) {
            int dropped = 0;
            fvl::fv_note_omitted(f.cols, p + a, stat_output_shown() ? 1 : 0, &dropped);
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
    if (!rs || mf_coef_stripe(f.cols, rs, nullptr, p, p + ncol, cons, f.omitted) || ms_finish(rs)) return mf_abort(950);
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
int32_t mf_post(const est_sample& smp, const mv_zmanova_model& m, mf_fit& f, const char* wexp)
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
        if (mf_coef_stripe(f.cols, s, f.depnames[static_cast<size_t>(i)].c_str(), p, p + f.ncol, m.hascons != 0,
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
    if (!rc) rc = stat_post_weight(smp, wexp);
    if (!rc) rc = res_e_post_macro("properties", "b V", RES_ORDINARY);
    if (!rc) rc = fv_post_design(s);
    if (!rc) rc = res_e_post_macro("estat_cmd", "manova_estat", RES_ORDINARY);
    if (!rc) rc = res_e_post_macro("predict", "manova_p", RES_ORDINARY);
    if (!rc) rc = stat_post_cmd_depvar("manova", dep.c_str());
    if (rc) return mf_abort(rc);
    est_set_type(MV_ZMANOVA_TYPE, res_b_has_opinfo() != 0);
    return 0;
}

}  // namespace

int32_t mv_zmanova_run(mv_zmanova_model* m, mv_zmanova_req& r)
{
    std::vector<double> W;
    try {
        W.assign(static_cast<size_t>(matsize) * static_cast<size_t>(matsize), 0);
    } catch (const std::bad_alloc&) {
        return err_rc(909);
    }
    if (int32_t rc = stat_moments_run(r.smp, &r.moments, W.data())) return mf_abort(rc);
    int32_t rc = 0;
    mf_fit f;
    // The columns as the moments read them: their factor-variable table
    // expanded over the sample.
    f.cols = r.smp.cols;
    f.p = r.p;
    const int32_t h = fvl::fv_varlist_count(f.cols);
    f.ncol = h - f.p;
    f.k = f.ncol + m->hascons;
    m->nobs = W[0];
    if (f.k < 1) return mf_abort(err_rc(102));
    for (int32_t i = 0; i < f.p; ++i) f.depnames.push_back(mf_var_name(m->depvars[static_cast<size_t>(i)]));
    if ((rc = mf_solve(m, W.data(), f))) return rc;
    if ((rc = mv_manova_model_tests(*m, W.data()))) return mf_abort(rc);
    return mf_post(r.smp, *m, f, r.wexp);
}
