#include "stats/cmd/panel_cmd.h"

#include "interp/cmd_ctx.h"
#include "stats/panel/xt_abond.h"
#include "stats/panel/xt_adapt.h"
#include "stats/panel/xt_re_cmd.h"

int32_t cmd__GetAdap(cmd_ctx& ctx) { return xt_getadap_run(&ctx.cur, &ctx.syn); }
int32_t cmd__GetQuad(cmd_ctx& ctx) { return xt_getquad_run(&ctx.cur, &ctx.syn); }
int32_t cmd__GetRho(cmd_ctx& ctx) { return xt_getrho_run(&ctx.cur, &ctx.syn); }
int32_t cmd__XTLLCalc(cmd_ctx& ctx) { return xt_llcalc_run(&ctx.cur, &ctx.syn, ctx.var_mark); }
int32_t cmd__XTRENORM(cmd_ctx& ctx) { return xt_renorm_run(&ctx.cur, &ctx.syn, ctx.var_mark); }
int32_t cmd__xtzv(cmd_ctx& ctx) { return xt_abond_run(0, &ctx.cur, &ctx.syn); }
int32_t cmd__xta2(cmd_ctx& ctx) { return xt_abond_run(1, &ctx.cur, &ctx.syn); }
int32_t cmd__xtwhw(cmd_ctx& ctx) { return xt_abond_run(2, &ctx.cur, &ctx.syn); }
int32_t cmd__xtzw(cmd_ctx& ctx) { return xt_abond_run(3, &ctx.cur, &ctx.syn); }
int32_t cmd__xtarm(cmd_ctx&) { return xt_abond_outdated(); }
