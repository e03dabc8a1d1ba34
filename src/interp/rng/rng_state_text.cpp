/*
 * Hashes byte strings to a small number and turns hexadecimal text into bytes in reversed order.
 */
#include "interp/rng/rng_state_text.h"

#include "core/strutil.h"

int32_t syn_str_hash(const void* bytes, size_t length)
{
    const auto* b = static_cast<const unsigned char*>(bytes);
    uint32_t h = 0;
    for (size_t i = 0; i < length; ++i) h = 31u * h + b[i];
    return static_cast<int32_t>(h % 20009u);
}

void syn_hex_decode(void* dst, const char* hex, size_t n)
{
    auto half = [](char c) -> unsigned {
        if (c >= '0' && c <= '9') return static_cast<unsigned>(c - '0');
        if (c >= 'a' && c <= 'f') return static_cast<unsigned>(c - 'a' + 10);
        return 255;
    };
    auto* out = static_cast<unsigned char*>(dst);
    // The first digit of a pair is the high half; with n = 2, "0a1b" gives 0a 1b, and the swap
    // below leaves 1b 0a.
    for (size_t i = 0; i < n; ++i) out[i] = static_cast<unsigned char>((half(hex[2 * i]) << 4) | half(hex[2 * i + 1]));
    util_swap_bytes(dst, n);
}
