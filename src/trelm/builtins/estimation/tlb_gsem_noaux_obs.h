// One observation of the families without an ancillary parameter (ids 1
// to 9): lnf with d/d eta and d2/d eta2, and the rule that keeps the
// logit and probit links away from extreme linear predictors. Shared by
// __gsem_eval_noaux() and its Laplace companion.
#pragma once
#include "numeric/elementary.h"
#include "numeric/normal.h"
#include "trelm/builtins/estimation/tlb_gsem_args.h"

// One observation's inputs: eta, the response (y, or t for the survival
// ids, with t0 and d), the binomial denominator m.
struct gnx_in {
    double eta, y, m, t0, d;
};

// Columns of y in these two kernels: 3 for the exponential ids 8 and 9.
constexpr int gnx_y_cols(int id) { return id == 8 || id == 9 ? 3 : 1; }

// Beyond +-bound, true when the outcome is the one the sign of eta favours
// (top for eta above, bottom below): lnf and its derivatives are then 0.
// Otherwise an eta beyond the bound is held at it.
inline bool gnx_extreme(double* eta, double bound, bool top, bool bottom)
{
    if (*eta > bound) {
        if (top) return true;
        *eta = bound;
    } else if (*eta < -bound) {
        if (bottom) return true;
        *eta = -bound;
    }
    return false;
}

// An entry time that is missing or not above 0 means no delayed entry.
inline double gnx_entry(double t0) { return t0 > 0 && !gsa_miss(t0) ? t0 : 0; }

// lnf, g and h of one selected observation; false when a step fails (the
// pass stops there). The logit terms take q = 1/(1 + p) and mu = p q,
// which keeps ln q exact where 1 - mu would cancel.
template <int ID>
inline bool gnx_obs(const gnx_in& in, double* f, double* g, double* h)
{
    double eta = in.eta;
    const double y = in.y, m = in.m;
    *f = *g = *h = 0;
    // A missing linear predictor is no extreme one: the pass stops, as
    // every family's does at a missing exponential.
    if (gsa_miss(eta)) return false;
    if constexpr (ID == 1) {
        const double a = num_exp(eta);
        if (gsa_miss(a)) return false;
        const double b = num_exp(-a);
        if (gsa_miss(b)) return false;
        if (y == 0) {
            *f = *g = *h = -a;
            return true;
        }
        *f = num_log(1 - b);
        if (gsa_miss(*f)) return false;
        const double g1 = b * a / (1 - b);
        *g = g1;
        *h = b * a * (1 - a) / (1 - b) - g1 * g1;
    } else if constexpr (ID == 2) {
        const bool s = y != 0;
        if (gnx_extreme(&eta, 18, s, !s)) return true;
        const double p = num_exp(eta);
        if (gsa_miss(p)) return false;
        const double q = 1 / (p + 1), mu = p * q;
        *f = num_log(s ? mu : q);
        *g = s ? q : -mu;
        *h = -mu * q;
    } else if constexpr (ID == 3) {
        const bool s = y != 0;
        if (gnx_extreme(&eta, 6, s, !s)) return true;
        const double P = dist_normal(s ? eta : -eta);
        if (gsa_miss(P)) return false;
        *f = num_log(P);
        const double lam = (s ? 1 : -1) * dist_normalden(eta) / P;
        *g = lam;
        *h = -(eta + lam) * lam;
    } else if constexpr (ID == 4) {
        if (y < 0 || y > m) return false;
        const double a = num_exp(eta);
        if (gsa_miss(a)) return false;
        const double H = (m - y) * a;
        if (y == 0) {
            *f = *g = *h = -H;
            return true;
        }
        const double b = num_exp(-a);
        if (gsa_miss(b)) return false;
        const double L = num_log(1 - b);
        if (gsa_miss(L)) return false;
        const double g1 = b * a / (1 - b), g2 = b * a * (1 - a) / (1 - b) - g1 * g1;
        *f = y * L;
        *g = y * g1;
        *h = y * g2;
        if (y != m) {
            *f -= H;
            *g -= H;
            *h -= H;
        }
    } else if constexpr (ID == 5) {
        if (gnx_extreme(&eta, 18, y == m, y == 0)) return true;
        if (y < 0 || y > m) return false;
        const double p = num_exp(eta);
        if (gsa_miss(p)) return false;
        const double q = 1 / (p + 1), mu = p * q;
        if (y != 0) {
            *f += y * num_log(mu);
            *g += y * q;
        }
        if (y != m) {
            *f += (m - y) * num_log(q);
            *g -= (m - y) * mu;
        }
        *h = -q * m * mu;
    } else if constexpr (ID == 6) {
        if (gnx_extreme(&eta, 6, y == m, y == 0)) return true;
        if (y < 0 || y > m) return false;
        const double P1 = dist_normal(eta);
        if (gsa_miss(P1)) return false;
        const double P0 = dist_normal(-eta), ph = dist_normalden(eta);
        const double l1 = ph / P1, l0 = -ph / P0;
        if (y != 0) {
            *f += y * num_log(P1);
            *g += y * l1;
            *h -= y * (eta + l1) * l1;
        }
        if (y != m) {
            *f += (m - y) * num_log(P0);
            *g += (m - y) * l0;
            *h -= (m - y) * (eta + l0) * l0;
        }
    } else if constexpr (ID == 7) {
        const double mu = num_exp(eta);
        if (gsa_miss(mu)) return false;
        *f = eta * y - mu;
        *g = y - mu;
        *h = -mu;
    } else if constexpr (ID == 8 || ID == 9) {
        const double E = num_exp(ID == 8 ? eta : -eta);
        if (gsa_miss(E)) return false;
        const double H = (y - gnx_entry(in.t0)) * E, d = in.d;
        if constexpr (ID == 8) {
            *f = eta * d - H;
            *g = d - H;
        } else {
            *f = -H - eta * d;
            *g = H - d;
        }
        *h = -H;
    }
    return true;
}
