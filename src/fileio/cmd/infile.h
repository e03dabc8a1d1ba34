// infile (free format and with a dictionary) and infix: text data read
// into a new dataset.
#pragma once
#include <cstdint>

struct cmd_ctx;

// infile newvarlist [if] [in] using filename [, automatic byvariable(#) pipe clear]
// infile using dictfile [if] [in] [, using(datafile) automatic ebcdic clear]
int32_t cmd_infile(cmd_ctx& ctx);
// infix specifications using datafile [if] [in] [, clear]
// infix using dictfile [if] [in] [, using(datafile) clear]
int32_t cmd_infix(cmd_ctx& ctx);
