// The multinomial and ordered outcome estimators: _mlogit, _ologit and
// _oprobit fit (with a varlist) or redisplay (without one).
#pragma once
#include <cstdint>

struct cmd_ctx;

int32_t cmd__mlogit(cmd_ctx& ctx);
// logit 1 ordered logit, 0 ordered probit.
int32_t cmd__ologit(cmd_ctx& ctx, int logit);
