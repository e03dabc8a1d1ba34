// The _export_delimited command:
//
//   _export_delimited [varlist] [if] [in] using filename [, label delimiter(char)
//       comma tab names quote noquote replace datafmt exceldquotes]
//
// ".csv" is added to a name without an extension. The file is written by
// fio_export_delimited (fileio/export/export_delimited.h).
#pragma once
#include <cstdint>

struct cmd_ctx;

int32_t cmd__export_delimited(cmd_ctx& ctx);
