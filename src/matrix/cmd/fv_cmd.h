// The factor-variable commands for command files.
#pragma once
#include <cstdint>

struct cmd_ctx;

int32_t cmd__fvparse(cmd_ctx& ctx);
int32_t cmd__anovaparse(cmd_ctx& ctx);
int32_t cmd__lvparse(cmd_ctx& ctx);
int32_t cmd__lvset(cmd_ctx& ctx);
int32_t cmd__lvlist(cmd_ctx& ctx);
int32_t cmd_unopvarlist(cmd_ctx& ctx);
int32_t cmd_fvexpand(cmd_ctx& ctx);
int32_t cmd_fvrevar(cmd_ctx& ctx);
int32_t cmd__fvsum(cmd_ctx& ctx);
int32_t cmd__fv_check_depvar(cmd_ctx& ctx);
int32_t cmd__fvisclear(cmd_ctx& ctx);
