// File handles of the matrix language.
#include "trelm/builtins/files/tlb_handles.h"

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/file_door.h"
#include "core/io_full.h"
#include "core/mem_alloc.h"
#include "core/missing.h"
#include "core/output.h"
#include "core/strutil.h"
#include "trelm/vm/tlv_serial.h"
#include "trelm/vm/tlv_value.h"
#include "trelm/vm/tlv_view.h"
#include "trelm/vm/tlv_vmstate.h"

namespace {

constexpr uint8_t LF = 10;
constexpr uint8_t CR = 13;

struct files_state {
    tl_file* slot[TL_NFILES] = {};
};
files_state files;

tl_file* handle(int32_t h)
{
    if (h < 0 || h >= TL_NFILES) return nullptr;
    return files.slot[h];
}

// Stores the result in the handle as well as returning it, so a function can end with one call and
// tl_fstatus can report it later. A bad handle has no tl_file, so its -3601 is returned without
// being recorded.
template <typename T>
T store(tl_file* f, T result)
{
    f->status = result;
    return result;
}

void print_error(const char* a, const char* b = "", const char* c = "")
{
    out_level_scope err(3);
    out_text(a);
    out_text(b);
    out_text(c);
}

// Keeps at most two unconsumed bytes (the line reader's pending line end) at
// the front and reads after them. 0, -1 at end of file, -691, or -2 when
// more than two bytes are still unconsumed.
int32_t refill(tl_file* f)
{
    if (f->io_error) return -691;
    if (f->at_eof) return -1;
    const int32_t keep = f->filled - f->taken;
    if (keep > 2) return -2;
    if (keep > 0) memmove(f->buffer, f->buffer + f->taken, static_cast<size_t>(keep));
    f->taken = 0;
    f->filled = keep;
    const int32_t r = io_read_full(f->fd, f->buffer + keep, TL_FBUF - keep);
    if (r < 0) {
        f->io_error = 1;
        // Kept bytes are still good data and are delivered first: this call reports 0, and the
        // flag just set makes the next refill fail. End of file below works the same way.
        return keep > 0 ? 0 : -691;
    }
    if (r == 0) {
        f->at_eof = 1;
        return keep > 0 ? 0 : -1;
    }
    f->filled = keep + r;
    return 0;
}

// Copies up to n unconsumed bytes to dst + have without passing the line
// limit; the new have.
int32_t take(tl_file* f, char* dst, int32_t have, int32_t n)
{
    // With have at 32760 and n at 20, only 8 bytes are copied; the other 12 stay unread in the
    // buffer for the next call.
    if (n > TL_LINE_MAX - have) n = TL_LINE_MAX - have;
    if (n <= 0) return have;
    memcpy(dst + have, f->buffer + f->taken, static_cast<size_t>(n));
    f->taken += n;
    return have + n;
}

// Moves the descriptor back over the read-ahead, so that the file position
// is that of the next unread byte.
void give_back(tl_file* f)
{
    const int32_t n = f->filled - f->taken;
    if (n > 0) {
        // After 10 bytes are read through the buffer from the start of a 1000-byte file, the
        // descriptor stands at 512 with 502 bytes unread, so it moves back to 10. Writes, relative
        // seeks and value transfers work on the descriptor and need this first.
        lseek(f->fd, -static_cast<off_t>(n), SEEK_CUR);
        f->at_eof = 0;
    }
    f->taken = f->filled = 0;
}

void close_slot(int32_t h)
{
    tl_file* f = files.slot[h];
    file_close(f->fd);
    free(f);
    files.slot[h] = nullptr;
}

int32_t mode_flags(const char* mode, uint32_t* flags)
{
    if (strcmp(mode, "r") == 0)
        *flags = FO_READ;
    else if (strcmp(mode, "w") == 0)
        *flags = FO_WRITE;
    else if (strcmp(mode, "a") == 0)
        *flags = FO_WRITE | FO_APPEND;
    else if (strcmp(mode, "rw") == 0)
        *flags = FO_READ | FO_WRITE;
    else
        return 1;
    return 0;
}

// Statuses without a case, 1 or 6 for example, become -3999. The -1 given for 8 is the code the
// line and byte reads use for end of file.
int32_t map_status(int32_t st)
{
    switch (st) {
    case 0: return 0;
    case 2:
    case 7: return -3250;
    case 3: return -691;
    case 4: return -3900;
    case 5: return -610;
    case 8: return -1;
    case 9: return -3612;
    case 10: return -3598;
    case 12: return -3610;
    default: return -3999;
    }
}

}  // namespace

// Only nulls the entries: the descriptors and tl_file blocks of handles still open are neither
// closed nor freed, so they have to be closed first.
void tl_files_init()
{
    for (tl_file*& f : files.slot) f = nullptr;
}

int32_t tl_fopen(const char* path, const char* mode, int is_public, int quiet)
{
    uint32_t flags;
    if (mode_flags(mode, &flags)) return -3603;
    if (quiet) flags |= FO_QUIET;
    if (is_public) flags |= FO_PUBLIC;
    char name[PATH_MAX_ORVEL];
    if (strlen(path) >= sizeof name) return -3602;

    // The lowest free number is taken: with 0, 1 and 2 open and 1 closed again, the next open
    // gives 1.
    int32_t h = 0;
    while (h < TL_NFILES && files.slot[h]) ++h;
    if (h == TL_NFILES) {
        if (!quiet) print_error("too many open files\n");
        return -3611;
    }
    auto* f = static_cast<tl_file*>(mem_alloc(sizeof(tl_file)));
    if (!f) {
        if (!quiet) print_error("too many open files (could not alloc)\n");
        return -3611;
    }

    int fd;
    str_lcopy(name, path, sizeof name);
    if ((flags & FO_READ) && (flags & FO_WRITE)) {
        fd = file_open(name, FO_READ | FO_QUIET, nullptr);
        if (fd >= 0) {
            // The file exists: open it again for both without truncating.
            file_close(fd);
            fd = file_open_raw(name, FO_WRITE);
            if (fd < 0) {
                if (!quiet) print_error("file ", name, " could not be opened for read/write\n");
                fd = -603;
            }
        } else {
            // name is filled from path again, so the second attempt does not depend on what the
            // first file_open left in it.
            str_lcopy(name, path, sizeof name);
            fd = file_open(name, flags, nullptr);
        }
    } else {
        fd = file_open(name, flags, nullptr);
    }
    if (fd < 0) {
        free(f);
        // Codes from -699 to -600 pass through and other negatives become -603: -610 stays -610,
        // while a bare -1 would read as end of file.
        return fd >= -699 && fd <= -600 ? fd : -603;
    }

    memset(f, 0, sizeof *f);
    f->fd = fd;
    f->level = tl_stmt_level;
    f->readable = (flags & FO_READ) != 0;
    f->writable = (flags & FO_WRITE) != 0;
    f->appending = (flags & FO_APPEND) != 0;
    const off_t at = lseek(fd, 0, SEEK_CUR);
    f->start = at < 0 ? 0 : at;
    files.slot[h] = f;
    return h;
}

int32_t tl_fclose(int32_t h)
{
    if (!handle(h)) return 1;
    close_slot(h);
    return 0;
}

int32_t tl_fautoclose(int32_t h)
{
    tl_file* f = handle(h);
    if (!f) return 1;
    f->autoclose = 1;
    return 0;
}

void tl_fclose_level()
{
    // Handles opened at other levels are left alone, so the call must come while tl_stmt_level
    // still holds the level being closed.
    for (int32_t h = 0; h < TL_NFILES; ++h)
        if (files.slot[h] && files.slot[h]->level == tl_stmt_level) close_slot(h);
}

void tl_fclose_auto()
{
    for (int32_t h = 0; h < TL_NFILES; ++h)
        if (files.slot[h] && files.slot[h]->level == tl_stmt_level && files.slot[h]->autoclose) close_slot(h);
}

int32_t tl_fhandle_arg(const tl_matrix* v)
{
    if (!v || v->cu2 != TL_REAL || v->u1 != 1 || v->u2 != 1 || !v->data) return -1;
    const double x = v->cu3 != 0 ? tl_view_get_real(v, 0, 0) : *static_cast<const double*>(v->data);
    // The range test comes before the cast, since converting NaN or an out-of-range double to
    // int32_t is undefined. The fraction is dropped: 3.7 names handle 3, while -0.5 is refused as
    // negative.
    if (std::isnan(x) || mv_is_missing(x) || x < 0 || x >= TL_NFILES) return -1;
    const auto h = static_cast<int32_t>(x);
    return files.slot[h] ? h : -1;
}

int32_t tl_fgetnl(int32_t h, char* dst)
{
    tl_file* f = handle(h);
    if (!f) return -3601;
    if (!f->readable) return store(f, -3622);
    if (f->taken == f->filled) {
        const int32_t r = refill(f);
        if (r < 0) return store(f, r);
    }
    int32_t have = 0;
    for (;;) {
        const uint8_t* p = f->buffer + f->taken;
        const int32_t n = f->filled - f->taken;
        const auto* lf = static_cast<const uint8_t*>(memchr(p, LF, static_cast<size_t>(n)));
        const auto* cr = static_cast<const uint8_t*>(memchr(p, CR, static_cast<size_t>(n)));
        if (!lf && !cr) {
            have = take(f, dst, have, n);
            if (have == TL_LINE_MAX) return store(f, have);
            const int32_t r = refill(f);
            // End of file after some bytes completes a last line that has no line end; the next
            // call gets the -1.
            if (r == -1 && have > 0) return store(f, have);
            if (r < 0) return store(f, r);
            continue;
        }
        const uint8_t* end = !lf ? cr : !cr ? lf : (lf < cr ? lf : cr);
        const auto body = static_cast<int32_t>(end - p);
        have = take(f, dst, have, body);
        if (f->buffer + f->taken != end) return store(f, have);  // the line limit came first

        // A line end is one byte, or a CR LF or LF CR pair; a pair may be
        // split by the buffer, so a line end that is the buffer's last byte
        // waits for the next fill.
        const uint8_t other = *end == LF ? CR : LF;
        // refill moves the waiting byte to the front of the buffer, so end is stale afterwards and
        // other has to be worked out before. The result can be ignored: when no more bytes come,
        // the waiting one is kept and counts as a one-byte line end.
        if (f->filled - f->taken == 1 && !f->at_eof) refill(f);
        int32_t ends = 1;
        if (f->filled - f->taken >= 2 && f->buffer[f->taken + 1] == other) ends = 2;
        // With 32767 bytes gathered and a CR LF waiting, the total would be 32769, so 32767 is
        // returned and the next call delivers the pair alone.
        if (have + ends > TL_LINE_MAX) return store(f, have);  // the line end comes next time
        return store(f, take(f, dst, have, ends));
    }
}

int32_t tl_fget(int32_t h, char* dst)
{
    int32_t n = tl_fgetnl(h, dst);
    // Negative codes pass through with the status tl_fgetnl recorded. An empty line comes out as 0
    // once its end is removed, which keeps it apart from the -1 of end of file.
    if (n <= 0) return n;
    if (n >= 2 && dst[n - 2] == CR && dst[n - 1] == LF)
        n -= 2;
    else if (dst[n - 1] == LF || dst[n - 1] == CR)
        n -= 1;
    return store(files.slot[h], n);
}

int64_t tl_fread(int32_t h, void* buf, int64_t n)
{
    tl_file* f = handle(h);
    if (!f) return -3601;
    if (!f->readable) return store<int64_t>(f, -3622);
    if (n <= 0) return store<int64_t>(f, 0);
    auto* out = static_cast<uint8_t*>(buf);
    int64_t avail = f->filled - f->taken;
    if (avail >= n) {
        memcpy(out, f->buffer + f->taken, static_cast<size_t>(n));
        f->taken += static_cast<int32_t>(n);
        return store(f, n);
    }
    if (avail > 0) memcpy(out, f->buffer + f->taken, static_cast<size_t>(avail));
    f->taken = f->filled = 0;
    int64_t got = avail;
    const int64_t rest = n - avail;
    // Large remainders go straight to the caller's memory. With 100 bytes buffered, a request for
    // 1000 leaves 900 and reads directly; one for 600 leaves 500, fills the buffer and, if that
    // many arrive, sets taken to 500.
    if (rest >= TL_FBUF) {
        if (f->io_error) return store<int64_t>(f, got > 0 ? got : -691);
        if (f->at_eof) return store<int64_t>(f, got > 0 ? got : -1);
        const int64_t r = io_read_full64(f->fd, out + got, rest);
        if (r < 0) {
            f->io_error = 1;
            return store<int64_t>(f, got > 0 ? got : -691);
        }
        if (r < rest) f->at_eof = 1;
        got += r;
    } else {
        const int32_t r = refill(f);
        // Bytes already copied win over an error or end of file; the flag stays set, so the next
        // read reports it.
        if (r < 0) return store<int64_t>(f, got > 0 ? got : r);
        const int64_t m = rest < f->filled ? rest : f->filled;
        memcpy(out + got, f->buffer, static_cast<size_t>(m));
        f->taken = static_cast<int32_t>(m);
        got += m;
    }
    return store<int64_t>(f, got > 0 ? got : -1);
}

int64_t tl_fwrite(int32_t h, const void* buf, int64_t n)
{
    tl_file* f = handle(h);
    if (!f) return -3601;
    if (!f->writable) return store<int64_t>(f, -3621);
    if (n <= 0) return store<int64_t>(f, 0);
    if (f->io_error) return store<int64_t>(f, -691);
    give_back(f);
    io_note_write();
    if (io_write_full64(f->fd, buf, n) != n) {
        f->io_error = 1;
        return store<int64_t>(f, -691);
    }
    return store(f, n);
}

int64_t tl_fseek(int32_t h, int64_t offset, int32_t whence)
{
    tl_file* f = handle(h);
    if (!f) return -3601;
    if (f->io_error) return store<int64_t>(f, -691);
    if (f->appending) return store<int64_t>(f, -3623);
    int how;
    if (whence == -1 || whence == 1) {
        // Start and end do not depend on where the descriptor stands, so the read-ahead can simply
        // be dropped. A move from the current position must give it back first, or it would count
        // from the end of the read-ahead.
        f->taken = f->filled = 0;
        how = whence == -1 ? SEEK_SET : SEEK_END;
    } else if (whence == 0) {
        give_back(f);
        how = SEEK_CUR;
    } else {
        return store<int64_t>(f, -3698);
    }
    f->at_eof = 0;
    const off_t at = lseek(f->fd, static_cast<off_t>(offset), how);
    return store<int64_t>(f, at < 0 ? -3698 : static_cast<int64_t>(at));
}

int64_t tl_ftruncate(int32_t h)
{
    tl_file* f = handle(h);
    if (!f) return -3601;
    if (!f->writable) return store<int64_t>(f, -3621);
    if (f->io_error) return store<int64_t>(f, -691);
    give_back(f);
    const off_t at = lseek(f->fd, 0, SEEK_CUR);
    // The file is cut at the next unread byte, and that position, now the file's length, is the
    // result.
    if (at < 0 || ftruncate(f->fd, at) != 0) return store<int64_t>(f, -3698);
    return store<int64_t>(f, static_cast<int64_t>(at));
}

int32_t tl_fputmatrix(int32_t h, const tl_matrix* v)
{
    tl_file* f = handle(h);
    if (!f) return -3601;
    if (!f->writable) return store(f, -3621);
    if (f->io_error) return store(f, -691);
    give_back(f);
    return store(f, map_status(tl_value_write(f->fd, v)));
}

int32_t tl_fgetmatrix(int32_t h, tl_matrix** out, int strict)
{
    *out = nullptr;
    tl_file* f = handle(h);
    if (!f) return -3601;
    if (!f->readable) return store(f, -3622);
    if (f->io_error) return store(f, -691);
    // tl_value_read works on the descriptor and bypasses the buffer, so the descriptor has to
    // stand at the next unread byte.
    give_back(f);
    return store(f, map_status(tl_value_read(f->fd, out, nullptr, strict)));
}

int64_t tl_fstatus(int32_t h)
{
    tl_file* f = handle(h);
    if (!f) return -3601;
    // Byte counts and positions from earlier calls show as 0; asking does not overwrite the
    // recorded status.
    return f->status < 0 ? f->status : 0;
}
