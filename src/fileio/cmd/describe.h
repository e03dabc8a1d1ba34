// The _describe command:
//
//   _describe [varlist] [, short detail nodate all varlist numbers fullnames]
//   _describe [names and patterns] using filename [, short detail varlist nodate]
//
// Without "using" before its comma the line describes the data in memory
// (dm_describe_data, data/describe.h). With it, the words before "using"
// name variables of the file (exact names, * and ? patterns, ~
// abbreviations matching one variable), and the file is described by
// dta_describe (fileio/dta/describe_using.h). Either way r(N), r(k),
// r(width) and the capacity results of the data in memory are posted first.
#pragma once
#include <cstdint>

struct cmd_ctx;

int32_t cmd__describe(cmd_ctx& ctx);
