/*
 * Fits ordered logit and probit models by maximum likelihood, shows the results again on replay,
 * and computes the constant-only start values. A fit runs in four steps that share one olg_fit:
 * regressors and categories are read, the cut points and slopes are maximised, scores and the
 * robust variance follow, and the results are posted. The maximiser calls stat_ologit_eval, which
 * finds the sample through the extra pointer of the settings, so that pointer is set before the
 * maximisation and cleared before the fit returns. Posting leaves two records in the object store,
 * and the display works from those copies, not from the fit's own state.
 */
#include "stats/likelihood/ml_ologit.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/events.h"
#include "core/mem_alloc.h"
#include "core/fmt.h"
#include "core/missing.h"
#include "core/object_store.h"
#include "core/output.h"
#include "core/par.h"
#include "core/results.h"
#include "core/settings.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "interp/expr/est_results.h"
#include "interp/syntax/syntax.h"
#include "interp/syntax/names.h"
#include "interp/syntax/tsops.h"
#include "interp/syntax/varlist.h"
#include "matrix/est/est_book.h"
#include "matrix/est/est_post.h"
#include "matrix/est/est_table.h"
#include "matrix/matrix.h"
#include "numeric/normal.h"
#include "stats/likelihood/ml_common.h"
#include "stats/likelihood/ml_mlogit.h"
#include "stats/likelihood/ml_max_options.h"
#include "stats/sample.h"
#include "stats/survey/rbst.h"

namespace {

// Rows per parallel slice. par_slices and par_for must be given the same grain, since the slice
// number indexes the vector sized from it.
constexpr int64_t OLG_GRAIN = 4096;
// Equals the length of the values and props arrays in ologit_cats, which olg_post fills without a
// further check; raising it alone would write past them.
constexpr int32_t OLG_MAX_CAT = 50;

// What the evaluator needs beyond the parameters, reached through st.extra. ncd is overwritten by
// each evaluation that gets as far as summing its slices, so it describes the last such point, not
// a running total.
struct olg_data {
    const ml_sample* d = nullptr;
    std::vector<int32_t> cat;  // each row's category, 0 .. ncat - 1
    int32_t ncat = 0;
    bool logit = true;
    int32_t ncd = 0;           // out: rows fitted with probability above 0.999999
};

// The derivatives of log P for one row with respect to the upper and lower
// cut (du, dl; the index moves them both, dxb = -(du + dl)) and the second
// derivatives. P <= 0 gives false.
struct olg_terms {
    // The second derivatives are those of log P, not of P: each is the derivative of a ratio such
    // as f1 / P, which is why squares and products of du and dl appear in them.
    double logP = 0, P = 0, du = 0, dl = 0, duu = 0, dll = 0, dul = 0;
};

// Distribution F, density f and the density's slope f1 at t. All three are written on each path,
// so callers may pass the same dummy for the ones they don't want.
inline void olg_dist(bool logit, double t, double* F, double* f, double* f1)
{
    // The outer categories have an infinite cut. F becomes 1 or 0 with zero density, so their
    // derivatives vanish without a special case in olg_row. A NaN also lands here and gives F = 0
    // at both cuts, hence P = 0 and a rejected row.
    if (!std::isfinite(t)) {
        *F = t > 0 ? 1 : 0;
        *f = *f1 = 0;
        return;
    }
    if (logit) {
        // Working with |t| keeps the exponential at or below 1, so a large index can't overflow.
        // At t = 0, e is 1, F is 0.5, f is 0.25 and f1 is 0.
        const double e = std::exp(-std::fabs(t));
        const double Fa = 1 / (1 + e);  // F(|t|)
        *F = t >= 0 ? Fa : 1 - Fa;
        *f = Fa * (1 - Fa);
        *f1 = *f * (1 - 2 * *F);
    } else {
        *F = dist_normal(t);
        *f = dist_normalden(t);
        *f1 = -t * *f;
    }
}

// Probability of one category, F(upper - xb) - F(lower - xb), with the derivatives of its
// logarithm. On false the fields of r keep what an earlier row left there, so callers must not
// read them.
inline bool olg_row(bool logit, double xb, double upper, double lower, olg_terms* r)
{
    double F1, f1, g1, F0, f0, g0;
    olg_dist(logit, upper - xb, &F1, &f1, &g1);
    olg_dist(logit, lower - xb, &F0, &f0, &g0);
    double P = F1 - F0;
    // In the upper tail the difference of the complements loses less.
    if (lower - xb > 0) {
        // By symmetry F(upper - xb) - F(lower - xb) equals F(xb - lower) - F(xb - upper). For
        // logit with xb 0 and cuts 1 and 2, that is 0.2689 - 0.1192 = 0.1497, the same as 0.8808 -
        // 0.7311. The densities computed here are thrown away; f1 and f0 from above stay in use.
        double C1, C0, d;
        olg_dist(logit, xb - upper, &C1, &d, &d);
        olg_dist(logit, xb - lower, &C0, &d, &d);
        P = C0 - C1;
    }
    // Written as a negation so that a NaN fails too; the logarithm and the divisions below need P
    // above 0.
    if (!(P > 0)) return false;
    r->P = P;
    r->logP = std::log(P);
    // P rises with the upper cut at rate f1 and falls with the lower cut at rate f0, hence the
    // minus sign in dl.
    r->du = f1 / P;
    r->dl = -f0 / P;
    r->duu = g1 / P - r->du * r->du;
    r->dll = -g0 / P - r->dl * r->dl;
    r->dul = -r->du * r->dl;
    return true;
}

// The index has no constant: a shift of xb could not be told from an equal shift of all the cut
// points.
inline double olg_xb(const ml_sample& d, const double* b, int32_t k, int64_t r)
{
    double xb = 0;
    for (int32_t j = 0; j < k; ++j) xb += b[j] * d.x[static_cast<size_t>(j)][static_cast<size_t>(r)];
    if (!d.off.empty()) xb += d.off[static_cast<size_t>(r)];
    return xb;
}

// Parameters are laid out as k slopes followed by ncat - 1 cuts. With k = 2 and ncat = 4, category
// 1 lies between b[2] and b[3], category 0 has no lower cut and category 3 no upper one.
inline void olg_cuts(const double* b, int32_t k, int32_t ncat, int32_t c, double* upper, double* lower)
{
    *upper = c < ncat - 1 ? b[k + c] : INFINITY;
    *lower = c > 0 ? b[k + c - 1] : -INFINITY;
}

// One slice's own sums. Each slice writes to its own element, so no locking is needed, and g and H
// stay empty when derivatives aren't wanted.
struct olg_piece {
    double f = 0;
    bool bad = false;
    int32_t ncd = 0;
    std::vector<double> g, H;  // H: p x p lower triangle, row-major full
};

// Stored and read back as raw bytes by olg_post and ml_ologit_display, so its members must stay
// plain data, and a pointer in it would outlive what it points to.
struct olg_saved {
    ml_settings st;
    uint8_t robust = 0;
    int32_t ncd = 0;
};

// The inverse distribution at a cumulative proportion.
double olg_inv(bool logit, double c)
{
    // For logit this is the log odds: c = 0.75 gives log(3), about 1.0986. A proportion that
    // reaches 1 gets 99 in place of an infinite cut.
    if (logit) return c >= 1 ? 99 : std::log(c / (1 - c));
    return dist_invnormal(c);
}

// Inserts from the right, so positions still to be visited don't shift: 1234567 becomes 1234,567
// and then 1,234,567. The argument is a count above 0.
std::string olg_commas(int64_t n)
{
    std::string t = std::to_string(n);
    for (int i = static_cast<int>(t.size()) - 3; i > 0; i -= 3) t.insert(static_cast<size_t>(i), ",");
    return t;
}

}  // namespace

// Computes minus the weighted log likelihood, with its gradient and Hessian when request is 1 or
// more. A point that can't be evaluated is reported as a missing *f with return code 0; a nonzero
// return means the user interrupted. g and H are addressed with stride matsize, not p.
int32_t stat_ologit_eval(ml_settings* s, const double* b, double* f, double* g, double* H, int32_t request)
{
    auto& m = *static_cast<olg_data*>(s->extra);
    const ml_sample& d = *m.d;
    const int32_t k = d.k(), nc = m.ncat - 1, p = k + nc;
    const bool deriv = request >= 1;
    // Cuts must rise strictly, or some category would have probability 0 or less. The negated test
    // rejects a NaN as well. This return leaves g, H and the count of determined rows untouched.
    for (int32_t j = 0; j + 1 < nc; ++j)
        if (!(b[k + j] < b[k + j + 1])) {
            *f = MV_SYS;
            return 0;
        }
    const int64_t npieces = par_slices(d.n, OLG_GRAIN);
    // At least one element is made, so the vector is never empty even if there are no slices; such
    // an unused element is skipped when the derivatives are added.
    std::vector<olg_piece> parts(static_cast<size_t>(std::max<int64_t>(npieces, 1)));
    par_for(d.n, OLG_GRAIN, [&](int64_t piece, int64_t lo, int64_t hi) {
        olg_piece& ps = parts[static_cast<size_t>(piece)];
        const auto up = static_cast<size_t>(p);
        if (deriv) {
            ps.g.assign(up, 0);
            ps.H.assign(up * up, 0);
        }
        olg_terms t;
        for (int64_t r = lo; r < hi; ++r) {
            const auto u = static_cast<size_t>(r);
            const int32_t c = m.cat[u];
            const double w = d.w[u];
            const double xb = olg_xb(d, b, k, r);
            double cu, cl;
            olg_cuts(b, k, m.ncat, c, &cu, &cl);
            // One impossible row makes the whole function missing, so the slice stops at once. Its
            // partial sums are still added below, but *f is then set to missing.
            if (!olg_row(m.logit, xb, cu, cl, &t)) {
                ps.bad = true;
                return;
            }
            ps.f -= w * t.logP;
            if (t.P > 0.999999) ++ps.ncd;
            // With request 0 the function value and the count are all that is needed, which saves
            // the matrix work.
            if (!deriv) continue;
            // Both cuts enter as cut - xb, so raising xb by 1 acts like lowering both by 1. That
            // gives the minus sign in dxb and in the mixed terms, while two sign changes cancel in
            // hxx.
            const double dxb = -(t.du + t.dl);
            const double hxx = t.duu + 2 * t.dul + t.dll;
            const double hxu = -(t.duu + t.dul), hxl = -(t.dul + t.dll);
            // Positions of the row's own cuts in the parameter vector, or -1 where there is none.
            // With k = 2, nc = 3 and c = 1, iu is 3 and il is 2; the top category has iu = -1 and
            // the bottom one il = -1.
            const int32_t iu = c < nc ? k + c : -1, il = c > 0 ? k + c - 1 : -1;
            for (int32_t i = 0; i < k; ++i) {
                const double xi = d.x[static_cast<size_t>(i)][u];
                ps.g[static_cast<size_t>(i)] -= w * dxb * xi;
                double* row = ps.H.data() + static_cast<size_t>(i) * up;
                const double q = -w * hxx * xi;
                for (int32_t j = 0; j <= i; ++j) row[j] += q * d.x[static_cast<size_t>(j)][u];
                // Cut parameters come after the slopes, so these entries fall below the diagonal,
                // the half that is mirrored at the end.
                if (iu >= 0) ps.H[static_cast<size_t>(iu) * up + i] -= w * hxu * xi;
                if (il >= 0) ps.H[static_cast<size_t>(il) * up + i] -= w * hxl * xi;
            }
            if (iu >= 0) {
                ps.g[static_cast<size_t>(iu)] -= w * t.du;
                ps.H[static_cast<size_t>(iu) * up + iu] -= w * t.duu;
            }
            if (il >= 0) {
                ps.g[static_cast<size_t>(il)] -= w * t.dl;
                ps.H[static_cast<size_t>(il) * up + il] -= w * t.dll;
            }
            // iu is il + 1, so this too is in the lower triangle. A row touches no cuts other than
            // its own two, and cuts further apart keep a second derivative of 0.
            if (iu >= 0 && il >= 0) ps.H[static_cast<size_t>(iu) * up + il] -= w * t.dul;
        }
    });
    // Done once per evaluation, after the parallel part has ended; a break discards the slices'
    // sums and passes its code up through the maximiser.
    util_poll_events();
    if (break_flag) return break_flag;
    double ft = 0;
    int32_t ncd = 0;
    bool bad = false;
    if (deriv) ml_clear_gH(p, g, H, matsize);
    // The pieces are added in order: the result does not depend on the threads.
    for (const olg_piece& ps : parts) {
        ft += ps.f;
        ncd += ps.ncd;
        bad = bad || ps.bad;
        if (!deriv || ps.g.empty()) continue;
        ml_add_slice_gH(p, ps.g, ps.H, g, H, matsize);
    }
    // Must follow the summation: the slices fill the lower triangle and leave the upper half to
    // this step.
    if (deriv) ml_mirror_lower(p, H, matsize);
    m.ncd = ncd;
    *f = bad || !std::isfinite(ft) ? MV_SYS : ft;
    return 0;
}

namespace {

// The state of one fit, handed from step to step.
struct olg_fit {
    // m points at d, and st.extra at m, so once the categories are read an olg_fit must stay where
    // it is; copying or moving it would leave both pointers on the old object.
    ml_sample d;
    olg_data m;                        // the evaluator's view of the sample
    std::vector<double> values, counts;
    int32_t ncat = 0, k = 0, nc = 0, p = 0;  // categories, regressors, cut points, parameters
    double total = 0;                  // the weight over the categories
    double ll_0 = 0;
    std::vector<double> coef, V;
};

// The common way out on failure once the sample is loaded. st outlives the fit, so its pointer
// into the local olg_fit has to be cleared first.
int32_t olg_fail(ml_settings& st, int32_t rc)
{
    st.extra = nullptr;
    err_est_abort(false, false);
    return rc;
}

// The regressors, the outcome's categories and each observation's one,
// and the score variables.
int32_t olg_read_categories(ml_settings& st, ml_ologit_opts& o, olg_fit& F, int32_t& var_mark)
{
    ml_sample& d = F.d;
    olg_data& m = F.m;
    std::vector<double>& values = F.values;
    std::vector<double>& counts = F.counts;
    auto fail = [&](int32_t rc) { return olg_fail(st, rc); };
    // The cut points take the constant's place: regressors are checked
    // against it, and none at all is a model of cut points alone.
    st.constant = 1;
    st.keepcoll = 0;
    if (int32_t rc = stat_drop_collinear(true, &st, true, d)) return fail(rc);
    // Set back after the collinearity check, so that the maximisation doesn't also fit a constant
    // beside the cut points.
    st.constant = 0;
    if (int32_t rc = ml_tabulate_outcomes(d.y, d.w, OLG_MAX_CAT, &values, &counts)) return fail(rc);
    F.ncat = static_cast<int32_t>(values.size());
    F.k = d.k();
    F.nc = F.ncat - 1;
    F.p = F.k + F.nc;
    const int32_t ncat = F.ncat, k = F.k, p = F.p;
    // Slightly stricter than p, which is k + ncat - 1: three regressors and four categories give p
    // = 6 but need matsize of at least 8. Passing it guarantees that the slopes and cuts fit the
    // matsize-long vectors used later.
    if (k + 1 + ncat > matsize) return fail(err_rc(908));
    m.d = &d;
    m.ncat = ncat;
    m.logit = o.logit;
    m.cat.resize(static_cast<size_t>(d.n));
    // Each outcome is among the tabulated values, so lower_bound finds its exact place: with
    // values 1, 3 and 7, an outcome of 3 gets category 1.
    for (int64_t r = 0; r < d.n; ++r)
        m.cat[static_cast<size_t>(r)] = static_cast<int32_t>(
            std::lower_bound(values.begin(), values.end(), d.y[static_cast<size_t>(r)]) - values.begin());
    for (double c : counts) F.total += c;
    // One variable for the index and one per cut, ncat in all. They are made before the
    // maximisation, so a bad name or a wrong count fails before any iteration is run.
    if (o.score && *o.score) {
        if (int32_t rc = ml_score_vars(o.score, ncat, 0, &o.score_first)) return fail(rc);
        var_mark = static_cast<int32_t>(ds_K);
    }
    st.extra = &m;
    st.k = k;
    st.nparm = p;
    return 0;
}

// The cut points start at the cumulative proportions' quantiles; then the
// maximisation and the variance at the estimates.
int32_t olg_maximize(ml_settings& st, const ml_ologit_opts& o, olg_fit& F)
{
    const std::vector<double>& counts = F.counts;
    const double total = F.total;
    const int32_t k = F.k, nc = F.nc, p = F.p;
    auto fail = [&](int32_t rc) { return olg_fail(st, rc); };
    // The evaluator addresses H with rows matsize apart, so the buffers have that width although p
    // parameters are in use.
    const auto ms = static_cast<size_t>(matsize);
    std::vector<double> bv(ms, 0), g(ms, 0), H(ms * ms, 0);
    double cum = 0;
    // Slopes start at 0. Counts of 20, 30 and 50 give cumulative proportions 0.2 and 0.5, so logit
    // cuts start at log(0.25) = -1.386 and 0. The last category adds no cut.
    for (int32_t j = 0; j < nc; ++j) {
        cum += counts[static_cast<size_t>(j)] / total;
        bv[static_cast<size_t>(k + j)] = olg_inv(o.logit, cum);
    }
    double f0 = 0;
    if (nc > 0)
        if (int32_t rc = stat_ologit_eval(&st, bv.data(), &f0, g.data(), H.data(), 0)) return fail(rc);
    // Taken at the starting point, where all slopes are 0. The evaluator returns minus the log
    // likelihood, hence the sign; a missing value or a single category gives 0.
    F.ll_0 = nc > 0 && f0 < MV_SYS ? -f0 : 0;
    if (nc > 0) {
        if (int32_t rc = num_maximize(0, &st, stat_ologit_eval, bv.data(), g.data(), H.data())) return fail(rc);
        if (st.stop == 1) {
            if (int32_t rc = ml_variance_at(stat_ologit_eval, &st, bv.data(), g.data(), H.data(), p)) return fail(rc);
        } else {
            // The count of determined rows at the estimates.
            double f = 0;
            // Scratch copies, so that g and the H from which the variance is read below stay as
            // the maximiser left them. What this call is for is its side effect on m.ncd.
            std::vector<double> g2(ms), H2(ms * ms);
            if (int32_t rc = stat_ologit_eval(&st, bv.data(), &f, g2.data(), H2.data(), 0)) return fail(rc);
        }
    } else {
        // With a single observed category its probability is 1 and the log likelihood 0, so
        // nothing is iterated; the coefficients and the variance stay at their initial zeros.
        st.ll = 0;
        st.stop = 2;
    }
    F.coef.assign(bv.begin(), bv.begin() + p);
    F.V = ml_top_block(H.data(), p, ms);

    return 0;
}

// Scores: the index's, then each cut's; the robust variance from them and
// the score variables asked for.
int32_t olg_scores(ml_settings& st, const ml_ologit_opts& o, olg_fit& F)
{
    const ml_sample& d = F.d;
    const olg_data& m = F.m;
    const int32_t ncat = F.ncat, k = F.k, nc = F.nc, p = F.p;
    const std::vector<double>& coef = F.coef;
    std::vector<double>& V = F.V;
    auto fail = [&](int32_t rc) { return olg_fail(st, rc); };
    // Scores: the index's, then each cut's.
    const auto uc = static_cast<size_t>(ncat);
    std::vector<double> score;
    // One row of ncat scores per observation, built when either use needs it; otherwise the vector
    // stays empty and neither block below reads it.
    if (o.robust || o.score_first) {
        score.assign(static_cast<size_t>(d.n) * uc, 0);
        olg_terms t;
        for (int64_t r = 0; r < d.n; ++r) {
            const auto u = static_cast<size_t>(r);
            const int32_t c = m.cat[u];
            double cu, cl;
            olg_cuts(coef.data(), k, ncat, c, &cu, &cl);
            // A row whose probability comes out as 0 keeps scores of 0 and so adds nothing to the
            // robust variance.
            if (!olg_row(o.logit, olg_xb(d, coef.data(), k, r), cu, cl, &t)) continue;
            double* s = score.data() + u * uc;
            s[0] = k ? -(t.du + t.dl) : 0;
            // Column 0 is the index, column j the j-th cut. With four categories, a row in
            // category 1 puts du in column 2 and dl in column 1, its upper and lower cut.
            if (c < nc) s[1 + c] = t.du;
            if (c > 0) s[c] = t.dl;
        }
    }
    if (o.robust) {
        // Expands the ncat stored scores to the p parameters: a slope's score is the index score
        // times the regressor, while a cut's score is used as it is.
        auto add_row = [&](int64_t r, double f, double* t) {
            const auto u = static_cast<size_t>(r);
            const double* s = score.data() + u * uc;
            for (int32_t j = 0; j < k; ++j) t[j] += f * s[0] * d.x[static_cast<size_t>(j)][u];
            for (int32_t j = 0; j < nc; ++j) t[k + j] += f * s[1 + j];
        };
        // V goes in as the model-based variance and comes out as the robust one, so this must run
        // once and before the posting.
        if (int32_t rc = ml_score_sandwich(d, p, o.cluster_var, st.N, add_row, V)) return fail(rc);
    }
    if (o.score_first) {
        for (int32_t j = 0; j < ncat; ++j) {
            const auto sv = static_cast<uint32_t>(o.score_first + j);
            // Observations outside the sample must read as missing, so the whole column is cleared
            // before the sample's rows are filled in.
            for (uint32_t ob = 1; ob <= ds_N; ++ob) ds_set_num(ds_current, sv, ob, MV_SYS);
            for (int64_t r = 0; r < d.n; ++r)
                ds_set_num(ds_current, sv, d.obs[static_cast<size_t>(r)], score[static_cast<size_t>(r) * uc + j]);
        }
    }

    return 0;
}

// The posted results and the saved records.
int32_t olg_post(const est_sample& smp, int32_t esample, ml_settings& st, const ml_ologit_opts& o, olg_fit& F)
{
    const ml_sample& d = F.d;
    const olg_data& m = F.m;
    const std::vector<double>& values = F.values;
    const std::vector<double>& counts = F.counts;
    const double total = F.total;
    const int32_t ncat = F.ncat, k = F.k, nc = F.nc, p = F.p;
    const double ll_0 = F.ll_0;
    const std::vector<double>& coef = F.coef;
    const std::vector<double>& V = F.V;
    auto fail = [&](int32_t rc) { return olg_fail(st, rc); };
    std::vector<std::string> cuts;
    for (int32_t j = 1; j <= nc; ++j) cuts.push_back("_cut" + std::to_string(j));
    if (int32_t rc = ml_store_estimates(coef, V, d, false, cuts)) return fail(rc);
    {
        // The regressors' means, missing at the cut points.
        const int32_t nx = d.fv ? d.nelem : k;
        std::vector<double> mns = stat_mns();
        // Cut or padded to the regressors first, then extended: two regressors and three cuts give
        // five entries, the last three missing.
        mns.resize(static_cast<size_t>(nx));
        mns.resize(static_cast<size_t>(nx + nc), MV_SYS);
        mat_cur_kind = RES_K_EST;
        const bool ok = mat_store_rowvec("mns", mns.data(), 0, nx + nc - 1) != nullptr;
        // mat_cur_kind is global, so it is put back before the result is tested; a failure would
        // otherwise leave later matrices stored under the wrong kind.
        mat_cur_kind = OBJ_MATRIX;
        if (!ok) return fail(950);
    }
    int32_t df_m = k;
    double chi2 = MV_SYS;
    // With an offset, the starting cuts are in general not the best fit without regressors, so
    // ll_0 is no basis for a likelihood-ratio test; with robust variances that test doesn't hold
    // either. Both cases use the Wald test.
    const bool wald = o.robust || !d.off.empty();
    if (wald) ml_wald(V, p, coef, k, &chi2, &df_m);
    if (o.robust)
        if (int32_t rc = ml_post_robust(o.cluster_var)) return fail(rc);
    st.ll_0 = ll_0;
    if (int32_t rc = ml_post_results(wald, st.N, df_m, -1, st.offset, st.stop, ll_0, st.ll, chi2)) return fail(rc);

    ologit_cats cats;
    cats.k = ncat;
    for (int32_t j = 0; j < ncat; ++j) {
        cats.values[j] = values[static_cast<size_t>(j)];
        cats.props[j] = counts[static_cast<size_t>(j)] / total;
    }
    olg_saved sv;
    // The whole settings are copied, then the pointer to the evaluator's data is cleared in the
    // copy, since that data ends with this fit.
    sv.st = st;
    sv.st.extra = nullptr;
    sv.robust = o.robust;
    sv.ncd = m.ncd;
    const var_cols& vl = smp.cols;
    const std::string dep = ml_depvar_name(vl);
    std::snprintf(sv.st.depvar, sizeof sv.st.depvar, "%s", dep.c_str());
    st.extra = nullptr;
    // Both models share these two names, so the records of an earlier fit of either one are
    // removed before new ones are made.
    obj_free(obj_find_plain("probit", RES_K_EST));
    obj_free(obj_find_plain("oprobit", RES_K_EST));
    if (!obj_new_copy_attr("probit", RES_K_EST, p, 3, -1, &sv, sizeof sv)) return fail(950);
    if (!obj_new_copy_attr("oprobit", RES_K_EST, ncat, 3, -1, &cats, sizeof cats)) return fail(950);
    ml_set_esample(esample, d.obs);
    if (int32_t rc = stat_post_weight(smp, o.wexp)) return fail(rc);
    if (int32_t rc = res_e_post_scalar("k_cat", RES_ORDINARY, ncat)) return fail(rc);
    if (int32_t rc = ml_post_matrix(true, "cat", values, 1, ncat, nullptr, nullptr)) return fail(rc);
    if (o.score_first)
        if (int32_t rc = ml_post_scorevars(o.score_first, ncat)) return fail(rc);
    if (int32_t rc = res_e_post_macro("properties", "b V", RES_ORDINARY)) return fail(rc);
    if (int32_t rc = res_e_post_macro("predict", o.logit ? "ologit_p" : "oprobi_p", RES_ORDINARY)) return fail(rc);
    if (int32_t rc = res_e_post_macro("crittype", st.crittype, 98)) return fail(rc);
    if (int32_t rc = res_e_post_scalar("N_cd", RES_ORDINARY, m.ncd)) return fail(rc);
    if (int32_t rc = stat_post_cmd_depvar(o.logit ? "ologit" : "oprobit", dep.c_str())) return fail(rc);
    // The type code is what ml_ologit_display checks to tell logit from probit, and it is set
    // after the posting steps above have succeeded.
    est_set_type(o.logit ? 14 : 13, stat_fvts_flag(dep.c_str()) != 0);
    return 0;
}

}  // namespace

int32_t ml_ologit_fit(const est_sample& smp, int32_t esample, ml_settings& st, ml_ologit_opts& o, int32_t& var_mark)
{
    olg_fit F;
    // A failed load returns directly: st.extra doesn't yet point at F, so there is nothing for
    // olg_fail to clear.
    if (int32_t rc = ml_sample_load(F.d, smp, st.offset, 0)) return rc;
    F.d.scale_aweights = true;
    if (int32_t rc = olg_read_categories(st, o, F, var_mark)) return rc;
    if (int32_t rc = olg_maximize(st, o, F)) return rc;
    if (int32_t rc = olg_scores(st, o, F)) return rc;
    return olg_post(smp, esample, st, o, F);
}

int32_t ml_ologit_display(bool logit, bool coef, bool odds, bool table)
{
    if (est_type_code() != (logit ? 14 : 13)) return err_rc(301);
    olg_saved sv;
    ologit_cats cats;
    int32_t len = 0;
    const void* a = obj_find("probit", RES_K_EST, &len);
    const void* c = obj_find("oprobit", RES_K_EST, &len);
    if (!a || !c) return err_rc(301);
    // Copied to locals, so the display no longer depends on the stored objects while it prints.
    std::memcpy(&sv, a, sizeof sv);
    std::memcpy(&cats, c, sizeof cats);
    ml_load_legacy();
    const bool unconverged = sv.st.stop == 3 || sv.st.stop == 4;
    if (out_threshold < 3 && coef) {
        est_tab_nobs(!unconverged, logit ? "Ordered logit estimates" : "Ordered probit estimates", sv.st.N);
        est_tab_chi2(sv.st);
        est_tab_vce_note();
        est_tab_top();
        est_tab_label(sv.st.depvar);
        est_tab_header(odds ? "Odds Ratio" : "Coef.");
        // The cut points bring their own rule; without regressors it is the only one.
        if (sv.st.k > 0 || odds) est_tab_sep_plain();
        if (int32_t rc = est_tab_coefs_eq(odds, cats.k - 1, 0)) return rc;
        est_tab_bottom();
        if (sv.ncd > 0) {
            out_level_scope lv(OUT_TEXT);
            out_ovtx("{p 0 6}");
            out_textf("Note: %s observation%s completely determined.  Standard errors questionable.",
                      olg_commas(sv.ncd).c_str(), sv.ncd == 1 ? "" : "s");
            out_ovtx("{p_end}\n");
        }
    }
    if (out_threshold < 3 && coef && table) {
        out_level_scope lv(OUT_TEXT);
        out_newline();
        // The outcome may have been dropped since the fit; the index is then not above 0, and
        // plain values are shown in place of labels.
        const int32_t dv = syn_var_index(sv.st.depvar);
        const std::string dep = syn_name_abbrev(sv.st.depvar, 12);
        out_textf("%12s ", dep.c_str());
        out_ovtx("{c |}");
        out_textf("      Probability            Observed\n");
        out_ovtx("{hline 13}{c +}{hline 37}\n");
        const char* set = dv > 0 ? ds_lbl + static_cast<size_t>(dv - 1) * DS_NAME_SIZE : "";
        for (int32_t i = 0; i < cats.k; ++i) {
            out_text(*set ? fmt_num_vlab("%12.0g", set, cats.values[i]) : fmt_num("%12.0g", cats.values[i]));
            out_text(" ");
            out_ovtx("{c |}");
            std::string pr;
            if (cats.k == 1) {
                pr = std::string(13, ' ') + "1";
            } else {
                // Three categories print as Pr(xb+u<_cut1), with blanks where a lower cut would
                // stand, then Pr(_cut1<xb+u<_cut2) and Pr(_cut2<xb+u).
                pr = "Pr(";
                pr += i > 0 ? "_cut" + std::to_string(i) + "<" : std::string(6, ' ');
                pr += "xb+u";
                if (i < cats.k - 1) pr += "<_cut" + std::to_string(i + 1);
                pr += ")";
            }
            pr.resize(std::max<size_t>(27, pr.size()), ' ');
            out_text(("   " + pr).c_str());
            out_text(fmt_num("%7.4f", cats.props[i]));
            out_newline();
        }
    }
    // The table is shown even without convergence; the code comes afterwards and, under by, is
    // held back until the last group.
    if (unconverged && (by_state.mode == 0 || by_state.last_group)) return err_rc(430);
    return 0;
}

int32_t stat_ologit_start(const est_sample& smp, bool probit, int32_t nvars)
{
    std::vector<double> y, w;
    const int32_t dv = smp.cols.var[0];
    ml_marked_outcomes(smp, &y, &w);
    std::vector<double> values, counts;
    // No limit on the categories here, unlike in the fit; the matsize test below is what bounds
    // them.
    if (int32_t rc = ml_tabulate_outcomes(y, w, 0, &values, &counts)) return rc;
    const auto ncat = static_cast<int32_t>(values.size());
    if (nvars + ncat > matsize) return err_rc(908);
    if (y.size() < 2) return err_rc(2001);
    if (ncat < 2) {
        out_level_scope lv(OUT_ERROR);
        out_ovtx("too few categories in variable {bf}");
        out_text(ml_var_name(dv).c_str());
        out_ovtx("{sf}\n");
        return 148;
    }
    double total = 0, ll_0 = 0, cum = 0;
    for (double c : counts) total += c;
    std::vector<double> b0;
    std::vector<std::string> stripe;
    // Without regressors the fitted probabilities are the observed shares, so no iteration is
    // needed. Counts 20, 30 and 50 give 20 log 0.2 + 30 log 0.3 + 50 log 0.5 = -102.97. The loop
    // leaves after the last category's term, which has no cut of its own.
    for (int32_t j = 0; j < ncat; ++j) {
        const double c = counts[static_cast<size_t>(j)];
        ll_0 += c * std::log(c / total);
        if (j == ncat - 1) break;
        cum += c / total;
        b0.push_back(olg_inv(!probit, cum));
        stripe.push_back("cut" + std::to_string(j + 1) + ":_cons");
    }
    if (int32_t rc = res_r_post_scalar("k_cat", RES_ORDINARY, ncat)) return rc;
    if (int32_t rc = res_r_post_scalar("ll_0", RES_ORDINARY, ll_0)) return rc;
    if (int32_t rc = ml_post_matrix(false, "cat", values, 1, ncat, nullptr, nullptr)) return rc;
    return ml_post_matrix(false, "b0", b0, 1, ncat - 1, nullptr, &stripe);
}
