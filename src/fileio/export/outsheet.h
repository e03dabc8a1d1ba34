// Delimited text for spreadsheets: an optional line of variable names,
// then one line per observation with the values separated by a tab, a comma
// or a chosen character. Strings and labels are enclosed in double quotes
// unless told otherwise, and a quote inside a quoted field is doubled, so
// that the delimited-text reader takes the file back as it was. The file
// lands under its name only when complete (export_file.h).
#pragma once
#include <cstdint>

#include "fileio/export/export_file.h"

struct io_outsheet_opts {
    char delimiter = '\t';
    bool names = true;    // a first line of variable names
    bool label = true;    // labelled numbers as their labels
    bool quote = true;    // strings and labels in double quotes
    bool replace = false;
};

// Writes variables vars (nvars of them) of observations first..last, those
// test keeps (null: all), to path (the name as it is created). 0, or a code
// after its message: 602, 699 ("insufficient disk space"), 909, 1 on Break.
int32_t io_outsheet(const char* path, const io_outsheet_opts& opts, const int32_t* vars, int32_t nvars,
                    int64_t first, int64_t last, const fio_obs_test* test);
