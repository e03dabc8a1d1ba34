// The gamma shape terms and the Weibull survival kernel.
#include "trelm/builtins/estimation/tlb_gsem_shape.h"

#include "core/events.h"
#include "core/missing.h"
#include "numeric/elementary.h"
#include "numeric/gamma.h"
#include "trelm/builtins/estimation/tlb_gsem_args.h"

// Turns the ancillary parameter into the quantities the gamma and Weibull likelihoods need,
// together with derivatives that let callers build gradients and Hessians in x. The gamma terms
// are computed once before a pass. The Weibull kernel runs its own pass, taking each row's hazard
// terms from wb_at and combining them into lnf, grad and hess.
int gsem_gamma_shape(uint8_t deriv, double x, double* k, double* km1, double* c, double* dk, double* dc, double* d2k,
                     double* d2c)
{
    double kk = 1, cc = 0;
    // x = 0 is the exponential case, exact without an exponential or lnG.
    if (x != 0) {
        kk = num_exp(-2 * x);
        if (gsa_miss(kk)) return 1;
        const double g = num_lngamma(kk);
        if (gsa_miss(g)) return 1;
        cc = -2 * kk * x - g;
    }
    *k = kk;
    *km1 = kk - 1.0;
    *c = cc;
    if (deriv) {
        // Since k = exp(-2x), each x-derivative multiplies by -2. At x = 0, k = 1 gives d1 = -2
        // and d2 = 4.
        const double d1 = -2 * kk, d2 = 4 * kk, psi = num_digamma(kk);
        *dk = d1;
        *d2k = d2;
        *dc = -2 * x * d1 - 2 * kk - psi * d1;
        *d2c = -2 * x * d2 - 4 * d1 - num_trigamma(kk) * d1 * d1 - psi * d2;
    }
    return 0;
}

namespace {

// One observation's hazard terms: w the exponent's x-derivative part, H the
// cumulative hazard; false when a logarithm or exponential is missing.
struct wb_terms {
    double z, w, H, w0, H0;
};

// Because s = exp(x), w is its own x-derivative, so dH/dx = w H; the caller's formulas in x rest
// on this.
inline bool wb_at(double t, double t0, double eta, double s, bool aft, wb_terms* o)
{
    const double lt = num_log(t);
    if (gsa_miss(lt)) return false;
    o->w = aft ? s * (lt - eta) : s * lt;
    o->z = aft ? o->w : eta + o->w;
    o->H = num_exp(o->z);
    if (gsa_miss(o->H)) return false;
    o->w0 = 0;
    o->H0 = 0;
    // Without a positive, nonmissing entry time, w0 and H0 stay 0 and the delayed-entry terms drop
    // out.
    if (t0 > 0 && !gsa_miss(t0)) {
        const double lt0 = num_log(t0);
        if (gsa_miss(lt0)) return false;
        o->w0 = aft ? s * (lt0 - eta) : s * lt0;
        o->H0 = num_exp(aft ? o->w0 : eta + o->w0);
        if (gsa_miss(o->H0)) return false;
    }
    return true;
}

}  // namespace

void gsem_weibull_surv_eval(uint8_t order, const double* sel, const double* triples, const double* xb, int32_t n,
                            const double* offset, double x, bool aft, double* lnf, double* grad, double* hess)
{
    const double s = num_exp(x);
    if (gsa_miss(x) || gsa_miss(s)) {
        if (n > 0) lnf[0] = MV_SYS;
        return;
    }
    const double s2 = s * s;
    for (int32_t i = 0; i < n; ++i) {
        if (++poll_counter >= GSA_POLL) util_poll_events();
        if (break_flag) return;
        // Stored before wb_at, so its early return leaves this row missing.
        lnf[i] = MV_SYS;
        if (sel[i] == 0) {
            lnf[i] = 0;
            if (order >= 1) grad[2 * i] = grad[2 * i + 1] = 0;
            if (order >= 2) hess[3 * i] = hess[3 * i + 1] = hess[3 * i + 2] = 0;
            continue;
        }
        const double* y = triples + 3 * int64_t(i);
        const double d = y[2], eta = xb[i] + offset[i];
        wb_terms o;
        if (!wb_at(y[0], y[1], eta, s, aft, &o)) return;
        const bool failed = d != 0;
        // With eta = x = 0, t = 2, t0 = 1, d = 1 and proportional hazards: z = ln 2, H = 2, H0 =
        // 1, so lnf = 0.693 - 1 = -0.307.
        lnf[i] = (failed ? o.z + x : 0) + (o.H0 - o.H);
        if (order < 1) continue;
        // wH is the x-derivative of H0 - H, hence of dH too.
        const double dH = d + o.H0 - o.H, wH = o.w0 * o.H0 - o.w * o.H;
        grad[2 * i] = aft ? -s * dH : dH;
        grad[2 * i + 1] = wH + (failed ? 1 + o.w : 0);
        if (order < 2) continue;
        double* h = hess + 3 * int64_t(i);
        h[0] = aft ? s2 * (o.H0 - o.H) : o.H0 - o.H;
        // The aft form differentiates -s * dH by the product rule, and ds/dx = s gives both terms.
        h[1] = aft ? -s * (wH + dH) : wH;
        h[2] = o.H0 * o.w0 * (1 + o.w0) - o.H * o.w * (1 + o.w) + (failed ? o.w : 0);
    }
}
