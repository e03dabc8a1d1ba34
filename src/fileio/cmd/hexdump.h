// hexdump using file: the bytes in hexadecimal, or their analysis.
#pragma once
#include <cstdint>

struct cmd_ctx;
int32_t cmd_hexdump(cmd_ctx& ctx);
