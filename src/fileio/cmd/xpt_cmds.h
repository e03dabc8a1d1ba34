// The commands of .xpt transport files:
//
//   fdadescribe filename [, member(name)]
//   fdause filename [, clear replace member(name) novallabels]
//   fdasave [varlist] using filename [if] [in] [, replace rename vallabfile(xpf|sascode|both|none)]
//
// The format's reader and writer are fileio/xpt/.
#pragma once
#include <cstdint>

struct cmd_ctx;

int32_t cmd_fdadescribe(cmd_ctx& ctx);
int32_t cmd_fdause(cmd_ctx& ctx);
int32_t cmd_fdasave(cmd_ctx& ctx);
