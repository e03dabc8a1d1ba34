/*
 * Fits a censored-normal regression by minimising the negative log likelihood, stores the
 * estimates, and prints the table with its censoring counts. ml_tobit_fit classes each observation
 * as left-censored, uncensored or right-censored, finds a constant-only start when there is a
 * constant, and hands ml_tobit_eval to num_maximize. The evaluator gets its data through the
 * settings' extra pointer, which refers to a local of the fit and so must be cleared before the
 * settings outlive it. The parameter order is slopes, constant if present, then sigma last.
 * ml_tobit_display works from the byte record the fit saved, not from the data.
 */
#include "stats/likelihood/ml_tobit.h"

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
#include "data/cells.h"
#include "data/dataset.h"
#include "interp/expr/est_results.h"
#include "interp/syntax/syntax.h"
#include "interp/syntax/tsops.h"
#include "matrix/est/est_book.h"
#include "matrix/est/est_fvinfo.h"
#include "matrix/est/est_post.h"
#include "matrix/est/est_table.h"
#include "matrix/stripes/stripes.h"
#include "numeric/normal.h"
#include "stats/likelihood/ml_common.h"
#include "stats/sample.h"
#include "stats/stats_common.h"

namespace {


// What the evaluator reads: the sample, the limits, whether the weights
// are analytic (they scale sigma) and each observation's status.
struct tobit_ctx {
    // Both pointers are borrowed: the sample and the limits must outlive the evaluation.
    const ml_sample* d = nullptr;
    const stat_tobit_limits* lim = nullptr;
    std::vector<uint8_t> status;  // 0 left-censored, 1 uncensored, 2 right-censored
    bool aweights = false;
    // False when a censoring variable gives the status; y itself is then the censoring point and
    // the limits are not read.
    bool tobit = true;
};

// Stored as raw bytes by the fit and copied back with memcpy by the display, so it must stay plain
// data without owning members.
struct tobit_saved {
    ml_settings st;
    stat_tobit_limits lim;
    char depshort[40] = {};
};

uint8_t tobit_status(const stat_tobit_limits& lim, bool tobit, double y, double c)
{
    if (!tobit) return c < 0 ? 0 : c > 0 ? 2 : 1;
    if (lim.ll_set && y <= lim.ll) return 0;
    if (lim.ul_set && y >= lim.ul) return 2;
    return 1;
}

// Request 0 asks for the function value alone; the work arrays are there to satisfy the
// evaluator's signature.
double eval_f(ml_settings* s, const double* b)
{
    double f = 0;
    const auto ms = static_cast<size_t>(matsize);
    std::vector<double> g(ms), H(ms * ms);
    ml_tobit_eval(s, b, &f, g.data(), H.data(), 0);
    return f;
}

// Steps one parameter from its value by s, 2s, 4s ... (or downwards) while
// f decreases; keeps the best point.
void search1(ml_settings* st, double* b, int32_t i, double* f)
{
    // The step is relative to the size of the parameter; a zero start needs a fixed step or it
    // would not move.
    double step = std::fabs(b[i]) / 2;
    if (step == 0) step = 0.5;
    for (int dir : {1, -1}) {
        const double b0 = b[i];
        double best = *f, s = step;
        bool moved = false;
        for (int n = 0; n < 60; ++n) {
            b[i] = b0 + dir * s;
            const double fv = eval_f(st, b);
            if (fv < MV_SYS && fv < best) {
                best = fv;
                moved = true;
                s *= 2;
            } else {
                break;
            }
        }
        // s was doubled after the last success, so the best point lies at s / 2. From b0 = 4 the
        // steps try 6, 8 and 12; if 12 is the first failure, s is 8 and b becomes 4 + 8 / 2 = 8.
        b[i] = moved ? b0 + dir * s / 2 : b0;
        // The downward direction is tried just when the upward one brought no gain.
        if (moved) {
            *f = best;
            return;
        }
    }
}

// Sigma is searched by doubling, then by halving, so it keeps its sign and cannot step to zero or
// below as an additive search could. A failed trial restores the last good value, and halving is
// skipped once doubling has helped.
void search_sigma(ml_settings* st, double* b, int32_t i, double* f)
{
    for (double factor : {2.0, 0.5}) {
        bool moved = false;
        for (int n = 0; n < 60; ++n) {
            const double old = b[i];
            b[i] = old * factor;
            const double fv = eval_f(st, b);
            if (fv < MV_SYS && fv < *f) {
                *f = fv;
                moved = true;
            } else {
                b[i] = old;
                break;
            }
            util_poll_events();
            if (break_flag) return;
        }
        if (moved) return;
    }
}


}  // namespace

int32_t ml_tobit_eval(ml_settings* s, const double* b, double* f, double* g, double* H, int32_t request)
{
    const auto& c = *static_cast<const tobit_ctx*>(s->extra);
    const ml_sample& d = *c.d;
    const int32_t k = s->k, p = s->nparm;
    const bool cons = s->constant != 0;
    const double sigma = b[p - 1];
    const auto ms = static_cast<size_t>(matsize);
    // Derivatives are cleared before the sigma test, so a caller that gets a missing f still finds
    // zeros rather than old sums.
    if (request >= 1)
        for (int32_t i = 0; i < p; ++i) {
            g[i] = 0;
            for (int32_t j = 0; j < p; ++j) H[static_cast<size_t>(i) * ms + j] = 0;
        }
    // A sigma that is zero, negative or not a number makes f missing with return code 0: the point
    // is infeasible, not an error, and the searches reject it. The negated test is what catches a
    // NaN.
    if (!(sigma > 0)) {
        *f = MV_SYS;
        return 0;
    }
    const double l2pi = std::log(2 * M_PI);
    std::vector<double> x(static_cast<size_t>(p));
    double ft = 0;
    const int32_t pb = p - 1;  // coefficients before sigma
    for (int64_t r = 0; r < d.n; ++r) {
        const auto u = static_cast<size_t>(r);
        double xb = cons ? b[k] : 0;
        for (int32_t j = 0; j < k; ++j) xb += d.x[static_cast<size_t>(j)][u] * b[j];
        if (!d.off.empty()) xb += d.off[u];
        double si = sigma, m = 1, w = d.w[u];
        // An analytic weight shrinks the observation's own standard deviation instead of
        // multiplying its likelihood. With sigma = 3 and w = 4, si is 1.5 and m, the derivative of
        // si with respect to sigma, is 0.5; w then becomes 1 so that the weight is not applied
        // twice.
        if (c.aweights) {
            si = sigma / std::sqrt(w);
            m = 1 / std::sqrt(w);
            w = 1;
        }
        const uint8_t stt = c.status[u];
        double t = d.y[u];
        // A censored observation is measured at the limit, not at its recorded y, which may lie
        // beyond it.
        if (c.tobit && stt == 0) t = c.lim->ll;
        if (c.tobit && stt == 2) t = c.lim->ul;
        const double z = (t - xb) / si;
        double A, B;
        // For the uncensored case A = -z and B = 1 are the first derivative of the log density in
        // z and minus the second; the sums below use them with the chain rule.
        if (stt == 1) {
            ft -= w * (-0.5 * (z * z + l2pi) - std::log(si));
            A = -z;
            // Here the probability of being censored is within about 1e-9 of 1, so its log and
            // derivatives are negligible and the observation is passed over.
            B = 1;
        } else if ((stt == 0 && z > 6) || (stt == 2 && z < -6)) {
            continue;
        } else if ((stt == 0 && z < -10) || (stt == 2 && z > 10)) {
            // Far in the tail the normal probability heads for underflow, and log(P) and density /
            // P would fail with it. E is the ratio of density to tail probability from its
            // asymptotic series in 1 / z2, so the log probability is the log density less log(E).
            const double z2 = z * z;
            const double E = std::fabs(z) / ((((105 / z2 - 15) / z2 + 3) / z2 - 1) / z2 + 1);
            ft -= w * (-0.5 * (z2 + l2pi) - std::log(E));
            B = (std::fabs(z) + E) * E;
            A = z < 0 ? E : -E;
        } else {
            // The right tail is taken as the lower tail at -z, which keeps precision that 1 - P
            // would lose.
            const double P = stt == 0 ? dist_normal(z) : dist_normal(-z);
            ft -= w * std::log(P);
            A = stt == 0 ? dist_normalden(z) / P : -dist_normalden(z) / P;
            B = (z + A) * A;
        }
        if (request < 1) continue;
        for (int32_t j = 0; j < k; ++j) x[static_cast<size_t>(j)] = d.x[static_cast<size_t>(j)][u];
        if (cons) x[static_cast<size_t>(k)] = 1;
        // G is the derivative of the log likelihood with respect to si; the extra -1 / si comes
        // from the log(si) term that an uncensored density has. Multiplying by m turns it into a
        // derivative for sigma.
        double G = -z * A / si;
        if (stt == 1) G -= 1 / si;
        const double hbb = w * B / (si * si), hbs = w * m * (A - B * z) / (si * si);
        for (int32_t i = 0; i < pb; ++i) {
            const double xi = x[static_cast<size_t>(i)];
            g[i] += w * A / si * xi;
            double* row = H + static_cast<size_t>(i) * ms;
            // Just the upper triangle is summed here, with sigma's column in row[pb]; the loop
            // after the observations mirrors it.
            for (int32_t j = i; j < pb; ++j) row[j] += hbb * xi * x[static_cast<size_t>(j)];
            row[pb] -= hbs * xi;
        }
        g[pb] -= w * G * m;
        H[static_cast<size_t>(pb) * ms + pb] -= w * (z * (A - B * z) / si - G) / si * m * m;
    }
    if (request >= 1)
        for (int32_t i = 0; i < p; ++i)
            for (int32_t j = 0; j < i; ++j) H[static_cast<size_t>(i) * ms + j] = H[static_cast<size_t>(j) * ms + i];
    util_poll_events();
    if (break_flag) return break_flag;
    *f = ft;
    return 0;
}

int32_t ml_tobit_fit(const est_sample& smp, int32_t esample, ml_settings& st, stat_tobit_limits& lim, bool tobit,
                     const char* wexp)
{
    ml_sample d;
    if (int32_t rc = ml_sample_load(d, smp, st.offset, lim.censvar)) return rc;
    d.scale_aweights = true;
    tobit_ctx c;
    c.d = &d;
    c.lim = &lim;
    c.tobit = tobit;
    c.aweights = smp.wt_kind == SYN_WT_A;
    // Each failure after this point goes through here, because st belongs to the caller and must
    // not keep a pointer to the local c.
    auto fail = [&](int32_t rc) {
        st.extra = nullptr;
        err_est_abort(false, false);
        return rc;
    };
    // A limit switch takes the sample's extreme.
    double ymin = MV_SYS, ymax = -MV_SYS;
    for (double v : d.y) {
        ymin = std::min(ymin, v);
        ymax = std::max(ymax, v);
    }
    // lim is the caller's, so the extreme found here is also what gets posted and displayed.
    if (lim.ll_set && !(lim.ll < MV_SYS)) lim.ll = ymin;
    if (lim.ul_set && !(lim.ul < MV_SYS)) lim.ul = ymax;
    bool any_unc = false;
    for (int64_t r = 0; r < d.n && !any_unc; ++r)
        any_unc = tobit_status(lim, tobit, d.y[static_cast<size_t>(r)], d.aux.empty() ? 0 : d.aux[static_cast<size_t>(r)]) == 1;
    // Tested before anything divides by the uncensored count.
    if (!any_unc) {
        out_level_scope lv(OUT_TEXT);
        out_text("no uncensored observations\n");
        return fail(2000);
    }
    if (int32_t rc = stat_drop_collinear(true, &st, false, d, true)) return fail(rc < 0 ? 2000 : rc);
    const int32_t k = st.k;
    const bool cons = st.constant != 0;

    c.status.resize(static_cast<size_t>(d.n));
    lim.nleft = lim.nunc = lim.nright = 0;
    double S1 = 0, S2 = 0;
    for (int64_t r = 0; r < d.n; ++r) {
        const auto u = static_cast<size_t>(r);
        const uint8_t s = tobit_status(lim, tobit, d.y[u], d.aux.empty() ? 0 : d.aux[u]);
        c.status[u] = s;
        // The counts add up the weights, except that an analytic weight counts its observation
        // once.
        const double cw = c.aweights ? 1 : d.w[u];
        (s == 0 ? lim.nleft : s == 1 ? lim.nunc : lim.nright) += cw;
        if (s == 1) {
            S1 += d.w[u] * d.y[u];
            S2 += d.w[u] * d.y[u] * d.y[u];
        }
    }
    // There must be more observations than parameters: two slopes, a constant and sigma need at
    // least 5.
    if (d.n <= k + 1 + (cons ? 1 : 0)) {
        err_rc(2001);
        return fail(2000);
    }
    st.extra = &c;
    st.nparm = k + (cons ? 1 : 0) + 1;
    const auto ms = static_cast<size_t>(matsize);
    std::vector<double> bv(ms, 0), g(ms, 0), H(ms * ms, 0);
    double ll_0 = MV_SYS;
    if (cons) {
        const double mean = S1 / lim.nunc;
        double sd = std::sqrt(S2 / lim.nunc - mean * mean);
        // One uncensored observation, or several equal ones, gives a zero spread, and rounding can
        // make the root's argument negative; 1 is then used.
        if (!(sd > 0) || !(sd < MV_SYS)) sd = 1;
        // The copy shares extra, so the same evaluator and sample serve. With k = 0 it reads b[0]
        // as the constant and b[1] as sigma, while st stays as it was for the full fit.
        ml_settings s0 = st;
        s0.k = 0;
        s0.nparm = 2;
        s0.log = 0;
        s0.trace = 0;
        double b0[2] = {mean, sd};
        double f = eval_f(&s0, b0);
        search1(&s0, b0, 0, &f);
        search_sigma(&s0, b0, 1, &f);
        if (break_flag) return fail(break_flag);
        // The constant is searched again because its best value depends on the sigma just found.
        search1(&s0, b0, 0, &f);
        std::vector<double> b2(ms, 0);
        b2[0] = b0[0];
        b2[1] = b0[1];
        if (int32_t rc = num_maximize(0, &s0, ml_tobit_eval, b2.data(), g.data(), H.data())) return fail(rc);
        if (s0.stop == 3 || s0.stop == 4) {
            out_error("starting values not feasible\n");
            return fail(1400);
        }
        // The constant-only maximum is kept as the comparison likelihood; a model without a
        // constant leaves it missing.
        ll_0 = s0.ll;
        // The full fit starts from zero slopes with the constant-only estimates in the last two
        // places.
        bv[static_cast<size_t>(k)] = b2[0];
        bv[static_cast<size_t>(k) + 1] = b2[1];
    } else {
        bv[static_cast<size_t>(k)] = S2 / lim.nunc;
    }
    const int32_t p = st.nparm;
    if (int32_t rc = num_maximize(0, &st, ml_tobit_eval, bv.data(), g.data(), H.data())) return fail(rc);
    if (st.stop == 1) {
        // The variance at the estimates the last step reached.
        if (int32_t rc = ml_variance_at(ml_tobit_eval, &st, bv.data(), g.data(), H.data(), p)) return fail(rc);
    }
    st.ll_0 = ll_0;
    std::vector<double> coef(bv.begin(), bv.begin() + p), V = ml_top_block(H.data(), p, ms);
    // Sigma has no column in the sample, so its place among the means is filled with missing.
    stat_mns().push_back(MV_SYS);
    if (int32_t rc = ml_store_estimates(coef, V, d, cons, {"_se"})) return fail(rc);
    const int32_t df_m = p - 2;
    if (int32_t rc = ml_post_results(false, st.N, df_m, st.N - df_m, st.offset, st.stop, ll_0, st.ll, MV_SYS))
        return fail(rc);

    const var_cols& vl = smp.cols;
    const std::string dep = ml_depvar_name(vl);
    tobit_saved sv;
    sv.st = st;
    // The evaluator's context ends with this call, so the saved copy must not carry its address.
    sv.st.extra = nullptr;
    std::snprintf(sv.st.depvar, sizeof sv.st.depvar, "%s", dep.c_str());
    std::snprintf(sv.depshort, sizeof sv.depshort, "%s", dep.substr(0, 8).c_str());
    sv.lim = lim;
    st.extra = nullptr;
    obj_free(obj_find_plain("probit", RES_K_EST));
    if (!obj_new_copy_attr("probit", RES_K_EST, p, 3, -1, &sv, sizeof sv)) return fail(950);
    obj_free(obj_find_plain("tobit", RES_K_EST));
    if (!obj_new_copy_attr("tobit", RES_K_EST, p, 6, -1, &lim, sizeof lim)) return fail(950);
    ml_set_esample(esample, d.obs);
    if (int32_t rc = stat_post_weight(smp, wexp)) return fail(rc);
    if (tobit) {
        if (lim.ll_set)
            if (int32_t rc = res_e_post_scalar("llopt", RES_ORDINARY, lim.ll)) return fail(rc);
        if (lim.ul_set)
            if (int32_t rc = res_e_post_scalar("ulopt", RES_ORDINARY, lim.ul)) return fail(rc);
    } else if (int32_t rc = res_e_post_macro("censored", ml_var_name(lim.censvar).c_str(), RES_ORDINARY)) {
        return fail(rc);
    }
    if (d.fv)
        if (int32_t rc = fv_post_design(ms_find("colnames", RES_K_EST_STRIPE))) return fail(rc);
    if (int32_t rc = res_e_post_macro("properties", "b V", RES_ORDINARY)) return fail(rc);
    if (int32_t rc = res_e_post_macro("predict", "tobit_p", RES_ORDINARY)) return fail(rc);
    if (int32_t rc = res_e_post_macro("crittype", st.crittype, 98)) return fail(rc);
    if (int32_t rc = stat_post_cmd_depvar(tobit ? "tobit" : "cnreg", dep.c_str())) return fail(rc);
    // ml_tobit_display checks for these same codes, 8 and 9, before it reads the saved record.
    est_set_type(tobit ? 8 : 9, stat_fvts_flag(dep.c_str()) != 0);
    return 0;
}

int32_t ml_tobit_display(bool tobit, bool coef)
{
    if (est_type_code() != (tobit ? 8 : 9)) return err_rc(301);
    tobit_saved sv;
    void* obj = obj_find_plain("probit", RES_K_EST);
    if (!obj) return err_rc(301);
    std::memcpy(&sv, obj, sizeof sv);
    // matsize can differ from its value at the time of the fit, so the size is checked again on
    // replay.
    if (sv.st.nparm > matsize) return err_rc(908);
    ml_load_legacy();
    if (out_threshold >= 3 || !coef) return 0;
    est_tab_nobs(true, tobit ? "Tobit estimates" : "Censored normal regression", sv.st.N);
    est_tab_chi2(sv.st);
    est_tab_top();
    est_tab_label(sv.st.depvar);
    est_tab_header("Coef.");
    est_tab_sep_plain();
    if (int32_t rc = est_tab_coefs_eq(false, 0, 0)) return rc;
    est_tab_bottom();
    out_level_scope lv(OUT_TEXT);
    out_newline();
    const double counts[3] = {sv.lim.nleft, sv.lim.nunc, sv.lim.nright};
    const char* what[3] = {"  left-", "     un", " right-"};
    bool first = true;
    for (int i = 0; i < 3; ++i) {
        // Empty classes are left out. The first line printed carries the label and the others are
        // indented by its 17 characters.
        if (counts[i] == 0) continue;
        if (first) out_text("  Obs. summary:  ");
        else out_spaces(17);
        first = false;
        out_text(fmt_num("%9.0g", counts[i]));
        out_text(what[i]);
        out_text("censored observation");
        // The blank in place of the plural s keeps the text that follows aligned.
        out_text(counts[i] == 1 ? " " : "s");
        if (tobit && i != 1) {
            std::string v = fmt_num("%9.0g", i == 0 ? sv.lim.ll : sv.lim.ul);
            // The format pads to nine characters; the padding is dropped so that the limit follows
            // the sign directly.
            v.erase(0, v.find_first_not_of(' '));
            out_textf(" at %s%s%s", sv.depshort, i == 0 ? "<=" : ">=", v.c_str());
        }
        out_newline();
    }
    return 0;
}
