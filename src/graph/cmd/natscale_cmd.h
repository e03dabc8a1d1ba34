// _natscale lo hi n and _tsnatscale lo hi n, unit: the axis labels the
// graph programs use, into r().
#pragma once
#include <cstdint>

struct cmd_ctx;

int32_t cmd__natscale(cmd_ctx& ctx);
int32_t cmd__tsnatscale(cmd_ctx& ctx);
