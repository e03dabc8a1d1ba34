// outfile and outsheet: the line parsed once, the options read and checked
// against each other, the file written by the text writers of
// src/fileio/export.
#pragma once
#include <cstdint>

struct cmd_ctx;

// outfile [varlist] using filename [if] [in] [, options]
int32_t cmd_outfile(cmd_ctx& ctx);
// outsheet [varlist] using filename [if] [in] [, options]
int32_t cmd_outsheet(cmd_ctx& ctx);
