// _datasignature: the signature of the data in memory, left in
// r(datasignature) and shown.
//   _datasignature [varlist] [if] [in] [, default esample fast names]
#pragma once
#include <cstdint>

struct cmd_ctx;
int32_t cmd__datasignature(cmd_ctx& ctx);
