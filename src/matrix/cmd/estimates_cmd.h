// The estimation-results commands, one subcommand table: ereturn lists,
// clears and posts e(); _estimates parks the current e() results, their
// S_E_ objects and temporary file in one of 301 slots and brings them back;
// estimates (callers below version 8) does both.
#pragma once
#include <cstdint>

struct cmd_ctx;

int32_t cmd__estimates(cmd_ctx& ctx);
int32_t cmd_estimates(cmd_ctx& ctx);
int32_t cmd_ereturn(cmd_ctx& ctx);
