// File checksums as the POSIX cksum utility computes them, and the .sum
// files that carry one beside a published file.
//
// A .sum file is one text line "version length checksum". The file-copy
// layer verifies a fetched file against the .sum published beside its
// source with checksum_verify.
#pragma once
#include <cstddef>
#include <cstdint>

struct checksum_result {
    uint32_t version = 1;
    uint32_t checksum = 0;
    // The byte count; the CRC takes the whole of it, and the .sum line
    // writes it in full, so files past 4 GiB give what cksum gives.
    uint64_t length = 0;
};

// The CRC of a block, continuing from register crc (0 at the start).
uint32_t checksum_update(uint32_t crc, const unsigned char* data, size_t n);
// Feeds the length (least significant byte first, until what is left is 0)
// and complements the register.
uint32_t checksum_finish(uint32_t crc, uint64_t length);

// 0, 1 when the file cannot be opened, 2 on a read error, 3 after a Break
// while the open or a read waited (a FIFO without a writer, or whose writer
// writes nothing) or while an endless stream was read, 4 for a folder.
int checksum_file(const char* path, checksum_result* out);
// The same over an open descriptor, read to its end: 0, 2 on a read error
// or 3 after a Break.
int checksum_fd(int fd, checksum_result* out);
// 0, 1 when the file cannot be opened, 2 when it holds 100 bytes or more,
// 3 when it does not begin with three unsigned numbers, 4 after a Break
// while the open or a read waited.
int checksum_read_sum(const char* path, checksum_result* out);
// Writes "version length checksum\n" to path through a temporary file
// renamed at the end; an existing file is replaced only with replace. 0 or
// the file layer's code (its message printed).
int32_t checksum_write_sum(const char* path, const checksum_result& r, int replace);
// Compares a fetched local copy with the .sum file published beside its
// source: 0, 639, 616 or 692 (its message printed with report), or 1 after
// a Break while the .sum was read.
int32_t checksum_verify(const char* source, const char* local_copy, int report);
