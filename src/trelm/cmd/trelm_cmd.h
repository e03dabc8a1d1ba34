// The trelm command and the library commands.
#pragma once
#include <cstdint>
#include <span>

#include "interp/exec/cmd_table.h"

struct cmd_ctx;

// trelm | trelm: | trelm stmt | trelm: stmt (also t)
int32_t cmd_trelm(cmd_ctx& ctx);

// The commands of this layer, for the dispatcher's table.
std::span<const cmd_row> trelm_cmd_rows();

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
