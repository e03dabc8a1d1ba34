// Display widths of UTF-8 text, as the renderer measures lines.
//
// Code points above U+2E7F other than U+FFFD take two columns, all others
// one; each invalid byte sequence counts one.
#pragma once
#include <cstdint>

// Decodes the character at offset i (0 <= i < n): returns the offset after it
// and stores its code point, or -1 for an invalid sequence. An invalid
// sequence is the offending byte with the continuation bytes that directly
// follow it, at most as many as the byte announces; a stray continuation
// byte, FE and FF stand alone. The one decoding rule of the whole program.
long u8_next_general(const unsigned char* p, long n, long i, int32_t* cp);

int u8_display_width(const char* text, long n);
long u8_cols_to_bytes(const char* text, long n, int columns, int nul_counts_2);
int u8_to_cp1252(const char* source, long n, char* destination, int capacity);
