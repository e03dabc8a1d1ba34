// The trelm command and its registration.
#pragma once
#include <cstdint>

struct cmd_ctx;

// trelm | trelm: | trelm stmt | trelm: stmt (also t)
int32_t cmd_trelm(cmd_ctx& ctx);

// Registers trelm and t with the dispatcher.
void trelm_cmd_install();

// The library and housekeeping commands (trelm_lib_cmd.cpp).
struct cmd_ctx;
int32_t cmd_trelm_mlib(cmd_ctx& ctx);
int32_t cmd_trelm_mosave(cmd_ctx& ctx);
int32_t cmd_trelm_which(cmd_ctx& ctx);
int32_t cmd_trelm_describe(cmd_ctx& ctx);
int32_t cmd_trelm_rename(cmd_ctx& ctx);
int32_t cmd_trelm_drop(cmd_ctx& ctx);
int32_t cmd_trelm_memory(cmd_ctx& ctx);
int32_t cmd_trelm_clear(cmd_ctx& ctx);
void trelm_lib_cmd_install();
