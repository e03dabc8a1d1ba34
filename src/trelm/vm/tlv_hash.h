// The one-at-a-time hash: a 32-bit hash fed byte by byte, finished by a
// final mixing. hash1() uses it over a matrix's elements, the class
// compiler over a class definition's code words.
#pragma once
#include <cstdint>

// Byte order codes of tl_hash_step: 2 feeds an element least significant
// byte first (this machine's order), 1 most significant first.
constexpr int TL_HASH_MSB_FIRST = 1;
constexpr int TL_HASH_LSB_FIRST = 2;

// Feeds the n bytes at p into h: in memory order with TL_HASH_LSB_FIRST,
// reversed with any other order (the exact enumeration hashes its keys so).
uint32_t tl_hash1_bytes(uint32_t h, int order, const void* p, int64_t n);
// Feeds the len (at most 8) bytes at p into h.
inline uint32_t tl_hash_step(uint32_t h, int order, const void* p, int len)
{
    return tl_hash1_bytes(h, order, p, len < 8 ? len : 8);
}
// Feeds len bytes in their order.
uint32_t tl_hash_feed(uint32_t h, const void* p, int64_t len);
// The final mixing; with n > 0 the mixed value scaled into 0..n-1 (n - 1
// for the largest hash).
uint32_t tl_hash_final(uint32_t h, uint32_t n);
inline uint32_t tl_hash1_index(uint32_t h, uint32_t n) { return tl_hash_final(h, n); }
// The whole hash of len bytes from 0, mixed, not scaled; 0 for len <= 0.
uint32_t tl_hash_bytes(const void* p, int64_t len);
