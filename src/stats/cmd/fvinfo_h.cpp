/*
 * Builds the matrix "H" for the stored estimates, one square block per equation along the
 * diagonal. fv_build_h_matrix walks the equations of the coefficient stripe, keeps each block in
 * memory, then copies them into one K x K array and stores it. Blocks with factor terms come from
 * factor_block, which makes a cross-product pass over the data; the sample is marked once and
 * shared by those passes. stat_build_fvinfo_h refreshes the sample statistics before it calls the
 * builder.
 */
#include "stats/cmd/fvinfo_h.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "core/errors.h"
#include "core/mem_alloc.h"
#include "core/object_store.h"
#include "core/results.h"
#include "core/settings.h"
#include "interp/expr/est_results.h"
#include "interp/syntax/obs_values.h"
#include "interp/syntax/syntax.h"
#include "interp/syntax/tsops.h"
#include "matrix/accum/acc_engine.h"
#include "matrix/fv/fv_stripe.h"
#include "matrix/fv/fv_toc.h"
#include "matrix/mat/mat_sweep.h"
#include "matrix/matrix.h"
#include "matrix/stripes/stripes.h"
#include "stats/sample.h"

namespace {

// The range is half open, with end one past the last element. Interactions count as well as plain
// factor terms.
bool has_factors(const ms_stripe* s, int32_t first, int32_t end)
{
    for (int32_t i = first; i < end; ++i) {
        const ms_elem* e = ms_elem_at(s, i);
        const ms_namerec* r = e ? ms_rec(s, e->namerec) : nullptr;
        if (r && (r->kind == MS_TERM_FACTOR || r->kind == MS_TERM_INTER)) return true;
    }
    return false;
}

bool is_cons(const ms_stripe* s, int32_t i)
{
    const char *eq = nullptr, *op = nullptr, *name = nullptr;
    if (ms_elem_parts(s, i, &eq, &op, &name) || !name) return false;
    return (!op || !*op) && std::strcmp(name, "_cons") == 0;
}

// One equation's block, n x n at row stride n: the generalised inverse of
// the cross-products of its columns (the constant last) over the sample.
int32_t factor_block(const ms_stripe* s, int32_t e, bool cons, int32_t marker, int32_t wvar, int32_t n,
                     std::vector<double>& out)
{
    fvl::fv_toc* t = nullptr;
    int has_ts = 0;
    if (int32_t rc = fvl::fv_toc_from_stripe(s, e, e + 1, 0, 1, &t, &has_ts)) return rc;
    std::unique_ptr<fvl::fv_toc, void (*)(fvl::fv_toc*)> own(t, [](fvl::fv_toc* p) { fvl::fv_toc_free(p, 1); });
    if (has_ts)
        if (int32_t rc = syn_ts_settings()) return rc;
    syn_local_block blk;
    if (int32_t rc = blk.init_rc()) return rc;
    syn_block* b = blk.get();
    // The block only borrows the table, which own frees on return. The pointer is therefore
    // cleared and the weight expression put back on the failure path as well as after the pass.
    b->fvtab = t;
    b->fv_mark = 1;
    // No score: every observation weighs its weight alone.
    expr_prog* const own_exp = b->wepgm;
    b->wepgm = nullptr;
    stat_moments_req req;
    stat_moments_init(&req);
    req.constant = cons ? 1 : 0;
    req.outcome_marker = marker;
    req.weight_var = wvar;
    req.weight_kind = wvar ? SYN_WT_I : 0;
    const int64_t stride = matsize;
    std::vector<double> ws;
    try {
        // Room for the constant's row wherever the table puts it.
        ws.assign(static_cast<size_t>(n + 2) * static_cast<size_t>(stride), 0.0);
    } catch (const std::bad_alloc&) {
        b->fvtab = nullptr;
        b->wepgm = own_exp;
        return err_rc(909);
    }
    int32_t rc = mat_accum_fv_sym(b, &req, ws.data());
    b->fvtab = nullptr;
    b->fv_mark = 0;
    b->wepgm = own_exp;
    if (rc) return rc;
    // The lower triangle is copied to the upper before the inversion. Rows lie matsize apart in
    // ws, unlike the packed n x n result.
    for (int32_t i = 0; i < n; ++i)
        for (int32_t j = 0; j < i; ++j) ws[static_cast<size_t>(j * stride + i)] = ws[static_cast<size_t>(i * stride + j)];
    // When the pass reports missing values nothing is inverted and the block is returned as zeros
    // with code 0. It is still sized, because the caller reads an empty block as identity.
    if (!req.missing_found)
        if (int32_t r = mat_sweep_inv(ws.data(), 0, n - 1, -1)) return r;
    out.assign(static_cast<size_t>(n) * static_cast<size_t>(n), 0.0);
    if (req.missing_found) return 0;
    for (int32_t i = 0; i < n; ++i)
        for (int32_t j = 0; j < n; ++j)
            out[static_cast<size_t>(i * n + j)] = ws[static_cast<size_t>(i * stride + j)];
    return 0;
}

}  // namespace

int32_t fv_build_h_matrix(syn_block* b, int addcons, int32_t eq)
{
    const ms_stripe* s = ms_find("colnames", RES_K_EST_STRIPE);
    if (!s) return 0;
    // Each equation's table is made at level 0 in its turn.
    fvl::fv_free_level(b, 0);
    const int32_t k = ms_count(s);
    if (k > matsize) return err_rc(908);
    const int32_t neq = std::max(ms_neq(s), 1);
    // An eq outside 1 to neq, such as 0, selects every equation; eq = 2 gives the half-open range
    // 1 to 2.
    const int32_t e0 = eq >= 1 && eq <= neq ? eq - 1 : 0, e1 = eq >= 1 && eq <= neq ? eq : neq;

    struct block {
        int32_t n = 0;
        std::vector<double> cells;  // empty: identity
    };
    std::vector<block> blocks;
    int32_t marker = 0, wvar = 0;
    int64_t total = 0;
    for (int32_t e = e0; e < e1; ++e) {
        int32_t first = 0, end = 0;
        if (ms_eq_range(s, e + 1, 1, &first, &end)) continue;
        const bool trailing_cons = end > first && is_cons(s, end - 1);
        block blk;
        // Three coefficients without a closing _cons give 4 rows when addcons is set; if _cons is
        // the last of the three, the size stays 3.
        blk.n = end - first + (addcons && !trailing_cons ? 1 : 0);
        if (blk.n >= matsize) return err_rc(908);
        if (blk.n > 0 && has_factors(s, first, end)) {
            // A zero marker means the sample is not marked yet, so equations without factor terms
            // never cause it to be marked.
            if (!marker) {
                // The sample once for every equation: the block's
                // condition (e(sample)) and weights.
                est_sample smp;
                if (int32_t rc = est_mark_sample(obs_select_of(b), var_cols_of(b),
                                                 {.work_vars = true, .allow_empty = true}, smp))
                    return rc;
                marker = smp.marker;
                wvar = smp.weight_var();
            }
            if (int32_t rc = factor_block(s, e, trailing_cons || addcons, marker, wvar, blk.n, blk.cells)) return rc;
        }
        total += blk.n;
        blocks.push_back(std::move(blk));
    }
    if (total == 0) return 0;
    if (total > matsize) return err_rc(908);
    const auto K = static_cast<int32_t>(total);
    std::vector<double> h;
    try {
        h.assign(static_cast<size_t>(K) * static_cast<size_t>(K), 0.0);
    } catch (const std::bad_alloc&) {
        return err_rc(909);
    }
    int32_t at = 0;
    for (const block& blk : blocks) {
        // With blocks of 2 and 3, K is 5 and the second block starts at 2, so its cell (0, 1)
        // lands at 2 * 5 + 2 + 1 = 13.
        for (int32_t i = 0; i < blk.n; ++i)
            for (int32_t j = 0; j < blk.n; ++j)
                h[static_cast<size_t>((at + i) * K + at + j)] =
                    blk.cells.empty() ? (i == j ? 1.0 : 0.0) : blk.cells[static_cast<size_t>(i * blk.n + j)];
        at += blk.n;
    }
    // mat_cur_kind is shared state, so it returns to the ordinary kind before the result is
    // tested; a failed store then leaves it restored too.
    mat_cur_kind = RES_K_EST;
    mat_drop("H");
    mat_cur_kind = RES_K_EST;  // the drop leaves the ordinary kind current
    void* stored = mat_store_block("H", MAT_DENSE, h.data(), K, 0, K - 1, 0, K - 1);
    mat_cur_kind = OBJ_MATRIX;
    if (!stored) return err_est_abort(false, true);
    return 0;
}

int32_t stat_build_fvinfo_h(syn_block* b, int addcons, int32_t eq)
{
    // The version is put back whatever the two steps return. A setting of 1000 runs as 1100, while
    // 1200 stays as it is. A failed refresh skips the matrix.
    const int16_t version = set_version;
    if (set_version < 1100) set_version = 1100;
    int32_t rc = res_b_fvinfo_refresh(b);
    if (rc == 0) rc = fv_build_h_matrix(b, addcons, eq);
    set_version = version;
    return rc;
}
