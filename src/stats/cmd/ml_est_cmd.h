// The line every likelihood estimator's handler reads: an optional varlist
// (none: a replay), weights of the four kinds, options; r() cleared and the
// weight expression kept as written for e(wexp). 0 or the parser's code.
#pragma once
#include <cstdint>
#include <string>

struct cmd_ctx;

// Time-series operators only, the by prefix refused.
int32_t ml_est_parse(cmd_ctx& ctx, std::string* wexp);

// Factor variables from version fv_from (x 100) on, time-series operators,
// and with by the by prefix; under by the options are made readable again
// for each group.
int32_t ml_est_parse_fv(cmd_ctx& ctx, std::string* wexp, int32_t fv_from, bool by);

// ml_est_parse_fv with the by prefix, then *fit: whether the line names a
// model (a varlist) rather than asking for a replay, which by refuses (190).
int32_t ml_est_parse_fit(cmd_ctx& ctx, std::string* wexp, int32_t fv_from, bool* fit);
