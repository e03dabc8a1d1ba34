#pragma once
#include <cstdint>

struct cmd_ctx;

// serset: creates, selects, lists, sorts, loads and drops graph data sets.
int32_t cmd_serset(cmd_ctx& ctx);
