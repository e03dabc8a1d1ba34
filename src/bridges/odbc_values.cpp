/*
 * Turns driver text into numbers and into date or time parts, and reports the digits that a double
 * or a nanosecond field could not keep. Both readers take a pointer and a length, so the text
 * needs no terminator, and both refuse a text with anything left over. They keep no state between
 * calls. The date reader moves one position forward through a small digit scanner.
 */
#include "bridges/odbc_values.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

#include "core/missing.h"

odbc_num_text odbc_read_number(const char* text, size_t len, double* x, bool* rounded)
{
    *rounded = false;
    const char* end = text + len;
    const auto got = std::from_chars(text, end, *x, std::chars_format::general);
    if (got.ptr != end || len == 0) return ODBC_NT_TEXT;
    if (got.ec == std::errc::result_out_of_range) return ODBC_NT_OUT_OF_RANGE;
    // A database that has a NaN holds it as NULL: "nan" is a word.
    if (got.ec != std::errc() || std::isnan(*x)) return ODBC_NT_TEXT;
    if (std::isinf(*x) || *x > MV_MAX_DOUBLE) return ODBC_NT_OUT_OF_RANGE;
    // Below 2^53 every whole number has a double of its own, so *rounded stays false.
    if (std::fabs(*x) < 9007199254740992.0) return ODBC_NT_NUMBER;
    // From 2^53 up a double holds only some whole numbers: compare the
    // digits written with those of the double's exact value.
    const char* digits = text + (text[0] == '-' ? 1 : 0);
    const auto is_digit = [](char c) { return c >= '0' && c <= '9'; };
    // Only plain digits are compared; "1e20" or a text with a decimal point is never reported as
    // rounded.
    if (digits == end || !std::all_of(digits, end, is_digit)) return ODBC_NT_NUMBER;
    while (digits + 1 < end && *digits == '0') ++digits;
    char exact[400];
    // 9007199254740993 reads as 9007199254740992, so the digits differ and *rounded is set. The
    // largest double has 309 digits, which fit the buffer.
    const auto w = std::to_chars(exact, exact + sizeof exact, std::fabs(*x), std::chars_format::fixed, 0);
    *rounded = w.ec != std::errc() || std::string_view(exact, static_cast<size_t>(w.ptr - exact)) !=
                                          std::string_view(digits, static_cast<size_t>(end - digits));
    return ODBC_NT_NUMBER;
}

namespace {

// Reads between min and max digits at *at.
bool odbc_read_digits(const char*& at, const char* end, int min, int max, int32_t* out)
{
    int n = 0;
    int32_t v = 0;
    while (at < end && n < max && *at >= '0' && *at <= '9') v = v * 10 + (*at++ - '0'), ++n;
    *out = v;
    return n >= min;
}

}  // namespace

// The flags are only set here, not cleared, so *p must come in with its default values.
bool odbc_read_datetime(const char* text, size_t len, odbc_dt_parts* p)
{
    const char* at = text;
    const char* const end = text + len;
    const char* start = at;
    int32_t a = 0;
    // Nine digits still fit an int32_t. Four before a "-" are a year and one or two are an hour,
    // so "20240131" is refused.
    if (!odbc_read_digits(at, end, 1, 9, &a)) return false;
    if (at < end && *at == '-' && at - start == 4) {
        p->has_date = true;
        p->year = a;
        if (!odbc_read_digits(++at, end, 1, 2, &p->month) || at >= end || *at != '-') return false;
        if (!odbc_read_digits(++at, end, 1, 2, &p->day)) return false;
        if (at == end) return true;
        if (*at != ' ' && *at != 'T') return false;
        if (!odbc_read_digits(++at, end, 1, 2, &a)) return false;
    } else if (at - start > 2) {
        return false;
    }
    p->has_time = true;
    p->hour = a;
    if (at >= end || *at != ':' || !odbc_read_digits(++at, end, 2, 2, &p->minute)) return false;
    if (at < end && *at == ':') {
        if (!odbc_read_digits(++at, end, 2, 2, &p->second)) return false;
        if (at < end && *at == '.') {
            const char* f = ++at;
            uint32_t ns = 0;
            while (at < end && *at >= '0' && *at <= '9') {
                if (at - f < 9)
                    ns = ns * 10 + static_cast<uint32_t>(*at - '0');
                else if (*at != '0')
                    p->finer = true;
                ++at;
            }
            if (at == f) return false;
            // Scales a short fraction to nanoseconds: ".25" gives 25, then seven tens make
            // 250000000.
            for (auto k = at - f; k < 9; ++k) ns *= 10;
            p->ns = ns;
        }
    }
    if (at < end && *at == 'Z' && p->has_date) ++at;
    return at == end;
}

