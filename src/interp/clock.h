// Timestamps: wall-clock readings and their differences.
#pragma once
#include <cstdint>

struct cmd_clock {
    int hour = 0, minute = 0, second = 0;
    int month = 0, day = 0, year = 0;
    int64_t seconds = 0;  // since the epoch
    int32_t millis = 0;
};

// with_local fills the local time fields too.
void cmd_clock_read(cmd_clock* c, int with_local);
// Elapsed whole seconds and hundredths from a to b.
void cmd_clock_diff(const cmd_clock* a, const cmd_clock* b, int* seconds, int* hundredths);
