// _regress [varlist] [if] [in] [weight] [, options]: fits a linear
// regression (least squares, absorbed indicators or instrumental variables)
// and posts e(); without a varlist it redisplays the last fit.
#pragma once
#include <cstdint>

struct cmd_ctx;

int32_t cmd__regress(cmd_ctx& ctx);
