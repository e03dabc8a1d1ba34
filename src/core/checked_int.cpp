#include "core/checked_int.h"

#include <cstring>

int str_parse_int32(int32_t* out, const char* text)
{
    const char* p = text;
    while (*p == ' ') ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    const char* first = p;
    while (*p >= '0' && *p <= '9') ++p;
    const char* end = p;
    if (end == first) return 1;
    while (*p == ' ') ++p;
    if (*p) return 1;
    while (first < end - 1 && *first == '0') ++first;
    if (end - first > 10) return 1;
    // Accumulated from the last digit, the sign applied at each step: the
    // value leaves the range exactly when a digit turns its sign, so that
    // -2147483648 is reached without passing through +2147483648.
    int64_t value = 0, scale = 1;
    for (const char* d = end - 1; d >= first; --d) {
        const int64_t digit = *d - '0';
        value += (negative ? -digit : digit) * scale;
        if (value > INT32_MAX || value < INT32_MIN) return 1;
        scale *= 10;
    }
    *out = static_cast<int32_t>(value);
    return 0;
}

int util_add_u64_checked(uint64_t* out, uint64_t a, uint64_t b)
{
    if (b > UINT64_MAX - a) return 1;
    *out = a + b;
    return 0;
}

int util_mul_u64_checked(uint64_t* out, uint64_t a, uint64_t b)
{
    if (a == 0 || b == 0) {
        *out = 0;
        return 0;
    }
    const uint64_t product = a * b;
    if (product / a != b) return 1;
    *out = product;
    return 0;
}

int util_add_i32_checked(int32_t* out, int32_t a, int32_t b)
{
    if (a > 0 && b > 0 && b > INT32_MAX - a) return 1;
    if (a < 0 && b < 0 && b < INT32_MIN - a) return -1;
    *out = a + b;
    return 0;
}
