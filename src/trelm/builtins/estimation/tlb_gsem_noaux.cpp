// __gsem_eval_noaux(): the families without an ancillary parameter
// (bernoulli and binomial with the cloglog, logit and probit links,
// poisson, exponential survival), lnf with its first and second
// derivatives in eta. The binomial and Poisson constants are left out.
#include "core/missing.h"
#include "numeric/elementary.h"
#include "numeric/normal.h"
#include "trelm/builtins/tlb_frame.h"
#include "trelm/builtins/estimation/tlb_gsem_args.h"
#include "trelm/builtins/estimation/tlb_gsem_eval.h"
#include "trelm/builtins/estimation/tlb_gsem_noaux_obs.h"

namespace {

// g is set only from order 1 and h only from order 2; below that they stay null and the loop must
// not touch them. den is null when no denominator was passed.
struct nx_args {
    int order;
    int32_t N;
    const double *sel, *y, *xb, *den, *off;
    double *lnf, *g, *h;
};

// One pass for one id; false on Break (code 1 stored).
template <int ID>
bool nx_loop(const nx_args& a)
{
    constexpr int yc = gnx_y_cols(ID);
    for (int32_t i = 0; i < a.N; ++i) {
        if (gsa_poll(GSA_POLL)) return false;
        const double s = a.sel[i], eta = a.xb[i] + a.off[i], m = a.den ? a.den[i] : 0;
        const double* y = a.y + int64_t(i) * yc;
        gnx_in in{eta, y[0], m, yc == 3 ? y[1] : 0, yc == 3 ? y[2] : 0};
        // Only lnf marks the failing row: if row 3 of 5 fails, rows 1 and 2 are complete, lnf is
        // missing in row 3, and g and h from row 3 on keep their old contents.
        a.lnf[i] = MV_SYS;
        double f = 0, g = 0, h = 0;
        // The finite test also catches a log-likelihood that went missing without gnx_obs()
        // returning false, as a logarithm there may be stored unchecked.
        if (s != 0 && (!gnx_obs<ID>(in, &f, &g, &h) || !gsa_finite(f))) return true;
        a.lnf[i] = f;
        if (a.order >= 1) a.g[i] = g;
        if (a.order >= 2) a.h[i] = h;
    }
    return true;
}

void bi_eval_noaux(int32_t m)
{
    tl_bi_begin("__gsem_eval_noaux()");
    // A denominator is recognised by a tenth argument, so a call that passes one must also fill
    // the places of g and h, even at order 0.
    const bool has_den = tl_arg_given(m, 10);
    nx_args a{};
    int id;
    if (!gsa_id(tl_arg_any(m, 1), &id) || !gsa_order(tl_arg_any(m, 2), &a.order)) return;
    if (!gsa_y_cols(tl_arg_any(m, 4), gnx_y_cols(id), &a.N, &a.y)) return;
    double *sel, *xb, *den = nullptr, *off;
    int k = 5;
    if (!gsa_col(tl_arg_any(m, 3), a.N, &sel) || !gsa_col(tl_arg_any(m, k++), a.N, &xb)) return;
    if (has_den && !gsa_col(tl_arg_any(m, k++), a.N, &den)) return;
    if (!gsa_col(tl_arg_any(m, k++), a.N, &off) || !gsa_col(tl_arg_any(m, k++), a.N, &a.lnf)) return;
    // k now stands at g, with h right after it. Neither is checked unless the order asks for it,
    // so a lower order accepts any placeholder there.
    if (a.order >= 1 && !gsa_col(tl_arg_any(m, k), a.N, &a.g)) return;
    if (a.order >= 2 && !gsa_col(tl_arg_any(m, k + 1), a.N, &a.h)) return;
    if (id < 1 || id > 9) return void(tl_bi_fail(3300));
    if (!gsa_denom_given(id, has_den)) return;
    a.sel = sel;
    a.xb = xb;
    a.den = den;
    a.off = off;
    // Stays false only when a pass meets a Break, and then no result is set; a pass stopped by a
    // failing row still returns normally.
    bool done = false;
    switch (id) {
    case 1: done = nx_loop<1>(a); break;
    case 2: done = nx_loop<2>(a); break;
    case 3: done = nx_loop<3>(a); break;
    case 4: done = nx_loop<4>(a); break;
    case 5: done = nx_loop<5>(a); break;
    case 6: done = nx_loop<6>(a); break;
    case 7: done = nx_loop<7>(a); break;
    case 8: done = nx_loop<8>(a); break;
    case 9: done = nx_loop<9>(a); break;
    }
    if (done) tl_result_empty(m);
}

}  // namespace

std::span<const tlb_row> tlb_gsem_noaux_rows()
{
    static constexpr tlb_row rows[] = {
        {"__gsem_eval_noaux", 2400, bi_eval_noaux, 1, 0, 9, 10},
    };
    return rows;
}
