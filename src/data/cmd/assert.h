// assert: verifies that an expression holds in every observation of a range.
#pragma once
#include <cstdint>

struct cmd_ctx;

// assert exp [if] [in] [, rc0 null fast]
int32_t cmd_assert(cmd_ctx& ctx);
