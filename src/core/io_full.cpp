#include "core/io_full.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <ctime>

#include "core/events.h"

uint64_t io_write_epoch = 0;

namespace {

ssize_t sys_read(int fd, char* p, size_t n) { return read(fd, p, n); }
// Never cut short by a signal: -1 with EINTR is a Break.
ssize_t breakable_read(int fd, char* p, size_t n) { return io_read_some(fd, p, static_cast<int64_t>(n)); }
ssize_t breakable_write(int fd, char* p, size_t n) { return io_write_some(fd, p, static_cast<int64_t>(n)); }

// Moves n bytes through calls of at most chunk bytes each. A call that a
// signal cut short is made again, unless a Break ended it.
template <class Op>
int64_t transfer_full(int fd, char* p, int64_t n, int64_t chunk, Op op, bool breakable)
{
    if (n <= 0) return 0;
    int64_t done = 0;
    while (done < n) {
        const size_t piece = static_cast<size_t>(std::min(n - done, chunk));
        const ssize_t r = op(fd, p + done, piece);
        if (r < 0) {
            if (errno == EINTR && !breakable) continue;
            return r;
        }
        if (r == 0) break;
        done += r;
    }
    return done;
}

// The interface's last turn in this thread's waits, on the coarse monotonic
// clock (read without a system call).
thread_local int64_t last_turn_ms = INT64_MIN / 2;

int64_t coarse_ms()
{
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC_COARSE, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

bool turn_due() { return coarse_ms() - last_turn_ms >= IO_WAIT_MS; }

// A signal cut a wait or a read short, or a wait ran out: the interface
// runs (a Ctrl-C becomes a Break there). True when a Break ends the read.
bool broken_off()
{
    last_turn_ms = coarse_ms();
    util_pump_waiting();
    return break_flag != 0;
}

// Bytes (or room) keep coming on a stream that has no end of its own (a
// FIFO fed a few bytes at a time, /dev/zero, a reader that drains a FIFO
// slowly): poll never runs out, so the interface gets its turn by the
// clock, every IO_WAIT_MS, and a Break, a key, a click or a bus call is
// seen as soon as in a wait that runs out. A regular file has an end and
// is read whole whatever Break says (a reader that Break already stopped
// may still read back what it wrote). Only the main thread runs the
// interface; a worker's reads go on.
bool broken_off_by_clock(int fd)
{
    if (!turn_due()) return false;
    last_turn_ms = coarse_ms();
    struct stat st;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) return false;
    if (gettid() != getpid()) return false;
    return broken_off();
}

}  // namespace

int64_t io_read_some(int fd, void* buf, int64_t n)
{
    const size_t want = static_cast<size_t>(std::max<int64_t>(n, 0));
    // poll(2) passes over a negative descriptor: read says what it is.
    if (fd < 0) return read(fd, buf, want);
    for (;;) {
        struct pollfd p = {fd, POLLIN, 0};
        const int k = poll(&p, 1, IO_WAIT_MS);
        if (k < 0 && errno != EINTR) return read(fd, buf, want);  // a descriptor poll cannot wait on
        if (k > 0) {
            if (broken_off_by_clock(fd)) {
                errno = EINTR;
                return -1;
            }
            const ssize_t r = read(fd, buf, want);
            if (r >= 0 || errno != EINTR) return r;
        }
        if (broken_off()) {
            errno = EINTR;
            return -1;
        }
    }
}

io_sigpipe_held::io_sigpipe_held()
{
    sigemptyset(&pipe_);
    sigaddset(&pipe_, SIGPIPE);
    sigset_t pending;
    sigemptyset(&pending);
    was_pending_ = sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE) == 1;
    pthread_sigmask(SIG_BLOCK, &pipe_, &old_);
}

io_sigpipe_held::~io_sigpipe_held()
{
    sigset_t pending;
    sigemptyset(&pending);
    if (!was_pending_ && sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE) == 1) {
        const struct timespec now {};
        sigtimedwait(&pipe_, nullptr, &now);
    }
    pthread_sigmask(SIG_SETMASK, &old_, nullptr);
}

int64_t io_write_some(int fd, const void* buf, int64_t n)
{
    const size_t want = static_cast<size_t>(std::max<int64_t>(n, 0));
    struct stat st;
    // A file or a block device has no reader to wait for: written at once.
    if (fd < 0 || fstat(fd, &st) != 0 || S_ISREG(st.st_mode) || S_ISBLK(st.st_mode)) {
        ssize_t r;
        do r = write(fd, buf, want);
        while (r < 0 && errno == EINTR);
        return r;
    }
    io_sigpipe_held held;
    for (;;) {
        // What fits is written and no more, so that the write itself never
        // waits: the descriptor is made non-blocking for the call (one that
        // is already so answers as it would). One whose reader is gone
        // fails at once (EPIPE).
        const int flags = fcntl(fd, F_GETFL);
        const bool was_nonblocking = flags >= 0 && (flags & O_NONBLOCK);
        const bool made = flags >= 0 && !was_nonblocking && fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0;
        const ssize_t r = write(fd, buf, made || was_nonblocking ? want : std::min<size_t>(want, PIPE_BUF));
        const int e = errno;
        if (made) fcntl(fd, F_SETFL, flags);
        errno = e;
        if (r >= 0 || was_nonblocking || (errno != EINTR && errno != EAGAIN)) return r;
        // No room: wait for some, looking at Break between.
        struct pollfd p = {fd, POLLOUT, 0};
        const int k = poll(&p, 1, IO_WAIT_MS);
        if (k < 0 && errno != EINTR) return write(fd, buf, want);  // a descriptor poll cannot wait on
        if (k > 0 ? broken_off_by_clock(fd) : broken_off()) {
            errno = EINTR;
            return -1;
        }
    }
}

int64_t io_read_full64(int fd, void* buf, int64_t n)
{
    return transfer_full(fd, static_cast<char*>(buf), n, IO_CHUNK, breakable_read, true);
}

int64_t io_write_full64(int fd, const void* buf, int64_t n)
{
    // write does not change the bytes; the cast only shares the loop.
    return transfer_full(fd, static_cast<char*>(const_cast<void*>(buf)), n, IO_CHUNK, breakable_write, true);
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
    return static_cast<int32_t>(transfer_full(fd, static_cast<char*>(buf), n, IO_CHUNK_SOCKET, sys_read, false));
}
