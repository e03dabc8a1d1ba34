// chelp and man (help in the Results window) and _findhlpalias.
#pragma once
#include <cstdint>

struct cmd_ctx;

int32_t cmd_chelp(cmd_ctx& ctx);
int32_t cmd__findhlpalias(cmd_ctx& ctx);
