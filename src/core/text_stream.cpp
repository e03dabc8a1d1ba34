#include "core/text_stream.h"

#include <unistd.h>

#include "core/binfile.h"
#include "core/file_door.h"
#include "core/strutil.h"

namespace {
void close_file(text_stream* s)
{
    if (s->fd >= 0) file_close(s->fd);
    s->fd = -1;
}

void refill(text_stream* s)
{
    int32_t n = s->fd >= 0 ? io_read_full(s->fd, s->area + TEXT_STREAM_PUSHBACK, TEXT_STREAM_BUFSIZE) : 0;
    if (n < 0) n = 0;  // a failing read ends the stream
    s->left = n;
    s->pos = TEXT_STREAM_PUSHBACK;
    if (n < TEXT_STREAM_BUFSIZE) {
        s->at_end = 1;
        if (!s->marked) close_file(s);
    }
}
}  // namespace

int text_stream_open(text_stream* s, const char* path)
{
    *s = text_stream{};
    char name[PATH_MAX_ORVEL];
    if (str_lcopy_cut(name, path, sizeof name)) return 1;
    int fd = file_open(name, FO_READ, nullptr);
    if (fd < 0) return 1;
    s->fd = fd;
    refill(s);
    return 0;
}

int text_stream_getc(text_stream* s)
{
    while (s->left <= 0) {
        if (s->at_end) return TEXT_STREAM_EOF;
        refill(s);
    }
    --s->left;
    int c = s->area[s->pos++];
    return c == '\r' ? '\n' : c;
}

int text_stream_ungetc(int c, text_stream* s)
{
    if (c < 0 || c > 255 || s->pos <= 0) return TEXT_STREAM_EOF;
    s->area[--s->pos] = static_cast<unsigned char>(c);
    ++s->left;
    return c;
}

void text_stream_close(text_stream* s)
{
    s->at_end = 1;
    if (!s->marked) close_file(s);
}

void text_stream_mark(text_stream* save, text_stream* s)
{
    s->marked = 1;
    *save = *s;
    save->mark_pos = s->fd >= 0 ? lseek(s->fd, 0, SEEK_CUR) : -1;
}

void text_stream_reset(text_stream* s, const text_stream* save)
{
    *s = *save;
    if (s->fd >= 0 && s->mark_pos >= 0) lseek(s->fd, s->mark_pos, SEEK_SET);
    s->marked = 0;
    // A mark taken after the end was read kept the file open; nothing reads
    // from it any more.
    if (s->at_end) close_file(s);
}

void text_stream_unmark(text_stream* s)
{
    if (s->marked && s->at_end) close_file(s);
    s->marked = 0;
}
