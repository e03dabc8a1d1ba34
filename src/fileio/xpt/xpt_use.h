// Reading .xpt transport files: the description of a library's members and
// one member loaded as the dataset in memory.
#pragma once
#include <cstdint>

// Describes the member named member ("" every member in turn): the listing
// of each, r(N), r(k) and r(size), and with every member r(n_members) and
// r(members). 0 or the return code after its message; r() is the caller's
// to clear on failure.
int32_t xpt_describe(const char* path, const char* member);

// Loads the member named member ("" the first) into the dataset, which it
// clears first, and with vallabels the value labels of formats.xpf (or
// FORMATS.xpf) beside the file, warning when neither opens. newvar makes a
// variable with a checked name (0 or the code after its message). 0, or the
// return code as a negative number when the file cannot be opened (nothing
// cleared), or the return code when the load failed part way (the caller
// drops what was loaded).
int32_t xpt_load(const char* path, const char* member, bool vallabels,
                 int32_t (*newvar)(const char* name, uint16_t type));
