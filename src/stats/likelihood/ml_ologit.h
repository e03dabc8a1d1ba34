// Ordered logit and ordered probit: a latent index xb + u cut into the
// observed ordered outcomes at estimated cut points. The evaluator, the
// fit with its robust variance and scores, the posted results, the display
// shared by estimation and replay, and the constant-only fit that _rmcoll
// posts.
#pragma once
#include <cstdint>

#include "numeric/maximiser.h"

struct est_sample;

// The saved category table "oprobit".
struct ologit_cats {
    double values[50] = {};
    double props[50] = {};
    int32_t k = 0;
};

struct ml_ologit_opts {
    bool logit = true;
    bool robust = false;
    int32_t cluster_var = 0;
    const char* score = "";   // score(): new names or a stub and "*"
    int32_t score_first = 0;  // out
    const char* wexp = "";
};

int32_t stat_ologit_eval(ml_settings* s, const double* b, double* f, double* g, double* H, int32_t request);

// Fits on the marked sample smp and posts e(), with e(sample) in the
// variable esample; var_mark follows the score variables made.
int32_t ml_ologit_fit(const est_sample& smp, int32_t esample, ml_settings& st, ml_ologit_opts& o, int32_t& var_mark);
// The display of the last fit (logit 1 ordered logit): 301 unless the
// current results are that model's; 430 when it did not converge.
int32_t ml_ologit_display(bool logit, bool coef, bool odds, bool table);
// The constant-only fit of the first column of the marked sample smp for
// _rmcoll: r(k_cat), r(ll_0), r(cat) and r(b0).
int32_t stat_ologit_start(const est_sample& smp, bool probit, int32_t nvars);
