#pragma once
#include <cstdint>

struct cmd_ctx;

// tabulate (oneway 0) and oneway (1): one handler, one parse.
int32_t cmd_tabulate(cmd_ctx& ctx, int oneway);
