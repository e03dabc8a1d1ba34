#include "core/io_full.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

uint64_t io_write_epoch = 0;

namespace {

// Moves n bytes through calls of at most chunk bytes each.
template <class Op>
int64_t transfer_full(int fd, char* p, int64_t n, int64_t chunk, Op op)
{
    if (n <= 0) return 0;
    int64_t done = 0;
    while (done < n) {
        const size_t piece = static_cast<size_t>(std::min(n - done, chunk));
        const ssize_t r = op(fd, p + done, piece);
        if (r < 0) {
            if (errno == EINTR) continue;
            return r;
        }
        if (r == 0) break;
        done += r;
    }
    return done;
}

ssize_t sys_read(int fd, char* p, size_t n) { return read(fd, p, n); }
ssize_t sys_write(int fd, char* p, size_t n) { return write(fd, p, n); }

}  // namespace

int64_t io_read_full64(int fd, void* buf, int64_t n)
{
    return transfer_full(fd, static_cast<char*>(buf), n, IO_CHUNK, sys_read);
}

int64_t io_write_full64(int fd, const void* buf, int64_t n)
{
    // write does not change the bytes; the cast only shares the loop.
    return transfer_full(fd, static_cast<char*>(const_cast<void*>(buf)), n, IO_CHUNK, sys_write);
}

int32_t io_read_full(int fd, void* buf, int32_t n) { return static_cast<int32_t>(io_read_full64(fd, buf, n)); }

int32_t io_write_full(int fd, const void* buf, int32_t n) { return static_cast<int32_t>(io_write_full64(fd, buf, n)); }

int32_t io_read_chunked(int fd, void* buf, int32_t n)
{
    if (n < 32768) {
        ssize_t r;
        do r = read(fd, buf, n > 0 ? static_cast<size_t>(n) : 0);
        while (r < 0 && errno == EINTR);
        return static_cast<int32_t>(r);
    }
    return static_cast<int32_t>(transfer_full(fd, static_cast<char*>(buf), n, IO_CHUNK_SOCKET, sys_read));
}

