// dir/ls [filespec] [, wide]: the system's ls on the matching files.
#pragma once
#include <cstdint>

struct cmd_ctx;
int32_t cmd_dir(cmd_ctx& ctx);
