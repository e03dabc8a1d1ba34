/*
 * Declares two command entry points that take their context by reference.
 */
#pragma once
#include <cstdint>

struct cmd_ctx;

int32_t cmd_translator(cmd_ctx& ctx);
int32_t cmd_transmap(cmd_ctx& ctx);
