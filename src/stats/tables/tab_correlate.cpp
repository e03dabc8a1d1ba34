/*
 * Fills a square work array with covariances, from the data or from the variance of the last
 * estimates, prints its lower triangle and posts the results. stat_correlate owns the array and
 * runs the steps in a fixed order: fill, square roots on the diagonal, corr_display, corr_post.
 * The order matters because corr_display itself turns covariances into correlations, and corr_post
 * stores what it left behind. Data columns use indexes from 1 and estimates from 0, so later steps
 * work from the first index in corr_table. Until corr_post mirrors it, only the lower triangle
 * holds finished values.
 */
#include "stats/tables/tab_correlate.h"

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
#include "core/utf8.h"
#include "data/dataset.h"
#include "interp/expr/est_results.h"
#include "interp/syntax/obs_values.h"
#include "interp/syntax/syntax.h"
#include "interp/syntax/tsops.h"
#include "interp/syntax/varlist.h"
#include "matrix/accum/acc_slices.h"
#include "matrix/est/est_book.h"
#include "matrix/matrix.h"
#include "matrix/stripes/stripes.h"
#include "stats/moments.h"
#include "stats/regress/reg_fit.h"
#include "stats/sample.h"
#include "stats/stats_common.h"

namespace {

// The centred cross-products of the varlist over its sample into the
// matsize-strided work array (indexes 1..k), with the "(obs=" note; N in
// *N. The means table goes through the moment routine.
int32_t corr_centred_moments(const obs_select& sel, const var_cols& cols, const stat_corr_opts& o, double* ws,
                             double* N)
{
    // The caller divides by N - 1 whichever route ran, so this one too must leave centred
    // cross-products in ws, with N in ws[0].
    if (o.means) {
        stat_moments_req req;
        stat_moments_init(&req);
        req.show_obs = 1;
        req.deviations = 1;
        req.summary = 1;
        req.use_formats = o.format;
        est_sample smp;
        if (int32_t rc = stat_moments_mark(sel, cols, &req, 0, smp)) return rc;
        if (int32_t rc = stat_moments_run(smp, &req, ws)) return rc;
        *N = ws[0];
        return 0;
    }
    const bool weighted = sel.has_weight() && sel.wt_kind != 0;
    est_sample smp;
    if (int32_t rc = est_mark_sample(sel, cols, {.work_vars = weighted}, smp)) return rc;
    acc_sample d;
    acc_sample_init(d, cols, sel.first, sel.last, smp.marker, smp.weight_var(), sel.wt_kind);
    acc_sums su;
    if (int32_t rc = acc_pass_sums(d, su)) return rc;
    // Analytic weights count as observations: their scale cancels in the
    // moments divided by their total, so only N changes.
    double W = su.W;
    const bool aw = weighted && sel.wt_kind == SYN_WT_A;
    if (aw && stat_output_shown()) {
        out_set_level(OUT_TEXT);
        out_text("(sum of wgt is ");
        out_text(fmt_num("%12.4e", W));
        out_text(")\n");
    }
    // Under analytic weights N is the number of observations, otherwise the total weight. Three
    // observations weighing 2, 2 and 4 have W = 8 but N = 3.
    const double Nn = aw ? static_cast<double>(su.n) : W;
    // N - 1 is the later divisor, so a count above 0 but not above 1 is error 2001; a count of 0
    // goes to stat_no_obs.
    if (!(Nn > 1)) return Nn > 0 ? err_rc(2001) : stat_no_obs();
    // The count is cast to int for the note below, so it must fit.
    if (Nn > 2147483647.0) return err_rc(1400);
    // The means come from the first pass and have to be in place before acc_pass_cross, which
    // forms its products about d.centre.
    d.centre.resize(static_cast<size_t>(d.K));
    for (int32_t j = 0; j < d.K; ++j) d.centre[static_cast<size_t>(j)] = su.S[static_cast<size_t>(j)] / W;
    std::vector<double> C;
    if (int32_t rc = acc_pass_cross(d, C)) return rc;
    // Brings analytic weights to a sum of N: in the example of 2, 2 and 4 each product is
    // multiplied by 3 / 8.
    const double scale = aw ? Nn / W : 1;
    for (int32_t i = 0; i < d.K; ++i)
        for (int32_t j = 0; j < d.K; ++j)
            ws[static_cast<int64_t>(i + 1) * matsize + j + 1] = C[static_cast<size_t>(i) * d.K + j] * scale;
    ws[0] = Nn;
    if (stat_output_shown()) {
        out_set_level(OUT_TEXT);
        out_text("(obs=");
        char buf[32];
        out_text(str_rjust_int_commas(buf, 0, static_cast<int>(Nn)));
        out_text(")\n");
    }
    return 0;
}

// eq stays empty for columns from the data; corr_from_vce fills it from the stripe.
struct corr_col_name {
    std::string op, name, eq;
};

// The table being made: the work matrix (row and column 0 hold the count
// from the data), its first index, its size and the columns' names.
struct corr_table {
    double* ws = nullptr;
    int32_t first = 1, k = 0;
    // Indexed from 0 even when the matrix starts at 1, so matrix column c has its names at c -
    // first.
    std::vector<corr_col_name> cols;
    bool ops = false;  // some column carries a time-series operator
};

// The moments of the data: string variables dropped with a note (the
// columns kept, as varlist elements, into kept), the covariances by N - 1,
// and the columns' names.
int32_t corr_from_data(const obs_select& sel, const var_cols& cols, const stat_corr_opts& o, corr_table& tab,
                       std::vector<int32_t>& kept)
{
    double* ws = tab.ws;
    auto at = [&](int32_t i, int32_t j) -> double& { return ws[static_cast<int64_t>(i) * matsize + j]; };
    // String variables are left out with a note.
    std::vector<int32_t> var;
    std::vector<syn_vl_rec> ops;
    kept.clear();
    for (int32_t e = 0; e < cols.n; ++e) {
        const bool operated = var_col_operated(cols, e);
        // For a column with an operator, the type and the name are those of the underlying
        // variable. Variable numbers start at 1, hence v - 1 in the dataset's arrays.
        const int32_t v = operated ? cols.ops[e].var : cols.var[e];
        if (ds_is_string(ds_typ[v - 1])) {
            out_set_level(OUT_TEXT);
            out_textf("(%s ignored because string variable)\n", ds_nam + static_cast<size_t>(v - 1) * DS_NAME_SIZE);
            continue;
        }
        kept.push_back(e);
        var.push_back(cols.var[e]);
        // ops must stay parallel to var, so an element is added for plain columns as well.
        if (cols.ops) ops.push_back(cols.ops[e]);
    }
    // kc borrows the local vectors var and ops and is valid only while they live.
    var_cols kc = cols;
    kc.n = static_cast<int32_t>(kept.size());
    kc.var = var.data();
    kc.ops = cols.ops ? ops.data() : nullptr;
    if (kc.n == 0) return err_rc(102);
    // Index 0 is taken by the count, so a matsize of 400 leaves room for 399 columns.
    if (kc.n > matsize - 1) return err_rc(908);
    double N = 0;
    // On failure N is still posted, as 0, before the code is returned.
    if (int32_t rc = corr_centred_moments(sel, kc, o, ws, &N)) {
        res_legacy_slots[1] = 0;
        res_r_post_scalar("N", RES_ORDINARY, 0);
        return est_nobs_rc(rc, false);
    }
    N = ws[0];
    if (int32_t rc = res_r_post_scalar("N", RES_ORDINARY, N)) return rc;
    res_legacy_slots[1] = N;
    tab.k = kc.n;
    const int32_t k = tab.k;
    // Only the lower triangle is divided. The upper one keeps raw cross-products, which nothing
    // reads before corr_post overwrites them.
    for (int32_t j = 1; j <= k; ++j)
        for (int32_t l = 1; l <= j; ++l) at(j, l) = at(j, l) / (N - 1);
    for (int32_t e = 0; e < k; ++e) {
        const bool operated = var_col_operated(kc, e);
        const int32_t v = operated ? kc.ops[e].var : kc.var[e];
        corr_col_name c;
        c.name = ds_nam + static_cast<size_t>(v - 1) * DS_NAME_SIZE;
        if (operated) {
            c.op = syn_tsop_text(kc.ops[e].op, 0);
            tab.ops = true;
        }
        tab.cols.push_back(c);
    }
    return 0;
}

// The variance of the last estimates, scaled by the model's residual
// variance where the model keeps it unscaled, and its stripe's names.
int32_t corr_from_vce(corr_table& tab)
{
    double* ws = tab.ws;
    auto at = [&](int32_t i, int32_t j) -> double& { return ws[static_cast<int64_t>(i) * matsize + j]; };
    const ms_stripe* s = ms_find("colnames", RES_K_EST_STRIPE);
    if (!s) return err_rc(301);
    if (set_version >= 1100 || ms_has_fvinfo(s)) {
        out_error("correlate's _coef option is deprecated, use estat vce\n");
        return 198;
    }
    const int32_t cls = est_last_class();
    // mat_cur_kind is shared state that selects the kind of matrix looked up. It is put back
    // before lrc is tested, so that the error return does not leave it changed.
    mat_cur_kind = RES_K_EST;
    mat_handle v;
    mat_lookup("VCE", &v);
    const int32_t lrc = v.object ? mat_load_ws("VCE", ws) : 1;
    mat_cur_kind = OBJ_MATRIX;
    if (lrc) return err_rc(908);
    tab.first = 0;
    // k is the last index here, not a count; it becomes a count only at the end.
    int32_t k = v.rows - 1;
    reg_fit f;
    const bool have = reg_fit_load(&f);
    // The class decides the scaling: the first group is used as stored, classes 1, 2 and 10 are
    // multiplied by the residual variance, and other classes end in error 301. Without a loaded
    // fit the multiplier is 1.
    switch (cls) {
    case 3: case 4: case 6: case 7: case 9: case 11: break;
    case 1: case 8:
        // A constant in the last place with zero variance is dropped, since no correlation can be
        // formed with it.
        if (have && f.hascons && at(k, k) == 0) --k;
        if (cls == 1)
            for (int32_t i = 0; i <= k; ++i)
                for (int32_t j = 0; j <= k; ++j) at(i, j) *= have ? f.mse : 1;
        break;
    case 2: case 10:
        for (int32_t i = 0; i <= k; ++i)
            for (int32_t j = 0; j <= k; ++j) at(i, j) *= have ? f.mse : 1;
        break;
    default: return err_rc(301);
    }
    // Runs after the switch, so a dropped constant gets no name and cols matches the final size.
    for (int32_t i = 0; i <= k; ++i) {
        char eq[64] = "", op[64] = "", name[256] = "";
        ms_get_parts(s, i, eq, sizeof eq, op, sizeof op, name, sizeof name);
        corr_col_name c{op, name, eq};
        if (op[0]) tab.ops = true;
        tab.cols.push_back(c);
    }
    tab.k = k + 1;  // columns 0 .. k - 1
    return 0;
}

// The panels of the lower triangle, as many columns as the line holds (all
// with wrap); correlations replace the covariances as they are shown.
int32_t corr_display(const stat_corr_opts& o, corr_table& tab, int32_t last)
{
    double* ws = tab.ws;
    auto at = [&](int32_t i, int32_t j) -> double& { return ws[static_cast<int64_t>(i) * matsize + j]; };
    const int32_t first = tab.first;
    const std::vector<corr_col_name>& cols = tab.cols;
    const bool ops = tab.ops;
    const int32_t ncols = last - first + 1;
    // The panels.
    const int32_t per = o.wrap ? ncols : std::max(1, (set_linesize - 14) / 9);
    const bool eqs = o.coef && !cols.empty() && !cols.front().eq.empty();
    out_newline();
    for (int32_t c0 = first; c0 <= last; c0 += per) {
        const int32_t c1 = std::min(last, c0 + per - 1);
        out_set_level(OUT_TEXT);
        out_spaces(13);
        out_ovtx("{c |}");
        if (eqs) {
            for (int32_t c = c0; c <= c1; ++c) {
                const corr_col_name& n = cols[static_cast<size_t>(c - first)];
                // An equation name is printed at the start of a panel and where it changes. Cut to
                // 8 characters plus the colon, it fits the 9 columns of a cell.
                if (c == c0 || n.eq != cols[static_cast<size_t>(c - first - 1)].eq) {
                    std::string t = std::string(syn_name_abbrev(n.eq.c_str(), 8)) + ":";
                    out_text(t.c_str());
                    out_spaces(9 - static_cast<int>(t.size()));
                } else {
                    out_spaces(9);
                }
            }
            out_newline();
            out_spaces(13);
            out_ovtx("{c |}");
        }
        if (ops) {
            out_space();
            for (int32_t c = c0; c <= c1; ++c) {
                std::string op = cols[static_cast<size_t>(c - first)].op;
                // The final dot is removed here and put back by the format, so that long operators
                // are cut before it: one of 8 or more characters keeps 6.
                if (!op.empty() && op.back() == '.') op.pop_back();
                if (op.empty()) {
                    out_textf("%9s", " ");
                    continue;
                }
                if (op.size() >= 8) op = op.substr(0, 6);
                out_textf("%8s.", op.c_str());
            }
            out_newline();
            out_spaces(13);
            out_ovtx("{c |}");
        }
        for (int32_t c = c0; c <= c1; ++c) out_textf("%9s", syn_name_abbrev(cols[static_cast<size_t>(c - first)].name.c_str(), 8));
        out_newline();
        char rule[64];
        std::snprintf(rule, sizeof rule, "{hline 13}{c +}{hline %d}\n", 9 * (c1 - c0 + 1));
        out_ovtx(rule);
        // Rows start at the panel's first column, because earlier rows have no lower-triangle
        // cells in it. Ten variables at 7 per panel print rows 1 to 10, then columns 8 to 10 with
        // rows 8 to 10.
        for (int32_t r = c0; r <= last; ++r) {
            const corr_col_name& n = cols[static_cast<size_t>(r - first)];
            if (eqs && (r == c0 || n.eq != cols[static_cast<size_t>(r - first - 1)].eq)) {
                out_set_level(OUT_TEXT);
                std::string t = syn_name_abbrev(n.eq.c_str(), 12);
                out_text(t.c_str());
                out_spaces(13 - static_cast<int>(t.size()));
                out_ovtx("{c |}");
                out_newline();
            }
            stat_row_stub_text(n.op + n.name, !n.op.empty());
            out_set_level(OUT_RESULT);
            for (int32_t c = c0; c <= std::min(c1, r); ++c) {
                if (o.covariance) {
                    out_space();
                    out_text(fmt_num("%8.0g", at(r, c)));
                    continue;
                }
                // The diagonal already holds standard deviations, so a covariance of 6 with
                // deviations 2 and 4 becomes 0.75. Later rows and panels divide by the same
                // diagonal, so it must not be set to 1 here. A zero or missing deviation makes the
                // correlation missing.
                const double sr = at(r, r), sc = at(c, c);
                const double p = sr < MV_SYS && sc < MV_SYS ? sr * sc : 0;
                if (r != c) {
                    const double v = p != 0 ? at(r, c) / p : MV_SYS;
                    // Stored as well as printed, since corr_post reads it. Each cell belongs to
                    // one panel only and is therefore divided once.
                    at(r, c) = v;
                    out_text(fmt_num(v < MV_SYS ? "%9.4f" : "%9.0f", v));
                } else {
                    out_text(fmt_num(p != 0 ? "%9.4f" : "%9.0f", p != 0 ? 1.0 : MV_SYS));
                }
            }
            out_newline();
            util_poll_events();
            // Some cells may still be covariances at this point; the nonzero return keeps
            // stat_correlate from posting them.
            if (break_flag) return 1;
        }
        if (c1 < last) out_newline();
    }
    return 0;
}

// The r() results: the first pair's statistics and the matrix C, with its
// stripes when they come from the last estimates.
int32_t corr_post(const stat_corr_opts& o, corr_table& tab, int32_t last)
{
    double* ws = tab.ws;
    auto at = [&](int32_t i, int32_t j) -> double& { return ws[static_cast<int64_t>(i) * matsize + j]; };
    const int32_t first = tab.first;
    const int32_t ncols = last - first + 1;
    // The deviations are no longer needed once the table is printed, so the diagonal becomes 1, or
    // missing where the deviation was zero or missing.
    if (!o.covariance)
        for (int32_t i = first; i <= last; ++i) at(i, i) = at(i, i) != 0 && at(i, i) < MV_SYS ? 1 : MV_SYS;

    // One variable has no second row: its statistics are missing.
    const bool two = ncols >= 2;
    const double off = two ? at(first + 1, first) : MV_SYS;
    if (o.covariance) {
        if (int32_t rc = res_r_post_scalar("cov_12", RES_ORDINARY, off)) return rc;
        if (int32_t rc = res_r_post_scalar("Var_2", RES_ORDINARY, two ? at(first + 1, first + 1) : MV_SYS)) return rc;
        if (int32_t rc = res_r_post_scalar("Var_1", RES_ORDINARY, at(first, first))) return rc;
        res_legacy_slots[3] = at(first, first);
        res_legacy_slots[5] = two ? at(first + 1, first + 1) : MV_SYS;
    } else {
        if (int32_t rc = res_r_post_scalar("rho", RES_ORDINARY, off)) return rc;
        res_legacy_slots[3] = at(first, first) != 0 ? 1 : MV_SYS;
        res_legacy_slots[5] = two && at(first + 1, first + 1) != 0 ? 1 : MV_SYS;
    }
    res_legacy_slots[4] = off;
    // Fills the upper triangle from the finished lower one, replacing its leftover values before
    // the matrix is stored.
    for (int32_t i = first; i <= last; ++i)
        for (int32_t j = first; j < i; ++j) at(j, i) = at(i, j);
    // Switched for the store alone and restored before the result is tested, so a failure does not
    // leave the wrong kind selected.
    mat_cur_kind = RES_K_R_MATRIX;
    const bool stored = mat_store_sym("C", ws, first, last) != nullptr;
    mat_cur_kind = OBJ_MATRIX;
    if (!stored) return 950;
    if (!o.coef) return 0;
    const ms_stripe* s = ms_find("colnames", RES_K_EST_STRIPE);
    // Both the row and the column stripe are copied from the estimates' column names. Taking ncols
    // elements leaves out a constant dropped earlier.
    for (int col = 0; col < 2; ++col) {
        ms_stripe* t = ms_reset("C", RES_K_R_MATRIX, col, ncols);
        if (!t || !s || ms_copy_elems(t, s, 0, ncols, 0) || ms_finish(t)) return 950;
    }
    return 0;
}

}  // namespace

int32_t stat_correlate(const obs_select& sel, const var_cols& cols, const stat_corr_opts& o, std::vector<int32_t>& kept)
{
    // Emptied first, so it remains empty when the matrix comes from the estimates.
    kept.clear();
    std::vector<double> work;
    // The array holds matsize squared doubles, so a large setting can exhaust memory; that is
    // reported as error 909.
    try {
        work.assign(static_cast<size_t>(matsize) * static_cast<size_t>(matsize), 0);
    } catch (const std::bad_alloc&) {
        return err_rc(909);
    }
    corr_table tab;
    tab.ws = work.data();
    auto at = [&](int32_t i, int32_t j) -> double& { return tab.ws[static_cast<int64_t>(i) * matsize + j]; };
    // Must come before the fill, because corr_from_data already posts N.
    stat_clear_rresults();
    if (int32_t rc = o.coef ? corr_from_vce(tab) : corr_from_data(sel, cols, o, tab, kept)) return rc;
    // Index range f .. last.
    const int32_t first = tab.first;
    // Three variables occupy indexes 1 to 3 from the data, but 0 to 2 from the estimates.
    const int32_t last = o.coef ? tab.k - 1 : tab.k;
    // Only the diagonal changes here; corr_display divides the other cells by these deviations. A
    // negative variance has no root and becomes missing.
    if (!o.covariance)
        for (int32_t i = first; i <= last; ++i) at(i, i) = at(i, i) >= 0 ? std::sqrt(at(i, i)) : MV_SYS;
    if (int32_t rc = corr_display(o, tab, last)) return rc;
    return corr_post(o, tab, last);
}
