// The sums summarize takes over one block of counted values: the count,
// the compensated sums of the values (times their weights) and of the
// weights, the extremes and, about the block's own mean, the compensated
// sums of the deviations and of their squares.
//
// Within a block the values are summed in four running compensated sums,
// value i going to sum i mod 4 (the last m mod 4 values to the first one),
// joined by compensated addition at the end: neighbouring steps do not wait
// on one another. A block's sums depend on its values alone, so blocks can
// be taken in any order or on any thread and combined afterwards in
// observation order.
#pragma once
#include <cstdint>

#include "stats/stats_common.h"

// Four running compensated sums.
struct stat_ksum4 {
    stat_ksum k[4];
    // The four joined by compensated addition, each sum and then its
    // compensation.
    double total() const
    {
        stat_ksum t;
        for (const stat_ksum& s : k) {
            t.add(s.sum);
            t.add(s.comp);
        }
        return t.total();
    }
    // The four sums added plainly, without their compensations.
    double plain() const { return k[0].sum + k[1].sum + k[2].sum + k[3].sum; }
};

// Plain data (no initialisers) so that it is the same type in every
// instruction-set build of the kernel; a kernel value-initialises it.
struct stat_summ_block {
    int32_t m;           // counted values; nothing else is set when 0
    double sum;          // sum of x w (x without weights)
    double wsum;         // sum of w (m without weights)
    double wsum_plain;   // the same from the plain sums of the four
    double min, max;     // the first value of each extreme in block order
    double centre;       // a: the block's mean, or its first value when that is not finite
    double dev;          // sum of w (x - a), with squares only
    double sq;           // sum of w (x - a)^2, with squares only
};

// The sums of x[0..m-1] with weights w (null: all 1); the deviations and
// squares only when squares is set.
stat_summ_block stat_summ_block_sums(const double* x, const double* w, int32_t m, bool squares);

// stat_summ_block_sums(x[g], nullptr, m[g], false) for g = 0 .. 3, the
// four groups' sums stepped side by side: what many small groups cost is
// then shared four ways. x[g] must have m[g] + 3 values that can be read
// (the three past m[g] are not used); a group of no values may have a
// null x[g].
void stat_summ_block_sums4(const double* const* x, const int32_t* m, stat_summ_block* out);

// How many of x[0..n-1] are not missing (x < .).
int32_t stat_summ_count_valid(const double* x, int32_t n);
