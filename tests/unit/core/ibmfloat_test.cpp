/*
 * Converts 8-byte doubles between native, IEEE big-endian and IBM hexadecimal layouts and checks
 * the bytes, the values and the return codes, then checks the combination and log-factorial
 * functions. Values mostly pass through a pair of helpers, one per direction, which also expect a
 * zero return, and the bytes are compared as hexadecimal text so that a failure prints them
 * readably.
 */
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>

#include "core/ibmfloat.h"
#include "core/missing.h"

namespace {

using bytes8 = std::array<unsigned char, 8>;

std::string hex(const bytes8& b)
{
    static const char* digits = "0123456789ABCDEF";
    std::string s;
    for (unsigned char c : b) {
        if (!s.empty()) s += ' ';
        s += digits[c >> 4];
        s += digits[c & 15];
    }
    return s;
}

bytes8 ibm_of(double x)
{
    bytes8 out{};
    EXPECT_EQ(num_convert_ibm(&x, NUM_KIND_NATIVE, out.data(), NUM_KIND_IBM), 0);
    return out;
}

double native_of(const bytes8& ibm)
{
    // Starts at a value no case expects, so a conversion that returns 0 without writing cannot
    // pass for the 0.0 case.
    double x = -99;
    EXPECT_EQ(num_convert_ibm(ibm.data(), NUM_KIND_IBM, &x, NUM_KIND_NATIVE), 0);
    return x;
}

TEST(IbmFloat, KnownValuesBothWays)
{
    // Worked row: in C2 76 A0 the top bit is the sign and the other seven give 66, less 64 is 2.
    // The fraction 0.76A hexadecimal times 16^2 is 76.A, which is 118.625. The 9A that ends the
    // row for 0.1 is the rounding already in the double; the conversion adds none.
    const struct {
        double x;
        bytes8 ibm;
    } cases[] = {
        {1.0, {0x41, 0x10, 0, 0, 0, 0, 0, 0}},
        {-1.0, {0xC1, 0x10, 0, 0, 0, 0, 0, 0}},
        {0.5, {0x40, 0x80, 0, 0, 0, 0, 0, 0}},
        {2.0, {0x41, 0x20, 0, 0, 0, 0, 0, 0}},
        {16.0, {0x42, 0x10, 0, 0, 0, 0, 0, 0}},
        {100.0, {0x42, 0x64, 0, 0, 0, 0, 0, 0}},
        {-118.625, {0xC2, 0x76, 0xA0, 0, 0, 0, 0, 0}},
        {0.1, {0x40, 0x19, 0x99, 0x99, 0x99, 0x99, 0x99, 0x9A}},
        {0.0, {0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(hex(ibm_of(c.x)), hex(c.ibm)) << c.x;
        EXPECT_EQ(native_of(c.ibm), c.x) << hex(c.ibm);
    }
}

// Every double in the IBM range survives the trip: the IBM fraction holds
// at least 53 significant bits whatever its leading hexadecimal digit.
TEST(IbmFloat, RoundTripIsExactInRange)
{
    std::mt19937_64 gen(99);
    for (int i = 0; i < 100000; ++i) {
        // Biased exponents 763 to 1271 mean 2^-260 up to just below 2^249, so no draw reaches a
        // limit of the IBM format.
        uint64_t e = 763 + gen() % (1271 - 763 + 1);
        // The mask keeps the random sign and the 52 fraction bits and clears the exponent field
        // for e.
        uint64_t bits = (gen() & 0x800FFFFFFFFFFFFFULL) | (e << 52);
        double x = std::bit_cast<double>(bits);
        double back = native_of(ibm_of(x));
        // Bits are compared, not values, and ASSERT ends the test at the first mismatch instead of
        // reporting up to 100000.
        ASSERT_EQ(std::bit_cast<uint64_t>(back), bits) << x;
    }
}

TEST(IbmFloat, MissingValues)
{
    // A missing value in IBM form is a code in the first byte with zeros after it. On the IEEE
    // side the code follows FF FF with its bits inverted: 2E becomes D1.
    bytes8 ibm_dot = {0x2E, 0, 0, 0, 0, 0, 0, 0};
    bytes8 ieee{};
    ASSERT_EQ(num_convert_ibm(ibm_dot.data(), NUM_KIND_IBM, ieee.data(), NUM_KIND_IEEE_BE), 0);
    EXPECT_EQ(hex(ieee), "FF FF D1 00 00 00 00 00");
    bytes8 back{};
    ASSERT_EQ(num_convert_ibm(ieee.data(), NUM_KIND_IEEE_BE, back.data(), NUM_KIND_IBM), 0);
    EXPECT_EQ(hex(back), hex(ibm_dot));

    bytes8 odd = {0xFF, 0xFF, 0x2D, 0, 0, 0, 0, 0};
    ASSERT_EQ(num_convert_ibm(odd.data(), NUM_KIND_IEEE_BE, back.data(), NUM_KIND_IBM), 0);
    EXPECT_EQ(back[0], 0x6D);
}

TEST(IbmFloat, OutOfRange)
{
    EXPECT_EQ(hex(ibm_of(1e300)), "7F FF FF FF FF FF FF FF");
    EXPECT_EQ(hex(ibm_of(-1e300)), "FF FF FF FF FF FF FF FF");
    EXPECT_EQ(hex(ibm_of(INFINITY)), "7F FF FF FF FF FF FF FF");
    // The native system missing value gets no missing code here; it is clamped like any number
    // above the limit.
    EXPECT_EQ(hex(ibm_of(MV_SYS)), "7F FF FF FF FF FF FF FF");
    // Too small, negative zero and subnormals become zero (a first byte
    // other than zero would read back as a missing value).
    EXPECT_EQ(hex(ibm_of(1e-300)), "00 00 00 00 00 00 00 00");
    EXPECT_EQ(hex(ibm_of(-1e-300)), "00 00 00 00 00 00 00 00");
    EXPECT_EQ(hex(ibm_of(-0.0)), "00 00 00 00 00 00 00 00");
    EXPECT_EQ(hex(ibm_of(5e-324)), "00 00 00 00 00 00 00 00");
    // The edges of the range: 2^-260 has IBM exponent 0, 2^251 exponent 127.
    EXPECT_EQ(hex(ibm_of(std::ldexp(1.0, -260))), "00 10 00 00 00 00 00 00");
    // 2^248 is 1/16 times 16^63, so the exponent byte is 63 + 64 = 7F and the leading digit 1.
    // 2^252 is 16^63 and would need exponent byte 80 hexadecimal, which is the sign bit, so it is
    // clamped.
    EXPECT_EQ(hex(ibm_of(std::ldexp(1.0, 248))), "7F 10 00 00 00 00 00 00");
    EXPECT_EQ(hex(ibm_of(std::ldexp(1.0, 252))), "7F FF FF FF FF FF FF FF");
}

TEST(IbmFloat, Kinds)
{
    double one = 1.0, out = 0;
    bytes8 be{};
    EXPECT_EQ(num_convert_ibm(&one, 3, &out, 3), 0);
    EXPECT_EQ(out, 1.0);
    EXPECT_EQ(num_convert_ibm(&one, 0, &out, 0), 0);
    EXPECT_EQ(out, 1.0);
    EXPECT_EQ(num_convert_ibm(&one, NUM_KIND_NATIVE, be.data(), NUM_KIND_IEEE_BE), 0);
    EXPECT_EQ(hex(be), "3F F0 00 00 00 00 00 00");
    EXPECT_EQ(num_convert_ibm(be.data(), NUM_KIND_IEEE_BE, &out, NUM_KIND_NATIVE), 0);
    EXPECT_EQ(out, 1.0);
    // An unknown source kind gives -1 and an unknown target kind -2, so a caller can tell which
    // argument was refused.
    EXPECT_EQ(num_convert_ibm(&one, 4, &out, 3), -1);
    EXPECT_EQ(num_convert_ibm(&one, -1, &out, 3), -1);
    EXPECT_EQ(num_convert_ibm(&one, 3, &out, 4), -2);
}

TEST(Combinatorics, Comb)
{
    const struct {
        double n, k, expected;
    } cases[] = {
        {5, 2, 10},
        {5, 0, 1},
        {0, 0, 1},
        {5, 5, 1},
        {5, 6, MV_SYS},
        {5, -1, MV_SYS},
        {-1, 0, MV_SYS},
        {4.5, 2, MV_SYS},
        {5.000001, 2, 10},  // an integer to within 1e-5
        {5, 1.9999, MV_SYS},
        {1e6, 3, 166666166667000000.0},  // exact
        {52, 5, 2598960},
        {1000, 500, 2.702882409454366e299},
        {100000, 50000, MV_SYS},  // too large
        {MV_SYS, 1, MV_SYS},
        {5, mv_ext(1), MV_SYS},
    };
    for (const auto& c : cases) {
        double got = num_comb(c.n, c.k);
        // Very large results are compared by ratio, since an absolute difference means little near
        // 1e299. The upper bound keeps rows that expect MV_SYS in the exact comparison.
        if (c.expected >= 1e18 && c.expected < MV_SYS)
            EXPECT_NEAR(got / c.expected, 1.0, 1e-12) << c.n << " " << c.k;
        else
            EXPECT_EQ(got, c.expected) << c.n << " " << c.k;
    }
}

TEST(Combinatorics, LnFactorial)
{
    EXPECT_EQ(num_lnfactorial(0), 0);
    EXPECT_DOUBLE_EQ(num_lnfactorial(5), std::log(120.0));
    EXPECT_DOUBLE_EQ(num_lnfactorial(1), 0);
    // n! is gamma(n + 1), hence the argument one higher. Up to 166 a small difference from lgamma
    // is accepted; at 167 the result has to equal it exactly.
    EXPECT_NEAR(num_lnfactorial(166), std::lgamma(167.0), 1e-9);
    EXPECT_EQ(num_lnfactorial(167), std::lgamma(168.0));
    EXPECT_NEAR(num_lnfactorial(1e6), 12815518.384658169, 1e-6);
    EXPECT_EQ(num_lnfactorial(-1), MV_SYS);
    EXPECT_EQ(num_lnfactorial(2.5), MV_SYS);
    EXPECT_EQ(num_lnfactorial(MV_SYS), MV_SYS);
}

}  // namespace
