// Value files: one Trelm value written to an open descriptor as a graph of
// object records, and read back with the same sharing (two pointers to one
// matrix stay two pointers to one matrix; cycles stay cycles). Format 1 is
// written (format 0 when developer flag 2 is set); both are read.
#pragma once
#include <cstdint>

struct tl_matrix;

// Result codes of the writer and reader.
enum : int32_t {
    TL_VS_OK = 0,
    TL_VS_BUSY = 1,       // a write or read was already in progress
    TL_VS_TYPE = 2,       // a kind that cannot be stored, or a definition that does not fit
    TL_VS_SHORT = 3,      // short write or read
    TL_VS_MEMORY = 4,
    TL_VS_FORMAT = 5,     // file format error
    TL_VS_REF = 6,        // reference to an unknown object number
    TL_VS_FUNCTION = 7,   // the value is a function
    TL_VS_EOF = 8,        // end of file before the header
    TL_VS_SIZE = 9,       // sizes too large
    TL_VS_VIEW = 10,      // refreshing a view failed
    TL_VS_NAME = 11,      // a name too long for format 0
    TL_VS_NEWER = 12,     // a record version newer than this release reads
};

constexpr int32_t TL_VS_NAME_MAX = 128;  // name bytes kept on reading

// value: a Trelm value (or function object, which gives 7).
int32_t tl_value_write(int fd, const void* value);
// *out: the value read (count 0, more when it is part of a cycle) or NULL.
// name: NULL, or TL_VS_NAME_MAX + 1 bytes for the record's name.
int32_t tl_value_read(int fd, tl_matrix** out, char* name, int strict);
