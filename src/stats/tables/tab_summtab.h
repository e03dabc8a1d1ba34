// Summary tables of a response's means, standard deviations, frequencies
// and observations by one or two grouping variables (tabulate with
// summarize), and oneway: the same cells with the one-way analysis of
// variance, Bartlett's test and the multiple comparisons.
#pragma once
#include <cstdint>

struct cmd_ctx;

// sumvar: the response's name for tabulate, null for oneway (whose first
// variable is the response and second the factor). *clear_flag is reset
// when r() is cleared and results begin to be posted.
int32_t stat_oneway_run(cmd_ctx& ctx, const char* sumvar, bool* clear_flag);
