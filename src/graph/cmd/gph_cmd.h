/*
 * Declares the one entry point that runs on a command context.
 */
#pragma once
#include <cstdint>

struct cmd_ctx;
int32_t cmd_gph(cmd_ctx& ctx);
