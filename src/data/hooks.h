// The data layer's one seam: the services of the layers above that the
// store and its data routines call. Each layer above fills its own slots
// at start-up in its install function (interp_install for the interpreter,
// data_cmd_install for the data-management commands); an empty slot gives
// the fallback named with it, so the store also runs on its own (tests).
#pragma once
#include <cstdint>

struct dsadf;
struct syn_block;

// Services of the interpreter for the store (cells.cpp).
struct ds_upcalls_t {
    // Whether a parsed command selects observation o (its range and
    // if-condition). Filled by the interpreter. Empty: every observation.
    int (*touse)(const syn_block* touse, uint32_t o) = nullptr;
    // Renumbers a parsed command's variable list after variable from moved
    // to position to (the same shift as the sort list). Filled by the
    // interpreter. Empty: nothing.
    void (*varlist_moved)(syn_block* varlist, uint32_t from, uint32_t to) = nullptr;
    // Makes a working variable of a type in the current dataset with a
    // temporary name; 0 and its number, or a return code. Filled by the
    // interpreter. Empty: the store adds it itself with a temporary name.
    int32_t (*workvar)(dsadf* ds, uint16_t type, uint32_t* v) = nullptr;
    // Variable lookup with the interpreter's abbreviation rules. Filled by
    // the interpreter. Empty: exact names only.
    int32_t (*var_lookup)(const char* name, int abbrev_ok, int report) = nullptr;
    // Looks for the system file name.ext along the ado-path: 1 and its path
    // in out (PATH_MAX_ORVEL bytes), or 0. Filled by the interpreter (the
    // leap-second file of dates.cpp, the business-calendar files of
    // bcal.cpp). Empty: no file is found, except that business calendars
    // look in the working directory.
    int (*find_ado)(const char* name, const char* ext, char* out) = nullptr;
    // A variable name shortened to width display columns that still tells
    // the variable apart (the table of describe). Filled by the
    // interpreter. Empty: the name whole.
    const char* (*name_abbrev)(const char* name, int32_t width) = nullptr;
    // Variables of the current dataset are gone: every variable above keep,
    // and among 1 .. keep those whose entry of gone (keep bytes, or null for
    // none) is set; the others close up in their order. Filled by the matrix
    // language, whose views must not address whatever variable takes a gone
    // one's number. Empty: nothing.
    void (*vars_dropped)(const uint8_t* gone, uint32_t keep) = nullptr;
    // Variable from of the current dataset now stands at position to; those
    // it passed moved one place towards from. Filled by the matrix language,
    // whose views follow their variables (order, move, a new variable put
    // before or after another). Empty: nothing.
    void (*var_moved)(uint32_t from, uint32_t to) = nullptr;
    // A copy of the current dataset's variables kept for later (preserve):
    // what DS_COPY_TAKEN, copy key holds them as they stand now;
    // DS_COPY_BACK, the dataset holds copy key's variables again, in the
    // copy's order (the drop of the variables they replace was told first),
    // and the copy is gone; DS_COPY_BACK_KEPT, the same with the copy kept;
    // DS_COPY_FORGOTTEN, the copy is gone unused. Filled by the matrix
    // language, whose views come back with the variables they stood on.
    // Empty: nothing.
    void (*vars_copy)(int64_t key, int what) = nullptr;
};
enum ds_copy_notice : int { DS_COPY_TAKEN = 1, DS_COPY_BACK, DS_COPY_BACK_KEPT, DS_COPY_FORGOTTEN };
extern ds_upcalls_t ds_upcalls;

// Services for the data-management primitives (dmprims.cpp).
struct dm_upcalls_t {
    // The interpreter's new-variable check and creation, used by the rename
    // primitive. Filled by the data-management commands. Empty: the store
    // checks that the name is a plain name not yet in use.
    int32_t (*newvar)(const char* name, uint16_t type) = nullptr;
};
extern dm_upcalls_t dm_upcalls;

// Services for the sort kernel (sort.cpp, sortidx.cpp).
struct dm_sort_hooks_t {
    // The sort-seed generator: draws from low to high inclusive. Filled by
    // the data-management commands. Empty: a generator of the same kind kept
    // in sort.cpp, seeded with 1001.
    void (*rng_range)(int32_t low, int32_t high) = nullptr;
    int32_t (*rng_draw)() = nullptr;
    // n draws at once, the same as n calls of rng_draw. Filled with it; when
    // empty, rng_draw is called n times.
    void (*rng_draws)(int32_t* out, int64_t n) = nullptr;
};
extern dm_sort_hooks_t dm_sort_hooks;
