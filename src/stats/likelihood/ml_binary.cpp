/*
 * Fits a 0/1 outcome by maximum likelihood, as a logistic or a probit model, posts the results and
 * prints them. ml_bin_fit loads the rows into a local ml_sample, lets stat_drop_collinear thin its
 * rows and columns, and hands one of the two evaluators to num_maximize. The evaluators reach the
 * rows through the settings' extra pointer, which is valid only while the fit runs. The variance,
 * scores and tests are then built from the final estimates. A bin_saved block is stored under the
 * name "probit" for both models, and ml_bin_display works from that block and the posted results.
 */
#include "stats/likelihood/ml_binary.h"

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
#include "core/par.h"
#include "core/results.h"
#include "core/settings.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "interp/expr/est_results.h"
#include "interp/syntax/syntax.h"
#include "interp/syntax/tsops.h"
#include "stats/likelihood/ml_max_options.h"
#include "matrix/est/est_book.h"
#include "matrix/est/est_post.h"
#include "matrix/est/est_table.h"
#include "numeric/normal.h"
#include "stats/likelihood/binary_term.h"
#include "stats/sample.h"
#include "stats/survey/rbst.h"

namespace {

// Rows per piece of parallel work. par_slices and par_for must be given the same value, because
// the piece number passed to the loop body indexes the array sized from par_slices.
constexpr int64_t GRAIN = 4096;


// The linear predictor of row r: regressors, the constant (last), offset.
inline double xb_of(const ml_sample& d, const double* b, int32_t k, bool cons, int64_t r)
{
    // b holds the k slopes first and the constant at index k. The offset enters with a fixed
    // coefficient of 1, so it has no place in b, the gradient or the Hessian.
    double xb = cons ? b[k] : 0;
    for (int32_t j = 0; j < k; ++j) xb += d.x[static_cast<size_t>(j)][static_cast<size_t>(r)] * b[j];
    if (!d.off.empty()) xb += d.off[static_cast<size_t>(r)];
    return xb;
}

// One piece's sums: f, gradient, the lower triangle of the Hessian (packed
// p x p), the classification counts.
struct piece_sums {
    // Holds minus the log likelihood, like the evaluator's f. g and H stay empty when no
    // derivatives are asked for, and the reduction tests for that.
    double f = 0;
    std::vector<double> g, H;
    // The four cells are indexed y * 2 + sgn: 0 and 1 are failures with xb below 0 and at least 0,
    // 2 and 3 the same for successes. The two ndet and wdet cells are indexed by the outcome.
    double wsign[4] = {}, wdet[2] = {};
    int32_t nsign[4] = {}, ndet[2] = {};
};

// Each piece sums its rows into its own piece_sums, and the pieces are then added on the calling
// thread. With request 0 only f and the classification counts are produced, and g and H are not
// touched. A nonzero return is a break, taken before any output or count in s is changed.
int32_t bin_eval(bool logit, ml_settings* s, const double* b, double* f, double* g, double* H, int32_t request)
{
    const auto& d = *static_cast<const ml_sample*>(s->extra);
    const int32_t k = s->k, p = s->nparm;
    const bool cons = s->constant != 0;
    const bool deriv = request >= 1;
    const bin_model model = logit ? bin_model::logit : bin_model::probit;
    const int64_t npieces = par_slices(d.n, GRAIN);
    // At least one entry even for no rows, so the reduction still runs and gives f = 0.
    std::vector<piece_sums> parts(static_cast<size_t>(std::max<int64_t>(npieces, 1)));
    par_for(d.n, GRAIN, [&](int64_t piece, int64_t lo, int64_t hi) {
        // A piece writes only to its own entry, so the loop body needs no locking.
        piece_sums& ps = parts[static_cast<size_t>(piece)];
        if (deriv) {
            ps.g.assign(static_cast<size_t>(p), 0);
            ps.H.assign(static_cast<size_t>(p) * p, 0);
        }
        std::vector<double> x(static_cast<size_t>(p));
        for (int64_t r = lo; r < hi; ++r) {
            const auto u = static_cast<size_t>(r);
            const int y = d.pos[u];
            const double w = d.w[u];
            double xb = xb_of(d, b, k, cons, r);
            // Both distributions are 0.5 at xb = 0, so the sign of xb decides whether Pr >= .5. It
            // is taken before bin_bound_xb, which gets a pointer to xb and may change it.
            const int sgn = xb >= 0 ? 1 : 0;
            ps.nsign[y * 2 + sgn]++;
            ps.wsign[y * 2 + sgn] += w;
            // A row refused here counts as completely determined: it adds nothing to f, the
            // gradient or the Hessian, but it has already been entered in the classification
            // counts.
            if (!bin_bound_xb(model, y != 0, &xb)) {
                ps.ndet[y]++;
                ps.wdet[y] += w;
                continue;
            }
            const bin_term term = bin_term_at(model, bin_tail::log1p, y != 0, xb);
            ps.f -= w * term.l;
            if (!deriv) continue;
            for (int32_t j = 0; j < k; ++j) x[static_cast<size_t>(j)] = d.x[static_cast<size_t>(j)][u];
            if (cons) x[static_cast<size_t>(k)] = 1;
            // f is minus the log likelihood, so the score is subtracted from the gradient while
            // the h term is added to the Hessian.
            const double gr = w * term.s, hw = w * term.h;
            for (int32_t i = 0; i < p; ++i) {
                const double xi = x[static_cast<size_t>(i)];
                ps.g[static_cast<size_t>(i)] -= gr * xi;
                double* row = ps.H.data() + static_cast<size_t>(i) * p;
                const double t = hw * xi;
                // Only the lower triangle is summed. With x = (2, 1) and hw = 0.5, row 0 gains 2
                // and row 1 gains 1 and 0.5; ml_mirror_lower fills the upper half once the pieces
                // are added.
                for (int32_t j = 0; j <= i; ++j) row[j] += t * x[static_cast<size_t>(j)];
            }
        }
    });
    util_poll_events();
    if (break_flag) return break_flag;
    // The pieces are added in order: the result does not depend on the threads.
    double ft = 0;
    // The counts are reset at each evaluation, so after the maximisation they describe the last
    // point evaluated, not a running total.
    for (int i = 0; i < 4; ++i) s->nsign[i] = 0, s->wsign[i] = 0;
    for (int i = 0; i < 2; ++i) s->ndet[i] = 0, s->wdet[i] = 0;
    if (deriv) ml_clear_gH(p, g, H, matsize);
    for (const piece_sums& ps : parts) {
        ft += ps.f;
        for (int i = 0; i < 4; ++i) s->nsign[i] += ps.nsign[i], s->wsign[i] += ps.wsign[i];
        for (int i = 0; i < 2; ++i) s->ndet[i] += ps.ndet[i], s->wdet[i] += ps.wdet[i];
        if (!deriv || ps.g.empty()) continue;
        // The piece's Hessian is packed with stride p while H has stride matsize, so the two
        // cannot be added as flat arrays.
        ml_add_slice_gH(p, ps.g, ps.H, g, H, matsize);
    }
    if (deriv) ml_mirror_lower(p, H, matsize);
    *f = ft;
    return 0;
}

// The saved state of the last binary fit, for the display and replay.
struct bin_saved {
    // The block goes to the object store and comes back as raw bytes, so it must hold no member
    // that owns memory. The extra pointer is cleared before saving because it refers to a local of
    // the fit.
    ml_settings st;
    uint8_t robust = 0;
};


// The sandwich D M D with M the outer products of the scores' totals (by
// cluster when there is a cluster variable), scaled by n / (n - 1).
int32_t bin_sandwich(const ml_sample& d, const ml_settings& st, const std::vector<double>& score, int32_t cluster_var,
                     std::vector<double>& V)
{
    // A row's contribution to the gradient is its score times its regressors, with 1 for the
    // constant. V is D on entry and the sandwich on return; score must already include the weight.
    const int32_t p = st.nparm, k = st.k;
    const auto up = static_cast<size_t>(p);
    std::vector<double> M(up * up, 0), x(up), t(up, 0);
    auto add_outer = [&](const std::vector<double>& v, double f) {
        for (size_t i = 0; i < up; ++i)
            for (size_t j = 0; j < up; ++j) M[i * up + j] += f * v[i] * v[j];
    };
    double count = 0;
    if (cluster_var) {
        const std::vector<std::pair<double, int64_t>> ord = ml_cluster_order(d, cluster_var);
        for (size_t a = 0; a < ord.size();) {
            std::fill(t.begin(), t.end(), 0);
            size_t e = a;
            // ml_cluster_order puts equal cluster values next to each other, so a cluster is one
            // run from a to e. Its rows are totalled before the outer product is taken, which lets
            // scores within a cluster offset each other.
            while (e < ord.size() && ord[e].first == ord[a].first) {
                const auto u = static_cast<size_t>(ord[e].second);
                for (int32_t j = 0; j < k; ++j) t[static_cast<size_t>(j)] += score[u] * d.x[static_cast<size_t>(j)][u];
                if (st.constant) t[static_cast<size_t>(k)] += score[u];
                ++e;
            }
            add_outer(t, 1);
            ++count;
            a = e;
        }
        if (int32_t rc = est_set_nclust(static_cast<int64_t>(count))) return rc;
    } else {
        for (int64_t r = 0; r < d.n; ++r) {
            const auto u = static_cast<size_t>(r);
            for (int32_t j = 0; j < k; ++j) x[static_cast<size_t>(j)] = d.x[static_cast<size_t>(j)][u];
            if (st.constant) x[static_cast<size_t>(k)] = 1;
            // A frequency weight stands for that many equal observations.
            const double s = score[u];
            // The score carries the weight once, so its square carries it twice. With w = 3 and an
            // unweighted score of 0.5, s is 1.5 and 2.25 / 3 = 0.75, the same as three rows of
            // 0.25 each.
            add_outer(x, d.fweights ? s * s / d.w[u] : s * s);
        }
        count = st.N;
    }
    // count is the number of clusters, or st.N without a cluster variable. Cluster values 1, 1, 2
    // give count 2 and a factor of 2; a count of 1 keeps the factor 1 instead of dividing by 0.
    const double h = count > 1 ? count / (count - 1) : 1;
    V = rbst_mat_sandwich(V, M, p, h);
    return 0;
}

}  // namespace

// Fixes the model, so that the maximiser gets a plain function with the evaluator's signature.
int32_t ml_logit_eval(ml_settings* s, const double* b, double* f, double* g, double* H, int32_t request)
{
    return bin_eval(true, s, b, f, g, H, request);
}
int32_t ml_probit_eval(ml_settings* s, const double* b, double* f, double* g, double* H, int32_t request)
{
    return bin_eval(false, s, b, f, g, H, request);
}

// Runs the whole fit and returns 0 or the first nonzero code. st is updated in place with the
// counts, the surviving k, nparm and constant, and the likelihoods. smp must already be marked.
int32_t ml_bin_fit(const est_sample& smp, int32_t esample, ml_settings& st, const ml_bin_opts& o)
{
    ml_sample d;
    if (int32_t rc = ml_sample_load(d, smp, st.offset, 0)) return rc;
    // Only a request: stat_drop_collinear does the rescaling after perfect predictors have removed
    // rows, so that the weights sum to the number of rows that remain.
    d.scale_aweights = true;
    st.extra = &d;
    // st outlives this call but d does not, so each failing exit after the pointer is set must
    // pass through here to clear it.
    auto fail = [&](int32_t rc) {
        st.extra = nullptr;
        err_est_abort(false, false);
        return rc;
    };
    if (int32_t rc = stat_drop_collinear(true, &st, true, d)) return fail(rc);
    ml_robust_crittype(st.crittype, o.robust, st.crittype_set);
    // Read after stat_drop_collinear, which may remove columns and even switch the constant off;
    // values taken earlier would not match the data.
    const int32_t p = st.nparm, k = st.k;
    const bool cons = st.constant != 0;

    double m = 0;
    if (!d.off.empty()) {
        for (double v : d.off) m += v;
        m /= st.N;
    }
    // The evaluators write H with row stride matsize, so the work arrays have that size even when
    // p is small.
    const auto ms = static_cast<size_t>(matsize);
    std::vector<double> bv(ms, 0), g(ms, 0), H(ms * ms, 0);
    const double pr = st.npos / (st.npos + st.nneg);
    if (cons) {
        const double z = o.logit ? std::log(pr / (1 - pr)) : dist_invnormal(pr);
        // The slopes start at 0 and the constant at the value that reproduces the share of
        // positives: 30 against 70 gives pr = 0.3 and ln(0.3 / 0.7) = -0.847 for the logit. m
        // comes off because the offset is added to xb on top of the constant.
        bv[static_cast<size_t>(k)] = z - m;
    }
    if (int32_t rc = num_maximize(0, &st, o.logit ? ml_logit_eval : ml_probit_eval, bv.data(), g.data(), H.data()))
        return fail(rc);

    if (st.stop == 1) {
        // The last Newton step moved b past the point whose Hessian was
        // inverted: the variance is taken at the estimates themselves.
        if (int32_t rc = ml_variance_at(o.logit ? ml_logit_eval : ml_probit_eval, &st, bv.data(), g.data(), H.data(), p))
            return fail(rc);
    }
    // Repacks the used corner of H, which holds the inverted Hessian by now, from stride matsize
    // to stride p, as bin_sandwich and ml_wald expect.
    std::vector<double> coef(bv.begin(), bv.begin() + p), V = ml_top_block(H.data(), p, ms);

    // The equation scores.
    std::vector<double> score;
    if (o.robust || o.score_var) {
        score.resize(static_cast<size_t>(d.n));
        for (int64_t r = 0; r < d.n; ++r) {
            const auto u = static_cast<size_t>(r);
            const double xb = xb_of(d, coef.data(), k, cons, r);
            const double w = d.w[u];
            double sc;
            if (o.logit) {
                const double e = std::exp(xb);
                // The logit score is w (y - p): at xb = 0 with y = 1 and w = 2 it is 1. When exp
                // overflows, e / (1 + e) would be infinity over infinity, a NaN, so the
                // probability is set to 1 directly.
                sc = (d.pos[u] - (std::isinf(e) ? 1 : e / (1 + e))) * w;
            } else {
                const double dn = dist_normalden(xb), P = dist_normal(xb);
                // The probit score is w times density / P for a success and minus density / (1 -
                // P) for a failure. Far in a tail the divisor can reach exactly 0, and the score
                // is then taken as 0.
                sc = d.pos[u] ? (P == 0 ? 0 : dn * w / P) : (P == 1 ? 0 : -dn * w / (1 - P));
            }
            score[u] = sc;
        }
    }
    if (o.robust) {
        if (int32_t rc = bin_sandwich(d, st, score, o.cluster_var, V)) return fail(rc);
    }
    if (o.score_var) {
        const auto sv = static_cast<uint32_t>(o.score_var);
        // Under by the groups before have filled their own observations.
        if (by_state.mode != 2)
            for (uint32_t ob = 1; ob <= ds_N; ++ob) ds_set_num(ds_current, sv, ob, MV_SYS);
        for (int64_t r = 0; r < d.n; ++r) {
            const auto u = static_cast<size_t>(r);
            double v = score[u];
            // Scores for a variable named by score() are stored without the weight: a weighted
            // score of 1 with w = 2 is written as 0.5. The sandwich above has already used the
            // weighted ones.
            if (o.score_given && d.weighted) v /= d.w[u];
            ds_set_num(ds_current, sv, d.obs[u], v);
        }
    }
    // Under frequency weights the completely determined rows are reported as the observations they
    // stand for, not as rows read.
    if (d.fweights) {
        st.ndet[0] = static_cast<int32_t>(st.wdet[0]);
        st.ndet[1] = static_cast<int32_t>(st.wdet[1]);
    }
    // The constant-only log likelihood has a closed form: 30 positives and 70 negatives give 30 ln
    // 0.3 + 70 ln 0.7 = -61.09. When it is missing, ml_post_results posts neither ll_0 nor r2_p.
    const double ll_0 = cons && m == 0 ? st.npos * std::log(pr) + st.nneg * std::log(1 - pr) : MV_SYS;
    st.ll_0 = ll_0;

    if (int32_t rc = ml_store_estimates(coef, V, d, cons, {})) return fail(rc);
    int32_t df_m = k;
    double chi2 = MV_SYS;
    const bool wald = o.robust || m != 0;
    // Tests the k slopes without the constant and lowers df_m to the rank found. Without a Wald
    // test chi2 stays missing, and ml_post_results forms the likelihood ratio from ll and ll_0
    // where it can.
    if (wald) ml_wald(V, p, coef, k, &chi2, &df_m);
    if (o.robust)
        if (int32_t rc = ml_post_robust(o.cluster_var)) return fail(rc);
    if (int32_t rc = ml_post_results(wald, st.N, df_m, -1, st.offset, st.stop, ll_0, st.ll, chi2)) return fail(rc);

    bin_saved sv;
    sv.st = st;
    sv.st.extra = nullptr;
    sv.robust = o.robust;
    st.extra = nullptr;
    // The earlier fit's block goes first, whichever of the two models it came from, since both
    // share this name.
    obj_free(obj_find_plain("probit", RES_K_EST));
    if (!obj_new_copy_attr("probit", RES_K_EST, p, 3, -1, &sv, sizeof sv)) return fail(950);

    // e(sample).
    ml_set_esample(esample, d.obs);
    const char* cmd = o.logit ? "logit" : "probit";
    const var_cols& vl = smp.cols;
    const std::string dep = ml_depvar_name(vl);
    std::snprintf(sv.st.depvar, sizeof sv.st.depvar, "%s", dep.c_str());
    std::snprintf(st.depvar, sizeof st.depvar, "%s", dep.c_str());
    // The block was stored before the name of the dependent variable was filled in, so its bytes
    // are written again; the display takes its label from there.
    if (void* obj = obj_find_plain("probit", RES_K_EST)) std::memcpy(obj, &sv, sizeof sv);
    if (int32_t rc = stat_post_weight(smp, o.wexp)) return fail(rc);
    if (int32_t rc = res_e_post_macro("estat_cmd", o.logit ? "logit_estat" : "probit_estat", RES_ORDINARY))
        return fail(rc);
    if (int32_t rc = res_e_post_macro("properties", "b V", RES_ORDINARY)) return fail(rc);
    if (int32_t rc = res_e_post_macro("predict", o.logit ? "logit_p" : "probit_p", RES_ORDINARY)) return fail(rc);
    if (int32_t rc = res_e_post_macro("crittype", st.crittype, 98)) return fail(rc);
    if (int32_t rc = res_e_post_scalar("N_cdf", RES_ORDINARY, st.ndet[0])) return fail(rc);
    if (int32_t rc = res_e_post_scalar("N_cds", RES_ORDINARY, st.ndet[1])) return fail(rc);
    if (int32_t rc = stat_post_cmd_depvar(cmd, dep.c_str())) return fail(rc);
    // These codes are what ml_bin_display checks before it trusts the saved block: 4 for logit, 3
    // for probit.
    est_set_type(o.logit ? 4 : 3, stat_fvts_flag(dep.c_str()) != 0);
    if (o.score_given)
        if (int32_t rc = ml_post_scorevars(o.score_var, 1)) return fail(rc);
    // The rules and the means come from lists left by stat_drop_collinear above, so no other
    // preparation may run between that call and these two.
    if (int32_t rc = stat_rules_post(true)) return fail(rc);
    if (int32_t rc = stat_mns_post(true)) return fail(rc);
    return 0;
}

namespace {

// Works from the right, so an insertion does not shift the places still to come: 1234567 becomes
// 1234,567 and then 1,234,567.
std::string commas(int64_t n)
{
    std::string t = std::to_string(n < 0 ? -n : n);
    for (int i = static_cast<int>(t.size()) - 3; i > 0; i -= 3) t.insert(static_cast<size_t>(i), ",");
    return n < 0 ? "-" + t : t;
}

// The {c |} directives draw the vertical rules; a and c are the counts below and at or above .5,
// and the row total is formed here.
void class_row(const char* label, int32_t a, int32_t c)
{
    char line[160];
    std::snprintf(line, sizeof line, "%12s {c |}%11d %11d {c |}%11d\n", label, a, c, a + c);
    out_ovtx(line);
}

void class_wrow(double a, double c)
{
    const std::string sa = fmt_num("%10.0g", a), sc = fmt_num("%10.0g", c), st = fmt_num("%10.0g", a + c);
    out_ovtx(("   (wgt) | " + sa + "  " + sc + " {c |} " + st + "\n").c_str());
}

}  // namespace

// Replays the last fit from the stored block. The title follows the posted estimation type, not
// the logit argument. Returns 301 when the last estimates are not of type 3 or 4 or no block is
// stored.
int32_t ml_bin_display(bool logit, bool coef, bool odds, bool grouped, bool tabulate)
{
    const int32_t type = est_type_code();
    if (type != 3 && type != 4) return err_rc(301);
    bin_saved sv;
    int32_t len = 0;
    void* obj = obj_find("probit", RES_K_EST, &len);
    if (!obj) return err_rc(301);
    std::memcpy(&sv, obj, sizeof sv);
    const ml_settings& st = sv.st;
    // matsize can have been set below the saved number of parameters since the fit.
    if (st.nparm > matsize) return err_rc(908);
    // Done before the output test, so a quiet run fills the old result slots too.
    ml_load_legacy();
    if (out_threshold >= 3) return 0;
    (void)logit;
    if (coef) {
        std::string title = std::string(type == 3 ? "Probit" : "Logistic") + " regression";
        if (grouped) title += " for grouped data";
        est_tab_nobs(true, title.c_str(), st.N);
        est_tab_chi2(st);
        est_tab_vce_note();
        est_tab_top();
        est_tab_label(st.depvar);
        est_tab_header(odds ? "Odds Ratio" : "Coef.");
        est_tab_sep_plain();
        if (int32_t rc = est_tab_coefs_eq(odds, 0, 0)) return rc;
        est_tab_bottom();
        if (st.ndet[0] || st.ndet[1]) {
            out_level_scope lv(OUT_TEXT);
            out_textf("Note: %s failure%s and %s success%s completely determined.\n", commas(st.ndet[0]).c_str(),
                      st.ndet[0] == 1 ? "" : "s", commas(st.ndet[1]).c_str(), st.ndet[1] == 1 ? "" : "es");
        }
    }
    if (tabulate) {
        out_level_scope lv(OUT_TEXT);
        out_newline();
        out_textf("    Comparison of Outcomes and Probabilities\n\n");
        out_ovtx("     Outcome {c |}    Pr < .5    Pr >= .5 {c |}      Total\n");
        out_ovtx("{hline 13}{c +}{hline 24}{c +}{hline 11}\n");
        const bool nonfreq = st.nonfreq && st.weighted;
        auto counts = [&](int y, int sgn) {
            // Under frequency weights the sums of the weights are themselves the counts. Under
            // other weights the table shows rows, with the weight sums on a line of their own
            // below.
            return st.weighted && !st.nonfreq ? static_cast<int32_t>(st.wsign[y * 2 + sgn]) : st.nsign[y * 2 + sgn];
        };
        out_level_scope lv2(OUT_TEXT);
        class_row("Failure", counts(0, 0), counts(0, 1));
        if (nonfreq) {
            class_wrow(st.wsign[0], st.wsign[1]);
            out_ovtx("         {c |}                        {c |}\n");
        }
        class_row("Success", counts(1, 0), counts(1, 1));
        if (nonfreq) class_wrow(st.wsign[2], st.wsign[3]);
        out_ovtx("{hline 13}{c +}{hline 24}{c +}{hline 11}\n");
        class_row("Total", counts(0, 0) + counts(1, 0), counts(0, 1) + counts(1, 1));
        if (nonfreq) class_wrow(st.wsign[0] + st.wsign[2], st.wsign[1] + st.wsign[3]);
    }
    return 0;
}
