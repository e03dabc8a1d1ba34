// Quantile regression by a simplex over basic observations: p observations
// fitted exactly, exchanged one at a time along the direction of steepest
// descent of the weighted check-function loss, with a line search over the
// break points. Results go to r() and to the estimation work objects.
#pragma once
#include <cstdint>

#include "numeric/maximiser.h"

struct est_sample;

struct qreg_opts {
    double q = 0.5;
    double accuracy = 1e-10;
};

// Fits on the marked sample smp and posts r(), with e(sample) in the
// variable esample. 0 or a return code.
int32_t stat_qreg_fit(const est_sample& smp, int32_t esample, ml_settings& st, qreg_opts o);
