// Locations and scales for the adaptive quadrature of random-intercept
// panel models: for each panel the mode of the integrand over the random
// effect and the scale from its curvature there.
#pragma once
#include <cstdint>
#include <vector>

struct est_sample;

// What _GetAdap varlist [in], shat() hh() ivar() b() family [logF()
// offset() noconstant cvar()] gave: the family code (1 probit, 2 logit, 3
// cloglog, 4 Poisson, 6 interval; the interval model's two outcomes lead
// the varlist), the variables (0 for none) and b()'s elements.
struct xt_getadap_opts {
    int family = 2;
    int32_t shat = 0, hh = 0, ivar = 0, logF = 0, offset = 0, cvar = 0;
    bool constant = true;
    std::vector<double> beta;
};

// shat() and hh() filled panel by panel over the range of the sample s
// (the varlist's columns; the command takes no condition and no weights).
int32_t xt_getadap(const est_sample& s, const xt_getadap_opts& opts);

// One panel for the adaptive step: T observations of the linear predictor,
// outcome (lower bound), upper bound, censoring type and outcome sign; the
// family code (1 probit, 2 logit, 3 cloglog, 4 Poisson, 6 interval), the
// panel's log scale, sigma_u and sigma_e. Out: the scale s and location hh.
struct xt_adapt_step {
    int32_t fam = 2;
    int64_t T = 0;
    const double *xb = nullptr, *y = nullptr, *y2 = nullptr, *ct = nullptr;
    const int8_t* q = nullptr;
    bool has_logF = false;
    double logF = 0;
    double sigma_u = 1, sigma_e = 1;
    double s = 1, hh = 0;
};

// The panel's location and scale as the posterior mean and standard
// deviation of its random effect, refined by repeated n-point quadrature
// (nodes x, weights w) until both settle; a collapsed scale gives scale 1
// and location 0. 0 or the break flag.
int32_t xt_re_adapt_panel(int32_t n, const double* x, const double* w, xt_adapt_step* st);
