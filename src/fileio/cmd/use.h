// The use command: replaces the dataset in memory with a .dta file, whole
// or a subset (a variable list, an in range, an if condition).
//
//   use filename [if exp] [in range] [, clear replace nolabel]
//   use [if exp] [in range] using filename [, ...]
//   use varlist [if exp] [in range] using filename [, ...]
//
// The line is parsed once; the variable list is resolved against the
// file's names and the condition compiled against the loaded variables
// when the loader (fileio/dta/dta_load.h) reaches them. A failure before
// the dataset in memory was cleared (syntax, unsaved changes, a file that
// cannot be opened; in the subset form also a header that cannot be read)
// leaves it as it was; any later failure leaves an empty dataset.
#pragma once
#include <cstdint>

struct cmd_ctx;

int32_t cmd_use(cmd_ctx& ctx);
