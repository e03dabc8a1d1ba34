// The per-program profile record.
#pragma once
#include <cstdint>

// Per program, per item: the accumulated time and the number of runs. An
// item is keyed by its text cut to 127 bytes.

// Adds time (and, with count, a run) to the item of the program. Nothing
// is recorded for an empty program or item, or for the program "profiler".
int32_t prog_profile_add(const char* program, const char* item, int count, double time);
// The item's totals: true when it has been recorded.
bool prog_profile_get(const char* program, const char* item, double* time, double* runs);
void prog_profile_clear();
