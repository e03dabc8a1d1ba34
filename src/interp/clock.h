// Timestamps: wall-clock readings and their differences, in whole
// milliseconds. The executor times commands with them (set rmsg), the
// timer command's stopwatches start and stop on them, and the date and
// time texts read the local-time fields.
#pragma once
#include <cstdint>

struct cmd_clock {
    // Local time; all 0 when the reading did not ask for it.
    int32_t hour = 0, minute = 0, second = 0;
    int32_t month = 0, day = 0, year = 0;
    int64_t seconds = 0;       // since the epoch
    int64_t milliseconds = 0;  // within that second
};

// Fills the record from the time of day; with_local also breaks the time
// into local hour, minute, second, month (1-12), day and year, otherwise
// the hour is 0.
void cmd_clock_read(cmd_clock* c, int with_local);
// Seconds from start to end.
double cmd_clock_diff(const cmd_clock* start, const cmd_clock* end);
// Whole seconds and hundredths from start to end.
void cmd_clock_hundredths(const cmd_clock* start, const cmd_clock* end, int* seconds, int* hundredths);

// Readings come from the system's time of day unless a test puts a clock of
// its own in interp_hooks.clock_now (hooks.h).
