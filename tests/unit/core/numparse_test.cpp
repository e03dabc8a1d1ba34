#include <gtest/gtest.h>

#include <cmath>

#include "core/missing.h"
#include "core/numparse.h"

namespace {

TEST(NumParse, NumberTexts)
{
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
        if (rc == 0) EXPECT_EQ(v, c.value) << c.text;
    }
}

TEST(NumParse, ZeroFormOfHexReals)
{
    double v = 1;
    ASSERT_EQ(syn_str_to_num("-0.0000000000000X-3ff", &v, 0), 0);
    EXPECT_EQ(v, 0.0);
    EXPECT_TRUE(std::signbit(v));
}

TEST(NumParse, IntegerTexts)
{
    EXPECT_EQ(syn_is_int_text(" -12"), 0);
    EXPECT_EQ(syn_is_int_text("12x"), 1);
    EXPECT_EQ(syn_is_int_text("x"), 2);
    int32_t v;
    EXPECT_EQ(syn_str_to_int32("3000000000", &v), 2);
    EXPECT_EQ(syn_str_to_int32("-7.9", &v), 0);
    EXPECT_EQ(v, -7);
    EXPECT_EQ(syn_double_to_int(&v, 1e12), 1);
    EXPECT_EQ(v, INT32_MAX);
}

}  // namespace
