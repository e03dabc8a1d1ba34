// The line every likelihood estimator's handler reads: an optional varlist
// with time-series operators (none: a replay), weights of the four kinds,
// options; r() cleared and the weight expression kept as written for
// e(wexp). 0 or the parser's code.
#pragma once
#include <cstdint>
#include <string>

struct cmd_ctx;

int32_t ml_est_parse(cmd_ctx& ctx, std::string* wexp);
