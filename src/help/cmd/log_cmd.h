// log and cmdlog: one handler for both, telling them apart by the command
// name the dispatcher selected.
#pragma once
#include <cstdint>

struct cmd_ctx;

int32_t cmd_log(cmd_ctx& ctx);
