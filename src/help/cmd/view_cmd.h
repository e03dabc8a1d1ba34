// view and _view: show help, search results or a file in a Viewer.
#pragma once
#include <cstdint>

struct cmd_ctx;

int32_t cmd__view(cmd_ctx& ctx);
int32_t cmd_view(cmd_ctx& ctx);
