// Small conversions and the record sink that other subsystems share.
#pragma once
#include <cstdint>

// Rounds x to the nearest integer (floor(x + 0.5)); when the result lies
// within plus or minus 9007199254740990 it goes to *out and the result is
// false. Otherwise (missing values included) *out is left alone: true.
bool util_round_to_long(int64_t* out, double x);
// Stores n as a double in *out and returns it.
double util_int_to_dbl(double* out, int n);

// The sink of an output stream that keeps the last rendered line: for
// operation 1 it copies the record (its length in bytes is its first
// 16-bit word, that word included) to dst, which holds at least
// UTIL_RECORD_MAX bytes; every other operation is ignored. Always 0.
constexpr int UTIL_RECORD_MAX = 3216;
int32_t util_copy_rendered_record(void* dst, const uint8_t* record, int op);
