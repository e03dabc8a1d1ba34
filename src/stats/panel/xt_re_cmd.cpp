/*
 * Carries out four panel commands: writing quadrature points into variables, searching for a
 * starting variance, evaluating the likelihood once with its gradient and negative Hessian, and
 * fitting a model by maximisation. The three that read data follow one path: options go into an
 * xre_vars and an xt_re_ctx, xre_gather copies the in-range into that record and splits it into
 * panels, and the numeric routines work from the record. Both the points and a current linear
 * predictor must be in the record before a quadrature likelihood is evaluated. Results go back as
 * variables, a scalar, named matrices or posted estimates.
 */
#include "stats/panel/xt_re_cmd.h"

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
#include "interp/est_results.h"
#include "interp/names.h"
#include "interp/options.h"
#include "interp/scalars.h"
#include "interp/syn_cmd_spec.h"
#include "interp/syntax.h"
#include "matrix/est_book.h"
#include "matrix/est_post.h"
#include "matrix/fv_query.h"
#include "matrix/fv_stripe.h"
#include "matrix/fv_varlist.h"
#include "matrix/matrix.h"
#include "matrix/stripes.h"
#include "numeric/gamma.h"
#include "numeric/maximiser.h"
#include "stats/likelihood/ml_common.h"
#include "stats/ml_settings.h"
#include "stats/panel/xt_adapt.h"
#include "stats/panel/xt_re.h"

namespace {

// Gives the variable's index, or 0 unless the option yielded exactly one variable. Callers rely on
// 0 meaning "not given", both to reject a missing required option and to switch off optional
// columns.
int32_t xre_var(syn_block* b, const char* name, int min)
{
    int32_t v[2] = {0, 0};
    return syn_opt_varlist(b, name, min, v, 1) == 1 ? v[0] : 0;
}

// Prints the message and hands the code back, so a failed check is a single return statement; 100
// serves the missing options and other failures pass their own code.
int32_t xre_required(const char* msg, int32_t rc = 100)
{
    out_error(msg);
    return rc;
}

// Observations are numbered from 1 while rows of the record start at 0, so callers convert with
// first + r before coming here.
double xre_get(int32_t var, int64_t obs)
{
    return ds_get_num(ds_current, static_cast<uint32_t>(var), static_cast<uint32_t>(obs));
}

void xre_set(int32_t var, int64_t obs, double v)
{
    ds_set_num(ds_current, static_cast<uint32_t>(var), static_cast<uint32_t>(obs), v);
}

// The points are kept in observations 1..n of the two variables, so the
// dataset must hold that many.
int32_t xre_check_quad(int32_t quad)
{
    // This test comes first, so 200 points on 100 observations report the sample size, not the
    // fixed limit. With 10 observations the default of 12 points is refused.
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

// The coefficient row vector named name into beta: its messages and codes.
int32_t xre_load_b(const char* name, std::vector<double>& beta, int32_t* k)
{
    mat_handle h;
    if (int32_t rc = mat_find_checked(name, &h)) return rc;
    // The size is held to matsize and the data pointer is checked before anything is copied; a
    // matrix of several rows passes here and gets its own message below.
    if (h.type != MAT_DENSE || static_cast<int64_t>(h.rows) * h.cols > matsize || !h.data) {
        out_error((std::string("could not load vector ") + name + " \n").c_str());
        return 198;
    }
    if (h.rows != 1) return xre_required("rowsof(beta) not 1 \n", 198);
    // The vector must have its full length before the copy, which writes through a raw pointer.
    beta.assign(static_cast<size_t>(h.cols), 0);
    mat_copy_out(&h, beta.data());
    *k = h.cols;
    return 0;
}

// Option b(): the name is required, then the vector is loaded.
int32_t xre_opt_b(syn_block* b, char* name, int size, std::vector<double>& beta, int32_t* k)
{
    // The name stays in the caller's buffer because it is needed again after the load, to replace
    // the matrix or to copy its column names.
    syn_opt_string(b, "b", 1, name, size);
    if (!name[0]) return xre_required("b() required\n");
    return xre_load_b(name, beta, k);
}

// The points: from the two variables when both are given, else computed.
int32_t xre_points(xt_re_ctx& c, int32_t avar, int32_t wvar)
{
    // One variable alone is not enough: the points are then computed and the given variable is
    // ignored. Stored points are read from observation 1 onwards, whatever the in-range, matching
    // where xt_getquad_run puts them.
    if (avar && wvar) {
        // A negative count becomes 0 here; cast directly to size_t it would turn into an enormous
        // length.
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

// code is the last type option found, so it identifies the family only when count is 1; callers
// test count before relying on it.
struct xre_family_opts {
    int count = 0;
    int32_t code = 0;
};

// Goes through the whole table without stopping at the first match, so that callers can tell no
// type (count 0) from conflicting ones (count 2 or more). A family the command does not admit is
// skipped unread, which leaves its option for the leftover check.
xre_family_opts xre_families(syn_block* b, bool intreg, bool regress)
{
    struct row {
        const char* name;
        int min;
        int32_t code;
    };
    static constexpr row rows[] = {{"probit", 3, XT_PROBIT}, {"logit", 4, XT_LOGIT},     {"poisson", 3, XT_POISSON},
                                   {"cloglog", 3, XT_CLOGLOG}, {"intreg", 3, XT_INTREG}, {"regress", 3, XT_REGRESS}};
    xre_family_opts f;
    for (const row& r : rows) {
        if (r.code == XT_INTREG && !intreg) continue;
        if (r.code == XT_REGRESS && !regress) continue;
        if (syn_opt_onoff(b, r.name, r.min, 0) == 1) {
            ++f.count;
            f.code = r.code;
        }
    }
    return f;
}

// The sample of the in-range into the record: regressor columns ndep ..
// ndep+K-1 of the expanded varlist, the outcome(s), panels by ivar, the
// panel weight and log scale at each panel's first observation.
struct xre_vars {
    // Variable indexes, with 0 for a column that was not given. ndep is the number of outcome
    // columns leading the varlist: 2 for interval regression (lower and upper bound), otherwise 1.
    int32_t ivar = 0, wvar = 0, offset = 0, cvar = 0, logF = 0, xbvar = 0;
    int32_t ndep = 1;
};

// Sizes each column, fills it row by row, then derives the panels and their weights. Returns 0 or
// the break flag; after a break the record has no panels yet, so the caller must give up.
int32_t xre_gather(syn_block* b, xt_re_ctx& c, const xre_vars& v, int64_t first, int64_t last)
{
    // An empty range, such as first 1 and last 0 on an empty dataset, gives 0 rows instead of a
    // negative size.
    c.rows = std::max<int64_t>(0, last - first + 1);
    const auto R = static_cast<size_t>(c.rows), K = static_cast<size_t>(c.K);
    c.X.assign(R * K, 0);
    c.y.assign(R, 0);
    // For Poisson this column holds lngamma(y + 1), which does not depend on the coefficients and
    // so is computed once instead of at every evaluation.
    c.y2.assign(c.family == XT_INTREG || c.family == XT_POISSON ? R : 0, 0);
    c.ctype.assign(c.family == XT_INTREG ? R : 0, 0);
    c.off.assign(v.offset ? R : 0, 0);
    c.q.assign(R, 1);
    // Filled here only when the command supplies the linear predictor as a variable; otherwise
    // xt_re_linpred has to run after the gather.
    if (v.xbvar) c.xb.assign(R, 0);
    std::vector<double> id(R);
    // Plain variables are read straight from their cells, on the threads;
    // factor-variable and operated columns through the varlist's accessor.
    const bool plain = !(b->fvtab && b->fv_mark) && b->ts_n == 0;
    auto col = [&](int32_t j, int64_t o) {
        if (plain) return xre_get(b->vl_vr[j], o);
        // An omitted column is stored as zeros instead of being dropped, so column j still lines
        // up with coefficient j and adds nothing to the linear predictor.
        return fvl::fv_varlist_is_omitted(b, j) ? 0.0 : fvl::fv_varlist_value_ts(b, j, o);
    };
    // Writes only to slot r of each array, which is what lets the parallel loop below run over
    // disjoint ranges without locking.
    auto row = [&](size_t r) {
        const int64_t o = first + static_cast<int64_t>(r);
        const double y = col(0, o);
        c.y[r] = y;
        c.q[r] = y != 0 ? 1 : -1;
        if (c.family == XT_INTREG) {
            c.y2[r] = col(1, o);
            c.ctype[r] = xre_get(v.cvar, o);
        } else if (c.family == XT_POISSON) {
            c.y2[r] = num_lngamma(y + 1);
        }
        // Regressors start after the outcomes: with ndep 2, j = 0 reads varlist column 2. The
        // row-major layout puts it at r * K + j, as xt_re_ctx::x expects.
        for (size_t j = 0; j < K; ++j) c.X[r * K + j] = col(v.ndep + static_cast<int32_t>(j), o);
        if (v.offset) c.off[r] = xre_get(v.offset, o);
        if (v.xbvar) c.xb[r] = xre_get(v.xbvar, o);
        id[r] = xre_get(v.ivar, o);
    };
    if (plain) {
        par_for(c.rows, 8192, [&](int64_t, int64_t lo, int64_t hi) {
            for (int64_t r = lo; r < hi; ++r) row(static_cast<size_t>(r));
        });
    } else {
        for (size_t r = 0; r < R; ++r) {
            row(r);
            // True at r = 65535, 131071 and so on, so the break key is polled once per 65536 rows
            // and not at row 0.
            if ((r & 65535) == 65535) {
                util_poll_events();
                if (break_flag) return break_flag;
            }
        }
    }
    util_poll_events();
    if (break_flag) return break_flag;
    // Panels are runs of equal ids, so the data must already be grouped by panel: ids 1, 1, 2, 1
    // make three panels, not two.
    xt_panels_from_ids(c, id);
    const int64_t np = c.npanels();
    c.pw.assign(static_cast<size_t>(np), 0);
    c.plog.assign(v.logF ? static_cast<size_t>(np) : 0, 0);
    for (int64_t p = 0; p < np; ++p) {
        // Weight and log scale are taken from the panel's first observation; differing values
        // further down the panel have no effect.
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
    // The source matrix must still be stored when this is called. Its names are copied so that
    // results carry the same labels as the coefficient vector.
    const ms_stripe* from = ms_find(src, mat_colstripe_kind(OBJ_MATRIX));
    if (!from) return ms_default_stripe(dst, OBJ_MATRIX, col, "c");
    ms_stripe* s = ms_reset(dst, OBJ_MATRIX, col, k);
    if (!s) return 950;
    if (ms_copy_elems(s, from, 0, k, 0) || ms_finish(s)) return 950;
    return 0;
}

// The sample marker: 1 on first..last, 0 elsewhere.
void xre_mark(int32_t marker, int64_t first, int64_t last)
{
    if (marker <= 0) return;
    // Covers the whole dataset and not just the range, so marks left from an earlier sample are
    // cleared as well.
    for (int64_t o = 1; o <= static_cast<int64_t>(ds_N); ++o) xre_set(marker, o, o >= first && o <= last ? 1 : 0);
}

// Weights and an if condition are refused: the panel weights arrive through the w() variable, and
// the sample is a plain range of observations.
int32_t xre_parse_varlist(tok_cursor* cur, syn_block* b)
{
    static constexpr syn_cmd_spec spec{
        .factor_vars = 1,
        .range = SYN_OPTIONAL,
        .cond = SYN_REFUSED,
        .varlist = SYN_OPTIONAL,
        .weights = SYN_REFUSED,
        .options = SYN_OPTIONAL,
    };
    return syn_parse_as(cur, b, spec);
}

// Clips the range to the dataset, with the last observation as default end. With 100 observations,
// 20 to 500 becomes 20 to 100, and no range gives 1 to 100.
void xre_range(const syn_block* b, int64_t* first, int64_t* last)
{
    *first = std::max<int64_t>(1, b->in_first);
    *last = std::min<int64_t>(static_cast<int64_t>(ds_N), b->in_last > 0 ? b->in_last : static_cast<int64_t>(ds_N));
}

}  // namespace

// All checks precede the computation, and the points are computed in full before the first cell is
// written, so a failure leaves both variables as they were. Observations beyond the number of
// points are not touched.
int32_t xt_getquad_run(tok_cursor* cur, syn_block* b)
{
    static constexpr syn_cmd_spec spec{.varlist = SYN_OPTIONAL, .weights = SYN_REFUSED, .options = SYN_OPTIONAL};
    if (int32_t rc = syn_parse_as(cur, b, spec)) return rc;
    const int32_t quad = syn_opt_int(b, "quad", 4, 12);
    if (int32_t rc = xre_check_quad(quad)) return rc;
    const int32_t avar = xre_var(b, "avar", 4);
    const int32_t wvar = xre_var(b, "wvar", 4);
    if (int32_t rc = syn_opts_leftover(b)) return rc;
    if (!avar) return xre_required("avar() required and must contain 1 variable\n");
    if (!wvar) return xre_required("wvar() required and must contain 1 variable\n");
    std::vector<double> a, w;
    if (int32_t rc = xt_gauss_hermite(quad, a, w)) return rc;
    for (int32_t j = 0; j < quad; ++j) {
        xre_set(avar, j + 1, a[static_cast<size_t>(j)]);
        xre_set(wvar, j + 1, w[static_cast<size_t>(j)]);
    }
    return break_flag;
}

// Reads b() as starting coefficients, searches for rho with them held fixed, and writes the same
// vector back with its last element replaced by the transformed rho, which also goes into the
// rho() scalar.
int32_t xt_getrho_run(tok_cursor* cur, syn_block* b)
{
    res_r_clear();
    if (int32_t rc = xre_parse_varlist(cur, b)) return rc;
    if (!b->has_vl || b->vl_n < 1) return err_rc(102);
    if (int32_t rc = fvl::fv_varlist_expand(b, -1, 0, 0)) return rc;
    const int32_t K = fvl::fv_varlist_count(b) - 1;
    ml_settings st;
    // Set before the options are parsed, so that showing the search is the default.
    st.log = 1;
    if (int32_t rc = ml_parse_maxopts(cur, b, &st, 4, 3, 4, 2, 2, 3)) return rc;
    xt_re_ctx c;
    c.constant = syn_opt_onoff(b, "constant", 3, 1) == 1;
    xre_vars v;
    v.wvar = xre_var(b, "w", 1);
    if (!v.wvar) return xre_required("w() required \n");
    v.logF = xre_var(b, "logF", 4);
    v.offset = st.offset;
    char bname[160] = "";
    std::vector<double> beta;
    int32_t k = 0;
    if (int32_t rc = xre_opt_b(b, bname, sizeof bname, beta, &k)) return rc;
    const xre_family_opts fam = xre_families(b, false, false);
    char rho_name[160] = "";
    syn_opt_string(b, "rho", 3, rho_name, sizeof rho_name);
    if (!rho_name[0]) return xre_required("rho() required\n");
    if (int32_t rc = syn_check_name_sp(rho_name, 1)) return rc;
    v.ivar = xre_var(b, "ivar", 4);
    if (!v.ivar) return xre_required("ivar() required and must contain 1 variable\n");
    const int32_t avar = xre_var(b, "avar", 3), wvar = xre_var(b, "wvar", 3);
    c.quad = syn_opt_int(b, "quad", 4, 12);
    if (fam.count >= 2) {
        out_error("too many type options\n");
        return err_rc(198);
    }
    if (fam.count == 0) {
        out_error("option logit, probit, poisson or cloglog required\n");
        return err_rc(197);
    }
    if (int32_t rc = syn_opts_leftover(b)) return rc;
    if (int32_t rc = xre_check_quad(c.quad)) return rc;
    c.family = fam.code;
    c.K = K;
    // The last element of b is the variance parameter. With 3 regressors and a constant, b needs
    // at least 5 columns: 4 for the linear predictor and 1 for the variance; a shorter one ends in
    // 503.
    c.m = k - 1;
    c.nparm = k;
    // The coefficients the linear predictor reads, then the variance.
    if (k < K + (c.constant ? 1 : 0) + 1) return err_rc(503);
    int64_t first, last;
    xre_range(b, &first, &last);
    if (int32_t rc = xre_gather(b, c, v, first, last)) return rc;
    if (int32_t rc = xre_points(c, avar, wvar)) return rc;
    // The search keeps the coefficients fixed and reads the stored linear predictor, so this has
    // to come before it.
    xt_re_linpred(c, beta.data());
    double rho = 0;
    if (int32_t rc = xt_rho_start(c, st.log != 0, st.crittype, &rho)) return rc;
    // The logit of rho is the log of the random intercept's variance when the other variance is 1.
    // rho = .5 gives 0, a standard deviation of 1; rho = .8 gives ln 4 = 1.386, a standard
    // deviation of exp(.693) = 2.
    const double theta = std::log(rho / (1 - rho));
    if (int32_t rc = cmd_scalar_set(rho_name, &theta)) return rc;
    beta[static_cast<size_t>(k - 1)] = theta;
    // The old matrix can go because its values were copied to beta. If naming the new one fails
    // below, it is dropped too, so no matrix without proper names remains.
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

// One evaluation at a given b, with no maximisation. It leaves running log likelihoods in lnf(),
// the gradient in g() and the negative Hessian in negH(); with madapt it also refreshes shat() and
// hh().
int32_t xt_llcalc_run(tok_cursor* cur, syn_block* b, int32_t& var_mark)
{
    if (int32_t rc = xre_parse_varlist(cur, b)) return rc;
    if (!b->has_vl || b->vl_n < 1) return err_rc(102);
    xre_vars v;
    // The linear predictor comes in ready made, so b is not used to rebuild it and xt_re_linpred
    // is not called.
    v.xbvar = xre_var(b, "xbeta", 5);
    if (!v.xbvar) return 101;
    v.wvar = xre_var(b, "w", 1);
    if (!v.wvar) return 101;
    const int32_t lnf = xre_var(b, "lnf", 3);
    if (!lnf) return 101;
    v.logF = xre_var(b, "logF", 4);
    // Adaptive quadrature is the default. Only then are shat() and hh() required, as they hold
    // each panel's scale and location between calls.
    const bool adapt = syn_opt_onoff(b, "noadapt", 4, 0) != 1;
    int32_t shat = 0, hh = 0;
    if (adapt) {
        shat = xre_var(b, "shat", 4);
        if (!shat) return xre_required("shat() required\n");
        hh = xre_var(b, "hh", 2);
        if (!hh) return xre_required("hh() required\n");
    }
    // The offset is already in the linear predictor.
    xre_var(b, "offset", 3);
    const int32_t avar = xre_var(b, "avar", 3), wvar = xre_var(b, "wvar", 3);
    char bname[160] = "";
    std::vector<double> beta;
    int32_t k = 0;
    if (int32_t rc = xre_opt_b(b, bname, sizeof bname, beta, &k)) return rc;
    char gname[160] = "", hname[160] = "";
    syn_opt_string(b, "g", 1, gname, sizeof gname);
    if (!gname[0]) return xre_required("g() required\n");
    syn_opt_string(b, "negH", 4, hname, sizeof hname);
    if (!hname[0]) return xre_required("negH() required\n");
    if (int32_t rc = syn_check_name_sp(gname, 1)) return rc;
    if (int32_t rc = syn_check_name_sp(hname, 1)) return rc;
    xt_re_ctx c;
    c.quad = syn_opt_int(b, "quad", 4, 12);
    // With 0 the derivatives are skipped, and g() and negH() are still stored, filled with zeros.
    const int32_t todo = syn_opt_int(b, "todo", 4, 1);
    v.ivar = xre_var(b, "ivar", 4);
    if (!v.ivar) return xre_required("ivar() required and must contain 1 variable\n");
    c.constant = syn_opt_onoff(b, "constant", 3, 1) == 1;
    int32_t marker = 0;
    if (int32_t rc = est_esample_var(&marker, var_mark)) return rc;
    double ll0 = 0;
    c.ll0_given = syn_opt_reals(b, "ll_0", 3, &ll0, 1, 0) == 1;
    c.ll_0 = ll0;
    const xre_family_opts fam = xre_families(b, true, false);
    const bool madapt = syn_opt_onoff(b, "madapt", 3, 0) == 1;
    // cvar() is read only for interval regression, so with another family it is left for the
    // leftover check.
    if (fam.count == 1 && fam.code == XT_INTREG) {
        v.cvar = xre_var(b, "cvar", 4);
        if (!v.cvar) return 101;
    }
    if (int32_t rc = syn_opts_leftover(b)) return rc;
    if (fam.count == 0) return 197;
    if (fam.count > 1) return 198;
    c.family = fam.code;
    v.ndep = c.family == XT_INTREG ? 2 : 1;
    if (int32_t rc = fv_check_depvar(fvl::fv_varlist_table(b), 1, nullptr, v.ndep)) return rc;
    if (int32_t rc = fvl::fv_varlist_expand(b, -1, 0, 0)) return rc;
    if (int32_t rc = xre_check_quad(c.quad)) return rc;
    // The layout is worked out backwards from the length of b. Six columns for interval regression
    // with a constant give m = 4 and K = 3; for the other families here, m = 5 and K = 4.
    c.m = k - (c.family == XT_INTREG ? 2 : 1);
    c.nparm = k;
    c.K = c.m - (c.constant ? 1 : 0);
    // Every coefficient must have its column in the varlist.
    if (c.K < 0 || c.K > fvl::fv_varlist_count(b) - v.ndep) return err_rc(503);
    int64_t first, last;
    xre_range(b, &first, &last);
    if (int32_t rc = xre_gather(b, c, v, first, last)) return rc;
    xre_mark(marker, first, last);
    if (int32_t rc = xre_points(c, avar, wvar)) return rc;

    const int64_t np = c.npanels();
    std::vector<double> scale, loc;
    if (adapt) {
        scale.resize(static_cast<size_t>(np));
        loc.resize(static_cast<size_t>(np));
        xt_adapt_step st;
        st.fam = c.family;
        st.has_logF = v.logF != 0;
        // Outside interval regression b holds the log variance, so halving before exp gives the
        // standard deviation: 1.386 becomes 2.
        st.sigma_u = c.family == XT_INTREG ? beta[static_cast<size_t>(c.m)] : std::exp(beta[static_cast<size_t>(c.m)] / 2);
        if (c.family == XT_INTREG) st.sigma_e = beta[static_cast<size_t>(c.m) + 1];
        for (int64_t p = 0; p < np; ++p) {
            const int64_t r0 = c.pbeg[static_cast<size_t>(p)], r1 = c.pbeg[static_cast<size_t>(p) + 1];
            // With madapt each panel's location and scale are computed afresh and saved; without
            // it the values saved by an earlier call are reused. The variables must therefore have
            // been filled once before a call omits madapt.
            if (madapt) {
                const auto u = static_cast<size_t>(r0);
                st.T = r1 - r0;
                st.xb = c.xb.data() + u;
                st.y = c.y.data() + u;
                st.y2 = c.family == XT_INTREG ? c.y2.data() + u : nullptr;
                st.ct = c.family == XT_INTREG ? c.ctype.data() + u : nullptr;
                st.q = c.q.data() + u;
                st.logF = v.logF ? c.plog[static_cast<size_t>(p)] : 0;
                // Each panel starts from scale 1 and location 0. st is shared by the loop, so
                // without this reset a panel would start from its predecessor's result.
                st.s = 1;
                st.hh = 0;
                if (int32_t rc = xt_re_adapt_panel(c.quad, c.a.data(), c.om.data(), &st)) return rc;
                // The pair is written to every row of the panel, although reading it back uses
                // only the first row.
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
    // Null scale and location select the ordinary rule. Flooring is off, so a panel whose
    // likelihood underflows comes back missing instead of being set to a tiny value.
    if (int32_t rc = xt_re_sum(c, beta.data(), todo != 0, false, adapt ? scale.data() : nullptr,
                               adapt ? loc.data() : nullptr, &pll, &total, g.data(), H.data(), k))
        return rc;
    double run = 0;
    for (int64_t p = 0; p < np; ++p) {
        const int64_t r0 = c.pbeg[static_cast<size_t>(p)], r1 = c.pbeg[static_cast<size_t>(p) + 1];
        const double v2 = pll[static_cast<size_t>(p)];
        // Each panel's last row gets the running total and its other rows 0. Two panels of two
        // rows with values -3 and -2 give 0, -3, 0, -5. Once one panel is missing, the total stays
        // missing from there on.
        run = run < MV_SYS && v2 < MV_SYS ? run + v2 : MV_SYS;
        for (int64_t r = r0; r < r1 - 1; ++r) xre_set(lnf, first + r, 0);
        xre_set(lnf, first + r1 - 1, run);
    }
    // Infinities and NaN are turned into the system missing value before they reach a stored
    // matrix.
    auto clean = [](double x) { return std::isfinite(x) && x < MV_SYS ? x : MV_SYS; };
    for (size_t i = 0; i < K; ++i) {
        g[i] = clean(g[i]);
        // The sum fills only the upper triangle, so each element is cleaned there and then
        // mirrored below the diagonal.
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
    // Rows and columns both take the names of b, so the matrix lines up with the coefficients by
    // name; if that fails it is dropped.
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

// Fits the model from the starting vector in b() and posts the estimates. The order is parse,
// gather, starting values, maximise, variance, post. Without a varlist nothing is fitted and the
// call ends at the leftover check.
int32_t xt_renorm_run(tok_cursor* cur, syn_block* b, int32_t& var_mark)
{
    res_r_clear();
    if (int32_t rc = xre_parse_varlist(cur, b)) return rc;
    if (int32_t rc = syn_opt_level(b, 1)) return rc;
    if (!b->has_vl || b->vl_n < 1) return syn_opts_leftover(b);
    int32_t esample = 0;
    if (int32_t rc = est_esample_var(&esample, var_mark)) return rc;
    ml_settings st;
    st.log = 1;
    if (int32_t rc = ml_parse_maxopts(cur, b, &st, 4, 3, 4, 2, 2, 3)) return rc;
    xre_vars v;
    v.ivar = xre_var(b, "i", 1);
    v.wvar = xre_var(b, "w", 1);
    char bname[160] = "";
    syn_opt_string(b, "b", 1, bname, sizeof bname);
    xt_re_ctx c;
    // The default here is 8 points, while the other commands use 12.
    c.quad = syn_opt_int(b, "quad", 4, 8);
    double ll0 = 0;
    c.ll0_given = syn_opt_reals(b, "ll_0", 3, &ll0, 1, 0) == 1;
    c.ll_0 = ll0;
    syn_opt_onoff(b, "display", 4, 1);
    c.constant = syn_opt_onoff(b, "constant", 3, 1) == 1;
    const xre_family_opts fam = xre_families(b, true, true);
    const bool refine = syn_opt_onoff(b, "refine", 6, 1) == 1;
    if (fam.count == 1 && fam.code == XT_INTREG) v.cvar = xre_var(b, "cvar", 4);
    if (int32_t rc = syn_opts_leftover(b)) return rc;
    if (fam.count == 0) return 197;
    if (fam.count > 1) return 198;
    c.family = fam.code;
    if (!v.ivar || !v.wvar || (c.family == XT_INTREG && !v.cvar)) return 101;
    if (!bname[0]) return 110;
    v.ndep = c.family == XT_INTREG ? 2 : 1;
    v.offset = st.offset;
    // Errors from here on go through this helper, so that the abort call is made and the code is
    // passed through est_nobs_rc before it is returned.
    auto fail = [&](int32_t rc) {
        err_est_abort(false, false);
        return est_nobs_rc(rc, false);
    };
    if (int32_t rc = fv_check_depvar(fvl::fv_varlist_table(b), 1, nullptr, v.ndep)) return fail(rc);
    if (int32_t rc = fvl::fv_varlist_expand(b, -1, 0, 0)) return fail(rc);
    const int32_t ncols = fvl::fv_varlist_count(b);
    c.K = ncols - v.ndep;
    if (c.K < 0) return fail(err_rc(102));
    c.m = c.K + (c.constant ? 1 : 0);
    // Linear and interval regression estimate a residual variance next to that of the panels; the
    // other families have only the latter. Probit with 3 regressors and a constant has m = 4 and 5
    // parameters in all.
    const int32_t nvar = c.family == XT_REGRESS || c.family == XT_INTREG ? 2 : 1;
    c.nparm = c.m + nvar;
    int64_t first, last;
    xre_range(b, &first, &last);
    const int64_t N = std::max<int64_t>(0, last - first + 1);
    if (N < c.m) return fail(err_rc(N == 0 ? 2000 : 2001));
    // Linear regression has a closed form and uses no points, so the limits on their number do not
    // apply to it.
    if (c.family != XT_REGRESS)
        if (int32_t rc = xre_check_quad(c.quad)) return fail(rc);
    xre_mark(esample, first, last);
    if (int32_t rc = xre_gather(b, c, v, first, last)) return fail(rc);
    if (c.family != XT_REGRESS)
        if (int32_t rc = xt_gauss_hermite(c.quad, c.a, c.om)) return fail(rc);
    err_est_abort(false, false);
    st.nparm = c.nparm;
    st.k = c.K;
    st.model = 23;
    st.constant = static_cast<uint8_t>(c.constant);
    st.N = static_cast<int32_t>(N);
    if (c.nparm > matsize) return fail(err_rc(908));
    mat_handle h;
    const int32_t saved_kind = mat_cur_kind;
    // The lookup depends on this global, so it is switched to plain matrices for one call and
    // restored at once.
    mat_cur_kind = OBJ_MATRIX;
    mat_lookup(bname, &h);
    mat_cur_kind = saved_kind;
    // b() must already include the variance parameters, so its width is compared with nparm and
    // not with the number of coefficients.
    if (!h.data || h.rows != 1 || h.cols != c.nparm) return fail(err_rc(198));
    // The maximiser's arrays are laid out with matsize as row stride, larger than the k parameters
    // in use; the k x k block is packed out of H after the fit.
    const auto ms = static_cast<size_t>(matsize);
    std::vector<double> bv(ms, 0), g(ms, 0), H(ms * ms, 0);
    mat_copy_out(&h, bv.data());
    xt_re_linpred(c, bv.data());
    c.xb_stale = false;
    // Replaces only the variance element of the starting vector and keeps the coefficients. It
    // needs the linear predictor computed just above, and is limited to the families with a single
    // variance parameter.
    if (refine && c.family != XT_REGRESS && c.family != XT_INTREG) {
        double rho = 0;
        if (int32_t rc = xt_rho_start(c, st.log != 0, st.crittype, &rho)) return fail(rc);
        bv[static_cast<size_t>(c.m)] = std::log(rho / (1 - rho));
    }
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
        // The evaluator's value is the negative log likelihood, hence the sign change. A missing
        // value is passed on as it is, since negating it would produce an ordinary-looking number.
        st.ll = f < MV_SYS ? -f : MV_SYS;
    }
    // The record is a local variable, while st is saved with the estimates below; clearing the
    // pointer keeps that saved copy from referring to memory that is gone.
    st.extra = nullptr;
    // Only a note: results are still posted, and st.stop goes along with them.
    if (st.stop == 3) {
        out_level_scope lv(OUT_TEXT);
        out_text("convergence not achieved\n");
    }
    std::vector<double> coef(bv.begin(), bv.begin() + k), V = ml_top_block(H.data(), k, ms);
    ms_stripe* s = ml_post_b_V(coef.data(), V.data(), k);
    if (!s) return fail(950);
    // Names must follow the order of b: regressors after the outcome columns, the constant, then
    // the variance parameters appended below.
    if (fvl::fv_varlist_to_stripe(b, s, nullptr, v.ndep, ncols, c.constant, 1)) return fail(950);
    static const char* const one[] = {"_atanrho"};
    static const char* const two[] = {"_lnsigu", "_lnsige"};
    for (int32_t i = 0; i < nvar; ++i)
        if (ms_append(s, "", 0, "", nvar == 1 ? one[0] : two[i])) return fail(950);
    if (ms_finish(s)) return fail(950);
    ms_set_state(s, 2);
    double W = MV_SYS;
    int32_t rank = 0;
    // The count passed is c.K, so the constant and the variance parameters after it are not among
    // the coefficients counted for the test.
    ml_wald(V, k, coef, c.K, &W, &rank);
    if (int32_t rc = ml_post_results(!c.ll0_given, st.N, rank, -1, st.offset, st.stop,
                                     c.ll0_given ? c.ll_0 : MV_SYS, st.ll, W))
        return fail(rc);
    // Posted only when the last evaluation had to floor some panels, so its absence means there
    // were none.
    if (c.ncd != 0)
        if (int32_t rc = res_e_post_scalar("N_cd", RES_ORDINARY, c.ncd)) return fail(rc);
    if (int32_t rc = res_e_post_macro("crittype", st.crittype, 98)) return fail(rc);
    if (int32_t rc = res_e_post_macro("properties", "b V", RES_ORDINARY)) return fail(rc);
    // Indexed by the family code, with slot 0 blank because the codes start at 1; the order has to
    // follow xt_family.
    static const char* const cmds[] = {"", "xtprobit", "xtlogit", "xtclog", "xtpoiss", "xtreg", "xtintreg"};
    const std::string dep = ml_var_name(fvl::fv_varlist_varindex(b, 0));
    if (int32_t rc = stat_post_cmd_depvar(cmds[c.family], dep.c_str())) return fail(rc);
    // The previous saved record of this name is freed before the new one is created under it.
    obj_free(obj_find_plain("probit", RES_K_EST));
    if (!obj_new_copy_attr("probit", RES_K_EST, k, 3, -1, &st, sizeof st)) return fail(950);
    est_set_type(23, stat_fvts_flag(dep.c_str()) != 0);
    return break_flag;
}
