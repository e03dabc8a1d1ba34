// _clogit (the conditional logit fit, its posting and replay) and
// _clogit_lf (its likelihood, gradient, negative Hessian and scores at a
// given coefficient vector).
#pragma once
#include <cstdint>

struct cmd_ctx;

int32_t cmd__clogit(cmd_ctx& ctx);
int32_t cmd__clogit_lf(cmd_ctx& ctx);
