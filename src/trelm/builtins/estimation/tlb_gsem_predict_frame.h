// What the generalized SEM prediction kernels share: their Break poll,
// which ends a pass without an error code, and the checked arguments of
// the density, distribution and survivor kernels, which one handler checks
// and the passes of tlb_gsem_predict_dens and tlb_gsem_predict_dist read.
#pragma once
#include <cmath>
#include <cstdint>

#include "core/events.h"
#include "numeric/normal.h"
#include "trelm/builtins/estimation/tlb_gsem_args.h"

// One observation's step of a prediction pass: counts it on the engine's
// poll counter, runs the event poll at the limit and gives true when Break
// is pending. Unlike the evaluators' poll it stores no code: a prediction
// pass stops with the rows done written and returns normally, and the
// machine reports the Break at its next step.
inline bool gp_poll()
{
    if (++poll_counter >= GSA_POLL) util_poll_events();
    return break_flag != 0;
}

// num_exp and num_log of the numeric layer, value for value (missing above
// 709 and for a missing or NaN argument, 0 below -709; missing for a
// logarithm of a number not above 0 or infinite), inline so that the
// passes' per-row calls cost no more than the library's exp and log.
inline double gp_exp(double x)
{
    if (!(x <= 709.0)) return MV_SYS;
    if (x < -709.0) return 0.0;
    return std::exp(x);
}
inline double gp_log(double x)
{
    if (!(x > 0.0) || std::isinf(x)) return MV_SYS;
    return std::log(x);
}

// The mean of a beta response at eta for ids 19 (cloglog), 20 (logit) and
// 21 (probit); missing where an exponential or the normal probability is.
inline double gp_beta_mean(int id, double eta)
{
    if (id == 19) {
        const double h = gp_exp(eta);
        if (gsa_miss(h)) return MV_SYS;
        const double m = gp_exp(-h);
        if (gsa_miss(m)) return MV_SYS;
        return 1 - m;
    }
    if (id == 20) {
        const double e = gp_exp(eta);
        if (gsa_miss(e)) return MV_SYS;
        return e / (1 + e);
    }
    return dist_normal(eta);
}

// The checked arguments of __gsem_predict_dens(), _dist() and _surv().
struct gp_args {
    int id = 28;
    int32_t N = 0;            // rows of y
    const double* sel = nullptr;
    const double* y = nullptr;
    int32_t ycols = 1;        // 3 for the survival ids (t is column 1)
    const double* xb = nullptr;
    const double* off = nullptr;
    int32_t M = 1;            // columns of xb and offset (id 27: the non-base outcomes)
    double a = 0;             // ids 10 to 23: the first element of the ancillary argument
    const double* denom = nullptr;  // ids 4 to 6
    const double* cut = nullptr;    // ids 24 to 26: K cut points
    int32_t K = 0;
    int32_t base = 0;         // id 27: the base outcome less 1, 0 to M
    double* out = nullptr;
};

// The passes, on arguments already checked; each returns early only on
// Break or where an unusable ancillary value stops it.
void gp_dens(const gp_args& g);
void gp_dist(const gp_args& g);
void gp_surv(const gp_args& g);
