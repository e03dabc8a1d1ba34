// generate and replace: a new variable from an expression, or new values
// for an existing one.
#pragma once
#include <cstdint>

struct cmd_ctx;

// generate [type] newvar = exp [if] [in] [, before(var) after(var) nocoalesce]
int32_t cmd_generate(cmd_ctx& ctx);
// replace var = exp [if] [in] [, nopromote nocoalesce]
int32_t cmd_replace(cmd_ctx& ctx);
