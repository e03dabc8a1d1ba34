// Censored-normal regression: fixed censoring limits (_tobit) or a
// censoring variable whose sign gives each observation's censoring
// (_cnreg); the evaluator, the fit from a constant-only start, and the
// display with its observation summary.
#pragma once
#include <cstdint>

#include "numeric/maximiser.h"

struct est_sample;

// The censoring limits and counts, kept with the results.
struct stat_tobit_limits {
    double ul = 0, ll = 0;
    double nleft = 0, nunc = 0, nright = 0;
    int32_t censvar = 0;
    uint8_t ul_set = 0, ll_set = 0;
};

int32_t ml_tobit_eval(ml_settings* s, const double* b, double* f, double* g, double* H, int32_t request);

// Fits on the marked sample smp and posts e(), with e(sample) in the
// variable esample. ll/ul: the limits asked for; a switch without a number
// is given as *_set with the value missing (the sample's extreme is taken).
int32_t ml_tobit_fit(const est_sample& smp, int32_t esample, ml_settings& st, stat_tobit_limits& lim, bool tobit,
                     const char* wexp);
int32_t ml_tobit_display(bool tobit, bool coef);
