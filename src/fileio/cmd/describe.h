// The _describe command, for as long as only its using form exists:
//
//   _describe [names and patterns] using filename [, short detail varlist nodate]
//
// The words before "using" name variables of the file (exact names, * and
// ? patterns, ~ abbreviations matching one variable). A line without
// "using" before its comma is refused with 199. The file is described by
// dta_describe (fileio/dta/describe_using.h).
#pragma once
#include <cstdint>

struct cmd_ctx;

int32_t cmd__describe(cmd_ctx& ctx);
