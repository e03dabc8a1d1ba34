// _ktau x y t u [in] [, N(#)]: Kendall's score of x and y and the tie sums
// of the tie-group sizes t and u, into r().
#pragma once
#include <cstdint>

struct cmd_ctx;

int32_t cmd__ktau(cmd_ctx& ctx);
