/*
 * Entry point of translate; returns 0 or the return code.
 */
#pragma once
#include <cstdint>

struct cmd_ctx;
int32_t cmd_translate(cmd_ctx& ctx);
