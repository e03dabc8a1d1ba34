/*
 * Checks the text-to-number parsers and the level formatter through tables of literal inputs,
 * where a row gives the text, the expected return code and the expected value. A return code of 0
 * means success in these parsers, and the non-zero codes tell kinds of failure apart. The level
 * tests also catch printed output, so the wording of a message is part of what is pinned.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/missing.h"
#include "core/numparse.h"
#include "support/output_capture.h"

namespace {

TEST(NumParse, NumberTexts)
{
    // In the hex form both the digits and the exponent are hexadecimal: "-1.8X+1" is -(1 + 8/16) *
    // 2 = -3, and "1.0X-34" is 2 to the power -0x34, that is -52. The fraction takes 13 digits,
    // and a 14th is refused even when it is 0. Missing-value texts need allow_missing and must
    // start at the first byte, so " ." fails.
    const struct {
        const char* text;
        int allow_missing;
        int rc;
        double value;
    } cases[] = {
        {"1d3", 0, 0, 1000},
        {"-1.5e+3", 0, 0, -1500},
        {".5", 0, 0, 0.5},
        {"5.", 0, 0, 5},
        {"1e", 0, 1, 0},
        {"abc", 0, 1, 0},
        {".", 0, 1, 0},
        {".", 1, 0, MV_SYS},
        {".z", 1, 0, MV_Z},
        {".a", 1, 0, mv_ext(1)},
        {" .", 1, 1, 0},
        {".ab", 1, 1, 0},
        {"1.0x+3ff", 0, 0, MV_SYS},
        {"1.fffffffffffffX+3ff", 0, 0, 1.7976931348623157e308},
        {"1.fffffffffffff0X+3ff", 0, 1, 0},
        {"1.0X-34", 0, 0, std::ldexp(1.0, -52)},
        {"1.fffffeX+7e", 0, 0, 1.7014117331926443e38},
        {"-1.8X+1", 0, 0, -3.0},
        {"1.0X+400", 0, 1, 0},
    };
    for (const auto& c : cases) {
        double v = 0;
        int rc = syn_str_to_num(c.text, &v, c.allow_missing);
        EXPECT_EQ(rc, c.rc) << c.text;
        if (rc == 0) {
            EXPECT_EQ(v, c.value) << c.text;
        }
    }
}

TEST(NumParse, ZeroFormOfHexReals)
{
    // Starts at 1 so that a parser which reports success without storing anything is caught.
    double v = 1;
    ASSERT_EQ(syn_str_to_num("-0.0000000000000X-3ff", &v, 0), 0);
    EXPECT_EQ(v, 0.0);
    // -0.0 compares equal to 0.0, so the sign needs a check of its own.
    EXPECT_TRUE(std::signbit(v));
}

TEST(NumParse, IntegerTexts)
{
    EXPECT_EQ(syn_is_int_text(" -12"), 0);
    EXPECT_EQ(syn_is_int_text("12x"), 1);
    // The result grades the text: 0 is a whole integer, 1 an integer with something after it, 2 no
    // integer at all.
    EXPECT_EQ(syn_is_int_text("x"), 2);
    int32_t v;
    EXPECT_EQ(syn_str_to_int32("3000000000", &v), 2);
    EXPECT_EQ(syn_str_to_int32("-7.9", &v), 0);
    // The fraction is cut towards zero, not rounded: -7.9 gives -7.
    EXPECT_EQ(v, -7);
    EXPECT_EQ(syn_double_to_int(&v, 1e12), 1);
    // An oversized double is reported with 1 and still stored, clamped to the largest int32_t.
    EXPECT_EQ(v, INT32_MAX);
}

TEST(NumParse, IntegerTextsWithinThirtyTwoBits)
{
    const struct {
        const char* text;
        int rc;
        int32_t value;
    } cases[] = {
        {"10", 0, 10},
        {" +10", 0, 10},
        {"-2147483648", 0, INT32_MIN},
        {"2147483647", 0, INT32_MAX},
        {"12ab", 1, 12},
        {"", 2, -1},
        {"-", 2, -1},
        {"2147483648", 3, -1},
        {"-2147483649", 3, -1},
        {"99999999999", 3, -1},  // would wrap to a small positive number
        {"000000000000000000007", 0, 7},
    };
    for (const auto& c : cases) {
        // The -1 shows whether the result was written: codes 2 and 3 leave it alone, while code 1
        // stores the digits read so far, 12 for "12ab".
        int32_t v = -1;
        EXPECT_EQ(syn_str_to_int(c.text, &v), c.rc) << c.text;
        EXPECT_EQ(v, c.value) << c.text;
    }
}

TEST(NumParse, Levels)
{
    const struct {
        const char* text;
        int rc;
        double value;
        const char* message;
    } cases[] = {
        {"95", 0, 95, ""},
        {"+095.5", 0, 95.5, ""},
        {"  99.99 ", 0, 99.99, ""},
        {"10", 0, 10, ""},
        {"90.", 0, 90, ""},
        {"9.5", 198, 0, "level() must be between 10 and 99.99 inclusive\n"},
        {"100", 198, 0, "level() must be between 10 and 99.99 inclusive\n"},
        {"-95", 198, 0, "level() must be between 10 and 99.99 inclusive\n"},
        {"95.555", 198, 0, "level() can have at most two digits after the decimal point\n"},
        {"95.5.5", 198, 0, "95.5.5 found where number expected\n"},
        {"ninety", 198, 0, "ninety found where number expected\n"},
        {"9 5", 198, 0, "9 5 found where number expected\n"},
    };
    for (const auto& c : cases) {
        output_capture cap;
        double v = 0;
        EXPECT_EQ(syn_level_parse(&v, c.text, 1), c.rc) << c.text;
        if (c.rc == 0) {
            EXPECT_EQ(v, c.value) << c.text;
        }
        EXPECT_EQ(cap.text(), c.message) << c.text;
    }
}

TEST(NumParse, LevelMessagesNameTheOptionAndStayQuietWithoutReport)
{
    output_capture cap;
    double v = 0;
    EXPECT_EQ(syn_clevel_parse(&v, "5", 1), 198);
    EXPECT_EQ(syn_clevel_parse(&v, std::string(129, '9').c_str(), 1), 198);
    EXPECT_EQ(syn_level_parse(&v, std::string(129, '9').c_str(), 1), 198);
    EXPECT_EQ(syn_level_parse(&v, "5", 0), 198);
    // Four calls give three lines, because the last one passes 0 for the report argument and fails
    // silently with the same 198.
    EXPECT_EQ(cap.text(),
              "clevel() must be between 10 and 99.99 inclusive\n"
              "clevel too long\n"
              "level too long\n");
}

TEST(NumParse, LevelTexts)
{
    const struct {
        double level;
        const char* text;
    } cases[] = {{95, "95"}, {99.5, "99.5"}, {99.99, "99.99"}, {90.05, "90.05"}, {10, "10"}, {1e200, "00"}};
    for (const auto& c : cases) {
        char buf[130];
        EXPECT_STREQ(syn_level_text(buf, c.level), c.text) << c.level;
    }
}

}  // namespace
