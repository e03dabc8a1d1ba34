// _rmcoll: the varlist of an estimation command file cleaned of collinear
// variables (r(varlist), r(k_omitted)); for binary, ordered and
// multinomial outcomes also the outcome checked and starting values posted.
#pragma once
#include <cstdint>

struct cmd_ctx;

int32_t cmd__rmcoll(cmd_ctx& ctx);
