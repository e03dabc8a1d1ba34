// Sersets inside other files: one contiguous block at a stream's position.
// The writer writes the current serset as a version-3 block; the reader
// takes versions 1 to 3 and makes what it read a new current serset.
#pragma once
#include <cstdint>

// The stream a block is written to or read from (the `file' command's
// handles, or a buffer). Each returns what the C library's calls would:
// read and write the bytes moved (-1 on error), tell 0 with the position
// or nonzero, seek (to an absolute position) 0 or nonzero.
struct serset_stream {
    void* h = nullptr;
    int64_t (*read)(void* h, void* buf, int64_t n) = nullptr;
    int64_t (*write)(void* h, const void* buf, int64_t n) = nullptr;
    int (*tell)(void* h, int64_t* pos) = nullptr;
    int (*seek)(void* h, int64_t pos) = nullptr;
    // Set by serset_file_write when a write failed; the writer goes on.
    bool write_failed = false;
};

// Writes the current serset: 1 when none is current (nothing written),
// else 0; a failed write sets s.write_failed; 691 (after its message) when
// the serset's own rows could not be read back.
int32_t serset_file_write(serset_stream& s);
// Reads one block and makes it the current serset (the one current before
// is released and stays stored), posting r(N), r(k) and r(id). 0 or a
// return code after its message; a block cut inside its rows leaves no new
// serset behind.
int32_t serset_file_read(serset_stream& s);
// Exactly n bytes: 0, or 691 after the message of a failed or short read.
int32_t serset_read_exact(serset_stream& s, void* buf, int64_t n);
