#include "stats/cmd/panel_cmd.h"

#include "interp/cmd_ctx.h"
#include "stats/panel/xt_adapt.h"

int32_t cmd__GetAdap(cmd_ctx& ctx) { return xt_getadap_run(&ctx.cur, &ctx.syn); }
