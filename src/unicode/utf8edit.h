// Building and repairing UTF-8 text: cutting to characters, padding and
// abbreviating to display columns, trimming blanks, encoding single
// characters, replacing invalid bytes and resolving escape sequences.
//
// Texts follow the conventions of unicode/utf8text.h (pointer and byte
// length, negative length = up to the first NUL; the same decoding and width
// rules). Results go into the caller's buffer; only u8_fix_invalid allocates.
// Nothing prints or sets a return code: refusals are answered with -1.
#pragma once
#include <cstdint>

// Copies the bytes of the first n characters of the NUL-terminated source,
// taking each character's length from its lead byte alone (below 0x80: 1;
// 80-DF: 2; E0-EF: 3; F0-FF: 4) and never reading past the NUL. n < 0 copies
// the whole source with its NUL; n == 0 writes an empty text. After a copy of
// n > 0 characters no NUL is written: callers hand in a zeroed destination.
// Returns the bytes copied (without the NUL); -1 for NULL arguments.
// For cutting text that is already well-formed.
long u8_copy_chars(char* dst, const char* src, long n);

// Pads the text with blanks to `columns` display columns (in front when
// right_justify is 1, behind otherwise) into dst of `size` bytes; a text
// already as wide or wider is copied unchanged. 0, or -1 when the result with
// its NUL does not fit or for NULL arguments.
int u8_pad_cols(const char* text, long n, int columns, char* dst, long size, int right_justify);

// Shortens the text to `columns` display columns by cutting out its middle
// and putting the separator byte there (the left part keeps at most half the
// columns, the right part the rest but one); a text that fits is copied
// whole. 0, or -1 for columns below 5, a size below 2 or NULL arguments.
int u8_abbrev_cols(const char* text, long n, char* dst, long size, int columns, char separator);

// Offset of the first character that is neither Unicode white space nor a
// blank; stops at an invalid sequence; the length when all is blank; 0 for an
// empty text; -1 for NULL.
long u8_ltrim_offset(const char* text, long n);
// Length left after removing trailing white space and blanks (read
// backwards; stops at an invalid sequence); 0 for an empty or all-blank
// text; -1 for NULL.
long u8_rtrim_length(const char* text, long n);

// Writes the first character of the NUL-terminated text and a NUL into dst
// (4 bytes at least) when it is well-formed and at most 3 bytes long; writes
// U+FFFD instead for NULL text, an invalid sequence or a 4-byte character.
// An empty text gives an empty text when empty_allowed is set, else U+FFFD.
// Returns the bytes written without the NUL (-1 for NULL dst).
int u8_first_char(const char* text, char* dst, int empty_allowed);

// Writes the UTF-8 bytes of a code point (no NUL): 0, or -1 for surrogates,
// negative values, values above U+10FFFF and values that need more bytes than
// `room`.
int u8_encode_char(int32_t cp, char* dst, long room);

// Replacing invalid sequences by the replacement character R, the first
// character of `replacement` as u8_first_char gives it with empty allowed
// (U+FFFD for NULL). Without dst: the size needed, n + (bytes of R - 1) x
// invalid sequences + 1. With dst: copies the text, R for each invalid
// sequence, stopping before the first piece that would leave no room for the
// NUL, then the NUL (when size > 0); returns the bytes written without it.
// -1 for NULL text or a negative size.
long u8_replace_invalid(const char* text, long n, char* dst, long size, const char* replacement);

// The text itself (the same pointer, *out_len set to its length) when it has
// no invalid sequence; otherwise new NUL-terminated memory holding the text
// repaired as by u8_replace_invalid, cut to max_len - 1 bytes when max_len >= 0.
// NULL with *out_len -1 for NULL text or when memory runs out. Release a
// result with u8_free only when it differs from the text passed.
const char* u8_fix_invalid(const char* text, long n, const char* replacement, long* out_len, long max_len);

// Writes the text with its escape sequences resolved (backslash followed by
// u, U, x, octal digits or a letter such as t or n) as UTF-8 and a NUL. The
// text is read up to its NUL; n only serves to refuse an empty text. 0, or -1
// for NULL arguments, n or size below 1, an ill-formed escape or an empty
// result, or a result that does not fit. A size of 1 writes an empty text.
int u8_unescape(const char* text, long n, char* dst, long size);

// Releases memory returned by the Unicode layer (NULL is allowed).
void u8_free(const void* p);
// The same, for UTF-16 buffers.
void u16_free(const void* p);
