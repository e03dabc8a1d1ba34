// The update command: the status of the installation's update levels,
// update query and update from, update all and the single stages.
#pragma once
#include <cstdint>

struct cmd_ctx;
int32_t cmd_update(cmd_ctx& ctx);
