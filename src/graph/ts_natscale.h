// Nice axis scales for time-series dates: the search over the six time
// units (daily 1, weekly 2, monthly 4, quarterly 8, halfyearly 16, yearly
// 32) for the labels of a range given in one of them.
#pragma once
#include <cstdint>

constexpr int STAT_TS_LIST = 200;

// One candidate scale: its unit, first and last label, span, penalty, label
// count, and either the step in list[0] with list[1] missing (equally spaced
// labels) or the labels themselves followed by missing values.
struct stat_ts_trial {
    uint8_t unit = 0;
    double lo = 0, hi = 0, span = 0, pen = 0;
    int32_t n = 0;
    double list[STAT_TS_LIST];
};

// A date of unit from in unit to; into a coarser unit the part of the
// period already passed is kept as a fraction.
double stat_ts_convert(int from, int to, double value);
// Re-expresses a trial in another unit.
void stat_ts_trial_to_unit(stat_ts_trial* t, int unit);
// The penalty of trial t for the range lo0..hi0 of the requested unit with
// about d labels; l and h are that range in the trial's unit.
double stat_ts_penalty(double lo0, double hi0, const stat_ts_trial& t, int32_t d, int unit, double l, double h);
// The best scale for about n labels over lo..hi in unit: *lowest, *highest
// and list (200 slots) as in a trial; the label count.
int32_t stat_tsnatscale(int32_t n, double* lowest, double* highest, int unit, double* list, double lo, double hi);
