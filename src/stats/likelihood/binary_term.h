// One observation of a binary-outcome likelihood (logit or probit): the
// bound on the linear predictor beyond which the outcome counts as
// predicted with certainty, and the log probability of the outcome with its
// first and second derivatives in the linear predictor. The _logit and
// _probit evaluators and the optimiser's _mopt_logit/_mopt_probit built-ins
// both call it; each keeps its own loop (pieces on the threads, or one pass
// with a Break poll per row) and its own sums.
#pragma once
#include <cmath>
#include <cstdint>

#include "numeric/normal.h"

enum class bin_model : uint8_t { logit, probit };

// How a logit failure's log probability is formed: log1p(-P), which keeps
// its digits when P is small (the estimation command), or the log of 1 - P
// as computed (the optimiser's evaluator).
enum class bin_tail : uint8_t { log1p, complement };

// The bound on |xb|: 18 for logit, 6 for probit.
constexpr double bin_bound(bin_model m) { return m == bin_model::logit ? 18.0 : 6.0; }

// Beyond the bound an outcome on the side xb points to is predicted with
// certainty: false, and the observation adds nothing. An outcome on the
// other side is evaluated at the bound: *xb is clamped and true returned.
// A NaN xb is left as it is (true).
inline bool bin_bound_xb(bin_model m, bool pos, double* xb)
{
    const double t = bin_bound(m);
    if (*xb < -t || *xb > t) {
        if (pos == (*xb > 0)) return false;
        *xb = *xb > 0 ? t : -t;
    }
    return true;
}

struct bin_term {
    double l;  // log probability of the outcome
    double s;  // its derivative in xb (the score)
    double h;  // minus its second derivative in xb
};

// The term at a bounded xb, pos the outcome (nonzero).
inline bin_term bin_term_at(bin_model m, bin_tail tail, bool pos, double xb)
{
    if (m == bin_model::logit) {
        const double e = std::exp(xb);
        const double P = e / (e + 1);
        const double Q = 1 - P;
        const double l = pos ? std::log(P) : tail == bin_tail::log1p ? std::log1p(-P) : std::log(Q);
        return {l, pos ? Q : -P, P * Q};
    }
    const double q = pos ? 1.0 : -1.0;
    const double Phi = dist_normal(q * xb);
    const double s = q * dist_normalden(xb) / Phi;
    return {std::log(Phi), s, s * (s + xb)};
}
