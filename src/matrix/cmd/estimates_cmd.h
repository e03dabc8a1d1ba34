// Holding estimation results: _estimates (and estimates before version 8)
// park the current e() results, their S_E_ objects and temporary file in
// one of 301 slots and bring them back.
#pragma once
#include <cstdint>

struct cmd_ctx;

int32_t cmd__estimates(cmd_ctx& ctx);
int32_t cmd_estimates(cmd_ctx& ctx);
