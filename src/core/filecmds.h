// Small commands that reach files and the data store directly: erase (also
// rm), touch and the internal timing loop _datatest.
//
// erase deletes what the name names and nothing else: a symbolic link is
// removed itself (its target stays), a directory is refused, and a URL is
// refused without contacting anything.
#pragma once
#include <cstdint>

struct tok_cursor;

// Services of the layers above the core, filled in at start-up.
struct filecmd_hooks_t {
    // Parses the rest of the line as the using part of the standard syntax
    // (the word "using" already pushed back onto the cursor; no varlist, in
    // or options) and copies the file name into name (PATH_MAX_ORVEL
    // bytes). 0 or the parser's return code.
    int32_t (*parse_using)(tok_cursor* cur, char* name) = nullptr;
    // The current dataset, for _datatest: its size and its cells (variables
    // and observations from 1; strings into 2046 bytes).
    int64_t (*nobs)() = nullptr;
    int32_t (*nvars)() = nullptr;
    double (*get_num)(int32_t var, int64_t obs) = nullptr;
    void (*get_str)(int32_t var, int64_t obs, char* dst) = nullptr;
};
extern filecmd_hooks_t filecmd_hooks;

// erase filename / rm filename.
int32_t cmd_erase(tok_cursor* cur);
// Deletes one file by name (a leading double quote dropped, "~" expanded,
// one trailing period dropped, made absolute): 0; 608 for a URL, a
// directory or a file that cannot be removed; 601 when there is nothing of
// that name. The messages are the file door's.
int32_t file_erase_named(const char* name);
// touch: says that it is gone; the Break state.
int32_t cmd_touch();
// _datatest count [s]: reads every cell count times (as numbers, or as
// strings with s); the Break state, 198 for a missing or bad count.
int32_t cmd__datatest(tok_cursor* cur);
