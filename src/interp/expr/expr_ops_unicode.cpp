// The string functions that read strings as UTF-8 text: by characters
// (ustrlen(), usubstr() ...), by display columns (udstrlen(), udsubstr()
// ...), by bytes kept on character boundaries (byte_to_charlead(),
// ubsubstr() ...), through the locale (case mapping, collation, words) and
// the byte displays printablebytes() and tobytes(). The text algorithms are
// the Unicode layer's (src/unicode); here operands are converted and
// results made into string values.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/missing.h"
#include "core/strutil.h"
#include "data/strl.h"
#include "interp/expr/expr_eval.h"
#include "interp/expr/expr_funcrows.h"
#include "unicode/encoding_conv.h"
#include "unicode/function_locale.h"
#include "unicode/ustr_locale.h"
#include "unicode/utf8edit.h"
#include "unicode/utf8escape.h"
#include "unicode/utf8names.h"
#include "unicode/utf8text.h"

namespace unicode_impl {

// ---- Operands and results --------------------------------------------------------------

struct text {
    // Points into the value itself, not into a copy, so a text must not outlive its operand. The
    // handlers keep to this by computing the result first and releasing the operands afterwards.
    const char* p;
    long n;
    // Carried along so that a result can be made in the kind of its source: a substring of a
    // binary value is binary again.
    bool binary;
    bool null;
};

// Null and tagged values come out as views of no bytes, so the functions below can measure and cut
// without asking first. Those for which null is a case of its own test the pointer itself.
text text_of(const strl_gso* v)
{
    int64_t n;
    text t;
    t.p = strl_gso_text(v, &n);
    t.n = static_cast<long>(n);
    // The order of the tests matters: null and tagged values are not blocks, so the type may be
    // read only after both are ruled out.
    t.binary = v && !strl_is_status(v) && v->type == STRL_BINARY;
    t.null = v == nullptr;
    return t;
}

// A position or count as a 32-bit integer: missing is the largest,
// values beyond the range are clamped, others truncated.
int32_t position_of(double x)
{
    // NaN has to leave here, because it fails both range comparisons below and converting it to an
    // integer is undefined. As a count, the largest integer means "to the end"; as a start, it
    // lies past the text.
    if (mv_is_missing(x) || std::isnan(x)) return INT32_MAX;
    if (x < -2147483648.0) return INT32_MIN;
    if (x > 2147483647.0) return INT32_MAX;
    // The cast drops the fraction towards zero, so 2.9 gives 2, -2.9 gives -2 and 0.5 gives 0.
    return static_cast<int32_t>(x);
}

// A new value of the bytes: binary, or a text with its NUL. Null when
// memory runs out.
strl_gso* value_of(bool binary, const char* p, long n)
{
    // A text block is one byte longer than its contents and is filled by hand: copying n + 1 bytes
    // from p would read past a part cut from the middle of a string.
    strl_gso* v = binary ? strl_gso_new(STRL_BINARY, n, p) : strl_gso_new(STRL_TEXT, n + 1, nullptr);
    // A tagged status is folded into null, so callers have a single sign of failure, which
    // push_str() turns into return code 1.
    if (!v || strl_is_status(v)) return nullptr;
    if (!binary) {
        char* dst = const_cast<char*>(strl_gso_bytes(v));
        if (n > 0) std::memcpy(dst, p, static_cast<size_t>(n));
        dst[n] = 0;
    }
    return v;
}

// A text result that holds a NUL byte is kept whole as a binary value.
strl_gso* nul_aware(bool binary, const char* p, long n)
{
    // The three bytes a, NUL, b asked for as text become a binary value of length 3; a reader that
    // stops at the NUL would lose the b. A result already binary skips the scan.
    return value_of(binary || std::memchr(p, 0, static_cast<size_t>(n)) != nullptr, p, n);
}

// Even the empty result is a new block that the caller owns, and it can be null when memory runs
// out.
strl_gso* empty_of(bool binary) { return value_of(binary, "", 0); }

// The bytes from..from+len of t, of t's kind.
strl_gso* part_of(const text& t, long from, long len) { return value_of(t.binary, t.p + from, len); }

// The byte range of substr(): start and count after its rules, or false
// for an empty result.
bool byte_range(long total, int32_t start, int32_t len, long* from, long* count)
{
    // A negative count becomes 0 and so ends in the empty result at the last line.
    if (len < 0) len = 0;
    long s = start;
    if (s < 0) {
        // Negative starts count from the end: with total 5, -2 gives 5 + 1 - 2 = 4, the fourth
        // byte. -6 gives 0, and a start before the first byte yields nothing rather than being
        // moved up to it.
        s = total + 1 + s;
        if (s <= 0) return false;
    }
    if (s == 0 || s > total) return false;
    // Counts the byte at s itself: total 5 and s 4 leave 2 bytes, so from is 3 and a count of
    // INT32_MAX is cut to 2.
    const long avail = total - s + 1;
    *from = s - 1;
    *count = len < avail ? len : avail;
    // At least one byte is available here, so only a count of 0 makes this false.
    return *count > 0;
}

// The shortcut for texts whose characters or columns number the same as their bytes, and the
// reason the character functions share the start and count rules of substr().
strl_gso* byte_substr(const text& t, int32_t start, int32_t len)
{
    // Both stay unset when byte_range() returns early, so they may be read only after it has
    // returned true.
    long from, count;
    if (!byte_range(t.n, start, len, &from, &count)) return empty_of(t.binary);
    return part_of(t, from, count);
}

// A NUL-terminated copy of at most max bytes of t (up to its first NUL).
std::string c_text(const text& t, long max)
{
    // The limit applies first and the NUL search runs within it. The cut is by bytes: a max of 4
    // keeps "abcd" of "abcdef" and may split a multibyte character.
    long n = t.n < max ? t.n : max;
    const void* nul = std::memchr(t.p, 0, static_cast<size_t>(n));
    if (nul) n = static_cast<const char*>(nul) - t.p;
    return std::string(t.p, static_cast<size_t>(n));
}

// The locale operand, or the locale_functions setting when there is none.
std::string locale_of(const strl_gso* v, long max)
{
    // An operand that is present but empty, or that starts with a NUL, also falls back to the
    // setting, not just a null one.
    std::string name = v ? c_text(text_of(v), max) : std::string();
    return name.empty() ? std::string(loc_functions_locale()) : name;
}

// ---- Numbers -----------------------------------------------------------------------------

double ustrlen(const strl_gso* s, int mode)
{
    // Null is told apart from an empty string: -1 against 0.
    if (!s) return -1;
    const text t = text_of(s);
    if (t.n == 0) return 0;
    // Mode 1 counts characters, for ustrlen(); the other mode counts invalid sequences, for
    // ustrinvalidcnt().
    if (mode == 1) return static_cast<double>(u8_strlen(t.p, t.n));
    long invalid = 0;
    // The return value serves only as a failure check here; the number wanted arrives through
    // invalid.
    if (u8_count_valid(t.p, t.n, &invalid) < 0) return -1;
    return static_cast<double>(invalid);
}

// Only null is answered here, with -1; an empty string goes on to be measured.
double udstrlen(const strl_gso* s)
{
    if (!s) return -1;
    const text t = text_of(s);
    return u8_display_width(t.p, t.n);
}

// Turns a number of display columns into a number of characters. A missing n becomes INT32_MAX
// columns, while zero or fewer give -1.
double stringcharidxofcol(const strl_gso* s, double n)
{
    const int32_t cols = position_of(n);
    if (cols <= 0) return -1;
    // The layer takes a NUL-terminated string here, so whatever follows a NUL byte in a binary
    // value is not looked at.
    const std::string c = c_text(text_of(s), text_of(s).n);
    return static_cast<double>(u8_chars_for_cols(c.c_str(), cols));
}

// Looks at the first character only. Null gives -1, so a caller can tell "no string" from "not a
// letter".
double uisletter(const strl_gso* s)
{
    if (!s) return -1;
    const text t = text_of(s);
    return u8_first_is_alpha(t.p, t.n);
}

double uisdigit(const strl_gso* s)
{
    if (!s) return -1;
    const text t = text_of(s);
    return u8_first_is_digit(t.p, t.n);
}

// Null has no code of its own here and is judged as an empty string. Comparing with 1 turns every
// other answer of the layer into 0.
double isascii(const strl_gso* s)
{
    const text t = text_of(s);
    return u8_is_ascii(t.p, t.n) == 1;
}

// Whatever is not a binary block counts as text, null and tagged values included. The result is
// exactly 0 or 1, which op_strisbinary() relies on when it subtracts it from 1.
double stristext(const strl_gso* s) { return text_of(s).binary ? 0 : 1; }

// The 0-based byte index of a 1-based byte position.
long byte_index(double n)
{
    // A missing position is treated as 2147483647 and then made 0-based, which puts it far past
    // the end of the string.
    if (mv_is_missing(n) || std::isnan(n) || n > 2147483647.0) return 2147483646;
    // Positions below the 32-bit range also give a huge index, not a negative one.
    if (n < -2147483648.0) return 2147483647;
    // Position 1 gives index 0, and 0 gives -1; such negative indexes are passed on for the layer
    // to judge.
    return static_cast<long>(static_cast<int32_t>(n)) - 1;
}

// The way back from byte_index(): index 0 is position 1, and any negative answer of the layer
// becomes -1.
double one_based(long pos) { return pos < 0 ? -1 : static_cast<double>(pos + 1); }

// In "a" followed by a two-byte character, position 3 is index 2; that character starts at index
// 1, so the answer is 2.
double byte_to_charlead(const strl_gso* s, double n)
{
    const text t = text_of(s);
    return one_based(u8_char_start(t.p, byte_index(n), t.n));
}

double byte_to_charend(const strl_gso* s, double n)
{
    const text t = text_of(s);
    return one_based(u8_char_end(t.p, byte_index(n), t.n));
}

// An empty string has no character to the left of anything, so it is answered with -1 without
// asking the layer.
double byteleftadj(const strl_gso* s, double n)
{
    const text t = text_of(s);
    if (t.n == 0) return -1;
    return one_based(u8_prev_char_end(t.p, byte_index(n), t.n));
}

// ---- Substrings --------------------------------------------------------------------------

strl_gso* usubstr_int(const strl_gso* s, int32_t n1, int32_t n2)
{
    const text t = text_of(s);
    const long m = u8_strlen(t.p, t.n);
    // With as many characters as bytes, character positions are byte positions, and no offsets
    // need to be searched for.
    if (m == t.n) return byte_substr(t, n1, n2);
    // A start of -m is still allowed, since it names the first character; one step further in
    // either direction gives the empty result, as do start 0 and a count of zero or less.
    if (m < 0 || n1 == 0 || n1 > m || n1 < -m || n2 <= 0) return empty_of(t.binary);
    const long first = n1 < 0 ? n1 + m + 1 : n1;
    // The count is cut to m before the addition, which keeps a count of INT32_MAX from overflowing
    // the sum. With m 5, n1 = -2 gives first 4, then 5 + 4 - 1 = 8, which the next line cuts to 5:
    // characters 4 and 5.
    const long last_by_len = (n2 < m ? n2 : m) + first - 1;
    const long last = last_by_len < m ? last_by_len : m;
    // The offset is the number of bytes taken by the characters skipped: first - 1 of them lead to
    // the start, and last of them to the end of the last one wanted.
    const long from = u8_char_offset(t.p, t.n, first - 1);
    const long to = u8_char_offset(t.p, t.n, last);
    return part_of(t, from, to - from);
}

// A missing n2 takes the rest of the string, since position_of() makes it the largest integer; a
// missing n1 lies past the end and gives the empty result.
strl_gso* usubstr(const strl_gso* s, double n1, double n2) { return usubstr_int(s, position_of(n1), position_of(n2)); }

strl_gso* ustrright(const strl_gso* s, double n)
{
    const text t = text_of(s);
    if (!s) return empty_of(false);
    const long m = u8_strlen(t.p, t.n);
    // Asking for more than there is must give the whole string, so it is handled apart: for "abc"
    // and n 5, a start of -5 would lie before the first character and yield nothing.
    if (mv_is_missing(n) || n >= m || n > 2147483647.0) return usubstr_int(s, 1, static_cast<int32_t>(m));
    const int32_t k = position_of(n);
    if (k <= 0) return empty_of(t.binary);
    // Starting k characters from the end and taking k reaches the end exactly: 2 of 5 characters
    // are numbers 4 and 5.
    return usubstr_int(s, -k, k);
}

// The two numbers have different units: d1 is a character position, d2 a width in display columns.
strl_gso* udsubstr(const strl_gso* s, double d1, double d2)
{
    const text t = text_of(s);
    const int32_t n1 = position_of(d1), n2 = position_of(d2);
    // When the width in columns equals the number of bytes, the whole request is served by the
    // byte rules.
    if (u8_display_width(t.p, t.n) == t.n) return byte_substr(t, n1, n2);
    if (n2 <= 0 || n1 == 0) return empty_of(t.binary);
    const long m = u8_strlen(t.p, t.n);
    long first = n1;
    if (first < 0) {
        // Counts from the end in characters: with 5 of them, -2 becomes 4, and -6 becomes 0, which
        // is before the start.
        first = first + m + 1;
        if (first < 1) return empty_of(t.binary);
    }
    if (first > m) return empty_of(t.binary);
    const long from = u8_char_offset(t.p, t.n, first - 1);
    // The columns are counted from the first character wanted. In an "a" followed by CJK
    // characters of 3 bytes and 2 columns, start 2 and width 4 give from 1 and a length of 6.
    const long len = u8_cols_to_bytes(t.p + from, t.n - from, n2, 0);
    return part_of(t, from, len);
}

strl_gso* stringleftcol(const strl_gso* s, double n)
{
    const text t = text_of(s);
    const long len = u8_prefix_for_cols(t.p, t.n, position_of(n));
    // One test covers both a width that holds no character and a negative answer from the layer.
    if (len <= 0) return empty_of(t.binary);
    return part_of(t, 0, len);
}

strl_gso* stringrightcol(const strl_gso* s, double n)
{
    const text t = text_of(s);
    const long at = u8_rcol_offset(t.p, t.n, position_of(n), 0);
    // Only a negative offset is refused; an offset equal to the length makes a part of no bytes,
    // which is the empty result as well.
    if (at < 0) return empty_of(t.binary);
    return part_of(t, at, t.n - at);
}

// Start and count are in bytes, as in substr(), but the end is moved back when it would split a
// character. The start is taken as given.
strl_gso* ubsubstr(const strl_gso* s, double d1, double d2)
{
    const text t = text_of(s);
    long from, count;
    if (!byte_range(t.n, position_of(d1), position_of(d2), &from, &count)) return empty_of(t.binary);
    long end = from + count;
    // An end at the end of the string splits nothing, so only an earlier one is checked.
    if (end < t.n) {
        const long start = u8_char_start(t.p, end, t.n);
        // For "a", a two-byte character and "b", bytes 1 to 2 end inside the second character, so
        // the end moves back from 2 to 1 and "a" is left. If that character starts at or before
        // from, moving back would leave nothing, so the end stays.
        if (start > from) end = start;
    }
    return part_of(t, from, end - from);
}

// ---- Transformations --------------------------------------------------------------------

strl_gso* ustrtrim(const strl_gso* s, bool left, bool right)
{
    const text t = text_of(s);
    long from = 0, to = t.n;
    if (left) from = u8_ltrim_offset(t.p, t.n);
    if (right) to = u8_rtrim_length(t.p, t.n);
    // Both limits are measured on the full string, so for one that is all blanks they can meet or
    // cross; that case is the empty result, not a negative length.
    if (from < 0 || to <= from) return empty_of(t.binary);
    return part_of(t, from, to - from);
}

// The characters in reverse order; an invalid sequence moves as one.
strl_gso* ustrreverse(const strl_gso* s)
{
    const text t = text_of(s);
    // Copying the source gives a block of the right kind, size and ending; the loop then
    // overwrites its bytes.
    strl_gso* r = value_of(t.binary, t.p, t.n);
    if (!r) return nullptr;
    char* dst = const_cast<char*>(strl_gso_bytes(r));
    long at = t.n;
    for (long i = 0; i < t.n;) {
        int invalid;
        int k = u8_char_len(t.p + i, t.n - i, &invalid);
        // Each round must consume at least one byte, or the loop would not end.
        if (k <= 0) k = 1;
        at -= k;
        // Reads forwards and writes backwards. For "a" and a two-byte character, a goes to index
        // 2, then the pair goes to 0 and 1 with its own bytes in order.
        std::memcpy(dst + at, t.p + i, static_cast<size_t>(k));
        i += k;
    }
    return r;
}

strl_gso* ustrfix(const strl_gso* s, const strl_gso* rep)
{
    const text t = text_of(s);
    // Declared outside the if because replacement points into it and is used by both calls below.
    std::string r4;
    const char* replacement = nullptr;
    if (rep) {
        r4 = c_text(text_of(rep), 4);
        replacement = r4.c_str();
    }
    // The first pass has no buffer and only returns the size needed; the second fills a buffer of
    // that size. Both must get the same replacement, or the size would not fit.
    const long size = u8_replace_invalid(t.p, t.n, nullptr, 0, replacement);
    if (size < 1) return empty_of(t.binary);
    std::string out(static_cast<size_t>(size), '\0');
    const long n = u8_replace_invalid(t.p, t.n, out.data(), size, replacement);
    if (n < 0) return empty_of(t.binary);
    return value_of(t.binary, out.data(), n);
}

strl_gso* ustrunescape(const strl_gso* s)
{
    const text t = text_of(s);
    char out[2045];
    const std::string c = c_text(t, t.n);
    // The result is text whatever the kind of s, and any failure, including output the buffer
    // cannot hold, is meant to arrive as a nonzero code and give the empty string.
    if (u8_unescape(c.c_str(), static_cast<long>(c.size()), out, sizeof out) != 0) return empty_of(false);
    return value_of(false, out, static_cast<long>(std::strlen(out)));
}

constexpr long HEX_CHARS = 200;

strl_gso* ustrtohex(const strl_gso* s, double n)
{
    const text t = text_of(s);
    int32_t first = position_of(n);
    // A start that is zero, negative, missing or beyond the 32-bit range means the first
    // character.
    if (first <= 0 || first == INT32_MAX) first = 1;
    // Leaves 10 bytes for each of the 200 characters and one for the closing zero, 2001 in all.
    char out[HEX_CHARS * 10 + 1];
    if (u8_to_hex_escapes(t.p, t.n, first, out, sizeof out, HEX_CHARS) != 0) return empty_of(false);
    return value_of(false, out, static_cast<long>(std::strlen(out)));
}

// The punctuation that names never hold, as strtoname() has it.
constexpr char NAME_PUNCT[] = "\\!@#$%^&*()-+=[]{}:;,'\"~<>?/|.";

strl_gso* ustrtoname(const strl_gso* s, double p)
{
    const std::string c = c_text(text_of(s), 2047);
    // Names are limited by characters, not bytes, so the cut is made at the byte offset where 32
    // characters end and no character is split.
    const long cut = u8_char_offset(c.c_str(), static_cast<long>(c.size()), 32);
    const std::string head = c.substr(0, static_cast<size_t>(cut < 0 ? 0 : cut));
    // 32 characters of at most 4 bytes in UTF-8, plus the closing zero, make 129.
    char out[129];
    // A missing p counts as 1, the same as when the argument is left out.
    const int prefix = mv_is_missing(p) || p != 0 ? 1 : 0;
    if (head.empty() || u8_to_name(head.c_str(), NAME_PUNCT, out, sizeof out, prefix, 32) != 0) return empty_of(false);
    return value_of(false, out, static_cast<long>(std::strlen(out)));
}

strl_gso* uchar(double n)
{
    const int32_t cp = position_of(n);
    // A text cannot hold a zero byte as content, so code 0 becomes a one-byte binary value; the
    // byte copied is the terminator of the empty literal. Fractions below 1 truncate to 0 and end
    // here too.
    if (cp == 0) return value_of(true, "", 1);
    char out[4];
    // The missing test must look at n, because in cp a missing value is already an ordinary large
    // integer.
    if (mv_is_missing(n) || u8_encode_char(cp, out, sizeof out) != 0) return empty_of(false);
    int invalid;
    // The encoder's output is used without a closing zero, so the length is read from the
    // character itself.
    return value_of(false, out, u8_char_len(out, 4, &invalid));
}

// Two bytes short of 2045, to leave room for the two dots that mark a cut display.
constexpr long SHOW_BUDGET = 2043;

// The bytes as printable text: control bytes and bytes from 0x80 as \xhh.
strl_gso* printablebytes(const strl_gso* s)
{
    const text t = text_of(s);
    static const char hex[] = "0123456789abcdef";
    char out[SHOW_BUDGET + 3];
    long k = 0;
    // Gives the shown width of a byte, 4 for an escape and 1 for itself. A backslash in the source
    // is shown as it stands, not doubled.
    auto width = [](unsigned char b) { return b < 0x20 || b >= 0x80 ? 4L : 1L; };
    auto put = [&](unsigned char b) {
        if (width(b) == 4) {
            out[k++] = '\\';
            out[k++] = 'x';
            out[k++] = hex[b >> 4];
            out[k++] = hex[b & 15];
        } else {
            out[k++] = static_cast<char>(b);
        }
    };
    long i = 0;
    // The width is checked before writing, so an escape is never cut in half.
    for (; i < t.n && k + width(static_cast<unsigned char>(t.p[i])) <= SHOW_BUDGET; ++i)
        put(static_cast<unsigned char>(t.p[i]));
    if (i < t.n) {
        long rest = 0;
        // The remainder may use the room kept for the dots if all of it fits: at k 2043, two plain
        // bytes reach 2045 and are shown, while three would make 2046 and are replaced by "..".
        // The sum stops as soon as it is too large.
        for (long j = i; j < t.n && k + rest <= SHOW_BUDGET + 2; ++j) rest += width(static_cast<unsigned char>(t.p[j]));
        if (k + rest <= SHOW_BUDGET + 2) {
            for (; i < t.n; ++i) put(static_cast<unsigned char>(t.p[i]));
        } else {
            out[k++] = '.';
            out[k++] = '.';
        }
    }
    return value_of(false, out, k);
}

// Caps the source bytes shown, which bounds the output at 800 bytes in hexadecimal and 1000 in
// decimal.
constexpr long TOBYTES_MAX = 200;

strl_gso* tobytes(const strl_gso* s, bool hex)
{
    const text t = text_of(s);
    const long n = t.n < TOBYTES_MAX ? t.n : TOBYTES_MAX;
    char out[SHOW_BUDGET + 1];
    long k = 0;
    for (long i = 0; i < n; ++i) {
        char f[8];
        // Goes through unsigned char so that bytes from 0x80 stay positive: 0xe9 prints as 233.
        const unsigned b = static_cast<unsigned char>(t.p[i]);
        // Byte 10 becomes \x0a, 4 characters, or \d010, 5 characters. The fixed widths keep the
        // bytes apart without separators.
        const int w = hex ? std::snprintf(f, sizeof f, "\\x%02x", b) : std::snprintf(f, sizeof f, "\\d%03u", b);
        if (k + w > SHOW_BUDGET) break;
        std::memcpy(out + k, f, static_cast<size_t>(w));
        k += w;
    }
    return value_of(false, out, k);
}

// ---- Through the locale ------------------------------------------------------------------

constexpr long LOCALE_CASE = 2047;
// The longest locale name, in bytes, that the collation and word functions take; a longer one is
// cut by locale_of().
constexpr long LOCALE_COLLATE = 5286;

// A buffer of the Unicode layer as a result; the empty result when the
// layer failed.
strl_gso* from_buffer(bool binary, char* buf, long n, bool nul_aware_result)
{
    // Takes over buf: it is copied into a value and then freed, also when making the value failed.
    // Without a buffer there is nothing to free.
    if (!buf) return empty_of(binary);
    strl_gso* r = nul_aware_result ? nul_aware(binary, buf, n) : value_of(binary, buf, n);
    ustr_free(buf);
    return r;
}

strl_gso* ustrcase(const strl_gso* s, const strl_gso* loc, int mode)
{
    const text t = text_of(s);
    const std::string l = locale_of(loc, LOCALE_CASE);
    long n = 0;
    char* buf = ustr_case_map(t.p, t.n, l.c_str(), &n, INT32_MAX, mode);
    // A text result ends at its first NUL, while a binary one keeps all n bytes. The length is
    // shortened here because the copy below goes by n alone.
    if (buf && !t.binary) {
        const void* nul = std::memchr(buf, 0, static_cast<size_t>(n));
        if (nul) n = static_cast<const char*>(nul) - buf;
    }
    return from_buffer(t.binary, buf, n, false);
}

strl_gso* ustrtitle(const strl_gso* s, const strl_gso* loc)
{
    const text t = text_of(s);
    const std::string l = locale_of(loc, LOCALE_CASE);
    long n = 0;
    char* buf = ustr_title(t.p, t.n, l.c_str(), &n, INT32_MAX);
    return from_buffer(t.binary, buf, n, false);
}

strl_gso* ustrnormalize(const strl_gso* s, const strl_gso* norm)
{
    const text t = text_of(s);
    static const char* const NAMES[] = {"nfc", "nfd", "nfkc", "nfkd", "nfkcc"};
    const std::string name = c_text(text_of(norm), 99);
    // 0 stands for an unknown name, so forms are numbered from 1: "nfc" is 1 and "nfkcc" is 5. The
    // comparison is exact, so "NFC" is unknown and gives the empty string, not the source
    // unchanged.
    int form = 0;
    for (int i = 0; i < 5; ++i)
        if (name == NAMES[i]) form = i + 1;
    if (!form) return empty_of(t.binary);
    long n = 0;
    char* buf = ustr_normalize(t.p, t.n, form, &n, INT32_MAX);
    return from_buffer(t.binary, buf, n, true);
}

double ustrcompare(const strl_gso* a, const strl_gso* b, const strl_gso* loc)
{
    // A null operand is answered with -1001 without calling the layer; an empty string is compared
    // like any other.
    if (!a || !b) return -1001;
    const text x = text_of(a), y = text_of(b);
    const std::string l = locale_of(loc, LOCALE_COLLATE);
    return ustr_compare(x.p, x.n, y.p, y.n, l.c_str());
}

// The seven collation attributes as the service layer takes them.
void attrs_of(const double* a, int out[7])
{
    // Attributes follow the rules for positions: fractions are dropped and a missing one becomes
    // INT32_MAX.
    for (int i = 0; i < 7; ++i) out[i] = position_of(a[i]);
}

double ustrcompareex(const strl_gso* a, const strl_gso* b, const strl_gso* loc, const double* attrs)
{
    if (!a || !b) return -1001;
    const text x = text_of(a), y = text_of(b);
    const std::string l = locale_of(loc, LOCALE_COLLATE);
    int at[7];
    attrs_of(attrs, at);
    return ustr_compare_ex(x.p, x.n, y.p, y.n, l.c_str(), at);
}

// A sort key as a text: its bytes without the terminating zero.
strl_gso* sortkey_text(char* buf, long n)
{
    // The layer's length includes the terminating zero, and value_of() adds its own. A length of 0
    // is kept from turning into -1.
    return from_buffer(false, buf, n > 0 ? n - 1 : 0, false);
}

strl_gso* ustrsortkey(const strl_gso* s, const strl_gso* loc)
{
    const text t = text_of(s);
    const std::string l = locale_of(loc, LOCALE_COLLATE);
    long n = 0;
    char* key = ustr_sortkey(t.p, t.n, l.c_str(), &n, INT32_MAX);
    return sortkey_text(key, n);
}

strl_gso* ustrsortkeyex(const strl_gso* s, const strl_gso* loc, const double* attrs)
{
    const text t = text_of(s);
    const std::string l = locale_of(loc, LOCALE_COLLATE);
    int at[7];
    attrs_of(attrs, at);
    long n = 0;
    char* key = ustr_sortkey_ex(t.p, t.n, l.c_str(), &n, INT32_MAX, at);
    return sortkey_text(key, n);
}

strl_gso* answer(int rc, const char* buf)
{
    // The code is tested first because after a failure buf may never have been written.
    if (rc != 0) return empty_of(false);
    return value_of(false, buf, static_cast<long>(std::strlen(buf)));
}

strl_gso* collatorversion(const strl_gso* loc)
{
    const std::string l = locale_of(loc, LOCALE_COLLATE);
    char buf[PATH_MAX_ORVEL];
    // Only the address of buf is passed along; its text is read inside answer(), after the query
    // has filled it.
    return answer(ustr_collator_version(buf, sizeof buf, l.c_str()), buf);
}

strl_gso* collatorlocale(const strl_gso* loc, double type)
{
    const std::string l = locale_of(loc, LOCALE_COLLATE);
    char buf[PATH_MAX_ORVEL];
    return answer(ustr_collator_locale(l.c_str(), position_of(type), buf, sizeof buf), buf);
}

strl_gso* wordbreaklocale(const strl_gso* loc, double type)
{
    const std::string l = locale_of(loc, LOCALE_COLLATE);
    char buf[PATH_MAX_ORVEL];
    return answer(ustr_wordbreak_locale(l.c_str(), position_of(type), buf, sizeof buf), buf);
}

// ---- Regular expressions (ICU syntax) ---------------------------------------------------

double ustrregexm(const strl_gso* s, const strl_gso* re, bool caseless)
{
    const text t = text_of(s), p = text_of(re);
    // Anything the layer returns other than 1 counts as no match, so the result is strictly 0 or
    // 1.
    return ustr_regex_match(t.p, t.n, p.p, p.n, caseless) == 1 ? 1 : 0;
}

strl_gso* ustrregexr(const strl_gso* s, const strl_gso* re, const strl_gso* repl, bool all, bool caseless)
{
    const text t = text_of(s), p = text_of(re), r = text_of(repl);
    long n = 0;
    // A text may come back as binary when the replaced result holds a NUL byte; otherwise the kind
    // of s is kept.
    char* buf = ustr_regex_replace(t.p, t.n, p.p, p.n, r.p, r.n, all, caseless, &n, INT32_MAX);
    return from_buffer(t.binary, buf, n, true);
}

// Takes only the group number: the matched text comes from what the layer keeps of an earlier
// match, so the result depends on the order in which the regex functions run.
strl_gso* ustrregexs(double n)
{
    long len = 0;
    char* buf = ustr_regex_group(position_of(n), &len, INT32_MAX);
    return from_buffer(false, buf, len, true);
}

// ---- Encodings -----------------------------------------------------------------------------

constexpr long ENCODING_NAME = 5286;
// One below INT32_MAX, so that the buffer size need + 1 still fits in 32 bits.
constexpr long SIZE_LIMIT = 2147483646;

strl_gso* ustrto(const strl_gso* s, const strl_gso* enc, double mode)
{
    const text t = text_of(s);
    const std::string name = c_text(text_of(enc), ENCODING_NAME);
    const int m = position_of(mode);
    // A call without a buffer only measures the output; the second call converts. Both must get
    // the same encoding and mode.
    const long need = u8_to_named_encoding(name.c_str(), t.p, t.n, nullptr, 0, nullptr, m);
    if (need <= 0 || need > SIZE_LIMIT) return empty_of(t.binary);
    std::string out(static_cast<size_t>(need) + 1, '\0');
    const long got = u8_to_named_encoding(name.c_str(), t.p, t.n, out.data(), need + 1, nullptr, m);
    // A second pass that fails, or reports more than was measured, is discarded as a whole.
    if (got < 0 || got > need) return empty_of(t.binary);
    // Encodings such as UTF-16 put zero bytes inside ordinary text, a plain A among them, so a
    // text operand can give a binary result.
    return nul_aware(t.binary, out.data(), got);
}

strl_gso* ustrfrom(const strl_gso* s, const strl_gso* enc, double mode)
{
    const text t = text_of(s);
    const std::string name = c_text(text_of(enc), ENCODING_NAME);
    const int m = position_of(mode);
    const long need = u8_from_encoding(name.c_str(), t.p, t.n, nullptr, 0, m);
    if (need <= 0 || need > SIZE_LIMIT) return empty_of(t.binary);
    std::string out(static_cast<size_t>(need) + 1, '\0');
    const long got = u8_from_encoding(name.c_str(), t.p, t.n, out.data(), need + 1, m);
    if (got < 0 || got > need) return empty_of(t.binary);
    // Unlike ustrto(), the result keeps the kind of s: bytes held as a binary value stay binary
    // after conversion.
    return value_of(t.binary, out.data(), got);
}

double ustrwordcount(const strl_gso* s, const strl_gso* loc)
{
    if (!s) return -1;
    const text t = text_of(s);
    const std::string l = locale_of(loc, LOCALE_COLLATE);
    return ustr_word_count(t.p, t.n, l.c_str());
}

strl_gso* ustrword(const strl_gso* s, const strl_gso* loc, double n)
{
    const text t = text_of(s);
    // Has to come before position_of(), which would turn a missing n into a request for word
    // 2147483647.
    if (mv_is_missing(n) || n == 0) return empty_of(t.binary);
    const std::string l = locale_of(loc, LOCALE_COLLATE);
    long len = 0;
    char* buf = ustr_word(t.p, t.n, l.c_str(), position_of(n), &len, INT32_MAX);
    return from_buffer(t.binary, buf, len, true);
}

double ustrpos(const strl_gso* s1, const strl_gso* s2, int direction, double n)
{
    const text a = text_of(s1), b = text_of(s2);
    // For the backward search a missing n becomes -1. In the forward search it becomes INT32_MAX
    // like any other position.
    const long start = direction == 2 && mv_is_missing(n) ? -1 : position_of(n);
    const long r = ustr_find(a.p, a.n, start, b.p, b.n, direction);
    // The layer reports failure as a negative number, while the caller sees 0 for "not found".
    return r < 0 ? 0 : static_cast<double>(r);
}

strl_gso* ustrreplace(const strl_gso* s, const strl_gso* from, const strl_gso* to, double n)
{
    const text t = text_of(s), f = text_of(from), r = text_of(to);
    // A missing n asks for every occurrence. The flag carries that, and the count is then passed
    // as 0 instead of INT32_MAX.
    const bool all = mv_is_missing(n);
    long len = 0;
    char* buf = ustr_replace(t.p, t.n, f.p, f.n, r.p, r.n, all, all ? 0 : position_of(n), &len, INT32_MAX);
    return from_buffer(t.binary, buf, len, true);
}

// ---- Handlers ---------------------------------------------------------------------------
// String arguments lie on the string stack and numbers on the numeric
// stack, the first of each kind on top.

// Pops ns strings (releasing those that are not the result) and nn
// numbers.
void pop_args(expr_machine* m, int ns, int nn, const strl_gso* keep)
{
    for (int i = 0; i < ns; ++i) {
        strl_gso* v = *--m->str;
        // If the result is itself one of the operands, releasing it here would leave push_str()
        // pushing a dead value.
        if (v != keep) strl_gso_release(v);
    }
    m->num -= nn;
}

// The arguments of this call are evaluated before it pops anything, so r has been built while the
// operand bytes were still alive. ns and nn must match what the function took, or later operands
// would be read from the wrong slots.
int32_t push_str(expr_machine* m, int ns, int nn, strl_gso* r)
{
    // Fails with the operands still on their stacks: nothing has been popped or released yet.
    if (!r) return 1;
    pop_args(m, ns, nn, r);
    *m->str++ = r;
    return 0;
}

int32_t push_num(expr_machine* m, int ns, int nn, double r)
{
    // Null matches no live operand, so all the strings are released.
    pop_args(m, ns, nn, nullptr);
    *m->num++ = r;
    return 0;
}

// Counts from the top, so S(m, 0) is the first string argument. The value still belongs to the
// stack.
inline strl_gso* S(expr_machine* m, int i) { return m->str[-1 - i]; }
// Numbers are counted apart from strings: in ustrword(s, n, loc), n is N(m, 0) and loc is S(m, 1),
// although loc comes third.
inline double N(expr_machine* m, int i) { return m->num[-1 - i]; }

// These adapters take the function as a template argument, so one body serves every function of
// the same signature and each gets a handler of its own for the table.
template <double (*F)(const strl_gso*)>
int32_t num_s(expr_machine* m)
{
    return push_num(m, 1, 0, F(S(m, 0)));
}

template <double (*F)(const strl_gso*, double)>
int32_t num_sn(expr_machine* m)
{
    return push_num(m, 1, 1, F(S(m, 0), N(m, 0)));
}

template <strl_gso* (*F)(const strl_gso*, double)>
int32_t str_sn(expr_machine* m)
{
    return push_str(m, 1, 1, F(S(m, 0), N(m, 0)));
}

template <strl_gso* (*F)(const strl_gso*, double, double)>
int32_t str_snn(expr_machine* m)
{
    // N(m, 0) is the start and N(m, 1) the length, in the order they are written in the
    // expression.
    return push_str(m, 1, 2, F(S(m, 0), N(m, 0), N(m, 1)));
}

template <int Mode>
int32_t op_ustrlen(expr_machine* m)
{
    return push_num(m, 1, 0, ustrlen(S(m, 0), Mode));
}

int32_t op_strisbinary(expr_machine* m) { return push_num(m, 1, 0, 1 - stristext(S(m, 0))); }

// A missing n becomes the largest count and so returns the whole string.
strl_gso* ustrleft(const strl_gso* s, double n) { return usubstr(s, 1, n); }

template <bool L, bool R>
int32_t op_trim(expr_machine* m)
{
    return push_str(m, 1, 0, ustrtrim(S(m, 0), L, R));
}

int32_t op_ustrreverse(expr_machine* m) { return push_str(m, 1, 0, ustrreverse(S(m, 0))); }
int32_t op_ustrunescape(expr_machine* m) { return push_str(m, 1, 0, ustrunescape(S(m, 0))); }
int32_t op_printablebytes(expr_machine* m) { return push_str(m, 1, 0, printablebytes(S(m, 0))); }

template <bool WithRep>
int32_t op_ustrfix(expr_machine* m)
{
    // The flag decides both how many strings are popped and whether a second is read at all;
    // without it slot 1 belongs to some outer expression.
    return push_str(m, WithRep ? 2 : 1, 0, ustrfix(S(m, 0), WithRep ? S(m, 1) : nullptr));
}

template <bool WithN>
int32_t op_ustrtohex(expr_machine* m)
{
    return push_str(m, 1, WithN ? 1 : 0, ustrtohex(S(m, 0), WithN ? N(m, 0) : 1));
}

template <bool WithN>
int32_t op_ustrtoname(expr_machine* m)
{
    // The default of 1 asks for the prefix, the same as any nonzero or missing p.
    return push_str(m, 1, WithN ? 1 : 0, ustrtoname(S(m, 0), WithN ? N(m, 0) : 1));
}

int32_t op_uchar(expr_machine* m) { return push_str(m, 0, 1, uchar(N(m, 0))); }

template <bool WithN>
int32_t op_tobytes(expr_machine* m)
{
    // The flag is tested first, so the numeric stack is not read when no number was given. A
    // missing value is not 0 and selects hexadecimal.
    const bool hex = WithN && N(m, 0) != 0;
    return push_str(m, 1, WithN ? 1 : 0, tobytes(S(m, 0), hex));
}

template <int Mode, bool WithLocale>
int32_t op_ustrcase(expr_machine* m)
{
    // Mode is 1 for the ustrupper() rows of the table and 0 for the ustrlower() rows.
    return push_str(m, WithLocale ? 2 : 1, 0, ustrcase(S(m, 0), WithLocale ? S(m, 1) : nullptr, Mode));
}

template <bool WithLocale>
int32_t op_ustrtitle(expr_machine* m)
{
    return push_str(m, WithLocale ? 2 : 1, 0, ustrtitle(S(m, 0), WithLocale ? S(m, 1) : nullptr));
}

int32_t op_ustrnormalize(expr_machine* m) { return push_str(m, 2, 0, ustrnormalize(S(m, 0), S(m, 1))); }

template <bool WithLocale>
int32_t op_ustrcompare(expr_machine* m)
{
    return push_num(m, WithLocale ? 3 : 2, 0, ustrcompare(S(m, 0), S(m, 1), WithLocale ? S(m, 2) : nullptr));
}

template <bool WithLocale>
int32_t op_ustrwordcount(expr_machine* m)
{
    return push_num(m, WithLocale ? 2 : 1, 0, ustrwordcount(S(m, 0), WithLocale ? S(m, 1) : nullptr));
}

// ustrword(s, n [, loc])
template <bool WithLocale>
int32_t op_ustrword(expr_machine* m)
{
    return push_str(m, WithLocale ? 2 : 1, 1, ustrword(S(m, 0), WithLocale ? S(m, 1) : nullptr, N(m, 0)));
}

template <int Direction, bool WithN>
int32_t op_ustrpos(expr_machine* m)
{
    // Without n, the forward search starts at 1, and the backward one gets a missing value, which
    // ustrpos() turns into -1.
    const double n = WithN ? N(m, 0) : (Direction == 1 ? 1 : MV_SYS);
    return push_num(m, 2, WithN ? 1 : 0, ustrpos(S(m, 0), S(m, 1), Direction, n));
}

int32_t op_ustrreplace(expr_machine* m)
{
    return push_str(m, 3, 1, ustrreplace(S(m, 0), S(m, 1), S(m, 2), N(m, 0)));
}

template <bool WithLocale>
int32_t op_ustrcompareex(expr_machine* m)
{
    double a[7];
    // On the stack the first number lies at the highest address, so the seven are copied one by
    // one into an array in source order.
    for (int i = 0; i < 7; ++i) a[i] = N(m, i);
    return push_num(m, 3, 7, ustrcompareex(S(m, 0), S(m, 1), S(m, 2), a));
}

template <bool WithLocale>
int32_t op_ustrsortkey(expr_machine* m)
{
    return push_str(m, WithLocale ? 2 : 1, 0, ustrsortkey(S(m, 0), WithLocale ? S(m, 1) : nullptr));
}

int32_t op_ustrsortkeyex(expr_machine* m)
{
    double a[7];
    for (int i = 0; i < 7; ++i) a[i] = N(m, i);
    // Two strings and seven numbers make the nine arguments under which the table lists this
    // handler.
    return push_str(m, 2, 7, ustrsortkeyex(S(m, 0), S(m, 1), a));
}

int32_t op_collatorversion(expr_machine* m) { return push_str(m, 1, 0, collatorversion(S(m, 0))); }

template <strl_gso* (*F)(const strl_gso*, double)>
int32_t op_locale_query(expr_machine* m)
{
    return push_str(m, 1, 1, F(S(m, 0), N(m, 0)));
}

template <bool WithFlag>
int32_t op_ustrregexm(expr_machine* m)
{
    const bool caseless = WithFlag && N(m, 0) != 0;
    return push_num(m, 2, WithFlag ? 1 : 0, ustrregexm(S(m, 0), S(m, 1), caseless));
}

template <bool All, bool WithFlag>
int32_t op_ustrregexr(expr_machine* m)
{
    const bool caseless = WithFlag && N(m, 0) != 0;
    // All separates ustrregexra(), which replaces every match, from ustrregexrf(); the pattern and
    // replacement are the second and third strings.
    return push_str(m, 3, WithFlag ? 1 : 0, ustrregexr(S(m, 0), S(m, 1), S(m, 2), All, caseless));
}

int32_t op_ustrregexs(expr_machine* m) { return push_str(m, 0, 1, ustrregexs(N(m, 0))); }

template <strl_gso* (*F)(const strl_gso*, const strl_gso*, double)>
int32_t op_encoding(expr_machine* m)
{
    // The strings are the source and the encoding name, in that order, and the number is the mode
    // passed to the converter.
    return push_str(m, 2, 1, F(S(m, 0), S(m, 1), N(m, 0)));
}

// The main table: name, opcode, argument count, argument type, result
// type, version bound, and how the opcode is run (expr_func_rec).
constexpr expr_func_rec MAIN_ROWS[] = {
    {"_stristext", OP_STRISTEXT, 1, 1, 0, 0, expr_by(num_s<stristext>)},
    {"_strisbinary", OP_STRISBINARY, 1, 1, 0, 0, expr_by(op_strisbinary)},
};

// Special forms: opcode and how it is run by argument count (expr_special_form).
constexpr expr_special_form SPECIAL_ROWS[] = {
    {"udstrlen", SF_TYPED, "s", {0, OP_UDSTRLEN}, 0, 0, {{}, expr_by(num_s<udstrlen>)}},
    {"udsubstr", SF_TYPED, "snn", {0, 0, 0, OP_UDSUBSTR}, 1, 0, {{}, {}, {}, expr_by(str_snn<udsubstr>)}},
    {"stringleftcol", SF_TYPED, "sn", {0, 0, OP_STRINGLEFTCOL}, 1, 0, {{}, {}, expr_by(str_sn<stringleftcol>)}},
    {"stringrightcol", SF_TYPED, "sn", {0, 0, OP_STRINGRIGHTCOL}, 1, 0, {{}, {}, expr_by(str_sn<stringrightcol>)}},
    {"ustrleft", SF_TYPED, "sn", {0, 0, OP_USTRLEFT}, 1, 0, {{}, {}, expr_by(str_sn<ustrleft>)}},
    {"ustrright", SF_TYPED, "sn", {0, 0, OP_USTRRIGHT}, 1, 0, {{}, {}, expr_by(str_sn<ustrright>)}},
    {"stringcharidxofcol", SF_TYPED, "sn", {0, 0, OP_STRINGCHARIDXOFCOL}, 0, 0,
     {{}, {}, expr_by(num_sn<stringcharidxofcol>)}},
    {"ustrfrom", SF_TYPED, "ssn", {0, 0, 0, OP_USTRFROM}, 1, 0, {{}, {}, {}, expr_by(op_encoding<ustrfrom>)}},
    {"ustrto", SF_TYPED, "ssn", {0, 0, 0, OP_USTRTO}, 1, 0, {{}, {}, {}, expr_by(op_encoding<ustrto>)}},
    {"ustrlen", SF_TYPED, "s", {0, OP_USTRLEN}, 0, 0, {{}, expr_by(op_ustrlen<1>)}},
    {"ulength", SF_TYPED, "s", {0, OP_USTRLEN}, 0, 0},
    {"ustrinvalidcnt", SF_TYPED, "s", {0, OP_USTRINVALIDCNT}, 0, 0, {{}, expr_by(op_ustrlen<0>)}},
    {"ustrtohex", SF_TYPED, "sn", {0, OP_USTRTOHEX_1, OP_USTRTOHEX_2}, 1, 0,
     {{}, expr_by(op_ustrtohex<false>), expr_by(op_ustrtohex<true>)}},
    {"ustrtoname", SF_TYPED, "sn", {0, OP_USTRTONAME_1, OP_USTRTONAME_2}, 1, 0,
     {{}, expr_by(op_ustrtoname<false>), expr_by(op_ustrtoname<true>)}},
    {"ustrreverse", SF_TYPED, "s", {0, OP_USTRREVERSE}, 1, 0, {{}, expr_by(op_ustrreverse)}},
    {"ustrpos", SF_TYPED, "ssn", {0, 0, OP_USTRPOS_2, OP_USTRPOS_3}, 0, 0,
     {{}, {}, expr_by(op_ustrpos<1, false>), expr_by(op_ustrpos<1, true>)}},
    {"ustrfindfirst", SF_TYPED, "ssn", {0, 0, OP_USTRPOS_2, OP_USTRPOS_3}, 0, 0},
    {"ustrupper", SF_TYPED, "ss", {0, OP_USTRUPPER_1, OP_USTRUPPER_2}, 1, 0,
     {{}, expr_by(op_ustrcase<1, false>), expr_by(op_ustrcase<1, true>)}},
    {"uupper", SF_TYPED, "ss", {0, OP_USTRUPPER_1, OP_USTRUPPER_2}, 1, 0},
    {"ustrlower", SF_TYPED, "ss", {0, OP_USTRLOWER_1, OP_USTRLOWER_2}, 1, 0,
     {{}, expr_by(op_ustrcase<0, false>), expr_by(op_ustrcase<0, true>)}},
    {"ulower", SF_TYPED, "ss", {0, OP_USTRLOWER_1, OP_USTRLOWER_2}, 1, 0},
    {"ustrnormalize", SF_TYPED, "ss", {0, 0, OP_USTRNORMALIZE}, 1, 0, {{}, {}, expr_by(op_ustrnormalize)}},
    {"ustrregexm", SF_TYPED, "ssn", {0, 0, OP_USTRREGEXM_2, OP_USTRREGEXM_3}, 0, 0,
     {{}, {}, expr_by(op_ustrregexm<false>), expr_by(op_ustrregexm<true>)}},
    {"ustrregexrf", SF_TYPED, "sssn", {0, 0, 0, OP_USTRREGEXRF_3, OP_USTRREGEXRF_4}, 1, 0,
     {{}, {}, {}, expr_by(op_ustrregexr<false, false>), expr_by(op_ustrregexr<false, true>)}},
    {"ustrregexra", SF_TYPED, "sssn", {0, 0, 0, OP_USTRREGEXRA_3, OP_USTRREGEXRA_4}, 1, 0,
     {{}, {}, {}, expr_by(op_ustrregexr<true, false>), expr_by(op_ustrregexr<true, true>)}},
    {"ustrregexs", SF_TYPED, "n", {0, OP_USTRREGEXS}, 1, 0, {{}, expr_by(op_ustrregexs)}},
    {"ustrrtrim", SF_TYPED, "s", {0, OP_USTRRTRIM}, 1, 0, {{}, expr_by(op_trim<false, true>)}},
    {"ustrtrim", SF_TYPED, "s", {0, OP_USTRTRIM}, 1, 0, {{}, expr_by(op_trim<true, true>)}},
    {"ustrltrim", SF_TYPED, "s", {0, OP_USTRLTRIM}, 1, 0, {{}, expr_by(op_trim<true, false>)}},
    {"ustrsortkey", SF_TYPED, "ss", {0, OP_USTRSORTKEY_1, OP_USTRSORTKEY_2}, 1, 0,
     {{}, expr_by(op_ustrsortkey<false>), expr_by(op_ustrsortkey<true>)}},
    {"ustrcompare", SF_TYPED, "sss", {0, 0, OP_USTRCOMPARE_2, OP_USTRCOMPARE_3}, 0, 0,
     {{}, {}, expr_by(op_ustrcompare<false>), expr_by(op_ustrcompare<true>)}},
    {"ustrfix", SF_TYPED, "ss", {0, OP_USTRFIX_1, OP_USTRFIX_2}, 1, 0,
     {{}, expr_by(op_ustrfix<false>), expr_by(op_ustrfix<true>)}},
    {"ustrtitle", SF_TYPED, "ss", {0, OP_USTRTITLE_1, OP_USTRTITLE_2}, 1, 0,
     {{}, expr_by(op_ustrtitle<false>), expr_by(op_ustrtitle<true>)}},
    {"usubstr", SF_TYPED, "snn", {0, 0, 0, OP_USUBSTR}, 1, 0, {{}, {}, {}, expr_by(str_snn<usubstr>)}},
    {"ustrunescape", SF_TYPED, "s", {0, OP_USTRUNESCAPE}, 1, 0, {{}, expr_by(op_ustrunescape)}},
    {"ustrrpos", SF_TYPED, "ssn", {0, 0, OP_USTRRPOS_2, OP_USTRRPOS_3}, 0, 0,
     {{}, {}, expr_by(op_ustrpos<2, false>), expr_by(op_ustrpos<2, true>)}},
    {"ustrfindlast", SF_TYPED, "ssn", {0, 0, OP_USTRRPOS_2, OP_USTRRPOS_3}, 0, 0},
    {"ustrreplace", SF_TYPED, "sssn", {0, 0, 0, 0, OP_USTRREPLACE}, 1, 0, {{}, {}, {}, {}, expr_by(op_ustrreplace)}},
    {"usubinstr", SF_TYPED, "sssn", {0, 0, 0, 0, OP_USTRREPLACE}, 1, 0},
    {"ustrwordcount", SF_TYPED, "ss", {0, OP_USTRWORDCOUNT_1, OP_USTRWORDCOUNT_2}, 0, 0,
     {{}, expr_by(op_ustrwordcount<false>), expr_by(op_ustrwordcount<true>)}},
    {"ustrwordcnt", SF_TYPED, "ss", {0, OP_USTRWORDCOUNT_1, OP_USTRWORDCOUNT_2}, 0, 0},
    {"ustrword", SF_TYPED, "sns", {0, 0, OP_USTRWORD_2, OP_USTRWORD_3}, 1, 0,
     {{}, {}, expr_by(op_ustrword<false>), expr_by(op_ustrword<true>)}},
    {"uchar", SF_TYPED, "n", {0, OP_UCHAR}, 1, 0, {{}, expr_by(op_uchar)}},
    {"ustrcompareex", SF_TYPED, "sssnnnnnnn", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, OP_USTRCOMPAREEX}, 0, 0,
     {{}, {}, {}, {}, {}, {}, {}, {}, {}, {}, expr_by(op_ustrcompareex<true>)}},
    {"ustrsortkeyex", SF_TYPED, "ssnnnnnnn", {0, 0, 0, 0, 0, 0, 0, 0, 0, OP_USTRSORTKEYEX}, 1, 0,
     {{}, {}, {}, {}, {}, {}, {}, {}, {}, expr_by(op_ustrsortkeyex)}},
    {"printablebytes", SF_TYPED, "s", {0, OP_PRINTABLEBYTES}, 1, 0, {{}, expr_by(op_printablebytes)}},
    {"collatorversion", SF_TYPED, "s", {0, OP_COLLATORVERSION}, 1, 0, {{}, expr_by(op_collatorversion)}},
    {"collatorlocale", SF_TYPED, "sn", {0, 0, OP_COLLATORLOCALE}, 1, 0,
     {{}, {}, expr_by(op_locale_query<collatorlocale>)}},
    {"wordbreaklocale", SF_TYPED, "sn", {0, 0, OP_WORDBREAKLOCALE}, 1, 0,
     {{}, {}, expr_by(op_locale_query<wordbreaklocale>)}},
    {"tobytes", SF_TYPED, "sn", {0, OP_TOBYTES_1, OP_TOBYTES_2}, 1, 0,
     {{}, expr_by(op_tobytes<false>), expr_by(op_tobytes<true>)}},
    {"byte_to_charlead", SF_TYPED, "sn", {0, 0, OP_BYTE_TO_CHARLEAD}, 0, 0,
     {{}, {}, expr_by(num_sn<byte_to_charlead>)}},
    {"byte_to_charend", SF_TYPED, "sn", {0, 0, OP_BYTE_TO_CHAREND}, 0, 0, {{}, {}, expr_by(num_sn<byte_to_charend>)}},
    {"byteleftadj", SF_TYPED, "sn", {0, 0, OP_BYTELEFTADJ}, 0, 0, {{}, {}, expr_by(num_sn<byteleftadj>)}},
    {"ubsubstr", SF_TYPED, "snn", {0, 0, 0, OP_UBSUBSTR}, 1, 0, {{}, {}, {}, expr_by(str_snn<ubsubstr>)}},
    {"uisletter", SF_TYPED, "s", {0, OP_UISLETTER}, 0, 0, {{}, expr_by(num_s<uisletter>)}},
    {"uisdigit", SF_TYPED, "s", {0, OP_UISDIGIT}, 0, 0, {{}, expr_by(num_s<uisdigit>)}},
    {"isascii", SF_TYPED, "s", {0, OP_ISASCII}, 0, 0, {{}, expr_by(num_s<isascii>)}},
};

}  // namespace unicode_impl

// In the rows gathered here, the place in the opcode and handler lists is the argument count,
// starting from 0. A second name such as ulength() repeats the opcode of ustrlen() without a
// handler, so the row that carries the handler must stay.
const expr_family expr_unicode_functions = {
    "unicode", unicode_impl::MAIN_ROWS, {}, {}, {}, {}, unicode_impl::SPECIAL_ROWS};
