// UTF-16 text without a byte-order mark, told from the zero bytes of its
// first line: a line of Latin letters, digits, quotes and delimiters has a
// zero byte in every code unit, the second of each in little-endian order
// and the first in big-endian; text in an 8-bit encoding or UTF-8 has
// none, or only here and there.
#pragma once
#include <cstddef>

enum io_utf16_order : int { IO_NOT_UTF16 = 0, IO_UTF16LE = 1, IO_UTF16BE = 2 };

// The order the first line of head[0..n) shows (up to its first line feed
// in either order, or all of head): two or more code units, at least three
// quarters of them with a zero byte on one side and few on the other.
io_utf16_order io_utf16_by_zeros(const unsigned char* head, size_t n);
// The encoding's name for an order ("UTF-16LE", "UTF-16BE"; "" for none).
const char* io_utf16_name(io_utf16_order order);
