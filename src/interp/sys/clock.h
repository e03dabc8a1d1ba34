// Timestamps: wall-clock readings and their differences, in whole
// milliseconds. The executor times commands with them (set rmsg), the
// timer command's stopwatches start and stop on them, and the date and
// time texts read the local-time fields.
#pragma once
#include <cstdint>

struct clock_reading {
    // Local time; all 0 when the reading did not ask for it.
    int32_t hour = 0, minute = 0, second = 0;
    int32_t month = 0, day = 0, year = 0;
    int64_t seconds = 0;       // since the epoch
    int64_t milliseconds = 0;  // within that second
};

// Fills the record from the time of day; with_local also breaks the time
// into local hour, minute, second, month (1-12), day and year, otherwise
// the hour is 0.
void clock_read(clock_reading* c, int with_local);
// Seconds from start to end.
double clock_diff(const clock_reading* start, const clock_reading* end);
// Whole seconds and hundredths from start to end.
void clock_hundredths(const clock_reading* start, const clock_reading* end, int* seconds, int* hundredths);

// Readings come from the system's time of day unless a test puts a clock of
// its own in interp_hooks.clock_now (hooks.h).
