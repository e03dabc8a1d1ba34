// Plain string helpers used throughout the engine: bounded copies and
// appends with return codes, blank trimming, tilde expansion of paths,
// byte-order reversal and overflow-checked integer helpers. All work on
// bytes (UTF-8 is not interpreted) and stand on the C library alone.
#pragma once
#include <cstddef>
#include <cstdint>

// ---- Bounded copies and appends -------------------------------------------

// Copies at most size-1 bytes and always terminates; returns dst.
char* str_lcopy(char* dst, const char* src, size_t size);
// The same copy; returns the first byte of src that was not copied (0 when
// all of src fit), so a nonzero result means that src was cut.
char str_lcopy_cut(char* dst, const char* src, size_t size);
// Appends c at pos and terminates: 0, or 1000 (nothing written) when
// pos + 1 >= size.
int str_buf_putc(char* buf, size_t size, size_t* pos, char c);
// Appends text, optionally inside "(" ")" and/or double quotes (the quotes
// inside the parentheses); an empty text appends nothing. 1000 as soon as a
// piece does not fit with its terminator, keeping what was appended so far.
int str_buf_puts(char* buf, size_t size, size_t* pos, const char* text, int parens, int quotes);

// One process-wide sink over a caller's buffer (the line reader collects
// typed characters in it).
void util_sink_init(char* buf, size_t size);
// Stores c when there is room; advances only when c is not NUL.
void util_sink_putc(int c);
// Stores c and advances when there is room; returns the length.
size_t util_sink_add(int c);

// ---- Blanks -----------------------------------------------------------------

const char* str_skip_blanks(const char* text);  // past leading " "
const char* str_skip_at(const char* text);      // past leading "@"
// Removes leading and trailing blanks (" " only) in place; returns the text.
char* str_trim(char* text);
// The same for white space: blank, tab, line feed and carriage return.
char* str_trim_ws(char* text);

// ---- Paths ----------------------------------------------------------------------

// The bytes of a buffer that holds a path, a file name or one of the
// engine's texts (a font face, a c() text, a window's target), terminator
// included: such a text keeps at most 5,286 bytes. c(filenamelen) reports it.
constexpr int PATH_MAX_ORVEL = 5287;

// Expands a leading "~" (HOME, or the password database's entry of the
// current user when HOME is unset) or "~user" (that user's home directory;
// unchanged when unknown) in place; the rest of the path from its first "/"
// follows. With drop_dot, one trailing "." of the result is removed.
// 0, or 198 when the expanded path would not fit in size bytes: the path is
// then left exactly as it was (the dot included).
int util_expand_tilde_n(char* path, size_t size, int drop_dot);
// The same on a buffer of PATH_MAX_ORVEL bytes.
int util_expand_tilde(char* path, int drop_dot);

// ---- Numbers and bytes ----------------------------------------------------------

// Reverses the order of n bytes in place (n at most 88).
void util_swap_bytes(void* p, size_t n);
// a + b, or -2,147,483,648 below and 2,147,483,621 above the 32-bit range.
int32_t util_add_int_sat(int32_t a, int32_t b);
// Blanks, an optional sign, digits, blanks; the value within
// -2,147,483,647 .. 2,147,483,620 (what the long storage type holds).
// 0 and the value, or 1.
int str_parse_long_value(int32_t* out, const char* text);
