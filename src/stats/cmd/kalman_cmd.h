// _kalman1 yhat mse lnf : y F M2 Q b H Xi M7 R P [if] [in] [, stateonly p0
// primeiter(#)]: the Kalman filter of a state-space model with one observed
// series over a time-series dataset.
#pragma once
#include <cstdint>

struct cmd_ctx;

int32_t cmd__kalman1(cmd_ctx& ctx);
