// The Viewer's store of rendered lines: a temporary file of length-prefixed
// records, numbered from 1, with a small header in memory and a one-record
// buffer, so that very long texts are not kept in memory.
//
// File layout: a sentinel {-1, 0} at offset 0, then per line a header of
// two native 32-bit integers {length of the previous record, length of
// this one} and the bytes, unpadded.
#pragma once
#include <cstdint>

#include "core/strutil.h"

struct infbufdf {
    int64_t end;         // offset of the header slot after the last record
    int64_t cached_off;  // header of the record last read; 0 none
    int32_t fd;          // -1 while closed
    uint8_t* buf;        // the record buffer (capacity bytes)
    int32_t next;        // number of the next line appended; 1 when empty
    int32_t cached_no;
    int32_t capacity;    // the largest record accepted
    int32_t last_len;    // length of the last record
    int64_t file_id;     // names the temporary file
    uint64_t dev, ino;   // the file created, so that a reopen finds that one
    // The header offsets of lines VIEW_LF_MARK, 2 x VIEW_LF_MARK, ...: a line
    // anywhere in a long page is found from the nearest mark, not by
    // walking from the ends (malloc'ed; marks_len in use).
    int64_t* marks;
    int32_t marks_len, marks_cap;
    char path[PATH_MAX_ORVEL];
};
constexpr int32_t VIEW_LF_MARK = 1024;

// A store taking records of at most capacity bytes (at least 2), with a new
// temporary file created exclusively (mode 0600, a name no file has);
// null when memory or the file cannot be had.
infbufdf* view_lf_new(int32_t capacity);
// Closes and removes the file and frees the store; null is accepted.
void view_lf_free(infbufdf* b);
// Closes the file, keeping the store; reopen opens it again (1 on
// failure, also when the name no longer leads to the file created).
void view_lf_close(infbufdf* b);
int view_lf_reopen(infbufdf* b);
// Empties the store on a fresh file; 1 on failure.
int view_lf_reset(infbufdf* b);
// Appends a record; its line number, or 0 when it is longer than the
// capacity or cannot be written.
int32_t view_lf_append(infbufdf* b, const void* bytes, int32_t len);
// Replaces the last record, which keeps its number (an empty store
// appends).
int32_t view_lf_replace_last(infbufdf* b, const void* bytes, int32_t len);
// The buffer holding line n (its length in *len), or null outside 1 to
// next - 1. A read error gives an empty record.
const uint8_t* view_lf_get(infbufdf* b, int32_t n, int32_t* len);

// Hands lines from to to (clipped to the stored ones), in order, to each
// until it returns non-zero, reading the file in large blocks so that a
// pass over a long page costs few reads. each's value, 0, or -1 on a read
// error or a damaged record. The record is valid only during the call.
using view_lf_visit = int32_t (*)(void* user, int32_t n, const uint8_t* record, int32_t len);
int32_t view_lf_each(infbufdf* b, int32_t from, int32_t to, view_lf_visit each, void* user);

// The position of the first occurrence in subject of the first character of
// set (in the set's order) that occurs at all; -1 when none does or the set
// is empty.
int32_t str_index_any(const char* subject, const char* set);
