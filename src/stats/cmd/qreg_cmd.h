// _qreg depvar indepvars [if] [in] [weight] [, quantile(#) accuracy(#)
// noconstant iterate(#) trace]: the quantile-regression fit, results in r().
#pragma once
#include <cstdint>

struct cmd_ctx;

int32_t cmd__qreg(cmd_ctx& ctx);
