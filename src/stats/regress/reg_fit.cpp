#include "stats/regress/reg_fit.h"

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
#include "core/strutil.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "data/store_blocks.h"
#include "interp/expr/est_results.h"
#include "interp/syntax/names.h"
#include "interp/syntax/obs_values.h"
#include "interp/syntax/syntax.h"
#include "interp/syntax/tsops.h"
#include "matrix/accum/acc_slices.h"
#include "matrix/est/est_book.h"
#include "matrix/est/est_fvinfo.h"
#include "matrix/est/est_post.h"
#include "matrix/fv/fv_stripe.h"
#include "matrix/fv/fv_varlist.h"
#include "matrix/mat/mat_sweep.h"
#include "matrix/matrix.h"
#include "matrix/stripes/stripes.h"
#include "stats/anova/anova_model.h"
#include "stats/regress/reg_vce.h"
#include "stats/sample.h"
#include "stats/stats_common.h"

namespace {

// A square matrix of doubles, row-major.
struct reg_sq {
    int32_t n = 0;
    std::vector<double> a;
    explicit reg_sq(int32_t k = 0) : n(k), a(static_cast<size_t>(k) * static_cast<size_t>(k), 0) {}
    double& operator()(int32_t i, int32_t j) { return a[static_cast<size_t>(i) * n + j]; }
    double operator()(int32_t i, int32_t j) const { return a[static_cast<size_t>(i) * n + j]; }
};

std::string reg_var_name(int32_t v) { return ds_nam + static_cast<size_t>(v - 1) * DS_NAME_SIZE; }

// The generalized inverse of the symmetric p x p matrix A by the sweep, with
// the columns it could not pivot on marked dropped (their rows and columns
// 0). Without an order the pivot is the largest remaining diagonal; with one
// (indexes ended by -1) the listed columns go in that order under the
// looser tolerance of ordered sweeps. 0, 909 or 1 on Break.
int32_t reg_sweep_inverse(const reg_sq& A, reg_sq& G, std::vector<uint8_t>& dropped,
                          const std::vector<int32_t>* order = nullptr)
{
    const int32_t p = A.n;
    G = reg_sq(p);
    dropped.assign(static_cast<size_t>(p), 0);
    if (p == 0) return 0;
    if (p > matsize) return err_rc(908);
    std::vector<double> ws;
    try {
        ws.assign(static_cast<size_t>(matsize) * static_cast<size_t>(p), 0);
    } catch (const std::bad_alloc&) {
        return err_rc(909);
    }
    for (int32_t i = 0; i < p; ++i)
        for (int32_t j = 0; j < p; ++j) ws[static_cast<size_t>(i) * matsize + j] = A(i, j);
    if (order) {
        const double rel = set_tol[1];
        set_tol[1] = set_tol[2];
        const int32_t rc = mat_sweep_core(ws.data(), 0, p - 1, order->data(), -1);
        set_tol[1] = rel;
        if (rc) return rc;
    } else if (int32_t rc = mat_sweep_inv(ws.data(), 0, p - 1, -1)) {
        return rc;
    }
    for (int32_t i = 0; i < p; ++i)
        for (int32_t j = i; j < p; ++j) G(i, j) = G(j, i) = ws[static_cast<size_t>(i) * matsize + j];
    for (int32_t i = 0; i < p; ++i) {
        dropped[static_cast<size_t>(i)] = G(i, i) == 0;
        if (dropped[static_cast<size_t>(i)])
            for (int32_t j = 0; j < p; ++j) G(i, j) = G(j, i) = 0;
    }
    return 0;
}

// Solves A b = r over the columns not dropped, by a Cholesky factor of A
// scaled to unit diagonal; 506 when a pivot is too small.
int32_t reg_chol_solve(const reg_sq& A, const std::vector<double>& r, const std::vector<uint8_t>& dropped,
                   std::vector<double>& b)
{
    const int32_t p = A.n;
    b.assign(static_cast<size_t>(p), 0);
    std::vector<int32_t> idx;
    for (int32_t i = 0; i < p; ++i)
        if (!dropped[static_cast<size_t>(i)] && A(i, i) > 0) idx.push_back(i);
    const auto m = static_cast<int32_t>(idx.size());
    std::vector<double> s(static_cast<size_t>(m));
    for (int32_t i = 0; i < m; ++i) s[i] = 1 / std::sqrt(A(idx[i], idx[i]));
    reg_sq L(m);
    for (int32_t i = 0; i < m; ++i)
        for (int32_t j = 0; j <= i; ++j) L(i, j) = A(idx[i], idx[j]) * s[i] * s[j];
    for (int32_t i = 0; i < m; ++i) {
        for (int32_t j = 0; j <= i; ++j) {
            double v = L(i, j);
            for (int32_t q = 0; q < j; ++q) v -= L(i, q) * L(j, q);
            if (i == j) {
                if (!(v > 1.176836507e-16 * (i + 1))) return err_rc(506);
                L(i, i) = std::sqrt(v);
            } else {
                L(i, j) = v / L(j, j);
            }
        }
    }
    std::vector<double> z(static_cast<size_t>(m));
    for (int32_t i = 0; i < m; ++i) {
        double v = r[static_cast<size_t>(idx[i])] * s[i];
        for (int32_t q = 0; q < i; ++q) v -= L(i, q) * z[q];
        z[i] = v / L(i, i);
    }
    for (int32_t i = m - 1; i >= 0; --i) {
        double v = z[i];
        for (int32_t q = i + 1; q < m; ++q) v -= L(q, i) * z[q];
        z[i] = v / L(i, i);
    }
    for (int32_t i = 0; i < m; ++i) b[static_cast<size_t>(idx[i])] = z[i] * s[i];
    return 0;
}

// The k x k variance of slopes and constant (constant last) from the slopes'
// generalized inverse G and the regressors' means m: the constant's row is
// -G m and its diagonal 1/N + m'G m.
reg_sq reg_full_vce(const reg_sq& G, const std::vector<double>& m, double N, bool constant)
{
    const int32_t p = G.n;
    reg_sq V(p + (constant ? 1 : 0));
    for (int32_t i = 0; i < p; ++i)
        for (int32_t j = 0; j < p; ++j) V(i, j) = G(i, j);
    if (!constant) return V;
    stat_ksum cc;
    cc.add(1 / N);
    for (int32_t j = 0; j < p; ++j) {
        stat_ksum h;
        for (int32_t i = 0; i < p; ++i)
            if (G(i, i) != 0) h.add(m[static_cast<size_t>(i)] * G(i, j));
        V(j, p) = V(p, j) = -h.total();
        cc.add(m[static_cast<size_t>(j)] * h.total());
    }
    V(p, p) = cc.total();
    return V;
}

// Stores the k x k matrix as the symmetric estimation matrix name.
bool reg_store_sym(const char* name, const reg_sq& V)
{
    mat_cur_kind = RES_K_EST;
    const bool ok = mat_store_block(name, MAT_SYMMETRIC, V.a.data(), V.n, 0, V.n - 1, 0, V.n - 1) != nullptr;
    mat_cur_kind = OBJ_MATRIX;
    return ok;
}
bool reg_store_row(const char* name, const std::vector<double>& x)
{
    mat_cur_kind = RES_K_EST;
    const bool ok = mat_store_rowvec(name, x.data(), 0, static_cast<int32_t>(x.size()) - 1) != nullptr;
    mat_cur_kind = OBJ_MATRIX;
    return ok;
}

// W = b' V^- b over the first p coefficients, with the rank of that block.
void reg_wald(const reg_sq& V, const std::vector<double>& b, int32_t p, double* W, int32_t* rank)
{
    reg_sq A(p);
    for (int32_t i = 0; i < p; ++i)
        for (int32_t j = 0; j < p; ++j) A(i, j) = V(i, j);
    reg_sq G;
    std::vector<uint8_t> dropped;
    *W = MV_SYS;
    *rank = 0;
    if (reg_sweep_inverse(A, G, dropped)) return;
    stat_ksum w;
    for (int32_t i = 0; i < p; ++i) {
        if (dropped[static_cast<size_t>(i)]) continue;
        ++*rank;
        for (int32_t j = 0; j < p; ++j)
            if (!dropped[static_cast<size_t>(j)]) w.add(b[static_cast<size_t>(i)] * G(i, j) * b[static_cast<size_t>(j)]);
    }
    *W = w.total();
}

// The element's name as the stripe carries it: operator and variable.
void reg_elem_parts(const var_cols& b, int32_t e, std::string* op, std::string* name)
{
    const bool operated = var_col_operated(b, e);
    const int32_t v = operated ? b.ops[e].var : b.var[e];
    *name = reg_var_name(v);
    op->clear();
    if (operated) *op = syn_tsop_text(b.ops[e].op, 1);
}

// Everything one fit computes, before it is posted.
struct reg_fit_work {
    reg_fit f;
    std::vector<double> coef;   // k coefficients, the constant last
    reg_sq V;                       // k x k
    reg_sq V_model;                 // with robust variance: the model-based one
    std::vector<std::string> ops, names;  // the coefficients' stripe
    std::vector<uint8_t> omitted;
    std::vector<double> s2;     // variances of y and the regressors (for beta)
    std::vector<double> xty;    // X'y over the regressors (projected with instruments)
    std::vector<double> mns;    // the regressors' weighted sums, N for the constant
    std::vector<double> H;      // the estimable-function matrix, k x k (empty: none)
    bool robust_done = false;
    int32_t ngroups = 0;
    double abs_tss = 0;
    bool iv = false;
    int32_t nreg = 0, nendo = 0;     // instruments: regressors, endogenous ones
    std::vector<double> A;           // instruments: the projection, nreg x nz
    int32_t z0 = 0, nz = 0;
    int32_t esample = 0;             // the variable e(sample) is marked in (0: none)
    bool esample_marked = false;     // ... by the residuals' pass
    bool* esample_unwritten = nullptr;  // set while e(sample)'s cells hold nothing yet
    bool esample_fresh() const { return esample_unwritten && *esample_unwritten; }
    // e(sample)'s cells are all written.
    void esample_written()
    {
        if (esample_unwritten) *esample_unwritten = false;
    }
};

}  // namespace

namespace {

// ---- The least-squares and instrumental-variables roads ----------------------------

// What the steps of one fit hand each other: the moments of the data, the
// normal equations, their solution and the counts that follow from it.
struct reg_core_state {
    bool constant = false;
    double N = 0;
    int32_t K = 0;               // columns of the data: y, then the regressors (and instruments)
    std::vector<double> mean;    // K weighted means
    std::vector<double> C;       // K x K cross-products (centred with a constant)
    int32_t p = 0;               // regressors
    reg_sq XX;                   // p x p (projected with instruments)
    std::vector<double> Xy;      // p
    std::vector<int32_t> order;  // pivot order with factor variables (empty: by size)
    reg_sq G;                    // the generalized inverse of XX
    std::vector<uint8_t> dropped;
    std::vector<double> bs;      // the slopes
    std::vector<double> mx;      // the regressors' means
    int32_t user_cons = -1;      // hascons: the regressor that carries the intercept
    int32_t k = 0, rank = 0;
    int32_t tc = 0;              // tsscons: sums of squares about the mean without a constant
    double c(int32_t i, int32_t j) const { return C[static_cast<size_t>(i) * K + j]; }
};

// The moments: sums and means, absorbed groups, the cross-products, the
// between-group part of the total sum of squares and the variances.
int32_t reg_moments(uint8_t wt_kind, reg_opts& o, acc_sample& d, reg_fit_work& fw, reg_core_state& cs)
{
    reg_fit& f = fw.f;
    const bool constant = cs.constant;
    // Without groups the sums and the cross-products come from one pass.
    acc_sums su;
    std::vector<double> C;
    const int32_t pass_rc = o.absvar ? acc_pass_sums(d, su) : acc_pass_moments(d, constant, su, C);
    d.write_marker = false;
    if (pass_rc) return pass_rc;
    // Analytic weights (pweights and robust iweights among them) are
    // rescaled to sum to the count, which is N itself: their rounded sum can
    // fall short of it.
    const double N = wt_kind == SYN_WT_A ? static_cast<double>(su.n) : su.W;
    if (!(su.W > 0) || su.n == 0) return stat_no_obs();
    if (su.n == 1 && !(wt_kind == SYN_WT_I)) return err_rc(2001);
    cs.N = N;
    f.N = N;
    f.sum_y = su.S[0];
    f.centred = static_cast<uint8_t>(constant);
    std::vector<double>& mean = cs.mean;
    mean.assign(static_cast<size_t>(d.K), 0);
    for (int32_t j = 0; j < d.K; ++j) mean[static_cast<size_t>(j)] = su.S[static_cast<size_t>(j)] / N;
    if (constant) d.centre = mean;
    if (o.absvar) {
        if (int32_t rc = acc_pass_groups(d, o.absvar)) return rc;
        fw.ngroups = d.ngroups;
        o.ngroups = d.ngroups;
    }
    if (!o.absvar) cs.C = std::move(C);
    else if (int32_t rc = acc_pass_cross(d, cs.C)) return rc;
    cs.K = d.K;
    f.yy = cs.c(0, 0);
    // Between-group part of the total sum of squares about the overall mean.
    if (o.absvar && fw.ngroups >= 2) {
        const std::vector<double>& wg = d.gweight;
        stat_ksum t;
        t.add(f.yy);
        for (int32_t g = 0; g < fw.ngroups; ++g) {
            const double dm = d.gmean[static_cast<size_t>(g) * d.K] - mean[0];
            t.add(wg[static_cast<size_t>(g)] * dm * dm);
        }
        fw.abs_tss = t.total();
    }
    fw.s2.assign(static_cast<size_t>(d.K), 0);
    for (int32_t j = 0; j < d.K; ++j) {
        double v = cs.c(j, j) / N - (constant ? 0 : mean[static_cast<size_t>(j)] * mean[static_cast<size_t>(j)]);
        fw.s2[static_cast<size_t>(j)] = v > 0 ? v : 0;
    }
    return 0;
}

// The normal equations. The regressors are columns 1 .. p of the data;
// with instruments the endogenous and exogenous regressors come first, then
// the excluded instruments, and the equations are projected on them.
int32_t reg_normal_equations(const var_cols& b, acc_sample& d, reg_fit_work& fw, reg_core_state& cs)
{
    const bool iv = fw.iv;
    const int32_t p = iv ? fw.nreg : d.K - 1;
    cs.p = p;
    cs.XX = reg_sq(p);
    cs.Xy.assign(static_cast<size_t>(p), 0);
    reg_sq& XX = cs.XX;
    std::vector<double>& Xy = cs.Xy;
    auto c = [&](int32_t i, int32_t j) { return cs.c(i, j); };
    if (!iv) {
        for (int32_t i = 0; i < p; ++i) {
            Xy[static_cast<size_t>(i)] = c(i + 1, 0);
            for (int32_t j = 0; j < p; ++j) XX(i, j) = c(i + 1, j + 1);
        }
    } else {
        // Z: the exogenous regressors and the excluded instruments.
        const int32_t z0 = 1 + fw.nendo, nz = d.K - z0;
        reg_sq ZZ(nz);
        for (int32_t i = 0; i < nz; ++i)
            for (int32_t j = 0; j < nz; ++j) ZZ(i, j) = c(z0 + i, z0 + j);
        reg_sq Zi;
        std::vector<uint8_t> zdrop;
        if (int32_t rc = reg_sweep_inverse(ZZ, Zi, zdrop)) return rc;
        // A = X'Z (Z'Z)^-, then X'PX = A Z'X and X'Py = A Z'y.
        std::vector<double>& Arow = fw.A;
        Arow.assign(static_cast<size_t>(p) * nz, 0);
        for (int32_t i = 0; i < p; ++i)
            for (int32_t l = 0; l < nz; ++l) {
                stat_ksum s;
                for (int32_t m = 0; m < nz; ++m) s.add(c(1 + i, z0 + m) * Zi(m, l));
                Arow[static_cast<size_t>(i) * nz + l] = s.total();
            }
        for (int32_t i = 0; i < p; ++i) {
            stat_ksum sy;
            for (int32_t l = 0; l < nz; ++l) sy.add(Arow[static_cast<size_t>(i) * nz + l] * c(z0 + l, 0));
            Xy[static_cast<size_t>(i)] = sy.total();
            for (int32_t j = 0; j <= i; ++j) {
                stat_ksum s;
                for (int32_t l = 0; l < nz; ++l) s.add(Arow[static_cast<size_t>(i) * nz + l] * c(z0 + l, 1 + j));
                XX(i, j) = XX(j, i) = s.total();
            }
        }
        fw.z0 = z0;
        fw.nz = nz;
    }
    if (d.fv)
        for (int32_t i = 0; i < p; ++i)
            if (fvl::fv_varlist_is_omitted(b, d.elems[static_cast<size_t>(i) + 1]))
                for (int32_t j = 0; j < p; ++j) XX(i, j) = XX(j, i) = 0;
    return 0;
}

// The slopes: the generalized inverse, the solution, and its refinement
// against the data.
int32_t reg_solve(const var_cols& b, const reg_opts& o, acc_sample& d, reg_fit_work& fw, reg_core_state& cs)
{
    const bool iv = fw.iv;
    const int32_t p = cs.p;
    const reg_sq& XX = cs.XX;
    const std::vector<double>& Xy = cs.Xy;
    std::vector<uint8_t>& dropped = cs.dropped;
    std::vector<double>& bs = cs.bs;
    // With factor variables the pivots follow the model's terms: plain
    // columns first, then each factor term's columns in their order, the
    // omitted ones last; so a level collinear with a plain regressor is the
    // one dropped, whatever the sizes of their sums of squares.
    if (d.fv && !o.optsweep) cs.order = reg_fv_pivot_order(b, d.elems.data() + 1, p);
    reg_sq& G = cs.G;
    if (int32_t rc = reg_sweep_inverse(XX, G, dropped, cs.order.empty() ? nullptr : &cs.order)) return rc;
    if (o.bmat) {
        // The coefficients straight from the generalized inverse.
        bs.assign(static_cast<size_t>(p), 0);
        for (int32_t i = 0; i < p; ++i) {
            stat_ksum v;
            for (int32_t j = 0; j < p; ++j) v.add(G(i, j) * Xy[static_cast<size_t>(j)]);
            bs[static_cast<size_t>(i)] = v.total();
        }
    } else if (int32_t rc = reg_chol_solve(XX, Xy, dropped, bs)) {
        return rc;
    }
    fw.xty = Xy;
    // Refinement against the data: the residuals' cross-products with the
    // regressors, solved through the same factor (at most twice).
    for (int32_t pass = 0; !iv && !o.bmat && p > 0 && pass < 2; ++pass) {
        double rss0 = 0;
        std::vector<double> xe;
        if (int32_t rc = acc_pass_resid(d, bs, &rss0, &xe)) return rc;
        std::vector<double> delta;
        if (reg_chol_solve(XX, xe, dropped, delta)) break;
        // A second pass only when the first moved the slopes noticeably.
        bool moved = false;
        for (int32_t i = 0; i < p; ++i) {
            const double bi = bs[static_cast<size_t>(i)], di = delta[static_cast<size_t>(i)];
            moved = moved || std::fabs(di) > 1e-13 * std::fabs(bi);
            bs[static_cast<size_t>(i)] = bi + di;
        }
        if (!moved) break;
    }
    for (int32_t i = 0; i < p; ++i)
        if (dropped[static_cast<size_t>(i)]) bs[static_cast<size_t>(i)] = 0;
    return 0;
}

// The constant and the full variance, the estimable functions, the sums
// that beta and the margins need, and the hascons intercept; then the rank.
int32_t reg_coef_variance(const var_cols& b, const reg_opts& o, const acc_sample& d, reg_fit_work& fw,
                          reg_core_state& cs)
{
    const bool iv = fw.iv;
    const bool constant = cs.constant;
    const int32_t p = cs.p;
    const double N = cs.N;
    const reg_sq& XX = cs.XX;
    const std::vector<double>& mean = cs.mean;
    const std::vector<double>& bs = cs.bs;
    std::vector<uint8_t>& dropped = cs.dropped;
    std::vector<double>& mx = cs.mx;
    mx.assign(static_cast<size_t>(p), 0);
    for (int32_t i = 0; i < p; ++i) mx[static_cast<size_t>(i)] = mean[static_cast<size_t>(i) + 1];
    fw.coef = bs;
    if (constant) {
        stat_ksum b0;
        b0.add(mean[0]);
        for (int32_t i = 0; i < p; ++i) b0.add(-mx[static_cast<size_t>(i)] * bs[static_cast<size_t>(i)]);
        fw.coef.push_back(b0.total());
    }
    fw.V = reg_full_vce(cs.G, mx, N, constant);
    // The estimable functions come from the raw moments, the constant's
    // row and column bordered in last and pivoted first.
    fw.H.clear();
    if (!iv) {
        const int32_t kk = p + (constant ? 1 : 0);
        std::vector<double> L(static_cast<size_t>(kk) * kk, 0);
        auto Lat = [&](int32_t i, int32_t j) -> double& { return L[static_cast<size_t>(i) * kk + j]; };
        for (int32_t i = 0; i < p; ++i)
            for (int32_t j = 0; j < p; ++j) Lat(i, j) = XX(i, j) + (constant ? mx[static_cast<size_t>(i)] * mx[static_cast<size_t>(j)] * N : 0);
        if (constant) {
            for (int32_t i = 0; i < p; ++i) Lat(i, p) = Lat(p, i) = mx[static_cast<size_t>(i)] * N;
            Lat(p, p) = N;
        }
        if (d.fv)
            for (int32_t i = 0; i < p; ++i)
                if (fvl::fv_varlist_is_omitted(b, d.elems[static_cast<size_t>(i) + 1]))
                    for (int32_t j = 0; j < kk; ++j) Lat(i, j) = Lat(j, i) = 0;
        std::vector<int32_t> raw_order;
        if (!cs.order.empty()) {
            if (constant) raw_order.push_back(p);
            raw_order.insert(raw_order.end(), cs.order.begin(), cs.order.end());
        }
        if (int32_t rc = reg_hmat(L, kk, raw_order.empty() ? nullptr : &raw_order, fw.H)) return rc;
    }
    fw.mns.assign(static_cast<size_t>(p), 0);
    for (int32_t i = 0; i < p; ++i) fw.mns[static_cast<size_t>(i)] = mx[static_cast<size_t>(i)] * N;
    if (constant) {
        fw.mns.push_back(N);
        fw.xty.push_back(0);
    }
    // hascons: the first regressor that is a nonzero constant over the
    // sample carries the intercept, and the added constant goes.
    int32_t& user_cons = cs.user_cons;
    if (o.hascons && !iv)
        for (int32_t i = 0; i < p && user_cons < 0; ++i)
            if (XX(i, i) == 0 && mx[static_cast<size_t>(i)] != 0 && dropped[static_cast<size_t>(i)] &&
                !(d.fv && fvl::fv_varlist_is_omitted(b, d.elems[static_cast<size_t>(i) + 1])))
                user_cons = i;
    if (user_cons >= 0) {
        const double v = mx[static_cast<size_t>(user_cons)];
        const int32_t c = p;
        reg_sq W(p);
        for (int32_t i = 0; i < p; ++i)
            for (int32_t j = 0; j < p; ++j) {
                const int32_t si = i == user_cons ? c : i, sj = j == user_cons ? c : j;
                W(i, j) = fw.V(si, sj) / ((i == user_cons ? v : 1) * (j == user_cons ? v : 1));
            }
        fw.coef[static_cast<size_t>(user_cons)] = fw.coef[static_cast<size_t>(c)] / v;
        fw.coef.pop_back();
        fw.V = W;
        dropped[static_cast<size_t>(user_cons)] = 0;
    }
    cs.k = static_cast<int32_t>(fw.coef.size());
    int32_t rank = 0;
    for (int32_t i = 0; i < cs.k; ++i) rank += fw.V(i, i) != 0;
    cs.rank = rank;
    fw.f.rank = rank;
    return 0;
}

// The coefficients' names and the collinearity notes.
void reg_name_coefs(const var_cols& b, const acc_sample& d, reg_fit_work& fw, const reg_core_state& cs)
{
    const int32_t p = cs.p;
    fw.ops.clear();
    fw.names.clear();
    fw.omitted.assign(static_cast<size_t>(cs.k), 0);
    for (int32_t i = 0; i < p; ++i) {
        std::string op, name;
        if (d.fv) {
            char buf[512];
            fvl::fv_varlist_name(b, d.elems[static_cast<size_t>(i) + 1], buf, sizeof buf);
            name = buf;
        } else {
            reg_elem_parts(b, d.elems[static_cast<size_t>(i) + 1], &op, &name);
        }
        // A stripe keeps the operator without its dot ("L", not "L.").
        fw.ops.push_back(op.empty() ? op : op.substr(0, op.size() - 1));
        fw.names.push_back(name);
        // Base levels and o.-marked columns are left out without a note.
        if (d.fv && fvl::fv_varlist_is_omitted(b, d.elems[static_cast<size_t>(i) + 1])) {
            fw.omitted[static_cast<size_t>(i)] = 1;
            continue;
        }
        if (cs.dropped[static_cast<size_t>(i)]) {
            fw.omitted[static_cast<size_t>(i)] = 1;
            if (set_version >= 1100 && stat_output_shown()) {
                out_set_level(OUT_TEXT);
                out_textf("note: %s omitted because of collinearity\n", (op + name).c_str());
            }
        }
    }
    if (cs.constant && cs.user_cons < 0) {
        fw.ops.emplace_back();
        fw.names.emplace_back("_cons");
    }
}

// The residual sum of squares over the data, the degrees of freedom, the
// sums of squares, R-squared and the model test.
int32_t reg_fit_stats(const reg_opts& o, acc_sample& d, reg_fit_work& fw, reg_core_state& cs)
{
    reg_fit& f = fw.f;
    const bool iv = fw.iv;
    const bool constant = cs.constant;
    const int32_t p = cs.p;
    const double N = cs.N;
    const int32_t rank = cs.rank;
    const std::vector<double>& bs = cs.bs;
    double rss = 0;
    if (iv) {
        // The residuals of the actual regressors: the coefficient of each
        // instrument column is 0.
        std::vector<double> cc(static_cast<size_t>(d.K) - 1, 0);
        for (int32_t i = 0; i < p; ++i) cc[static_cast<size_t>(i)] = bs[static_cast<size_t>(i)];
        if (int32_t rc = acc_pass_resid(d, cc, &rss, nullptr, fw.esample, fw.esample_fresh())) return rc;
        fw.esample_marked = fw.esample > 0;
        fw.esample_written();
    } else if (p > 0) {
        if (int32_t rc = acc_pass_resid(d, bs, &rss, nullptr, fw.esample, fw.esample_fresh())) return rc;
        fw.esample_marked = fw.esample > 0;
        fw.esample_written();
    } else {
        rss = f.yy;
    }
    if (rss < 0) rss = 0;

    // Degrees of freedom.
    const int32_t G1 = fw.ngroups > 0 ? fw.ngroups - 1 : 0;
    double h;
    if (o.dof >= 0) {
        f.df_r = o.dof;
        h = o.dof;
    } else {
        h = N;
        f.df_r = static_cast<int32_t>(N);
        if (!o.mse1) {
            h -= rank;
            f.df_r -= rank;
        }
    }
    if (fw.ngroups > 0 && !(o.robust && o.fe)) {
        f.df_r -= G1;
        h -= G1;
    }
    const int32_t tc = o.tsscons ? 1 : 0;
    cs.tc = tc;
    f.n_1 = constant ? static_cast<int32_t>(N) - 1 : static_cast<int32_t>(N) - tc;
    f.df_m = constant ? rank - 1 : rank - tc;

    // Sums of squares.
    double tss;
    if (fw.ngroups >= 2) tss = fw.abs_tss;
    else if (!constant && tc) tss = f.yy - f.sum_y * f.sum_y / N;
    else tss = f.yy;
    double mss;
    if (iv) {
        mss = tss - rss;
    } else if (fw.ngroups > 0) {
        if (!constant && f.df_m == 0) {
            mss = 0;
            rss = f.yy;
        } else {
            mss = (o.fe ? f.yy : tss) - rss;
            if (mss < 0) {
                mss = 0;
                rss = tss;
            }
        }
    } else if (f.df_m > 0) {
        mss = tss - rss;
        if (mss < 0) {
            mss = 0;
            rss = tss;
        }
    } else {
        mss = 0;
        rss = tss;
    }
    if (o.rssmat && !iv && fw.ngroups == 0) {
        stat_ksum bxy;
        for (int32_t i = 0; i < p; ++i) bxy.add(bs[static_cast<size_t>(i)] * cs.Xy[static_cast<size_t>(i)]);
        rss = f.yy - bxy.total();
        mss = bxy.total();
        if (!constant && tc) mss -= f.sum_y * f.sum_y / N;
        if (rss < 0) {
            rss = 0;
            mss = tss;
        }
        if (mss < 0) mss = 0;
    }
    double mse = o.mse1 ? 1 : (iv ? (f.df_r < 1 ? 0 : rss / f.df_r) : (f.df_r > 0 ? rss / h : 0));
    double r2;
    if (o.fe && fw.ngroups > 0) r2 = mss > 0 ? 1 - rss / (mss + rss) : MV_SYS;
    else r2 = tss > 0 ? 1 - rss / tss : MV_SYS;
    if (r2 < MV_SYS && r2 > 0.99999999999999 && !iv) {
        r2 = 1;
        rss = 0;
        mse = o.mse1 ? 1 : 0;
        if (!o.fe) mss = tss;
    }
    if (r2 < 0) r2 = MV_SYS;
    double F;
    if (iv) {
        F = MV_SYS;
        if (constant && tss > 0 && f.df_m > 0 && mse > 0) {
            double W;
            int32_t rk;
            reg_wald(fw.V, fw.coef, p, &W, &rk);
            F = W < MV_SYS ? W / (f.df_m * mse) : MV_SYS;
        }
        if (!(constant && tss > 0 && f.df_m > 0)) r2 = MV_SYS;
    } else if (f.df_m == 0) {
        F = 0;
    } else if (f.df_m > 0 && mse > 0) {
        F = (fw.ngroups >= 2 ? f.yy - rss : mss) / f.df_m / mse;
    } else {
        F = MV_SYS;
    }
    if (F < 0) F = MV_SYS;
    double r2a = MV_SYS;
    if (iv) {
        if (r2 < MV_SYS && f.df_r > 0) r2a = 1 - f.n_1 * (1 - r2) / f.df_r;
    } else if (r2 < MV_SYS && h > 0) {
        r2a = 1 - f.n_1 * (1 - r2) / h;
    }
    f.rss = rss;
    f.tss = tss;
    f.mss = mss;
    f.mse = mse;
    f.r2 = r2;
    f.r2_a = r2a;
    f.F = F;
    return 0;
}

// The robust variance and its F test, or the scores alone when only they
// were asked for.
int32_t reg_robust_variance(const est_sample& s, const reg_opts& o, acc_sample& d, reg_fit_work& fw,
                            const reg_core_state& cs)
{
    reg_fit& f = fw.f;
    const bool iv = fw.iv;
    const bool constant = cs.constant;
    const int32_t p = cs.p;
    const int32_t k = cs.k;
    const std::vector<double>& bs = cs.bs;
    if (o.robust) {
        rbst_vce_req rq;
        rq.cluster_var = o.cluster_var;
        rq.n_absorb = fw.ngroups;
        rq.absorb_fe = o.fe;
        rq.hc2 = o.hc2;
        rq.hc3 = o.hc3;
        rq.n_params = cs.rank;
        rq.count = std::round(cs.N);
        rq.has_cons = constant;
        rq.k = p;
        rq.dfadj = 1;
        rq.transform = iv;
        rq.score_var = o.score_var;
        rq.negate_scores = fw.ngroups > 0;
        if (iv) {
            rq.A = fw.A;
            rq.z0 = fw.z0;
            rq.nz = fw.nz;
        }
        std::vector<double> cc(static_cast<size_t>(d.K) - 1, 0);
        for (int32_t i = 0; i < p; ++i) cc[static_cast<size_t>(i)] = bs[static_cast<size_t>(i)];
        // The model-based variance stays as e(V_modelbased): unscaled, and
        // for analytic weights per unit of the mean weight.
        reg_sq Vm = fw.V;
        if (s.wt_kind == SYN_WT_A && s.ascale > 0)
            for (double& v : Vm.a) v /= s.ascale;
        fw.V_model = Vm;
        if (int32_t rc = rbst_vce_sandwich(d, rq, cc, cs.mx, fw.V.a)) return rc;
        f.df_r = rq.df_r;
        fw.robust_done = true;
        // The robust F: the rank of the slopes' variance replaces df_m.
        if (f.df_m == 0) {
            f.F = 0;
        } else {
            double W;
            int32_t rk;
            reg_wald(fw.V, fw.coef, constant || cs.tc ? k - (constant ? 1 : 0) : k, &W, &rk);
            if (rk < f.df_m) W = MV_SYS;
            f.df_m = rk;
            f.F = W < MV_SYS && rk > 0 ? W / rk : MV_SYS;
        }
    } else if (o.score_var) {
        std::vector<double> cc(static_cast<size_t>(d.K) - 1, 0);
        for (int32_t i = 0; i < p; ++i) cc[static_cast<size_t>(i)] = bs[static_cast<size_t>(i)];
        if (int32_t rc = rbst_write_scores(d, cc, o.score_var, false)) return rc;
    }
    return 0;
}

int32_t reg_fit_core(const est_sample& s, reg_opts& o, acc_sample& d, reg_fit_work& fw)
{
    const var_cols& b = s.cols;
    reg_fit& f = fw.f;
    reg_core_state cs;
    // With hascons the fit has a constant as usual; a constant column of the
    // varlist then takes its place.
    cs.constant = o.constant || o.hascons;
    f.constant = static_cast<uint8_t>(cs.constant);
    f.hascons = o.hascons;
    if (int32_t rc = reg_moments(s.wt_kind, o, d, fw, cs)) return rc;
    if (int32_t rc = reg_normal_equations(b, d, fw, cs)) return rc;
    if (int32_t rc = reg_solve(b, o, d, fw, cs)) return rc;
    if (int32_t rc = reg_coef_variance(b, o, d, fw, cs)) return rc;
    reg_name_coefs(b, d, fw, cs);
    if (int32_t rc = reg_fit_stats(o, d, fw, cs)) return rc;
    return reg_robust_variance(s, o, d, fw, cs);
}

// e(wtype) and e(wexp) from the weight as written.
int32_t reg_post_weight(uint8_t wt_given, const char* wexp)
{
    if (!wt_given || !wexp || !*wexp) return 0;
    const char* kind = wt_given == SYN_WT_A ? "aweight" : wt_given == SYN_WT_F ? "fweight"
                       : wt_given == SYN_WT_P ? "pweight" : "iweight";
    if (int32_t rc = res_e_post_macro("wtype", kind, RES_ORDINARY)) return rc;
    return res_e_post_macro("wexp", (std::string("= ") + wexp).c_str(), RES_ORDINARY);
}

int32_t reg_post_fit(const est_sample& smp, const reg_opts& o, reg_fit_work& fw, int32_t esample,
                     const acc_sample& d)
{
    reg_fit& f = fw.f;
    const auto k = static_cast<int32_t>(fw.coef.size());
    auto fail = [] { return err_est_abort(false, false); };
    if (k > 0) {
        if (!reg_store_row("_b", fw.coef) || !reg_store_sym("VCE", fw.V)) return fail();
    }
    ms_drop("colnames", RES_K_EST_STRIPE);
    ms_stripe* s = ms_new("colnames", RES_K_EST_STRIPE, std::max(k, 1));
    if (!s) return fail();
    if (d.fv) {
        if (fvl::fv_varlist_to_stripe(smp.cols, s, nullptr, 1, d.K, fw.names.size() > static_cast<size_t>(d.K - 1), 1))
            return fail();
    } else {
        for (int32_t i = 0; i < k; ++i)
            if (ms_append(s, "", 0, fw.ops[static_cast<size_t>(i)].c_str(), fw.names[static_cast<size_t>(i)].c_str()))
                return fail();
    }
    for (int32_t i = 0; i < k; ++i)
        if (fw.omitted[static_cast<size_t>(i)] && set_version >= 1100) ms_set_omitted(s, i);
    if (ms_finish(s)) return fail();
    ms_set_state(s, 2);
    // A replay labels the factor levels as the fit did.
    if (d.fv && ms_keep_vlabels(s)) return fail();
    if (!reg_store_row("s2", fw.s2)) return fail();
    fw.xty.resize(static_cast<size_t>(std::max(k, 1)));
    fw.mns.resize(static_cast<size_t>(std::max(k, 1)));
    if (!reg_store_row("xTy", fw.xty) || !reg_store_row("mns", fw.mns)) return fail();
    mat_cur_kind = RES_K_EST;
    mat_drop("H");
    mat_cur_kind = RES_K_EST;
    // Fits whose constant column came from the varlist keep no H: its
    // moments border a constant that the coefficients no longer have.
    const bool h_ok = k > 0 && fw.H.size() == static_cast<size_t>(k) * static_cast<size_t>(k) &&
                      mat_store_block("H", MAT_SPARSE, fw.H.data(), k, 0, k - 1, 0, k - 1) != nullptr;
    mat_cur_kind = OBJ_MATRIX;
    if (k > 0 && fw.H.size() == static_cast<size_t>(k) * static_cast<size_t>(k) && !h_ok) return fail();
    if (fw.robust_done && k > 0) {
        mat_cur_kind = RES_K_E_MATRIX;
        void* m = mat_store_block("V_modelbased", MAT_SYMMETRIC, fw.V_model.a.data(), k, 0, k - 1, 0, k - 1);
        mat_cur_kind = OBJ_MATRIX;
        if (!m) return fail();
        obj_set_attrs(m, obj_attr1(m), RES_ORDINARY);
        for (int col = 0; col < 2; ++col) {
            ms_stripe* t = ms_reset("V_modelbased", RES_K_E_MATRIX, col, k);
            if (!t || ms_copy_elems(t, s, 0, k, 0) || ms_finish(t)) return fail();
        }
    }
    if (fw.iv) {
        // Marks the fit as one with instruments for the display.
        std::vector<double> one(1, 1.0);
        if (!reg_store_row("xrx", one)) return fail();
    }
    if (!reg_fit_keep(f, k)) return fail();

    // e(sample).
    if (esample > 0 && !fw.esample_marked) {
        std::vector<double> mark(ACC_SLICE), in(ACC_SLICE);
        for (int64_t o0 = 1; o0 <= static_cast<int64_t>(ds_N); o0 += ACC_SLICE) {
            const auto len = static_cast<int32_t>(std::min<int64_t>(ACC_SLICE, static_cast<int64_t>(ds_N) - o0 + 1));
            const auto u = static_cast<uint32_t>(o0);
            ds_get_num_block(ds_current, static_cast<uint32_t>(d.marker), u, len, mark.data());
            for (int32_t i = 0; i < len; ++i) {
                const int64_t ob = o0 + i;
                in[static_cast<size_t>(i)] = ob >= d.first && ob <= d.last && mark[static_cast<size_t>(i)] != 0 ? 1 : 0;
            }
            ds_set_num_block(ds_current, static_cast<uint32_t>(esample), u, len, in.data(), nullptr);
        }
    }
    if (esample > 0) fw.esample_written();

    const double Nint = std::trunc(f.N);
    struct item {
        const char* name;
        double value;
    };
    const double rmse = f.mse >= 0 && f.mse < MV_SYS ? std::sqrt(f.mse) : MV_SYS;
    std::vector<item> scalars = {{"N", Nint},       {"df_m", static_cast<double>(f.df_m)},
                                 {"df_r", static_cast<double>(f.df_r)}, {"F", f.F},
                                 {"r2", f.r2},      {"rmse", rmse},
                                 {"mss", f.mss},    {"rss", f.rss},
                                 {"r2_a", f.r2_a}};
    if (int32_t rc = reg_post_weight(smp.wt_given, o.wexp)) return rc;
    for (const item& it : scalars)
        if (int32_t rc = res_e_post_scalar(it.name, RES_ORDINARY, it.value)) return rc;
    if (fw.ngroups > 0) {
        if (int32_t rc = res_e_post_scalar("df_a", RES_ORDINARY, fw.ngroups - 1)) return rc;
        if (int32_t rc = res_e_post_macro("absvar", reg_var_name(o.absvar).c_str(), RES_ORDINARY)) return rc;
        if (int32_t rc = res_e_post_scalar("tss", RES_ORDINARY, f.tss)) return rc;
    }
    if (o.score_made && o.score_var > 0)
        if (int32_t rc = res_e_post_macro("scorevars", reg_var_name(o.score_var).c_str(), RES_ORDINARY)) return rc;
    if (!fw.iv) {
        if (int32_t rc = res_e_post_macro("estat_cmd", "regress_estat", RES_ORDINARY)) return rc;
        if (int32_t rc = res_e_post_macro("model", "ols", RES_HIDDEN)) return rc;
        if (int32_t rc = res_e_post_macro("predict", "regres_p", RES_ORDINARY)) return rc;
        const double lnN = Nint;
        if (f.rss > 0 && f.rss < MV_SYS) {
            const double ll = -0.5 * lnN * (std::log(f.rss / lnN) + std::log(2 * M_PI) + 1);
            if (int32_t rc = res_e_post_scalar("ll", RES_ORDINARY, ll)) return rc;
        }
        if (f.constant && f.rss < MV_SYS && f.mss < MV_SYS) {
            const double t = fw.ngroups > 0 ? f.yy : f.rss + f.mss;
            if (t > 0) {
                const double ll0 = -0.5 * lnN * (std::log(t / lnN) + std::log(2 * M_PI) + 1);
                if (int32_t rc = res_e_post_scalar("ll_0", RES_ORDINARY, ll0)) return rc;
            }
        }
    } else {
        if (int32_t rc = res_e_post_macro("predict", "regriv_p", RES_ORDINARY)) return rc;
        if (int32_t rc = res_e_post_macro("model", "iv", RES_HIDDEN)) return rc;
    }
    if (int32_t rc = res_e_post_macro("properties", "b V", RES_ORDINARY)) return rc;
    std::string dep = o.depname;
    if (dep.empty()) dep = std::string(f.tsop) + f.depname;
    if (int32_t rc = stat_post_cmd_depvar("regress", dep.c_str())) return rc;
    est_set_type(fw.robust_done ? 20 : 1, stat_fvts_flag(dep.c_str()) != 0);
    return 0;
}

}  // namespace

int32_t reg_normalise_weights(est_sample& s)
{
    if (s.wt_kind != SYN_WT_A) return 0;
    acc_sample d;
    acc_sample_init(d, s.cols, s.first, s.last, s.marker, s.weight_var(), s.wt_kind);
    return acc_normalise_aweights(d, stat_output_shown(), &s.ascale);
}

int32_t reg_fit_run(const est_sample& sample, int32_t esample, reg_opts& o, bool* esample_unwritten)
{
    est_sample s = sample;
    const var_cols& b = s.cols;
    const bool weighted = s.weighted();
    reg_fit_work fw;
    fw.esample = esample;
    fw.esample_unwritten = esample_unwritten;
    acc_sample d;
    acc_sample_init(d, b, s.first, s.last, s.marker, s.weight_var(), s.wt_kind);
    d.elems.clear();
    fw.f.nonfw = static_cast<uint8_t>(weighted && s.wt_kind != SYN_WT_F);

    // Columns: y, then the regressors; with instruments the endogenous
    // regressors first, then the exogenous ones, then the excluded
    // instruments. The handler settled the factor-variable table over the
    // sample (the levels expanded; with instruments, the plain list).
    fw.iv = b.ngrp >= 1 && b.grp[1] > b.grp[0];
    d.fv = b.fvtab && b.fv_marked;
    if (d.fv) {
        if (int32_t rc = reg_fv_depvar_check(b)) return rc;
        for (int32_t e = 0; e < fvl::fv_varlist_count(b); ++e) d.elems.push_back(e);
    } else if (!fw.iv) {
        for (int32_t e = 0; e < b.n; ++e) d.elems.push_back(e);
    } else {
        const int32_t g0 = b.grp[0], g1 = b.grp[1];
        if (b.ngrp != 1 || g0 < 1 || g1 != b.n) return err_rc(198);
        auto same = [b](int32_t e1, int32_t e2) {
            const bool o1 = var_col_operated(b, e1), o2 = var_col_operated(b, e2);
            if (o1 != o2) return false;
            if (!o1) return b.var[e1] == b.var[e2];
            return b.ops[e1].var == b.ops[e2].var &&
                   std::strcmp(syn_tsop_text(b.ops[e1].op, 1), syn_tsop_text(b.ops[e2].op, 1)) == 0;
        };
        auto in_group = [&](int32_t e) {
            for (int32_t z = g0; z < g1; ++z)
                if (same(e, z)) return true;
            return false;
        };
        std::vector<int32_t> endo, exo, excl;
        for (int32_t e = 1; e < g0; ++e) (in_group(e) ? exo : endo).push_back(e);
        for (int32_t z = g0; z < g1; ++z) {
            bool regressor = same(z, 0);
            for (int32_t e = 1; e < g0; ++e) regressor = regressor || same(z, e);
            if (!regressor) excl.push_back(z);
        }
        const auto nreg = static_cast<int32_t>(endo.size() + exo.size());
        const auto ninst = static_cast<int32_t>(exo.size() + excl.size());
        if (o.checkorder && ninst < nreg) return err_rc(481);
        d.elems.push_back(0);
        for (int32_t e : endo) d.elems.push_back(e);
        for (int32_t e : exo) d.elems.push_back(e);
        for (int32_t e : excl) d.elems.push_back(e);
        fw.nreg = nreg;
        fw.nendo = static_cast<int32_t>(endo.size());
    }
    d.K = static_cast<int32_t>(d.elems.size());
    if (d.K > matsize - 2) return err_rc(908);
    acc_fv_block_check(d);
    if (d.fv) {
        char dep[512];
        fvl::fv_varlist_name(b, 0, dep, sizeof dep);
        str_lcopy(fw.f.depname, dep, sizeof fw.f.depname);
    } else {
        std::string op, name;
        reg_elem_parts(b, 0, &op, &name);
        str_lcopy(fw.f.depname, name.c_str(), sizeof fw.f.depname);
        str_lcopy(fw.f.tsop, op.c_str(), sizeof fw.f.tsop);
    }
    // A marking left to the fit is written by its first pass; should the
    // columns not allow that, it is done here, as the marking would.
    if (s.mark_pending) {
        d.write_marker = acc_can_write_marker(d);
        if (!d.write_marker) {
            for (int64_t ob = d.first; ob <= d.last; ++ob) {
                bool in = true;
                for (int32_t j = 0; in && j < d.K; ++j) in = var_col_value(b, d.elems[static_cast<size_t>(j)], ob) < MV_SYS;
                ds_set_num(ds_current, static_cast<uint32_t>(s.marker), static_cast<uint32_t>(ob), in ? 1 : 0);
            }
        }
    }
    if (int32_t rc = reg_fit_core(s, o, d, fw)) {
        if (rc != 2000 && rc != 2001) err_est_abort(false, false);
        return rc;
    }
    return reg_post_fit(s, o, fw, esample, d);
}

int32_t reg_fv_depvar_check(const var_cols& b)
{
    if (!b.fvtab || !b.fv_marked) return 0;
    char dep[512];
    fvl::fv_varlist_name(b, 0, dep, sizeof dep);
    if (fvl::fv_varlist_is_special(b, 0) && (std::strchr(dep, '#') || (dep[0] >= '0' && dep[0] <= '9'))) {
        out_error("depvar may not be a factor variable\n");
        return 198;
    }
    return 0;
}

std::vector<int32_t> reg_fv_pivot_order(const var_cols& b, const int32_t* elems, int32_t n)
{
    std::vector<int32_t> order, later, omitted;
    for (int32_t i = 0; i < n; ++i) {
        const int32_t e = elems[i];
        if (fvl::fv_varlist_is_omitted(b, e)) omitted.push_back(i);
        else if (fvl::fv_varlist_plain_var(b, e) > 0) order.push_back(i);
        else later.push_back(i);
    }
    order.insert(order.end(), later.begin(), later.end());
    order.insert(order.end(), omitted.begin(), omitted.end());
    order.push_back(-1);
    return order;
}

int32_t reg_hmat(const std::vector<double>& L, int32_t k, const std::vector<int32_t>* order, std::vector<double>& H,
                 std::vector<double>* ginv)
{
    H.clear();
    if (k <= 0) return 0;
    if (k > matsize) return err_rc(908);
    reg_sq A(k);
    A.a = L;
    reg_sq G;
    std::vector<uint8_t> dropped;
    if (int32_t rc = reg_sweep_inverse(A, G, dropped, order)) return rc;
    if (ginv) *ginv = G.a;
    std::vector<double> ws;
    try {
        ws.assign(static_cast<size_t>(matsize) * static_cast<size_t>(k), 0);
    } catch (const std::bad_alloc&) {
        return err_rc(909);
    }
    // Row by row in the order the rows are laid out; the snap below absorbs
    // the rounding, so plain sums serve.
    for (int32_t i = 0; i < k; ++i) {
        double* out = ws.data() + static_cast<size_t>(i) * matsize;
        for (int32_t l = 0; l < k; ++l) {
            const double g = G(i, l);
            if (g == 0) continue;
            const double* a = A.a.data() + static_cast<size_t>(l) * k;
            for (int32_t j = 0; j < k; ++j) out[j] += g * a[j];
        }
        util_poll_tick();
        if (break_flag) return 1;
    }
    if (int32_t rc = anova_snap_near_int(ws.data(), k - 1)) return rc;
    H.resize(static_cast<size_t>(k) * k);
    for (int32_t i = 0; i < k; ++i)
        for (int32_t j = 0; j < k; ++j) H[static_cast<size_t>(i) * k + j] = ws[static_cast<size_t>(i) * matsize + j];
    return 0;
}
