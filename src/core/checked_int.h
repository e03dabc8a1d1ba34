// Strict 32-bit decimal parsing and overflow-checked integer arithmetic,
// for sizes and counts that must not wrap and for integer arguments that
// must be exactly an integer.
#pragma once
#include <cstdint>

// The text as a signed 32-bit decimal integer: blanks, an optional sign,
// digits, blanks and nothing else. 0 with *out set, or 1 (out untouched).
int str_parse_int32(int32_t* out, const char* text);
// 0 with *out = a + b, or 1 when the sum does not fit (out untouched).
int util_add_u64_checked(uint64_t* out, uint64_t a, uint64_t b);
// 0 with *out = a * b, or 1 when the product does not fit (out untouched).
int util_mul_u64_checked(uint64_t* out, uint64_t a, uint64_t b);
// 0 with *out = a + b; 1 when the sum is above the 32-bit range, -1 when
// below it (out untouched).
int util_add_i32_checked(int32_t* out, int32_t a, int32_t b);
