// factor_cmd8: the internal command behind factor analysis and principal
// components.
#pragma once
#include <cstdint>

struct cmd_ctx;

int32_t cmd_factor_cmd8(cmd_ctx& ctx);
