// summarize [varlist] [if] [in] [weight] [, detail meanonly format
// separator(#) display options]
#pragma once
#include <cstdint>

struct cmd_ctx;

int32_t cmd_summarize(cmd_ctx& ctx);
