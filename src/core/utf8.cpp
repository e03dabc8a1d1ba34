/*
 * Decodes UTF-8 and measures it in display columns; both width functions step with
 * u8_next_general, so they agree on where a character or an invalid sequence ends. u8_to_cp1252
 * stands apart: it reads its source one windows-1252 byte at a time and writes UTF-8. A negative n
 * means that the text ends at its NUL.
 */
#include "core/utf8.h"

#include <cstring>

long u8_next_general(const unsigned char* p, long n, long i, int32_t* cp)
{
    const unsigned char c = p[i];
    if (c < 0x80) {
        *cp = c;
        return i + 1;
    }
    int count;
    // count is the number of continuation bytes announced. The five- and six-byte forms are
    // counted only so that an invalid sequence takes its tail along; they are never decoded.
    if (c < 0xC0) count = 0;
    else if (c < 0xE0) count = 1;
    else if (c < 0xF0) count = 2;
    else if (c < 0xF8) count = 3;
    else if (c < 0xFC) count = 4;
    else count = c < 0xFE ? 5 : 0;
    if (count >= 1 && count <= 3 && i + count < n) {
        // The mask keeps the payload bits of the first byte: for E2 82 AC, count is 2 and v goes
        // 0x2, 0x82, 0x20AC.
        int32_t v = c & (0x3F >> count);
        bool ok = true;
        for (int k = 1; k <= count && ok; ++k) {
            ok = (p[i + k] & 0xC0) == 0x80;
            v = (v << 6) | (p[i + k] & 0x3F);
        }
        // A value below the minimum for its length is an overlong form: C0 80 would give 0, below
        // 0x80, and is refused.
        static const int32_t min_for_count[4] = {0, 0x80, 0x800, 0x10000};
        if (ok && v >= min_for_count[count] && v <= 0x10FFFF && (v < 0xD800 || v > 0xDFFF)) {
            *cp = v;
            return i + count + 1;
        }
    }
    // Limited to the bytes left, so a sequence cut off by the end of the text is one invalid unit
    // and nothing past n is read.
    long take = n - i - 1;
    if (take > count) take = count;
    long j = i + 1;
    while (take > 0 && (p[j] & 0xC0) == 0x80) ++j, --take;
    *cp = -1;
    return j;
}

namespace {
int cols_of(int32_t cp) { return (cp > 0x2E7F && cp != 0xFFFD) ? 2 : 1; }
}  // namespace

int u8_display_width(const char* text, long n)
{
    if (!text) return 0;
    if (n < 0) n = static_cast<long>(strlen(text));
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    int w = 0;
    for (long i = 0; i < n;) {
        int32_t cp;
        i = u8_next_general(p, n, i, &cp);
        w += cp < 0 ? 1 : cols_of(cp);
    }
    return w;
}

long u8_cols_to_bytes(const char* text, long n, int columns, int nul_counts_2)
{
    if (!text) return -1;
    if (n < 0) n = static_cast<long>(strlen(text));
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    int w = 0;
    long i = 0;
    while (i < n) {
        int32_t cp;
        const long next = u8_next_general(p, n, i, &cp);
        const int cw = cp < 0 ? 1 : (cp == 0 && nul_counts_2 ? 2 : cols_of(cp));
        // A character that does not fit whole is left out: with 3 columns and two double-width
        // characters, only the first one's bytes are counted.
        if (w + cw > columns) break;
        w += cw;
        i = next;
    }
    return i;
}

int u8_to_cp1252(const char* source, long n, char* destination, int capacity)
{
    // windows-1252 bytes 0x80-0x9F map to these code points (0 = undefined).
    static const unsigned short high[32] = {0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                            0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
                                            0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                            0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};
    if (!source) return -1;
    if (n < 0) n = static_cast<long>(strlen(source));
    int out = 0;
    for (long i = 0; i < n; ++i) {
        unsigned char c = static_cast<unsigned char>(source[i]);
        long cp = c;
        // Bytes from A0 up equal their code points and need no table.
        if (c >= 0x80 && c <= 0x9F) cp = high[c - 0x80] ? high[c - 0x80] : 0xFFFD;
        char buf[4];
        int len;
        if (cp < 0x80) buf[0] = static_cast<char>(cp), len = 1;
        else if (cp < 0x800) buf[0] = static_cast<char>(0xC0 | (cp >> 6)), buf[1] = static_cast<char>(0x80 | (cp & 0x3F)), len = 2;
        else buf[0] = static_cast<char>(0xE0 | (cp >> 12)), buf[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F)),
             buf[2] = static_cast<char>(0x80 | (cp & 0x3F)), len = 3;
        // No NUL is written, and on -1 the characters converted so far remain in destination.
        if (out + len > capacity) return -1;
        memcpy(destination + out, buf, static_cast<size_t>(len));
        out += len;
    }
    return out;
}
