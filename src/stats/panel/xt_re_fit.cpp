/*
 * Runs the four random-effects commands on a sample that is one run of consecutive observations.
 * xre_gather copies the sample into the shared xt_re_ctx record, with panels as row ranges in
 * pbeg, and the numerical routines declared elsewhere then work on that record instead of the
 * dataset. xt_getrho, xt_llcalc and xt_renorm therefore gather first, then get quadrature points
 * where the family needs them, then compute. Record rows count from 0 and observations from 1, so
 * row r is observation first + r. Parameter vectors hold the regressor slopes, the constant if
 * there is one, then the variance parameters from index c.m on. Failures come back as nonzero
 * return codes, and several functions end by returning break_flag so that a user break reaches the
 * caller the same way.
 */
#include "stats/panel/xt_re_fit.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/events.h"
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
#include "interp/syntax/obs_values.h"
#include "interp/exec/scalars.h"
#include "interp/syntax/syntax.h"
#include "matrix/est/est_book.h"
#include "matrix/est/est_post.h"
#include "matrix/fv/fv_query.h"
#include "matrix/fv/fv_stripe.h"
#include "matrix/fv/fv_varlist.h"
#include "matrix/matrix.h"
#include "matrix/stripes/stripes.h"
#include "numeric/gamma.h"
#include "numeric/maximiser.h"
#include "stats/likelihood/ml_common.h"
#include "stats/likelihood/ml_max_options.h"
#include "stats/panel/xt_adapt.h"
#include "stats/panel/xt_re.h"
#include "stats/sample.h"

namespace {

// Prints msg and hands back rc, so a caller can report and leave in one return statement.
int32_t xre_required(const char* msg, int32_t rc = 100)
{
    out_error(msg);
    return rc;
}

double xre_get(int32_t var, int64_t obs)
{
    return ds_get_num(ds_current, static_cast<uint32_t>(var), static_cast<uint32_t>(obs));
}

void xre_set(int32_t var, int64_t obs, double v)
{
    ds_set_num(ds_current, static_cast<uint32_t>(var), static_cast<uint32_t>(obs), v);
}

}  // namespace

// The points are kept in observations 1..n of the two variables, so the
// dataset must hold that many.
int32_t xt_check_quad(int32_t quad)
{
    // This test comes first, so 200 points with 150 observations gives this message, while 200
    // points with 1000 observations gives the one about 195. Both return 459.
    if (static_cast<int64_t>(quad) > static_cast<int64_t>(ds_N)) {
        out_error("number of quadrature points must be less than or equal to number of obs\n");
        out_flush();
        return 459;
    }
    if (quad >= 196) {
        out_error("number of quadrature points must be less than or equal to 195\n");
        out_flush();
        return 459;
    }
    return 0;
}

int32_t xt_load_b(const char* name, std::vector<double>& beta, int32_t* k)
{
    mat_handle h;
    if (int32_t rc = mat_find_checked(name, &h)) return rc;
    // The product is formed in 64 bits so large dimensions cannot overflow before the comparison
    // with matsize.
    if (h.type != MAT_DENSE || static_cast<int64_t>(h.rows) * h.cols > matsize || !h.data) {
        out_error((std::string("could not load vector ") + name + " \n").c_str());
        return 198;
    }
    // Only a row vector is accepted; a k x 1 matrix is refused. *k is written on success alone, so
    // after an error the caller's count is unchanged.
    if (h.rows != 1) return xre_required("rowsof(beta) not 1 \n", 198);
    beta.assign(static_cast<size_t>(h.cols), 0);
    mat_copy_out(&h, beta.data());
    *k = h.cols;
    return 0;
}

namespace {

// The points: from the two variables when both are given, else computed.
int32_t xre_points(xt_re_ctx& c, int32_t avar, int32_t wvar)
{
    // Both variables are needed: if only one is given it is ignored and the points are computed.
    // Point j, counted from 0, is read from observation j + 1, the layout xt_getquad writes.
    if (avar && wvar) {
        const auto n = static_cast<size_t>(std::max(c.quad, 0));
        c.a.resize(n);
        c.om.resize(n);
        for (size_t j = 0; j < n; ++j) {
            c.a[j] = xre_get(avar, static_cast<int64_t>(j) + 1);
            c.om[j] = xre_get(wvar, static_cast<int64_t>(j) + 1);
        }
        return 0;
    }
    return xt_gauss_hermite(c.quad, c.a, c.om);
}

// The sample of the in-range into the record: regressor columns ndep ..
// ndep+K-1 of the expanded varlist, the outcome(s), panels by ivar, the
// panel weight and log scale at each panel's first observation.
int32_t xre_gather(const var_cols& b, xt_re_ctx& c, const xt_re_vars& v, int64_t first, int64_t last)
{
    // An empty range, last < first, gives zero rows rather than a negative size.
    c.rows = std::max<int64_t>(0, last - first + 1);
    const auto R = static_cast<size_t>(c.rows), K = static_cast<size_t>(c.K);
    c.X.assign(R * K, 0);
    c.y.assign(R, 0);
    // y2 has two uses: the second outcome for XT_INTREG and a precomputed log factorial for
    // XT_POISSON. For other families it stays empty.
    c.y2.assign(c.family == XT_INTREG || c.family == XT_POISSON ? R : 0, 0);
    c.ctype.assign(c.family == XT_INTREG ? R : 0, 0);
    c.off.assign(v.offset ? R : 0, 0);
    c.q.assign(R, 1);
    if (v.xbvar) c.xb.assign(R, 0);
    std::vector<double> id(R);
    // Plain variables are read straight from their cells, on the threads;
    // factor-variable and operated columns through the varlist's accessor.
    const bool plain = !(b.fvtab && b.fv_marked) && !b.ops;
    // j counts columns of the expanded varlist, outcomes first. An omitted column reads as 0 but
    // keeps its place, so coefficient positions still line up with the columns.
    auto col = [&](int32_t j, int64_t o) {
        if (plain) return xre_get(b.var[j], o);
        return fvl::fv_varlist_is_omitted(b, j) ? 0.0 : fvl::fv_varlist_value_ts(b, j, o);
    };
    auto row = [&](size_t r) {
        const int64_t o = first + static_cast<int64_t>(r);
        const double y = col(0, o);
        c.y[r] = y;
        // The outcome as a sign: 0 becomes -1 and any other value 1.
        c.q[r] = y != 0 ? 1 : -1;
        if (c.family == XT_INTREG) {
            c.y2[r] = col(1, o);
            c.ctype[r] = xre_get(v.cvar, o);
        } else if (c.family == XT_POISSON) {
            // ln(y!) does not depend on the parameters, so it is computed once here; y = 3 stores
            // ln 6, about 1.79.
            c.y2[r] = num_lngamma(y + 1);
        }
        for (size_t j = 0; j < K; ++j) c.X[r * K + j] = col(v.ndep + static_cast<int32_t>(j), o);
        if (v.offset) c.off[r] = xre_get(v.offset, o);
        if (v.xbvar) c.xb[r] = xre_get(v.xbvar, o);
        id[r] = xre_get(v.ivar, o);
    };
    if (plain) {
        // Each row writes only its own elements of the arrays, so blocks of rows can run on
        // different threads without locking.
        par_for(c.rows, 8192, [&](int64_t, int64_t lo, int64_t hi) {
            for (int64_t r = lo; r < hi; ++r) row(static_cast<size_t>(r));
        });
    } else {
        for (size_t r = 0; r < R; ++r) {
            row(r);
            // The serial path looks for a break once per 65536 rows, first after row 65535.
            if ((r & 65535) == 65535) {
                util_poll_events();
                if (break_flag) return break_flag;
            }
        }
    }
    util_poll_events();
    if (break_flag) return break_flag;
    // Must come before npanels() and pbeg are used below, as it builds the panels from the ids
    // just read.
    xt_panels_from_ids(c, id);
    const int64_t np = c.npanels();
    c.pw.assign(static_cast<size_t>(np), 0);
    c.plog.assign(v.logF ? static_cast<size_t>(np) : 0, 0);
    for (int64_t p = 0; p < np; ++p) {
        // pbeg holds row offsets within the sample, so first is added to reach the observation.
        // The weight and log scale are taken from this one observation, and other values within
        // the panel are not looked at.
        const int64_t o = first + c.pbeg[static_cast<size_t>(p)];
        c.pw[static_cast<size_t>(p)] = xre_get(v.wvar, o);
        if (v.logF) c.plog[static_cast<size_t>(p)] = xre_get(v.logF, o);
    }
    return 0;
}

// A copy of the column stripe of matrix src as stripe (col 0 rows, 1
// columns) of dst; default names c1.. when src has none.
int32_t xre_copy_colstripe(const char* src, const char* dst, int col, int32_t k)
{
    const ms_stripe* from = ms_find(src, mat_colstripe_kind(OBJ_MATRIX));
    if (!from) return ms_default_stripe(dst, OBJ_MATRIX, col, "c");
    ms_stripe* s = ms_reset(dst, OBJ_MATRIX, col, k);
    if (!s) return 950;
    // Either failure is reported as 950; the copy must succeed before the stripe is finished.
    if (ms_copy_elems(s, from, 0, k, 0) || ms_finish(s)) return 950;
    return 0;
}

// The sample marker: 1 on first..last, 0 elsewhere.
void xre_mark(int32_t marker, int64_t first, int64_t last)
{
    // A marker of 0 means none was asked for. Otherwise the whole dataset is written, so marks
    // left outside the range by an earlier run are cleared.
    if (marker <= 0) return;
    for (int64_t o = 1; o <= static_cast<int64_t>(ds_N); ++o) xre_set(marker, o, o >= first && o <= last ? 1 : 0);
}

}  // namespace

int32_t xt_getquad(int32_t quad, int32_t avar, int32_t wvar)
{
    std::vector<double> a, w;
    // Nothing is written to the variables if the points cannot be computed. The caller must keep
    // quad within the number of observations, the rule xt_check_quad tests, because point j goes
    // to observation j + 1.
    if (int32_t rc = xt_gauss_hermite(quad, a, w)) return rc;
    for (int32_t j = 0; j < quad; ++j) {
        xre_set(avar, j + 1, a[static_cast<size_t>(j)]);
        xre_set(wvar, j + 1, w[static_cast<size_t>(j)]);
    }
    return break_flag;
}

int32_t xt_getrho(const est_sample& s, const ml_settings& st, xt_re_ctx& c, xt_getrho_opts& o)
{
    const int32_t k = o.k;
    std::vector<double>& beta = o.beta;
    const char* bname = o.bname;
    if (int32_t rc = xre_gather(s.cols, c, o.v, s.first, s.last)) return rc;
    if (int32_t rc = xre_points(c, o.avar, o.wvar)) return rc;
    // The linear predictor is computed from b() before the search for rho, which works on the same
    // record.
    xt_re_linpred(c, beta.data());
    double rho = 0;
    if (int32_t rc = xt_rho_start(c, st.log != 0, st.crittype, &rho)) return rc;
    // The log odds of rho. With a residual variance of 1, rho = s/(1 + s) for panel variance s, so
    // this is ln s: rho = 0.2 gives ln 0.25, about -1.386.
    const double theta = std::log(rho / (1 - rho));
    if (int32_t rc = scalar_set(o.rho_name, &theta)) return rc;
    beta[static_cast<size_t>(k - 1)] = theta;
    // The old matrix can go because beta already holds its elements, with the last one replaced.
    // If labelling fails below, the new matrix is dropped too, so no partly labelled one remains.
    mat_drop(bname);
    if (!mat_store_rowvec(bname, beta.data(), 0, k - 1)) return xre_required("could not save beta matrix\n", 950);
    if (int32_t rc = ms_default_stripe(bname, OBJ_MATRIX, 0, "r")) {
        mat_drop(bname);
        return rc;
    }
    if (int32_t rc = ms_default_stripe(bname, OBJ_MATRIX, 1, "r")) {
        mat_drop(bname);
        return rc;
    }
    return break_flag;
}

int32_t xt_llcalc(const est_sample& s, xt_re_ctx& c, xt_llcalc_opts& o)
{
    const xt_re_vars& v = o.v;
    const int64_t first = s.first, last = s.last;
    std::vector<double>& beta = o.beta;
    const int32_t k = o.k, todo = o.todo, lnf = o.lnf, shat = o.shat, hh = o.hh;
    const bool adapt = o.adapt, madapt = o.madapt;
    const char *bname = o.bname, *gname = o.gname, *hname = o.hname;
    if (int32_t rc = xre_gather(s.cols, c, v, first, last)) return rc;
    xre_mark(o.marker, first, last);
    if (int32_t rc = xre_points(c, o.avar, o.wvar)) return rc;

    const int64_t np = c.npanels();
    std::vector<double> scale, loc;
    if (adapt) {
        scale.resize(static_cast<size_t>(np));
        loc.resize(static_cast<size_t>(np));
        xt_adapt_step st;
        st.fam = c.family;
        st.has_logF = v.logF != 0;
        // Element c.m is sigma_u itself for XT_INTREG and the log of its square otherwise, hence
        // the halving: -1.386 gives exp(-0.693), about 0.5.
        st.sigma_u = c.family == XT_INTREG ? beta[static_cast<size_t>(c.m)] : std::exp(beta[static_cast<size_t>(c.m)] / 2);
        if (c.family == XT_INTREG) st.sigma_e = beta[static_cast<size_t>(c.m) + 1];
        for (int64_t p = 0; p < np; ++p) {
            const int64_t r0 = c.pbeg[static_cast<size_t>(p)], r1 = c.pbeg[static_cast<size_t>(p) + 1];
            // With madapt the scale and location are recomputed for each panel and saved in shat
            // and hh. Without it they are read back from the panel's first observation, so an
            // earlier call must have filled those variables.
            if (madapt) {
                const auto u = static_cast<size_t>(r0);
                st.T = r1 - r0;
                // c.xb is filled only when v.xbvar is given, so madapt depends on that variable.
                st.xb = c.xb.data() + u;
                st.y = c.y.data() + u;
                st.y2 = c.family == XT_INTREG ? c.y2.data() + u : nullptr;
                st.ct = c.family == XT_INTREG ? c.ctype.data() + u : nullptr;
                st.q = c.q.data() + u;
                st.logF = v.logF ? c.plog[static_cast<size_t>(p)] : 0;
                // Each panel starts again from scale 1 and location 0, so its result does not
                // depend on the panel before it.
                st.s = 1;
                st.hh = 0;
                if (int32_t rc = xt_re_adapt_panel(c.quad, c.a.data(), c.om.data(), &st)) return rc;
                for (int64_t r = r0; r < r1; ++r) {
                    xre_set(shat, first + r, st.s);
                    xre_set(hh, first + r, st.hh);
                }
                scale[static_cast<size_t>(p)] = st.s;
                loc[static_cast<size_t>(p)] = st.hh;
            } else {
                scale[static_cast<size_t>(p)] = xre_get(shat, first + r0);
                loc[static_cast<size_t>(p)] = xre_get(hh, first + r0);
            }
        }
    }
    const auto K = static_cast<size_t>(k);
    std::vector<double> g(K, 0), H(K * K, 0), pll;
    double total = 0;
    if (int32_t rc = xt_re_sum(c, beta.data(), todo != 0, false, adapt ? scale.data() : nullptr,
                               adapt ? loc.data() : nullptr, &pll, &total, g.data(), H.data(), k))
        return rc;
    double run = 0;
    for (int64_t p = 0; p < np; ++p) {
        const int64_t r0 = c.pbeg[static_cast<size_t>(p)], r1 = c.pbeg[static_cast<size_t>(p) + 1];
        const double v2 = pll[static_cast<size_t>(p)];
        // A running total over panels, written on each panel's last row with 0 on the others.
        // Panels of 2 and 3 rows with values -1.5 and -2 give 0, -1.5, 0, 0, -3.5. Once a panel is
        // missing the total stays missing for the rest.
        run = run < MV_SYS && v2 < MV_SYS ? run + v2 : MV_SYS;
        for (int64_t r = r0; r < r1 - 1; ++r) xre_set(lnf, first + r, 0);
        xre_set(lnf, first + r1 - 1, run);
    }
    auto clean = [](double x) { return std::isfinite(x) && x < MV_SYS ? x : MV_SYS; };
    for (size_t i = 0; i < K; ++i) {
        g[i] = clean(g[i]);
        // Only the upper triangle is read; it is mirrored below the diagonal so the stored matrix
        // is exactly symmetric.
        for (size_t j = i; j < K; ++j) {
            const double x = clean(H[i * K + j]);
            H[i * K + j] = x;
            H[j * K + i] = x;
        }
    }
    mat_drop(hname);
    if (!mat_store_block(hname, MAT_SYMMETRIC, H.data(), k, 0, k - 1, 0, k - 1)) {
        out_error((std::string("could not save matrix ") + hname).c_str());
        return 950;
    }
    // Rows and columns both take the labels of b(), so the elements can be matched to coefficients
    // by name.
    if (xre_copy_colstripe(bname, hname, 0, k) || xre_copy_colstripe(bname, hname, 1, k)) {
        mat_drop(hname);
        return err_rc(950);
    }
    mat_drop(gname);
    if (!mat_store_rowvec(gname, g.data(), 0, k - 1)) {
        out_error((std::string("could not save vector ") + gname).c_str());
        return 950;
    }
    if (ms_default_stripe(gname, OBJ_MATRIX, 0, "c") || xre_copy_colstripe(bname, gname, 1, k)) {
        mat_drop(gname);
        return err_rc(950);
    }
    return break_flag;
}

int32_t xt_renorm(const est_sample& smp, ml_settings& st, xt_re_ctx& c, xt_renorm_opts& o)
{
    const var_cols& b = smp.cols;
    const xt_re_vars& v = o.v;
    const char* bname = o.bname;
    // Early returns below go through here, so the estimation in progress is abandoned before the
    // code is returned.
    auto fail = [&](int32_t rc) {
        err_est_abort(false, false);
        return est_nobs_rc(rc, false);
    };
    const int32_t ncols = fvl::fv_varlist_count(b);
    c.K = ncols - v.ndep;
    if (c.K < 0) return fail(err_rc(102));
    c.m = c.K + (c.constant ? 1 : 0);
    const int32_t nvar = c.family == XT_REGRESS || c.family == XT_INTREG ? 2 : 1;
    // Three regressors and a constant under XT_REGRESS give m = 4 and nparm = 6; a family with one
    // variance parameter would have 5.
    c.nparm = c.m + nvar;
    const int64_t first = smp.first, last = smp.last;
    const int64_t N = std::max<int64_t>(0, last - first + 1);
    // An empty sample gives 2000 and one too small for the regression coefficients gives 2001, as
    // with 3 observations for m = 4.
    if (N < c.m) return fail(err_rc(N == 0 ? 2000 : 2001));
    // XT_REGRESS uses no quadrature points, so it is neither held to their limits nor given any.
    if (c.family != XT_REGRESS)
        if (int32_t rc = xt_check_quad(c.quad)) return fail(rc);
    xre_mark(o.esample, first, last);
    if (int32_t rc = xre_gather(b, c, v, first, last)) return fail(rc);
    if (c.family != XT_REGRESS)
        if (int32_t rc = xt_gauss_hermite(c.quad, c.a, c.om)) return fail(rc);
    err_est_abort(false, false);
    st.nparm = c.nparm;
    // k counts the regressors alone, while nparm also includes the constant and the variance
    // parameters.
    st.k = c.K;
    st.model = 23;
    st.constant = static_cast<uint8_t>(c.constant);
    st.N = static_cast<int32_t>(N);
    // Has to precede the copying of the start values, since the work arrays below are sized by
    // matsize and not by nparm.
    if (c.nparm > matsize) return fail(err_rc(908));
    mat_handle h;
    const int32_t saved_kind = mat_cur_kind;
    // The current kind is switched just for this lookup and put back at once, so the caller's
    // setting survives the error return below.
    mat_cur_kind = OBJ_MATRIX;
    mat_lookup(bname, &h);
    mat_cur_kind = saved_kind;
    if (!h.data || h.rows != 1 || h.cols != c.nparm) return fail(err_rc(198));
    const auto ms = static_cast<size_t>(matsize);
    std::vector<double> bv(ms, 0), g(ms, 0), H(ms * ms, 0);
    mat_copy_out(&h, bv.data());
    xt_re_linpred(c, bv.data());
    // Marks c.xb as matching bv. The refinement below changes only element c.m, which lies after
    // the regression coefficients, so the predictor remains valid.
    c.xb_stale = false;
    if (o.refine && c.family != XT_REGRESS && c.family != XT_INTREG) {
        double rho = 0;
        if (int32_t rc = xt_rho_start(c, st.log != 0, st.crittype, &rho)) return fail(rc);
        bv[static_cast<size_t>(c.m)] = std::log(rho / (1 - rho));
    }
    // Gives the evaluator its data through st. It must stay set until ml_variance_at has run,
    // because that calls xt_re_eval again.
    st.extra = &c;
    if (int32_t rc = num_maximize(0, &st, xt_re_eval, bv.data(), g.data(), H.data())) {
        st.extra = nullptr;
        return fail(rc);
    }
    const int32_t k = c.nparm;
    if (st.stop == 1) {
        // The last step moved b past the point whose Hessian was inverted.
        double f = 0;
        if (int32_t rc = ml_variance_at(xt_re_eval, &st, bv.data(), g.data(), H.data(), k, &f)) return fail(rc);
        // The evaluator's value is the negative log likelihood, so 120.5 becomes -120.5. A missing
        // value is kept as missing, not negated.
        st.ll = f < MV_SYS ? -f : MV_SYS;
    }
    // Cleared before st is stored as a block of bytes at the end, so the saved copy holds no
    // pointer to the caller's record.
    st.extra = nullptr;
    // Non-convergence is only a note: the results are still posted, with st.stop passed along to
    // record it.
    if (st.stop == 3) {
        out_level_scope lv(OUT_TEXT);
        out_text("convergence not achieved\n");
    }
    // H was laid out with matsize elements per row, so the leading k x k block is repacked before
    // posting.
    std::vector<double> coef(bv.begin(), bv.begin() + k), V = ml_top_block(H.data(), k, ms);
    ms_stripe* s = ml_post_b_V(coef.data(), V.data(), k);
    if (!s) return fail(950);
    // Labels must be added in the order of the coefficients: regressors, constant, then variance
    // parameters. The stripe is finished only after the last append.
    if (fvl::fv_varlist_to_stripe(b, s, nullptr, v.ndep, ncols, c.constant, 1)) return fail(950);
    static const char* const one[] = {"_atanrho"};
    static const char* const two[] = {"_lnsigu", "_lnsige"};
    for (int32_t i = 0; i < nvar; ++i)
        if (ms_append(s, "", 0, "", nvar == 1 ? one[0] : two[i])) return fail(950);
    if (ms_finish(s)) return fail(950);
    ms_set_state(s, 2);
    double W = MV_SYS;
    int32_t rank = 0;
    // W starts as missing. The count passed is c.K, which leaves out the constant and the variance
    // parameters.
    ml_wald(V, k, coef, c.K, &W, &rank);
    if (int32_t rc = ml_post_results(!c.ll0_given, st.N, rank, -1, st.offset, st.stop,
                                     c.ll0_given ? c.ll_0 : MV_SYS, st.ll, W))
        return fail(rc);
    // N_cd is posted only when it is not zero.
    if (c.ncd != 0)
        if (int32_t rc = res_e_post_scalar("N_cd", RES_ORDINARY, c.ncd)) return fail(rc);
    if (int32_t rc = res_e_post_macro("crittype", st.crittype, 98)) return fail(rc);
    if (int32_t rc = res_e_post_macro("properties", "b V", RES_ORDINARY)) return fail(rc);
    // Indexed by the family code, with an unused entry at 0, so the order must follow the XT_
    // constants.
    static const char* const cmds[] = {"", "xtprobit", "xtlogit", "xtclog", "xtpoiss", "xtreg", "xtintreg"};
    const std::string dep = ml_var_name(fvl::fv_varlist_varindex(b, 0));
    if (int32_t rc = stat_post_cmd_depvar(cmds[c.family], dep.c_str())) return fail(rc);
    // The object left by an earlier fit is removed first, since the new one takes the same name.
    obj_free(obj_find_plain("probit", RES_K_EST));
    if (!obj_new_copy_attr("probit", RES_K_EST, k, 3, -1, &st, sizeof st)) return fail(950);
    est_set_type(23, stat_fvts_flag(dep.c_str()) != 0);
    return break_flag;
}
