// Helpers of the random-number state texts.
#pragma once
#include <cstddef>
#include <cstdint>

// The polynomial hash (h = 31 h + byte, unsigned 32-bit) modulo 20009.
int32_t syn_str_hash(const void* bytes, size_t length);
// Decodes 2n lower-case hexadecimal digits into n bytes, then reverses them
// so that the text reads most significant byte first. Other characters
// give the half-byte 255 (a garbage byte).
void syn_hex_decode(void* dst, const char* hex, size_t n);
