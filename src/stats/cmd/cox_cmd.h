// cox: the Cox regression command (options, their checks, the fit and the
// display of the current results).
#pragma once
#include <cstdint>

struct cmd_ctx;

int32_t cmd_cox(cmd_ctx& ctx);
