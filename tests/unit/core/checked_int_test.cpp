/*
 * Feeds edge values to a text-to-int32 parser and to add and multiply helpers that detect
 * overflow, checking both the return code and the output variable. The output holds a known value
 * before each failing call, so the checks also show that a failure leaves it untouched.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "core/checked_int.h"

namespace {

TEST(CheckedInt, ParseInt32)
{
    const struct {
        const char* text;
        int rc;
        int32_t value;
    } cases[] = {
        {"  42  ", 0, 42},
        {"+7", 0, 7},
        {"-0", 0, 0},
        {"0042", 0, 42},
        {"000", 0, 0},
        {"00000000000000000012", 0, 12},  // leading zeros are not significant
        {"2147483647", 0, INT32_MAX},
        {"-2147483648", 0, INT32_MIN},
        {"2147483648", 1, 0},
        {"-2147483649", 1, 0},
        {"4294967296", 1, 0},  // wraps to 0 in 32 bits
        {"99999999999", 1, 0},
        {"4 2", 1, 0},
        {"42x", 1, 0},
        {"", 1, 0},
        {"-", 1, 0},
        {"+ 1", 1, 0},
        {"   ", 1, 0},
        {"1.0", 1, 0},
    };
    for (const auto& c : cases) {
        // No row expects -99, so a rejected text such as "42x" that still wrote to v would show
        // up.
        int32_t v = -99;
        EXPECT_EQ(str_parse_int32(&v, c.text), c.rc) << c.text;
        EXPECT_EQ(v, c.rc ? -99 : c.value) << c.text;
    }
}

TEST(CheckedInt, Arithmetic)
{
    int32_t s = -99;
    EXPECT_EQ(util_add_i32_checked(&s, INT32_MAX, 1), 1);
    // The sign of the return code gives the direction: 1 past INT32_MAX, -1 below INT32_MIN.
    EXPECT_EQ(util_add_i32_checked(&s, INT32_MIN, -1), -1);
    EXPECT_EQ(s, -99);
    EXPECT_EQ(util_add_i32_checked(&s, INT32_MAX, -1), 0);
    EXPECT_EQ(s, INT32_MAX - 1);
    EXPECT_EQ(util_add_i32_checked(&s, INT32_MIN, INT32_MAX), 0);
    EXPECT_EQ(s, -1);

    uint64_t u = 7;
    EXPECT_EQ(util_mul_u64_checked(&u, 1ull << 32, 1ull << 32), 1);
    EXPECT_EQ(u, 7u);
    EXPECT_EQ(util_mul_u64_checked(&u, 0, UINT64_MAX), 0);
    EXPECT_EQ(u, 0u);
    // 2^31 * 2^32 is 2^63 and still fits, while the 2^64 product above is one past the range.
    EXPECT_EQ(util_mul_u64_checked(&u, 1ull << 31, 1ull << 32), 0);
    EXPECT_EQ(u, 1ull << 63);
    EXPECT_EQ(util_add_u64_checked(&u, UINT64_MAX, 1), 1);
    EXPECT_EQ(u, 1ull << 63);
    EXPECT_EQ(util_add_u64_checked(&u, UINT64_MAX - 1, 1), 0);
    EXPECT_EQ(u, UINT64_MAX);
}

}  // namespace
