#include "graph/record/rec_stream.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "core/file_errors.h"
#include "core/file_stage.h"
#include "core/io_full.h"
#include "core/strutil.h"
#include "core/temp_names.h"

namespace {

// Whole transfers at a file offset, so that the temporary file needs no
// shared position between writing, reading and seeking.
int32_t rec_pwrite(int fd, const uint8_t* p, int32_t n, int64_t off)
{
    int32_t done = 0;
    while (done < n) {
        ssize_t k = pwrite(fd, p + done, static_cast<size_t>(n - done), off + done);
        if (k < 0 && errno == EINTR) continue;
        if (k <= 0) return done;
        done += static_cast<int32_t>(k);
    }
    return done;
}

int32_t rec_pread(int fd, uint8_t* p, int32_t n, int64_t off)
{
    int32_t done = 0;
    while (done < n) {
        ssize_t k = pread(fd, p + done, static_cast<size_t>(n - done), off + done);
        if (k < 0 && errno == EINTR) continue;
        if (k <= 0) return done;
        done += static_cast<int32_t>(k);
    }
    return done;
}

// Moves the unread bytes to the front and reads more: true when at least
// one byte came. A stream with nothing more to give is left as it was, so
// that an in-memory stream survives a read past its end.
bool rec_fill(giodf* s)
{
    const int32_t k = std::max(0, s->len - s->rpos);
    if (s->from_file) {
        if (s->rpos > 0 && k > 0) memmove(s->buf, s->buf + s->rpos, static_cast<size_t>(k));
        s->rpos = 0;
        s->len = k;
        int32_t got = io_read_full(s->fd, s->buf + k, GR_REC_BUF - k);
        if (got <= 0) {
            s->state = GR_RS_IDLE;
            return false;
        }
        s->len = k + got;
        return true;
    }
    if (s->fread >= s->spilled) return false;
    if (s->rpos > 0 && k > 0) memmove(s->buf, s->buf + s->rpos, static_cast<size_t>(k));
    s->rpos = 0;
    s->len = k;
    const int32_t want = std::min(GR_REC_BUF - k, s->spilled - s->fread);
    const int32_t got = rec_pread(s->fd, s->buf + k, want, s->fread);
    if (got != want) {
        s->state = GR_RS_IDLE;
        return false;
    }
    s->fread += got;
    s->len = k + got;
    return true;
}

void rec_reset_read(giodf* s)
{
    s->error = 0;
    s->state = GR_RS_READ;
    s->fread = 0;
    s->rpos = 0;
    s->pos = 0;
    if (s->from_file || s->spilled > 0) {
        s->len = 0;
        if (s->from_file && lseek(s->fd, 0, SEEK_SET) < 0) {
            // A descriptor that cannot seek is read from where it stands.
        }
        rec_fill(s);
    } else {
        s->len = s->memlen;
    }
}

}  // namespace

int32_t gr_rec_open_temp(giodf* s, int32_t winno)
{
    s->error = 0;
    if (s->open) {
        s->error = GR_RE_OPEN;
        return 0;
    }
    // The name comes from the window number; a file already there (an old
    // one, or someone's link) is never opened through: a fresh name is
    // taken instead.
    char path[PATH_MAX_ORVEL];
    util_tmpfile_name(path, 'G', winno);
    int fd = util_tmpfile_create(path);
    for (int tries = 0; fd < 0 && errno == EEXIST && tries < 100; ++tries) {
        util_tmpfile_new(path);
        fd = util_tmpfile_create(path);
    }
    if (fd < 0) {
        // A graph with nothing to record into would draw nothing, and be
        // lost to every replay, without a word: the user hears which file
        // could not be made (the last name tried).
        s->error = GR_RE_FILE;
        return file_error(603, path);
    }
    s->fd = fd;
    strncpy(s->path, path, sizeof s->path - 1);
    s->path[sizeof s->path - 1] = 0;
    s->open = 1;
    s->byteorder = GR_BYTEORDER_NATIVE;
    s->state = GR_RS_IDLE;
    return 0;
}

void gr_rec_begin_write(giodf* s)
{
    if (!s->open) return;
    s->error = 0;
    s->spilled = 0;
    s->len = 0;
    s->rpos = 0;
    s->pos = 0;
    s->memlen = 0;
    s->fread = 0;
    s->state = GR_RS_WRITE;
}

void gr_rec_spill_buf(giodf* s)
{
    const int32_t at = s->spilled;
    s->spilled += s->len;
    if (rec_pwrite(s->fd, s->buf, s->len, at) == s->len) {
        s->memlen = s->len;
        s->len = 0;
    } else {
        s->state = GR_RS_IDLE;
    }
}

void gr_rec_put_slow(giodf* s, const void* p, int32_t n)
{
    if (s->state != GR_RS_WRITE) return;
    if (s->len + n >= GR_REC_BUF) {
        gr_rec_spill_buf(s);
        if (s->state != GR_RS_WRITE) return;
    }
    memcpy(s->buf + s->len, p, static_cast<size_t>(n));
    s->len += n;
    s->pos += n;
}

void gr_rec_flush(giodf* s)
{
    if (s->spilled > 0 && s->len > 0) {
        const int32_t at = s->spilled;
        s->spilled += s->len;
        if (rec_pwrite(s->fd, s->buf, s->len, at) != s->len) s->state = GR_RS_IDLE;
    }
    s->memlen = s->len;
}

int gr_rec_rewind(giodf* s)
{
    if (s->state == GR_RS_IDLE) return 1;
    if (s->state == GR_RS_WRITE) gr_rec_flush(s);
    if (s->state == GR_RS_IDLE) return 1;
    rec_reset_read(s);
    return s->state == GR_RS_IDLE ? 1 : 0;
}

int gr_rec_open_file(giodf* s, const char* path)
{
    s->error = 0;
    if (s->open) {
        s->error = GR_RE_OPEN;
        return 1;
    }
    if (path) {
        strncpy(s->path, path, sizeof s->path - 1);
        s->path[sizeof s->path - 1] = 0;
        // Through the door: a FIFO's wait for its writer ends on a Break
        // (errno EINTR for the caller).
        s->fd = file_open_breakable(path, O_RDONLY);
    } else {
        s->path[0] = 0;
    }
    if (s->fd < 0) {
        s->error = GR_RE_FILE;
        return 1;
    }
    s->open = 1;
    rec_reset_read(s);
    return 0;
}

const uint8_t* gr_rec_take_slow(giodf* s, int32_t n)
{
    if (s->error) return nullptr;
    if (s->state != GR_RS_READ) {
        s->error = GR_RE_STATE;
        return nullptr;
    }
    if (s->rpos + n > s->len && (!rec_fill(s) || s->rpos + n > s->len)) {
        s->error = GR_RE_EOD;
        return nullptr;
    }
    const uint8_t* p = s->buf + s->rpos;
    s->rpos += n;
    s->pos += n;
    return p;
}

void gr_rec_get_text(giodf* s, char* buf, int32_t n)
{
    if (s->error) return;
    int32_t i = 0;
    for (; i < n; ++i) {
        int32_t c = gr_rec_get_byte(s);
        if (c < 0) break;
        buf[i] = static_cast<char>(c);
    }
    buf[i] = 0;
}

int32_t gr_rec_seek(giodf* s, int32_t p, int whence)
{
    if (whence == 1) return s->pos;
    if (whence != 0 || p < 0) return -1;
    if (s->state == GR_RS_WRITE) gr_rec_flush(s);
    if (s->spilled == 0) {
        if (p > s->len) return -1;
        s->rpos = p;
        s->pos = p;
        return 0;
    }
    const int32_t w = s->fread - s->len;
    if (w <= p && p <= s->fread) {
        s->rpos = p - w;
        s->pos = p;
        return 0;
    }
    if (p > s->spilled) return -1;
    const int32_t o = std::max(0, p - GR_REC_BUF / 2);
    const int32_t m = std::min(s->spilled - o, GR_REC_BUF);
    if (rec_pread(s->fd, s->buf, m, o) != m) {
        s->state = GR_RS_IDLE;
        return -1;
    }
    s->rpos = p - o;
    s->pos = p;
    s->len = m;
    s->fread = o + m;
    return 0;
}

void gr_rec_close(giodf* s)
{
    if (!s) return;
    s->error = 0;
    if (!s->open) return;
    close(s->fd);
    s->fd = -1;
    // A saved graph opened for reading is the user's file, never removed.
    if (s->path[0] && !s->from_file) unlink(s->path);
    s->path[0] = 0;
    s->open = 0;
    s->state = GR_RS_IDLE;
    s->spilled = 0;
    s->len = 0;
    s->memlen = 0;
}
