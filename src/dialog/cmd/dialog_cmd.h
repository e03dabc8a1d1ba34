#pragma once
#include <cstdint>

struct cmd_ctx;

// _dialog create NAME [, debug __NAME(objname) __MESSAGE(text)]
int32_t cmd__dialog(cmd_ctx& ctx);
