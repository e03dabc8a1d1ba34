// list and flist: the values of variables for the observations in the
// sample, as a ruled table with one row per observation or, when the table
// would not fit in the line, as one box per observation (listlayout.h).
#pragma once
#include <cstdint>

// list [varlist] [if] [in] [, options]; flist is the same command with
// fast on by default (flist 1).
int32_t cmd_list(int flist);
