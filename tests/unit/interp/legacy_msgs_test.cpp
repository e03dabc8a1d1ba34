/*
 * Checks the numbered message texts: a few exact ones, the numbers that give an empty string, and
 * the length limit.
 */
#include "interp/text/legacy_msgs.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(LegacyMessages, EntriesAndGaps)
{
    char buf[80];
    EXPECT_STREQ(legacy_msg_text(buf, 93), "insufficient observations\n");
    EXPECT_STREQ(legacy_msg_text(buf, 6), "\r\nInitialization failure.\r\n");
    EXPECT_STREQ(legacy_msg_text(buf, 104), "Component    Eigenvalue     Difference    Proportion    Cumulative\n");
    for (int empty : {0, 2, 9, 10, 15, 20, 38, 40, 41, 43, 48, 53, 61, 62, 64, 65, 87, 88, 105, -1})
        EXPECT_STREQ(legacy_msg_text(buf, empty), "") << empty;
    // Below 80 characters, a text and its terminating NUL fit the 80-byte buffer used here.
    for (int i = 0; i < CMD_MSG_COUNT; ++i) EXPECT_LT(strlen(legacy_msg_text(buf, i)), 80u) << i;
}

}  // namespace
