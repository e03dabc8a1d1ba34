// Finding and showing files and commands:
//
//   which NAME[.EXT] [, all]
//   type FILE [, asis ovtx starbang showtabs lines(#)]   (also cat)
//   unabcmd WORD    the unabbreviated command name into r(cmd)
#pragma once
#include <cstdint>

struct cmd_ctx;

int32_t cmd_which(cmd_ctx& ctx);
int32_t cmd_type(cmd_ctx& ctx);
int32_t cmd_unabcmd(cmd_ctx& ctx);
