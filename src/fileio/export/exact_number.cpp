/*
 * Formats a number as its shortest round-trip text; a float's text is also parsed back as a double
 * and narrowed.
 */
#include "fileio/export/exact_number.h"

#include <charconv>
#include <cmath>

bool fio_reads_back(const char* text, size_t n, double x, bool is_float)
{
    double y;
    const auto [end, ec] = std::from_chars(text, text + n, y);
    // Zeros of opposite sign compare equal, so the sign bits are tested separately.
    if (ec != std::errc() || end != text + n || std::signbit(y) != std::signbit(x)) return false;
    return is_float ? static_cast<float>(y) == static_cast<float>(x) : y == x;
}

size_t fio_exact_number(double x, bool is_float, char* out)
{
    auto r = is_float ? std::to_chars(out, out + FIO_EXACT_CAP, static_cast<float>(x))
                      : std::to_chars(out, out + FIO_EXACT_CAP, x);
    // The shortest float text presumes parsing straight to float; going through double rounds
    // twice and can land on a neighbour.
    if (is_float && !fio_reads_back(out, static_cast<size_t>(r.ptr - out), x, true))
        r = std::to_chars(out, out + FIO_EXACT_CAP, static_cast<float>(x), std::chars_format::general, 9);
    return static_cast<size_t>(r.ptr - out);
}
