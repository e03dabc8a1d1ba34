#include "stats/cmd/factor_cmd.h"

#include "interp/cmd_ctx.h"

int32_t cmd_factor_cmd8(cmd_ctx&) { return 199; }
