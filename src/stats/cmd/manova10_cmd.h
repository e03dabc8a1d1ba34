// _manova10: the multivariate analysis of variance of the older model line.
#pragma once
#include <cstdint>

struct cmd_ctx;

int32_t cmd__manova10(cmd_ctx& ctx);
