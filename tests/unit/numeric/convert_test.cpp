/*
 * Checks rounding, truncation and the conversions between double, float and three integer widths
 * against tables of literal results. Missing values run through the tests: a double carries MV_SYS
 * or a lettered value from mv_ext, and each narrower type keeps codes of its own for them above
 * its ordinary values. The tables probe both sides of those limits, and further tests convert back
 * to show that codes and letters survive. Results where the sign of zero or the exact missing
 * value matters are compared by bits. The tests share constants and helpers but no changing state,
 * so their order is free.
 */
#include "numeric/convert.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "core/missing.h"

namespace {

const double POS_INF = std::numeric_limits<double>::infinity();
const double QNAN = std::numeric_limits<double>::quiet_NaN();
// As a float this pattern is 2^127, the first value past the ordinary floats and the code that
// MV_SYS converts to.
const float FLOAT_DOT = std::bit_cast<float>(0x7F000000u);

// Stricter than ==, which takes -0.0 and 0.0 as equal; here they differ.
bool same_bits(double a, double b) { return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b); }
// The letter number sits 11 bits up in the fraction: k = 0 is FLOAT_DOT, k = 1 is 0x7F000800 and k
// = 26 is 0x7F00D000.
float float_mv(int k) { return std::bit_cast<float>(0x7F000000u + (static_cast<uint32_t>(k) << 11)); }

TEST(NumRound, UnitsTiesAndMissingValues)
{
    // Ties go upward, not away from zero: 2.5 gives 3 but -2.5 gives -2. By 5, 17 is 3.4 units,
    // floor(3.4 + 0.5) is 3, so 15. Unit 0 returns x unchanged. A missing x comes back with its
    // letter, while a missing unit gives MV_SYS whatever its letter was. Since bits are compared,
    // -0.5 must round to +0.
    struct Case {
        double x, unit, want;
    } cases[] = {
        {2.5, 1, 3},     {-2.5, 1, -2},  {-0.5, 1, 0},  {0.49, 1, 0},   {7, 0, 7},
        {1234.5678, 0.01, std::floor(123456.78 + 0.5) * 0.01}, {17, 5, 15},  {-17, 5, -15}, {3, MV_SYS, MV_SYS},
        {3, mv_ext(2), MV_SYS}, {MV_SYS, 1, MV_SYS}, {mv_ext(2), 1, mv_ext(2)}, {mv_ext(3), 0, mv_ext(3)},
    };
    for (const Case& c : cases) EXPECT_TRUE(same_bits(num_round(c.x, c.unit), c.want)) << c.x << " by " << c.unit;
}

TEST(NumRound, IntegerForms)
{
    // The forms part at the ends. num_round_int stays within plus or minus 2147483647;
    // num_round_long stops above at 2147483621, the long code of MV_SYS; num_round_int32 uses the
    // full int32_t range. A missing x gives the same upper limit as 3e9, so the result alone
    // cannot tell the two apart.
    struct Case {
        double x;
        int32_t as_int, as_long, as_int32;
    } cases[] = {
        {2147483646.6, 2147483647, 2147483621, 2147483647},
        {-2147483646.6, -2147483647, -2147483647, -2147483647},
        {2147483620.4, 2147483620, 2147483620, 2147483620},
        {2147483620.6, 2147483621, 2147483621, 2147483621},
        {-3e9, -2147483647, INT32_MIN, INT32_MIN},
        {3e9, 2147483647, 2147483621, INT32_MAX},
        {-2.5, -2, -2, -2},
        {MV_SYS, 2147483647, 2147483621, INT32_MAX},
        {mv_ext(26), 2147483647, 2147483621, INT32_MAX},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(num_round_int(c.x), c.as_int) << c.x;
        EXPECT_EQ(num_round_long(c.x), c.as_long) << c.x;
        EXPECT_EQ(num_round_int32(c.x), c.as_int32) << c.x;
    }
}

TEST(NumRound, TruncFloorCeil)
{
    // The negative rows separate truncation from floor: -2.7 goes to -2 and -3. 4e15 + 0.5 is
    // exact in a double and far beyond 32 bits, so a detour through a 32-bit integer would fail
    // here.
    struct Case {
        double x, trunc, floor, ceil;
    } cases[] = {
        {-2.7, -2, -3, -2}, {2.7, 2, 2, 3}, {-2.5, -2, -3, -2}, {2.1, 2, 2, 3},
        {-0.5, 0, -1, 0},   {-3, -3, -3, -3}, {0, 0, 0, 0},    {4e15 + 0.5, 4e15, 4e15, 4e15 + 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(num_trunc(c.x), c.trunc) << c.x;
        EXPECT_EQ(num_floor(c.x), c.floor) << c.x;
        EXPECT_EQ(num_ceil(c.x), c.ceil) << c.x;
    }
    for (double m : {MV_SYS, mv_ext(1), mv_ext(26)}) {
        EXPECT_TRUE(same_bits(num_trunc(m), m));
        EXPECT_TRUE(same_bits(num_floor(m), m));
        EXPECT_TRUE(same_bits(num_ceil(m), m));
    }
}

// Each integer type at its edges: the last ordinary values, the first
// missing code, the range limit, and missing values by letter.
TEST(NumConvert, DoubleToIntegerTypesAtEveryBoundary)
{
    // The fraction is dropped before the range is judged: 100.9 is byte 100 and -127.9 is -127,
    // but -128 is out of range and becomes 101. An ordinary number at or past the first missing
    // code yields the plain code, so 127.9 gives byte 101, not 127. Letters count up from that
    // code: mv_ext(3) is 101 + 3 = 104. Negated missing values, infinities and NaN also end as
    // plain missing.
    struct Case {
        double x;
        int32_t byte_code, int_code, long_code;
    } cases[] = {
        {100.9, 100, 100, 100},
        {101, 101, 101, 101},
        {101.5, 101, 101, 101},
        {127.9, 101, 127, 127},
        {-127.9, -127, -127, -127},
        {-128, 101, -128, -128},
        {128, 101, 128, 128},
        {32740.9, 101, 32740, 32740},
        {32741, 101, 32741, 32741},
        {32767.9, 101, 32741, 32767},
        {-32767.5, 101, -32767, -32767},
        {-32768, 101, 32741, -32768},
        {32768, 101, 32741, 32768},
        {2147483620.9, 101, 32741, 2147483620},
        {2147483621.0, 101, 32741, 2147483621},
        {2147483647.0, 101, 32741, 2147483621},
        {-2147483647.0, 101, 32741, -2147483647},
        {-2147483648.0, 101, 32741, 2147483621},
        {2147483648.0, 101, 32741, 2147483621},
        {-0.9, 0, 0, 0},
        {MV_SYS, 101, 32741, 2147483621},
        {mv_ext(3), 104, 32744, 2147483624},
        {mv_ext(26), 127, 32767, 2147483647},
        {-MV_SYS, 101, 32741, 2147483621},
        {std::bit_cast<double>(MV_BITS | 27ULL << 40), 101, 32741, 2147483621},
        {POS_INF, 101, 32741, 2147483621},
        {-POS_INF, 101, 32741, 2147483621},
        {QNAN, 101, 32741, 2147483621},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(num_double_to_byte(c.x), static_cast<int8_t>(c.byte_code)) << c.x;
        EXPECT_EQ(num_double_to_int(c.x), static_cast<int16_t>(c.int_code)) << c.x;
        EXPECT_EQ(num_double_to_long(c.x), c.long_code) << c.x;
    }
}

TEST(NumConvert, IntegerTypesToDouble)
{
    EXPECT_EQ(num_byte_to_double(-127), -127);
    EXPECT_EQ(num_byte_to_double(100), 100);
    EXPECT_TRUE(same_bits(num_byte_to_double(101), MV_SYS));
    EXPECT_TRUE(same_bits(num_byte_to_double(127), mv_ext(26)));
    EXPECT_EQ(num_int_to_double(32740), 32740);
    EXPECT_TRUE(same_bits(num_int_to_double(32741), MV_SYS));
    // 32743 is two past the plain code 32741, hence the second letter.
    EXPECT_TRUE(same_bits(num_int_to_double(32743), mv_ext(2)));
    EXPECT_EQ(num_long_to_double(2147483620), 2147483620);
    EXPECT_EQ(num_long_to_double(-2147483647), -2147483647);
    EXPECT_TRUE(same_bits(num_long_to_double(2147483621), MV_SYS));
    EXPECT_TRUE(same_bits(num_long_to_double(2147483647), MV_Z));
}

// Every code of every integer type survives the trip through a double.
TEST(NumConvert, IntegerCodesRoundTrip)
{
    for (int v = -127; v <= 127; ++v)
        EXPECT_EQ(num_double_to_byte(num_byte_to_double(static_cast<int8_t>(v))), v);
    // ASSERT stops at the first mismatch instead of reporting up to 65535 of them.
    for (int v = -32767; v <= 32767; ++v)
        ASSERT_EQ(num_double_to_int(num_int_to_double(static_cast<int16_t>(v))), v);
    // The long range is too wide to walk, so its edges and first missing codes stand in for it.
    for (int32_t v : {-2147483647, -1, 0, 2147483620, 2147483621, 2147483622, 2147483647})
        EXPECT_EQ(num_double_to_long(num_long_to_double(v)), v);
}

TEST(NumConvert, DoubleToFloat)
{
    // Tiny values such as 1e-40 become +0, even from the negative side, yet 2^-127 is kept
    // although it is below the smallest normal float. A missing value keeps its letter but loses
    // its sign.
    struct Case {
        double x;
        float want;
        int missing;
    } cases[] = {
        {1.5, 1.5f, 0},
        {-1.5, -1.5f, 0},
        {1e-40, 0.0f, 0},
        {-1e-40, 0.0f, 0},
        {0x1p-127, 0x1p-127f, 0},
        {0x1.fffffep126, 0x1.fffffep126f, 0},
        {-0x1.fffffep126, -0x1.fffffep126f, 0},
        {0x1p127, FLOAT_DOT, 1},
        {-1e300, FLOAT_DOT, 1},
        {POS_INF, FLOAT_DOT, 1},
        {QNAN, FLOAT_DOT, 1},
        {MV_SYS, FLOAT_DOT, 1},
        {mv_ext(26), float_mv(26), 1},
        {-mv_ext(1), float_mv(1), 1},
        // Just below 2^127 the nearest float is 2^127 itself, the float
        // missing code: the report must say so.
        {0x1.ffffffp126, FLOAT_DOT, 1},
        {-0x1.ffffffp126, FLOAT_DOT, 1},
    };
    for (const Case& c : cases) {
        // No row expects 99, so a conversion that leaves the cell unwritten is caught.
        float f = 99.0f;
        EXPECT_EQ(num_double_to_float(&f, c.x), c.missing) << c.x;
        EXPECT_EQ(std::bit_cast<uint32_t>(f), std::bit_cast<uint32_t>(c.want)) << c.x;
        // What is reported agrees with what the cell reads back as.
        EXPECT_EQ(mv_is_missing(num_float_to_double(&f)), c.missing == 1) << c.x;
    }
}

TEST(NumConvert, FloatToDouble)
{
    for (int k = 0; k <= 26; ++k) {
        const float f = float_mv(k);
        EXPECT_TRUE(same_bits(num_float_to_double(&f), mv_ext(k))) << k;
    }
    // An infinite float reads back as infinity, not as missing, although num_double_to_float turns
    // an infinite double into FLOAT_DOT. The two directions are not mirror images here.
    const float neg_dot = -FLOAT_DOT, big = 0x1.fffffep126f, inf = std::numeric_limits<float>::infinity();
    EXPECT_TRUE(same_bits(num_float_to_double(&neg_dot), MV_SYS));
    EXPECT_EQ(num_float_to_double(&big), 0x1.fffffep126);
    EXPECT_EQ(num_float_to_double(&inf), POS_INF);
}

}  // namespace
