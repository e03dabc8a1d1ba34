// The trelm command and its registration.
#pragma once
#include <cstdint>

struct cmd_ctx;

// trelm | trelm: | trelm stmt | trelm: stmt (also t)
int32_t cmd_trelm(cmd_ctx& ctx);

// Registers trelm and t with the dispatcher.
void trelm_cmd_install();
