// _manova: fits the multivariate analysis of variance, or replays it.
#pragma once
#include <cstdint>

struct cmd_ctx;

int32_t cmd__manova(cmd_ctx& ctx);
