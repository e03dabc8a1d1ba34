// drop and keep remove variables or observations; count counts the
// observations that satisfy an if-condition and an in-range.
#pragma once
#include <cstdint>

struct cmd_ctx;

// drop varlist | drop if exp [in range] | drop in range | drop _all, and
// the same for keep (keep true). Observations go only once the last
// by-group has been seen, so every group sees the data as they were.
int32_t cmd_drop(cmd_ctx& ctx, bool keep);
// count [if exp] [in range]: prints and posts r(N).
int32_t cmd_count(cmd_ctx& ctx);
