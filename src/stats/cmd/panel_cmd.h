// The internal commands of the panel-data command files: adaptive
// quadrature locations and scales, the random-effects quadrature
// likelihoods and fit, and the dynamic-panel instrument sums.
#pragma once
#include <cstdint>

struct cmd_ctx;

int32_t cmd__GetAdap(cmd_ctx& ctx);
int32_t cmd__GetQuad(cmd_ctx& ctx);
int32_t cmd__GetRho(cmd_ctx& ctx);
int32_t cmd__XTLLCalc(cmd_ctx& ctx);
int32_t cmd__XTRENORM(cmd_ctx& ctx);
int32_t cmd__xtzv(cmd_ctx& ctx);
int32_t cmd__xta2(cmd_ctx& ctx);
int32_t cmd__xtwhw(cmd_ctx& ctx);
int32_t cmd__xtzw(cmd_ctx& ctx);
int32_t cmd__xtarm(cmd_ctx& ctx);
