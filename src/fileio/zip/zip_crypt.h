// The traditional zip encryption (the stream cipher of the original zip
// format, keyed by a password) and the raw entry streams built on it.
//
// The zip library is built here without its own copy of the cipher, so an
// encrypted entry is written and read through the library's raw mode: these
// streams deflate or inflate the data with zlib and run it through the
// cipher, whose 12-byte header ends in a check byte (the high byte of the
// entry's CRC-32, or of its DOS time when the sizes follow the data).
#pragma once
#include <zlib.h>

#include <cstddef>
#include <cstdint>

struct zcrypt_keys {
    uint32_t k[3];
};

constexpr int ZCRYPT_HEADER = 12;

void zcrypt_init(zcrypt_keys* keys, const char* password);
// In place, n bytes.
void zcrypt_encode(zcrypt_keys* keys, unsigned char* buf, size_t n);
void zcrypt_decode(zcrypt_keys* keys, unsigned char* buf, size_t n);
// The header for an entry whose check byte is check: 11 random bytes and
// check, already encoded with keys (which it advances).
void zcrypt_make_header(zcrypt_keys* keys, unsigned char check, unsigned char header[ZCRYPT_HEADER]);
// Decodes the header with keys: whether its last byte is check.
bool zcrypt_check_header(zcrypt_keys* keys, unsigned char header[ZCRYPT_HEADER], unsigned char check);

// Writing one encrypted entry: the caller feeds the plain data, and gets
// back encoded deflate (or stored) output through sink.
struct zcrypt_writer {
    zcrypt_keys keys{};
    z_stream zs{};
    bool deflating = false;
    uint32_t crc = 0;
    uint64_t size = 0;
};
using zcrypt_sink = int (*)(void* arg, const unsigned char* data, size_t n);
// Starts the stream: the header goes to sink at once. level 1 to 9
// deflates, 0 stores. 0, or a negative code.
int zcrypt_writer_start(zcrypt_writer* w, const char* password, unsigned char check, int level, zcrypt_sink sink,
                        void* arg);
// 0, or the sink's (or zlib's) nonzero code.
int zcrypt_writer_put(zcrypt_writer* w, const unsigned char* data, size_t n, zcrypt_sink sink, void* arg);
int zcrypt_writer_finish(zcrypt_writer* w, zcrypt_sink sink, void* arg);
void zcrypt_writer_free(zcrypt_writer* w);

// Reading one encrypted entry from its raw bytes. The caller hands in what
// source delivers; out receives plain data.
struct zcrypt_reader {
    zcrypt_keys keys{};
    z_stream zs{};
    bool inflating = false;
    bool ended = false;
    uint32_t crc = 0;
    uint64_t size = 0;
};
// method 0 (stored) or 8 (deflate); any other gives -1.
int zcrypt_reader_start(zcrypt_reader* r, int method);
void zcrypt_reader_free(zcrypt_reader* r);
