// The one-at-a-time hash's pieces that hash1() cannot reach: the byte
// order of one element, the scaling of the largest hash, the empty buffer,
// and class blocks hashing the same bytes.
#include <gtest/gtest.h>

#include <cstring>

#include "trelm/vm/tlv_classdef.h"
#include "trelm/vm/tlv_hash.h"

TEST(TlHash, PiecesAgreeWithTheWholeHash)
{
    // "abc": 3977453403 (hash1() adds 1).
    EXPECT_EQ(tl_hash_bytes("abc", 3), 3977453403u);
    EXPECT_EQ(tl_hash_final(tl_hash_feed(0, "abc", 3), 0), tl_hash_bytes("abc", 3));
    EXPECT_EQ(tl_hash_bytes("abc", 0), 0u);
    EXPECT_EQ(tl_hash_bytes("abc", -1), 0u);

    // Byte order 1 feeds an element's bytes from its last one.
    const unsigned char fwd[4] = {1, 2, 3, 4}, rev[4] = {4, 3, 2, 1};
    EXPECT_EQ(tl_hash_step(7, TL_HASH_MSB_FIRST, fwd, 4), tl_hash_feed(7, rev, 4));
    EXPECT_EQ(tl_hash_step(7, TL_HASH_LSB_FIRST, fwd, 4), tl_hash_feed(7, fwd, 4));
}

TEST(TlHash, ScalingStaysBelowN)
{
    // 2744185200 mixes to the largest hash, which scales to n - 1 (the
    // formula would give n).
    const struct {
        uint32_t mixed_from;  // the value before the final mixing
        uint32_t n;
    } cases[] = {{0, 1}, {0, 10}, {12345, 10}, {2744185200u, 7}, {2744185200u, 2147483647u}, {99, 2147483647u}};
    EXPECT_EQ(tl_hash_final(2744185200u, 0), 0xFFFFFFFFu);
    for (const auto& c : cases) {
        const uint32_t h = tl_hash_final(c.mixed_from, 0);
        const uint32_t s = tl_hash_final(c.mixed_from, c.n);
        EXPECT_LT(s, c.n) << c.mixed_from;
        EXPECT_EQ(s, h == 0xFFFFFFFFu ? c.n - 1 : uint32_t(double(c.n) / 4294967295.0 * double(h))) << c.mixed_from;
    }
}

TEST(TlHash, ClassBlocksHashTheirWordsAfterTheHeader)
{
    int32_t words[TL_CD_STMT_LEVEL + 3] = {};
    words[TL_CD_STMT_LEVEL] = 1;
    words[TL_CD_STMT_LEVEL + 2] = -5;
    EXPECT_EQ(tl_class_hash(words, TL_CD_STMT_LEVEL + 3), tl_hash_bytes(words + TL_CD_STMT_LEVEL, 12));
    EXPECT_EQ(tl_class_hash(words, TL_CD_STMT_LEVEL), 0u);
}
