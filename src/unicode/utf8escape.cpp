/*
 * Makes the characters of a UTF-8 text visible by walking it with u8_next and writing either the
 * character itself or an escape. display_form settles the form, columns and kind of one character
 * in a buffer of FORM_MAX bytes; u8_char_display copies that form out, u8_escaped_width adds up
 * the columns, and u8_display_escaped appends forms while they fit. u8_to_hex_escapes stands
 * apart: it escapes a range of characters whether they are graphic or not.
 */
#include "unicode/utf8escape.h"

#include <unicode/uchar.h>

#include <cstdio>
#include <cstring>

#include "unicode/utf8_internal.h"
#include "unicode/utf8text.h"

using u8_detail::bytes_of;
using u8_detail::measured;

namespace {
// The longest display form: an invalid sequence of 6 bytes as \xhh each.
constexpr int FORM_MAX = 6 * 4 + 1;

// Builds the display form of the character at pos (pos < n) into form;
// returns its length and sets the next offset, columns and kind.
int display_form(const unsigned char* p, long n, long pos, char* form, long* next, int* cols, int* kind)
{
    int32_t cp;
    *next = u8_next(p, n, pos, &cp);
    int len = 0;
    if (cp < 0) {
        // The cut sequence E2 82 gives \xe2\x82, 8 bytes and 8 columns; a sequence of six bytes
        // fills FORM_MAX exactly, NUL included.
        for (long i = pos; i < *next; ++i) len += snprintf(form + len, static_cast<size_t>(FORM_MAX - len), "\\x%02x", p[i]);
        *kind = 2;
        *cols = len;
    } else if (cp == 0x20 || u_isgraph(cp)) {
        len = static_cast<int>(*next - pos);
        memcpy(form, p + pos, static_cast<size_t>(len));
        form[len] = 0;
        *kind = 0;
        *cols = u8_cp_cols(cp, 0);
    } else {
        len = snprintf(form, FORM_MAX, "\\u%x", static_cast<unsigned>(cp));
        *kind = 1;
        *cols = len;
    }
    return len;
}
}  // namespace

int u8_to_hex_escapes(const char* text, long n, long first, char* dst, long size, long count)
{
    if (!text || !dst) return -1;
    if (size > 0) memset(dst, 0, static_cast<size_t>(size));
    n = measured(text, n);
    const long chars = u8_strlen(text, n);
    if (first < 1 || first > chars || count < 0) return -1;
    const long m = count < chars - first + 1 ? count : chars - first + 1;
    // The longest form, \U with 8 digits, takes 10 bytes and is reckoned for each character: three
    // characters need a size of 31 even when each is written in 6 bytes. This keeps the snprintf
    // calls below from being cut short.
    if (m * 10 >= size) return -1;
    const unsigned char* p = bytes_of(text);
    long i = u8_char_offset(text, n, first - 1);
    char* q = dst;
    for (long k = 0; k < m; ++k) {
        int32_t cp;
        i = u8_next(p, n, i, &cp);
        const long room = size - (q - dst);
        if (cp < 0) q += snprintf(q, static_cast<size_t>(room), "\\ufffd");
        else if (cp < 0x10000) q += snprintf(q, static_cast<size_t>(room), "\\u%04x", static_cast<unsigned>(cp));
        else q += snprintf(q, static_cast<size_t>(room), "\\U%08x", static_cast<unsigned>(cp));
    }
    return 0;
}

int u8_char_display(const char* text, long pos, long n, char* dst, long size, long* next, int* cols, int* kind)
{
    if (!text || !dst || !next || !cols || !kind || pos < 0) return -1;
    n = measured(text, n);
    if (pos >= n) return -1;
    char form[FORM_MAX];
    const int len = display_form(bytes_of(text), n, pos, form, next, cols, kind);
    if (len + 1 > size) return len + 1;
    memcpy(dst, form, static_cast<size_t>(len) + 1);
    return 0;
}

long u8_escaped_width(const char* text, long n)
{
    if (!text) return -1;
    n = measured(text, n);
    const unsigned char* p = bytes_of(text);
    long total = 0;
    char form[FORM_MAX];
    for (long i = 0; i < n;) {
        int cols, kind;
        // i goes in by value as the position and by address as the next offset, so display_form
        // still reads the old position after storing the new one.
        display_form(p, n, i, form, &i, &cols, &kind);
        total += cols;
    }
    return total;
}

int u8_display_escaped(const char* text, long n, char* dst, long size, int columns)
{
    if (!text || !dst || size < 2 || columns < 0) return -1;
    n = measured(text, n);
    const unsigned char* p = bytes_of(text);
    long used = 0;
    int cols_left = columns;
    char form[FORM_MAX];
    for (long i = 0; i < n;) {
        long next;
        int cols, kind;
        const int len = display_form(p, n, i, form, &next, &cols, &kind);
        if (used + len > size - 1 || cols > cols_left) break;
        memcpy(dst + used, form, static_cast<size_t>(len));
        used += len;
        cols_left -= cols;
        i = next;
    }
    dst[used] = 0;
    return 0;
}
