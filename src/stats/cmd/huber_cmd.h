// _huber: the variance of the current linear fit replaced by the sandwich
// built from score and curvature variables, optionally by groups.
#pragma once
#include <cstdint>

struct cmd_ctx;

int32_t cmd__huber(cmd_ctx& ctx);
