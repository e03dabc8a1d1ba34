// summarize [varlist] [if] [in] [weight] [, detail meanonly format
// separator(#) display options]
#pragma once
#include <cstdint>

struct cmd_ctx;
struct syn_block;

int32_t cmd_summarize(cmd_ctx& ctx);
// Options and syntax of a parsed summarize line, then the table or the
// detail display.
int32_t stat_summarize_cmd(syn_block* b);
