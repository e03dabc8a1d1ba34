// list and flist: the values of variables for the observations in the
// sample, as a ruled table with one row per observation or, when the table
// would not fit in the line, as one box per observation (listlayout.h).
// The options are read in list_opts.
#pragma once
#include <cstdint>

struct cmd_ctx;

// list [varlist] [if] [in] [, options]; flist is the same command with
// fast on by default (flist 1).
int32_t cmd_list(cmd_ctx& ctx, int flist);
