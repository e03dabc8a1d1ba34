// The sink of an output stream that keeps the last rendered line.
#pragma once
#include <cstdint>

// For operation 1 it copies the record (its length in bytes is its first
// 16-bit word, that word included) to dst, which holds at least
// UTIL_RECORD_MAX bytes; every other operation is ignored. Always 0.
constexpr int UTIL_RECORD_MAX = 3216;
int32_t util_copy_rendered_record(void* dst, const uint8_t* record, int op);
