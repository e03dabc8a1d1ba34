// Nice axis scales: a first and last label and a step of 1, 2 or 5 times a
// power of ten for a numeric range.
#pragma once
#include <cstdint>

struct stat_scale {
    double min;
    double max;
    double step;
};

// The old graph commands' scale: at most n labels, the one with the least
// overhang beyond lo..hi (lo < hi). The label count (0 when n < 3, and then
// min, max and step are lo).
int32_t stat_nice_ticks(int32_t n, double lo, double hi, stat_scale* out);
// The graph engine's scale for about n labels (n <= 0 is 5, above 10000 is
// 10000) over a..b in either order, missing ends allowed: the penalty
// weighs the overhang against the distance from n, so n + 1 labels may come
// back. The label count.
int32_t stat_natscale(int32_t n, double a, double b, stat_scale* out);
