/*
 * Reads and writes text streams on a descriptor and copies text files on top of them. Reading goes
 * through one buffer: refill loads it, file_txt_getc takes single bytes, and file_txt_read builds
 * lines from whole runs of bytes, using file_txt_getc at line ends and buffer ends. Writes go
 * straight to the descriptor. A failure stays in the state, so later calls fail too and
 * file_txt_close reports it.
 */
#include "core/file_txt.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "core/file_door.h"
#include "core/io_full.h"
#include "core/output.h"

int file_txt_open(file_txt* s, const char* path, int32_t mode, int is_public)
{
    // Set before anything can fail, so after a failed open file_txt_close returns 1 and touches no
    // descriptor.
    s->fd = -1;
    s->state = FTXT_CLOSED;
    char name[PATH_MAX_ORVEL];
    int fd = -1;
    switch (mode) {
    case FTXT_READ:
        str_lcopy(name, path, sizeof name);
        fd = file_open(name, FO_READ | FO_QUIET, nullptr);
        break;
    case FTXT_WRITE:
        str_lcopy(name, path, sizeof name);
        fd = file_open(name, FO_WRITE | FO_QUIET | (is_public ? FO_PUBLIC : 0), nullptr);
        break;
    case FTXT_APPEND: fd = open(path, O_WRONLY | O_APPEND | O_CLOEXEC); break;
    case FTXT_RAW: fd = file_open_raw(path, FO_WRITE); break;
    default: return 1;
    }
    // Descriptor 0 is a file like any other when the standard input was
    // closed; only a negative result is a failure.
    if (fd < 0) return 1;
    s->fd = fd;
    s->state = FTXT_GOOD;
    // With pos equal to fill the buffer counts as used up, and the first file_txt_getc refills it.
    s->pos = s->fill = 0;
    s->count = 0;
    s->mode = mode;
    s->has_pushback = 0;
    return 0;
}

int file_txt_close(file_txt* s)
{
    if (s->fd == -1) return 1;
    file_close(s->fd);
    s->fd = -1;
    // Only FTXT_FAILED is negative; a stream read to its end (FTXT_END, 1) closes with 0.
    return s->state < 0 ? 1 : 0;
}

namespace {
// Refills the buffer: false at the end or on an error (the state says which).
bool refill(file_txt* s)
{
    const int32_t n = io_read_full(s->fd, s->buffer, FILE_TXT_BUFSIZE);
    if (n == 0) {
        s->state = FTXT_END;
        return false;
    }
    if (n < 0) {
        s->state = FTXT_FAILED;
        return false;
    }
    s->fill = n;
    s->pos = 0;
    return true;
}
}  // namespace

int file_txt_getc(file_txt* s)
{
    // A byte put back comes before anything in the buffer. This function leaves count alone;
    // file_txt_read adds to it when it uses a byte.
    if (s->has_pushback) {
        s->has_pushback = 0;
        return s->pushback;
    }
    if (s->state == FTXT_END) return FILE_TXT_EOF;
    if (s->state < 0 || s->fd < 0) return FILE_TXT_ERROR;
    if (s->pos >= s->fill && !refill(s)) return s->state == FTXT_END ? FILE_TXT_EOF : FILE_TXT_ERROR;
    // The cast gives the same values on platforms where plain char is unsigned: byte 0xFF is -1
    // everywhere.
    return static_cast<signed char>(s->buffer[s->pos++]);
}

int32_t file_txt_read(file_txt* s, char* buf, int32_t size)
{
    if (s->fd < 0 || (s->mode != FTXT_READ && s->mode != FTXT_RAW)) return -1;
    if (size >= 1) buf[0] = 0;
    // No room for a character beside the terminator: the 0 looks like the end of the file, so a
    // caller needs a size of at least 2.
    if (size <= 1) return 0;
    const int32_t limit = size - 1;
    int32_t n = 0;
    while (n < limit) {
        // The run of bytes up to the next line end, straight from the buffer.
        if (!s->has_pushback && s->state == FTXT_GOOD && s->pos < s->fill) {
            const char* from = s->buffer + s->pos;
            int32_t k = s->fill - s->pos;
            if (k > limit - n) k = limit - n;
            int32_t run = 0;
            while (run < k && from[run] != '\n' && from[run] != '\r') ++run;
            memcpy(buf + n, from, static_cast<size_t>(run));
            n += run;
            s->pos += run;
            s->count += static_cast<uint64_t>(run);
            // A run of 0 means a line end is next, which file_txt_getc then takes. For "ab", CR,
            // LF the first pass copies "ab", the second finds no run, and the call returns 3 with
            // "ab" and LF stored while count grows by 4.
            if (run > 0) continue;
        }
        const int c = file_txt_getc(s);
        if (c == '\n' || c == '\r') {
            buf[n++] = '\n';
            buf[n] = 0;
            ++s->count;
            // The second half of a pair may lie past the buffer's end, so it is fetched by
            // file_txt_getc, which refills. Two LFs are no pair: the second is put back and
            // becomes an empty line. An end or error met here is kept in the state, and the next
            // call reports it.
            const int next = file_txt_getc(s);
            if ((c == '\n' && next == '\r') || (c == '\r' && next == '\n')) {
                ++s->count;
            } else if (next != FILE_TXT_EOF && next != FILE_TXT_ERROR) {
                s->pushback = next;
                s->has_pushback = 1;
            }
            return n;
        }
        if (c == FILE_TXT_EOF) {
            // A file whose last line has its line end yields no extra empty line.
            if (n == 0) return 0;
            if (buf[n - 1] != '\n') {
                // A last line without a line end gets one: "abc" returns 4, and count includes the
                // added LF.
                buf[n++] = '\n';
                ++s->count;
            }
            buf[n] = 0;
            return n;
        }
        if (c == FILE_TXT_ERROR) {
            buf[n] = 0;
            return FILE_TXT_ERROR;
        }
        buf[n++] = static_cast<char>(c);
        ++s->count;
    }
    // The buffer filled before a line end came. With size 4, "abc" and LF arrive as "abc" and
    // then, on the next call, as a lone LF.
    buf[n] = 0;
    return n;
}

int32_t file_txt_getline(file_txt* s, char* buf, int32_t size)
{
    const int32_t r = file_txt_read(s, buf, size);
    if (r <= 0) return r;
    if (buf[r - 1] == '\n') {
        buf[r - 1] = 0;
        return 1;
    }
    // Reads the rest of the line in pieces until one ends in LF. An end or error stops the loop
    // too, and shows in the next call's result.
    char scratch[1024];
    for (;;) {
        const int32_t k = file_txt_read(s, scratch, sizeof scratch);
        if (k <= 0 || scratch[k - 1] == '\n') break;
    }
    return 2;
}

int file_txt_puts(file_txt* s, const char* text)
{
    if (s->state < 0 || s->fd == -1) return -1;
    if (s->mode == FTXT_WRITE || s->mode == FTXT_APPEND || s->mode == FTXT_RAW) {
        s->fill = io_write_full(s->fd, text, static_cast<int32_t>(strlen(text)));
        if (s->fill >= 0) {
            s->count += static_cast<uint64_t>(s->fill);
            return 0;
        }
    }
    // A failed write ends here, and so does a call on a stream opened with FTXT_READ.
    s->state = FTXT_FAILED;
    return -1;
}

namespace {
void copy_error(const std::string& text)
{
    out_level_scope lv(OUT_ERROR);
    out_sync_class();
    out_text(text.c_str());
}
}  // namespace

int32_t copytextfile(const char* source, const char* destination, int noisy)
{
    file_txt in, out;
    if (file_txt_open(&in, source, FTXT_READ, 0)) {
        if (noisy) copy_error(std::string(source) + " could not be opened for read by copytextfile\n");
        return 601;
    }
    // The destination is not unlinked on this path, since it may be a file that was there before
    // the copy.
    if (file_txt_open(&out, destination, FTXT_WRITE, 0)) {
        file_txt_close(&in);
        if (noisy) copy_error(std::string(destination) + " could not be opened for write by copytextfile\n");
        return 603;
    }
    char piece[1024];
    int32_t r;
    while ((r = file_txt_read(&in, piece, sizeof piece)) > 0) {
        if (file_txt_puts(&out, piece) != 0) {
            file_txt_close(&in);
            file_txt_close(&out);
            unlink(destination);
            if (noisy) copy_error(std::string("error writing to ") + destination + " (copytextfile)\n");
            return 699;
        }
    }
    file_txt_close(&in);
    // A copy that stopped short is not left behind as if it were whole.
    if (file_txt_close(&out) != 0) {
        unlink(destination);
        if (noisy) copy_error(std::string("error writing to ") + destination + " (copytextfile)\n");
        return 699;
    }
    // r still holds the result that ended the loop: 0 at the end of the source, negative when
    // reading failed.
    if (r == 0) return 0;
    unlink(destination);
    if (noisy) copy_error(std::string("error reading from ") + source + " (copytextfile)\n");
    return 692;
}
