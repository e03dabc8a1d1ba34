// The Cox fit: the sample and its checks, the event list, the start value,
// the Newton iterations and the refining pass, the requested variables, the
// robust variance and the posted results; and their display.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>
#include <string>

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
#include "interp/expr/expr.h"
#include "interp/expr/iftest.h"
#include "interp/macro/macro.h"
#include "interp/syntax/obs_values.h"
#include "interp/exec/scalars.h"
#include "interp/rng/sortseed.h"
#include "interp/syntax/syntax.h"
#include "interp/syntax/tsops.h"
#include "matrix/est/est_book.h"
#include "matrix/est/est_fvinfo.h"
#include "matrix/est/est_table.h"
#include "matrix/fv/fv_stripe.h"
#include "matrix/fv/fv_varlist.h"
#include "matrix/matrix.h"
#include "matrix/stripes/stripes.h"
#include "stats/likelihood/cox.h"
#include "stats/likelihood/group_ranks.h"
#include "stats/likelihood/ml_common.h"
#include "stats/likelihood/ml_store.h"
#include "stats/likelihood/ml_max_options.h"
#include "stats/sample.h"
#include "stats/stats_common.h"
#include "stats/survey/rbst.h"

namespace {

// The saved record of the last fit.
struct cox_saved {
    // The record is stored as raw bytes by cox_post and read back with memcpy in cox_display, so
    // every field must stay meaningful as a plain byte copy. cox_post clears st.extra first
    // because it points into the fit's own work arrays.
    ml_settings st;
    uint8_t robust = 0;
    uint8_t fv = 0;  // the stripe carries factor-variable columns
};

std::string var_name(int32_t v) { return ml_var_name(v); }

// A null from the lookup becomes an empty string, so cox_display can test for an absent macro with
// empty().
std::string e_macro(const char* name)
{
    char buf[1024] = {};
    const char* t = res_e_get_macro(name, buf, sizeof buf);
    return t ? t : "";
}

// Writes one column of a row-major array to variable v, for the sample's observations only. With
// stride 3 and col 1, row 2 takes vals[7]. A variable number of 0 means the option was not given,
// and nothing is written.
void fill_var(int32_t v, const cox_data& d, const std::vector<double>& vals, size_t stride, size_t col)
{
    if (v <= 0) return;
    for (size_t r = 0; r < static_cast<size_t>(d.n); ++r)
        ds_set_num(ds_current, static_cast<uint32_t>(v), d.obs[r], vals[r * stride + col]);
}

}  // namespace

namespace {

// The state of one fit, passed from step to step: the sample as read, its
// fitted columns, and the estimates with their variances.
struct cox_work {
    // cox_maximize puts the address of this member in st.extra for cox_eval, so the cox_work must
    // outlive the iterations.
    cox_data d;
    ml_sample s;                          // the candidates that are fitted, as collinearity leaves them
    // Element numbers start at 1, because element 0 of the varlist is the time variable.
    std::vector<int32_t> cand;            // element (or column) of each fitted candidate
    // Names of all candidate columns, the omitted ones included, so this can be longer than cand.
    // Entry i belongs to element i + 1.
    std::vector<std::string> cand_names;
    int32_t ncand = 0;
    std::vector<double> tvraw;            // n x q: the time-varying covariates as read
    // The sum of the weights as read, before any rescaling. It supplies the posted N and the
    // small-sample count under frequency weights.
    double sumw = 0;
    bool weighted = false, iw = false, fw = false;
    std::vector<int32_t> fitted_col;      // each candidate's fitted column, -1 when not fitted
    // Covariates plus time-varying covariates: the row width of d.X and of the score and
    // Schoenfeld residuals. It leaves out the frailty coefficients, which k includes.
    int32_t pq = 0;
    int32_t k = 0;
    // V and Vmodel are row-major with row length k until cox_post widens them for factor
    // variables. Vmodel stays empty unless the robust variance is asked for.
    std::vector<double> coef, V, Vmodel;
};

// The candidate covariate columns: the varlist's elements, or the expanded
// factor-variable columns (base and omitted ones not fitted); then the
// sample, in which every variable the fit reads must be present.
int32_t cox_read_sample(const est_sample& smp, const cox_opts& o, cox_work& w)
{
    const var_cols& b = smp.cols;
    cox_data& d = w.d;
    ml_sample& s = w.s;
    const bool weighted = w.weighted, iw = w.iw, fw = w.fw;
    // One less than the varlist's length, since element 0 is the time variable and not a
    // covariate.
    w.ncand = o.fv ? fvl::fv_varlist_count(b) - 1 : b.n - 1;
    for (int32_t e = 1; e <= w.ncand; ++e) {
        std::string name, op;
        if (o.fv) {
            char buf[512];
            fvl::fv_varlist_name(b, e, buf, sizeof buf);
            name = buf;
        } else {
            const bool operated = var_col_operated(b, e);
            name = var_name(operated ? b.ops[e].var : b.var[e]);
            op = operated ? syn_tsop_text(b.ops[e].op, 1) : "";
        }
        // cox_build_columns composes the same "op.name" text to find each surviving column's
        // candidate again, so both places must build it alike.
        w.cand_names.push_back(op.empty() ? name : op + "." + name);
        // An omitted column keeps its entry in cand_names but gets no data column. Its fitted_col
        // entry therefore stays -1, and it is later written and posted as zeros.
        if (o.fv && fvl::fv_varlist_is_omitted(b, e)) continue;
        w.cand.push_back(e);
        s.names.push_back(name);
        s.ops.push_back(op);
    }
    const std::vector<int32_t>& cand = w.cand;
    s.x.assign(cand.size(), {});
    std::vector<double>& tvraw = w.tvraw;
    double sumw = 0;
    const int32_t t0v = o.t0;
    // The marking has applied the range, the condition, the covariates and
    // a weight of 0 or missing; the walk adds the variables only the fit
    // reads and refuses a bad weight or entry time in observation order.
    const auto marker = static_cast<uint32_t>(smp.marker);
    const auto wvar = static_cast<uint32_t>(smp.weight_var());
    // The marked range is clipped to observations 1 to ds_N before any cell is read.
    for (int64_t ob = std::max<int64_t>(smp.first, 1); ob <= smp.last && ob <= static_cast<int64_t>(ds_N); ++ob) {
        util_poll_tick();
        // The break flag's own value serves as the return code, so cox_fit stops without posting.
        if (break_flag) return break_flag;
        const auto u = static_cast<uint32_t>(ob);
        if (ds_get_num(ds_current, marker, u) == 0) continue;
        bool in = stat_cell_present(o.offset, u);
        for (int32_t v : o.tvc) in = in && stat_cell_present(v, u);
        for (int32_t v : o.strata) in = in && stat_cell_present(v, u);
        in = in && stat_cell_present(o.cluster, u) && stat_cell_present(o.dead, u) && stat_cell_present(o.id, u) && stat_cell_present(t0v, u);
        // An observation left out here escapes the checks below: a negative weight in a row whose
        // stratum is missing is no error.
        if (!in) continue;
        double wt = 1;
        if (weighted) {
            wt = ds_get_num(ds_current, wvar, u);
            if (!iw && wt < 0) return err_rc(402);
            if (fw && wt != std::floor(wt)) return err_rc(401);
        }
        const double t = var_col_value(b, 0, ob);
        const double t0 = t0v ? ds_get_num(ds_current, static_cast<uint32_t>(t0v), u) : 0;
        // Equality is refused as well, since an interval from 5 to 5 has no time at risk. The test
        // is skipped without an entry variable, where t0 is simply 0.
        if (t0v && t0 >= t) {
            out_error(("t0(" + var_name(t0v) + ") >= " + var_name(b.var[0]) + " in some obs.\n").c_str());
            return 498;
        }
        d.t.push_back(t);
        d.t0.push_back(t0);
        d.w.push_back(wt);
        sumw += wt;
        // Any nonzero value counts as a failure, and without a failure variable every row is one.
        d.fail.push_back(o.dead ? ds_get_num(ds_current, static_cast<uint32_t>(o.dead), u) != 0 : 1);
        if (o.offset) d.off.push_back(ds_get_num(ds_current, static_cast<uint32_t>(o.offset), u));
        for (size_t j = 0; j < cand.size(); ++j)
            s.x[j].push_back(o.fv ? fvl::fv_varlist_value_ts(b, cand[j], ob) : var_col_value(b, cand[j], ob));
        // Appends q values per row, so covariate j of row r is found at r * q + j.
        for (int32_t v : o.tvc) tvraw.push_back(ds_get_num(ds_current, static_cast<uint32_t>(v), u));
        // Every per-row array grows by one row in the same pass, so an index r means the same
        // observation in d.t, d.w, s.x, tvraw and d.obs. A new early exit from the loop body must
        // come before the first push_back.
        d.obs.push_back(u);
    }
    w.sumw = sumw;
    d.n = static_cast<int64_t>(d.obs.size());
    err_est_abort(false, false);
    if (d.n == 0) return stat_no_obs();
    if (d.n == 1) {
        err_rc(2001);
        return 2000;
    }
    // Set only after the walk, when the list of observations that passed every check is complete.
    ml_set_esample(smp.marker, d.obs);
    return 0;
}

// The fitted columns: frailty groups, collinear covariates dropped with
// their notes, the design matrix, the failure-time values of the
// time-varying covariates, strata, clusters and implied entry times; then
// the event list in order.
int32_t cox_build_columns(const est_sample& smp, ml_settings& st, const cox_opts& o, bool blank, cox_work& w)
{
    const var_cols& b = smp.cols;
    cox_data& d = w.d;
    ml_sample& s = w.s;
    const auto n = static_cast<size_t>(d.n);
    const int32_t ncand = w.ncand;
    const int32_t t0v = o.t0;
    // Frailty groups.
    if (o.frailty) {
        d.frail.resize(n);
        for (size_t r = 0; r < n; ++r) {
            const double v = ds_get_num(ds_current, static_cast<uint32_t>(o.gampen), d.obs[r]);
            // The comparison is written as a negation so that missing values, which are not below
            // MV_SYS, fail it too. The upper bound keeps the cast to int32_t below in range. Codes
            // 0 and 1.5 are both refused.
            if (!(v < MV_SYS) || v < 1 || v != std::floor(v) || v > 2147483647.0) {
                out_error("gampen() variable not positive integers\n");
                return 459;
            }
            d.frail[r] = static_cast<int32_t>(v);
            // G is the largest code, not the number of distinct ones. Codes 1, 2 and 7 give G = 7,
            // hence seven frailty coefficients, and k grows with it.
            d.G = std::max(d.G, d.frail[r]);
        }
        d.theta = o.theta;
    }
    // Collinear covariates go, with their notes.
    s.n = d.n;
    s.y = d.t;
    s.pos.assign(n, 1);
    s.w = d.w;
    s.obs = d.obs;
    s.weighted = w.weighted;
    s.fweights = w.fw;
    // A weight of kind SYN_WT_A that was given as SYN_WT_P is not counted here, so d.w keeps its
    // values as read.
    s.aweights = w.weighted && smp.wt_kind == SYN_WT_A && smp.wt_given != SYN_WT_P;
    s.scale_aweights = true;
    st.model = 5;
    // The collinearity check runs as if the model had a constant. A covariate that does not vary
    // is then collinear with it, as it should be, because the baseline hazard absorbs any
    // constant. The setting returns to 0 after the check, since a Cox model estimates no
    // intercept.
    st.constant = 1;
    st.keepcoll = 0;
    st.wgtmsg = o.eval_only ? 0 : 1;
    // A negative code from the preparation becomes 2000, while a positive one is passed on
    // unchanged.
    if (int32_t rc = stat_drop_collinear(true, &st, blank && !o.eval_only, s)) return rc < 0 ? 2000 : rc;
    st.constant = 0;
    // The fit reads the weights as the preparation rescaled them.
    if (s.aweights) d.w = s.w;
    // Counted after the drop, so p is the number of columns left in s.x, which may be fewer than
    // w.cand holds.
    d.p = s.k();
    // In factor-variable mode the candidates dropped for collinearity are
    // marked omitted in the table.
    std::vector<int32_t>& fitted_col = w.fitted_col;
    // Maps candidates to fitted columns in one forward pass, which relies on the survivors keeping
    // their candidate order. Candidates a, b, c with b dropped give {0, -1, 1}. Moving c past each
    // match keeps two fitted columns from claiming the same candidate.
    fitted_col.assign(static_cast<size_t>(ncand), -1);
    for (int32_t j = 0, c = 0; j < d.p; ++j) {
        const std::string nm = s.ops[static_cast<size_t>(j)].empty()
                                   ? s.names[static_cast<size_t>(j)]
                                   : s.ops[static_cast<size_t>(j)] + "." + s.names[static_cast<size_t>(j)];
        while (c < ncand && w.cand_names[static_cast<size_t>(c)] != nm) ++c;
        if (c < ncand) fitted_col[static_cast<size_t>(c++)] = j;
    }
    if (o.fv)
        for (size_t j = 0; j < w.cand.size(); ++j)
            if (fitted_col[static_cast<size_t>(w.cand[j] - 1)] < 0) {
                int dropped = 0;
                fvl::fv_note_omitted(b, w.cand[j], 0, &dropped);
            }
    const int32_t pq = d.p + d.q;
    w.pq = pq;
    // Row-major with pq values per row. The time-varying covariates are stored as read, not
    // multiplied by time, because their time value depends on the failure at which the row is
    // being evaluated.
    d.X.resize(n * static_cast<size_t>(pq));
    for (size_t r = 0; r < n; ++r) {
        for (int32_t j = 0; j < d.p; ++j) d.X[r * pq + j] = s.x[static_cast<size_t>(j)][r];
        for (int32_t j = 0; j < d.q; ++j) d.X[r * pq + d.p + j] = w.tvraw[r * d.q + j];
    }
    // The time values of the time-varying covariates at each failure.
    if (d.q) {
        // Without texp() the time value is the exit time itself.
        d.tv = d.t;
        if (!o.texp.empty()) {
            expr_prog_owner prog = expr_prog_make();
            // With no compile callback the expression cannot be built, and the step fails with
            // code 198.
            if (int32_t rc = o.compile_texp ? o.compile_texp(o.texp.c_str(), prog.get()) : 198) {
                out_error("texp() contains invalid expression\n");
                return rc;
            }
            for (size_t r = 0; r < n; ++r) {
                // The expression is evaluated at failures only, so a result that would be missing
                // for a censored row does not stop the fit.
                if (!d.fail[r]) {
                    d.tv[r] = MV_SYS;
                    continue;
                }
                const double v = expr_eval_num_in(smp.first, smp.last, prog.get(), d.obs[r]);
                if (!(v < MV_SYS)) {
                    out_error("texp() evaluates to missing at one or more failure times\n");
                    return 459;
                }
                d.tv[r] = v;
            }
        }
    }
    d.stratum = stat_value_ranks(o.strata, d.obs);
    if (o.cluster) {
        d.cluster = stat_value_ranks({o.cluster}, d.obs);
        // The ranks count from 0, so the number of clusters is the largest rank plus one. They
        // later index the rows of the cluster totals directly.
        for (int32_t c : d.cluster) d.nclust = std::max(d.nclust, c + 1);
    }
    // Entry times implied by the spans of each subject.
    if (o.id) {
        const std::vector<int32_t> sid = stat_value_ranks({o.id}, d.obs);
        if (d.n <= INT32_MAX / 2) {
            // The drawn values are discarded; what matters is that the generator advances. With n
            // = 7 the loop runs three times and consumes six draws. Removing them would shift
            // whatever is drawn from this generator afterwards.
            rng_lcg_range(1, static_cast<int32_t>(d.n));
            for (int64_t i = 0; i < d.n / 2; ++i) rng_lcg_draw(), rng_lcg_draw();
        }
        std::vector<size_t> idx(n);
        std::iota(idx.begin(), idx.end(), 0);
        // Puts each subject's records next to each other in time order within a stratum. The
        // observation number breaks the remaining ties, so the order does not depend on the sort
        // algorithm.
        std::sort(idx.begin(), idx.end(), [&](size_t a, size_t c) {
            if (d.stratum[a] != d.stratum[c]) return d.stratum[a] < d.stratum[c];
            if (sid[a] != sid[c]) return sid[a] < sid[c];
            if (d.t[a] != d.t[c]) return d.t[a] < d.t[c];
            return d.obs[a] < d.obs[c];
        });
        for (size_t i = 0; i < n; ++i) {
            const size_t r = idx[i];
            const bool first = i == 0 || d.stratum[idx[i - 1]] != d.stratum[r] || sid[idx[i - 1]] != sid[r];
            // A record starts where the subject's previous one in the same stratum ended: exits 3,
            // 7 and 12 give entries 0, 3 and 7. This replaces any entry time read earlier.
            d.t0[r] = first ? 0 : d.t[idx[i - 1]];
            // Catches two records of a subject with the same exit time, whose second span would be
            // empty, and a first record whose exit time is not above 0.
            if (d.t[r] <= d.t0[r]) {
                out_error(("implied t0() >= " + var_name(b.var[0]) + "\n").c_str());
                return 498;
            }
        }
    }
    // An observation can bring both an entry and an exit record to the event list, so n is held to
    // half the int32_t range.
    if (d.n > INT32_MAX / 2) {
        out_level_scope lv(OUT_ERROR);
        out_ovtx("too many observations\n{p 4 4 2}\nYou have requested fitting a Cox regression\n"
                 "with more than one-billion observations.\nThat is not possible with 32-bit Orvel.\n"
                 "This limit is half the usual two-billion\nbecause of special features of the Cox\n"
                 "model and of 32-bit architectures.\nThis model could be fit using 64-bit Orvel.\n{p_end}\n");
        return 901;
    }
    // When none of these options is given, every entry time is 0 and there is a single stratum, so
    // the entry records need no place in the order.
    cox_sort(d, t0v || o.id || !o.strata.empty());
    // The links are allocated only for the fits listed here and stay empty otherwise. Code that
    // calls risk_link_insert in another case must extend this condition first, since the list
    // functions index next and prev without a check.
    if (d.q || d.method == COX_EXACTP || o.mgale || !o.esr.empty() || o.robust) {
        d.next.assign(n, -1);
        d.prev.assign(n, -1);
    }
    return 0;
}

// The start value with compensated sums, the iterations with plain ones
// (and a refining pass with compensated ones when asked), and the model
// variance at the estimates.  With eval_only only the value, gradient and
// Hessian at the start are stored, and `evaluated` is set.
int32_t cox_maximize(ml_settings& st, const cox_opts& o, cox_work& w, bool& evaluated)
{
    cox_data& d = w.d;
    // The coefficients run in the order covariates, time-varying covariates, frailty groups.
    // cox_post relies on that order when it names them.
    d.k = w.pq + d.G;
    const int32_t k = d.k;
    w.k = k;
    // Checked before any evaluation because bv, g and H below are sized by matsize, and k
    // coefficients must fit in them.
    if (k > matsize) return err_rc(908);
    st.N = static_cast<int32_t>(d.n);
    // Frequency and importance weights make N the rounded weight sum: weights 2, 3 and 1 give 6
    // instead of 3 rows. A sum that is not positive or does not fit an int32_t leaves the row
    // count in place.
    if ((w.fw || w.iw) && w.sumw > 0 && w.sumw < 2147483647.0) st.N = static_cast<int32_t>(std::llround(w.sumw));
    st.k = k;
    st.nparm = k;
    // This is how cox_eval reaches the data. The pointer must be cleared before st is kept beyond
    // this fit.
    st.extra = &d;
    const auto ms = static_cast<size_t>(matsize);
    // H has row length matsize, not k, so element (i, j) is at i * ms + j. The calls below pass
    // the same stride.
    std::vector<double> bv(ms, 0), g(ms, 0), H(ms * ms, 0);
    if (!o.matfrom.empty()) {
        mat_cur_kind = OBJ_MATRIX;
        mat_handle h;
        // A matrix that is not found or has the wrong number of columns is passed over and the
        // start stays at zero. A missing element counts as 0.
        if (mat_find_checked(o.matfrom.c_str(), &h) == 0 && h.cols == k)
            for (int32_t j = 0; j < k; ++j) {
                const double v = mat_get(&h, 0, j);
                bv[static_cast<size_t>(j)] = v < MV_SYS ? v : 0;
            }
    }
    double f0 = 0;
    d.plain = false;
    // The value alone is needed here, without derivatives. It is taken at the start vector, so
    // with a start matrix ll_0 refers to those coefficients and not to zero.
    if (int32_t rc = cox_value(d, bv.data(), &f0, g.data(), H.data(), matsize, false)) return rc;
    d.plain = true;
    if (o.eval_only) {
        double f = 0;
        if (int32_t rc = cox_value(d, bv.data(), &f, g.data(), H.data(), matsize, true)) return rc;
        if (!o.lnf.empty())
            if (int32_t rc = scalar_set(o.lnf.c_str(), &f)) return rc;
        if (!o.gradient.empty())
            if (int32_t rc = stat_store_ordinary(o.gradient.c_str(), g.data(), 1, k, k, false)) return rc;
        if (!o.hessian.empty())
            if (int32_t rc = stat_store_ordinary(o.hessian.c_str(), H.data(), k, k, matsize, true)) return rc;
        st.extra = nullptr;
        evaluated = true;
        return 0;
    }
    // cox_value returns minus the log likelihood, hence the change of sign. A missing value is
    // kept as missing and not negated.
    st.ll_0 = f0 < MV_SYS ? -f0 : MV_SYS;
    if (int32_t rc = num_maximize(0, &st, cox_eval, bv.data(), g.data(), H.data())) return rc;
    // The second run starts from the estimates the first one left in bv, so the slower compensated
    // sums are spent only near the solution.
    if (o.refine) {
        d.plain = false;
        if (st.log) {
            out_level_scope lv(OUT_TEXT);
            out_text("Refining estimates:\n");
        }
        if (int32_t rc = num_maximize(0, &st, cox_eval, bv.data(), g.data(), H.data())) return rc;
    }
    if (st.stop == 1 && k > 0) {
        // The variance at the estimates themselves.
        double f = 0;
        // Replaces H with the Hessian at the final bv, which the inversion then turns into the
        // variance in place. Since f is minus the log likelihood, H is already the observed
        // information and needs no change of sign. After a refining pass the sums are still
        // compensated here.
        if (int32_t rc = cox_value(d, bv.data(), &f, g.data(), H.data(), matsize, true)) return rc;
        int ridged = 0;
        if (int32_t rc = num_inv_ridge(k, H.data(), matsize, &ridged)) return rc;
    }
    d.plain = true;
    const auto uk = static_cast<size_t>(k);
    w.coef.assign(bv.begin(), bv.begin() + k);
    w.V.resize(uk * uk);
    // Packs the leading k by k block, from row length matsize to row length k.
    for (size_t i = 0; i < uk; ++i)
        for (size_t j = 0; j < uk; ++j) w.V[i * uk + j] = H[i * ms + j];
    return 0;
}

// The robust variance: the sandwich of the model variance around the outer
// products of the score residuals, summed within clusters when there are
// any; the model-based variance is kept beside it.
void cox_robust_variance(const cox_opts& o, const cox_resids& res, cox_work& w)
{
    const cox_data& d = w.d;
    const auto n = static_cast<size_t>(d.n);
    const auto uk = static_cast<size_t>(w.k);
    const auto upq = static_cast<size_t>(w.pq);
    // Must come before w.V is overwritten at the end, or the model-based variance would be lost.
    w.Vmodel = w.V;
    // Only the first pq entries of a score are ever filled, so the rows and columns of M for
    // frailty coefficients stay 0.
    std::vector<double> M(uk * uk, 0), tsum(uk, 0);
    auto add_outer = [&](const double* v, double f) {
        for (size_t i = 0; i < uk; ++i)
            for (size_t j = 0; j < uk; ++j) M[i * uk + j] += f * v[i] * v[j];
    };
    double count = 0;
    if (o.cluster) {
        std::vector<double> totals(static_cast<size_t>(d.nclust) * uk, 0);
        // Scores are added within a cluster before the outer product is taken, so opposite signs
        // cancel. Scores 2 and -1 in one cluster contribute 1, where separate rows would
        // contribute 5.
        for (size_t r = 0; r < n; ++r)
            for (size_t j = 0; j < upq; ++j)
                totals[static_cast<size_t>(d.cluster[r]) * uk + j] += res.esr[r * upq + j];
        for (int32_t c = 0; c < d.nclust; ++c) add_outer(totals.data() + static_cast<size_t>(c) * uk, 1);
        count = d.nclust;
    } else {
        for (size_t r = 0; r < n; ++r) {
            std::fill(tsum.begin(), tsum.end(), 0.0);
            // The score residual already carries the row's weight, so its square carries the
            // weight twice and one factor is divided out for frequency weights. With weight 3 and
            // residual 2 per observation, 6 squared over 3 is 12, the same as three observations
            // of 4 each.
            for (size_t j = 0; j < upq; ++j) tsum[j] = res.esr[r * upq + j];
            // A frequency weight stands for that many equal observations.
            add_outer(tsum.data(), w.fw ? 1 / d.w[r] : 1);
        }
        count = w.fw ? w.sumw : static_cast<double>(d.n);
    }
    // The finite-sample factor: 50 clusters give 50/49. With a count of 1 it stays 1, which avoids
    // a division by zero.
    const double hh = o.adjust && count > 1 ? count / (count - 1) : 1;
    w.V = rbst_mat_sandwich(w.V, M, w.k, hh);
}

// The requested variables: martingale residuals, baseline functions, and
// the score and Schoenfeld residuals (scaled ones as D V s + b).
void cox_fill_variables(const cox_opts& o, const cox_resids& res, const cox_work& w)
{
    const cox_data& d = w.d;
    const auto n = static_cast<size_t>(d.n);
    const auto uk = static_cast<size_t>(w.k);
    const auto upq = static_cast<size_t>(w.pq);
    const int32_t ncand = w.ncand;
    std::vector<double> scaled;
    if (!o.scaledsch.empty()) {
        double D = 0;
        // Counts failed rows, not their weights.
        for (size_t r = 0; r < n; ++r) D += d.fail[r] ? 1 : 0;
        // Censored rows have no Schoenfeld residual and keep this missing value.
        scaled.assign(n * upq, MV_SYS);
        for (size_t r = 0; r < n; ++r) {
            if (!d.fail[r]) continue;
            for (size_t j = 0; j < upq; ++j) {
                double t = 0;
                // Sums over the pq columns that have residuals but steps through V by uk, which
                // picks out the leading block when frailty coefficients follow.
                for (size_t l = 0; l < upq; ++l) t += w.V[j * uk + l] * res.sch[r * upq + l];
                scaled[r * upq + j] = D * t + w.coef[j];
            }
        }
    }
    if (o.mgale) fill_var(o.mgale, d, res.mgale, 1, 0);
    if (o.basesurv) fill_var(o.basesurv, d, res.basesurv, 1, 0);
    if (o.basehc) fill_var(o.basehc, d, res.basehc, 1, 0);
    if (o.basechazard) fill_var(o.basechazard, d, res.basechazard, 1, 0);
    // The residual lists name one variable per candidate column and time-
    // varying covariate; a column that was not fitted gets 0 in the sample.
    auto column_of = [&](size_t i) -> int32_t {
        // Entries past the candidates are the time-varying covariates, stored after the p fitted
        // columns. With ncand = 3 and p = 2, entry 4 is the second of them and gives column 3.
        return i < static_cast<size_t>(ncand) ? w.fitted_col[i] : d.p + static_cast<int32_t>(i - ncand);
    };
    const std::vector<double> zeros(n, 0);
    for (size_t i = 0; i < o.esr.size(); ++i) {
        const int32_t j = column_of(i);
        std::vector<double> col(n, 0);
        // The residuals come weighted, as the robust variance needs them. The variable the user
        // gets has the weight divided out.
        if (j >= 0)
            for (size_t r = 0; r < n; ++r) col[r] = res.esr[r * upq + static_cast<size_t>(j)] / (w.weighted ? d.w[r] : 1);
        fill_var(o.esr[i], d, col, 1, 0);
    }
    for (size_t i = 0; i < o.sch.size(); ++i) {
        const int32_t j = column_of(i);
        // An unfitted column gets 0 in every sample row, censored ones included, while a fitted
        // one is missing in censored rows.
        j >= 0 ? fill_var(o.sch[i], d, res.sch, upq, static_cast<size_t>(j)) : fill_var(o.sch[i], d, zeros, 1, 0);
    }
    for (size_t i = 0; i < o.scaledsch.size(); ++i) {
        const int32_t j = column_of(i);
        j >= 0 ? fill_var(o.scaledsch[i], d, scaled, upq, static_cast<size_t>(j))
               : fill_var(o.scaledsch[i], d, zeros, 1, 0);
    }
}

// The posted results: coefficients and variances under their stripe, the
// model-based variance of a robust fit, the saved record and the macros.
int32_t cox_post(const est_sample& smp, ml_settings& st, const cox_opts& o, cox_work& w)
{
    const var_cols& b = smp.cols;
    const cox_data& d = w.d;
    const ml_sample& s = w.s;
    const int32_t ncand = w.ncand;
    const int32_t t0v = o.t0;
    int32_t k = w.k;
    // The model's degrees of freedom are the coefficients estimated, not
    // the base and omitted columns the posted row adds.
    const int32_t fitted = w.k;
    // The row length of the matrices before widening. It must keep the fitted size, because widen
    // reads the narrow matrices with it after K is known.
    const auto uk = static_cast<size_t>(k);
    std::vector<double>& coef = w.coef;
    std::vector<double>& V = w.V;
    std::vector<double>& Vmodel = w.Vmodel;
    const bool has_tvc = d.q > 0;
    const char* eq1 = has_tvc ? (set_version <= 1000 ? "rh" : "main") : "";
    const char* eq2 = set_version <= 1000 ? "t" : "tvc";
    // With factor variables every column is posted, the ones not fitted
    // with 0 coefficient and variance beside their omitted marks.
    if (o.fv) {
        const int32_t K = ncand + d.q + d.G;
        const auto uK = static_cast<size_t>(K);
        std::vector<int32_t> from(uK);
        // Gives the fitted position behind each posted column, or -1. With ncand = 3, p = 2, q = 1
        // and the second candidate unfitted, the map is {0, -1, 1, 2}.
        for (int32_t i = 0; i < K; ++i) from[static_cast<size_t>(i)] = i < ncand ? w.fitted_col[static_cast<size_t>(i)] : d.p + i - ncand;
        auto widen = [&](const std::vector<double>& M) {
            std::vector<double> W(uK * uK, 0);
            for (size_t i = 0; i < uK; ++i)
                for (size_t j = 0; j < uK; ++j)
                    if (from[i] >= 0 && from[j] >= 0) W[i * uK + j] = M[static_cast<size_t>(from[i]) * uk + static_cast<size_t>(from[j])];
            return W;
        };
        std::vector<double> bw(uK, 0);
        for (size_t i = 0; i < uK; ++i)
            if (from[i] >= 0) bw[i] = coef[static_cast<size_t>(from[i])];
        V = widen(V);
        // Without a robust variance there is nothing to widen, and the empty vector must not be
        // read.
        if (!Vmodel.empty()) Vmodel = widen(Vmodel);
        coef.swap(bw);
        // From here k is the posted size, while w.k and fitted keep the number of estimated
        // coefficients.
        k = K;
    }
    ms_stripe* stp = ml_post_b_V(coef.data(), V.data(), k);
    if (!stp) return 950;
    if (o.fv) {
        // The names are appended in the order of the posted coefficients: candidates, time-varying
        // covariates, then frailty groups. A change to either order must be made in both.
        if (fvl::fv_varlist_to_stripe(b, stp, eq1, 1, ncand + 1, 0, 1)) return 950;
    } else {
        for (int32_t j = 0; j < d.p; ++j)
            if (ms_append(stp, eq1, 0, s.ops[static_cast<size_t>(j)].c_str(), s.names[static_cast<size_t>(j)].c_str()))
                return 950;
    }
    for (int32_t v : o.tvc)
        if (ms_append(stp, eq2, 0, "", var_name(v).c_str())) return 950;
    for (int32_t gi = 1; gi <= d.G; ++gi)
        if (ms_append(stp, eq1, 0, "", ("__w_" + std::to_string(gi)).c_str())) return 950;
    if (ms_finish(stp)) return 950;
    ms_set_state(stp, 2);
    if (has_tvc) {
        ms_drop("_bn", RES_K_EST_STRIPE);
        ms_stripe* bn = ms_new("_bn", RES_K_EST_STRIPE, 2);
        if (!bn || ms_append(bn, eq1, 0, "", "_cons") || ms_append(bn, eq2, 0, "", "_cons") || ms_finish(bn))
            return 950;
    }
    if (has_tvc) {
        // The record of the second equation's time variable.
        unsigned char rec[164] = {};
        const int32_t hdr[2] = {st.N, k};
        std::memcpy(rec, hdr, sizeof hdr);
        rec[8] = rec[9] = rec[10] = 1;
        std::snprintf(reinterpret_cast<char*>(rec + 11), 153, "%s", var_name(b.var[0]).c_str());
        obj_free(obj_find_plain("gamma", RES_K_EST));
        if (!obj_new_copy_attr("gamma", RES_K_EST, k, 5, -1, rec, sizeof rec)) return 950;
    }
    double chi2 = MV_SYS;
    int32_t df_m = fitted;
    if (o.robust) {
        // The Wald test uses the robust V, because a likelihood-ratio test does not hold under a
        // robust variance. Otherwise chi2 goes to ml_post_results as missing.
        ml_wald(V, k, coef, k, &chi2, &df_m);
        mat_cur_kind = RES_K_E_MATRIX;
        void* m = mat_store_block("V_modelbased", MAT_DENSE, Vmodel.data(), k, 0, k - 1, 0, k - 1);
        // The matrix kind is a global setting, so it is put back before the result is tested. An
        // early return then cannot leave it on the e() kind.
        mat_cur_kind = OBJ_MATRIX;
        if (!m) return 950;
        obj_set_attrs(m, obj_attr1(m), RES_ORDINARY);
        // Rows and columns take their names from the coefficient stripe, which must be finished by
        // now.
        if (ms_copy("V_modelbased", RES_K_E_ROWS, "colnames", RES_K_EST_STRIPE, 0) ||
            ms_copy("V_modelbased", RES_K_E_COLS, "colnames", RES_K_EST_STRIPE, 0))
            return 950;
        if (int32_t rc = est_post_vcetype("Robust")) return rc;
        if (o.cluster) {
            if (int32_t rc = est_set_clustvar(var_name(o.cluster).c_str())) return rc;
            if (int32_t rc = est_set_nclust(d.nclust)) return rc;
        }
    }
    if (ml_post_results(o.robust, st.N, df_m, -1, st.offset, st.stop, st.ll_0, st.ll, chi2)) return 950;
    const std::string dep = var_col_text(b, 0);
    std::snprintf(st.depvar, sizeof st.depvar, "%s", o.dead ? var_name(o.dead).c_str() : "");
    // The data this points to ends with cox_fit, so it is cleared before st is copied into the
    // saved record.
    st.extra = nullptr;
    cox_saved sv;
    sv.st = st;
    sv.robust = o.robust;
    sv.fv = o.fv;
    // The old record is freed first, so cox_display finds only this fit's settings under the name.
    obj_free(obj_find_plain("probit", RES_K_EST));
    if (!obj_new_copy_attr("probit", RES_K_EST, k, 3, -1, &sv, sizeof sv)) return 950;
    if (stat_post_weight(smp, o.wexp.c_str()) || res_e_post_macro("properties", "b V", RES_ORDINARY) ||
        res_e_post_macro("predict", "cox_p", RES_ORDINARY) || res_e_post_macro("crittype", st.crittype, 98) ||
        stat_post_cmd_depvar("cox", dep.c_str()))
        return 950;
    std::string joined;
    for (int32_t v : o.strata) joined += (joined.empty() ? "" : " ") + var_name(v);
    if (!joined.empty()) {
        // A long list is cut at 650 characters, which can fall inside a name. The macro and
        // e(strata) get the same cut text.
        if (joined.size() > 650) joined.resize(650);
        if (mac_set("S_E_svn", joined.c_str()) || res_e_post_macro("strata", joined.c_str(), RES_ORDINARY)) return 950;
    }
    if (has_tvc)
        if (res_e_post_macro("texp", o.texp.empty() ? var_name(b.var[0]).c_str() : o.texp.c_str(), RES_ORDINARY))
            return 950;
    // id() takes precedence over t0(), because the implied entry times have replaced the ones
    // read.
    if (o.id) {
        if (mac_set("S_E_tvid", var_name(o.id).c_str()) || res_e_post_macro("tvid", var_name(o.id).c_str(), RES_ORDINARY))
            return 950;
    } else if (t0v) {
        if (mac_set("S_E_t0", var_name(t0v).c_str()) || res_e_post_macro("t0", var_name(t0v).c_str(), RES_ORDINARY))
            return 950;
    }
    // Indexed by the method codes 1 to 4, with an unused entry at 0, so the order must follow the
    // enum in cox.h.
    static const char* const method_names[] = {"", "breslow", "efron", "marginal", "partial"};
    const char* mname = method_names[d.method];
    // Posts "none" when no two failures shared a time, as the method then made no difference.
    // cox_display picks its title from this text.
    if (res_e_post_macro("ties", d.ties ? mname : "none", RES_ORDINARY) ||
        res_e_post_macro("method", mname, RES_ORDINARY))
        return 950;
    // cox_display accepts these two codes only and shows the equations one by one for 24.
    est_set_type(has_tvc ? 24 : 5, false);
    if (o.fv) {
        const ms_stripe* cs = ms_find("colnames", RES_K_EST_STRIPE);
        if (fv_post_design(cs) || ms_keep_vlabels(cs)) return 950;
    }
    return 0;
}

}  // namespace

int32_t cox_fit(const est_sample& smp, ml_settings& st, cox_opts& o, bool blank)
{
    const var_cols& b = smp.cols;
    cox_work w;
    w.weighted = smp.weighted();
    w.iw = smp.wt_kind == SYN_WT_I;
    w.fw = smp.wt_kind == SYN_WT_F;
    cox_data& d = w.d;
    d.q = static_cast<int32_t>(o.tvc.size());
    d.method = o.method;
    d.testb = o.testb;
    d.weighted = w.weighted;
    d.fweights = w.fw;
    // Each step reads what the one before left in w, so the order is fixed. A nonzero code ends
    // the fit before anything is posted by cox_post.
    if (int32_t rc = cox_read_sample(smp, o, w)) return rc;
    if (int32_t rc = cox_build_columns(smp, st, o, blank, w)) return rc;
    bool evaluated = false;
    if (int32_t rc = cox_maximize(st, o, w, evaluated)) return rc;
    if (evaluated) return 0;
    // Residuals and baseline functions.
    const bool want_esr = !o.esr.empty() || o.robust;
    // The scaled residuals are computed from the plain ones, so asking for either requires them.
    const bool want_sch = !o.sch.empty() || !o.scaledsch.empty();
    const bool want_base = o.basesurv || o.basehc || o.basechazard;
    cox_resids res;
    if (o.mgale || want_esr || want_sch || want_base)
        if (int32_t rc = cox_residuals(d, w.coef.data(), o.mgale != 0, want_esr, want_sch, want_base, res)) return rc;
    if (o.robust) cox_robust_variance(o, res, w);
    // Must run before cox_post, which under factor variables widens w.coef and w.V to the posted
    // columns. The residual columns are numbered by the fitted layout.
    cox_fill_variables(o, res, w);
    return cox_post(smp, st, o, w);
}

int32_t cox_display(bool hr, bool coef, bool header)
{
    const int32_t type = est_type_code();
    if (type != 5 && type != 24) return err_rc(301);
    const ms_stripe* stp = ms_find("colnames", RES_K_EST_STRIPE);
    if (!stp) return err_rc(950);
    int32_t len = 0;
    void* obj = obj_find("probit", RES_K_EST, &len);
    if (!obj) return err_rc(301);
    cox_saved sv;
    std::memcpy(&sv, obj, sizeof sv);
    // Factor-variable results are shown by the calling program.
    if (sv.fv) return 0;
    ml_load_legacy();
    if (out_threshold >= 3 || !coef) return 0;
    const std::string strata = e_macro("strata");
    std::string t0 = e_macro("t0");
    const std::string tvid = e_macro("tvid");
    const std::string ties = e_macro("ties");
    if (header) {
        std::string title = strata.empty() ? "Cox regression" : "Stratified Cox regr.";
        // These strings must match the ones cox_post writes to e(ties). A text that is not listed
        // adds nothing to the title.
        title += ties == "none"      ? " -- no ties"
                 : ties == "breslow" ? " -- Breslow method for ties"
                 : ties == "efron"   ? " -- Efron method for ties"
                 : ties == "partial" ? " -- exact partial likelihood"
                 : ties == "marginal" ? " -- exact marginal likelihood"
                                      : "";
        {
            out_level_scope lv(OUT_TEXT);
            out_newline();
            out_text(title.c_str());
            out_newline();
        }
        // With a subject variable the entry times were implied, so its name is shown instead.
        // Without either option the entry time reads 0.
        const std::string second = !tvid.empty() ? "tvid(" + tvid + ")" : "Entry time " + (t0.empty() ? "0" : t0);
        est_tab_nobs(sv.st.stop != 3, second.c_str(), sv.st.N);
        est_tab_chi2(sv.st);
    }
    est_tab_vce_note();
    est_tab_top();
    est_tab_label("");
    est_tab_header(hr ? "Haz. Ratio" : "Coef.");
    if (type == 5) {
        est_tab_sep_plain();
        if (int32_t rc = est_tab_coefs_eq(hr, 0, 0)) return rc;
    } else {
        for (int32_t e = 0;; ++e) {
            int32_t first = 0, end = 0;
            // A nonzero return marks the end of the equations and is the loop's only normal exit.
            if (res_eq_range(e, &first, &end)) break;
            est_tab_sep(e == 0 ? "main" : "tvc");
            if (int32_t rc = est_tab_coefs(hr, 0, 0, first, end, e, true)) return rc;
        }
    }
    est_tab_bottom();
    out_level_scope lv(OUT_TEXT);
    if (!strata.empty()) {
        // Aligns the note to the right at column 78: "Stratified by " takes 14 characters, which
        // leaves 64 for the names. A 10-character list gets 54 spaces, and one longer than 64 gets
        // none.
        out_spaces(std::max<int>(0, 64 - static_cast<int>(strata.size())));
        out_text(("Stratified by " + strata + "\n").c_str());
    }
    if (type == 24) {
        // The note wraps at the line size but never beyond 78 columns, the width of the table's
        // right-aligned notes.
        const int32_t width = std::min<int32_t>(set_linesize, 78);
        char dir[40];
        std::snprintf(dir, sizeof dir, "{p 0 6 0 %d}\n", width);
        out_ovtx((std::string(dir) + "Note: second equation contains variables that continuously vary with " +
                  "respect to time; variables are interacted with current values of " + e_macro("texp") +
                  ".{p_end}\n")
                     .c_str());
    }
    return 0;
}
