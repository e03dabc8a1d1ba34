// Delimited text export: the dataset in memory, or a subset of its
// variables and observations, written as one line of names and one line per
// observation with the values separated by a delimiter (a comma unless told
// otherwise). Strings are written as they are, numbers through display
// formats, value labels in place of labelled numbers on request; a field
// that holds the delimiter or a double quote is enclosed in double quotes,
// with embedded quotes doubled, and so is one that begins or ends with a
// blank. Numbers in their storage type's format are written as the
// shortest text that reads back as the value (0 and -0 included); a strL
// ends at a NUL byte it holds, with a note of the cells so cut.
//
// The file is written beside its target under a temporary name and renamed
// over it only when complete: an existing file is never lost to a failed
// write or a Break.
#pragma once
#include <cstdint>

#include "fileio/export/export_file.h"

enum fio_quote_mode : int { FIO_QUOTE_AS_NEEDED = 0, FIO_QUOTE_ALWAYS = 1, FIO_QUOTE_NEVER = 2 };

struct fio_delim_opts {
    bool label = true;       // labelled numbers as their labels
    char delimiter = ',';
    bool names = true;       // a first line of variable names
    int quote = FIO_QUOTE_AS_NEEDED;
    bool replace = false;    // an existing file may be replaced
    bool datafmt = false;    // numbers by their display formats (else by storage type)
    bool exceldquotes = true;  // a quote inside a quoted field is doubled
};

// Writes variables vars (nvars of them, numbers of the current dataset) of
// observations first..last, those test keeps (null: all), to path (the name
// as it is created; no extension is added). 0, or a return code after its
// message: 602 for an existing file without replace, 699 ("insufficient
// disk space") when a write fails, 1 on Break.
int32_t fio_export_delimited(const char* path, const fio_delim_opts& opts, const int32_t* vars, int32_t nvars,
                             int64_t first, int64_t last, const fio_obs_test* test);
