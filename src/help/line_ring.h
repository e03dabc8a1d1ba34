// The Results window's scroll-back: rendered output lines in one
// fixed-size ring. New lines push the oldest out; line numbers keep growing
// and are never reused; any line still held is fetched by its number.
//
// The data area is a chain of records, each an 8-byte slot {length of the
// record before, length of this record} followed by its bytes padded to a
// multiple of 8. After the newest record comes the write slot {length of
// the newest, -1}. A previous-length of -1 marks the oldest record; -2 at
// the start of the area means the record before ends at the wrap slot,
// whose length field is -2.
#pragma once
#include <cstdint>

struct circbufdf {
    uint8_t* begin;   // the data area
    uint8_t* end;     // just past it
    uint8_t* oldest;  // null when empty
    uint8_t* write;   // where the next record's slot goes
    uint8_t* wrap;    // where writing last wrapped to the start
    uint8_t* cached;  // the record last fetched, or null
    int32_t first;    // number of the oldest record
    int32_t next;     // number the next record gets
    int32_t cached_no;
    int32_t alloc_size;  // bytes the ring allocated itself; 0 for the caller's memory
};
static_assert(sizeof(circbufdf) == 64);

constexpr int32_t RING_MIN_SIZE = 1000;

// A ring of size bytes of data area (at least 1000); with mem, the ring
// lives inside those size bytes and does not own them. Null when the
// memory cannot be had or is too small.
circbufdf* view_ring_new(int32_t size, void* mem);
void view_ring_free(circbufdf* r);
// Stores a record; its line number, or 0 when it cannot fit even in an
// empty ring (nothing then changes).
int32_t view_ring_append(circbufdf* r, const void* bytes, int32_t n);
// Replaces the newest record, which keeps its number; an empty ring simply
// appends. The number, or 0 when the record cannot fit.
int32_t view_ring_replace_last(circbufdf* r, const void* bytes, int32_t n);
// The bytes of line k (and its length), or null (length 0) when k is not
// held.
const uint8_t* view_ring_line(circbufdf* r, int32_t k, int32_t* len);
// The record after rec, or null after the newest.
uint8_t* view_ring_next(const circbufdf* r, const uint8_t* rec);
// Drops the oldest records whose slots lie in [lo, hi).
void view_ring_evict(circbufdf* r, const uint8_t* lo, const uint8_t* hi);
