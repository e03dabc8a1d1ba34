/*
 * Copies, pads, shortens, trims, repairs and unescapes UTF-8 text without keeping any state.
 * Results mostly go into the caller's buffer, whose size counts the NUL; only u8_fix_invalid
 * allocates, sizing and filling its copy by two calls of u8_replace_invalid. Where text is
 * decoded, u8_next or u8_prev steps over one character at a time, and a negative code point marks
 * invalid bytes.
 */
#include "unicode/utf8edit.h"

#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "unicode/utf8_internal.h"
#include "unicode/utf8text.h"

using u8_detail::bytes_of;
using u8_detail::measured;

namespace {
bool is_blank_cp(int32_t cp) { return u_isUWhiteSpace(cp) || u_isblank(cp); }

const char replacement_char[] = "\xEF\xBF\xBD";  // U+FFFD
}  // namespace

// A negative n copies the whole text with its NUL. A positive n counts characters, not bytes, and
// the copy gets no NUL: the returned byte count marks its end. Two characters of "aéb" give 1 + 2
// = 3.
long u8_copy_chars(char* dst, const char* src, long n)
{
    if (!dst || !src) return -1;
    if (n < 0) {
        const size_t len = strlen(src);
        memcpy(dst, src, len + 1);
        return static_cast<long>(len);
    }
    if (n == 0) {
        dst[0] = 0;
        return 0;
    }
    long i = 0;
    for (; n > 0 && src[i]; --n) {
        const unsigned char b = static_cast<unsigned char>(src[i]);
        const int len = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        // Testing for the NUL inside a character too keeps a sequence cut off by the end of the
        // text from being read past it.
        for (int k = 0; k < len && src[i]; ++k, ++i) dst[i] = src[i];
    }
    return i;
}

// Widths are display columns, but room is checked in bytes: "é" padded to 4 columns takes 2 bytes,
// 3 blanks and the NUL, so size must be at least 6. Text already wide enough is copied whole,
// never shortened. Only right_justify 1 puts the blanks in front.
int u8_pad_cols(const char* text, long n, int columns, char* dst, long size, int right_justify)
{
    if (!text || !dst) return -1;
    n = measured(text, n);
    const int width = u8_display_width(text, n);
    if (width < columns) {
        const long blanks = columns - width;
        if (n + blanks >= size) return -1;
        if (right_justify == 1) {
            memset(dst, ' ', static_cast<size_t>(blanks));
            memcpy(dst + blanks, text, static_cast<size_t>(n));
        } else {
            memcpy(dst, text, static_cast<size_t>(n));
            memset(dst + n, ' ', static_cast<size_t>(blanks));
        }
        dst[n + blanks] = 0;
        return 0;
    }
    if (n >= size) return -1;
    memmove(dst, text, static_cast<size_t>(n));
    dst[n] = 0;
    return 0;
}

int u8_abbrev_cols(const char* text, long n, char* dst, long size, int columns, char separator)
{
    if (!text || !dst || columns < 5 || size < 2) return -1;
    n = measured(text, n);
    long left = n, right = n;
    const bool cut = u8_display_width(text, n) > columns;
    if (cut) {
        left = u8_prefix_for_cols(text, n, columns / 2);
        if (left < 0) return -1;
        // The right part gets the columns that the left part and the separator leave. For ten
        // one-column letters and columns 7, that is 7 / 2 = 3 on the left and 7 - 3 - 1 = 3 on the
        // right.
        right = u8_rcol_offset(text, n, columns - u8_display_width(text, left) - 1, 0);
        if (right < 0) return -1;
    }
    if (left >= size - 1) {
        // Not even the left part fits: keep whole characters and mark the cut.
        const long keep = u8_char_start(text, size - 2, n);
        if (keep < 0) return -1;
        memcpy(dst, text, static_cast<size_t>(keep));
        dst[keep] = separator;
        dst[keep + 1] = 0;
        return 0;
    }
    memcpy(dst, text, static_cast<size_t>(left));
    long w = left;
    if (cut) {
        dst[w++] = separator;
        // The check above left at least one byte after the left part besides the separator's, so
        // room is never negative; the 1 is for the NUL.
        const long room = size - w - 1;
        long end = n;
        if (n - right > room) {
            // The longest leading piece of the right part that fits.
            const unsigned char* p = bytes_of(text);
            end = right;
            while (end < n) {
                int32_t cp;
                const long next = u8_next(p, n, end, &cp);
                if (next - right > room) break;
                end = next;
            }
        }
        memcpy(dst + w, text + right, static_cast<size_t>(end - right));
        w += end - right;
    }
    dst[w] = 0;
    return 0;
}

long u8_ltrim_offset(const char* text, long n)
{
    if (!text) return -1;
    n = measured(text, n);
    const unsigned char* p = bytes_of(text);
    long i = 0;
    while (i < n) {
        int32_t cp;
        const long next = u8_next(p, n, i, &cp);
        if (cp < 0 || !is_blank_cp(cp)) break;
        i = next;
    }
    return i;
}

// Goes back from the end and stops at a non-blank or invalid character. For "  ab " this gives 4
// and u8_ltrim_offset 2, so 2 bytes remain. For three blanks they give 0 and 3, so test for that
// before subtracting.
long u8_rtrim_length(const char* text, long n)
{
    if (!text) return -1;
    n = measured(text, n);
    const unsigned char* p = bytes_of(text);
    while (n > 0) {
        int32_t cp;
        const long start = u8_prev(p, n, &cp);
        if (cp < 0 || !is_blank_cp(cp)) break;
        n = start;
    }
    return n;
}

// dst needs 4 bytes. Null text, an invalid start or a 4-byte character gives U+FFFD, as does empty
// text unless empty_allowed is set.
int u8_first_char(const char* text, char* dst, int empty_allowed)
{
    if (!dst) return -1;
    if (text && !text[0] && empty_allowed) {
        dst[0] = 0;
        return 0;
    }
    if (text && text[0]) {
        const long n = static_cast<long>(strnlen(text, 4));
        int32_t cp;
        const long len = u8_next(bytes_of(text), n, 0, &cp);
        if (cp >= 0 && len <= 3) {
            memcpy(dst, text, static_cast<size_t>(len));
            dst[len] = 0;
            return static_cast<int>(len);
        }
    }
    memcpy(dst, replacement_char, sizeof replacement_char);
    return 3;
}

// Writes no NUL and returns 0, not the length. U+20AC becomes E2 82 AC.
int u8_encode_char(int32_t cp, char* dst, long room)
{
    if (!dst || cp < 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return -1;
    unsigned char* q = reinterpret_cast<unsigned char*>(dst);
    const long need = cp < 0x80 ? 1 : cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4;
    if (need > room) return -1;
    if (need == 1) {
        q[0] = static_cast<unsigned char>(cp);
    } else if (need == 2) {
        q[0] = static_cast<unsigned char>(0xC0 | (cp >> 6));
        q[1] = static_cast<unsigned char>(0x80 | (cp & 0x3F));
    } else if (need == 3) {
        q[0] = static_cast<unsigned char>(0xE0 | (cp >> 12));
        q[1] = static_cast<unsigned char>(0x80 | ((cp >> 6) & 0x3F));
        q[2] = static_cast<unsigned char>(0x80 | (cp & 0x3F));
    } else {
        q[0] = static_cast<unsigned char>(0xF0 | (cp >> 18));
        q[1] = static_cast<unsigned char>(0x80 | ((cp >> 12) & 0x3F));
        q[2] = static_cast<unsigned char>(0x80 | ((cp >> 6) & 0x3F));
        q[3] = static_cast<unsigned char>(0x80 | (cp & 0x3F));
    }
    return 0;
}

long u8_replace_invalid(const char* text, long n, char* dst, long size, const char* replacement)
{
    if (!text || (dst && size < 0)) return -1;
    n = measured(text, n);
    char r[4];
    const long rlen = u8_first_char(replacement, r, 1);
    const unsigned char* p = bytes_of(text);
    if (!dst) {
        long invalid = 0;
        u8_count_valid(text, n, &invalid);
        // Counts the NUL, unlike the length returned after writing. Five bytes with two invalid
        // ones need 5 + 2 * 2 + 1 = 10 for U+FFFD, or 5 - 2 + 1 = 4 when the replacement is empty.
        return n + (rlen - 1) * invalid + 1;
    }
    long w = 0;
    for (long i = 0; i < n;) {
        int32_t cp;
        const long next = u8_next(p, n, i, &cp);
        const char* piece = cp < 0 ? r : text + i;
        const long len = cp < 0 ? rlen : next - i;
        if (w + len > size - 1) break;
        memcpy(dst + w, piece, static_cast<size_t>(len));
        w += len;
        i = next;
    }
    if (w < size) dst[w] = 0;
    return w;
}

// Text without invalid bytes comes back as the same pointer, so the caller may release the result
// with u8_free only when it differs from text. max_len counts the NUL and limits the repaired copy
// alone, which is then cut at a whole character.
const char* u8_fix_invalid(const char* text, long n, const char* replacement, long* out_len, long max_len)
{
    long unused;
    if (!out_len) out_len = &unused;
    *out_len = -1;
    if (!text) return nullptr;
    n = measured(text, n);
    long invalid = 0;
    u8_count_valid(text, n, &invalid);
    if (invalid == 0) {
        *out_len = n;
        return text;
    }
    long size = u8_replace_invalid(text, n, nullptr, 0, replacement);
    if (max_len >= 0 && size > max_len) size = max_len;
    // The extra byte holds the NUL when max_len is 0, a size for which u8_replace_invalid writes
    // nothing.
    char* fixed = static_cast<char*>(malloc(static_cast<size_t>(size) + 1));
    if (!fixed) return nullptr;
    const long w = u8_replace_invalid(text, n, fixed, size, replacement);
    fixed[w] = 0;
    *out_len = w;
    return fixed;
}

int u8_unescape(const char* text, long n, char* dst, long size)
{
    if (!text || !dst || size < 1) return -1;
    if (measured(text, n) < 1) return -1;
    if (size == 1) {
        dst[0] = 0;
        return 0;
    }
    const icu::UnicodeString plain = icu::UnicodeString::fromUTF8(icu::StringPiece(text)).unescape();
    // ICU returns an empty string for a malformed escape.
    if (plain.isEmpty()) return -1;
    std::string out;
    plain.toUTF8String(out);
    if (static_cast<long>(out.size()) >= size) return -1;
    memcpy(dst, out.c_str(), out.size() + 1);
    return 0;
}

void u8_free(const void* p) { free(const_cast<void*>(p)); }

// Pairs with the calloc in u16_from_default and u16_alloc.
void u16_free(const void* p) { free(const_cast<void*>(p)); }
