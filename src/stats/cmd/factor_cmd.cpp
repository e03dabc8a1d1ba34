/*
 * Fits a factor analysis, or shows the last one again when no varlist is given. The sample's
 * moments go into the work area ws, analysed_matrix copies the variables with variance into R, and
 * the fit is then done by maximum likelihood or from eigenvectors. Later steps overwrite ws, so R
 * is the copy they reload from. Results such as Psi, Ld and Ev are stored as matrices under
 * EST_KIND, which cmd_factor_cmd8 makes the current kind for the whole run. The record stored at
 * the end is what a later redisplay starts from.
 */
#include "stats/cmd/factor_cmd.h"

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
#include "core/results.h"
#include "core/settings.h"
#include "data/dataset.h"
#include "interp/exec/cmd_ctx.h"
#include "interp/expr/est_results.h"
#include "interp/syntax/obs_values.h"
#include "interp/syntax/options.h"
#include "interp/syntax/syn_cmd_spec.h"
#include "interp/syntax/syntax.h"
#include "matrix/est/est_book.h"
#include "matrix/fv/fv_varlist.h"
#include "matrix/mat/mat_sweep.h"
#include "matrix/matrix.h"
#include "numeric/eigen.h"
#include "stats/cmd/ml_options_cmd.h"
#include "stats/cmd/sample_cols.h"
#include "stats/likelihood/ml_max_options.h"
#include "stats/moments.h"
#include "stats/sample.h"
#include "stats/multivariate/mv_factor.h"
#include "stats/stats_common.h"

namespace {

constexpr int32_t EST_KIND = 5;
// fit sets this type code after storing its record, and redisplay requires it before trusting that
// the record belongs to the current results.
constexpr int32_t FACTOR_TYPE = 7;

struct fac_opts {
    uint32_t method = MV_FAC_PF;
    int32_t factors = 0;
    bool factors_given = false;
    // Below the smallest limit that fit accepts, so -1 means that the option was not given.
    double mineigen = -1;
    // With -1 the iterated method runs until it converges; 0 or more is a fixed number of further
    // passes.
    int32_t citerate = -1;
    bool constant = true, covariance = false, means = false, format = true, random = false, notable = false;
    int32_t protect = 0;
    ml_settings ml;
};

const char* var_name(int32_t v) { return ds_nam + static_cast<size_t>(v - 1) * DS_NAME_SIZE; }

// Rows are matsize apart, however few variables are in use, so the p x p block is not contiguous
// in memory.
double& ws_at(std::vector<double>& ws, int32_t i, int32_t j) { return ws[static_cast<size_t>(i) * matsize + j]; }

// r(lambda#) and their numbered results, as the eigenvalue table posts them.
void post_lambdas(const mv_factor_spec& rec)
{
    std::vector<double> ev(static_cast<size_t>(rec.p), MV_SYS);
    // The eigenvalues are read back from the stored matrix Ev, so that has to be in place before
    // this is called; without it nothing is posted.
    if (mat_get_vec("Ev", ev.data())) return;
    // At most 13 are posted, stopping at the first missing one; lambda1 goes to numbered slot 7
    // and lambda13 to slot 19.
    for (int32_t i = 0; i < rec.p && i < 13 && !mv_is_missing(ev[static_cast<size_t>(i)]); ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "lambda%d", i + 1);
        res_r_post_scalar(name, RES_ORDINARY, ev[static_cast<size_t>(i)]);
        res_legacy_slots[i + 7] = ev[static_cast<size_t>(i)];
    }
}

int32_t store_record(const mv_factor_spec& rec)
{
    // The record is copied byte by byte into a zeroed buffer of fixed size, so bytes past the
    // struct are 0. mv_factor_spec must therefore remain plain data without pointers it owns, and
    // fit in MV_FACTOR_RECORD_BYTES.
    alignas(8) unsigned char bytes[MV_FACTOR_RECORD_BYTES] = {};
    std::memcpy(bytes, &rec, sizeof rec);
    // The earlier record is removed first so that a single object has this name.
    obj_free(obj_find_plain("factor", EST_KIND));
    if (!obj_new_copy_attr("factor", EST_KIND, 0, static_cast<int16_t>(rec.p), 8, bytes, MV_FACTOR_RECORD_BYTES))
        return 950;
    return 0;
}

int32_t show(const mv_factor_spec& rec, const ml_settings* ml, bool by_first)
{
    if (int32_t rc = mv_factor_eigen_table(&rec)) return rc;
    // The likelihood-ratio tests need both the ML method and its settings; a null ml leaves them
    // out and the two tables still appear.
    if (rec.method == MV_FAC_ML && ml)
        if (int32_t rc = mv_factor_lr_tests(&rec, ml, false)) return rc;
    return mv_factor_loadings_table(&rec, 0, by_first);
}

int32_t redisplay(syn_block* b, bool by_first)
{
    if (int32_t rc = syn_opts_leftover(b)) return rc;
    mv_factor_spec rec;
    // Both conditions must hold: the current results come from this command, and the record can be
    // read. Otherwise the answer is 301.
    if (est_type_code() != FACTOR_TYPE || !obj_fetch("factor", EST_KIND, nullptr, &rec, sizeof rec))
        return err_rc(301);
    {
        out_level_scope lv(OUT_TEXT);
        out_textf("(obs=%d)\n", rec.N);
    }
    ml_settings ml;
    // The ML settings are optional here; for other methods show ignores them.
    const bool have_ml = obj_fetch("facml", EST_KIND, nullptr, &ml, sizeof ml) != nullptr;
    return show(rec, have_ml ? &ml : nullptr, by_first);
}

int32_t parse_options(syn_block* b, int32_t p, fac_opts* o)
{
    static const struct {
        const char* name;
        int min;
        uint32_t method;
    } methods[] = {{"pf", 2, MV_FAC_PF}, {"ml", 2, MV_FAC_ML}, {"ipf", 2, MV_FAC_IPF}, {"pc", 2, MV_FAC_PC},
                   {"pcf", 3, MV_FAC_PCF}};
    // The first match in table order wins and ends the search. If pf and ml are both typed, pf is
    // taken and ml remains unread for syn_opts_leftover.
    for (const auto& m : methods)
        if (syn_opt_onoff(b, m.name, m.min, 0) == 1) {
            o->method = m.method;
            break;
        }
    o->factors = syn_opt_int(b, "factors", 2, p);
    // Taken at once, because the next option read changes last_found. Without the option the
    // number of factors is p.
    o->factors_given = b->last_found != 0;
    if (int32_t rc = syn_check_range("factors", o->factors, 1, p)) return rc;
    double me = 0;
    if (syn_opt_reals(b, "mineigen", 4, &me, 1, 0) == 1) o->mineigen = me;
    o->citerate = syn_opt_int(b, "citerate", 3, -1);
    // The default -1 has to pass this test, since it marks an option that was not given.
    if (o->citerate < -1) {
        out_level_scope lv(OUT_ERROR);
        out_text("ipfiterate() must be nonnegative\n");
        return 198;
    }
    o->constant = syn_opt_onoff(b, "constant", 3, 1) != 0;
    o->covariance = syn_opt_onoff(b, "covariance", 3, 0) == 1;
    o->means = syn_opt_onoff(b, "means", 2, 0) == 1;
    o->format = syn_opt_onoff(b, "format", 1, 1) != 0;
    o->protect = syn_opt_int(b, "protect", 2, 0);
    o->random = syn_opt_onoff(b, "random", 1, 0) == 1;
    o->ml.log = 1;
    if (int32_t rc = ml_parse_maxopts(nullptr, b, &o->ml, 4, 3, 4, 2, 2, 0)) return rc;
    o->notable = syn_opt_onoff(b, "notableout", 10, 0) == 1;
    return syn_opts_leftover(b);
}

// The eigen-decomposition of the p x p block of ws, in place: eigenvalues
// decreasing into lam, eigenvectors as the columns of ws.
int32_t eigen(std::vector<double>& ws, int32_t p, std::vector<double>& lam)
{
    lam.assign(static_cast<size_t>(p), 0);
    return num_symeigen(p, ws.data(), lam.data());
}

// The analysed matrix of the variables with variance (the others are
// dropped with a note) into R, its means and standard deviations; all
// three and the names are kept among the estimation results.
int32_t analysed_matrix(syn_block* b, std::vector<double>& ws, int32_t p0, bool covariance, std::vector<double>& R, int32_t* p_out)
{
    std::vector<int32_t> keep;
    // Variables sit at positions 1 to p0 of the work area, with row 0 kept for the count and the
    // means. keep holds those positions, so the varlist index is one less.
    for (int32_t i = 1; i <= p0; ++i) {
        if (ws_at(ws, i, i) == 0) {
            out_level_scope lv(OUT_TEXT);
            out_textf("note:  %s dropped because of zero variance\n", var_name(b->vl_vr[i - 1]));
        } else {
            keep.push_back(i);
        }
    }
    if (keep.empty()) {
        out_level_scope lv(OUT_ERROR);
        out_text("all variables dropped because of zero variance\n");
        return 498;
    }
    const auto p = static_cast<int32_t>(keep.size());
    *p_out = p;
    R.assign(static_cast<size_t>(p) * p, 0);
    std::vector<double> mean(static_cast<size_t>(p)), sd(static_cast<size_t>(p));
    // The names are kept in slots of 129 bytes, one per retained variable and in the order of R.
    std::vector<char> names(static_cast<size_t>(p) * 129, 0);
    for (int32_t a = 0; a < p; ++a) {
        const int32_t i = keep[static_cast<size_t>(a)];
        mean[static_cast<size_t>(a)] = ws_at(ws, 0, i);
        sd[static_cast<size_t>(a)] = ws_at(ws, i, i);
        std::snprintf(names.data() + static_cast<size_t>(a) * 129, 129, "%s", var_name(b->vl_vr[i - 1]));
        for (int32_t c = 0; c < p; ++c) {
            const int32_t j = keep[static_cast<size_t>(c)];
            double v = ws_at(ws, i, j);
            // The work area has standard deviations on its diagonal, so a correlation matrix needs
            // its ones put in here. For a covariance analysis the diagonal is taken as it stands.
            if (a == c && !covariance) v = 1;
            R[static_cast<size_t>(a) * p + c] = v;
        }
    }
    // Names, means and matrix are stored for the retained variables alone, so later tables agree
    // with R and not with the typed varlist.
    obj_free(obj_find_plain("Nam", EST_KIND));
    if (!obj_new_copy_attr("Nam", EST_KIND, 0, static_cast<int16_t>(p), 9, names.data(), static_cast<int64_t>(names.size())))
        return err_est_abort(false, false);
    mat_store_rowvec("Mean", mean.data(), 0, p - 1);
    if (!covariance) mat_store_rowvec("SD", sd.data(), 0, p - 1);
    mat_store_block("Co", MAT_SYMMETRIC, R.data(), p, 0, p - 1, 0, p - 1);
    return 0;
}

// The analysed matrix into the work area, with 1 - psi on its diagonal
// when diag.
void load_analysed(std::vector<double>& ws, const std::vector<double>& R, int32_t p, const std::vector<double>& psi, bool diag)
{
    // Variables now start at position 0, unlike in the moments that ws held before, and those
    // moments are lost. With diag, a uniqueness of 0.3 puts the communality 0.7 on the diagonal.
    std::fill(ws.begin(), ws.end(), 0);
    for (int32_t i = 0; i < p; ++i)
        for (int32_t j = 0; j < p; ++j) ws_at(ws, i, j) = R[static_cast<size_t>(i) * p + j];
    if (diag)
        for (int32_t i = 0; i < p; ++i) ws_at(ws, i, i) = 1 - psi[static_cast<size_t>(i)];
}

// The starting uniquenesses: one less the squared multiple correlations,
// from the inverse of the analysed matrix (nudged when it is singular).
int32_t initial_psi(const fac_opts& o, std::vector<double>& ws, const std::vector<double>& R, int32_t p, std::vector<double>& psi)
{
    load_analysed(ws, R, p, psi, false);
    if (int32_t rc = mat_sweep_inv(ws.data(), 0, p - 1, -1)) return rc;
    bool zero = false;
    for (int32_t i = 0; i < p; ++i) {
        const double d = ws_at(ws, i, i);
        // The diagonal of the inverse is 1 / (1 - R squared), so its reciprocal is the uniqueness.
        // For two variables correlated 0.6 it is 1 / 0.64 = 1.5625, giving psi 0.64. A diagonal of
        // 0 marks a variable that the sweep left out as collinear.
        psi[static_cast<size_t>(i)] = d == 0 ? 0 : 1 / d;
        zero = zero || d == 0;
    }
    if (zero) {
        // Maximum likelihood stops on collinear variables; the other methods print a note and go
        // on with a nudged matrix.
        if (o.method == MV_FAC_ML) {
            out_level_scope lv(OUT_ERROR);
            out_text("collinear variables specified\n");
            return 459;
        }
        {
            out_level_scope lv(OUT_TEXT);
            out_text("(collinear variables specified)\n");
        }
        // The sweep has overwritten ws, so the matrix is loaded again before the nudge. Just the
        // variables marked above get 1e-5 added to their diagonal.
        load_analysed(ws, R, p, psi, false);
        for (int32_t i = 0; i < p; ++i)
            if (psi[static_cast<size_t>(i)] == 0) ws_at(ws, i, i) += 1e-5;
        if (int32_t rc = mat_sweep_inv(ws.data(), 0, p - 1, -1)) return rc;
        for (int32_t i = 0; i < p; ++i) {
            const double d = ws_at(ws, i, i);
            // After the nudge a diagonal above 100, a uniqueness under 0.01, is treated as no
            // uniqueness at all: 125 would mean 0.008 and becomes 0.
            psi[static_cast<size_t>(i)] = d > 100 || d == 0 ? 0 : 1 / d;
        }
    }
    mat_store_rowvec("Psi", psi.data(), 0, p - 1);
    mat_store_rowvec("Psibest", psi.data(), 0, p - 1);
    return 0;
}

// The maximum-likelihood fit and its tables.
int32_t fit_ml(cmd_ctx& ctx, syn_block* b, fac_opts& o, mv_factor_spec& rec, int32_t factors)
{
    ml_settings& ml = o.ml;
    // The number of factors has to be in the record before the fit, which receives it through rec.
    rec.k_f = factors;
    rec.rot_cols = 0;
    // The number of observations in the range, clipped to the data: in 5/20 gives 16, or 11 if the
    // data end at 15. The if condition plays no part in it.
    const int64_t n_range = static_cast<int64_t>(std::min<int64_t>(b->in_last, ds_N)) - std::max(1, b->in_first) + 1;
    bool multiple = false;
    int32_t rc = mv_factor_ml(&rec, &ml, n_range, o.random, &multiple);
    // Positive codes go back unchanged; a negative one is reported as 430.
    if (rc) return rc > 0 ? rc : 430;
    if (!o.notable) {
        if (int32_t trc = mv_factor_eigen_table(&rec)) return trc;
        if (int32_t trc = mv_factor_lr_tests(&rec, &ml, false)) return trc;
        if (int32_t trc = mv_factor_loadings_table(&rec, 0, ctx.by.mode == 1)) return trc;
    } else {
        // The eigenvalue table normally posts these results, so they are posted by hand when no
        // table is shown.
        post_lambdas(rec);
        if (int32_t trc = mv_factor_lr_tests(&rec, &ml, true)) return trc;
    }
    res_r_post_scalar("ll_0", RES_ORDINARY, rec.ll_0);
    res_r_post_scalar("ll", RES_ORDINARY, ml.ll);
    if (o.protect > 0) res_r_post_scalar("protect_multiple", RES_ORDINARY, multiple ? 1 : 0);
    return 0;
}

// The principal-factor, iterated principal-factor and principal-component
// fits: loadings from the eigenvectors of the analysed matrix with the
// current communalities, and their tables.
int32_t fit_principal(cmd_ctx& ctx, const fac_opts& o, mv_factor_spec& rec, std::vector<double>& ws, const std::vector<double>& R,
                      int32_t p, std::vector<double>& psi, bool smc, int32_t factors)
{
    std::vector<double> lam;
    int32_t iter = 0;
    int32_t k = 0;
    for (;;) {
        // Each pass starts again from R, because the decomposition replaces ws by eigenvectors;
        // the current psi enters through the diagonal.
        load_analysed(ws, R, p, psi, smc);
        if (int32_t rc = eigen(ws, p, lam)) return rc;
        int32_t g = 0;
        while (g < p && lam[static_cast<size_t>(g)] > rec.mineigen) ++g;
        // Eigenvalues come in decreasing order, so g counts those above the limit. With 2.1, 1.2
        // and 0.4, a limit of 1 and 3 factors requested, k is 2.
        k = std::min(factors, g);
        // Principal components keep the plain eigenvectors: they are not scaled and psi is not
        // updated.
        if (o.method == MV_FAC_PC) break;
        for (int32_t j = 0; j < k; ++j) {
            // A loading is the eigenvector entry times the root of its eigenvalue. The root is
            // defined because the k columns passed the limit, which fit keeps positive.
            const double s = std::sqrt(lam[static_cast<size_t>(j)]);
            for (int32_t i = 0; i < p; ++i) ws_at(ws, i, j) *= s;
        }
        double d = 0;
        for (int32_t i = 0; i < p; ++i) {
            double h = 0;
            for (int32_t j = 0; j < k && lam[static_cast<size_t>(j)] >= 0; ++j) h += ws_at(ws, i, j) * ws_at(ws, i, j);
            const double old = psi[static_cast<size_t>(i)];
            // Adds the squared change in communality. An old psi of 0.4 means 0.6; if h is now
            // 0.65, this adds 0.0025 and psi becomes 0.35.
            d += (1 - old - h) * (1 - old - h);
            psi[static_cast<size_t>(i)] = 1 - h;
        }
        mat_store_rowvec("Psi", psi.data(), 0, p - 1);
        if (o.method != MV_FAC_IPF) break;
        // Without a set count the passes go on while the summed change is at least 1e-8. With
        // citerate 2 there are two further passes after the first, three in all; with 0 there is
        // just the first.
        if (!((d >= 1e-8 && o.citerate < 0) || iter < o.citerate)) break;
        // Iterating to convergence may never get there (collinear
        // variables keep the communalities moving): the passes stop at
        // the iteration limit that the maximiser's iterate() defaults to.
        if (o.citerate < 0 && iter >= set_maxiter) {
            out_level_scope lv(OUT_ERROR);
            out_text("convergence not achieved\n");
            // Leaving the loop here is not an error return: the loadings of the last pass are
            // stored and shown.
            break;
        }
        // A communality above 1 makes psi negative; it is raised to 0 before the next pass so that
        // the diagonal never exceeds 1. The values of the final pass are not raised.
        for (double& v : psi) v = std::max(v, 0.0);
        mat_store_rowvec("Psi", psi.data(), 0, p - 1);
        ++iter;
        util_poll_events();
        // A user break returns before Ld, Ev and the record are stored.
        if (break_flag) return 1;
    }
    rec.k_f = k;
    rec.rot_cols = k;
    // The loadings are packed from rows matsize apart into rows of k. At least one column is
    // allocated, but with no factor retained Ld is not stored.
    std::vector<double> L(static_cast<size_t>(p) * std::max(k, 1));
    for (int32_t i = 0; i < p; ++i)
        for (int32_t j = 0; j < k; ++j) L[static_cast<size_t>(i) * k + j] = ws_at(ws, i, j);
    if (k > 0) mat_store_block("Ld", MAT_DENSE, L.data(), k, 0, p - 1, 0, k - 1);
    mat_store_rowvec("Ev", lam.data(), 0, p - 1);
    if (!o.notable) {
        if (int32_t rc = show(rec, nullptr, ctx.by.mode == 1)) return rc;
    } else {
        post_lambdas(rec);
    }
    return 0;
}

int32_t fit(cmd_ctx& ctx, syn_block* b)
{
    const int32_t p0 = b->vl_n;
    if (p0 < 2) return err_rc(102);
    fac_opts o;
    if (int32_t rc = parse_options(b, p0, &o)) return rc;
    if (o.method == MV_FAC_ML && p0 < 3) return err_rc(102);
    // The work area needs one row and column more than there are variables, for the count and the
    // means.
    if (p0 + 1 > matsize) return err_rc(908);
    int32_t marker = 0;
    if (int32_t rc = est_esample_var(&marker, ctx.var_mark)) return rc;
    // The moments are taken over e(sample), marked in its variable.
    est_sample smp;
    if (int32_t rc = est_mark_sample(obs_select_of(b), var_cols_of(b), {.reuse = marker, .work_vars = true}, smp))
        return rc;
    if (fvl::fv_varlist_has_fvops(b))
        if (int32_t rc = est_expand_cols(b, smp, false)) return rc;
    std::vector<double> ws(static_cast<size_t>(matsize) * matsize, 0);
    // The covariance and constant choices take effect for pc only; the other methods analyse
    // correlations with a constant.
    const bool covariance = o.method == MV_FAC_PC && o.covariance;
    const bool constant = o.method == MV_FAC_PC ? o.constant : true;
    if (int32_t rc = stat_moments_corr(smp, ws.data(), o.means, o.format, constant, covariance, true)) return rc;
    // The number of observations sits in the corner of the work area and must be read before
    // load_analysed clears it.
    const double N = ws_at(ws, 0, 0);
    std::vector<double> R;
    int32_t p = 0;
    if (int32_t rc = analysed_matrix(b, ws, p0, covariance, R, &p)) return rc;

    mv_factor_spec rec;
    rec.method = o.method;
    // Weights can make the sum fractional, so it is rounded, not cut off.
    rec.N = static_cast<int32_t>(std::lround(N));
    rec.p = p;
    rec.citerate = o.citerate;
    rec.protect = o.random ? -1 : o.protect;
    rec.covariance = covariance;
    rec.format = o.format;
    rec.constant = constant;
    rec.means = o.means;
    rec.factors_not_given = !o.factors_given;
    rec.mineigen = o.method == MV_FAC_PCF ? 1 : 5e-6;
    // The limit is 1 for pcf and 5e-6 otherwise, and a given value replaces it only from 5e-6
    // upward. That also passes over the -1 of an option not given, and keeps the limit above zero.
    if (o.mineigen >= 5e-6) rec.mineigen = o.mineigen;
    // Variables may have been dropped since the option was checked against p0, so the request is
    // cut to p: 5 factors of 5 variables become 4 if one is constant.
    const int32_t factors = std::min(o.factors, p);

    std::vector<double> psi(static_cast<size_t>(p), 0);
    // The pc and pcf methods start from ones on the diagonal of a correlation matrix, so they need
    // no starting uniquenesses.
    const bool smc = o.method == MV_FAC_PF || o.method == MV_FAC_ML || o.method == MV_FAC_IPF;
    if (smc)
        if (int32_t rc = initial_psi(o, ws, R, p, psi)) return rc;

    if (o.method == MV_FAC_ML) {
        if (int32_t rc = fit_ml(ctx, b, o, rec, factors)) return rc;
    } else {
        if (int32_t rc = fit_principal(ctx, o, rec, ws, R, p, psi, smc, factors)) return rc;
    }
    // The record is stored before the type is set, so results are not marked as a factor analysis
    // unless redisplay can find their record.
    if (int32_t rc = store_record(rec)) return err_est_abort(false, false);
    est_set_type(FACTOR_TYPE, false);
    res_r_post_scalar("N", RES_ORDINARY, rec.N);
    res_r_post_scalar("k_f", RES_ORDINARY, rec.k_f);
    res_legacy_slots[1] = rec.N;
    res_legacy_slots[2] = rec.k_f;
    return 0;
}

}  // namespace

int32_t cmd_factor_cmd8(cmd_ctx& ctx)
{
    // The analysis keeps its matrices among the estimation results, apart
    // from the user's own matrices.
    struct fac_kind_scope {
        // The destructor puts the previous kind back on every return below, including the early
        // ones.
        int32_t saved = mat_cur_kind;
        fac_kind_scope() { mat_cur_kind = EST_KIND; }
        ~fac_kind_scope() { mat_cur_kind = saved; }
    } kind_scope;
    syn_block* b = &ctx.syn;
    stat_clear_rresults();
    static constexpr syn_cmd_spec spec{
        .tsops = 3,
        .factor_vars = 3,
        .weights = SYN_OPTIONAL,
        .by = SYN_OPTIONAL,
        .options = SYN_OPTIONAL,
        .weight_kinds = SYN_WT_A | SYN_WT_F | SYN_WT_I,
    };
    if (int32_t rc = syn_parse_as(&ctx.cur, b, spec)) return rc;
    syn_opts_reset(b);
    // Showing old results makes no sense group by group, so by without a varlist is refused with
    // 190.
    if (!b->has_vl) {
        if (ctx.by.mode) return err_rc(190);
        return redisplay(b, false);
    }
    syn_weight_default(b, SYN_WT_A, 1);
    return est_nobs_rc(fit(ctx, b), ctx.by.mode != 0);
}
