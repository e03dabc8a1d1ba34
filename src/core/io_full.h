// Whole transfers on a plain descriptor: every binary reader and writer of
// the engine moves its bytes through io_read_full and io_write_full, so
// their contracts are fixed: n bytes in as many system calls as it takes,
// each of at most 1 MiB. No buffering, no messages.
#pragma once
#include <signal.h>

#include <cstdint>

// Pieces of one system call of the whole-transfer helpers.
constexpr int64_t IO_CHUNK = 1 << 20;
constexpr int32_t IO_CHUNK_SOCKET = 16384;

// How long a wait on outside input goes between two turns of the interface.
constexpr int IO_WAIT_MS = 50;

// One read(2) of at most n bytes that a Break ends while it waits for bytes
// that have not come (a FIFO or a pipe whose writer writes nothing, a
// terminal, a socket; a regular file is always ready): the wait is made in
// poll(2), and the interface runs, so that a Break (Ctrl-C, the window's
// Break, a bus call) is seen, every IO_WAIT_MS and whenever a signal cuts
// the wait short. While bytes keep coming from a stream without end
// (/dev/zero, a FIFO fed a few bytes at a time or kept full) the interface
// still gets its turn every IO_WAIT_MS by the clock; a regular file is read
// to its end. Read's result, or -1 with errno EINTR after a Break.
int64_t io_read_some(int fd, void* buf, int64_t n);
// The same for a write(2) that waits for room (a FIFO or a pipe whose
// reader reads nothing, a socket): once poll(2) says there is room, what
// fits is written and no more, so that the write itself never waits. A
// regular file or a block device is written at once. A reader that has
// gone gives EPIPE, never SIGPIPE. A reader that drains slowly forever
// gives the interface its turn by the clock as above. Write's result, or
// -1 with errno EINTR after a Break.
int64_t io_write_some(int fd, const void* buf, int64_t n);

// While it lives, a write to a pipe or FIFO whose reader has gone fails
// with EPIPE in this thread instead of ending the process with SIGPIPE (the
// signal such a write raises is taken back before the thread sees it).
// io_write_some holds it around every write that is not to a regular file.
class io_sigpipe_held {
public:
    io_sigpipe_held();
    ~io_sigpipe_held();
    io_sigpipe_held(const io_sigpipe_held&) = delete;
    io_sigpipe_held& operator=(const io_sigpipe_held&) = delete;

private:
    sigset_t pipe_, old_;
    bool was_pending_ = false;
};

// n <= 0: 0 without a system call. Otherwise n when everything moved, the
// count so far when a call moves nothing (end of file), or the failing
// call's negative result (the bytes moved before are then not reported).
// The reads are io_read_some's and the writes io_write_some's: a Break
// while one waits gives -1 with errno EINTR.
int32_t io_read_full(int fd, void* buf, int32_t n);
int32_t io_write_full(int fd, const void* buf, int32_t n);
int64_t io_read_full64(int fd, void* buf, int64_t n);
int64_t io_write_full64(int fd, const void* buf, int64_t n);
// For sockets: below 32 KiB one read whose result is returned as it is;
// otherwise reads of at most 16 KiB until n bytes came or a read gives 0.
int32_t io_read_chunked(int fd, void* buf, int32_t n);

// Counts the session's changes to files that a reader keeping bytes read
// ahead may hold: writes through file handles, files opened for writing,
// other programs run. A reader whose count is behind reads again.
extern uint64_t io_write_epoch;
inline void io_note_write() { ++io_write_epoch; }
