// Working residuals and log-likelihood constants of the generalized SEM
// estimator.
#include "trelm/builtins/estimation/tlb_gsem_resid.h"

#include <cmath>

#include "numeric/elementary.h"
#include "numeric/gamma.h"
#include "numeric/normal.h"
#include "trelm/builtins/estimation/tlb_gsem_args.h"

namespace {

// A value the machine can hold: an overflow inside the scaling (an
// exponential that came back missing, a division by 0) gives missing, never
// an infinity or a stray number above the missing codes.
inline double gr_value(double x) { return std::fabs(x) < MV_SYS ? x : MV_SYS; }

// (y/m - mu) / (dmu/deta sqrt(V(mu))) for link code 1 to 5, within the
// guards that keep the scaling finite where mu is near 0 or 1.
double gr_residual(int link, double y, double m, double eta)
{
    switch (link) {
    case 1: {  // cloglog
        const double u = num_exp(eta), v = num_exp(-u), mu = 1 - v;
        double A = 1, w = 1;
        if (!(v < 0.05)) {
            A = 1 / (u * v);
            w = v;
        }
        if (mu > 0.05) A /= num_sqrt(w * mu);
        return (y / m - mu) * A;
    }
    case 2: return y - eta;
    case 3: {
        const double t = num_exp(eta);
        return t == 0 ? y - t : (y - t) / (t * num_sqrt(t));
    }
    case 4: {
        const double e = num_exp(-eta), mu = 1 / (1 + e);
        const double F = mu > 0 && mu < 1 ? 1 / (mu * mu * e) : 1;
        return (y / m - mu) * F / (num_sqrt(e) * mu);
    }
    default: {  // probit
        const double mu = dist_normal(eta);
        const double F = eta > -1.5 && eta < 1.5 ? 1 / (dist_normalden(eta) * num_sqrt(dist_normal(-eta) * mu)) : 1;
        return (y / m - mu) * F;
    }
    }
}

// __gsem_irls_res(link, sel, Y, [denom,] ETA, index, R)
void tlb_gsem_irls_res(int32_t nargs)
{
    tl_bi_begin("__gsem_irls_res()");
    const bool with_denom = tl_arg_given(nargs, 7);
    double link_v;
    if (!gsa_scalar(tl_arg_any(nargs, 1), &link_v)) return;
    if (!(link_v >= 1 && link_v < 6)) return (void)tl_bi_fail(3300);
    const int link = static_cast<int>(link_v);
    double *Y, *sel, *den = nullptr, *ETA, *index, *R;
    if (!gsa_mat(tl_arg_any(nargs, 3), -1, -1, &Y)) return;
    const int32_t N = tl_arg(nargs, 3)->u1, n = tl_arg(nargs, 3)->u2;
    if (!gsa_col(tl_arg_any(nargs, 2), N, &sel)) return;
    int k = 4;
    if (with_denom && !gsa_col(tl_arg_any(nargs, k++), N, &den)) return;
    if (!gsa_mat(tl_arg_any(nargs, k++), N, n, &ETA) || !gsa_row(tl_arg_any(nargs, k++), n, &index)) return;
    if (!gsa_mat(tl_arg_any(nargs, k), N, -1, &R)) return;
    const int64_t f = tl_arg(nargs, k)->u2;
    gsa_work<int64_t> col(n);
    if (!col.ok()) return;
    for (int32_t j = 0; j < n; ++j) {
        if (!(index[j] >= 1 && index[j] < double(f) + 1)) return (void)tl_bi_fail(3301);
        col[j] = static_cast<int64_t>(index[j]) - 1;
    }
    for (int64_t i = 0; i < N; ++i) {
        if (gsa_poll(GSA_POLL)) return;
        if (sel[i] == 0) continue;
        const double m = den ? den[i] : 1;
        for (int32_t j = 0; j < n; ++j)
            R[i * f + col[j]] = gr_value(gr_residual(link, Y[i * n + j], m, ETA[i * n + j]));
    }
    tl_result_empty(nargs);
}

// __gsem_ll_constant(id, sel, y, [denom,] LL): adds ln C(m, y) for the
// binomial ids and subtracts ln y! for the Poisson id; other ids add nothing.
void tlb_gsem_ll_constant(int32_t nargs)
{
    tl_bi_begin("__gsem_ll_constant()");
    const bool with_denom = tl_arg_given(nargs, 5);
    int id;
    int32_t N;
    const double* y;
    double *sel, *den = nullptr, *LL;
    if (!gsa_id(tl_arg_any(nargs, 1), &id) || !gsa_y(tl_arg_any(nargs, 3), id, &N, &y)) return;
    if (!gsa_col(tl_arg_any(nargs, 2), N, &sel)) return;
    if (with_denom && !gsa_col(tl_arg_any(nargs, 4), N, &den)) return;
    if (!gsa_col(tl_arg_any(nargs, nargs), N, &LL) || !gsa_denom_given(id, with_denom)) return;
    if (gsem_binomial_id(id)) {
        for (int64_t i = 0; i < N; ++i) {
            if (gsa_poll(GSA_POLL)) return;
            if (sel[i] == 0) continue;
            const double yi = y[i], m = den[i];
            if (yi < 0 || yi > m) {
                LL[i] = MV_SYS;
                break;
            }
            if (!(yi > 0 && yi < m)) continue;
            const double a = num_lngamma(m + 1), b = num_lngamma(yi + 1), c = num_lngamma(m - yi + 1);
            if (gsa_miss(a) || gsa_miss(b) || gsa_miss(c)) {
                LL[i] = MV_SYS;
                break;
            }
            LL[i] += a - b - c;
        }
    } else if (id == 7) {
        for (int64_t i = 0; i < N; ++i) {
            if (gsa_poll(GSA_POLL)) return;
            if (sel[i] == 0) continue;
            const double c = num_lngamma(y[i] + 1);
            if (gsa_miss(c)) {
                LL[i] = MV_SYS;
                break;
            }
            LL[i] -= c;
        }
    }
    tl_result_empty(nargs);
}

}  // namespace

std::span<const tlb_row> tlb_gsem_resid_rows()
{
    static constexpr tlb_row rows[] = {
        {"__gsem_irls_res", 2454, tlb_gsem_irls_res, 1, 0, 6, 7},
        {"__gsem_ll_constant", 2455, tlb_gsem_ll_constant, 1, 0, 4, 5},
    };
    return rows;
}
