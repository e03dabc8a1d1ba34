#include "core/numparse.h"

#include <bit>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/missing.h"

namespace {
const char* skip_blanks(const char* p)
{
    while (*p == ' ') ++p;
    return p;
}
int hexval(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

int syn_is_int_text(const char* text)
{
    const char* p = skip_blanks(text);
    if (*p == '+' || *p == '-') ++p;
    if (!isdigit(static_cast<unsigned char>(*p))) return 2;
    while (isdigit(static_cast<unsigned char>(*p))) ++p;
    return *p ? 1 : 0;
}

int syn_hexreal_kind(const char* text, const char** marker)
{
    if (marker) *marker = nullptr;
    const char* p = skip_blanks(text);
    if (*p == '+' || *p == '-') ++p;
    const char* body = p;

    // Decimal: digits, optional point and digits, at least one digit, optional exponent.
    {
        const char* q = body;
        int digits = 0;
        while (isdigit(static_cast<unsigned char>(*q))) ++q, ++digits;
        if (*q == '.') {
            ++q;
            while (isdigit(static_cast<unsigned char>(*q))) ++q, ++digits;
        }
        if (digits > 0) {
            if (*q == 'e' || *q == 'E' || *q == 'd' || *q == 'D') {
                const char* letter = q;
                ++q;
                if (*q == '+' || *q == '-') ++q;
                int ed = 0;
                while (isdigit(static_cast<unsigned char>(*q))) ++q, ++ed;
                if (ed > 0 && *q == 0) {
                    if (marker && (*letter == 'd' || *letter == 'D')) *marker = letter;
                    return 0;
                }
            } else if (*q == 0) {
                return 0;
            }
        }
    }
    // Hexadecimal real: "1." 1-13 hex digits, X, sign, 1-3 hex digits (first of three at most 3).
    if (body[0] == '1' && body[1] == '.') {
        const char* q = body + 2;
        int n = 0;
        while (hexval(*q) >= 0 && n < 14) ++q, ++n;
        if (n >= 1 && n <= 13 && (*q == 'x' || *q == 'X')) {
            ++q;
            if (*q == '+' || *q == '-') {
                ++q;
                int e = 0;
                const char* first = q;
                while (hexval(*q) >= 0 && e < 4) ++q, ++e;
                if (e >= 1 && e <= 3 && *q == 0 && !(e == 3 && hexval(*first) > 3)) return 1;
            }
        }
    }
    // The zero form: "0." 1-13 zeros, X, -3ff.
    if (body[0] == '0' && body[1] == '.') {
        const char* q = body + 2;
        int n = 0;
        while (*q == '0') ++q, ++n;
        if (n >= 1 && n <= 13 && (*q == 'x' || *q == 'X') && q[1] == '-' && q[2] == '3' &&
            (q[3] == 'f' || q[3] == 'F') && (q[4] == 'f' || q[4] == 'F') && q[5] == 0)
            return 1;
    }
    return 2;
}

void syn_hexreal_value(double* out, const char* text)
{
    const char* p = skip_blanks(text);
    bool neg = false;
    if (*p == '+' || *p == '-') neg = (*p++ == '-');
    if (p[0] == '0') {
        *out = neg ? -0.0 : 0.0;
        return;
    }
    p += 2;  // "1."
    uint64_t frac = 0;
    int shift = 48;
    while (hexval(*p) >= 0) {
        frac |= static_cast<uint64_t>(hexval(*p)) << shift;
        shift -= 4;
        ++p;
    }
    ++p;  // X
    bool eneg = (*p++ == '-');
    int e = 0;
    while (hexval(*p) >= 0) e = e * 16 + hexval(*p++);
    if (eneg) e = -e;
    uint64_t bits = (static_cast<uint64_t>(e + 1023) & 0x7FF) << 52 | frac;
    if (neg) bits |= 1ULL << 63;
    *out = std::bit_cast<double>(bits);
}

int syn_str_to_num(const char* text, double* out, int allow_missing)
{
    const char* marker = nullptr;
    int kind = syn_hexreal_kind(text, &marker);
    if (kind == 1) {
        syn_hexreal_value(out, text);
        return 0;
    }
    if (kind == 0) {
        if (marker) {
            std::string copy(text);
            copy[marker - text] = 'e';
            *out = strtod(copy.c_str(), nullptr);
        } else {
            *out = strtod(text, nullptr);
        }
        return 0;
    }
    if (allow_missing && text[0] == '.') {
        if (text[1] == 0) {
            *out = MV_SYS;
            return 0;
        }
        if (text[1] >= 'a' && text[1] <= 'z' && text[2] == 0) {
            *out = mv_ext(text[1] - 'a' + 1);
            return 0;
        }
    }
    return 1;
}

int syn_str_to_int32(const char* text, int32_t* out)
{
    double v;
    if (syn_str_to_num(text, &v, 0)) return 1;
    if (v < -2147483648.0 || v > 2147483647.0) return 2;
    *out = static_cast<int32_t>(v);
    return 0;
}

int syn_double_to_int(int32_t* out, double value)
{
    if (value < -2147483648.0) {
        *out = INT32_MIN;
        return 1;
    }
    if (value > 2147483647.0) {
        *out = INT32_MAX;
        return 1;
    }
    *out = static_cast<int32_t>(value);
    return 0;
}
