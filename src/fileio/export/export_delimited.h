// Delimited text export: the dataset in memory, or a subset of its
// variables and observations, written as one line of names and one line per
// observation with the values separated by a delimiter (a comma unless told
// otherwise). Strings are written as they are, numbers through display
// formats, value labels in place of labelled numbers on request; a field
// that holds the delimiter or a double quote is enclosed in double quotes,
// with embedded quotes doubled.
//
// The file is written beside its target under a temporary name and renamed
// over it only when complete: an existing file is never lost to a failed
// write or a Break.
#pragma once
#include <cstdint>

// _export_delimited [varlist] [if] [in] using filename [, options]
// Reads its arguments from the interpreter's command cursor.
int32_t cmd__export_delimited();
