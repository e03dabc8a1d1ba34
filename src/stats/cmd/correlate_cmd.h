// correlate [varlist] [if] [in] [weight] [, covariance _coef wrap noformat
// means]
#pragma once
#include <cstdint>

struct cmd_ctx;

int32_t cmd_correlate(cmd_ctx& ctx);
