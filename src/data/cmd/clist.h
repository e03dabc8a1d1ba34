// clist: the plain, unruled listing of observations, one line each with the
// values in their display formats or, when that is too wide, a block of
// name-value cells per observation.
#pragma once
#include <cstdint>

struct cmd_ctx;

// clist [varlist] [if] [in] [, label obs header doublespace display]
int32_t cmd_clist(cmd_ctx& ctx);
