// _varfstd, _fevdstd and _sfevdstd: read the matrix names and integers of
// their options and run the VAR standard-error engines (matrix/est/est_var_stderr).
#pragma once
#include <cstdint>

struct cmd_ctx;

int32_t cmd__varfstd(cmd_ctx& ctx);
int32_t cmd__fevdstd(cmd_ctx& ctx);
int32_t cmd__sfevdstd(cmd_ctx& ctx);
