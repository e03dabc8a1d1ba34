// preserve and restore: a copy of the dataset that a do-file or program
// may change freely and then put back.
//
//   preserve [, changed]
//   restore [, not | preserve]
//
// The copy is a dataset file in the temporary directory, named after the
// running level's preserve marker (the temporary-file counter at the
// moment of preserve), with a small header object (kind 16, named after the
// marker) that keeps the data-changed counter, S_FN and S_FNDATE of the
// moment. A level that ends with its marker set gets its data back.
#pragma once
#include <cstdint>
#include <string>

struct cmd_ctx;

// What preserve noted.
struct preserve_header {
    int32_t changed = 0;  // the data-changed counter
    bool saved = false;   // the data were written to the preserve file
    std::string date;     // S_FNDATE, at most 17 characters
    std::string name;     // S_FN
};

int32_t cmd_preserve(cmd_ctx& ctx);
int32_t cmd_restore(cmd_ctx& ctx);

// The work of preserve; data false keeps only the counter and the names
// (preserve, changed). 0 or a return code after its message.
int32_t preserve_save(bool data);
// The work of restore: mode 0 as typed with the options given; otherwise
// bit 2 (value 2) means not and bit 3 (value 4) preserve. var_mark is the
// count of variables that survive the command. 0 or a return code after
// its message.
int32_t restore_run(int mode, bool not_, bool keep, int32_t& var_mark);
// The level-end restore (interp_hooks.auto_restore).
int32_t restore_at_level_end(int32_t& var_mark);

// The header of marker into out; with reset_names, S_FN and S_FNDATE are
// dropped and set again from it. 0, or 9999 when it is missing.
int32_t preserve_header_read(preserve_header* out, int64_t marker, bool reset_names);
// Frees the running level's header.
void preserve_header_drop();
// The preserve file of marker (at least 4300 bytes).
void preserve_file_name(char* dst, int64_t marker);

// Sets S_FN and S_FNDATE to name and date (empty: dropped), and the
// window title after S_FN.
void preserve_names_set(const std::string& name, const std::string& date);
// The global macro's text, "" when unset.
std::string preserve_global(const char* name);
