// gprefs: shows and changes the graph-window settings and the custom
// colour schemes.
#pragma once
#include <cstdint>

struct cmd_ctx;
int32_t cmd_gprefs(cmd_ctx& ctx);
