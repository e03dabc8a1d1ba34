/*
 * Builds names from UTF-8 text in two ways and answers character-class questions through ICU's
 * property functions. u8_name_chars drops what a name may not hold, while u8_to_name puts an
 * underscore in its place; both copy a kept character whole or not at all. The tests on a text's
 * first character share first_has, which takes the ICU function as a parameter.
 */
#include "unicode/utf8names.h"

#include <unicode/uchar.h>

#include <cstring>

#include "unicode/utf8_internal.h"
#include "unicode/utf8text.h"

using u8_detail::bytes_of;
using u8_detail::measured;

namespace {
// Applies a property test to the first character (see u8_first_is_alpha).
int first_has(const char* text, long n, decltype(&u_isalpha) test)
{
    if (!text) return -1;
    n = measured(text, n);
    if (n == 0) return 0;
    int32_t cp;
    u8_next(bytes_of(text), n, 0, &cp);
    if (cp < 0) return -1;
    return test(cp) ? 1 : 0;
}
}  // namespace

int u8_name_chars(const char* text, long n, char* dst, long size)
{
    if (!text || !dst || size < 1) return -1;
    memset(dst, 0, static_cast<size_t>(size));
    n = measured(text, n);
    const unsigned char* p = bytes_of(text);
    const long room = size - 1;
    long w = 0;
    for (long i = 0; i < n;) {
        int32_t cp;
        const long next = u8_next(p, n, i, &cp);
        const long len = next - i;
        const long at = i;
        i = next;
        if (cp < 0) continue;
        // w stays 0 until something is kept, so "-12 ab3" gives "ab3": the dash is dropped without
        // ending the skipping of digits.
        if (w == 0 && (u_isdigit(cp) || u_isspace(cp))) continue;
        if (cp == '_' || u_isalnum(cp)) {
            // Stopping here, rather than trying the next character, keeps a shorter letter from
            // being written after a gap.
            if (w + len > room) break;
            memcpy(dst + w, text + at, static_cast<size_t>(len));
            w += len;
        }
    }
    return w > 0 ? 0 : -1;
}

int u8_to_name(const char* text, const char* extra, char* dst, long size, int digit_prefix, long max_chars)
{
    if (!text || !extra || !dst || size <= 0 || !text[0]) return -1;
    const long n = static_cast<long>(strlen(text));
    const unsigned char* p = bytes_of(text);
    const long room = size - 1;
    long w = 0, chars = 0;
    // The prefix uses up one of max_chars: "1ab" with a limit of 3 gives "_1a".
    if (digit_prefix && text[0] >= '0' && text[0] <= '9' && room > 0 && max_chars > 0) {
        dst[w++] = '_';
        ++chars;
    }
    for (long i = 0; i < n && chars < max_chars && w < room;) {
        int32_t cp;
        const long next = u8_next(p, n, i, &cp);
        // text[i] is not NUL, since n comes from strlen; strchr would otherwise match the end of
        // extra. An invalid sequence becomes one underscore however many bytes it has, and an
        // underscore in the text is replaced by itself.
        const bool underscore =
            cp < 0 || strchr(extra, text[i]) || u_isUWhiteSpace(cp) || u_isblank(cp) || !u_isalnum(cp);
        if (underscore) {
            dst[w++] = '_';
        } else {
            // The loop condition only guarantees one free byte, enough for an underscore but not
            // for a longer letter.
            if (w + (next - i) > room) break;
            memcpy(dst + w, text + i, static_cast<size_t>(next - i));
            w += next - i;
        }
        ++chars;
        i = next;
    }
    dst[w] = 0;
    return 0;
}

int u8_first_is_alpha(const char* text, long n) { return first_has(text, n, u_isalpha); }

int u8_first_is_digit(const char* text, long n) { return first_has(text, n, u_isdigit); }

int u8_cp_is_alnum(int32_t cp) { return u_isalnum(cp) ? 1 : 0; }
int u8_cp_is_alpha(int32_t cp) { return u_isalpha(cp) ? 1 : 0; }
int u8_cp_is_digit(int32_t cp) { return u_isdigit(cp) ? 1 : 0; }
int u8_cp_is_print(int32_t cp) { return u_isprint(cp) ? 1 : 0; }
