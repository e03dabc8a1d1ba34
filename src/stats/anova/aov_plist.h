// Packed record lists (the term lists of the analysis-of-variance model
// records are one), with the unaligned accessors of their fields.
//
// A packed record list is a byte buffer of variable-length records, each at
// any byte position: an int32 length (also the offset to the next record),
// the int16 key at bytes 8 and 9, then the owner's fields; the list ends
// with a zero length word. Multi-byte fields go through the unaligned
// accessors below.
#pragma once
#include <cstddef>
#include <cstdint>

// The offset of the record after the one at offset (-1: the first, at 0),
// or -1 when that position holds the terminating word.
int64_t util_plist_next(const void* list, int64_t offset);
// Sum of the record lengths plus 4 for the terminating word.
int64_t util_plist_size(const void* list);
// The offset of the first record whose key is key, or -1.
int64_t util_plist_find(const void* list, int16_t key);

int16_t util_read_i16(const void* p);
// Stores the low 16 bits of value.
void util_write_i16(void* p, int32_t value);
int32_t util_read_i32(const void* p);
void util_write_i32(void* p, int32_t value);
void util_memcpy(void* dst, const void* src, size_t n);
