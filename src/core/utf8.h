// Display widths of UTF-8 text, as the renderer measures lines.
//
// Code points above U+2E7F other than U+FFFD take two columns, all others
// one; each invalid byte sequence counts one.
#pragma once

int u8_display_width(const char* text, long n);
long u8_cols_to_bytes(const char* text, long n, int columns, int nul_counts_2);
int u8_to_cp1252(const char* source, long n, char* destination, int capacity);
