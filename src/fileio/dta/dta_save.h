// The .dta writer: the dataset in memory written to a file.
//
// The file is written under a temporary name beside the target and takes
// the target's name only when it is complete, so a failed or interrupted
// save leaves an existing file as it was and no partial file.
#pragma once
#include <cstdint>

#include "fileio/dta/dta.h"

struct dta_save_opts {
    bool replace = false;               // an existing file may be replaced
    bool value_labels = true;           // false: no value-label set is written (nolabel)
    bool orphans = false;               // also the sets no variable uses
    int release = DTA_RELEASE_DEFAULT;  // 115 to 118 (checked by the caller: dta_check_write_release)
    bool all = false;                   // also the hidden estimation-sample variable "(e)"
};

// Writes the current dataset to path (the name as it is created; no
// extension is added). Without all, "(e)" is moved last and left out. On
// success prints "file ... saved", marks the data saved and gives the
// file's time stamp in timestamp (DTA_TIMESTAMP_SIZE bytes). 0 or a return
// code after its message.
int32_t dta_save(const char* path, const dta_save_opts& opts, char* timestamp);
