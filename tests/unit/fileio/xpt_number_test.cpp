// IBM hexadecimal floating point of .xpt transport files: known encodings,
// exact round trips over the whole range the writer accepts, the missing
// patterns and the forms other writers produce (unnormalised fractions,
// fractions of more than 53 bits).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>

#include "core/missing.h"
#include "fileio/xpt/xpt.h"
#include "fileio/xpt/xpt_writer.h"

namespace {

uint64_t be(const unsigned char* b)
{
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v = (v << 8) | b[i];
    return v;
}

void put(uint64_t v, unsigned char* b)
{
    for (int i = 7; i >= 0; --i) {
        b[i] = static_cast<unsigned char>(v & 0xFF);
        v >>= 8;
    }
}

TEST(XptNumber, KnownEncodings)
{
    const struct {
        double x;
        uint64_t ibm;
    } cases[] = {
        {1.0, 0x4110000000000000ULL},
        {-1.0, 0xC110000000000000ULL},
        {-118.625, 0xC276A00000000000ULL},
        {0.5, 0x4080000000000000ULL},
        {16.0, 0x4210000000000000ULL},
        {0.1, 0x401999999999999AULL},  // the double's 53 bits, exactly
        {0x1p-260, 0x0010000000000000ULL},  // the smallest normalised number
        {0x1p252 - 0x1p199, 0x7FFFFFFFFFFFFFF8ULL},  // the largest double below 16^63
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        unsigned char b[8];
        xpt_double_to_ibm(c.x, b);
        EXPECT_EQ(be(b), c.ibm);
        EXPECT_EQ(xpt_ibm_to_double(b), c.x);
    }
}

TEST(XptNumber, EveryDoubleTheWriterAcceptsComesBackExactly)
{
    std::mt19937_64 rng(20261218);
    std::uniform_int_distribution<int> exponent(-104, 248);
    for (int i = 0; i < 200000; ++i) {
        // Random 53-bit fractions over the whole accepted range of binary
        // exponents, both signs.
        const double m = 1.0 + static_cast<double>(rng() >> 12) * 0x1p-52;
        const double x = std::ldexp(rng() & 1 ? -m : m, exponent(rng));
        unsigned char b[8];
        xpt_w_number(b, x);
        ASSERT_EQ(xpt_ibm_to_double(b), x) << std::hexfloat << x;
        ASSERT_NE(b[1] & 0xF0, 0) << "leading hexadecimal digit zero for " << std::hexfloat << x;
    }
}

TEST(XptNumber, MissingValuesAndTinyOnes)
{
    unsigned char b[8];
    xpt_w_number(b, MV_SYS);
    EXPECT_EQ(be(b), 0x2E00000000000000ULL);
    EXPECT_EQ(xpt_missing_of(b), MV_SYS);
    xpt_w_number(b, mv_ext(2));  // .b
    EXPECT_EQ(be(b), 0x4200000000000000ULL);
    EXPECT_EQ(xpt_missing_of(b), mv_ext(2));
    put(0x5F00000000000000ULL, b);  // "_" is read as .u
    EXPECT_EQ(xpt_missing_of(b), mv_ext(21));
    // "A" followed by anything but zeros is an ordinary number.
    put(0x4100000000000001ULL, b);
    EXPECT_EQ(xpt_missing_of(b), 0);
    // Below 2^-104 the writer writes zero, and says so; at 2^-104 it keeps
    // the value, and 0 is 0.
    EXPECT_FALSE(xpt_w_number(b, 1e-40));
    EXPECT_EQ(be(b), 0u);
    EXPECT_TRUE(xpt_w_number(b, -0x1p-104));
    EXPECT_EQ(xpt_ibm_to_double(b), -0x1p-104);
    EXPECT_TRUE(xpt_w_number(b, 0.0));
    EXPECT_EQ(be(b), 0u);
}

TEST(XptNumber, ForeignForms)
{
    unsigned char b[8];
    // An unnormalised fraction (leading digits zero) still means its value.
    put(0x4201000000000000ULL, b);  // 1/256 x 16^2
    EXPECT_EQ(xpt_ibm_to_double(b), 1.0);
    // 56 significant bits round to the nearest double.
    put(0x41FFFFFFFFFFFFFFULL, b);
    EXPECT_EQ(xpt_ibm_to_double(b), 16.0);
    put(0x411FFFFFFFFFFFFFULL, b);  // 2 - 2^-52: all 53 bits fit
    EXPECT_EQ(xpt_ibm_to_double(b), 2.0 - 0x1p-52);
    // A zero fraction is zero whatever the exponent and sign bits say.
    put(0xC000000000000000ULL, b);
    EXPECT_EQ(xpt_ibm_to_double(b), 0.0);
    // Beyond the format's range the writer gives the largest of the sign.
    xpt_double_to_ibm(-1e300, b);
    EXPECT_EQ(be(b), 0xFFFFFFFFFFFFFFFFULL);
}

TEST(XptNumber, FormatClassesAndSidePath)
{
    bool known = false;
    EXPECT_EQ(xpt_sas_format_class("mmddyy", &known), XPT_DATE);
    EXPECT_TRUE(known);
    EXPECT_EQ(xpt_sas_format_class("datetime", &known), XPT_DATETIME);
    EXPECT_EQ(xpt_sas_format_class("tod", &known), XPT_TIME);
    EXPECT_EQ(xpt_sas_format_class("best", &known), XPT_NUMERIC);
    EXPECT_TRUE(known);
    EXPECT_EQ(xpt_sas_format_class("sexfmt", &known), XPT_NUMERIC);
    EXPECT_FALSE(known);
    EXPECT_EQ(xpt_formats_path("/a/b/t.xpt"), "/a/b/formats.xpf");
    EXPECT_EQ(xpt_formats_path("c:t.xpt"), "c:formats.xpf");
    EXPECT_EQ(xpt_formats_path("t.xpt"), "formats.xpf");
}

}  // namespace
