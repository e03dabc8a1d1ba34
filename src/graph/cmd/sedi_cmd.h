// _sedi: the SEM builder programs' requests to the builder state and its
// window.
#pragma once
#include <cstdint>

struct cmd_ctx;
int32_t cmd__sedi(cmd_ctx& ctx);
