/*
 * Recomputes a variance matrix as D M D, where D is a symmetric matrix the user names or else the
 * stored e(V), and M comes from the score variables and the survey design. cmd__ROBUST parses the
 * options into an rbst_req, rbst_read_d loads D with its stripe, and rbst_map_columns turns the
 * stripe into column ranges and variable indices in that request. rbst_compute then yields M and
 * fills in the counts, and rbst_post stores the matrices and posts the numbers. The matrix lookups
 * share the global mat_cur_kind, which goes back to OBJ_MATRIX after e(V) is read or written.
 */
#include "stats/cmd/robust_cmd.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/missing.h"
#include "core/output.h"
#include "core/results.h"
#include "data/dataset.h"
#include "interp/exec/cmd_ctx.h"
#include "interp/expr/est_results.h"
#include "interp/syntax/names.h"
#include "interp/syntax/options.h"
#include "interp/syntax/syn_cmd_spec.h"
#include "interp/syntax/syntax.h"
#include "interp/syntax/weights.h"
#include "matrix/est/est_book.h"
#include "matrix/fv/fv_stripe.h"
#include "matrix/fv/fv_toc.h"
#include "interp/syntax/tsops.h"
#include "matrix/matrix.h"
#include "matrix/stripes/stripes.h"
#include "stats/stats_common.h"
#include "stats/survey/rbst.h"

namespace {

// Reads an option that takes at most one variable. A negative count from the parser is an error
// code with its sign turned, so it is negated back; an absent option leaves 0, which the callers
// treat as "no variable".
int32_t one_var(syn_block* b, const char* name, int min, int32_t* out)
{
    int32_t v[2] = {0, 0};
    const int n = syn_opt_varlist(b, name, min, v, 1);
    if (n < 0) return -n;
    *out = n == 1 ? v[0] : 0;
    return 0;
}

// The variance under simple random sampling, D S D, stored under name with
// the stripes of D (of e(V) when from is null). The divisor counts the
// subpopulation with srssubpop; one unit is taken off it unless minus(0).
int32_t rbst_store_srs(const rbst_req& q, const syn_block* b, const std::vector<double>& D, bool srssubpop,
                       const char* name, const char* from)
{
    const bool weighted = b->has_wexp && b->wt_kind != 0;
    const bool fw = weighted && b->wt_kind == SYN_WT_F;
    const double c = q.minus != 0 ? 1 : 0;
    double ns, Ws;
    if (srssubpop) {
        ns = fw ? q.sum_wsub : q.n_sub;
        Ws = weighted ? q.sum_wsub : ns;
    } else {
        ns = q.N;
        Ws = weighted ? q.sum_w : q.N;
    }
    // The multiplier of the sandwich. It falls to 0 rather than dividing by zero or a negative
    // number when there are no more units than are taken off. With 100 unweighted observations and
    // the default minus(1), h is 100/99.
    double h = Ws == 0 || c >= ns ? 0 : Ws / (ns - c);
    // The sampled fraction ns/Ws reduces the variance. With 100 observations whose weights sum to
    // 1000, the factor is 1 - 0.1 = 0.9.
    if (q.fpc_var && h != 0) h *= 1 - ns / Ws;
    // Analytic weights have an arbitrary scale, so h is multiplied by the square of N over their
    // sum; a zero sum is refused before the division.
    if (weighted && b->wt_kind == SYN_WT_A) {
        if (q.sum_w == 0) return err_rc(463);
        h *= (q.N / q.sum_w) * (q.N / q.sum_w);
    }
    const int32_t k = q.k;
    const std::vector<double> R = rbst_mat_sandwich(D, q.srs, k, h);
    mat_cur_kind = OBJ_MATRIX;
    if (!mat_store_block(name, MAT_SYMMETRIC, R.data(), k, 0, k - 1, 0, k - 1)) return 950;
    for (int col = 0; col < 2; ++col) {
        // A named D supplies its own row and column stripes. For e(V) the single "colnames" stripe
        // labels both sides.
        const ms_stripe* src = from ? ms_find(from, col ? mat_colstripe_kind(OBJ_MATRIX) : mat_rowstripe_kind(OBJ_MATRIX))
                                    : ms_find("colnames", RES_K_EST_STRIPE);
        // Without a source stripe the target's own is dropped, so labels left by an earlier matrix
        // of this name cannot stay on the new values.
        if (!src) {
            ms_drop(name, col ? mat_colstripe_kind(OBJ_MATRIX) : mat_rowstripe_kind(OBJ_MATRIX));
            continue;
        }
        // If labelling fails at any step the matrix itself is dropped, so no partly labelled
        // result remains.
        ms_stripe* t = ms_reset(name, OBJ_MATRIX, col, k);
        if (!t || ms_copy_elems(t, src, 0, k, 0) || ms_finish(t)) {
            mat_drop(name);
            return 950;
        }
    }
    return 0;
}

// D: the named matrix, or e(V) of likelihood results; cols its stripe.
int32_t rbst_read_d(bool named, const char* vname, std::vector<double>& D, int32_t& k, const ms_stripe*& cols)
{
    if (named) {
        mat_cur_kind = OBJ_MATRIX;
        mat_handle h;
        if (int32_t rc = mat_find_checked(vname, &h)) return rc;
        // D stands on both sides of M and the product is stored as symmetric, so a matrix that is
        // not symmetric is refused with 505.
        if (!mat_is_symmetric(vname, OBJ_MATRIX)) {
            mat_cur_kind = OBJ_MATRIX;
            return err_rc(505);
        }
        // The kind is set and the handle looked up again after the symmetry check; the size and
        // elements are read from this second lookup.
        mat_cur_kind = OBJ_MATRIX;
        mat_lookup(vname, &h);
        k = h.rows;
        D.resize(static_cast<size_t>(k) * k);
        mat_copy_out(&h, D.data());
        // cols points at the stripe held in the matrix store and is not a copy, so it has to be
        // used before that stripe is replaced.
        cols = ms_find(vname, mat_colstripe_kind(OBJ_MATRIX));
        if (!cols) return 9000;
    } else {
        const int32_t cls = est_last_class();
        if (cls != 6 && cls != 7) return err_rc(301);
        cols = ms_find("colnames", RES_K_EST_STRIPE);
        if (!cols) return 9000;
        mat_cur_kind = RES_K_EST;
        mat_handle h;
        mat_lookup("VCE", &h);
        mat_cur_kind = OBJ_MATRIX;
        if (!h.object) return err_rc(301);
        k = h.rows;
        D.resize(static_cast<size_t>(k) * k);
        mat_copy_out(&h, D.data());
    }

    return 0;
}

// The equations' columns and the variable behind each column; factor
// levels, interactions and operated variables read through a table built
// from the stripe, which the caller owns.
int32_t rbst_map_columns(const syn_block* b, const ms_stripe* cols, int32_t k, rbst_req& q,
                         std::unique_ptr<fvl::fv_toc, void (*)(fvl::fv_toc*)>& table)
{
    q.k = k;
    const int32_t neq = ms_has_eqnames(cols) ? ms_neq(cols) : 1;
    // Each equation needs exactly one score variable, in the order of the equations; a stripe
    // without equation names counts as one equation.
    if (neq != b->vl_n) {
        out_error("number of scores must equal number of equations\n");
        return err_rc(198);
    }
    for (int32_t e = 0; e < b->vl_n; ++e) q.score_vars.push_back(b->vl_vr[e]);
    if (neq == 1) {
        q.eq_first.push_back(0);
        q.eq_last.push_back(k - 1);
    } else {
        // Equations are asked for from 1 and the range comes back with its end exclusive, while
        // the request keeps zero-based inclusive bounds. Two equations of 3 and 2 columns give 0
        // to 2 and 3 to 4.
        for (int32_t e = 0; e < neq; ++e) {
            int32_t f = 0, end = 0;
            if (ms_eq_range(cols, e + 1, 1, &f, &end)) return 9000;
            q.eq_first.push_back(f);
            q.eq_last.push_back(end - 1);
        }
    }
    if (ms_has_fvinfo(cols) || ms_has_tsops(cols)) {
        fvl::fv_toc* t = nullptr;
        int has_ts = 0;
        if (int32_t rc = fvl::fv_toc_from_stripe(cols, 0, -1, 0, 1, &t, &has_ts)) return rc;
        // Ownership passes to the caller's pointer before the size check, so the table is freed on
        // the error returns too. The request keeps only a borrowed pointer to it.
        table.reset(t);
        if (!t || t->ncols != k) return 9000;
        if (has_ts)
            if (int32_t rc = syn_ts_settings()) return rc;
        q.fv_table = t;
    }
    for (int32_t c = 0; c < k; ++c) {
        char op[64] = "", name[256] = "";
        ms_get_parts(cols, c, nullptr, 0, op, sizeof op, name, sizeof name);
        // col_var holds 0 for the constant, -1 for a column whose values come from the table, and
        // otherwise the variable's 1-based index. A _cons carrying an operator is not taken as the
        // constant.
        if (std::strcmp(name, "_cons") == 0 && !op[0]) {
            q.col_var.push_back(0);
            continue;
        }
        if (q.fv_table) {
            q.col_var.push_back(-1);
            continue;
        }
        const int32_t v = syn_var_index(name);
        if (v <= 0) return err_var_not_found(name);
        q.col_var.push_back(v);
    }

    return 0;
}

// The results: the simple-random-sampling matrix, D M D into the target
// (with e(vcetype) and the clusters when it is e(V)), and the counts.
int32_t rbst_post(const syn_block* b, const rbst_req& q, const std::vector<double>& D, const std::vector<double>& M,
                  int32_t k, bool named, const char* vname, const char* sname, bool srssubpop)
{
    const double rN = q.N;
    const bool weighted = b->has_wexp && b->wt_kind != 0;
    // This matrix is built from D as it was read and takes its stripes from the target, so it is
    // made before the target is overwritten.
    if (q.want_srs)
        if (int32_t rc = rbst_store_srs(q, b, D, srssubpop, sname, named ? vname : nullptr)) return rc;

    // D M D into the target.
    const std::vector<double> R = rbst_mat_sandwich(D, M, k, 1.0);
    if (named) {
        mat_cur_kind = OBJ_MATRIX;
        const bool ok = mat_store_block(vname, MAT_SYMMETRIC, R.data(), k, 0, k - 1, 0, k - 1) != nullptr;
        if (!ok) return 950;
    } else {
        mat_cur_kind = RES_K_EST;
        const bool ok = mat_store_block("VCE", MAT_SYMMETRIC, R.data(), k, 0, k - 1, 0, k - 1) != nullptr;
        mat_cur_kind = OBJ_MATRIX;
        if (!ok) return err_est_abort(false, false);
        if (int32_t rc = est_set_vcetype("Robust")) return rc;
        // The old cluster name and count are removed first, so that a run without a psu variable
        // does not keep those of an earlier one.
        est_drop_clustvar();
        est_drop_nclust();
        if (q.psu_var) {
            // Variable indices start at 1, while the names lie in fixed-size slots from offset 0.
            const std::string n = ds_nam + static_cast<size_t>(q.psu_var - 1) * DS_NAME_SIZE;
            if (int32_t rc = est_set_clustvar(n.c_str())) return rc;
            if (int32_t rc = est_set_nclust(static_cast<int64_t>(q.n_clust))) return rc;
        }
    }
    struct item {
        const char* name;
        double v;
        int slot;
    };
    // Each number goes both to a named r() scalar and to a numbered slot; slot 1 already holds N,
    // set by cmd__ROBUST. Without weights the sum of weights is N itself.
    std::vector<item> items = {{"N_strata", static_cast<double>(q.n_strata), 2},
                               {"N_clust", q.n_clust, 3},
                               {"sum_w", weighted ? q.sum_w : rN, 4}};
    if (q.subpop_var) {
        const bool fw = weighted && b->wt_kind == SYN_WT_F;
        // With frequency weights an observation stands for several units, so the subpopulation
        // size is its sum of weights and not its count of rows.
        const double nsub = fw ? q.sum_wsub : q.n_sub;
        items.push_back({"N_sub", nsub, 5});
        items.push_back({"sum_wsub", weighted ? q.sum_wsub : nsub, 6});
    }
    for (const item& it : items) {
        if (int32_t rc = res_r_post_scalar(it.name, RES_ORDINARY, it.v)) return rc;
        res_legacy_slots[it.slot] = it.v;
    }
    return 0;
}

}  // namespace


int32_t cmd__ROBUST(cmd_ctx& ctx)
{
    syn_block* b = &ctx.syn;
    static constexpr syn_cmd_spec spec{
        .tsops = 3,
        .factor_vars = 3,
        .varlist = SYN_REQUIRED,
        .weights = SYN_OPTIONAL,
        .options = SYN_OPTIONAL,
        .weight_kinds = SYN_WT_A | SYN_WT_F | SYN_WT_P | SYN_WT_I,
    };
    if (int32_t rc = syn_parse_as(&ctx.cur, b, spec)) return rc;
    if (b->vl_n > 200) return err_rc(103);
    if (b->has_wexp && !b->wt_given) syn_weight_assumed(b, SYN_WT_P);
    rbst_req q;
    int32_t cl = 0;
    if (int32_t rc = one_var(b, "strata", 3, &q.strata_var)) return rc;
    if (int32_t rc = one_var(b, "psu", 3, &q.psu_var)) return rc;
    if (int32_t rc = one_var(b, "cluster", 2, &cl)) return rc;
    if (int32_t rc = one_var(b, "fpc", 3, &q.fpc_var)) return rc;
    if (int32_t rc = one_var(b, "subpop", 3, &q.subpop_var)) return rc;
    // cluster() serves as the psu only when psu() is absent; with both given, psu() wins. psu_word
    // records which of the two words was used.
    if (!q.psu_var && cl) {
        q.psu_var = cl;
        q.psu_word = 0;
    }
    q.minus = syn_opt_int(b, "minus", 5, 1);
    q.zeroweight = syn_opt_onoff(b, "zeroweight", 4, 0) == 1;
    char vname[130] = "";
    syn_opt_string(b, "variance", 1, vname, sizeof vname);
    char sname[130] = "";
    syn_opt_string(b, "vsrs", 4, sname, sizeof sname);
    // srssubpop is read only when vsrs() and subpop() are both present. Otherwise it stays unread,
    // for syn_opts_leftover to find.
    const bool srssubpop = sname[0] && q.subpop_var && syn_opt_onoff(b, "srssubpop", 3, 0) == 1;
    q.want_srs = sname[0] != 0;
    q.fatal = syn_opt_onoff(b, "fatal", 5, 1) == 1;
    if (int32_t rc = syn_opts_leftover(b)) return rc;
    if (q.minus < 0) {
        out_error("minus() must be >= 0\n");
        return 198;
    }
    if (q.want_srs)
        if (int32_t rc = mat_find_checked(sname, nullptr)) return rc;
    if (q.fpc_var && ds_is_string(ds_typ[q.fpc_var - 1])) return err_rc(109);
    if (q.subpop_var && ds_is_string(ds_typ[q.subpop_var - 1])) return err_rc(109);

    // D: the named matrix, or e(V) of likelihood results.
    const bool named = vname[0] != 0;
    std::vector<double> D;
    int32_t k = 0;
    const ms_stripe* cols = nullptr;
    if (int32_t rc = rbst_read_d(named, vname, D, k, cols)) return rc;
    // The equations' columns and the variable behind each column.
    // Factor levels, interactions and operated variables take their values
    // from a table built from the stripe.
    std::unique_ptr<fvl::fv_toc, void (*)(fvl::fv_toc*)> table(nullptr, [](fvl::fv_toc* t) { fvl::fv_toc_free(t, 1); });
    if (int32_t rc = rbst_map_columns(b, cols, k, q, table)) return rc;

    // Earlier r() results are cleared only once the options, D and the column mapping have been
    // accepted.
    stat_clear_rresults();
    std::vector<double> M;
    q.sel = obs_select_of(b);
    if (int32_t rc = rbst_compute(q, M)) return rc;
    const double rN = q.N;
    // With no usable observations N is posted as 0 and the command ends without an error, leaving
    // D or e(V) as it was.
    if (int32_t rc = res_r_post_scalar("N", RES_ORDINARY, q.n == 0 ? 0 : rN)) return rc;
    res_legacy_slots[1] = q.n == 0 ? 0 : rN;
    if (q.n == 0) return 0;

    return rbst_post(b, q, D, M, k, named, vname, sname, srssubpop);
}
