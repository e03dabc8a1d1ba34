// The analysis of variance fitted by cells (_anova10), the description of
// its design columns (anovadef), and the tests after built-in estimators
// (_test, _anovatest).
#pragma once
#include <cstdint>

struct cmd_ctx;

int32_t cmd__anova10(cmd_ctx& ctx);
int32_t cmd_anovadef(cmd_ctx& ctx);
// anova 0 for _test, 1 for _anovatest.
int32_t cmd__test(cmd_ctx& ctx, int anova);
