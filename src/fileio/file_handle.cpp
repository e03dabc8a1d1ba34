#include "fileio/file_handle.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "core/binfile.h"
#include "core/errors.h"
#include "core/events.h"
#include "core/file_door.h"
#include "core/fmt.h"
#include "core/io_full.h"
#include "core/object_store.h"
#include "core/temp_names.h"

uint8_t file_h_temp_flag = 0;

namespace {

int32_t ahead_unread(const file_hrec* h) { return h->ahead ? h->ahead_len - h->ahead_pos : 0; }

// The system position as the buffer's rules see it: the descriptor's, less
// what is still read ahead.
int64_t sys_pos(const file_hrec* h)
{
    const int64_t at = lseek(static_cast<int>(h->fd), 0, SEEK_CUR);
    return at < 0 ? at : at - ahead_unread(h);
}

// Forgets the read-ahead, giving its unread bytes back to the descriptor;
// false when the descriptor cannot be moved back.
bool settle(file_hrec* h)
{
    const int32_t unread = ahead_unread(h);
    h->ahead_pos = h->ahead_len = 0;
    return unread == 0 || lseek(static_cast<int>(h->fd), -unread, SEEK_CUR) >= 0;
}

// One read of the descriptor into the emptied read-ahead: the bytes read,
// 0 at the end of the file, negative on failure.
int64_t refill(file_hrec* h)
{
    const int64_t r = io_read_some(static_cast<int>(h->fd), h->ahead, FILE_H_AHEAD);
    h->ahead_pos = 0;
    h->ahead_len = r > 0 ? static_cast<int32_t>(r) : 0;
    h->ahead_epoch = io_write_epoch;
    return r;
}

// What io_read_full64 gives on the descriptor, read through the read-ahead:
// n bytes, fewer at the end of the file, negative on failure.
int64_t stream_read(file_hrec* h, unsigned char* dst, int64_t n)
{
    if (n <= 0) return 0;
    if (!h->ahead) {
        h->ahead = static_cast<unsigned char*>(malloc(FILE_H_AHEAD));
        h->ahead_pos = h->ahead_len = 0;
        // Without the memory, the descriptor is read directly.
        if (!h->ahead) return io_read_full64(static_cast<int>(h->fd), dst, n);
    }
    // Bytes read before the session changed a file may be out of date.
    if (h->ahead_epoch != io_write_epoch && !settle(h)) return -1;
    int64_t done = 0;
    while (done < n) {
        if (h->ahead_pos == h->ahead_len) {
            if (n - done >= FILE_H_AHEAD) {
                // A whole block or more goes to the caller in one call.
                const int64_t r = io_read_full64(static_cast<int>(h->fd), dst + done, n - done);
                return r < 0 ? r : done + r;
            }
            const int64_t r = refill(h);
            if (r < 0) return r;
            if (r == 0) break;
        }
        const int64_t k = std::min<int64_t>(n - done, h->ahead_len - h->ahead_pos);
        memcpy(dst + done, h->ahead + h->ahead_pos, static_cast<size_t>(k));
        h->ahead_pos += static_cast<int32_t>(k);
        done += k;
    }
    return done;
}

bool holds_output(const file_hrec* h)
{
    return h->mode == FILE_H_WRITE || (h->mode == FILE_H_RW && h->bufisoutput);
}

}  // namespace

int file_h_flush(file_hrec* h)
{
    if (h->error) return 1;
    if (h->mode == FILE_H_READ || !h->bufisoutput || h->pos == 0) return 0;
    const int32_t n = h->pos;
    h->pos = h->len = 0;
    io_note_write();
    if (io_write_full(static_cast<int>(h->fd), h->buffer, n) != n) {
        // What was written before is unknown: the handle is in error
        // either way, but a Break while the write waited (a FIFO whose
        // reader reads nothing) is told as one.
        h->error = errno == EINTR && break_flag ? 2 : 1;
        return 1;
    }
    return 0;
}

int32_t file_h_write_failed(file_hrec* h)
{
    if (h->error == 2) {
        h->error = 3;
        return 1;
    }
    return err_rc(691);
}

int file_h_fill(file_hrec* h)
{
    if (h->error) return 902;
    if (h->pos < h->len) return 0;
    if (h->eof) return 100;
    h->pos = 0;
    const auto n = static_cast<int32_t>(stream_read(h, h->buffer, FILE_H_BUF));
    if (n < 0) {
        h->len = 0;
        // A Break while the read waited leaves the handle as it was.
        if (errno == EINTR && break_flag) return 1;
        h->error = 1;
        return 902;
    }
    h->len = n;
    if (n > 0) return 0;
    h->eof = 1;
    return 100;
}

int file_h_reset(file_hrec* h)
{
    if (h->error) return 1;
    if (holds_output(h)) return file_h_flush(h);
    h->pos = h->len = 0;
    h->eof = 0;
    if (!settle(h)) {
        h->error = 1;
        return 1;
    }
    return 0;
}

int file_h_write(file_hrec* h, const void* bytes, int64_t length)
{
    if (h->mode == FILE_H_READ) return 1;
    if (length <= 0) return 0;
    if (h->error) return 1;
    const int fd = static_cast<int>(h->fd);
    if (h->bufisoutput && h->pos == FILE_H_BUF && file_h_flush(h)) return 1;
    if (!h->bufisoutput) {
        // Writing starts where the user is, not where the buffer and the
        // read-ahead left the descriptor.
        if (h->mode == FILE_H_RW) {
            const int64_t back = (h->pos < h->len ? h->len - h->pos : 0) + ahead_unread(h);
            h->ahead_pos = h->ahead_len = 0;
            if (back > 0 && lseek(fd, -back, SEEK_CUR) < 0) {
                h->error = 1;
                return 1;
            }
        }
        h->pos = h->len = 0;
        h->txt_col = 0;
        h->bufisoutput = 1;
    }
    const auto* p = static_cast<const unsigned char*>(bytes);
    while (length > FILE_H_BUF - h->pos) {
        if (h->pos > 0) {
            const int32_t room = FILE_H_BUF - h->pos;
            memcpy(h->buffer + h->pos, p, static_cast<size_t>(room));
            h->pos = FILE_H_BUF;
            p += room;
            length -= room;
            if (file_h_flush(h)) return 1;
            h->txt_col += static_cast<uint32_t>(room);
        } else {
            // Every whole buffer but the last goes out in one call, as the
            // buffer would have sent it piece by piece.
            const int64_t m = (length - 1) / FILE_H_BUF * FILE_H_BUF;
            io_note_write();
            if (io_write_full64(fd, p, m) != m) {
                h->error = 1;
                return 1;
            }
            p += m;
            length -= m;
            h->txt_col += static_cast<uint32_t>(m);
        }
    }
    memcpy(h->buffer + h->pos, p, static_cast<size_t>(length));
    h->pos += static_cast<int32_t>(length);
    h->txt_col += static_cast<uint32_t>(length);
    return 0;
}

int64_t file_h_read(file_hrec* h, void* dst, int64_t length, int binary_only)
{
    if (length <= 0) return 0;
    if (h->mode == FILE_H_WRITE) return -3;
    if (binary_only && h->type != 1) return -2;
    if (h->mode == FILE_H_RW && h->bufisoutput) {
        // The buffer is about to hold input: what it held goes out first.
        if (file_h_flush(h)) return -1;
        h->bufisoutput = 0;
        h->pos = h->len = 0;
    }
    int rc = file_h_fill(h);
    if (rc == 902 || rc == 1) return -1;
    if (rc == 100) return 0;
    auto* out = static_cast<unsigned char*>(dst);
    int64_t done = 0;
    while (done < length) {
        if (h->pos >= h->len && !h->eof && !h->error && length - done > FILE_H_BUF) {
            // Every whole buffer but the last comes in one call, leaving
            // the handle as filling the buffer piece by piece would.
            const int64_t m = (length - done - 1) / FILE_H_BUF * FILE_H_BUF;
            const int64_t got = stream_read(h, out + done, m);
            h->pos = h->len = 0;
            if (got < 0) {
                if (errno != EINTR || !break_flag) h->error = 1;
                return -1;
            }
            done += got;
            if (got < m) {
                h->eof = 1;
                return done;
            }
            continue;
        }
        if (h->pos >= h->len) {
            rc = file_h_fill(h);
            if (rc == 902 || rc == 1) return -1;
            if (rc == 100) return done;
        }
        const int64_t n = std::min<int64_t>(length - done, h->len - h->pos);
        memcpy(out + done, h->buffer + h->pos, static_cast<size_t>(n));
        h->pos += static_cast<int32_t>(n);
        done += n;
    }
    return length;
}

int64_t file_h_logical_pos(const file_hrec* h)
{
    const int64_t s = sys_pos(h);
    if (s < 0) return -1;
    if (holds_output(h)) return s + h->pos;
    return s + h->pos - h->len;
}

int64_t file_h_seek(file_hrec* h, int64_t offset, int whence)
{
    int sys_whence;
    if (whence == 1) {
        const int64_t at = file_h_logical_pos(h);
        if (at < 0) return -1;
        if (offset == 0) return at;
        offset += at;
        sys_whence = SEEK_SET;
    } else if (whence == 2) {
        sys_whence = SEEK_END;
    } else if (whence == 0) {
        sys_whence = SEEK_SET;
    } else {
        return -1;
    }
    if (sys_pos(h) < 0) return -1;
    if (file_h_reset(h)) return -1;
    const int64_t r = lseek(static_cast<int>(h->fd), offset, sys_whence);
    if (r < 0) {
        h->error = 1;
        return -1;
    }
    h->txt_col = 0;
    return r;
}

int32_t file_h_turn(file_hrec* h, int to_writing)
{
    const int64_t at = h->error ? -1 : file_h_logical_pos(h);
    if (at < 0) {
        h->error = 1;
        return err_rc(691);
    }
    if (file_h_reset(h)) return err_rc(691);
    if (lseek(static_cast<int>(h->fd), at, SEEK_SET) < 0) {
        h->error = 1;
        return err_rc(691);
    }
    h->pos = h->len = 0;
    h->bufisoutput = to_writing ? 1 : 0;
    return 0;
}

int32_t file_h_write_n(int64_t count, file_hrec* h, const void* bytes, int64_t length)
{
    for (int64_t i = 0; i < count; ++i)
        if (file_h_write(h, bytes, length)) return file_h_write_failed(h);
    return 0;
}

int32_t file_h_fill_bytes(int64_t count, file_hrec* h, unsigned char value)
{
    if (count <= 0) return 0;
    unsigned char block[FILE_H_BUF];
    memset(block, value, sizeof block);
    while (count > 0) {
        const int64_t n = std::min<int64_t>(count, FILE_H_BUF);
        if (file_h_write(h, block, n)) return file_h_write_failed(h);
        count -= n;
    }
    return 0;
}

int32_t file_h_write_fmt(file_hrec* h, const char* text, const char* format, int64_t count, int64_t length)
{
    int64_t before = 0, after = 0;
    syn_fmt f{};
    if (strcmp(format, "%10.0g") != 0 && syn_fmt_parse(format, FMT_ALLOW_STRING, &f) == 0 && f.base == 's' &&
        static_cast<int64_t>(f.width) > length) {
        const int64_t pad = static_cast<int64_t>(f.width) - length;
        if (f.justify < 0) {
            after = pad;
        } else if (f.justify > 0) {
            before = pad;
        } else {
            before = pad / 2;
            after = pad - before;
        }
    }
    for (int64_t i = 0; i < count; ++i) {
        if (int32_t rc = file_h_fill_bytes(before, h, ' ')) return rc;
        if (file_h_write(h, text, length)) return file_h_write_failed(h);
        if (int32_t rc = file_h_fill_bytes(after, h, ' ')) return rc;
    }
    return 0;
}

file_hrec* file_h_find(const char* name)
{
    // The handle found last: a loop reads or writes the same one.
    static obj_find_memo last_found;
    int32_t ulen = 0;
    return static_cast<file_hrec*>(obj_find_memo_get(&last_found, name, OBJ_FILE_HANDLE, &ulen));
}

void file_h_release(file_hrec* h)
{
    free(h->ahead);
    h->ahead = nullptr;
    h->ahead_pos = h->ahead_len = 0;
}

int file_h_open_staged(const char* path, uint32_t flags, io_bfile** stage)
{
    int32_t rc = 0;
    io_bfile* f = io_bf_open(path, flags, IO_BUFSIZE_UNIT, 1, &rc);
    if (!f) return -(rc ? rc : 603);
    *stage = f;
    return f->fd;
}

int32_t file_h_close(file_hrec* h)
{
    file_h_release(h);
    const int failed = file_h_flush(h);
    // The bytes that a Break kept from being written (their reader read
    // nothing) are lost to that Break, not to an I/O error.
    const bool broken = h->error >= 2;
    io_bfile* stage = h->stage;
    int32_t closed;
    if (stage) {
        // A handle that ever failed never puts its file in place, whatever
        // it wrote after: the record's own failure drops the temporary.
        if (failed || h->error) stage->rc = 693;
        closed = io_bf_close(stage);
    } else {
        closed = file_close(static_cast<int>(h->fd));
    }
    obj_free(h);
    if (broken || (stage && closed && break_flag)) return 1;
    if (closed == 602) return 602;
    return failed || closed != 0 ? 691 : 0;
}

void file_h_close_all()
{
    char name[OBJ_NAME_MAX + 1];
    int32_t ul = 0;
    while (void* p = obj_next(nullptr, name, OBJ_FILE_HANDLE, &ul)) file_h_close(static_cast<file_hrec*>(p));
}

void file_close_temp_handles(int64_t mark)
{
    if (!file_h_temp_flag) return;
    for (;;) {
        file_hrec* found = nullptr;
        char name[OBJ_NAME_MAX + 1];
        int32_t ul = 0;
        for (void* p = obj_next(nullptr, name, OBJ_FILE_HANDLE, &ul); p; p = obj_next(p, name, OBJ_FILE_HANDLE, &ul)) {
            if (util_is_tempname_since(obj_name(p), mark)) {
                found = static_cast<file_hrec*>(p);
                break;
            }
        }
        if (!found) break;
        file_h_close(found);
    }
    file_h_temp_flag = 0;
}
