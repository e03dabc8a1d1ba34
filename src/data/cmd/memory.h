// memory: what the dataset and the other stored things occupy, as a table
// of bytes used and allocated, with the figures in hidden r() results.
// about: the program's identification and the machine's physical memory.
#pragma once
#include <cstdint>

struct cmd_ctx;

int32_t cmd_memory(cmd_ctx& ctx);
int32_t cmd_about(cmd_ctx& ctx);
