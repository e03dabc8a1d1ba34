/*
 * Checks util_round_to_long at halves, near plus and minus 2^53, and on huge and missing values.
 */
#include "data/round_int.h"

#include <gtest/gtest.h>

#include "core/missing.h"

namespace {

TEST(UtilRoundToLong, RoundsHalfUpAndRefusesWhatDoesNotFit)
{
    struct row {
        double x;
        bool refused;
        int64_t expected;
    };
    // Halves go up, as in floor(x + 0.5): -2.5 gives -2, while -2.6 gives -3.
    const row rows[] = {
        {2.5, false, 3},
        {-2.5, false, -2},
        {-2.6, false, -3},
        {9007199254740990.0, false, 9007199254740990LL},
        {-9007199254740990.0, false, -9007199254740990LL},
        {9007199254740991.0, true, 0},
        {-9007199254740992.0, true, 0},
        {1e300, true, 0},
        {MV_SYS, true, 0},
        {mv_ext(26), true, 0},
    };
    for (const row& r : rows) {
        // No row expects 77, so finding it afterwards shows that a refused call left out
        // unchanged.
        int64_t out = 77;
        EXPECT_EQ(util_round_to_long(&out, r.x), r.refused) << r.x;
        EXPECT_EQ(out, r.refused ? 77 : r.expected) << r.x;
    }
}

}  // namespace
