/*
 * Checks a text hash that stays below 20009 and a hex decoder that stores the last digit pair
 * first.
 */
#include "interp/rng/rng_state_text.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(StateTextHelpers, HashAndHexDecoding)
{
    // (97 x 31 + 98) x 31 + 99 = 96354; minus 4 x 20009 leaves 16318.
    EXPECT_EQ(syn_str_hash("abc", 3), 16318);  // 96354 mod 20009
    EXPECT_EQ(syn_str_hash("", 0), 0);
    // Unsigned wrap-around: a long text still lands in 0..20008.
    const std::string long_text(1000, '\xff');
    const int32_t h = syn_str_hash(long_text.data(), long_text.size());
    EXPECT_GE(h, 0);
    EXPECT_LT(h, 20009);

    unsigned char out[4];
    syn_hex_decode(out, "0102", 2);
    EXPECT_EQ(out[0], 0x02);
    EXPECT_EQ(out[1], 0x01);
    syn_hex_decode(out, "deadbeef", 4);
    EXPECT_EQ(out[0], 0xef);
    EXPECT_EQ(out[3], 0xde);
    // The bad digit's 255 fills the whole byte.
    syn_hex_decode(out, "0G", 1);  // not a digit: half-byte 255
    EXPECT_EQ(out[0], 0xff);
}

}  // namespace
