// The maximisation settings every likelihood estimator shares
// (ml_settings, numeric/maximiser.h; the command layer reads their options,
// stats/cmd/ml_options_cmd.h).
#pragma once
#include <cstdint>

#include "numeric/maximiser.h"

// Under robust variance the criterion becomes "log pseudolikelihood" unless
// crittype() named it.
void ml_robust_crittype(char* crittype, bool robust, bool crittype_set);
