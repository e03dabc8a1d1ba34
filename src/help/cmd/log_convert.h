#pragma once
#include <cstdint>

struct cmd_ctx;

// log (and cmdlog) html, texman and translate: kind 0 html, 1 texman,
// 2 translate (3 webhtml). Reads the rest of the line through ctx.
int32_t log_convert_cmd(cmd_ctx& ctx, int kind);
