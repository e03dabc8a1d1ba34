// The arithmetic of generalized estimating equations: the codes of the
// correlation structures, families and links, and one panel of the
// reweighted least-squares pass over the panel's rows.
#pragma once
#include <cstdint>
#include <vector>

// "indep" 1, "exchan" 2, "statm" 3, "arm" 4, "nonst" 5, "unstr" 6,
// "fixed" 7, anything else 0.
int stat_gee_corr_code(const char* word);
// "poiss" 1, "binom" 2, "gamma" 3, "gauss" 4, "nbinom" 5, "igauss" 6, else 0.
int stat_gee_family_code(const char* word);
// "log" 1, "logit" 2, "recip" 3, "probit" 4, "cloglog" 6, "nbinom" 7,
// "power" 8, "opower" 9, anything else (the identity) 5.
int stat_gee_link_code(const char* word);
// At or above the missing value, infinite or not a number.
bool stat_gee_diverges(double x);

enum : int { GEE_LINK_IDENTITY = 5, GEE_CORR_INDEP = 1 };

// The model and the pass's accumulators. xx is p x p and xy p (fitting) or
// p x p (variance mode), both full row-major arrays of which the upper
// triangle (c <= e) is accumulated.
struct stat_gee_model {
    int link = GEE_LINK_IDENTITY, family = 4, corr = GEE_CORR_INDEP;
    int32_t k = 0;       // covariate columns
    bool cons = true;    // a constant column after them
    bool variance = false, robust = false, fwt = false, score = false;
    double k_nb = 0, a_pow = 0;
    std::vector<double> b1;  // p coefficients (fitting mode)
    double scale = 0;
    std::vector<double> xx, xy;
};

// One panel of T rows: X (T x k, row-major) the covariates, eta the linear
// predictor on entry, y the response, N the binomial denominators, w the
// weights (w[0] the panel's), rinv the T x T inverse of the working
// correlation on the panel's times (null for independence). On return mu
// holds the means (to be stored unless the link is the identity) and, with
// score, sc the scores. 0, or 430 when a value diverges, the variance
// function included (nothing of the panel accumulated).
int32_t stat_gee_panel(stat_gee_model& m, int32_t T, const double* X, const double* eta, const double* y,
                       const double* N, const double* w, const double* rinv, double* mu, double* sc);
