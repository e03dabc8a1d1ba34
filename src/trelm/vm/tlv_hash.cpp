/*
 * Computes a 32-bit byte hash whose whole state is h, so feeding may be split over several calls
 * as long as tl_hash_final comes once, at the end.
 */
#include "trelm/vm/tlv_hash.h"

#include <cmath>

uint32_t tl_hash_feed(uint32_t h, const void* p, int64_t len)
{
    const auto* b = static_cast<const unsigned char*>(p);
    for (int64_t i = 0; i < len; ++i) {
        h += b[i];
        h += h << 10;
        h ^= h >> 6;
    }
    return h;
}

uint32_t tl_hash1_bytes(uint32_t h, int order, const void* p, int64_t n)
{
    if (order == TL_HASH_LSB_FIRST) return tl_hash_feed(h, p, n);
    const auto* b = static_cast<const unsigned char*>(p);
    for (int64_t i = n - 1; i >= 0; --i) h = tl_hash_feed(h, b + i, 1);
    return h;
}

uint32_t tl_hash_final(uint32_t h, uint32_t n)
{
    h += h << 3;
    h ^= h >> 11;
    h += h << 15;
    if (n == 0) return h;
    // Scaling the largest hash could give n itself. With n = 10 it yields 9 here, while 2147483648
    // scales to 5.
    if (h == 4294967295u) return n - 1;
    return static_cast<uint32_t>(std::floor(double(n) / 4294967295.0 * double(h)));
}

uint32_t tl_hash_bytes(const void* p, int64_t len)
{
    if (len <= 0) return 0;
    return tl_hash_final(tl_hash_feed(0, p, len), 0);
}
