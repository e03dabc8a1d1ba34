// gdi: opening, resetting, updating and closing graphs and setting the
// drawing registers of the current graph.
#pragma once
#include <cstdint>

struct cmd_ctx;
int32_t cmd_gdi(cmd_ctx& ctx);
