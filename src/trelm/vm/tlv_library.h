// Finding functions that are not in memory: the search of object files and
// libraries along the ado-path, the loading of a member, the cache that
// frees loaded functions again, the library list (the setting trelmlibs,
// first taken from TRELMLIB and rebuilt from the ado-path while it is
// stale) and the rules for library names.
#pragma once
#include <cstdint>

#include "core/strutil.h"

struct tl_function;

constexpr int32_t TL_LIBLIST_MAX = 32349;  // bytes of the library list

struct tl_find_state {
    int32_t status;  // 0 found, 1 not found, 2 too old, 3 too new, 4 error, 5 a folder
    int32_t release;
    char where[PATH_MAX_ORVEL];
    int32_t note_status;
    int32_t note_release;
    char note_where[PATH_MAX_ORVEL];
    tl_function* loaded;
    char folder[PATH_MAX_ORVEL];  // an object file of the name that is a folder
};

// Loads (class, name) from the files: the new function object or null.
// With rc, a null answer leaves there 0 when no file holds the function,
// or 603 when its object file along the ado-path is a folder, which has
// been said.
tl_function* tl_autoload(const char* class_name, const char* name, int32_t* rc = nullptr);
// 1 and where (a buffer of PATH_MAX_ORVEL bytes) when a file holds it, else 0.
int tl_which_file(const char* class_name, const char* name, char* where);
void tl_find_in_files(tl_find_state* s, int load, const char* class_name, const char* name);

void tl_mlib_index_refresh();
void tl_mlib_index_build();
int32_t tl_mlib_name_check(const char* name);
void tl_cache_trim();
// Start-up: the library list from TRELMLIB.
void tl_library_init();

// Official-library mode (names with the prefix "ltrelm" allowed).
extern bool tl_mlib_official_mode;
