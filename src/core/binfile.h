// The buffered binary file io_bfile with a sticky error code, over the file
// door (file_door.h) and the whole transfers (io_full.h, included here for
// the callers of both).
//
// An io_bfile is one open descriptor with one buffer that serves reading
// and writing in turn. The first I/O failure is remembered in rc; from then
// on nothing touches the file again and only io_bf_close is meaningful. A
// file opened for writing (bit 0 of the mode) is written to a temporary
// file beside the target and renamed over it when it is closed without
// failure, so a writer never leaves a partial file where the target was
// (core/file_stage.h: a link leads to the file it names, and a device is
// written in place; a FIFO gets the finished file poured into it at close,
// since a writer may go back over what it wrote).
#pragma once
#include <cstdint>

#include "core/io_full.h"
#include "core/strutil.h"

// ---- The buffered binary file ----------------------------------------------

struct io_bfile {
    int32_t fd;
    uint32_t mode;                  // the file_open flags (FO_WRITE, FO_REPLACE, FO_READ ...)
    char path[PATH_MAX_ORVEL];        // the name as the caller gave it
    char local_path[PATH_MAX_ORVEL];  // the file actually open (a temporary file while writing)
    uint8_t noisy;                  // 0: every operation runs with output suppressed
    uint8_t writing;                // the buffer holds written bytes not yet flushed
    uint8_t erase_on_failure;       // a writer that must not leave a partial file
    uint8_t failed;                 // at close the file is erased
    char* buffer;
    int64_t bufsize;  // a multiple of 1024, at least 1024
    int64_t end;      // valid bytes: loaded (reading) or the highest offset written (writing)
    int64_t pos;      // the current offset in the buffer
    int64_t filepos;  // the descriptor's position as this layer left it
    int32_t rc;       // the sticky error code; 0 while healthy
    // Writing through a temporary file: it replaces target at close.
    uint8_t staged;
    uint8_t staged_fifo;   // target is a FIFO: the file is poured into it, not renamed
    uint32_t staged_mode;  // permission bits the finished file gets
    char target[PATH_MAX_ORVEL];
    // The disk's blocks reserved for the temporary ahead of the writer
    // (binfile.cpp): the end of the reserved range (0 while none is), and
    // whether the file system refused a reservation.
    int64_t reserved;
    uint8_t reserve_refused;
};

constexpr int64_t IO_BUFSIZE_UNIT = 1024;
constexpr int64_t IO_BUFSIZE_DATA = 65536;  // the dataset readers and writers

// Opening. rc may be null; on failure the record is gone and *rc holds the
// code (909 when memory is refused, else file_open's code).
io_bfile* io_bf_open(const char* path, uint32_t mode, int64_t bufsize, int noisy, int32_t* rc);
// No URL handling and no creation: bit 0 of mode gives read-write access to
// an existing file, else read-only. A refusal is 601 ("not found").
io_bfile* io_bf_open_raw(const char* path, uint32_t mode, int64_t bufsize, int noisy, int32_t* rc);
// A second, independent record on the file of f, for reading it at another
// position.
io_bfile* io_bf_reopen(const io_bfile* f, int32_t* rc);
// Flushes, closes and frees; erases the file when failed ends up set. A
// null f gives 0.
int32_t io_bf_close(io_bfile* f);

// Transfers: counts, or the negative of a return code.
int64_t io_bf_read(io_bfile* f, void* dst, int64_t n);
// As io_bf_read, but a short count is -612 ("unexpected end of file",
// shown when noisy); not sticky.
int64_t io_bf_read_exact(io_bfile* f, void* dst, int64_t n);
inline int64_t io_bf_read_full(io_bfile* f, void* dst, int64_t n) { return io_bf_read_exact(f, dst, n); }
int64_t io_bf_write(io_bfile* f, const void* src, int64_t n);

// whence 0 from the start, 1 from the logical position, 2 from the end of
// the file; any other whence gives the position unchanged.
int64_t io_bf_seek(io_bfile* f, int64_t offset, int whence);
int64_t io_bf_tell(io_bfile* f);
int64_t io_bf_flush(io_bfile* f);
// 0; 693 when the system refuses (no message, not sticky); the positive
// code of a failed flush; -rc after an earlier failure.
int32_t io_bf_truncate(io_bfile* f, int64_t length);
int io_bf_set_noisy(io_bfile* f, int noisy);
// size <= 0: the current size. Otherwise the buffer becomes size rounded
// down to a multiple of 1024 (at least 1024) and the previous size is
// returned; the current size when memory is refused; -code when the flush
// fails.
int64_t io_bf_bufsize(io_bfile* f, int64_t size);
inline int64_t io_bf_set_bufsize(io_bfile* f, int64_t size) { return io_bf_bufsize(f, size); }

// Internal steps, public for the dataset-file code and tests.
io_bfile* io_bf_new(int64_t bufsize);
void io_bf_free(io_bfile* f);
int64_t io_bf_write_direct(io_bfile* f, const void* src, int64_t n);
int64_t io_bf_read_direct(io_bfile* f, void* dst, int64_t n);
int64_t io_bf_lseek(io_bfile* f, int64_t offset, int whence);
