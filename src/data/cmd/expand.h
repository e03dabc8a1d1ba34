// expand: each observation of the range repeated as many times as an
// expression says; the copies go to the end of the dataset in the order
// of the observations they copy.
#pragma once
#include <cstdint>

struct cmd_ctx;

// expand [=]exp [if] [in] [, generate(newvar) clear replace]
int32_t cmd_expand(cmd_ctx& ctx);
