// Quantile regression by a simplex over basic observations: p observations
// fitted exactly, exchanged one at a time along the direction of steepest
// descent of the weighted check-function loss, with a line search over the
// break points. Results go to r() and to the estimation work objects.
#pragma once
#include <cstdint>

#include "numeric/maximiser.h"

struct syn_block;

struct qreg_opts {
    double q = 0.5;
    double accuracy = 1e-10;
};

// Fits on the parse b and posts r(). 0 or a return code.
int32_t stat_qreg_fit(syn_block* b, ml_settings& st, qreg_opts o, int32_t& var_mark);
