// The ds3 engine: combines the dataset in memory (the master) with a .dta
// file (the using data), matching observations on key variables (merge) or
// adding the file's observations after the master's (append).
//
// The using file is streamed: two record slots and the file's buffer, never
// the whole data. The using variables the master lacks are added after the
// master's; common variables whose master type cannot hold the using values
// are widened first. A run that fails, Break included, leaves the master as
// it was: values, storage types, labels, variables, observations and sort
// order (every change to an existing cell or type is logged and undone).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "fileio/dta/dta.h"

struct ds3_opts {
    bool append = false;      // append; else merge
    bool label = true;        // copy the using value labels
    bool notes = true;        // merge the using notes
    bool force = false;       // allow numeric/string mismatches of common variables
    bool keep = true;         // merge: keep observations only in the using data
    bool update = false;      // fill missing master values from matched records
    bool replace = false;     // with update: also replace differing values
    bool uniqmaster = false;  // keys must be unique in the master
    bool uniqusing = false;   // keys must be unique in the using data
    bool warn = true;         // warn once about duplicate keys
    bool msginit = false;     // check the master for duplicate keys first
    int version = 1800;       // the caller's version x 100
    std::string merge_name = "_merge";  // the new code variable (merge)
    std::vector<int32_t> keys;          // master variable numbers of the keys
    // Which using variables come (null: all); asked once the file's names
    // are read. The keys always come.
    const dta_var_choice* keep_vars = nullptr;
};

struct ds3_result {
    int64_t counts[5] = {};  // observations by code 1 to 5 (merge)
};

// Runs a merge or an append of the file at path (its name as opened; no
// extension is added). 0, or a return code after its message.
int32_t ds3_run(const char* path, const ds3_opts& opts, ds3_result* result);

// The storage-type rule of a master type against a using type: 1 the
// master type holds the using values, 0 it must be widened, 2 one is
// numeric and the other string.
int ds3_type_cmp(uint16_t master, uint16_t use);
// The type a master variable is widened to (ds3_type_cmp gave 0).
uint16_t ds3_wider_type(uint16_t master, uint16_t use);
