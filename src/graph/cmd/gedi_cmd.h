// _gedi: the graph editor programs' requests to the editor state and the
// graph window.
#pragma once
#include <cstdint>

struct cmd_ctx;
int32_t cmd__gedi(cmd_ctx& ctx);
