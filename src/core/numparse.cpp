/*
 * Recognises number texts first and converts them second. syn_hexreal_kind decides between
 * decimal, hexadecimal real and neither, and the conversions to double and data value build on
 * that answer, while syn_str_to_int has its own digits-only path. Confidence levels are parsed
 * apart from these, in whole hundredths, by one routine for both names. Return codes differ in
 * meaning between functions, and only the level parsers can print a message.
 */
#include "core/numparse.h"

#include <bit>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/missing.h"
#include "core/output.h"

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

// Trailing blanks are not skipped, so "12" gives 0, "12 " and "12.5" give 1, and "abc" or a lone
// sign gives 2.
int syn_is_int_text(const char* text)
{
    const char* p = skip_blanks(text);
    if (*p == '+' || *p == '-') ++p;
    if (!isdigit(static_cast<unsigned char>(*p))) return 2;
    while (isdigit(static_cast<unsigned char>(*p))) ++p;
    return *p ? 1 : 0;
}

// Returns 0 for a decimal number, 1 for a hexadecimal real and 2 for neither. The whole text must
// match, so a trailing blank gives 2. In "1.0x+3ff" the decimal scan stops at the x and the
// hexadecimal test takes over. marker is set only for a decimal with a d exponent.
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
                // With three exponent digits the first may be at most 3, which keeps the exponent
                // within 3ff, or 1023.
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

// Builds the bits directly and checks nothing, so text must already have given 1 in
// syn_hexreal_kind. For "1.8x+1" the digit 8 lands in the top four fraction bits (0.5) and the
// exponent field is 1 + 1023 = 1024, giving 1.5 x 2 = 3.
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
    // The largest exponent gives the field 0x7FE, never the 0x7FF of infinities. "1.0x+3ff" is
    // thus exactly MV_SYS, and "1.01x+3ff" is .p.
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
            // strtod does not know d as an exponent letter, so "1d5" is converted from a copy
            // reading "1e5".
            std::string copy(text);
            copy[marker - text] = 'e';
            *out = strtod(copy.c_str(), nullptr);
        } else {
            *out = strtod(text, nullptr);
        }
        return 0;
    }
    // No blanks are skipped here and letters must be lower case: ".b" gives mv_ext(2), while ".B"
    // is refused.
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

// A NaN fails the comparison and so also becomes the missing value; negative infinity needs the
// isinf test.
double syn_num_as_value(double x) { return x < MV_SYS && !std::isinf(x) ? x : MV_SYS; }

int syn_str_to_value(const char* text, double* out, int allow_missing)
{
    const char* marker = nullptr;
    const bool decimal = syn_hexreal_kind(text, &marker) == 0;
    const int rc = syn_str_to_num(text, out, allow_missing);
    // Only decimals are adjusted: "1e400" overflows to infinity and becomes ".", while a
    // hexadecimal real keeps its bits, so .a to .z written that way survive.
    if (rc == 0 && decimal) *out = syn_num_as_value(*out);
    return rc;
}

int syn_str_to_int(const char* text, int32_t* out)
{
    int code = syn_is_int_text(text);
    if (code == 2) return 2;
    const char* p = skip_blanks(text);
    bool neg = false;
    if (*p == '+' || *p == '-') neg = (*p++ == '-');
    // Accumulate only while the value can still fit, so that any number of
    // digits is safe.
    int64_t v = 0;
    for (; isdigit(static_cast<unsigned char>(*p)); ++p) {
        v = v * 10 + (*p - '0');
        // The limit is one above INT32_MAX so that "-2147483648" passes; the same digits without
        // the minus are refused once the sign is applied.
        if (v > 2147483648LL) return 3;
    }
    if (neg) v = -v;
    if (v > INT32_MAX) return 3;
    *out = static_cast<int32_t>(v);
    return code;
}

// Takes decimals and hexadecimal reals and drops the fraction, so "2.9" gives 2 and "1e3" gives
// 1000. Returns 1 for text that is no number and 2 for one out of range; *out is then left alone.
int syn_str_to_int32(const char* text, int32_t* out)
{
    double v;
    if (syn_str_to_num(text, &v, 0)) return 1;
    if (v < -2147483648.0 || v > 2147483647.0) return 2;
    *out = static_cast<int32_t>(v);
    return 0;
}

// Clamps instead of refusing: 3e9 stores INT32_MAX and returns 1.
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

namespace {
void level_error(const char* what, const char* text, bool too_long)
{
    uint8_t saved = out_set_level(OUT_ERROR);
    out_ovtx_reset();
    if (too_long) {
        out_textf("%s too long\n", what);
        out_level = saved;
        return;
    }
    const char* p = text;
    if (*p == '-') ++p;
    int points = 0;
    bool numeric = true;
    for (; *p; ++p) {
        if (*p == '.') ++points;
        else if (!isdigit(static_cast<unsigned char>(*p))) numeric = false;
    }
    if (!numeric || points > 1) {
        out_text(text);
        out_text(" found where number expected\n");
    } else {
        double v = strtod(text, nullptr);
        out_ovtxf("{bf:%s()}", what);
        // By this point the text reads as a number, so "99.995" gets the range message and
        // "95.123" the one about decimals.
        if (v < 10 || v > 99.99) out_ovtx(" must be between 10 and 99.99 inclusive\n");
        else out_ovtx(" can have at most two digits after the decimal point\n");
    }
    out_level = saved;
}

int level_parse(double* out, const char* text, int report, const char* what)
{
    const char* p = skip_blanks(text);
    if (strlen(p) > 128) {
        if (report) level_error(what, p, true);
        return 198;
    }
    std::string t(p);
    while (!t.empty() && t.back() == ' ') t.pop_back();
    const char* q = t.c_str();
    if (*q == '+') ++q;
    while (*q == '0') ++q;
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    // Leading zeros are gone, so two digits mean at least 10. "+095.5" becomes 9000 + 500 + 50 =
    // 9550, then 95.5; "100" stops at its third digit and fails.
    if (digit(q[0]) && digit(q[1])) {
        // Hundredths as an integer, so that 95.5 is the double nearest 95.5.
        int v = (q[0] - '0') * 1000 + (q[1] - '0') * 100;
        const char* r = q + 2;
        if (*r == '.') {
            ++r;
            if (digit(*r)) v += (*r++ - '0') * 10;
            if (digit(*r)) v += *r++ - '0';
        }
        if (*r == 0) {
            *out = v / 100.0;
            return 0;
        }
    }
    if (report) level_error(what, t.c_str(), false);
    return 198;
}
}  // namespace

int syn_level_parse(double* out, const char* text, int report) { return level_parse(out, text, report, "level"); }

int syn_clevel_parse(double* out, const char* text, int report) { return level_parse(out, text, report, "clevel"); }

char* syn_level_text(char* dst, double level)
{
    char buf[400];
    snprintf(buf, sizeof buf, "%6.2f", level);
    const char* p = skip_blanks(buf);
    std::string t(p);
    while (!t.empty() && t.back() == ' ') t.pop_back();
    size_t dot = t.find('.');
    // Trims needless decimals: "95.00" becomes "95" and "99.50" becomes "99.5", while "99.99"
    // stays.
    if (dot != std::string::npos && t.size() == dot + 3) {
        if (t.compare(dot, 3, ".00") == 0) t.erase(dot);
        else if (t[dot + 2] == '0') t.erase(dot + 2);
    }
    if (t.size() >= 130) t = "00";
    memcpy(dst, t.c_str(), t.size() + 1);
    return dst;
}
