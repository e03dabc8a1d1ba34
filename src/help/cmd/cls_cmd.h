// cls: empties the Results window.
#pragma once
#include <cstdint>

struct cmd_ctx;

int32_t cmd_cls(cmd_ctx& ctx);
