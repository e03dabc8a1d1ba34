// The log command's conversion sub-commands, until log itself is built.
#pragma once
#include <cstdint>

struct cmd_ctx;

int32_t cmd_log_conversions(cmd_ctx& ctx);
