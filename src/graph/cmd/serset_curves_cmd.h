#pragma once
#include <cstdint>

struct cmd_ctx;

// serset create_xmedians and serset create_cspline (the cursor after the word).
int32_t serset_cmd_xmedians(cmd_ctx& ctx);
int32_t serset_cmd_cspline(cmd_ctx& ctx);
