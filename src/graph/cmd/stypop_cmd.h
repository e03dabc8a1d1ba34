// stypop: lists of graph styles for ado-files, and where a style file is.
#pragma once
#include <cstdint>

struct cmd_ctx;
int32_t cmd_stypop(cmd_ctx& ctx);
