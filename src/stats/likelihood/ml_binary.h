// Logistic and probit regression of a binary outcome: the evaluators the
// maximiser calls, the fit with its robust variance, scores and posted
// results, and the display shared by estimation and replay.
#pragma once
#include <cstdint>

#include "numeric/maximiser.h"
#include "stats/likelihood/ml_common.h"

struct est_sample;

// The evaluators: f = minus the log likelihood over s->extra (an
// ml_sample), gradient and Hessian (row stride matsize).
int32_t ml_logit_eval(ml_settings* s, const double* b, double* f, double* g, double* H, int32_t request);
int32_t ml_probit_eval(ml_settings* s, const double* b, double* f, double* g, double* H, int32_t request);

struct ml_bin_opts {
    bool logit = true;
    bool robust = false;
    int32_t cluster_var = 0;
    int32_t score_var = 0;     // the variable receiving the scores, 0 none
    bool score_given = false;  // score() named it
    const char* wexp = "";
};

// Fits on the marked sample smp (options already read into st and o) and
// posts e(), with e(sample) in the variable esample.
int32_t ml_bin_fit(const est_sample& smp, int32_t esample, ml_settings& st, const ml_bin_opts& o);
// The display of the last binary fit: the command type must be 3 or 4.
int32_t ml_bin_display(bool logit, bool coef, bool odds, bool grouped, bool tabulate);
