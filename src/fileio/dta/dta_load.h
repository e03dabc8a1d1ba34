// The .dta loader: replaces the dataset in memory with a file, whole or a
// subset of its variables and observations.
//
// The loader reads the sections in file order and asks its caller, at the
// point of the read where the answer is first needed, what to keep: which
// variables once the file's names are read, which observations once the
// loaded variables exist (the caller may compile a condition against them
// then) and, as each observation is read, whether it stays. It knows no
// command syntax; the use command parses its line and answers.
//
// The load is all or nothing: a failure once the dataset in memory was
// cleared leaves an empty dataset, never a half-loaded one. A file that
// cannot be opened leaves the dataset as it was; so does a header that
// cannot be read when only some variables were asked for.
#pragma once
#include <cstdint>
#include <vector>

#include "fileio/dta/dta.h"

// The observations a caller keeps.
struct dta_obs_filter {
    // Called once the loaded variables exist and before any observation is
    // read, with the file's N: sets the range of the file's observations
    // first..last (1-based, inclusive; first > last: none; a range past the
    // file's ends is cut to them) and whether keep is asked about each of
    // them. 0, or a return code after its message.
    int32_t (*prepare)(void* arg, int32_t N, int32_t* first, int32_t* last, bool* test);
    // Whether observation o of the dataset being loaded, the last one read
    // (the dataset holds o observations), stays.
    bool (*keep)(void* arg, uint32_t o);
    void* arg;
};

struct dta_load_opts {
    bool value_labels = true;             // false: no value-label set is loaded (nolabel)
    const dta_var_choice* vars = nullptr;  // null: every variable
    const dta_obs_filter* obs = nullptr;   // null: every observation
};

struct dta_load_result {
    // The file was read whole: the dataset is the file's (set also when a
    // repair of an old release failed afterwards).
    bool loaded = false;
    char timestamp[DTA_TIMESTAMP_SIZE] = {};  // the file's time stamp, "" when it has none
};

// Loads the file at path (the name as it is opened; no extension is
// added). Prints the data label, then the notes of the repairs that files
// of old releases need (names with ".", the old double missing value, the
// single-missing types). The loaded data count as unchanged. 0 or a return
// code after its message.
int32_t dta_load(const char* path, const dta_load_opts& opts, dta_load_result* result);
