// Showing UTF-8 text safely: hexadecimal escapes of characters and the
// display forms that make invisible characters and invalid bytes visible.
//
// Display form of one character:
//   invalid sequence          each of its bytes as \xhh            kind 2
//   graphic character or " "  its own bytes                        kind 0
//   any other code point      \u followed by lowercase hex, no pad kind 1
// Kind 0 takes the columns of the width rule (unicode/utf8text.h); the
// escaped forms take one column per byte of the form.
//
// Texts follow the conventions of unicode/utf8text.h. Nothing prints or sets
// a return code: refusals are answered with -1.
#pragma once

// Writes characters first .. first + min(count, N - first + 1) - 1 (1-based;
// N characters in the text) as "\uXXXX" below U+10000, "\UXXXXXXXX" above and
// "\ufffd" for invalid sequences (lowercase hex). dst is cleared first. 0, or
// -1 for NULL arguments, first below 1 or beyond the last character, a
// negative count, or when the characters written x 10 is not below size.
int u8_to_hex_escapes(const char* text, long n, long first, char* dst, long size, long count);

// The display form of the character at byte pos into dst and a NUL. *next
// (pos plus the character's bytes), *cols and *kind are set before the room
// is checked, so a caller can step with them either way. 0 when written, the
// size needed (with the NUL) when the form does not fit, -1 for NULL
// arguments or pos outside the text.
int u8_char_display(const char* text, long pos, long n, char* dst, long size, long* next, int* cols, int* kind);

// Total columns of the display forms of all characters; -1 for NULL.
long u8_escaped_width(const char* text, long n);

// Writes the display forms of the characters from the start, for as long as
// each form fits in the rest of size - 1 bytes and its columns in the rest of
// `columns`, then a NUL. 0, or -1 for NULL arguments, size below 2 or
// negative columns.
int u8_display_escaped(const char* text, long n, char* dst, long size, int columns);
