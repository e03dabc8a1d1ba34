// Measuring and walking UTF-8 text: characters, display columns and byte
// positions, by one decoding rule and one width rule for the whole program.
//
// A text is a pointer and a byte length; a negative length means the text
// ends at its first NUL byte. Nothing here reads past the length, allocates,
// prints or sets a return code: refusals are answered with -1.
//
// Decoding rule. A byte 00-7F is one character. A lead byte with its
// continuation bytes (80-BF) is one character when it forms well-formed
// UTF-8 (C2-DF plus 1, E0-EF plus 2, F0-F4 plus 3; no overlong forms, no
// surrogates, nothing above U+10FFFF; non-characters such as U+FFFE are
// well-formed). Otherwise the offending byte and the continuation bytes that
// directly follow it, at most as many as the byte announces (1 for C0-DF, 2
// for E0-EF, 3 for F0-F7, 4 for F8-FB, 5 for FC-FD), are one invalid
// sequence; a stray continuation byte and the bytes FE and FF stand alone.
// An invalid sequence counts as one character and one column.
//
// Width rule. Code points from U+2E80 up take two columns, except U+FFFD;
// every other code point takes one. With the NUL-counts-2 flag set, U+0000
// takes two as well.
//
// The engine core measures output with u8_display_width and
// u8_cols_to_bytes (core/utf8.h, included here), which follow the same rules.
#pragma once
#include <cstdint>

#include "core/utf8.h"

// ---- The decoding step ------------------------------------------------------
// Inline so that the width and position walks, which run over every string
// shown, decode the common two- and three-byte forms without a call.

// Continuation bytes announced by a byte (0 for ASCII, 80-BF, FE and FF).
inline int u8_trail_count(unsigned char b)
{
    if (b < 0xC0) return 0;
    if (b < 0xE0) return 1;
    if (b < 0xF0) return 2;
    if (b < 0xF8) return 3;
    if (b < 0xFC) return 4;
    return b < 0xFE ? 5 : 0;
}

inline bool u8_is_trail(unsigned char b) { return (b & 0xC0) == 0x80; }

// u8_next_general (core/utf8.h) is the general decoder behind u8_next (any
// sequence; same results).

// Decodes the character at offset i (0 <= i < n): returns the offset just
// after it and stores its code point, or -1 for an invalid sequence.
inline long u8_next(const unsigned char* p, long n, long i, int32_t* cp)
{
    const unsigned char b = p[i];
    if (b < 0x80) {
        *cp = b;
        return i + 1;
    }
    if (b >= 0xC2 && b <= 0xDF && i + 1 < n && u8_is_trail(p[i + 1])) {
        *cp = ((b & 0x1F) << 6) | (p[i + 1] & 0x3F);
        return i + 2;
    }
    // E1-EC give U+1000-U+CFFF: never overlong, never a surrogate.
    if (b >= 0xE1 && b <= 0xEC && i + 2 < n && u8_is_trail(p[i + 1]) && u8_is_trail(p[i + 2])) {
        *cp = ((b & 0x0F) << 12) | ((p[i + 1] & 0x3F) << 6) | (p[i + 2] & 0x3F);
        return i + 3;
    }
    return u8_next_general(p, n, i, cp);
}

// Decodes the character that ends just before offset i (0 < i), reading
// backwards: returns the offset at which it starts and stores its code point,
// or -1 for an invalid sequence.
long u8_prev(const unsigned char* p, long i, int32_t* cp);

// Columns of a decoded code point (-1 for an invalid sequence).
inline int u8_cp_cols(int32_t cp, int nul_counts_2)
{
    if (cp >= 0x2E80) return cp == 0xFFFD ? 1 : 2;
    return cp == 0 && nul_counts_2 ? 2 : 1;
}

// ---- Measuring and decoding -------------------------------------------------

// Number of well-formed characters; the number of invalid sequences goes to
// *invalid (may be NULL). -1 for NULL text.
long u8_count_valid(const char* text, long n, long* invalid);
// Number of characters (well-formed plus invalid sequences); -1 for NULL.
long u8_strlen(const char* text, long n);
// 1 when every byte is below 0x80 (an empty text too), 0 otherwise, -1 for NULL.
int u8_is_ascii(const char* text, long n);
// Display columns with the NUL-counts-2 flag; 0 for NULL or an empty text.
int u8_display_width_ex(const char* text, long n, int nul_counts_2);
// Decodes the first character: 0 with its code point and byte count; for an
// invalid sequence -1 with code point -1 and byte count 1; for NULL -1 with
// byte count 0. An empty text decodes its terminating NUL (0, 1 byte).
int u8_decode_char(const char* text, long n, int32_t* cp, int* bytes);
// Byte count of the first character (an invalid sequence: the bytes it
// takes); *invalid is 0 for a well-formed character, else 1. 0 for an empty
// text and -1 for NULL (both with *invalid 1).
int u8_char_len(const char* text, long n, int* invalid);
// Code point of the character with 0-based index k; 65533 for an invalid
// sequence; -1 for NULL, k < 0 or k beyond the last character.
int32_t u8_char_at(const char* text, long n, long k);
// 0 with the byte count and columns of the first character; -1 for NULL or
// an empty text.
int u8_first_char_info(const char* text, long n, int* bytes, int* cols);
// Decodes the last character backwards: 0 with its code point (-1 for an
// invalid sequence) and byte count; -1 for NULL or an empty text.
int u8_last_char(const char* text, long n, int32_t* cp, int* bytes);

// ---- Byte positions ---------------------------------------------------------

// Offset at which the character with 0-based index k begins; the length when
// the text has k characters or fewer; -1 for k < 0 or NULL.
long u8_char_offset(const char* text, long n, long k);
// First byte of the character holding byte pos: for a continuation byte, the
// nearest lead byte at most 5 bytes back whose announced length reaches pos,
// else pos itself. -1 when pos is negative or not below the length.
long u8_char_start(const char* text, long pos, long n);
// Last byte of the character holding pos (an invalid sequence: its first
// byte); -1 out of range.
long u8_char_end(const char* text, long pos, long n);
// Last byte of the last complete character ending at or before pos: pos when
// it is the last byte of its character, else the byte before that
// character's start. -1 when there is none or pos < 0; length - 1 for a pos
// at or past the end.
long u8_prev_char_end(const char* text, long pos, long n);

// ---- Columns ----------------------------------------------------------------
// The running width "reaches" a target when it becomes at least the target.
// u8_cols_to_bytes (core/utf8.h): byte length of the longest leading part at
// most that many columns wide (a wide character that would cross the limit is
// left out); 0 for columns <= 0.

// u8_cols_to_bytes with the flag off; -1 for columns <= 0.
long u8_prefix_for_cols(const char* text, long n, int columns);
// u8_cols_to_bytes with the flag; -1 for columns <= 0.
long u8_prefix_for_cols_ex(const char* text, long n, int columns, int nul_counts_2);
// Offset at which the rightmost part at most `columns` wide begins; 0 when the
// whole text fits; -1 for columns <= 0. A wide character straddling the cut
// stays in the left part.
long u8_rcol_offset(const char* text, long n, int columns, int nul_counts_2);
// Last byte of the character at which the width reaches the columns; the
// length when the text is narrower; -1 for columns <= 0.
long u8_col_end_offset(const char* text, long n, int columns, int nul_counts_2);
// Start of the character at which the width reaches the columns; the length
// when the text is narrower; -1 for columns <= 0.
long u8_col_start_offset(const char* text, long n, int columns, int nul_counts_2);
// Characters up to and including the one at which the width of the
// NUL-terminated text reaches the columns; -1 when the text is narrower or
// columns <= 0.
long u8_chars_for_cols(const char* text, int columns);
