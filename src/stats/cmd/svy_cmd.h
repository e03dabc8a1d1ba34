#pragma once
#include <cstdint>

struct cmd_ctx;

// _svy varlist [weight] [if] [in] [, options]: survey means, totals and
// ratios for the command files.
int32_t cmd__svy(cmd_ctx& ctx);
