// clist: the plain, unruled listing of observations, one line each with the
// values in their display formats or, when that is too wide, a block of
// name-value cells per observation; and the header line of variable names
// that clist shares with the text commands (input).
#pragma once
#include <cstdint>

struct cmd_ctx;
struct syn_vl_rec;

// clist [varlist] [if] [in] [, label obs header doublespace display]
int32_t cmd_clist(cmd_ctx& ctx);

// Prints the names of the n variables vars (recs: their time-series
// operators, or null) as a header line over columns of their display
// formats' widths, two blanks apart; with obs after blanks for the
// observation column of observations up to last_obs. The break flag.
int32_t dm_header_line(const int32_t* vars, const syn_vl_rec* recs, int32_t n, int64_t last_obs, bool obs);
