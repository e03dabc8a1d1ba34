// _tobit depvar indepvars ..., ll[(#)] ul[(#)] and _cnreg ..., censored(var):
// censored-normal regression; without a varlist, a replay.
#pragma once
#include <cstdint>

struct cmd_ctx;

int32_t cmd__tobit(cmd_ctx& ctx);
int32_t cmd__cnreg(cmd_ctx& ctx);
