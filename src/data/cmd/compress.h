// compress and _recast: storage types made smaller, or changed on request.
#pragma once
#include <cstdint>

struct cmd_ctx;

// compress [varlist] [, nocoalesce]
int32_t cmd_compress(cmd_ctx& ctx);
// _recast type varname: the variable's storage type changed (byte, int,
// long, float, double, strL, str1 .. str2045); string and numeric types do
// not mix (109). Prints nothing on success.
int32_t cmd__recast(cmd_ctx& ctx);
