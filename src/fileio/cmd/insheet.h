// insheet: delimited text read into an empty dataset; haver, which this
// platform does not have.
#pragma once
#include <cstdint>

struct cmd_ctx;

// insheet [newvarlist] using filename [, tab comma delimiter(char) names
// nonames case double nodouble clear]
int32_t cmd_insheet(cmd_ctx& ctx);
// haver: refused with 198.
int32_t cmd_haver(cmd_ctx& ctx);
