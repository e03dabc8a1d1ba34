// Plain functions of the generalized SEM kernels that carry a shape
// parameter: the gamma shape terms that every gamma evaluator and
// prediction shares, and the Weibull survival log-likelihood with its
// derivatives. Neither has a row in the built-in table.
#pragma once
#include <cstdint>

// The gamma family's ancillary parameter x on its unbounded scale turned
// into the shape k = exp(-2x), k - 1 and c = k ln k - lnG(k), so that the
// log density of t with mean exp(eta) is c - k (eta + t exp(-eta)) +
// (k - 1) ln t. With deriv set also dk/dx, dc/dx, d2k/dx2 and d2c/dx2.
// Gives 1, writing nothing, when k or lnG(k) is missing; else 0.
int gsem_gamma_shape(uint8_t deriv, double x, double* k, double* km1, double* c, double* dk, double* dc, double* d2k,
                     double* d2c);

// The Weibull survival log-likelihood of n observations with right
// censoring and delayed entry, without the term -d ln t, and by order its
// derivatives with respect to eta = xb + offset and x = ln p: order 0 lnf
// only, 1 adds grad (2 per observation: eta, x), 2 or more adds hess (3
// per observation: (eta,eta), (eta,x), (x,x)). triples holds (t, t0, d)
// per observation; aft chooses the accelerated-failure-time form over
// proportional hazards. An unselected observation (sel 0) gets zeros. A
// missing logarithm or exponential ends the pass at that observation with
// its lnf missing, later ones untouched; a missing x or exp(x) sets only
// lnf[0] missing. Each observation counts on the engine's poll counter;
// the pass returns at once when Break is pending (the caller reports it).
void gsem_weibull_surv_eval(uint8_t order, const double* sel, const double* triples, const double* xb, int32_t n,
                            const double* offset, double x, bool aft, double* lnf, double* grad, double* hess);
