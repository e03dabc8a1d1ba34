/*
 * Declares the projmanager command, which opens or creates a project file.
 */
#pragma once
#include <cstdint>

struct cmd_ctx;

int32_t cmd_projmanager(cmd_ctx& ctx);
