// inspect: for each numeric variable of a list, the counts of negative,
// zero and positive values (integers and not), the missing count, a small
// text histogram, the range, the number of unique values and whether the
// value label documents every value; the counts of the last variable are
// left in r().
//   inspect [varlist] [if] [in]
#pragma once
#include <cstdint>

struct cmd_ctx;
int32_t cmd_inspect(cmd_ctx& ctx);
