/*
 * Guesses UTF-16 byte order by counting which byte of each pair before the first line feed is
 * zero, and names the encoding found.
 */
#include "fileio/text/utf16_sniff.h"

io_utf16_order io_utf16_by_zeros(const unsigned char* head, size_t n)
{
    size_t units = 0, first_zero = 0, second_zero = 0;
    for (size_t i = 0; i + 1 < n; i += 2) {
        const unsigned char a = head[i], b = head[i + 1];
        if ((a == '\n' && b == 0) || (a == 0 && b == '\n')) break;
        ++units;
        first_zero += a == 0 && b != 0;
        second_zero += b == 0 && a != 0;
    }
    // Under two units is too little evidence, so empty input ends here.
    if (units < 2) return IO_NOT_UTF16;
    // A character from U+0100 to U+01FF has its zero on the other side.
    if (second_zero * 4 >= units * 3 && first_zero * 8 < second_zero) return IO_UTF16LE;
    // With 10 units, 8 zero first bytes pass (32 >= 30) and 7 do not (28 < 30).
    if (first_zero * 4 >= units * 3 && second_zero * 8 < first_zero) return IO_UTF16BE;
    return IO_NOT_UTF16;
}

const char* io_utf16_name(io_utf16_order order)
{
    return order == IO_UTF16LE ? "UTF-16LE" : order == IO_UTF16BE ? "UTF-16BE" : "";
}
