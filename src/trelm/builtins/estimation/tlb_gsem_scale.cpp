// __gsem_eval_scale() and __gsem_Aeval_scale(): the families with one
// ancillary parameter (ids 10 to 23). The first gives the gradient in (eta,
// a) and the Hessian's three entries, the second d/d eta and d2/d eta2 with
// a held fixed. Here are the checks, the dispatch and the continuous and
// survival families (gamma, gaussian, Weibull, lognormal, loglogistic);
// the count, proportion and guessing families are in tlb_gsem_counts.
#include <cmath>

#include "numeric/elementary.h"
#include "numeric/gammadist.h"
#include "numeric/gammaderiv.h"
#include "numeric/normal.h"
#include "trelm/builtins/tlb_frame.h"
#include "trelm/builtins/estimation/tlb_gsem_eval.h"
#include "trelm/builtins/estimation/tlb_gsem_noaux_obs.h"
#include "trelm/builtins/estimation/tlb_gsem_scale_frame.h"
#include "trelm/builtins/estimation/tlb_gsem_shape.h"

namespace {

constexpr double LN_2PI = 1.8378770664093454836;

// Adds sign times one of the terms on the right of lnf to o.
inline void sc_add(double* o, double sign, double f, double ge, double ga, double hee, double hea, double haa)
{
    o[0] += sign * f;
    o[1] += sign * ge;
    o[2] += sign * ga;
    o[3] += sign * hee;
    o[4] += sign * hea;
    o[5] += sign * haa;
}

// Id 10, gamma with log link; a = x, the shape k = exp(-2x).
struct sc_gamma {
    int order = 0;
    double k = 0, km1 = 0, c = 0, dk = 0, dc = 0, d2k = 0, d2c = 0;
    bool init(const gsc_args& a)
    {
        order = a.order;
        if (gsa_miss(a.a)) return false;
        return gsem_gamma_shape(a.E, a.a, &k, &km1, &c, &dk, &dc, &d2k, &d2c) == 0;
    }
    // Adds sign times ln Q(k, z) and its derivatives; false when a step fails.
    template <bool E>
    bool surv(double z, double sign, double* o) const
    {
        const double S = dist_gammaptail(k, z);
        if (gsa_miss(S)) return false;
        const double lS = num_log(S);
        if (gsa_miss(lS)) return false;
        o[0] += sign * lS;
        if (order < 1) return true;
        const double Px = dist_dgammapdx(k, z), Pa = E ? dist_dgammapda(k, z) : 0;
        if (gsa_miss(Px) || gsa_miss(Pa)) return false;
        const double ge = Px * z / S, ga = 2 * ge + 2 * k * Pa / S;
        o[1] += sign * ge;
        o[2] += sign * ga;
        if (order < 2) return true;
        const double Pxx = dist_dgammapdxdx(k, z);
        if (gsa_miss(Pxx)) return false;
        o[3] += sign * (-Pxx * z * z / S - ge - ge * ge);
        if constexpr (E) {
            const double Pax = dist_dgammapdadx(k, z), Paa = dist_dgammapdada(k, z);
            if (gsa_miss(Pax) || gsa_miss(Paa)) return false;
            o[4] += sign * (-ge * ga - (2 / S) * (Px * z + Pxx * z * z + Pax * k * z));
            o[5] += sign * (-(4 / S) * (2 * Pax * k * z + Px * z + Pxx * z * z + Pa * k + Paa * k * k) - ga * ga);
        }
        return true;
    }
    template <bool E>
    int eval(const double* y, double eta, double* o) const
    {
        const double t = y[0], t0 = gnx_entry(y[1]), d = y[2];
        const double m = num_exp(-eta);
        if (gsa_miss(m)) return GSC_STOP;
        if (d != 0) {
            const double L = num_log(t);
            if (gsa_miss(L)) return GSC_STOP;
            const double u = eta + t * m, ktm = k * t * m;
            o[0] = c - k * u + km1 * L;
            o[1] = ktm - k;
            o[3] = -ktm;
            if constexpr (E) {
                o[2] = dk * (L - u) + dc;
                o[4] = dk * (t * m - 1);
                o[5] = d2k * (L - u) + d2c;
            }
        } else if (!surv<E>(k * t * m, 1, o)) {
            return GSC_STOP;
        }
        if (t0 > 0 && !surv<E>(k * t0 * m, -1, o)) return GSC_STOP;
        return GSC_OK;
    }
};

// Id 11's probability of an interval and its derivatives in eta and s2
// (the numerator's; the caller divides by P).
struct sc_interval {
    double P, Fe, Fs, Fee, Fes, Fss;
};

// Phi((hi - eta)/s) - Phi((lo - eta)/s), a missing bound left out. With
// tail set (E's rule) a lower bound more than 6 standard deviations above
// eta takes P = Phi(-z) from that bound alone, which keeps its digits.
inline void sc_interval_at(double lo, double hi, double eta, double s, double s2, bool tail, sc_interval* t)
{
    bool use_hi = !gsa_miss(hi);
    const bool use_lo = !gsa_miss(lo);
    const double zl = use_lo ? (lo - eta) / s : 0;
    if (use_lo && tail && zl > 6) {
        use_hi = false;
        t->P = dist_normal(-zl);
    } else {
        t->P = use_hi ? dist_normal((hi - eta) / s) : 1;
        if (use_lo) t->P -= dist_normal(zl);
    }
    t->Fe = t->Fs = t->Fee = t->Fes = t->Fss = 0;
    // A bound b contributes +-Phi(z), z = (b - eta)/s: dz/d eta = -1/s,
    // dz/d s2 = -z/(2 s2), phi'(z) = -z phi(z).
    auto bound = [&](double z, double sign) {
        const double ph = dist_normalden(z), z2 = z * z;
        t->Fe += sign * (-ph / s);
        t->Fs += sign * (-z * ph / (2 * s2));
        t->Fee += sign * (-z * ph / s2);
        t->Fes += sign * (ph * (1 - z2) / (2 * s2 * s));
        t->Fss += sign * (z * ph * (3 - z2) / (4 * s2 * s2));
    };
    if (use_hi) bound((hi - eta) / s, 1);
    if (use_lo) bound(zl, -1);
}

// Id 11, gaussian with identity link; a = s2, y = (lower, upper, truncation
// lower, truncation upper).
struct sc_gauss_id {
    double s2 = 0, ls2 = 0, s = 0, i1 = 0, i2 = 0, i3 = 0;
    bool init(const gsc_args& a)
    {
        s2 = a.a;
        ls2 = num_log(s2);
        s = num_sqrt(s2);
        i1 = 1 / s2;
        i2 = i1 * i1;
        i3 = i2 * i1;
        return gsa_finite(s2) && gsa_finite(ls2) && gsa_finite(s) && gsa_finite(i1) && gsa_finite(i2) &&
               (!a.E || gsa_finite(i3));
    }
    // Sets (sign +1) or subtracts (-1) ln P of an interval with its
    // derivatives; GSC_MISS for P = 0.
    template <bool E>
    int interval(double lo, double hi, double eta, double sign, double* o) const
    {
        sc_interval t;
        sc_interval_at(lo, hi, eta, s, s2, E, &t);
        if (t.P == 0) return GSC_MISS;
        const double lP = num_log(t.P);
        if (gsa_miss(lP)) return GSC_STOP;
        const double ge = t.Fe / t.P, gs = t.Fs / t.P;
        sc_add(o, sign, lP, ge, gs, t.Fee / t.P - ge * ge, t.Fes / t.P - ge * gs, t.Fss / t.P - gs * gs);
        return GSC_OK;
    }
    template <bool E>
    int eval(const double* y, double eta, double* o) const
    {
        if (gsa_miss(eta)) return GSC_STOP;
        const double lower = y[0], upper = y[1], tl = y[2], tu = y[3];
        if (lower == upper) {
            const double r = lower - eta, r2 = r * r;
            o[0] = -(r2 * i1 + LN_2PI + ls2) / 2;
            o[1] = r * i1;
            o[2] = -(i1 - r2 * i2) / 2;
            o[3] = -i1;
            o[4] = -r * i2;
            o[5] = -(r2 * i3 - i2 / 2);
        } else {
            const double hi = gsa_miss(upper) ? tu : upper, lo = gsa_miss(lower) ? tl : lower;
            const int rc = interval<E>(lo, hi, eta, 1, o);
            if (rc != GSC_OK) return rc;
        }
        if (!gsa_miss(tl) || !gsa_miss(tu)) {
            // A truncation interval of probability 0 leaves lnf as it is.
            const int rc = interval<E>(tl, tu, eta, -1, o);
            if (rc == GSC_STOP) return rc;
        }
        return GSC_OK;
    }
};

// Id 12, gaussian with log link; a = s2.
struct sc_gauss_log {
    double ls2 = 0, i1 = 0, i2 = 0, i3 = 0;
    bool init(const gsc_args& a)
    {
        const double s2 = a.a;
        ls2 = num_log(s2);
        i1 = 1 / s2;
        i2 = i1 * i1;
        i3 = i2 * i1;
        return gsa_finite(s2) && gsa_finite(ls2) && gsa_finite(i1) && (!a.E || (gsa_finite(i2) && gsa_finite(i3)));
    }
    template <bool E>
    int eval(const double* y, double eta, double* o) const
    {
        if (gsa_miss(eta)) return GSC_STOP;
        const double mu = num_exp(eta);
        if (gsa_miss(mu)) return GSC_STOP;
        const double r = y[0] - mu, r2 = r * r;
        o[0] = -(r2 * i1 + LN_2PI + ls2) / 2;
        o[1] = r * mu * i1;
        o[2] = -(i1 - r2 * i2) / 2;
        o[3] = r * mu * i1 - mu * mu * i1;
        o[4] = -r * mu * i2;
        o[5] = -(r2 * i3 - i2 / 2);
        return GSC_OK;
    }
};

// Ids 15 and 16 in the A form (the E form is the Weibull kernel); a = ln p.
struct sc_weibull_A {
    bool aft = false;
    double x = 0, p = 0;
    bool init(const gsc_args& a)
    {
        aft = a.id == 16;
        x = a.a;
        p = num_exp(x);
        return !gsa_miss(x) && !gsa_miss(p);
    }
    template <bool E>
    int eval(const double* y, double eta, double* o) const
    {
        const double t = y[0], t0 = y[1], d = y[2];
        const double L = num_log(t);
        if (gsa_miss(L)) return GSC_STOP;
        const double z = aft ? p * (L - eta) : p * L + eta;
        const double H = num_exp(z);
        if (gsa_miss(H)) return GSC_STOP;
        double H0 = 0;
        if (t0 > 0 && !gsa_miss(t0)) {
            const double L0 = num_log(t0);
            if (gsa_miss(L0)) return GSC_STOP;
            H0 = num_exp(aft ? p * (L0 - eta) : p * L0 + eta);
            if (gsa_miss(H0)) return GSC_STOP;
        }
        o[0] = (d != 0 ? z + x : 0) - H + H0;
        o[1] = aft ? -(d - H + H0) * p : d - H + H0;
        o[3] = aft ? (H0 - H) * p * p : H0 - H;
        return GSC_OK;
    }
};

// Id 17, lognormal; a = ln s.
struct sc_lognormal {
    double x = 0, s = 0;
    bool init(const gsc_args& a)
    {
        x = a.a;
        s = num_exp(x);
        return !gsa_miss(x) && !gsa_miss(s);
    }
    // Adds sign times ln Phi((eta - L)/s) and its derivatives.
    bool surv(double L, double eta, double sign, double* o) const
    {
        const double w = (eta - L) / s;
        const double S = dist_normal(w);
        if (gsa_miss(S)) return false;
        const double lS = num_log(S), f = dist_normalden(w);
        if (gsa_miss(lS) || gsa_miss(f)) return false;
        const double ge = f / (s * S), gx = -w * f / S;
        sc_add(o, sign, lS, ge, gx, -w * ge / s - ge * ge, w * w * f / (s * S) - ge - ge * gx,
               (w * w - 1) * (-w) * f / S - gx * gx);
        return true;
    }
    template <bool E>
    int eval(const double* y, double eta, double* o) const
    {
        const double t0 = y[1], d = y[2];
        const double L = num_log(y[0]);
        if (gsa_miss(L)) return GSC_STOP;
        if (d != 0) {
            const double z = (L - eta) / s;
            o[0] = -LN_2PI / 2 - L - x - z * z / 2;
            o[1] = z / s;
            o[2] = z * z - 1;
            o[3] = -1 / (s * s);
            o[4] = -2 * z / s;
            o[5] = -2 * z * z;
        } else if (!surv(L, eta, 1, o)) {
            return GSC_STOP;
        }
        if (t0 > 0 && !gsa_miss(t0)) {
            const double L0 = num_log(t0);
            if (gsa_miss(L0) || !surv(L0, eta, -1, o)) return GSC_STOP;
        }
        return GSC_OK;
    }
};

// Id 18, loglogistic; a = ln g.
struct sc_loglogistic {
    double x = 0, g = 0;
    bool init(const gsc_args& a)
    {
        x = a.a;
        g = num_exp(x);
        return !gsa_miss(x) && !gsa_miss(g) && g != 0;
    }
    template <bool E>
    int eval(const double* y, double eta, double* o) const
    {
        const double t0 = y[1], d = y[2];
        const double L = num_log(y[0]);
        if (gsa_miss(L)) return GSC_STOP;
        const double z = (L - eta) / g, E1 = num_exp(z);
        if (gsa_miss(E1)) return GSC_STOP;
        const double q = 1 / (E1 + 1), lq = num_log(q);
        if (gsa_miss(lq)) return GSC_STOP;
        const double c = d != 0 ? 2 : 1, v = E1 * q, zq = 1 + z * q;
        o[0] = c * lq;
        o[1] = c * v / g;
        o[2] = c * z * v;
        o[3] = -c * q * v / (g * g);
        o[4] = -c * zq * v / g;
        o[5] = -c * zq * v * z;
        if (d != 0) {
            o[0] += z - L - x;
            o[1] -= 1 / g;
            o[2] -= z + 1;
            o[4] += 1 / g;
            o[5] += z;
        }
        if (t0 > 0 && !gsa_miss(t0)) {
            const double L0 = num_log(t0);
            if (gsa_miss(L0)) return GSC_STOP;
            const double z0 = (L0 - eta) / g, E0 = num_exp(z0);
            if (gsa_miss(E0)) return GSC_STOP;
            const double q0 = 1 / (E0 + 1), lq0 = num_log(q0);
            if (gsa_miss(lq0)) return GSC_STOP;
            const double v0 = E0 * q0, zq0 = 1 + z0 * q0;
            o[0] -= lq0;
            o[1] -= v0 / g;
            o[2] -= z0 * v0;
            o[3] += q0 * v0 / (g * g);
            o[4] += zq0 * v0 / g;
            o[5] += zq0 * v0 * z0;
        }
        return GSC_OK;
    }
};

// The pass of one id; false on Break.
bool sc_dispatch(const gsc_args& a)
{
    switch (a.id) {
    case 10: return gsc_run(a, sc_gamma{});
    case 11: return gsc_run(a, sc_gauss_id{});
    case 12: return gsc_run(a, sc_gauss_log{});
    case 15:
    case 16:
        if (a.E) {
            gsem_weibull_surv_eval(static_cast<uint8_t>(a.order), a.sel, a.y, a.xb, a.N, a.off, a.a, a.id == 16,
                                   a.lnf, a.g, a.h);
            if (!break_flag) return true;
            tl_errcode = 1;
            return false;
        }
        return gsc_run(a, sc_weibull_A{});
    case 17: return gsc_run(a, sc_lognormal{});
    case 18: return gsc_run(a, sc_loglogistic{});
    default: return gsc_counts(a);
    }
}

void sc_builtin(int32_t m, bool E)
{
    gsc_args a{};
    a.E = E;
    if (!gsa_id(tl_arg_any(m, 1), &a.id) || !gsa_order(tl_arg_any(m, 2), &a.order)) return;
    a.yc = gsem_y_cols(a.id);
    double *sel, *xb, *off;
    if (!gsa_y(tl_arg_any(m, 4), a.id, &a.N, &a.y)) return;
    if (!gsa_col(tl_arg_any(m, 3), a.N, &sel) || !gsa_col(tl_arg_any(m, 5), a.N, &xb) ||
        !gsa_col(tl_arg_any(m, 6), a.N, &off) || !gsa_scalar(tl_arg_any(m, 7), &a.a) ||
        !gsa_col(tl_arg_any(m, 8), a.N, &a.lnf))
        return;
    if (a.order >= 1 && !(E ? gsa_mat(tl_arg_any(m, 9), a.N, 2, &a.g) : gsa_col(tl_arg_any(m, 9), a.N, &a.g))) return;
    if (a.order >= 2 && !(E ? gsa_mat(tl_arg_any(m, 10), a.N, 3, &a.h) : gsa_col(tl_arg_any(m, 10), a.N, &a.h)))
        return;
    if (a.id < 10 || a.id > 23) return void(tl_bi_fail(3300));
    a.sel = sel;
    a.xb = xb;
    a.off = off;
    if (a.N > 0) a.lnf[0] = MV_SYS;
    if (sc_dispatch(a)) tl_result_empty(m);
}

void bi_eval_scale(int32_t m)
{
    tl_bi_begin("__gsem_eval_scale()");
    sc_builtin(m, true);
}

void bi_Aeval_scale(int32_t m)
{
    tl_bi_begin("__gsem_Aeval_scale()");
    sc_builtin(m, false);
}

}  // namespace

std::span<const tlb_row> tlb_gsem_scale_rows()
{
    static constexpr tlb_row rows[] = {
        {"__gsem_eval_scale", 2402, bi_eval_scale, 1, 0, 10, 10},
        {"__gsem_Aeval_scale", 2403, bi_Aeval_scale, 1, 0, 10, 10},
    };
    return rows;
}
