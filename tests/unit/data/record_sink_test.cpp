/*
 * Checks that util_copy_rendered_record fills the caller's buffer for op 1 and leaves it untouched
 * for the other ops tried.
 */
#include "data/record_sink.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(UtilCopyRenderedRecord, KeepsTheLastLineAndIgnoresOtherNotices)
{
    uint8_t dst[UTIL_RECORD_MAX];
    memset(dst, 0xEE, sizeof dst);
    // The leading 6 counts the bytes 6 and 0 as well as 'a' to 'd', so neither X may be copied.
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
