/*
 * Checks two small helpers at their edges: rounding a double to an integer within a fixed range,
 * and copying a length-prefixed record out of a notice. Both leave their output alone when they
 * decline the input.
 */
#include "data/util_small.h"

#include <gtest/gtest.h>

#include <cstring>

#include "core/missing.h"

namespace {

TEST(UtilRoundToLong, RoundsHalfUpAndRefusesWhatDoesNotFit)
{
    struct row {
        double x;
        bool refused;
        int64_t expected;
    };
    // Halves go towards plus infinity, so -2.5 gives -2. The largest magnitude accepted is 2^53 -
    // 2.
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
        int64_t out = 77;
        EXPECT_EQ(util_round_to_long(&out, r.x), r.refused) << r.x;
        EXPECT_EQ(out, r.refused ? 77 : r.expected) << r.x;
    }
}

TEST(UtilCopyRenderedRecord, KeepsTheLastLineAndIgnoresOtherNotices)
{
    uint8_t dst[UTIL_RECORD_MAX];
    memset(dst, 0xEE, sizeof dst);
    // The first byte is the record's whole length: 6 covers two header bytes and "abcd", leaving
    // the X's out.
    uint8_t first[8] = {6, 0, 'a', 'b', 'c', 'd', 'X', 'X'};
    uint8_t second[5] = {4, 0, 'z', 'y', 'Q'};
    for (int op : {2, 3, 4, 5, 11, 15}) EXPECT_EQ(util_copy_rendered_record(dst, first, op), 0);
    EXPECT_EQ(dst[0], 0xEE);
    EXPECT_EQ(util_copy_rendered_record(dst, first, 1), 0);
    EXPECT_EQ(memcmp(dst, first, 6), 0);
    EXPECT_EQ(dst[6], 0xEE);
    util_copy_rendered_record(dst, second, 1);
    EXPECT_EQ(memcmp(dst, second, 4), 0);
    EXPECT_EQ(dst[4], 'c');  // only the record's own length is copied
}

}  // namespace
