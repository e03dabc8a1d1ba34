// Helpers shared by the .dta section modules: numbers in a file's byte
// order, markup-safe text and the common message pieces.
#pragma once
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>

#include "fileio/dta/dta.h"

struct dsablobdf;

namespace dta_detail {

// Numbers in a given byte order (1 most significant byte first, 2 least).
inline uint16_t get_u16(const void* p, int bo)
{
    const auto* b = static_cast<const unsigned char*>(p);
    return bo == 1 ? static_cast<uint16_t>(b[0] << 8 | b[1]) : static_cast<uint16_t>(b[1] << 8 | b[0]);
}
inline uint32_t get_u32(const void* p, int bo)
{
    const auto* b = static_cast<const unsigned char*>(p);
    if (bo == 1)
        return static_cast<uint32_t>(b[0]) << 24 | static_cast<uint32_t>(b[1]) << 16 |
               static_cast<uint32_t>(b[2]) << 8 | b[3];
    return static_cast<uint32_t>(b[3]) << 24 | static_cast<uint32_t>(b[2]) << 16 | static_cast<uint32_t>(b[1]) << 8 |
           b[0];
}
inline uint64_t get_u64(const void* p, int bo)
{
    const auto* b = static_cast<const unsigned char*>(p);
    const uint64_t first = get_u32(b, bo), second = get_u32(b + 4, bo);
    return bo == 1 ? (first << 32 | second) : (second << 32 | first);
}
inline int16_t get_i16(const void* p, int bo) { return static_cast<int16_t>(get_u16(p, bo)); }
inline int32_t get_i32(const void* p, int bo) { return static_cast<int32_t>(get_u32(p, bo)); }

// Little-endian (this program writes LSF files only).
inline void put_u16(void* p, uint16_t v)
{
    auto* b = static_cast<unsigned char*>(p);
    b[0] = static_cast<unsigned char>(v);
    b[1] = static_cast<unsigned char>(v >> 8);
}
inline void put_u32(void* p, uint32_t v)
{
    auto* b = static_cast<unsigned char*>(p);
    for (int k = 0; k < 4; ++k) b[k] = static_cast<unsigned char>(v >> (8 * k));
}
inline void put_u64(void* p, uint64_t v)
{
    auto* b = static_cast<unsigned char*>(p);
    for (int k = 0; k < 8; ++k) b[k] = static_cast<unsigned char>(v >> (8 * k));
}

// The text with its braces written as {c -(} and {c )-}, for ovtx markup.
std::string markup_safe(const char* text);

// The first line of most .dta messages: plain text at the error level.
void error_head(const char* line);

// A message of an error head and one {p 4 4 2} paragraph; each piece is
// written as it stands (a piece ends its line with its own newline).
// Returns rc.
int32_t error_paragraph(const char* head, std::initializer_list<std::string> pieces, int32_t rc);

// The message of a refused allocation; returns 909.
int32_t no_memory();

// The opening and closing markers of a section (files of releases from
// 116 have them); the opening routines trace and keep the map entry.
int32_t section_write_open(io_bfile* f, dta_hdr* h, const char* marker, int entry);
int32_t section_write_close(io_bfile* f, const dta_hdr* h, const char* marker);
int32_t section_read_open(io_bfile* f, dta_hdr* h, const char* marker, int entry);
int32_t section_read_close(io_bfile* f, const dta_hdr* h, const char* marker);

// The size of the file behind f (-1 when unknown).
int64_t file_size(io_bfile* f);

// Copies at most n - 1 bytes of a fixed-width field into dst and ends it.
inline void field_to_text(char* dst, const char* field, size_t n)
{
    const size_t len = strnlen(field, n - 1);
    memcpy(dst, field, len);
    dst[len] = 0;
}

// A 32-bit number in the machine's byte order, from unaligned bytes.
inline uint32_t load_u32(const char* p)
{
    uint32_t v;
    memcpy(&v, p, 4);
    return v;
}

// The holder a strL cell of the store points to (null: an empty cell),
// and the cell made empty.
inline dsablobdf* cell_holder(const char* cell)
{
    dsablobdf* holder;
    memcpy(&holder, cell, sizeof holder);
    return holder;
}
inline void cell_clear(char* cell) { memset(cell, 0, sizeof(dsablobdf*)); }

// 16 and 32 bits in the written byte order.
int32_t write_u16(io_bfile* f, uint16_t v);
int32_t write_u32(io_bfile* f, uint32_t v);

// Writes a text into a zero-padded field of width bytes (cut to width - 1).
int32_t write_field(io_bfile* f, const char* text, int width);

// A text for a file of a release before 118: refused when longer than max
// bytes, with a note when it holds bytes beyond ASCII.
int32_t old_text_check(const char* text, int max, const char* what);

}  // namespace dta_detail
