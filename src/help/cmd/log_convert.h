// The conversions of an ovtx file that the log and cmdlog commands hand on:
// kind 0 html, 1 texman, 2 translate, 3 webhtml. The cursor of ctx stands
// just after the sub-command's word. Returns a return code.
#pragma once
#include <cstdint>

struct cmd_ctx;

int32_t log_convert_cmd(cmd_ctx& ctx, int kind);
