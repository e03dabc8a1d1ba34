/*
 * Computes a CRC and byte count over a file or descriptor, reads and writes the one-line .sum text
 * that holds them, and checks a local copy against such a line. The register starts at 0, passes
 * through checksum_update block by block in stream order, and is closed once by checksum_finish
 * with the total length. checksum_verify leaves the search for a .sum to ck_verify, which hashes
 * the local copy only after a .sum has parsed. The small codes of the reading functions differ in
 * meaning between them, so ck_verify translates them into the 6xx codes.
 */
#include "data/checksum.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/errors.h"
#include "core/events.h"
#include "core/file_door.h"
#include "core/file_stage.h"
#include "core/files.h"
#include "core/io_full.h"
#include "core/strutil.h"

namespace {

// The non-reflected CRC-32 of polynomial 0x04C11DB7 in eight ck_tables, so the
// main loop takes eight bytes per ck_step (slicing by eight).
struct ck_crc_tables {
    // t[k][b] is what byte b adds to the register once k more zero bytes have followed it; t[0] is
    // the plain one-byte table.
    uint32_t t[8][256];
    ck_crc_tables()
    {
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i << 24;
            // For i = 1, seven shifts bring the bit to 0x80000000 and the eighth pushes it out,
            // leaving 0x04C11DB7 as t[0][1].
            for (int k = 0; k < 8; ++k) c = (c & 0x80000000u) ? (c << 1) ^ 0x04C11DB7u : c << 1;
            t[0][i] = c;
        }
        // k must rise in the outer loop, since each table is made from the finished one before it.
        for (int k = 1; k < 8; ++k)
            for (uint32_t i = 0; i < 256; ++i) t[k][i] = (t[k - 1][i] << 8) ^ t[0][t[k - 1][i] >> 24];
    }
};
const ck_crc_tables ck_tables;

inline uint32_t ck_step(uint32_t crc, unsigned char b) { return (crc << 8) ^ ck_tables.t[0][(crc >> 24) ^ b]; }

constexpr size_t ck_BLOCK = 16384;

}  // namespace

uint32_t checksum_update(uint32_t crc, const unsigned char* p, size_t n)
{
    const auto& t = ck_tables.t;
    while (n >= 8) {
        // Assembling the word by shifts gives the same value on any byte order and needs no
        // alignment of p.
        const uint32_t hi = crc ^ (static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
                                   static_cast<uint32_t>(p[2]) << 8 | p[3]);
        // The first byte has seven others after it and so uses t[7]; the last has none and uses
        // t[0].
        crc = t[7][hi >> 24] ^ t[6][(hi >> 16) & 0xFF] ^ t[5][(hi >> 8) & 0xFF] ^ t[4][hi & 0xFF] ^ t[3][p[4]] ^
              t[2][p[5]] ^ t[1][p[6]] ^ t[0][p[7]];
        p += 8;
        n -= 8;
    }
    while (n--) crc = ck_step(crc, *p++);
    return crc;
}

uint32_t checksum_finish(uint32_t crc, uint64_t length)
{
    // A length of 300 (0x012C) feeds 0x2C, then 0x01. A length of 0 feeds nothing, so empty input
    // gives 4294967295.
    for (; length; length >>= 8) crc = ck_step(crc, static_cast<unsigned char>(length & 0xFF));
    return ~crc;
}

int checksum_file(const char* path, checksum_result* out)
{
    // Opening a FIFO waits for its writer, until a Break.
    const int fd = file_open_breakable(path, O_RDONLY);
    if (fd < 0) return errno == EINTR ? 3 : 1;
    struct stat st;
    // A read-only open of a folder succeeds on POSIX systems, so folders have to be told apart
    // here, before the first read.
    if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        close(fd);
        return 4;
    }
    const int rc = checksum_fd(fd, out);
    close(fd);
    return rc;
}

int checksum_fd(int fd, checksum_result* out)
{
    unsigned char buf[ck_BLOCK];
    uint32_t crc = 0;
    uint64_t len = 0;
    for (;;) {
        const int64_t n = io_read_some(fd, buf, sizeof buf);
        if (n < 0) return errno == EINTR ? 3 : 2;
        if (n == 0) break;
        crc = checksum_update(crc, buf, static_cast<size_t>(n));
        len += static_cast<uint64_t>(n);
    }
    // The result is filled only at the end of input; after an error or a Break the caller's struct
    // is unchanged.
    out->version = 1;
    out->length = len;
    out->checksum = checksum_finish(crc, len);
    return 0;
}

int checksum_read_sum(const char* path, checksum_result* out)
{
    // A .sum beside a URL is fetched, quietly and unchecked itself.
    int fd;
    if (file_is_url(path)) {
        char name[PATH_MAX_ORVEL];
        str_lcopy(name, path, sizeof name);
        fd = file_open(name, FO_READ | FO_QUIET | FO_NOCHECKSUM, nullptr);
    } else {
        fd = file_open_breakable(path, O_RDONLY);
    }
    // A .sum that is a FIFO no one writes, or one that moves nothing, waits
    // where a Break ends it (4).
    if (fd < 0) return errno == EINTR && break_flag ? 4 : 1;
    char buf[101];
    size_t got = 0;
    for (;;) {
        // The request shrinks with the space left, keeping one byte for the NUL. The loop ends at
        // 100 bytes, before a request of size 0 could pass for the end of the file.
        const int64_t n = io_read_some(fd, buf + got, static_cast<int64_t>(sizeof buf - 1 - got));
        if (n < 0 && errno == EINTR) {
            if (break_flag) {
                file_close(fd);
                return 4;
            }
            continue;
        }
        if (n <= 0) break;
        got += static_cast<size_t>(n);
        if (got >= 100) break;
    }
    file_close(fd);
    if (got >= 100) return 2;
    buf[got] = 0;
    // Three unsigned decimal numbers separated by white space.
    uint64_t v[3];
    const char* p = buf;
    for (uint64_t& x : v) {
        while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r') ++p;
        if (*p < '0' || *p > '9') return 3;
        x = 0;
        for (; *p >= '0' && *p <= '9'; ++p) {
            // Checked before multiplying, so x cannot wrap: 1844674407370955160 may still take a
            // digit, which makes 18446744073709551609 the largest number accepted.
            if (x > (UINT64_MAX - 9) / 10) return 3;
            x = x * 10 + static_cast<uint64_t>(*p - '0');
        }
    }
    if (v[0] > UINT32_MAX || v[2] > UINT32_MAX) return 3;
    out->version = static_cast<uint32_t>(v[0]);
    out->length = v[1];
    out->checksum = static_cast<uint32_t>(v[2]);
    return 0;
}

int32_t checksum_write_sum(const char* path, const checksum_result& r, int replace)
{
    int32_t rc = 0;
    io_bfile* f = io_bf_open(path, FO_WRITE | (replace ? static_cast<uint32_t>(FO_REPLACE) : 0u), IO_BUFSIZE_UNIT, 1, &rc);
    if (!f) return rc;
    char line[80];
    const int n = snprintf(line, sizeof line, "%u %" PRIu64 " %u\n", r.version, r.length, r.checksum);
    io_bf_write(f, line, n);
    return io_bf_close(f);
}

namespace {

// Checks the local copy against a .sum file that was read.
int32_t ck_compare(const checksum_result& sum, const char* local_copy)
{
    checksum_result got;
    if (checksum_file(local_copy, &got)) return 639;
    // Only version 1 is compared; with another version a readable copy passes.
    if (sum.version == 1 && (sum.length != got.length || sum.checksum != got.checksum)) return 639;
    return 0;
}

// For dir/auto.dta this tries dir/auto.dta.sum, then dir/auto.sum. Only a .sum that cannot be
// opened (1) leads to the second name; one that opens but is malformed settles the result.
int32_t ck_verify(const char* source, const char* local_copy, std::string* failed_path)
{
    const std::string src = source;
    const size_t slash = src.find_last_of('/');
    const std::string dir = slash == std::string::npos ? "" : src.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? src : src.substr(slash + 1);

    checksum_result sum;
    std::string name = dir + base + ".sum";
    int r = checksum_read_sum(name.c_str(), &sum);
    if (r == 4) return 1;
    if (r == 1) {
        const size_t dot = base.find_last_of('.');
        std::string stem = base;
        if (dot != std::string::npos && dot > 0) {
            // Dropping the extension of x.sum and adding .sum again would name the file itself, so
            // it would be checked against its own text.
            if (base.substr(dot) == ".sum") return 0;
            stem = base.substr(0, dot);
        }
        name = dir + stem + ".sum";
        r = checksum_read_sum(name.c_str(), &sum);
        if (r == 4) return 1;
        // Neither name could be opened, so there is nothing to compare with and the copy is
        // accepted.
        if (r == 1) return 0;
    }
    if (r == 0) return ck_compare(sum, local_copy);
    if (r == 2) {
        *failed_path = name;
        return 692;
    }
    return 616;
}

}  // namespace

int32_t checksum_verify(const char* source, const char* local_copy, int report)
{
    std::string failed;
    const int32_t rc = ck_verify(source, local_copy, &failed);
    // A Break (1) is passed on without a message, even with report.
    if (!rc || !report || rc == 1) return rc;
    if (rc == 692) return file_error(692, failed.c_str());
    return err_rc(rc);
}
