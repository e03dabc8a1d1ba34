// Names made from arbitrary UTF-8 text, and the character-class tests
// (Unicode properties from ICU) that decide what a name may hold.
//
// Texts follow the conventions of unicode/utf8text.h. Nothing prints or sets
// a return code: refusals are answered with -1.
#pragma once
#include <cstdint>

// Keeps the letters, decimal digits and underscores of the text in dst
// (cleared first; at most size - 1 bytes and a NUL). Invalid sequences are
// skipped; leading digits and white space are skipped until something is
// kept; a letter or digit that no longer fits ends the walk; everything else
// is dropped. 0 when at least one byte was kept, -1 otherwise or for NULL
// arguments or size below 1.
int u8_name_chars(const char* text, long n, char* dst, long size);

// Writes a name made from the NUL-terminated text: every character that is
// not a letter or digit, is white space or a blank, whose first byte occurs
// in `extra`, or that is an invalid sequence becomes an underscore; other
// characters are copied whole while they fit in size - 1 bytes. With
// digit_prefix set, a text that starts with an ASCII digit gets an
// underscore in front. At most max_chars characters are written (the prefix
// counts). 0, or -1 for NULL arguments, size <= 0 or an empty text.
int u8_to_name(const char* text, const char* extra, char* dst, long size, int digit_prefix, long max_chars);

// 1 when the first character is a letter (digit: a decimal digit), 0 when it
// is not or the text is empty, -1 for NULL or an invalid first sequence.
int u8_first_is_alpha(const char* text, long n);
int u8_first_is_digit(const char* text, long n);

// Unicode letter-or-decimal-digit, letter, decimal digit and printable tests
// of a code point: 1 or 0.
int u8_cp_is_alnum(int32_t cp);
int u8_cp_is_alpha(int32_t cp);
int u8_cp_is_digit(int32_t cp);
int u8_cp_is_print(int32_t cp);
