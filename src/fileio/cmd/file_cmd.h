// The file command: handles opened by command files.
#pragma once
#include <cstdint>

struct cmd_ctx;
int32_t cmd_file(cmd_ctx& ctx);
