// Small routines the matrix language keeps for other parts of the engine:
// packed record lists, the move of the estimation-sample variable to the
// end of the dataset, the tricube weight of the lowess smoother and the
// name check of label languages.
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
int32_t util_read_i32(const void* p);
void util_write_i32(void* p, int32_t value);
void util_memcpy(void* dst, const void* src, size_t n);

// Moves the hidden estimation-sample variable "(e)" to the end of the
// dataset (views follow it) and returns the number of the other variables;
// without it, the number of variables.
int32_t ds_esample_last();

// The tricube kernel weight: . for a missing u, 0.864197530864197 x
// (1 - |u|^3)^3 inside (-1, 1), 0 elsewhere.
double stat_tricube(double u);

// 0 for a valid name of at most 24 characters; otherwise 198, after the
// invalid-name message when report is set.
int32_t dm_lang_name_check(const char* name, int report);
