// Text files in the layouts the fixed and free-format readers take back:
// values padded to their display formats and separated by blanks (the
// default), separated by commas, or strings run together one observation a
// line; optionally preceded by a dictionary that describes the variables.
// The file lands under its name only when complete (export_file.h).
#pragma once
#include <cstdint>

#include "fileio/export/export_file.h"

struct vl_set;

struct io_outfile_opts {
    bool runtogether = false;  // strings only, no separators or quotes
    bool label = true;         // labelled numbers as their labels
    bool dictionary = false;   // a dictionary before the data
    bool comma = false;        // comma-separated values
    bool wide = false;         // one line per observation, however long
    bool quote = true;         // strings and labels in double quotes
    bool fjs = false;          // strings justified as their formats say
    bool rjs = false;          // strings right-justified
    bool missing = false;      // with comma: missing numbers written as formatted
    bool replace = false;      // an existing file may be replaced
};

// Bytes a value's text may take in io_out_value's dst.
constexpr int IO_OUT_VALUE_MAX = 36100;

// The text of variable var (a str# or numeric variable of the current
// dataset) at observation obs, as the default layout writes it, into dst
// (IO_OUT_VALUE_MAX bytes, NUL-terminated). 1 for a missing number the
// comma layout writes as nothing (see missing), else 0.
int io_out_value(char* dst, uint32_t var, uint32_t obs, const vl_set* set, bool quote, bool rjs, bool fjs,
                 bool missing);

// Writes variables vars (nvars of them) of observations first..last, those
// test keeps (null: all), to path (the name as it is created). 0, or a code
// after its message: 109 (runtogether with a numeric variable; no file is
// made), 602 (an existing file without replace), 699 ("insufficient disk
// space"), 909, 1 on Break.
int32_t io_outfile(const char* path, const io_outfile_opts& opts, const int32_t* vars, int32_t nvars, int64_t first,
                   int64_t last, const fio_obs_test* test);
