/*
 * Gives minizip its file access through callbacks on plain descriptors. open_fn makes a
 * door_stream on the heap, the other callbacks receive it as their stream, and close_fn deletes
 * it. Failed transfers are marked in the stream, while a Break is also kept in a flag shared by
 * all streams, to be reset before an operation and asked for after it.
 */
#include "fileio/zip/zip_door.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <new>

#include "core/events.h"
#include "core/file_stage.h"
#include "core/io_full.h"

namespace {

// Kept outside the stream because a failed open has none and closing deletes it. Once set, it
// stays so until zip_door_reset.
bool broken = false;

// The descriptor, and whether a transfer failed (minizip asks after it).
struct door_stream {
    int fd = -1;
    int failed = 0;
};

// A failure that a Break made is noted as one.
void note_failure(door_stream* s)
{
    s->failed = 1;
    if (errno == EINTR && break_flag) broken = true;
}

voidpf ZCALLBACK open_fn(voidpf, const void* filename, int mode)
{
    if (!filename) return nullptr;
    // minizip reads back what it wrote (a local header it completes): a
    // writer opens for reading too, but a FIFO, which a second reader would
    // hold open as if its other end had come, only for writing.
    const char* name = static_cast<const char*>(filename);
    int flags = O_RDONLY;
    if ((mode & ZLIB_FILEFUNC_MODE_READWRITEFILTER) != ZLIB_FILEFUNC_MODE_READ) {
        struct stat st;
        const bool fifo = stat(name, &st) == 0 && S_ISFIFO(st.st_mode);
        // Mode 10 (write, create) empties the file; mode 7 (read, write, existing) keeps its
        // contents.
        flags = (fifo ? O_WRONLY : O_RDWR) | ((mode & ZLIB_FILEFUNC_MODE_EXISTING) ? 0 : O_TRUNC);
    }
    const int fd = file_open_breakable(name, flags);
    if (fd < 0) {
        if (errno == EINTR && break_flag) broken = true;
        return nullptr;
    }
    auto* s = new (std::nothrow) door_stream;
    if (!s) {
        close(fd);
        return nullptr;
    }
    s->fd = fd;
    return s;
}

uLong ZCALLBACK read_fn(voidpf, voidpf stream, void* buf, uLong size)
{
    auto* s = static_cast<door_stream*>(stream);
    const int64_t n = io_read_full64(s->fd, buf, static_cast<int64_t>(size));
    // At the end of the file the count is 0 as well; error_fn tells the two apart.
    if (n < 0) {
        note_failure(s);
        return 0;
    }
    return static_cast<uLong>(n);
}

uLong ZCALLBACK write_fn(voidpf, voidpf stream, const void* buf, uLong size)
{
    auto* s = static_cast<door_stream*>(stream);
    const int64_t n = io_write_full64(s->fd, buf, static_cast<int64_t>(size));
    if (n < 0) {
        note_failure(s);
        return 0;
    }
    return static_cast<uLong>(n);
}

ZPOS64_T ZCALLBACK tell_fn(voidpf, voidpf stream)
{
    const off_t at = lseek(static_cast<door_stream*>(stream)->fd, 0, SEEK_CUR);
    // A FIFO has no position, so lseek fails there and minizip gets its all-ones error value.
    return at < 0 ? static_cast<ZPOS64_T>(-1) : static_cast<ZPOS64_T>(at);
}

long ZCALLBACK seek_fn(voidpf, voidpf stream, ZPOS64_T offset, int origin)
{
    int whence = SEEK_SET;
    if (origin == ZLIB_FILEFUNC_SEEK_CUR) whence = SEEK_CUR;
    else if (origin == ZLIB_FILEFUNC_SEEK_END) whence = SEEK_END;
    // A larger offset would turn negative as off_t. Offsets are unsigned, so seeks from the
    // current position or the end only go forward.
    if (offset > static_cast<ZPOS64_T>(LLONG_MAX)) return -1;
    return lseek(static_cast<door_stream*>(stream)->fd, static_cast<off_t>(offset), whence) < 0 ? -1 : 0;
}

int ZCALLBACK close_fn(voidpf, voidpf stream)
{
    auto* s = static_cast<door_stream*>(stream);
    // The stream is gone even when close fails; the result still reaches minizip, as an error may
    // first show here.
    const int r = close(s->fd);
    delete s;
    return r;
}

int ZCALLBACK error_fn(voidpf, voidpf stream) { return static_cast<door_stream*>(stream)->failed; }

}  // namespace

void zip_door_funcs(zlib_filefunc64_def* f)
{
    f->zopen64_file = open_fn;
    f->zread_file = read_fn;
    f->zwrite_file = write_fn;
    f->ztell64_file = tell_fn;
    f->zseek64_file = seek_fn;
    f->zclose_file = close_fn;
    f->zerror_file = error_fn;
    f->opaque = nullptr;
}

bool zip_door_broken() { return broken; }

void zip_door_reset() { broken = false; }
