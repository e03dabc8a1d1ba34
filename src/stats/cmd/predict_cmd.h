// _predict (and predict under version 5.99 and earlier): one new variable
// holding a statistic of the current built-in estimates for every
// observation in range: linear predictions and their standard errors,
// residuals, leverage and influence statistics, probabilities and
// relative hazards.
#pragma once
#include <cstdint>

struct cmd_ctx;

int32_t cmd__predict(cmd_ctx& ctx);
