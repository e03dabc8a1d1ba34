// _pctile varname [if] [in] [weight] [, percentiles(numlist) nquantiles(#)
// altdef]: percentiles into r(r1), r(r2), ... and the numbered results.
#pragma once
#include <cstdint>

struct cmd_ctx;

int32_t cmd__pctile(cmd_ctx& ctx);
