/*
 * Implements the byte-level string operations of the expression evaluator on strl_gso values,
 * along with a few that edit plain character buffers in place. An operand is read through
 * expr_str_view as a pointer and a length, the result's length is worked out first, and
 * expr_str_alloc then supplies the storage that is filled. Results are text or binary, as a rule
 * after the main operand, and positions count bytes from 1. A null result stands for failure,
 * while several operations hand back one of their arguments when nothing has to change, so a
 * result is not necessarily a new value. Display copies and substitutions separate measuring from
 * writing, and the two steps must agree on every byte.
 */
#include "interp/expr/expr_strings.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/events.h"
#include "core/missing.h"
#include "core/settings.h"
#include "core/strutil.h"
#include "core/utf8.h"
#include "data/strl.h"
#include "interp/syntax/tsops.h"
#include "numeric/convert.h"

namespace {

// A strl_gso pointer may be null or carry a status instead of a value, so this test comes before
// any read of its type or storlen.
inline bool str_present(const strl_gso* v) { return v && !strl_is_status(v); }

// The longest string a repeat builds: the longest any target holds (a strL
// value). A longer result fails as exhausted memory would, before anything
// is allocated.
constexpr double STR_REPEAT_LIMIT = 2000000000.0;

// A new value of the kind of s holding the bytes of s with f applied to each.
template <typename F>
strl_gso* str_map_bytes(const strl_gso* s, F f)
{
    // The result has exactly the operand's length, so f has to turn one byte into one byte.
    const expr_bytes x = expr_str_view(s);
    char* dst;
    strl_gso* r = expr_str_alloc(expr_str_is_binary(s), x.n, &dst);
    if (!r) return nullptr;
    for (int64_t i = 0; i < x.n; ++i) dst[i] = f(x.p[i]);
    return r;
}

// n bytes from p as a result of the kind of s: the empty result for none.
strl_gso* str_part_of(const strl_gso* s, const char* p, int64_t n)
{
    // With n of zero or less p is never read, so callers may pass a pointer at or past the end of
    // the operand.
    const bool binary = expr_str_is_binary(s);
    return n > 0 ? expr_str_make(binary, p, n) : expr_str_empty(binary);
}

// Only the ASCII letters change: 'A' is 65 and becomes 97. The bytes of multibyte UTF-8 characters
// lie outside both ranges, so case mapping leaves such characters whole.
inline char str_lower_byte(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }
inline char str_upper_byte(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }
inline bool str_is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The first occurrence of a needle wholly inside a haystack, or null.
const char* str_find_bytes(const char* h, int64_t hn, const char* nd, int64_t nn)
{
    if (nn > hn) return nullptr;
    return static_cast<const char*>(memmem(h, static_cast<size_t>(hn), nd, static_cast<size_t>(nn)));
}

}  // namespace

// ---- Operands -----------------------------------------------------------------------------

bool expr_str_is_binary(const strl_gso* s) { return str_present(s) && s->type == STRL_BINARY; }

// Text asks for one byte more than len, the room for its terminator, while binary asks for exactly
// len. dst is set only on success, so the result must be checked before dst is used. The caller
// fills the len bytes.
strl_gso* expr_str_alloc(bool binary, int64_t len, char** dst)
{
    if (len < 0) len = 0;
    strl_gso* r = binary ? strl_gso_new(STRL_BINARY, len, nullptr) : strl_gso_new(STRL_TEXT, len + 1, nullptr);
    // A failed allocation may come back as a status pointer; it is turned into null here so that
    // callers need only one test.
    if (!str_present(r)) return nullptr;
    *dst = const_cast<char*>(strl_gso_bytes(r));
    return r;
}

strl_gso* expr_str_make(bool binary, const char* p, int64_t n)
{
    char* dst;
    strl_gso* r = expr_str_alloc(binary, n, &dst);
    if (r && n > 0) std::memcpy(dst, p, static_cast<size_t>(n));
    return r;
}

// Only the binary kind makes a new value here; empty text is taken from the pool.
strl_gso* expr_str_empty(bool binary)
{
    if (binary) {
        strl_gso* r = strl_gso_new(STRL_BINARY, 0, nullptr);
        return str_present(r) ? r : nullptr;
    }
    return reinterpret_cast<strl_gso*>(strl_pool_get());
}

// Converts a number to a 32-bit position or count, dropping the fraction (2.9 gives 2, -2.9 gives
// -2) and clamping what does not fit. Missing gives INT32_MAX, which a length reads as "to the
// end" and a start reads as past the end.
int32_t expr_str_position(double x)
{
    // Missing and NaN have to go first: NaN fails both range tests below, and casting it to an
    // integer is undefined.
    if (mv_is_missing(x) || std::isnan(x)) return INT32_MAX;
    if (x < -2147483648.0) return INT32_MIN;
    if (x > 2147483647.0) return INT32_MAX;
    return static_cast<int32_t>(x);
}

expr_str_text::expr_str_text(const strl_gso* s)
{
    const expr_bytes x = expr_str_view(s);
    // Text longer than MAX is cut without notice, and the terminator then lands at text[MAX], so
    // the buffer needs MAX + 1 bytes.
    const int64_t n = x.n < MAX ? x.n : MAX;
    if (n > 0) std::memcpy(text, x.p, static_cast<size_t>(n));
    text[n] = 0;
}

// ---- Comparison, concatenation, repetition -------------------------------------------------

int expr_str_compare(const strl_gso* a, const strl_gso* b)
{
    // Two pooled values hold terminated text one byte past their start, so strcmp can compare them
    // without building views.
    if (str_present(a) && str_present(b) && a->type == STRL_POOLED && b->type == STRL_POOLED)
        return std::strcmp(reinterpret_cast<const char*>(a) + 1, reinterpret_cast<const char*>(b) + 1);
    // Otherwise the bytes compare as unsigned over the shorter length, and a tie goes to the
    // shorter value: "ab" sorts before "abc". Embedded NULs take part like any other byte.
    const expr_bytes x = expr_str_view(a), y = expr_str_view(b);
    const int64_t n = x.n < y.n ? x.n : y.n;
    if (n > 0) {
        if (const int c = std::memcmp(x.p, y.p, static_cast<size_t>(n))) return c;
    }
    return x.n < y.n ? -1 : (x.n > y.n ? 1 : 0);
}

int expr_strl_compare(const strl_gso* a, const strl_gso* b) { return expr_str_compare(a, b); }

// An empty side returns the other argument itself, not a copy, and with that argument's own kind.
// Otherwise the result is binary as soon as one side is.
strl_gso* expr_str_concat(strl_gso* a, strl_gso* b)
{
    const expr_bytes x = expr_str_view(a);
    expr_bytes y = expr_str_view(b);
    if (x.n == 0) return b;
    if (y.n == 0) return a;
    // The sum is taken in 64 bits, so it cannot wrap; the tail of b is dropped to keep the result
    // within INT32_MAX bytes.
    if (x.n + y.n > INT32_MAX) y.n = INT32_MAX - x.n;
    char* dst;
    strl_gso* r = expr_str_alloc(expr_str_is_binary(a) || expr_str_is_binary(b), x.n + y.n, &dst);
    if (!r) return nullptr;
    std::memcpy(dst, x.p, static_cast<size_t>(x.n));
    if (y.n > 0) std::memcpy(dst + x.n, y.p, static_cast<size_t>(y.n));
    return r;
}

// A missing count means no copies. It is caught here because expr_str_position would turn it into
// INT32_MAX.
strl_gso* expr_str_repeat(const strl_gso* s, double n) { return expr_str_repeat_core(s, mv_is_missing(n) ? 0 : expr_str_position(n)); }

// expr_str_repeat_core returns null for a long result, for lack of memory and for Break alike;
// this test lets a caller tell the first case apart. Both must use the same limit and the same
// conversion of n.
bool expr_str_repeat_too_long(const strl_gso* s, double n)
{
    const int32_t k = mv_is_missing(n) ? 0 : expr_str_position(n);
    return k > 0 && static_cast<double>(expr_str_view(s).n) * k > STR_REPEAT_LIMIT;
}

// The copies double what is written so far, and Break is polled between
// the large ones. Null on failure (memory, a result too long, or Break).
strl_gso* expr_str_repeat_core(const strl_gso* s, int32_t k)
{
    if (k < 0) k = 0;
    const expr_bytes x = expr_str_view(s);
    const bool binary = expr_str_is_binary(s);
    // The product is formed in double, where it cannot overflow, and the limit is below INT32_MAX,
    // so the conversion to size that follows never clamps.
    if (static_cast<double>(x.n) * k > STR_REPEAT_LIMIT) return nullptr;
    const int32_t size = expr_str_position(static_cast<double>(x.n) * k + (binary ? 0 : 1));
    const int64_t len = binary ? size : size - 1;
    char* dst;
    strl_gso* r = expr_str_alloc(binary, len, &dst);
    if (!r) return nullptr;
    if (x.n > 0 && len > 0) {
        int64_t at = x.n < len ? x.n : len;
        std::memcpy(dst, x.p, static_cast<size_t>(at));
        // Three bytes repeated 5 times need 15: at goes 3, 6, 12, and a last step of 3 fills the
        // rest. Source and target never overlap because step is at most at.
        while (at < len) {
            // at is a whole number of copies, so the text so far repeats on.
            const int64_t step = at < len - at ? at : len - at;
            std::memcpy(dst + at, dst, static_cast<size_t>(step));
            at += step;
            // Only steps of 1 MiB or more poll, so short repeats pay nothing. On Break the
            // half-filled result is released here, since the caller receives only null.
            if (step >= (int64_t{1} << 20)) {
                util_poll_events();
                if (break_flag) {
                    strl_gso_release(r);
                    return nullptr;
                }
            }
        }
    }
    return r;
}

// ---- Case, trimming, reversal ---------------------------------------------------------------

strl_gso* expr_strlower(const strl_gso* s) { return str_map_bytes(s, str_lower_byte); }
strl_gso* expr_strupper(const strl_gso* s) { return str_map_bytes(s, str_upper_byte); }

strl_gso* expr_strltrim(const strl_gso* s)
{
    const expr_bytes x = expr_str_view(s);
    int64_t b = 0;
    while (b < x.n && x.p[b] == ' ') ++b;
    return str_part_of(s, x.p + b, x.n - b);
}

strl_gso* expr_strrtrim(const strl_gso* s)
{
    const expr_bytes x = expr_str_view(s);
    int64_t e = x.n;
    while (e > 0 && x.p[e - 1] == ' ') --e;
    return str_part_of(s, x.p, e);
}

strl_gso* expr_strtrim(const strl_gso* s)
{
    const expr_bytes x = expr_str_view(s);
    int64_t b = 0, e = x.n;
    while (b < e && x.p[b] == ' ') ++b;
    while (e > b && x.p[e - 1] == ' ') --e;
    return str_part_of(s, x.p + b, e - b);
}

// Collapses inner runs of blanks but keeps the leading and trailing ones. With two blanks, "a",
// three blanks, "b" and one blank, b is 2 and e is 7; len starts at 2 + 1 and gains 3, giving 6. A
// value of blanks alone has b == e and is copied unchanged.
strl_gso* expr_stritrim(const strl_gso* s)
{
    const expr_bytes x = expr_str_view(s);
    int64_t b = 0, e = x.n;
    while (b < e && x.p[b] == ' ') ++b;
    while (e > b && x.p[e - 1] == ' ') --e;
    // Inside [b, e) every run of blanks keeps one blank.
    int64_t len = b + (x.n - e);
    // Looking at i - 1 never reads before the start: the byte at b is not a blank, so the second
    // test is not reached there. The copying loop below must keep the same condition, or it would
    // write a different number of bytes than len.
    for (int64_t i = b; i < e; ++i)
        if (!(x.p[i] == ' ' && x.p[i - 1] == ' ')) ++len;
    char* dst;
    strl_gso* r = expr_str_alloc(expr_str_is_binary(s), len, &dst);
    if (!r) return nullptr;
    std::memcpy(dst, x.p, static_cast<size_t>(b));
    int64_t o = b;
    for (int64_t i = b; i < e; ++i)
        if (!(x.p[i] == ' ' && x.p[i - 1] == ' ')) dst[o++] = x.p[i];
    std::memcpy(dst + o, x.p + e, static_cast<size_t>(x.n - e));
    return r;
}

strl_gso* expr_strreverse(const strl_gso* s)
{
    const expr_bytes x = expr_str_view(s);
    char* dst;
    strl_gso* r = expr_str_alloc(expr_str_is_binary(s), x.n, &dst);
    if (!r) return nullptr;
    for (int64_t i = 0; i < x.n; ++i) dst[i] = x.p[x.n - 1 - i];
    return r;
}

strl_gso* expr_str_copy(const strl_gso* s)
{
    const expr_bytes x = expr_str_view(s);
    return expr_str_make(expr_str_is_binary(s), x.p, x.n);
}

// With the comma setting off, s itself comes back. With it on, every period changes, so "3.14"
// becomes "3,14".
strl_gso* expr_strsubdp(strl_gso* s)
{
    if (!set_dp_comma) return s;
    return str_map_bytes(s, [](char c) { return c == '.' ? ',' : c; });
}

int expr_strlower_ascii(char* s)
{
    for (; *s; ++s) *s = str_lower_byte(*s);
    return 0;
}

int expr_strupper_ascii(char* s)
{
    for (; *s; ++s) *s = str_upper_byte(*s);
    return 0;
}

// A letter is raised when the byte before it is not a letter, so digits and punctuation also start
// a word: "NEW-york 3rd" becomes "New-York 3Rd". Work stops at n bytes or at the first NUL.
void expr_strproper_ascii(char* s, int64_t n)
{
    int64_t end = 0;
    while (end < n && s[end]) ++end;
    for (int64_t i = 0; i < end; ++i) s[i] = str_lower_byte(s[i]);
    for (int64_t i = 0; i < end; ++i)
        if (s[i] >= 'a' && s[i] <= 'z' && (i == 0 || !str_is_letter(s[i - 1]))) s[i] = str_upper_byte(s[i]);
}

void expr_stritrim_cstr(char* s)
{
    const size_t n = std::strlen(s);
    size_t b = 0, e = n;
    while (b < e && s[b] == ' ') ++b;
    while (e > b && s[e - 1] == ' ') --e;
    // Text that is empty or all blanks stays as it is.
    if (b == e) return;
    // Writing never overtakes reading, so the text is collapsed in place.
    size_t o = b;
    for (size_t i = b; i < e; ++i)
        if (!(s[i] == ' ' && s[i - 1] == ' ')) s[o++] = s[i];
    // The trailing blanks move down together with the terminator, which is the + 1. The ranges can
    // overlap, hence memmove.
    std::memmove(s + o, s + e, n - e + 1);
}

// ---- Copies into character buffers -------------------------------------------------------

void expr_str_to_cbuf(char* dst, const strl_gso* s)
{
    const expr_bytes x = expr_str_view(s);
    // At most 2045 bytes and a terminator are written, so dst needs 2046 bytes for an operand of
    // unknown length.
    const int64_t n = x.n < 2045 ? x.n : 2045;
    if (n > 0) std::memcpy(dst, x.p, static_cast<size_t>(n));
    dst[n] = 0;
}

// Returns 1 only when there is no buffer to write to. A value that does not fit is cut to size - 1
// bytes and still returns 0, so the caller is not told of the cut.
int expr_str_to_cbuf_n(const strl_gso* s, char* dst, int size)
{
    if (size <= 0 || !dst) return 1;
    const expr_bytes x = expr_str_view(s);
    int64_t n = x.n;
    // A binary value can hold NULs, and a C string would end at the first one, so the copy ends
    // there too.
    if (expr_str_is_binary(s)) {
        if (const void* z = std::memchr(x.p, 0, static_cast<size_t>(n))) n = static_cast<const char*>(z) - x.p;
    }
    if (n > size - 1) n = size - 1;
    if (n > 0) std::memcpy(dst, x.p, static_cast<size_t>(n));
    dst[n] = 0;
    return 0;
}

// Gives a terminated view of s and copies only when it must. When must_free is set the caller owns
// a malloc block; otherwise the pointer is not the caller's to free. Null means the copy could not
// be allocated.
const char* expr_str_cview(const strl_gso* s, bool* must_free)
{
    *must_free = false;
    const expr_bytes x = expr_str_view(s);
    // A binary value that contains a NUL already ends for a C reader inside its own bytes; only
    // one without any needs a copy with a terminator added.
    if (!expr_str_is_binary(s) || std::memchr(x.p, 0, static_cast<size_t>(x.n))) return x.p;
    char* copy = static_cast<char*>(std::malloc(static_cast<size_t>(x.n) + 1));
    if (!copy) return nullptr;
    std::memcpy(copy, x.p, static_cast<size_t>(x.n));
    copy[x.n] = 0;
    *must_free = true;
    return copy;
}

// ---- Display copies ------------------------------------------------------------------------

namespace {

// The kept prefix of a display copy: bytes kept, and whether ".." follows.
struct str_trunc_plan {
    int64_t keep;
    bool cut;
};

// Plans by bytes, a NUL counting two because it is shown as a backslash and a zero. Two places are
// held back for the dots, but a remainder of one or two bytes is kept, since the dots would take
// as much room. At width 10, 10 plain bytes are kept whole, while of 11 the first 8 are kept and
// followed by "..".
str_trunc_plan str_plan_bytes(const expr_bytes& x, int64_t width)
{
    int64_t count = 0, i = 0;
    while (i < x.n && (count < width - 2 || x.n - i <= 2)) {
        count += x.p[i] == 0 ? 2 : 1;
        ++i;
    }
    if (i >= x.n) return {x.n, false};
    // Back to the start of the UTF-8 character that holds the cut.
    while (i > 0 && (static_cast<unsigned char>(x.p[i]) & 0xC0) == 0x80) --i;
    return {i, true};
}

// Display columns of n bytes, a NUL counting two columns.
int64_t str_columns_of(const char* p, int64_t n)
{
    int64_t cols = 0, from = 0;
    // The loop runs one step past the last byte to measure the final piece; i == n is tested
    // first, so p[n] is not read.
    for (int64_t i = 0; i <= n; ++i) {
        if (i == n || p[i] == 0) {
            cols += u8_display_width(p + from, static_cast<long>(i - from));
            if (i < n) cols += 2;
            from = i + 1;
        }
    }
    return cols;
}

// Plans by display columns and moves by whole UTF-8 characters, so a cut never falls inside one.
// The full width is tried first, because the two columns for the dots are needed only if something
// is cut.
str_trunc_plan str_plan_columns(const expr_bytes& x, int64_t width)
{
    if (str_columns_of(x.p, x.n) <= width) return {x.n, false};
    // The longest whole-character prefix within width - 2 columns.
    int64_t cols = 0, i = 0, keep = -1;
    while (i < x.n) {
        int64_t next = i + 1;
        while (next < x.n && (static_cast<unsigned char>(x.p[next]) & 0xC0) == 0x80) ++next;
        const int64_t c = str_columns_of(x.p + i, next - i);
        if (cols + c > width - 2) break;
        cols += c;
        i = next;
        keep = i;
    }
    // Not even the first character fits, as with a two-column character at width 3, where only one
    // column is left beside the dots. The byte plan decides instead.
    if (keep < 0) return str_plan_bytes(x, width);
    return {keep, true};
}

// Counts the bytes that str_display_copy will write, terminator excluded. The two must treat NULs
// and the dots alike, or the copy would overrun its storage.
int64_t str_shown_length(const expr_bytes& x, const str_trunc_plan& p)
{
    int64_t n = p.keep;
    for (int64_t i = 0; i < p.keep; ++i)
        if (x.p[i] == 0) ++n;
    return n + (p.cut ? 2 : 0);
}

str_trunc_plan str_plan(const strl_gso* s, int64_t width, int byte_mode)
{
    // The width is at least 3, which leaves room for one column beside the two dots.
    if (width < 3) width = 3;
    if (width > 2147483644) width = 2147483644;
    const expr_bytes x = expr_str_view(s);
    return byte_mode ? str_plan_bytes(x, width) : str_plan_columns(x, width);
}

strl_gso* str_display_copy(const strl_gso* s, int64_t width, int byte_mode)
{
    const expr_bytes x = expr_str_view(s);
    const str_trunc_plan p = str_plan(s, width, byte_mode);
    const int64_t len = str_shown_length(x, p);
    auto* r = strl_gso_new(STRL_TEXT, len + 1, nullptr);
    if (!str_present(r)) return nullptr;
    char* dst = const_cast<char*>(strl_gso_bytes(r));
    int64_t o = 0;
    for (int64_t i = 0; i < p.keep; ++i) {
        if (x.p[i] == 0) {
            dst[o++] = '\\';
            dst[o++] = '0';
        } else {
            dst[o++] = x.p[i];
        }
    }
    if (p.cut) {
        dst[o++] = '.';
        dst[o++] = '.';
    }
    return r;
}

}  // namespace

// Returns 0 with the display copy. On 1 the result is still set to something printable: the empty
// value for a stored length below zero, or a shorter copy after a failed allocation.
int expr_str_display_trunc(strl_gso** result, const strl_gso* s, int width, int, int byte_mode)
{
    if (str_present(s) && s->type != STRL_POOLED && s->storlen < 0) {
        *result = strl_empty;
        return 1;
    }
    if (strl_gso* r = str_display_copy(s, width, byte_mode)) {
        *result = r;
        return 0;
    }
    // The full copy could not be made, so a copy of width 80 at most is tried, which asks for far
    // less memory when the width was large.
    strl_gso* r = str_display_copy(s, width < 80 ? width : 80, byte_mode);
    *result = r ? r : strl_empty;
    return 1;
}

// Uses the same plan as expr_str_display_trunc without allocating. size is left untouched when 1
// is returned, and does not count a terminator.
int expr_str_display_trunc_size(const strl_gso* s, int width, int, int* size, int byte_mode)
{
    if (str_present(s) && s->type != STRL_POOLED && s->storlen < 0) return 1;
    const str_trunc_plan p = str_plan(s, width, byte_mode);
    *size = static_cast<int>(str_shown_length(expr_str_view(s), p));
    return 0;
}

// ---- Substrings, search, substitution, words ---------------------------------------------

strl_gso* expr_substr(const strl_gso* s, double n1, double n2)
{
    return expr_substr_core(s, expr_str_position(n1), expr_str_position(n2));
}

// Takes len bytes from a start counted from 1, or from the end when negative. For "abcdef", start
// -2 and len 5, b is 6 + 1 - 2 = 5 and avail is 2, so the result is "ef". A start of 0, or one
// outside the string at either end, gives the empty result; it is not moved to the nearest byte.
strl_gso* expr_substr_core(const strl_gso* s, int32_t start, int32_t len)
{
    const expr_bytes x = expr_str_view(s);
    const int64_t L = x.n;
    if (len < 0) len = 0;
    int64_t b = start;
    if (b < 0) {
        b = L + 1 + b;
        if (b <= 0) return str_part_of(s, x.p, 0);
    }
    if (b == 0 || b > L) return str_part_of(s, x.p, 0);
    const int64_t avail = L - b + 1;
    return str_part_of(s, x.p + b - 1, len < avail ? len : avail);
}

int32_t expr_strpos(const strl_gso* s1, const strl_gso* s2)
{
    const expr_bytes h = expr_str_view(s1), nd = expr_str_view(s2);
    // The empty haystack is tested first, so two empty strings give 0 and not 1.
    if (h.n == 0) return 0;
    if (nd.n == 0) return 1;
    const char* at = str_find_bytes(h.p, h.n, nd.p, nd.n);
    return at ? static_cast<int32_t>(at - h.p + 1) : 0;
}

int32_t expr_strrpos(const strl_gso* s1, const strl_gso* s2)
{
    const expr_bytes h = expr_str_view(s1), nd = expr_str_view(s2);
    if (h.n == 0) return 0;
    // An empty needle is found at the last byte, the counterpart of expr_strpos, which finds it at
    // the first.
    if (nd.n == 0) return static_cast<int32_t>(h.n);
    // A needle longer than the haystack makes i start below zero, so the loop does not run and the
    // answer is 0.
    for (int64_t i = h.n - nd.n; i >= 0; --i)
        if (h.p[i] == nd.p[0] && std::memcmp(h.p + i, nd.p, static_cast<size_t>(nd.n)) == 0)
            return static_cast<int32_t>(i + 1);
    return 0;
}

// Position of the first byte of s1 that does not occur in s2, or 0 if there is none. An empty s2
// marks no byte, so any nonempty s1 then gives 1.
int32_t expr_indexnot(const strl_gso* s1, const strl_gso* s2)
{
    const expr_bytes a = expr_str_view(s1), b = expr_str_view(s2);
    if (a.n == 0) return 0;
    bool in_b[256] = {};
    for (int64_t i = 0; i < b.n; ++i) in_b[static_cast<unsigned char>(b.p[i])] = true;
    for (int64_t i = 0; i < a.n; ++i)
        if (!in_b[static_cast<unsigned char>(a.p[i])]) return static_cast<int32_t>(i + 1);
    return 0;
}

namespace {

// One pass of a substitution: the length of the result and the number of
// replacements; with out, the result is written there too. In word mode
// the byte before an occurrence is the last byte of the result so far
// (after a replacement, the last byte of the replacement).
int64_t str_substitute(const expr_bytes& s, const expr_bytes& from, const expr_bytes& to, bool word, int32_t limit,
                   char* out, int32_t* count)
{
    int64_t o = 0, i = 0;
    int prev = -1;  // -1: nothing written yet (the start of s)
    int32_t done = 0;
    while (i < s.n) {
        // The length test comes before memcmp, which would otherwise read past the end of s. from
        // must not be empty, as from.p[0] is read; expr_subinstr returns early in that case.
        if (done < limit && s.n - i >= from.n && s.p[i] == from.p[0] &&
            std::memcmp(s.p + i, from.p, static_cast<size_t>(from.n)) == 0 &&
            (!word || ((prev == -1 || prev == ' ') && (i + from.n == s.n || s.p[i + from.n] == ' ')))) {
            if (out && to.n > 0) std::memcpy(out + o, to.p, static_cast<size_t>(to.n));
            o += to.n;
            // An empty replacement writes nothing, so prev keeps the byte that really ends the
            // result so far.
            if (to.n > 0) prev = static_cast<unsigned char>(to.p[to.n - 1]);
            // The scan goes on after the occurrence, so occurrences do not overlap and replaced
            // text is not searched again: "aaa" with "aa" replaced by "a" gives "aa".
            i += from.n;
            ++done;
            continue;
        }
        if (out) out[o] = s.p[i];
        prev = static_cast<unsigned char>(s.p[i]);
        ++o;
        ++i;
    }
    *count = done;
    return o;
}

}  // namespace

// Returns s itself if there is nothing to look for, n is negative, or no occurrence is replaced. A
// missing n replaces every occurrence.
strl_gso* expr_subinstr(strl_gso* s, const strl_gso* from, const strl_gso* to, int word_mode, double n)
{
    const expr_bytes x = expr_str_view(s), f = expr_str_view(from), t = expr_str_view(to);
    if (f.n == 0 || n < 0) return s;
    const int32_t limit = mv_is_missing(n) ? INT32_MAX : expr_str_position(n);
    int32_t count;
    // The first pass only measures. The second has to get the same arguments, limit included, to
    // write exactly len bytes.
    const int64_t len = str_substitute(x, f, t, word_mode != 0, limit, nullptr, &count);
    if (count == 0) return s;
    const bool binary = expr_str_is_binary(s) || expr_str_is_binary(to);
    if (len == 0) return expr_str_empty(expr_str_is_binary(s));
    if (len > INT32_MAX) return nullptr;
    char* dst;
    strl_gso* r = expr_str_alloc(binary, len, &dst);
    if (!r) return nullptr;
    str_substitute(x, f, t, word_mode != 0, limit, dst, &count);
    return r;
}

// Word n counted from 1, or from the end when n is negative; only blanks separate words. In "one
// two three", -1 starts at i = 13, walks back to 8 and returns "three". Too few words, 0 and
// missing give the empty result.
strl_gso* expr_word(const strl_gso* s, double n)
{
    const expr_bytes x = expr_str_view(s);
    if (mv_is_missing(n)) return str_part_of(s, x.p, 0);
    const int32_t k = num_double_to_long(n);
    if (k == 0 || k >= 2147483621) return str_part_of(s, x.p, 0);
    if (k > 0) {
        int32_t seen = 0;
        int64_t i = 0;
        while (i < x.n) {
            while (i < x.n && x.p[i] == ' ') ++i;
            if (i == x.n) break;
            const int64_t b = i;
            while (i < x.n && x.p[i] != ' ') ++i;
            if (++seen == k) return str_part_of(s, x.p + b, i - b);
        }
    } else {
        // Negated in 64 bits, because the negative of INT32_MIN does not fit in 32.
        const int64_t want = -static_cast<int64_t>(k);
        int64_t seen = 0, i = x.n;
        while (i > 0) {
            while (i > 0 && x.p[i - 1] == ' ') --i;
            if (i == 0) break;
            const int64_t e = i;
            while (i > 0 && x.p[i - 1] != ' ') --i;
            if (++seen == want) return str_part_of(s, x.p + i, e - i);
        }
    }
    return str_part_of(s, x.p, 0);
}

double expr_wordcount(const strl_gso* s)
{
    const expr_bytes x = expr_str_view(s);
    double words = 0;
    // Counts the starts of words: a byte that is not a blank, at the beginning or after a blank. A
    // tab is therefore part of a word, as it is in expr_word.
    for (int64_t i = 0; i < x.n; ++i)
        if (x.p[i] != ' ' && (i == 0 || x.p[i - 1] == ' ')) ++words;
    return words;
}

// ---- Names, plurals, soundex ------------------------------------------------------------------

void expr_strtoname_core(char* name, int prefix_flag)
{
    // Names hold at most 32 bytes.
    name[strnlen(name, 32)] = 0;
    if ((prefix_flag & 0xFF) && name[0] >= '0' && name[0] <= '9') {
        const size_t n = std::strlen(name);
        // With 32 bytes in name the terminator moves to name[33], so the buffer needs 34 bytes
        // when the prefix is asked for. The store to name[32] then drops the last byte to return
        // to 32.
        std::memmove(name + 1, name, n + 1);
        name[0] = '_';
        name[32] = 0;
    }
    static const char punct[] = " \\!@#$%^&*()-+=[]{}:;,'\"~<>?/|.";
    // With the prefix asked for, "2nd try" ends as "_2nd_try". Bytes outside the list, those of
    // multibyte characters among them, stay as they are.
    for (char* p = name; *p; ++p)
        if (std::strchr(punct, *p)) *p = '_';
}

void expr_abbrev(char* name, double n)
{
    char* t = str_trim(name);
    // The trimmed text may lie inside name itself, so the move has to allow for overlap.
    if (t != name) std::memmove(name, t, std::strlen(t) + 1);
    if (mv_is_missing(n)) return;
    const char* r = syn_tsname_abbrev(name, num_round_int(n));
    std::memmove(name, r, std::strlen(r) + 1);
}

strl_gso* expr_plural(strl_gso* s, strl_gso* form, double n)
{
    // Only 1 and -1 are singular; 0, 1.5 and a missing value take the plural.
    return expr_plural_core(n == 1 || n == -1 ? 0 : 1, s, form);
}

// Without a form, "s" is appended. A form starting with "+" is appended ("box" and "+es" give 3 +
// 3 - 1 = 5 bytes, "boxes"), one starting with "-" is removed from the end if s ends with it, and
// any other form replaces s. The unchanged s and a replacing form are returned as they are, not
// copied.
strl_gso* expr_plural_core(int mode, strl_gso* s, strl_gso* form)
{
    if (mode == 0) return s;
    const expr_bytes x = expr_str_view(s);
    if (!form) {
        char* dst;
        strl_gso* r = expr_str_alloc(expr_str_is_binary(s), x.n + 1, &dst);
        if (!r) return nullptr;
        std::memcpy(dst, x.p, static_cast<size_t>(x.n));
        dst[x.n] = 's';
        return r;
    }
    const expr_bytes f = expr_str_view(form);
    if (f.n > 0 && f.p[0] == '+') {
        char* dst;
        strl_gso* r = expr_str_alloc(expr_str_is_binary(s) || expr_str_is_binary(form), x.n + f.n - 1, &dst);
        if (!r) return nullptr;
        std::memcpy(dst, x.p, static_cast<size_t>(x.n));
        std::memcpy(dst + x.n, f.p + 1, static_cast<size_t>(f.n - 1));
        return r;
    }
    if (f.n > 0 && f.p[0] == '-') {
        const int64_t e = f.n - 1;
        // A lone "-" has e = 0 and removes nothing; the length test keeps memcmp from starting
        // before the text.
        if (e > 0 && e <= x.n && std::memcmp(x.p + x.n - e, f.p + 1, static_cast<size_t>(e)) == 0)
            return str_part_of(s, x.p, x.n - e);
        return s;
    }
    return form;
}

// Replaces s with its first letter and three digits, skipping whatever is not a letter: "Robert"
// gives R163. Short codes are filled with zeros, so even "A" becomes "A000" and the buffer needs 5
// bytes. Text without letters becomes empty.
void expr_soundex_code(char* s, int nara_flag)
{
    static const char codes[] = "01230120022455012623010202";
    char out[5];
    int written = 0;
    char prev = 0;
    for (const char* p = s; *p && written < 4; ++p) {
        if (!str_is_letter(*p)) continue;
        const char c = str_upper_byte(*p);
        const char code = codes[c - 'A'];
        if (written == 0) {
            out[written++] = c;
            prev = code;
            continue;
        }
        // A letter with the code of the one before it adds nothing. The first letter's code counts
        // too, although the letter itself was written.
        if (code == prev) continue;
        if (code != '0') out[written++] = code;
        // A vowel resets prev, so equal codes on either side of it both count. With the flag, H
        // and W do not reset it: "Ashcraft" gives A261, where without the flag the C counts again
        // after the H and the result is A226.
        if (!(nara_flag && (c == 'H' || c == 'W'))) prev = code;
    }
    if (written > 0)
        while (written < 4) out[written++] = '0';
    std::memcpy(s, out, static_cast<size_t>(written));
    s[written] = 0;
}

void expr_soundex(char* s) { expr_soundex_code(s, 0); }
void expr_soundex_nara(char* s) { expr_soundex_code(s, 1); }
