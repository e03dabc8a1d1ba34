// _reg_to_anova: the analysis of variance of the preceding regression.
#pragma once
#include <cstdint>

struct cmd_ctx;

int32_t cmd__reg_to_anova(cmd_ctx& ctx);
