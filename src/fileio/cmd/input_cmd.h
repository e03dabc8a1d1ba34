// input: data typed on the lines after the command.
#pragma once
#include <cstdint>

struct cmd_ctx;

// input [newvarlist] [, label automatic clear]
int32_t cmd_input(cmd_ctx& ctx);
