// String values of the expression language and the byte-oriented string
// kernels: comparison, concatenation, repetition, case, trimming, reversal,
// substrings, search, substitution, words, names, plurals and soundex
// codes, and the copies of a value into character buffers and into a
// truncated display form.
//
// A string operand (strl_gso, data/strl.h) is a pooled short string (a
// 2048-byte block, kind byte 0, NUL-terminated text from byte 1), a text
// value (130, its stored length counting one NUL), a binary value (129, any
// bytes), or a null or tagged pointer, both read as the empty string. Every
// length and position is a byte count, 1-based; only A-Z and a-z are
// letters and only the blank (byte 32) separates words or is trimmed.
//
// A kernel that returns a string returns a new value or one of its
// operands (never changing an operand); a result is binary when the operand
// it is made from is binary, text otherwise; a text of at most 2045 bytes
// is a pooled block, so kernels allocate nothing on short strings once the
// pool is warm. A null result means memory ran out. Kernels never print.
#pragma once
#include <cstdint>
#include <cstring>

#include "data/strl.h"

// ---- Operands (shared by every string family) -----------------------------------------

struct expr_bytes {
    const char* p;
    int64_t n;
};
// The bytes of an operand, without copying; "" and 0 for null or tagged.
// A pooled block, the common case, is read here without a call.
inline expr_bytes expr_str_view(const strl_gso* s)
{
    expr_bytes b;
    if (s && !strl_is_status(s) && s->type == STRL_POOLED) {
        b.p = reinterpret_cast<const char*>(s) + 1;
        b.n = static_cast<int64_t>(strnlen(b.p, 2046));
    } else {
        b.p = strl_gso_text(s, &b.n);
    }
    return b;
}
bool expr_str_is_binary(const strl_gso* s);
// A new value of len bytes, its contents left for the caller to write at
// *dst (a text gets its NUL); null when memory runs out.
strl_gso* expr_str_alloc(bool binary, int64_t len, char** dst);
// A new value holding n bytes from p.
strl_gso* expr_str_make(bool binary, const char* p, int64_t n);
// The empty result: an empty pooled block, or a binary value of length 0.
strl_gso* expr_str_empty(bool binary);
// The position conversion of numeric positions, counts and lengths: a
// missing value gives 2147483647, values beyond the 32-bit range are
// clamped, others truncated towards zero.
int32_t expr_str_position(double x);

// The text of an operand cut to 2047 bytes and NUL-terminated, in a
// 2048-byte buffer of its own: what the functions that work on
// NUL-terminated text read.
struct expr_str_text {
    static constexpr int64_t MAX = 2047;
    char text[MAX + 1];
    explicit expr_str_text(const strl_gso* s);
};

// ---- Comparison, concatenation and repetition ----------------------------------------

// Bytewise order of the bytes as unsigned values, a proper prefix first;
// only the sign is meaningful.
int expr_str_compare(const strl_gso* a, const strl_gso* b);
// The same for two text or binary values (not pooled), by stored lengths.
int expr_strl_compare(const strl_gso* a, const strl_gso* b);
// a followed by b; an empty operand gives the other operand itself.
strl_gso* expr_str_concat(strl_gso* a, strl_gso* b);
// s repeated n times: a missing or negative n gives the empty result.
strl_gso* expr_str_repeat(const strl_gso* s, double n);
strl_gso* expr_str_repeat_core(const strl_gso* s, int32_t n);
// Whether s repeated n times is longer than the longest string, the one
// failure of expr_str_repeat that is neither memory nor Break.
bool expr_str_repeat_too_long(const strl_gso* s, double n);

// ---- Case, trimming, reversal -----------------------------------------------------------

strl_gso* expr_strlower(const strl_gso* s);
strl_gso* expr_strupper(const strl_gso* s);
strl_gso* expr_strltrim(const strl_gso* s);
strl_gso* expr_strrtrim(const strl_gso* s);
strl_gso* expr_strtrim(const strl_gso* s);
// Inner runs of blanks become one blank; leading and trailing blanks stay.
strl_gso* expr_stritrim(const strl_gso* s);
strl_gso* expr_strreverse(const strl_gso* s);
strl_gso* expr_str_copy(const strl_gso* s);
// Under the decimal-comma setting a copy with every period made a comma;
// otherwise s itself.
strl_gso* expr_strsubdp(strl_gso* s);

// In place, on NUL-terminated text.
int expr_strlower_ascii(char* s);
int expr_strupper_ascii(char* s);
// Over at most n bytes: the first letter of each run of ASCII letters upper
// case, the rest lower case ("o'NEIL 3rd" becomes "O'Neil 3Rd").
void expr_strproper_ascii(char* s, int64_t n);
void expr_stritrim_cstr(char* s);

// ---- Copies into character buffers -----------------------------------------------------

// At most 2045 bytes and a NUL into dst (2046 bytes).
void expr_str_to_cbuf(char* dst, const strl_gso* s);
// Into size bytes with a NUL: a text cut to size - 1 bytes, a binary value
// up to its first NUL or its first min(size - 1, length) bytes. 1 (nothing
// done) for size 0 or a null pointer, else 0.
int expr_str_to_cbuf_n(const strl_gso* s, char* dst, int size);
// A NUL-terminated view: in place except for a binary value without a NUL,
// which is copied into a new buffer (free() it when *must_free is set).
const char* expr_str_cview(const strl_gso* s, bool* must_free);

// ---- Display copies ---------------------------------------------------------------------

// A new text showing s in at most width positions (limited to 3 ..
// 2147483644): cut, when it does not fit, to a prefix and "..", every NUL
// shown as \0. column_flag 0 counts a NUL as two display columns in column
// mode; byte_mode counts bytes rather than display columns. 1 when memory
// forced a narrower copy or the shared empty value, else 0.
int expr_str_display_trunc(strl_gso** result, const strl_gso* s, int width, int column_flag, int byte_mode);
// Only the length of that copy (the ".." included); 1 when the operand
// length is invalid.
int expr_str_display_trunc_size(const strl_gso* s, int width, int column_flag, int* size, int byte_mode);

// ---- Substrings, search, substitution, words -------------------------------------------

strl_gso* expr_substr(const strl_gso* s, double n1, double n2);
strl_gso* expr_substr_core(const strl_gso* s, int32_t start, int32_t len);
// First and last occurrence of s2 in s1 (1-based; 0 for none).
int32_t expr_strpos(const strl_gso* s1, const strl_gso* s2);
int32_t expr_strrpos(const strl_gso* s1, const strl_gso* s2);
// The first byte of s1 that occurs nowhere in s2 (0 for none).
int32_t expr_indexnot(const strl_gso* s1, const strl_gso* s2);
// Replaces the first n occurrences (missing n: all) of from by to, left
// to right, without overlap; word_mode 1 asks for blanks or the ends of s
// around each occurrence. s itself when nothing is replaced.
strl_gso* expr_subinstr(strl_gso* s, const strl_gso* from, const strl_gso* to, int word_mode, double n);
// The n-th word (from the end for a negative n).
strl_gso* expr_word(const strl_gso* s, double n);
double expr_wordcount(const strl_gso* s);

// In place on a NUL-terminated buffer of at least 34 bytes: a name of at
// most 32 bytes, with "_" before a leading digit when prefix_flag's low
// byte is set, and blanks and punctuation made "_".
void expr_strtoname_core(char* name, int prefix_flag);
// In place on a buffer of at least 160 bytes: the trimmed name, fitted into
// n columns (a missing n leaves it whole).
void expr_abbrev(char* name, double n);
// plural(): s for n = 1 or -1; otherwise by the form (null: s and "s";
// "+x": s and x; "-x": s without its ending x; anything else: the form).
strl_gso* expr_plural(strl_gso* s, strl_gso* form, double n);
// mode 0 s itself, 1 the plural by the form.
strl_gso* expr_plural_core(int mode, strl_gso* s, strl_gso* form);
// The four-character soundex code, in place (a buffer of at least 5 bytes);
// the NARA form lets H and W keep the previous code.
void expr_soundex(char* s);
void expr_soundex_nara(char* s);
void expr_soundex_code(char* s, int nara_flag);
