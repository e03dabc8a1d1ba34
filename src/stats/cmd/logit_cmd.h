// _logit and _probit depvar indepvars [if] [in] [weight] [, options]: fit
// and post a binary-outcome model; without a varlist, replay it.
#pragma once
#include <cstdint>

struct cmd_ctx;

int32_t cmd__logit(cmd_ctx& ctx);
int32_t cmd__probit(cmd_ctx& ctx);
