#include "core/binfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "core/errors.h"
#include "core/events.h"
#include "core/file_door.h"
#include "core/file_stage.h"
#include "core/output.h"
#include "core/sandbox.h"
#include "core/strutil.h"


namespace {

// While a record is not noisy, nothing its operations print is shown: the
// visibility threshold is raised above every output level for the duration.
class quiet_scope {
public:
    explicit quiet_scope(int noisy) : on_(noisy == 0), saved_(out_threshold)
    {
        if (on_) out_threshold = 5;
    }
    ~quiet_scope()
    {
        if (on_) out_threshold = saved_;
    }
    quiet_scope(const quiet_scope&) = delete;
    quiet_scope& operator=(const quiet_scope&) = delete;

private:
    bool on_;
    uint8_t saved_;
};

int64_t round_bufsize(int64_t size)
{
    int64_t b = size / IO_BUFSIZE_UNIT * IO_BUFSIZE_UNIT;
    return b < IO_BUFSIZE_UNIT ? IO_BUFSIZE_UNIT : b;
}

// Opens the file of a new record. A file created for writing is staged: it
// is written under a temporary name in the target's folder and renamed over
// the target at close, so that a failed or interrupted writer never leaves
// a truncated file (or an erased earlier version) behind. Appending,
// devices, URLs and targets that are not regular files take the file door
// directly, except a FIFO: it takes its bytes only in order, while a writer
// may go back to fill in what it learns at the end (a dataset's map), so
// the file is written whole into a temporary beside it and poured into it
// at close. Returns a descriptor or the negative of a return code.
int open_record_file(io_bfile* f)
{
    const uint32_t mode = f->mode;
    // The door refuses a folder to a reader.
    if (!(mode & FO_WRITE)) return file_open(f->path, mode, f->local_path);
    if (mode & FO_APPEND) return file_open(f->path, mode, f->local_path);
    if (f->path[0] == '"') memmove(f->path, f->path + 1, strlen(f->path));
    if (file_is_url(f->path)) return file_open(f->path, mode, f->local_path);

    char target[PATH_MAX_ORVEL];
    if (file_clean_name(f->path, target, (mode & FO_DEVICE) != 0)) return file_open(f->path, mode, f->local_path);
    const bool quiet = mode & FO_QUIET;
    // A link is followed: the file it leads to is written, and the link
    // stays. A device or a FIFO is written in place by the file door.
    file_dest dest;
    if (file_dest_find(target, &dest) != 0) {
        if (!quiet) {
            if (errno == ENAMETOOLONG) file_error_msg(target, "could not be opened: the name is too long");
            else file_error(603, target);
        }
        return -603;
    }
    struct stat st;
    const bool fifo = dest.in_place && stat(dest.path.c_str(), &st) == 0 && S_ISFIFO(st.st_mode);
    if (dest.in_place && !fifo) return file_open(f->path, mode, f->local_path);
    const bool exists = dest.exists;

    if (!sandbox_may_write(target) || !sandbox_may_write(dest.path.c_str())) {
        if (!quiet) file_error(603, target);
        return -603;
    }
    if (dest.is_dir) {
        if (!quiet) file_error_msg(target, "is a directory");
        return -603;
    }
    if (!(mode & FO_NOEXIST)) {
        if (exists && !(mode & FO_REPLACE)) {
            if (!quiet) file_error_msg(target, "already exists");
            return -602;
        }
        if (exists && !file_writable(dest.path.c_str())) {
            if (!quiet) file_error(608, target);
            return -608;
        }
        if (!exists && (mode & FO_REPLACE) && !quiet) file_error(698, target);
    }

    std::string temp;
    int fd = -1;
    if (dest.path.size() < sizeof f->target) fd = file_temp_beside(dest.path, &temp);
    if (fd >= 0 && temp.size() >= sizeof f->local_path) {
        close(fd);
        file_temp_remove(temp);
        fd = -1;
    }
    if (fd < 0) {
        // A FIFO whose folder takes no temporary is written in place.
        if (fifo) return file_open(f->path, mode, f->local_path);
        if (!quiet) file_error(603, target);
        return -603;
    }
    f->staged = 1;
    f->staged_fifo = fifo ? 1 : 0;
    f->staged_mode = static_cast<uint32_t>(file_user_mode(mode));
    str_lcopy(f->target, dest.path.c_str(), sizeof f->target);
    str_lcopy(f->local_path, temp.c_str(), sizeof f->local_path);
    return fd;
}

// Erases the file of a failed record. A staged file only loses its
// temporary copy; the target was never touched. Only regular files are
// erased (a writer on a device must not remove the device).
void erase_record_file(io_bfile* f)
{
    if (f->staged) {
        file_temp_remove(f->local_path);
        return;
    }
    char name[PATH_MAX_ORVEL];
    file_clean_name(f->local_path[0] ? f->local_path : f->path, name, (f->mode & FO_DEVICE) != 0);
    struct stat st;
    if (lstat(name, &st) != 0 || !S_ISREG(st.st_mode)) return;
    file_erase(name, f->noisy);
}

// Pours a finished staged file into the FIFO it was written for (opening
// it waits for the FIFO's reader) and removes it: 0, 1 on a Break while
// it waited (for the reader to open it or to read on), 603 when the
// reader closed the FIFO before the end (after the message; a pipe's
// reader may stop reading, the program goes on), or 693.
int32_t pour_into_fifo(io_bfile* f)
{
    bool ok = lseek(f->fd, 0, SEEK_SET) == 0;
    const int out = ok ? file_open_in_place(f->target, false) : -1;
    bool broken = ok && out < 0 && errno == EINTR;
    bool reader_gone = false;
    ok = out >= 0;
    std::vector<char> buf(ok ? size_t{1} << 16 : 0);
    {
        io_sigpipe_held held;
        while (ok) {
            const int32_t n = io_read_full(f->fd, buf.data(), static_cast<int32_t>(buf.size()));
            if (n <= 0) {
                ok = n == 0;
                break;
            }
            ok = io_write_full(out, buf.data(), n) == n;
            reader_gone = !ok && errno == EPIPE;
            // A reader that stopped reading leaves the write waiting: a
            // Break ends it.
            broken = !ok && errno == EINTR && break_flag;
        }
    }
    if (out >= 0 && close(out) != 0) ok = false;
    close(f->fd);
    f->fd = -1;
    file_temp_remove(f->local_path);
    if (reader_gone) {
        if (f->noisy && !(f->mode & FO_QUIET))
            file_error_msg(f->target, "was closed by its reader before the whole file was written");
        return 603;
    }
    return ok ? 0 : broken ? 1 : 693;
}

// A file renamed over another on a file system that gives a file its
// blocks only when it is written out (ext4 by default) has the write-out of
// all its pages started inside the rename; for a large file on a busy disk
// the rename then waits until the disk's queue has taken the whole file,
// and a file replaced again soon after is let go only once the disk has
// it. A temporary past a few megabytes has its blocks reserved ahead of the
// writer instead (its size stays what was written): the rename then
// starts nothing, and the file goes to the disk when the system writes
// back what has waited long enough, as any file written does. The
// reservation grows with the file, at most IO_RESERVE_AHEAD_MAX ahead of
// it, and what lies past the file's end at close is given back. A file
// system that refuses the reservation is left to do as it does.
constexpr int64_t IO_RESERVE_FROM = int64_t{8} << 20;
constexpr int64_t IO_RESERVE_AHEAD_MAX = int64_t{64} << 20;
constexpr int64_t IO_RESERVE_UNIT = int64_t{1} << 20;

void reserve_for(io_bfile* f, int64_t upto)
{
    if (!f->staged || f->staged_fifo || f->reserve_refused || upto <= f->reserved || upto < IO_RESERVE_FROM) return;
    // A write past a hole (a seek beyond the end) reserves nothing: the
    // hole stays a hole.
    if (f->filepos > std::max(f->reserved, IO_RESERVE_FROM)) return;
    // The first reservation covers the bytes written before it too: a
    // single block left to be given at the write-out would have the rename
    // start the write-out of the whole file.
    const int64_t from = f->reserved;
    const int64_t ahead = std::min(std::max(upto, IO_RESERVE_FROM), IO_RESERVE_AHEAD_MAX);
    const int64_t to = (upto + ahead + IO_RESERVE_UNIT - 1) / IO_RESERVE_UNIT * IO_RESERVE_UNIT;
    if (to <= from) return;
    // A refusal may still have reserved a part: the end is noted first, so
    // that close gives back whatever lies past the file.
    f->reserved = to;
#if defined(FALLOC_FL_KEEP_SIZE)
    if (fallocate(f->fd, FALLOC_FL_KEEP_SIZE, static_cast<off_t>(from), static_cast<off_t>(to - from)) != 0)
        f->reserve_refused = 1;
#else
    f->reserve_refused = 1;
#endif
}

// Gives back the reserved blocks past the end of the finished file (setting
// the size it has frees them). False when the system refused: the blocks
// then stay with the file, whose bytes are whole all the same.
bool trim_reserved(io_bfile* f)
{
    if (!f->reserved || f->fd < 0) return true;
    struct stat st;
    if (fstat(f->fd, &st) == 0 && st.st_size < f->reserved) return ftruncate(f->fd, st.st_size) == 0;
    return true;
}

// Puts a finished staged file in place of its target; 0, 602 when a file
// without replace finds its name taken meanwhile (that file is kept), or 693.
int32_t commit_staged(io_bfile* f)
{
    if (f->staged_fifo) return pour_into_fifo(f);
    const bool replacing = f->mode & (FO_REPLACE | FO_NOEXIST);
    trim_reserved(f);
    const int r = file_temp_commit(f->fd, f->local_path, f->target, static_cast<mode_t>(f->staged_mode), !replacing);
    f->fd = -1;
    if (r == 0) return 0;
    if (r == 1) {
        if (f->noisy && !(f->mode & FO_QUIET)) file_error_msg(f->target, "already exists");
        return 602;
    }
    return 693;
}

}  // namespace

// ---- Records ---------------------------------------------------------------------

io_bfile* io_bf_new(int64_t bufsize)
{
    auto* f = new (std::nothrow) io_bfile{};
    if (!f) return nullptr;
    f->bufsize = round_bufsize(bufsize);
    f->buffer = static_cast<char*>(malloc(static_cast<size_t>(f->bufsize)));
    if (!f->buffer) {
        delete f;
        return nullptr;
    }
    f->fd = -1;
    f->noisy = 1;
    return f;
}

void io_bf_free(io_bfile* f)
{
    if (!f) return;
    free(f->buffer);
    delete f;
}

namespace {

// A record for path (null: none) and mode, not open yet; null, with 909
// reported, when there is no memory for it.
io_bfile* new_record(const char* path, uint32_t mode, int64_t bufsize, int noisy, int32_t* rc)
{
    io_bfile* f = io_bf_new(bufsize);
    if (!f) {
        const int32_t code = err_rc(909);
        if (rc) *rc = code;
        return nullptr;
    }
    str_lcopy(f->path, path ? path : "", sizeof f->path);
    f->mode = mode;
    f->noisy = static_cast<uint8_t>(noisy);
    return f;
}

// Gives the record the descriptor opened for it; when the open failed (fd
// is the negative of its return code) the record is freed instead.
io_bfile* record_opened(io_bfile* f, int fd, int32_t* rc)
{
    if (fd < 0) {
        if (rc) *rc = -fd;
        io_bf_free(f);
        return nullptr;
    }
    f->fd = fd;
    if (rc) *rc = 0;
    return f;
}

}  // namespace

io_bfile* io_bf_open(const char* path, uint32_t mode, int64_t bufsize, int noisy, int32_t* rc)
{
    quiet_scope quiet(noisy);
    io_bfile* f = new_record(path, mode, bufsize, noisy, rc);
    if (!f) return nullptr;
    return record_opened(f, open_record_file(f), rc);
}

io_bfile* io_bf_open_raw(const char* path, uint32_t mode, int64_t bufsize, int noisy, int32_t* rc)
{
    quiet_scope quiet(noisy);
    io_bfile* f = new_record(path, mode, bufsize, noisy, rc);
    if (!f) return nullptr;
    int fd = file_open_raw(f->path, mode);
    if (fd < 0) {
        file_error(601, f->path);
        fd = -601;
    } else {
        file_clean_name(f->path, f->local_path, 1);
    }
    return record_opened(f, fd, rc);
}

io_bfile* io_bf_reopen(const io_bfile* src, int32_t* rc)
{
    quiet_scope quiet(src->noisy);
    // The second record reads: opening the file again with the write flags
    // would truncate it.
    const uint32_t mode = src->mode & ~(FO_WRITE | FO_REPLACE | FO_APPEND);
    io_bfile* f = new_record(src->path, mode, src->bufsize, src->noisy, rc);
    if (!f) return nullptr;
    char name[PATH_MAX_ORVEL];
    str_lcopy(name, src->local_path, sizeof name);
    return record_opened(f, file_open(name, f->mode, f->local_path), rc);
}

int32_t io_bf_close(io_bfile* f)
{
    if (!f) return 0;
    int32_t result = 0;
    if (f->rc == 0) {
        // A reader's read-ahead is not given back: the descriptor closes
        // here, and a pipe, which cannot seek back, read well is no failure.
        int64_t r = 0;
        if (f->writing) {
            quiet_scope quiet(f->noisy);
            r = io_bf_flush(f);
        }
        if (r < 0) {
            if (f->erase_on_failure || f->staged) f->failed = 1;
            result = static_cast<int32_t>(-r);
        }
    } else if (f->erase_on_failure || f->staged) {
        // A temporary that failed to take every byte never replaces the
        // target, whatever the writer asked.
        f->failed = 1;
    }

    if (f->staged && !f->failed) {
        const int32_t c = commit_staged(f);
        if (c && !result) result = c;
    } else {
        if (f->fd >= 0) file_close(f->fd);
        f->fd = -1;
        if (f->failed) erase_record_file(f);
    }
    io_bf_free(f);
    return result;
}

// ---- Direct transfers -----------------------------------------------------------

int64_t io_bf_write_direct(io_bfile* f, const void* src, int64_t n)
{
    if (n == 0) return 0;
    reserve_for(f, f->filepos + n);
    const int64_t w = io_write_full64(f->fd, src, n);
    if (w > 0) f->filepos += w;
    if (w == n) return n;
    // A Break while the write waited (a FIFO whose reader reads nothing)
    // ends the writer as Break does, with no message.
    if (w < 0 && errno == EINTR && break_flag) return -(f->rc = 1);
    f->rc = err_rc(693);  // 693 has no text of its own
    return -693;
}

int64_t io_bf_read_direct(io_bfile* f, void* dst, int64_t n)
{
    if (n == 0) return 0;
    const int64_t r = io_read_full64(f->fd, dst, n);
    if (r > 0) f->filepos += r;
    if (r < 0) {
        // A Break while the read waited (a FIFO whose writer writes
        // nothing) ends the reader as Break does, with no message.
        if (errno == EINTR && break_flag) return -(f->rc = 1);
        f->rc = err_rc(692);
        return -692;
    }
    return r;
}

int64_t io_bf_lseek(io_bfile* f, int64_t offset, int whence)
{
    const off_t r = lseek(f->fd, static_cast<off_t>(offset), whence);
    if (r < 0) {
        quiet_scope quiet(f->noisy);
        f->rc = err_rc(691);
        return -691;
    }
    f->filepos = r;
    return r;
}

// ---- Buffered operations --------------------------------------------------------

int64_t io_bf_flush(io_bfile* f)
{
    if (f->rc) return -f->rc;
    if (f->end == 0) return 0;
    quiet_scope quiet(f->noisy);
    const int64_t p = f->pos;
    const int64_t e = f->end;
    f->pos = f->end = 0;
    if (f->writing) {
        const int64_t w = io_bf_write_direct(f, f->buffer, e);
        if (w < 0) return w;
        // A writer that stepped back over its bytes continues where it
        // stood, not after the last byte it wrote.
        if (p < e) {
            const int64_t s = io_bf_lseek(f, f->filepos - (e - p), SEEK_SET);
            if (s < 0) return s;
        }
        return w;
    }
    // Give the read-ahead back: move the descriptor to the logical position.
    if (p != e) return io_bf_seek(f, p - e, 1);
    return 0;
}

int64_t io_bf_write(io_bfile* f, const void* src, int64_t n)
{
    if (f->rc) return -f->rc;
    if (n <= 0) return 0;
    quiet_scope quiet(f->noisy);
    if (n > f->bufsize) {
        const int64_t r = io_bf_flush(f);
        if (r < 0) return r;
        return io_bf_write_direct(f, src, n);
    }
    if (!f->writing) {
        const int64_t r = io_bf_flush(f);
        if (r < 0) return r;
        f->writing = 1;
    }
    const char* s = static_cast<const char*>(src);
    int64_t done = 0;
    while (done < n) {
        if (f->pos == f->bufsize) {
            const int64_t r = io_bf_flush(f);
            if (r < 0) return r;
            f->writing = 1;
        }
        const int64_t k = std::min(f->bufsize - f->pos, n - done);
        memcpy(f->buffer + f->pos, s + done, static_cast<size_t>(k));
        f->pos += k;
        if (f->end < f->pos) f->end = f->pos;
        done += k;
    }
    return n;
}

int64_t io_bf_read(io_bfile* f, void* dst, int64_t n)
{
    if (f->rc) return -f->rc;
    if (n <= 0) return 0;
    quiet_scope quiet(f->noisy);
    char* d = static_cast<char*>(dst);
    if (n > f->bufsize) {
        int64_t have = f->end - f->pos;
        if (have > 0) {
            memcpy(d, f->buffer + f->pos, static_cast<size_t>(have));
            f->pos = f->end;
        } else {
            have = 0;
        }
        const int64_t r = io_bf_flush(f);
        if (r < 0) return r;
        const int64_t got = io_bf_read_direct(f, d + have, n - have);
        if (got < 0) return got;
        return have + got;
    }
    int64_t done = 0;
    while (done < n) {
        if (f->pos == f->end) {
            const int64_t r = io_bf_flush(f);
            if (r < 0) return r;
            f->writing = 0;
            const int64_t got = io_bf_read_direct(f, f->buffer, f->bufsize);
            if (got < 0) return got;
            f->end = got;
            f->pos = 0;
            if (got == 0) break;
        }
        const int64_t k = std::min(f->end - f->pos, n - done);
        memcpy(d + done, f->buffer + f->pos, static_cast<size_t>(k));
        f->pos += k;
        done += k;
    }
    return done;
}

int64_t io_bf_read_exact(io_bfile* f, void* dst, int64_t n)
{
    const int64_t r = io_bf_read(f, dst, n);
    if (r < 0) return r;
    if (r < n) {
        quiet_scope quiet(f->noisy);
        return -err_rc(612);
    }
    return r;
}

int64_t io_bf_tell(io_bfile* f)
{
    if (f->rc) return lseek(f->fd, 0, SEEK_CUR);
    return f->writing ? f->pos + f->filepos : f->pos + f->filepos - f->end;
}

int64_t io_bf_seek(io_bfile* f, int64_t offset, int whence)
{
    if (f->rc) return -f->rc;
    quiet_scope quiet(f->noisy);
    if (whence == 2) {
        const int64_t r = io_bf_flush(f);
        if (r < 0) return r;
        return io_bf_lseek(f, offset, SEEK_END);
    }
    int64_t target;
    if (whence == 1)
        target = offset + io_bf_tell(f);
    else if (whence == 0)
        target = offset;
    else
        return io_bf_tell(f);

    // Inside the buffered window only the buffer offset moves: a writer can
    // step back over bytes it has just written and overwrite them.
    const int64_t start = f->writing ? f->filepos : f->filepos - f->end;
    const int64_t length = f->writing ? f->pos : f->end;
    if (target >= start && target < start + length) {
        f->pos = target - start;
        return target;
    }
    const int64_t r = io_bf_flush(f);
    if (r < 0) return r;
    return io_bf_lseek(f, target, SEEK_SET);
}

int32_t io_bf_truncate(io_bfile* f, int64_t length)
{
    if (f->rc) return -f->rc;
    quiet_scope quiet(f->noisy);
    const int64_t r = io_bf_flush(f);
    if (r < 0) return static_cast<int32_t>(-r);
    if (length < 0) length = 0;
    if (ftruncate(f->fd, static_cast<off_t>(length)) != 0) return 693;
    return 0;
}

int io_bf_set_noisy(io_bfile* f, int noisy)
{
    const int old = f->noisy;
    f->noisy = static_cast<uint8_t>(noisy);
    return old;
}

int64_t io_bf_bufsize(io_bfile* f, int64_t size)
{
    if (f->rc) return -f->rc;
    if (size <= 0 || size == f->bufsize) return f->bufsize;
    const int64_t b = round_bufsize(size);
    char* fresh = static_cast<char*>(malloc(static_cast<size_t>(b)));
    if (!fresh) return f->bufsize;
    quiet_scope quiet(f->noisy);
    const int64_t r = io_bf_flush(f);
    if (r < 0) {
        free(fresh);
        return r;
    }
    free(f->buffer);
    f->buffer = fresh;
    const int64_t previous = f->bufsize;
    f->bufsize = b;
    return previous;
}
