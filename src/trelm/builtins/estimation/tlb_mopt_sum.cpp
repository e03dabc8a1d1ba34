// Score and cross-product sums: the gradient block g = sum w s x
// (_mopt_vecsum), the Hessian blocks H = sum w d x x' (_mopt_matsum_xx) and
// sum w d x1 x2' (_mopt_matsum_xy), their old forms without the skip flag,
// and the group-wise sums H = sum_g A_g u_g u_g' (_mopt_matbysum_xx) and
// A_g u_g z_g' (_mopt_matbysum_xy) over runs of equal identifiers.
//
// x is a row of regressors followed by a 1 for a constant. A missing input
// makes the value v missing (a failed evaluation) and ends the sum; with
// the skip flag an observation with a missing regressor is passed over
// instead. A row is checked whole before any of it is added.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "data/dataset.h"
#include "data/store_blocks.h"
#include "interp/syntax/syntax.h"
#include "matrix/accum/acc_engine.h"
#include "matrix/fv/fv_query.h"
#include "matrix/fv/fv_toc.h"
#include "matrix/fv/fv_views.h"
#include "trelm/builtins/estimation/tlb_mopt.h"

namespace {

// The per-observation values of a sum: column col of S (or d), one value
// for every observation when S has a single row, times the weight.
struct sum_values {
    mo_data s;
    int32_t col = 0;
    bool single = false;
    double s0 = 0;
    const double* w = nullptr;
    sum_values(const tl_matrix* S, int32_t c, bool one, const double* weight) : col(c), single(one), w(weight)
    {
        s.set(S);
        if (single) s0 = s.at(0, col);
    }
    // A single value that is missing: nothing is summed.
    bool none() const { return single && mo_miss(s0); }
    // The weighted value of observation r; false when it is missing.
    bool get(int64_t r, double* out) const
    {
        const double x = single ? s0 : s.at(r, col);
        if (mo_miss(x)) return false;
        *out = w ? x * w[r] : x;
        return true;
    }
    // Rows r0 .. r0 + n - 1 into out as get gives them, a range view's
    // column read as a block of records; false at a missing value.
    bool get_block(int64_t r0, int32_t n, double* out) const
    {
        const tl_matrix* m = s.m;
        if (!single && m && m->cu3 == TL_VIEW_RANGE && n > 0) {
            const auto* d = static_cast<const int32_t*>(m->data);
            const int32_t var = d[col];
            const int64_t o = int64_t(d[m->u2]) + r0;
            if (var >= 1 && static_cast<uint32_t>(var) <= ds_K && o >= 1 && o + n - 1 <= int64_t(ds_N)) {
                ds_get_num_block(ds_current, static_cast<uint32_t>(var), static_cast<uint32_t>(o), n, out);
                bool miss = false;
                for (int32_t i = 0; i < n; ++i) miss |= mo_miss(out[i]);
                if (miss) return false;
                if (w)
                    for (int32_t i = 0; i < n; ++i) out[i] *= w[r0 + i];
                return true;
            }
        }
        for (int32_t i = 0; i < n; ++i)
            if (!get(r0 + i, out + i)) return false;
        return true;
    }
};

// ---- the factor-variable path ------------------------------------------------------
//
// Regressors that are a view over factor variables are summed by the
// accumulation engine over the factor blocks' active cells (an observation
// costs its continuous columns and one cell per block, whatever the number
// of levels), not column by column.

bool is_opvar_view(const tl_matrix* X) { return X && (X->cu3 == TL_VIEW_OPVAR_RANGE || X->cu3 == TL_VIEW_OPVAR_LIST); }

// Every row of view X addresses an observation of the dataset.
bool rows_in_data(const tl_matrix* X)
{
    auto in = [](int32_t o) { return o >= 1 && static_cast<uint32_t>(o) <= ds_N; };
    if (X->u1 == 0) return true;
    if (X->cu3 == TL_VIEW_RANGE || X->cu3 == TL_VIEW_OPVAR_RANGE)
        return in(tl_view_row_obs(X, 0)) && in(tl_view_row_obs(X, X->u1 - 1));
    for (int32_t r = 0; r < X->u1; ++r)
        if (!in(tl_view_row_obs(X, r))) return false;
    return true;
}

// The table of a view whose columns are its table's columns in order, all
// in the data, with every row's observation in the dataset; else null (the
// column path serves it).
const fvl::fv_toc* fv_view_table(const tl_matrix* X)
{
    if (!is_opvar_view(X)) return nullptr;
    const fvl::fv_toc* t = tl_view_context(X);
    if (!t || t->ncols != X->u2) return nullptr;
    const int32_t* cols = tl_view_cols(X);
    for (int32_t j = 0; j < X->u2; ++j)
        if (cols[j] != j || !fvl::fv_view_col_in_data(t, j)) return nullptr;
    return rows_in_data(X) ? t : nullptr;
}

// Which entry of the engine a sum takes.
enum class fv_sum : uint8_t { vec, xx, xy };

// Gathers the weighted values and the observations of X's rows, then calls
// the engine; the value v becomes missing on a missing value, Break ends
// with code 1. t is the table of the regressors (both blocks for xy).
bool fv_path(fv_sum kind, const fvl::fv_toc* t, const tl_matrix* X, const sum_values& values, int64_t N, bool cons1,
             int32_t split, bool cons2, bool skip, double* v, double* out)
{
    void* block = tl_alloc_work(N > 0 ? N * int64_t(sizeof(double) + sizeof(uint32_t)) : 0);
    if (!block) return mo_fail(3900);
    auto* vals = static_cast<double*>(block);
    auto* obs = reinterpret_cast<uint32_t*>(vals + N);
    stat_moments_req req;
    stat_moments_init(&req);
    req.constant = cons1 ? 1 : 0;
    if (kind == fv_sum::xy) {
        req.split = split;
        req.constant2 = cons2 ? 1 : 0;
    }
    int32_t rc = 0;
    // A range view's rows are consecutive observations.
    const bool range = X->cu3 == TL_VIEW_RANGE || X->cu3 == TL_VIEW_OPVAR_RANGE;
    const int64_t first = range && N > 0 ? tl_view_row_obs(X, 0) : 0;
    constexpr int64_t chunk = 4096;
    for (int64_t r0 = 0; r0 < N; r0 += chunk) {
        const auto n = static_cast<int32_t>(std::min(chunk, N - r0));
        if (mo_break(n)) {
            req.missing_found = 1;
            rc = 1;
            break;
        }
        if (!values.get_block(r0, n, vals + r0)) {
            req.missing_found = 1;
            break;
        }
        for (int64_t r = r0; r < r0 + n; ++r)
            obs[r] = static_cast<uint32_t>(range ? first + r : tl_view_row_obs(X, static_cast<int32_t>(r)));
    }
    if (rc == 0 && !req.missing_found) {
        syn_block b;
        syn_zero(&b);
        b.fv_mark = 1;
        b.fvtab = const_cast<fvl::fv_toc*>(t);
        const int sk = skip ? 1 : 0;
        if (kind == fv_sum::vec) rc = mat_fv_vecsum(&b, &req, obs, vals, N, sk, out);
        else if (kind == fv_sum::xx) rc = mat_fv_matsum_xx(&b, &req, obs, vals, N, sk, out);
        else rc = mat_fv_matsum_xy(&b, &req, obs, vals, N, sk, out);
    }
    free(block);
    if (req.missing_found) *v = MO_MISS;
    if (rc) return mo_fail(rc);
    return true;
}

// One equation's regressors: the data (maybe none) and the constant.
struct sum_eq {
    mo_data X;
    bool cons = false;
    int32_t K = 0;  // X columns plus the constant
    void set(const tl_matrix* x, bool c)
    {
        X.set(x);
        cons = c;
        K = X.cols + (c ? 1 : 0);
    }
    // Copies row r into w (K long, the constant already in place); false
    // when a cell is missing.
    bool row(int64_t r, double* w) const
    {
        if (X.d) {
            const double* x = X.d + r * X.cols;
            for (int32_t k = 0; k < X.cols; ++k) {
                if (mo_miss(x[k])) return false;
                w[k] = x[k];
            }
            return true;
        }
        for (int32_t k = 0; k < X.cols; ++k) {
            const double v = X.at(r, k);
            if (mo_miss(v)) return false;
            w[k] = v;
        }
        return true;
    }
};

// The observation count of a sum kernel: N from the per-observation
// argument; a one-row argument takes the row count of the other.
struct sum_rows {
    int64_t N = 0;
    bool single = false;  // the per-observation value has one row
    // A data or weight target's rows against N (3200); a weight of one row
    // is ignored before it comes here.
    bool fit(const tl_matrix* t)
    {
        if (t->u1 == N) return true;
        if (single && N == 1) {
            N = t->u1;
            return true;
        }
        return mo_fail(3200);
    }
};

// The common argument checks after the single-argument ones: the value
// vector S (or d), the X targets, the weight. weight is null when ignored.
bool sum_prepare(tl_matrix* S, std::span<tl_matrix* const> Xs, tl_matrix* W, sum_rows* rows, const double** weight)
{
    if (tl_view_no_opvars(S)) return false;
    // A value read from an empty argument would be read from nothing.
    if (S->u1 < 1) return mo_fail(3200);
    rows->N = S->u1;
    rows->single = S->u1 == 1;
    for (tl_matrix* X : Xs) {
        if (!X) continue;
        if (!mo_target(X)) return false;
        if (!rows->fit(X)) return false;
        if (tl_view_refresh(X)) return false;
    }
    *weight = nullptr;
    if (W) {
        if (!tl_test_matrix(W) || !tl_test_array(W) || !tl_test_real(W) || !tl_test_colvector(W)) return false;
        if (W->u1 != 1) {
            if (!rows->fit(W)) return false;
            *weight = static_cast<const double*>(W->data);
        }
    }
    // Arguments that set N must all agree with it now.
    for (tl_matrix* X : Xs)
        if (X && X->u1 != rows->N) return mo_fail(3200);
    return true;
}

// _mopt_vecsum() and _mopt_oldvecsum().
void vecsum(int32_t m, bool has_skip)
{
    tl_matrix *X = nullptr, *W = nullptr;
    bool cons, skip = false;
    int64_t col;
    double* v;
    if (!mo_pointer(tl_arg_any(m, 1), &X) || !mo_flag(tl_arg_any(m, 2), &cons)) return;
    if (!mo_pointer(tl_arg_any(m, 3), &W) || !mo_real(tl_arg_any(m, 4))) return;
    if (!mo_index(tl_arg_any(m, 5), &col) || !mo_scalar(tl_arg_any(m, 6), &v)) return;
    if (has_skip && tl_arg_given(m, 7) && !mo_skip(tl_arg_any(m, 7), &skip)) return;
    tl_matrix* S = tl_arg(m, 4);
    sum_rows rows;
    const double* w;
    tl_matrix* const xs[] = {X};
    if (!sum_prepare(S, xs, W, &rows, &w)) return;
    if (col < 1 || col > S->u2) return void(mo_fail(3200));
    sum_eq eq;
    eq.set(X, cons);
    tl_matrix* res = mo_new_zero(1, eq.K);
    if (!res) return;
    double* g = static_cast<double*>(res->data);
    const int64_t N = rows.N;
    const sum_values vals(S, static_cast<int32_t>(col - 1), rows.single, w);
    if (!mo_miss(*v)) {
        if (const fvl::fv_toc* t = fv_view_table(X)) {
            if (fvl::fv_toc_has_interactions(t)) {
                if (!fv_path(fv_sum::vec, t, X, vals, N, cons, 0, false, skip, v, g)) {
                    tl_free_matrix(res);
                    return;
                }
                tl_result_replace(m, res);
                return;
            }
        }
        if (vals.none()) *v = MO_MISS;
        else {
            for (int64_t r = 0; r < N; ++r) {
                if (mo_break(1)) {
                    *v = MO_MISS;
                    tl_free_matrix(res);
                    return;
                }
                double sr;
                if (!vals.get(r, &sr)) {
                    *v = MO_MISS;
                    break;
                }
                if (eq.X.cols == 0) {
                    if (cons) g[0] += sr;
                    continue;
                }
                if (sr == 0) continue;
                if (eq.X.d) {
                    const double* x = eq.X.d + r * eq.X.cols;
                    bool miss = false;
                    for (int32_t k = 0; k < eq.X.cols; ++k) miss |= mo_miss(x[k]);
                    if (miss) {
                        if (skip) continue;
                        *v = MO_MISS;
                        break;
                    }
                    for (int32_t k = 0; k < eq.X.cols; ++k) g[k] += x[k] * sr;
                } else {
                    bool miss = false;
                    for (int32_t k = 0; k < eq.X.cols && !miss; ++k) miss = mo_miss(eq.X.at(r, k));
                    if (miss) {
                        if (skip) continue;
                        *v = MO_MISS;
                        break;
                    }
                    for (int32_t k = 0; k < eq.X.cols; ++k) g[k] += eq.X.at(r, k) * sr;
                }
                if (cons) g[eq.K - 1] += sr;
            }
        }
    }
    tl_result_replace(m, res);
}

// _mopt_matsum_xx() and its old form.
void matsum_xx(int32_t m, bool has_skip)
{
    tl_matrix *X = nullptr, *W = nullptr;
    bool cons, skip = false;
    double* v;
    if (!mo_pointer(tl_arg_any(m, 1), &X) || !mo_flag(tl_arg_any(m, 2), &cons)) return;
    if (!mo_pointer(tl_arg_any(m, 3), &W)) return;
    if (!mo_real(tl_arg_any(m, 4)) || !tl_test_colvector(tl_arg(m, 4))) return;
    if (!mo_scalar(tl_arg_any(m, 5), &v)) return;
    if (has_skip && tl_arg_given(m, 6) && !mo_skip(tl_arg_any(m, 6), &skip)) return;
    tl_matrix* D = tl_arg(m, 4);
    sum_rows rows;
    const double* w;
    tl_matrix* const xs[] = {X};
    if (!sum_prepare(D, xs, W, &rows, &w)) return;
    sum_eq eq;
    eq.set(X, cons);
    const int32_t K = eq.K;
    tl_matrix* res = mo_new_zero(K, K);
    if (!res) return;
    double* H = static_cast<double*>(res->data);
    if (!mo_miss(*v)) {
        const sum_values vals(D, 0, rows.single, w);
        if (const fvl::fv_toc* t = fv_view_table(X); t && fvl::fv_toc_has_interactions(t)) {
            if (!fv_path(fv_sum::xx, t, X, vals, rows.N, cons, 0, false, skip, v, H)) {
                tl_free_matrix(res);
                return;
            }
            tl_result_replace(m, res);
            return;
        }
        mo_work row;
        mo_symacc acc;
        if (!row.make(K) || !acc.init(K, H, rows.N)) {
            tl_free_matrix(res);
            return;
        }
        if (cons) row.p[K - 1] = 1;
        bool broke = false;
        if (vals.none()) *v = MO_MISS;
        else {
            for (int64_t r = 0; r < rows.N; ++r) {
                if (mo_break(1)) {
                    broke = true;
                    *v = MO_MISS;
                    break;
                }
                double dr;
                if (!vals.get(r, &dr)) {
                    *v = MO_MISS;
                    break;
                }
                if (dr == 0) continue;
                if (!eq.row(r, row.p)) {
                    if (skip) continue;
                    *v = MO_MISS;
                    break;
                }
                acc.add(row.p, dr);
            }
        }
        acc.flush();
        if (broke) {
            tl_free_matrix(res);
            return;
        }
        if (!mo_miss(*v)) mo_mirror_upper(H, K);
    }
    tl_result_replace(m, res);
}

// The cross block through the engine when every X is a view and one is
// over factor variables: the two blocks' tables joined, the first's
// columns then the second's, at the command level, released again after.
// *taken is 0 when the engine did the sum, -1 when the column path must.
bool xy_fv(const tl_matrix* X1, const tl_matrix* X2, const sum_eq& e1, const sum_eq& e2, const tl_matrix* D,
           const sum_rows& rows, const double* w, bool skip, double* v, double* H, int32_t* taken)
{
    *taken = -1;
    if (e1.K == 0 || e2.K == 0) return true;  // an empty block: nothing to sum
    if ((X1 && X1->cu3 == 0) || (X2 && X2->cu3 == 0) || (!X1 && !X2)) return true;
    if (!is_opvar_view(X1) && !is_opvar_view(X2)) return true;
    const fvl::fv_toc* ft1 = X1 && is_opvar_view(X1) ? fv_view_table(X1) : nullptr;
    const fvl::fv_toc* ft2 = X2 && is_opvar_view(X2) ? fv_view_table(X2) : nullptr;
    if ((is_opvar_view(X1) && !ft1) || (is_opvar_view(X2) && !ft2)) return true;
    if (!fvl::fv_toc_has_interactions(ft1) && !fvl::fv_toc_has_interactions(ft2)) return true;
    // One list of observations serves both blocks.
    for (const tl_matrix* X : {X1, X2})
        if (X && !rows_in_data(X)) return true;
    if (X1 && X2)
        for (int32_t r = 0; r < X1->u1; ++r)
            if (tl_view_row_obs(X1, r) != tl_view_row_obs(X2, r)) return true;
    fvl::fv_free_level(&cmd_dispatch_block, 0);
    struct level0_release {
        ~level0_release() { fvl::fv_free_level(&cmd_dispatch_block, 0); }
    } release;
    fvl::fv_toc *t1 = nullptr, *t2 = nullptr;
    int32_t K1 = e1.cons ? 1 : 0;
    if (X1) {
        if (!(t1 = tl_view_fv_table(X1))) return mo_fail(3996);
        fvl::fv_toc_move_level(t1, 0);
        K1 += fvl::fv_toc_ncols(t1);
    }
    fvl::fv_toc* t = t1;
    if (X2) {
        if (!(t2 = tl_view_fv_table(X2))) return mo_fail(3996);
        fvl::fv_toc_move_level(t2, 0);
        if (t1) {
            if (int32_t rc = fvl::fv_toc_merge_cols(t1, t2)) return mo_fail(rc);
        } else {
            t = t2;
        }
    }
    const sum_values vals(D, 0, rows.single, w);
    if (!fv_path(fv_sum::xy, t, X1 ? X1 : X2, vals, rows.N, e1.cons, K1, e2.cons, skip, v, H)) return false;
    *taken = 0;
    return true;
}

// _mopt_matsum_xy() and its old form.
void matsum_xy(int32_t m, bool has_skip)
{
    tl_matrix *X1 = nullptr, *X2 = nullptr, *W = nullptr;
    bool cons1, cons2, skip = false;
    double* v;
    if (!mo_pointer(tl_arg_any(m, 1), &X1) || !mo_flag(tl_arg_any(m, 2), &cons1)) return;
    if (!mo_pointer(tl_arg_any(m, 3), &X2) || !mo_flag(tl_arg_any(m, 4), &cons2)) return;
    if (!mo_pointer(tl_arg_any(m, 5), &W)) return;
    if (!mo_real(tl_arg_any(m, 6)) || !tl_test_colvector(tl_arg(m, 6))) return;
    if (!mo_scalar(tl_arg_any(m, 7), &v)) return;
    if (has_skip && tl_arg_given(m, 8) && !mo_skip(tl_arg_any(m, 8), &skip)) return;
    tl_matrix* D = tl_arg(m, 6);
    sum_rows rows;
    const double* w;
    tl_matrix* const xs[] = {X1, X2};
    if (!sum_prepare(D, xs, W, &rows, &w)) return;
    sum_eq e1, e2;
    e1.set(X1, cons1);
    e2.set(X2, cons2);
    const int32_t K1 = e1.K, K2 = e2.K;
    tl_matrix* res = mo_new_zero(K1, K2);
    if (!res) return;
    double* H = static_cast<double*>(res->data);
    if (!mo_miss(*v)) {
        int32_t fvrc = -1;
        if (!xy_fv(X1, X2, e1, e2, D, rows, w, skip, v, H, &fvrc)) {
            tl_free_matrix(res);
            return;
        }
        if (fvrc == 0) {
            tl_result_replace(m, res);
            return;
        }
    }
    if (!mo_miss(*v)) {
        mo_work r1, r2;
        if (!r1.make(K1) || !r2.make(K2)) {
            tl_free_matrix(res);
            return;
        }
        if (cons1) r1.p[K1 - 1] = 1;
        if (cons2) r2.p[K2 - 1] = 1;
        const sum_values vals(D, 0, rows.single, w);
        if (vals.none()) *v = MO_MISS;
        else {
            for (int64_t r = 0; r < rows.N; ++r) {
                if (mo_break(1)) {
                    *v = MO_MISS;
                    tl_free_matrix(res);
                    return;
                }
                double dr;
                if (!vals.get(r, &dr)) {
                    *v = MO_MISS;
                    break;
                }
                if (dr == 0) continue;
                if (!e1.row(r, r1.p) || !e2.row(r, r2.p)) {
                    if (skip) continue;
                    *v = MO_MISS;
                    break;
                }
                for (int32_t i = 0; i < K1; ++i) {
                    const double t = r1.p[i] * dr;
                    double* hi = H + int64_t(i) * K2;
                    for (int32_t j = 0; j < K2; ++j) hi[j] += r2.p[j] * t;
                }
            }
        }
    }
    tl_result_replace(m, res);
}

// A real column array of N rows (3102, 3103, 3253, 3203; rows 3200 later).
bool by_colarray(void* p)
{
    if (!mo_real_array(p)) return false;
    return tl_test_colvector(static_cast<tl_matrix*>(p));
}

bool by_any_missing(const tl_matrix* a)
{
    const double* d = static_cast<const double*>(a->data);
    for (int64_t i = 0; i < a->u1; ++i)
        if (mo_miss(d[i])) return true;
    return false;
}

// The group-wise sums. cross selects _mopt_matbysum_xy(): X2, cons2 and c.
void matbysum(int32_t m, bool cross)
{
    tl_matrix *X1 = nullptr, *X2 = nullptr, *W = nullptr;
    bool cons1, cons2 = false;
    double* v;
    if (!mo_real(tl_arg_any(m, 1)) || !tl_test_colvector(tl_arg(m, 1))) return;
    if (!mo_pointer(tl_arg_any(m, 2), &X1) || !mo_flag(tl_arg_any(m, 3), &cons1)) return;
    int32_t k = 4;
    if (cross && (!mo_pointer(tl_arg_any(m, 4), &X2) || !mo_flag(tl_arg_any(m, 5), &cons2))) return;
    if (cross) k = 6;
    if (!mo_pointer(tl_arg_any(m, k), &W)) return;
    if (!by_colarray(tl_arg_any(m, k + 1)) || !by_colarray(tl_arg_any(m, k + 2))) return;
    if (cross && !by_colarray(tl_arg_any(m, k + 3))) return;
    if (!mo_scalar(tl_arg_any(m, cross ? k + 4 : k + 3), &v)) return;
    const tl_matrix* id = tl_arg(m, 1);
    const tl_matrix* A = tl_arg(m, k + 1);
    const tl_matrix* B = tl_arg(m, k + 2);
    const tl_matrix* C = cross ? tl_arg(m, k + 3) : nullptr;
    const int64_t N = id->u1;
    for (tl_matrix* X : {X1, X2}) {
        if (!X) continue;
        if (!mo_target(X)) return;
        if (X->u1 != N) return void(mo_fail(3200));
        if (tl_view_refresh(X)) return;
    }
    const double* w = nullptr;
    if (W) {
        if (!mo_weight_target(W, N, true)) return;
        if (W->u1 == N && !(N == 1 && W->u1 == 1)) w = static_cast<const double*>(W->data);
    }
    if (A->u1 != N || B->u1 != N || (C && C->u1 != N)) return void(mo_fail(3200));
    sum_eq e1, e2;
    e1.set(X1, cons1);
    e2.set(X2, cons2);
    const int32_t K1 = e1.K, K2 = cross ? e2.K : e1.K;
    tl_matrix* res = mo_new_zero(K1, K2);
    if (!res) return;
    double* H = static_cast<double*>(res->data);
    mo_work u, z, x1, x2;
    if (!u.make(K1) || !z.make(K2) || !x1.make(K1) || !x2.make(K2)) {
        tl_free_matrix(res);
        return;
    }
    if (by_any_missing(A) || by_any_missing(B) || (C && by_any_missing(C))) {
        *v = MO_MISS;
        tl_result_replace(m, res);
        return;
    }
    const double* a = static_cast<const double*>(A->data);
    const double* b = static_cast<const double*>(B->data);
    const double* c = C ? static_cast<const double*>(C->data) : nullptr;
    mo_data ids;
    ids.set(id);
    bool start = true;
    double Ag = 0;
    double next = N > 0 ? ids.at(0, 0) : 0;
    for (int64_t r = 0; r < N; ++r) {
        if (start) {
            Ag = 0;
            for (int32_t i = 0; i < K1; ++i) u.p[i] = 0;
            for (int32_t i = 0; i < K2; ++i) z.p[i] = 0;
            start = false;
        }
        const double ar = w ? a[r] * w[r] : a[r];
        const double br = b[r];
        if (!e1.row(r, x1.p)) {
            *v = MO_MISS;
            break;
        }
        for (int32_t i = 0; i < e1.X.cols; ++i) u.p[i] += x1.p[i] * br;
        if (cons1) u.p[K1 - 1] += br;
        if (cross) {
            const double cr = c[r];
            if (!e2.row(r, x2.p)) {
                *v = MO_MISS;
                break;
            }
            for (int32_t i = 0; i < e2.X.cols; ++i) z.p[i] += x2.p[i] * cr;
            if (cons2) z.p[K2 - 1] += cr;
        }
        if (mo_break(1)) {
            *v = MO_MISS;
            tl_free_matrix(res);
            return;
        }
        Ag += ar;
        const double cur = next;
        if (r + 1 < N) next = ids.at(r + 1, 0);
        if (r + 1 == N || cur != next) {
            if (cross) {
                for (int32_t i = 0; i < K1; ++i) {
                    const double t = u.p[i] * Ag;
                    double* hi = H + int64_t(i) * K2;
                    for (int32_t j = 0; j < K2; ++j) hi[j] += z.p[j] * t;
                }
            } else {
                for (int32_t i = 0; i < K1; ++i) {
                    const double t = Ag * u.p[i];
                    double* hi = H + int64_t(i) * K1;
                    hi[i] += u.p[i] * t;
                    for (int32_t j = i + 1; j < K1; ++j) hi[j] += u.p[j] * t;
                }
            }
            start = true;
        }
    }
    if (!cross && !mo_miss(*v)) mo_mirror_upper(H, K1);
    tl_result_replace(m, res);
}

}  // namespace

void tlb__mopt_vecsum(int32_t m)
{
    tl_bi_begin("_mopt_vecsum()");
    vecsum(m, true);
}

void tlb__mopt_oldvecsum(int32_t m)
{
    tl_bi_begin("_mopt_oldvecsum()");
    vecsum(m, false);
}

void tlb__mopt_matsum_xx(int32_t m)
{
    tl_bi_begin("_mopt_matsum_xx()");
    matsum_xx(m, true);
}

void tlb__mopt_oldmatsum_xx(int32_t m)
{
    tl_bi_begin("_mopt_oldmatsum_xx()");
    matsum_xx(m, false);
}

void tlb__mopt_matsum_xy(int32_t m)
{
    tl_bi_begin("_mopt_matsum_xy()");
    matsum_xy(m, true);
}

void tlb__mopt_oldmatsum_xy(int32_t m)
{
    tl_bi_begin("_mopt_oldmatsum_xy()");
    matsum_xy(m, false);
}

void tlb__mopt_matbysum_xx(int32_t m)
{
    tl_bi_begin("_mopt_matbysum_xx()");
    matbysum(m, false);
}

void tlb__mopt_matbysum_xy(int32_t m)
{
    tl_bi_begin("_mopt_matbysum_xy()");
    matbysum(m, true);
}
