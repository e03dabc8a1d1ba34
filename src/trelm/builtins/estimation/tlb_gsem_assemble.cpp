// Likelihood derivative assembly of the generalized SEM estimator: from the
// per-point terms of ln f to those of f and back, with the scan that keeps
// infinities and NaNs out of what the Trelm code reads.
#include "trelm/builtins/estimation/tlb_gsem_assemble.h"

#include <bit>
#include <cmath>

#include "numeric/elementary.h"
#include "trelm/builtins/estimation/tlb_gsem_args.h"

int gsem_nonfinite_scan(double* x, int64_t n)
{
    constexpr uint64_t EXP = 0x7ff0000000000000ull;
    int flag = 0;
    for (int64_t k = 0; k < n; ++k) {
        if (++poll_counter >= GSA_POLL) util_poll_events();
        if (break_flag) return break_flag;
        if ((std::bit_cast<uint64_t>(x[k]) & EXP) == EXP) {
            x[k] = MV_SYS;
            flag = 1;
        }
    }
    return flag;
}

namespace {

// The caller's indicator: a real 1 x 1 array, only ever set to 1 here.
bool ga_indicator(void* p, double** out)
{
    double v;
    if (!gsa_scalar(p, &v)) return false;
    *out = static_cast<double*>(static_cast<tl_matrix*>(p)->data);
    return true;
}

// x y as a value the machine holds: a missing x, or a product beyond the
// missing codes (an infinity), gives missing.
inline double ga_product(double x, double y)
{
    const double p = x * y;
    return gsa_miss(x) || !(std::fabs(p) < MV_SYS) ? MV_SYS : p;
}

// __gsem_outer(X): row i of the result holds x x' of row x of X, its lower
// triangle column by column; a missing x[j] makes the whole run of column j
// missing, and a missing later factor its own product.
void tlb_gsem_outer(int32_t nargs)
{
    tl_bi_begin("__gsem_outer()");
    tl_matrix* Xv;
    if (!gsa_real_array(tl_arg_any(nargs, 1), &Xv)) return;
    const int64_t N = Xv->u1, P = Xv->u2, C = P * (P + 1) / 2;
    if (C > TL_MAX_DIM) return (void)tl_bi_fail(3900);
    tl_matrix* r = tl_new_matrix(TL_REAL, int32_t(N), int32_t(C));
    if (!r) return;
    const auto* X = static_cast<const double*>(Xv->data);
    auto* out = static_cast<double*>(r->data);
    for (int64_t i = 0; i < N; ++i) {
        if (gsa_poll(GSA_POLL)) return tl_free_value(r);
        const double* x = X + i * P;
        double* h = out + i * C;
        for (int64_t j = 0; j < P; ++j) {
            const double xj = x[j];
            if (gsa_miss(xj))
                for (int64_t l = j; l < P; ++l) *h++ = MV_SYS;
            else
                for (int64_t l = j; l < P; ++l) *h++ = ga_product(x[l], xj);
        }
    }
    tl_result_replace(nargs, r);
}

// __gsem_exp_colsum(X, Y, ind): X = exp(X + Y); the first overflow raises
// the indicator and ends the pass.
void tlb_gsem_exp_colsum(int32_t nargs)
{
    tl_bi_begin("__gsem_exp_colsum()");
    double *X, *Y, *ind;
    if (!gsa_col(tl_arg_any(nargs, 1), -1, &X)) return;
    const int32_t N = tl_arg(nargs, 1)->u1;
    if (!gsa_col(tl_arg_any(nargs, 2), N, &Y) || !ga_indicator(tl_arg_any(nargs, 3), &ind)) return;
    for (int64_t i = 0; i < N; ++i) {
        if (gsa_poll(GSA_POLL)) return;
        X[i] = num_exp(X[i] + Y[i]);
        if (gsa_miss(X[i])) {
            *ind = 1;
            break;
        }
    }
    if (gsem_nonfinite_scan(X, N)) *ind = 1;
    tl_result_empty(nargs);
}

// __gsem_dF_product(D, F, ind): the new matrix D f, row by row; a missing
// factor raises the indicator and ends the pass.
void tlb_gsem_dF_product(int32_t nargs)
{
    tl_bi_begin("__gsem_dF_product()");
    tl_matrix* Dv;
    double *F, *ind;
    if (!gsa_real_array(tl_arg_any(nargs, 1), &Dv)) return;
    const int32_t N = Dv->u1, P = Dv->u2;
    if (!gsa_col(tl_arg_any(nargs, 2), N, &F) || !ga_indicator(tl_arg_any(nargs, 3), &ind)) return;
    tl_matrix* r = tl_new_matrix(TL_REAL, N, P);
    if (!r) return;
    const auto* D = static_cast<const double*>(Dv->data);
    auto* R = static_cast<double*>(r->data);
    const int64_t n = int64_t(N) * P;
    int64_t done = 0;  // the elements of R written
    for (int64_t i = 0; i < N; ++i) {
        if (gsa_poll(GSA_POLL)) return tl_free_value(r);
        const double f = F[i];
        if (gsa_miss(f)) {
            if (P > 0) R[done++] = MV_SYS;
            *ind = 1;
            break;
        }
        int64_t j = 0;
        for (; j < P && !gsa_miss(D[done]); ++j, ++done) R[done] = D[done] * f;
        if (j < P) {
            *ind = 1;
            break;
        }
    }
    // What the pass did not reach holds missing values, not stale memory.
    for (int64_t k = done; k < n; ++k) R[k] = MV_SYS;
    if (gsem_nonfinite_scan(R, n)) *ind = 1;
    tl_result_replace(nargs, r);
}

// The common frame of __gsem_d2F_expr and __gsem_d2L_expr: H (N x P(P+1)/2,
// in and out), F, G (N x P), the indicator; each row's update applied where
// f, h and the leading factors of g are not missing.
template <class Update>
void ga_d2_expr(int32_t nargs, const char* name, Update update)
{
    tl_bi_begin(name);
    tl_matrix *Hv, *Gv;
    double *F, *ind;
    if (!gsa_real_array(tl_arg_any(nargs, 1), &Hv)) return;
    const int32_t N = Hv->u1;
    const int64_t C = Hv->u2;
    if (!gsa_col(tl_arg_any(nargs, 2), N, &F) || !gsa_real_array(tl_arg_any(nargs, 3), &Gv)) return;
    const int64_t P = Gv->u2;
    if (Gv->u1 != N || C != P * (P + 1) / 2) return (void)tl_bi_fail(3200);
    if (!ga_indicator(tl_arg_any(nargs, 4), &ind)) return;
    auto* H = static_cast<double*>(Hv->data);
    const auto* G = static_cast<const double*>(Gv->data);
    for (int64_t i = 0; i < N; ++i) {
        if (gsa_poll(GSA_POLL)) return;
        const double f = F[i];
        double* h = H + i * C;
        const double* g = G + i * P;
        if (gsa_miss(f)) {
            if (C > 0) h[0] = MV_SYS;
            *ind = 1;
            break;
        }
        bool trouble = false;
        for (int64_t k = 0; k < C && !trouble; ++k) trouble = gsa_miss(h[k]);
        for (int64_t j = 0; j < P && !trouble; ++j) {
            const double gj = g[j];
            if (gsa_miss(gj)) {
                *h = MV_SYS;  // the run's diagonal place
                trouble = true;
                break;
            }
            for (int64_t l = j; l < P; ++l, ++h) *h = update(*h, g[l] * gj, f);
        }
        if (trouble) {
            *ind = 1;
            break;
        }
    }
    if (gsem_nonfinite_scan(H, int64_t(N) * C)) *ind = 1;
    tl_result_empty(nargs);
}

// h becomes f (h + g g').
void tlb_gsem_d2F_expr(int32_t nargs)
{
    ga_d2_expr(nargs, "__gsem_d2F_expr()", [](double h, double gg, double f) { return (gg + h) * f; });
}

// h becomes h / f - g g'.
void tlb_gsem_d2L_expr(int32_t nargs)
{
    ga_d2_expr(nargs, "__gsem_d2L_expr()", [](double h, double gg, double f) { return h / f - gg; });
}

}  // namespace

std::span<const tlb_row> tlb_gsem_assemble_rows()
{
    static constexpr tlb_row rows[] = {
        {"__gsem_outer", 2525, tlb_gsem_outer, 1, 0, 1, 1},
        {"__gsem_exp_colsum", 2526, tlb_gsem_exp_colsum, 1, 0, 3, 3},
        {"__gsem_dF_product", 2527, tlb_gsem_dF_product, 1, 0, 3, 3},
        {"__gsem_d2F_expr", 2528, tlb_gsem_d2F_expr, 1, 0, 4, 4},
        {"__gsem_d2L_expr", 2529, tlb_gsem_d2L_expr, 1, 0, 4, 4},
    };
    return rows;
}
