/*
 * Measures UTF-8 text and converts between characters, byte offsets and display columns. Most
 * functions settle the length with measured and then step from the start with u8_next, so reaching
 * a late position means decoding everything before it; u8_prev and u8_char_start look backwards
 * from a byte instead. The column functions add up u8_cp_cols, and three of them share reach_cols,
 * differing in which edge of the found character they return. No state is kept between calls.
 */
#include "unicode/utf8text.h"

#include <cstring>

#include "unicode/utf8_internal.h"

using u8_detail::bytes_of;
using u8_detail::measured;

namespace {
// Smallest code point that each sequence length may encode (overlong below).
const uint32_t min_legal[4] = {0, 0x80, 0x800, 0x10000};

// Surrogates fit the three-byte pattern, so only the value gives them away: ED A0 80 would decode
// to U+D800.
bool is_surrogate(uint32_t v) { return v >= 0xD800 && v <= 0xDFFF; }
}  // namespace

// Gathers the code point from its low end: each continuation byte adds six bits at a higher shift
// until a lead byte supplies the top bits. For E2 82 AC, v grows from 0x2C to 0xAC and then
// 0x20AC. The caller must make sure that i is above 0, because p[i - 1] is read at once.
long u8_prev(const unsigned char* p, long i, int32_t* cp)
{
    const long last = i - 1;
    const unsigned char c = p[last];
    *cp = -1;
    if (c < 0x80) {
        *cp = c;
        return last;
    }
    if (c > 0xBF) return last;  // a lead byte with nothing after it
    uint32_t v = c & 0x3Fu;
    int count = 1;  // continuation bytes seen so far
    int shift = 6;
    for (long k = last - 1; k >= 0; --k) {
        const unsigned char b = p[k];
        if (b < 0x80 || b >= 0xFE) return last;  // the continuation byte stands alone
        if (!(b & 0x40)) {                       // another continuation byte
            // No lead byte announces more than 5 continuation bytes, so a sixth cannot belong to
            // the same sequence. Stopping also keeps shift at 30 or below, within the 32 bits of
            // v.
            if (count >= 5) return last;
            v |= static_cast<uint32_t>(b & 0x3F) << shift;
            ++count;
            shift += 6;
            continue;
        }
        // The announced count decides where the sequence begins. In C3 A9 80 two continuation
        // bytes follow a lead that announces one, so the 80 stands alone, the same split that
        // u8_next makes going forward.
        const int should = u8_trail_count(b);
        if (count == should) {
            // The mask keeps the payload bits of the lead byte: 5 for one continuation byte, 4 for
            // two, 3 for three.
            v |= static_cast<uint32_t>(b & ((1u << (6 - count)) - 1)) << shift;
            // count <= 3 has to be tested first, as min_legal has only four entries. A failed test
            // still takes the whole sequence: C0 80 is overlong and is returned as one invalid
            // sequence of two bytes.
            if (count <= 3 && v <= 0x10FFFF && v >= min_legal[count] && !is_surrogate(v)) *cp = static_cast<int32_t>(v);
            return k;
        }
        // A lead byte that announces more than follow it takes them all (a cut
        // sequence); one that announces fewer leaves the last byte alone.
        return count < should ? k : last;
    }
    return last;
}

long u8_count_valid(const char* text, long n, long* invalid)
{
    if (invalid) *invalid = 0;
    if (!text) return -1;
    n = measured(text, n);
    const unsigned char* p = bytes_of(text);
    long valid = 0, bad = 0;
    for (long i = 0; i < n;) {
        int32_t cp;
        i = u8_next(p, n, i, &cp);
        if (cp < 0) ++bad;
        else ++valid;
    }
    if (invalid) *invalid = bad;
    return valid;
}

long u8_strlen(const char* text, long n)
{
    if (!text) return -1;
    n = measured(text, n);
    const unsigned char* p = bytes_of(text);
    long chars = 0;
    for (long i = 0; i < n; ++chars) {
        int32_t cp;
        i = u8_next(p, n, i, &cp);
    }
    return chars;
}

int u8_is_ascii(const char* text, long n)
{
    if (!text) return -1;
    n = measured(text, n);
    for (long i = 0; i < n; ++i)
        if (static_cast<unsigned char>(text[i]) >= 0x80) return 0;
    return 1;
}

int u8_display_width_ex(const char* text, long n, int nul_counts_2)
{
    if (!text) return 0;
    n = measured(text, n);
    const unsigned char* p = bytes_of(text);
    int w = 0;
    for (long i = 0; i < n;) {
        int32_t cp;
        i = u8_next(p, n, i, &cp);
        w += u8_cp_cols(cp, nul_counts_2);
    }
    return w;
}

int u8_decode_char(const char* text, long n, int32_t* cp, int* bytes)
{
    *cp = -1;
    *bytes = 0;
    if (!text) return -1;
    n = measured(text, n);
    // Answered without reading the text, so a length of 0 needs no NUL behind the pointer.
    if (n == 0) {
        *cp = 0;
        *bytes = 1;
        return 0;
    }
    const long next = u8_next(bytes_of(text), n, 0, cp);
    // The count is 1 however long the invalid sequence is; for E2 82 at the end of a text
    // u8_char_len gives 2 instead.
    if (*cp < 0) {
        *bytes = 1;
        return -1;
    }
    *bytes = static_cast<int>(next);
    return 0;
}

int u8_char_len(const char* text, long n, int* invalid)
{
    *invalid = 1;
    if (!text) return -1;
    n = measured(text, n);
    if (n == 0) return 0;
    int32_t cp;
    const long next = u8_next(bytes_of(text), n, 0, &cp);
    *invalid = cp < 0;
    return static_cast<int>(next);
}

int32_t u8_char_at(const char* text, long n, long k)
{
    if (!text || k < 0) return -1;
    n = measured(text, n);
    const unsigned char* p = bytes_of(text);
    for (long i = 0; i < n; --k) {
        int32_t cp;
        i = u8_next(p, n, i, &cp);
        // A genuine U+FFFD in the text gives the same answer as an invalid sequence; -1 is kept
        // for an index that has no character.
        if (k == 0) return cp < 0 ? 0xFFFD : cp;
    }
    return -1;
}

int u8_first_char_info(const char* text, long n, int* bytes, int* cols)
{
    if (!text) return -1;
    n = measured(text, n);
    if (n == 0) return -1;
    int32_t cp;
    *bytes = static_cast<int>(u8_next(bytes_of(text), n, 0, &cp));
    *cols = u8_cp_cols(cp, 0);
    return 0;
}

int u8_last_char(const char* text, long n, int32_t* cp, int* bytes)
{
    *cp = -1;
    *bytes = 0;
    if (!text) return -1;
    n = measured(text, n);
    // u8_prev needs at least one byte before its offset, so an empty text must be turned away
    // here.
    if (n == 0) return -1;
    *bytes = static_cast<int>(n - u8_prev(bytes_of(text), n, cp));
    return 0;
}

long u8_char_offset(const char* text, long n, long k)
{
    if (!text || k < 0) return -1;
    n = measured(text, n);
    const unsigned char* p = bytes_of(text);
    long i = 0;
    for (; i < n && k > 0; --k) {
        int32_t cp;
        i = u8_next(p, n, i, &cp);
    }
    return i;
}

long u8_char_start(const char* text, long pos, long n)
{
    if (!text || pos < 0) return -1;
    n = measured(text, n);
    if (pos >= n) return -1;
    const unsigned char* p = bytes_of(text);
    if (!u8_is_trail(p[pos])) return pos;
    const long lowest = pos - 5 > 0 ? pos - 5 : 0;
    // Only lead bytes are looked at, nothing is decoded. For E2 82 AC and pos 2 the walk passes 82
    // and stops at E2, which announces 2 bytes and so reaches pos; in C3 A9 80 the C3 reaches one
    // byte only, and pos 2 is its own start.
    for (long k = pos; k >= lowest; --k) {
        const unsigned char b = p[k];
        if (b < 0x80 || b >= 0xFE) break;
        if (b >= 0xC0) {
            if (u8_trail_count(b) >= pos - k) return k;
            break;
        }
    }
    return pos;
}

long u8_char_end(const char* text, long pos, long n)
{
    if (!text) return -1;
    n = measured(text, n);
    const long start = u8_char_start(text, pos, n);
    if (start < 0) return -1;
    int32_t cp;
    const long next = u8_next(bytes_of(text), n, start, &cp);
    // For a cut E2 82 both bytes answer with the offset of E2, so the result can lie before pos.
    return cp < 0 ? start : next - 1;
}

long u8_prev_char_end(const char* text, long pos, long n)
{
    if (!text || pos < 0) return -1;
    n = measured(text, n);
    if (pos >= n) return n - 1;
    // When pos falls inside a character, that character is left out: for "a" followed by E2 82 AC,
    // pos 2 gives 0 and pos 3 gives 3. A first character that is cut this way gives -1.
    if (u8_char_end(text, pos, n) == pos) return pos;
    return u8_char_start(text, pos, n) - 1;
}

// ---- Columns ----------------------------------------------------------------

long u8_prefix_for_cols(const char* text, long n, int columns)
{
    return u8_prefix_for_cols_ex(text, n, columns, 0);
}

long u8_prefix_for_cols_ex(const char* text, long n, int columns, int nul_counts_2)
{
    if (!text || columns <= 0) return -1;
    return u8_cols_to_bytes(text, n, columns, nul_counts_2);
}

namespace {
// Walks to the first character at which the running width reaches t:
// stores its start and the offset after it; false when the text is narrower.
bool reach_cols(const unsigned char* p, long n, int t, int nul_counts_2, long* start, long* after)
{
    int w = 0;
    for (long i = 0; i < n;) {
        int32_t cp;
        const long next = u8_next(p, n, i, &cp);
        w += u8_cp_cols(cp, nul_counts_2);
        // A wide character can step over t without meeting it, hence at least rather than equal.
        // In "a", U+4E2D, "b" the width goes 1, 3, 4, so t = 2 gives start 1 and after 4. On false
        // neither offset is set, and the callers return n.
        if (w >= t) {
            *start = i;
            *after = next;
            return true;
        }
        i = next;
    }
    return false;
}
}  // namespace

long u8_rcol_offset(const char* text, long n, int columns, int nul_counts_2)
{
    if (!text || columns <= 0) return -1;
    n = measured(text, n);
    const int whole = u8_display_width(text, n);
    if (columns >= whole) return 0;
    long start, after;
    // The columns that must go are cut from the left. With "a", U+4E2D, "b" (4 columns) and
    // columns 2, the target is 2, the wide character crosses it and is dropped whole, and offset 4
    // leaves only "b".
    return reach_cols(bytes_of(text), n, whole - columns, nul_counts_2, &start, &after) ? after : n;
}

long u8_col_end_offset(const char* text, long n, int columns, int nul_counts_2)
{
    if (!text || columns <= 0) return -1;
    n = measured(text, n);
    long start, after;
    // A result of n means the text is too narrow and is not the offset of a byte in it; a
    // character that was found ends at n - 1 at the latest.
    return reach_cols(bytes_of(text), n, columns, nul_counts_2, &start, &after) ? after - 1 : n;
}

long u8_col_start_offset(const char* text, long n, int columns, int nul_counts_2)
{
    if (!text || columns <= 0) return -1;
    n = measured(text, n);
    long start, after;
    return reach_cols(bytes_of(text), n, columns, nul_counts_2, &start, &after) ? start : n;
}

long u8_chars_for_cols(const char* text, int columns)
{
    if (!text || columns <= 0) return -1;
    const long n = static_cast<long>(strlen(text));
    const unsigned char* p = bytes_of(text);
    int w = 0;
    long chars = 0;
    for (long i = 0; i < n;) {
        int32_t cp;
        i = u8_next(p, n, i, &cp);
        ++chars;
        w += u8_cp_cols(cp, 0);
        // The character that reaches the target is already counted: "a", U+4E2D, "b" with 2
        // columns gives 2.
        if (w >= columns) return chars;
    }
    return -1;
}
