// The Viewer's file-backed line store.
#include "help/viewer_file.h"
#include "core/temp_names.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <new>
#include <cstdlib>
#include <cstring>


namespace {

int64_t file_counter = 0;

// Creates a new file under a name no file has: an existing file of the
// pattern (a leftover, or one placed there by someone else) is never
// opened or replaced; the next number is tried instead.
int create_unique(infbufdf* b)
{
    for (int tries = 0; tries < 1000; ++tries) {
        b->file_id = ++file_counter;
        util_tmpfile_name(b->path, 'i', b->file_id);
        const int fd = util_tmpfile_create(b->path);
        if (fd >= 0) {
            struct stat st;
            if (fstat(fd, &st) != 0) {
                close(fd);
                unlink(b->path);
                return -1;
            }
            b->dev = static_cast<uint64_t>(st.st_dev);
            b->ino = static_cast<uint64_t>(st.st_ino);
            return fd;
        }
        if (errno != EEXIST) return -1;
    }
    return -1;
}

bool write_at(int fd, int64_t off, const void* p, int64_t n)
{
    const auto* c = static_cast<const char*>(p);
    while (n > 0) {
        const ssize_t w = pwrite(fd, c, static_cast<size_t>(n), off);
        if (w <= 0) {
            if (w < 0 && errno == EINTR) continue;
            return false;
        }
        c += w;
        off += w;
        n -= w;
    }
    return true;
}

bool read_at(int fd, int64_t off, void* p, int64_t n)
{
    auto* c = static_cast<char*>(p);
    while (n > 0) {
        const ssize_t r = pread(fd, c, static_cast<size_t>(n), off);
        if (r <= 0) {
            if (r < 0 && errno == EINTR) continue;
            return false;
        }
        c += r;
        off += r;
        n -= r;
    }
    return true;
}

// Field k (0 previous length, 1 length) of the header at off; -1 on a read error.
int32_t header_field(const infbufdf* b, int64_t off, int k)
{
    int32_t v;
    return read_at(b->fd, off + 4 * k, &v, 4) ? v : -1;
}

bool ready(infbufdf* b) { return b->fd >= 0 || view_lf_reopen(b) == 0; }

void empty_state(infbufdf* b)
{
    b->end = 8;
    b->cached_off = 0;
    b->cached_no = 0;
    b->next = 1;
    b->last_len = 0;
    b->marks_len = 0;
}

// Keeps the header offset of a line whose number is a multiple of the mark
// step; a mark that cannot be had only makes finding lines slower.
void add_mark(infbufdf* b, int32_t no, int64_t off)
{
    if (no % VIEW_LF_MARK != 0 || no / VIEW_LF_MARK != b->marks_len + 1) return;
    if (b->marks_len == b->marks_cap) {
        const int32_t cap = b->marks_cap ? 2 * b->marks_cap : 64;
        auto* m = static_cast<int64_t*>(realloc(b->marks, static_cast<size_t>(cap) * sizeof(int64_t)));
        if (!m) return;
        b->marks = m;
        b->marks_cap = cap;
    }
    b->marks[b->marks_len++] = off;
}

bool start_file(infbufdf* b)
{
    b->fd = create_unique(b);
    if (b->fd < 0) return false;
    const int32_t sentinel[2] = {-1, 0};
    if (!write_at(b->fd, 0, sentinel, sizeof sentinel)) {
        close(b->fd);
        unlink(b->path);
        b->fd = -1;
        return false;
    }
    empty_state(b);
    return true;
}

}  // namespace

infbufdf* view_lf_new(int32_t capacity)
{
    if (capacity < 2) capacity = 2;
    auto* b = static_cast<infbufdf*>(malloc(sizeof(infbufdf) + static_cast<size_t>(capacity)));
    if (!b) return nullptr;
    memset(b, 0, sizeof *b);
    b->buf = reinterpret_cast<uint8_t*>(b + 1);
    b->capacity = capacity;
    if (!start_file(b)) {
        free(b);
        return nullptr;
    }
    return b;
}

void view_lf_free(infbufdf* b)
{
    if (!b) return;
    view_lf_close(b);
    unlink(b->path);
    free(b->marks);
    free(b);
}

void view_lf_close(infbufdf* b)
{
    if (b->fd >= 0) close(b->fd);
    b->fd = -1;
}

int view_lf_reopen(infbufdf* b)
{
    if (b->fd >= 0) return 0;
    const int fd = open(b->path, O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return 1;
    struct stat st;
    // The file must still be the one created: the same file, at least as
    // long as the store has written it, starting with the sentinel (the
    // number of a removed file can be given to a new one at once).
    int32_t sentinel[2] = {0, 0};
    if (fstat(fd, &st) != 0 || static_cast<uint64_t>(st.st_dev) != b->dev ||
        static_cast<uint64_t>(st.st_ino) != b->ino || st.st_size < b->end ||
        !read_at(fd, 0, sentinel, sizeof sentinel) || sentinel[0] != -1 || sentinel[1] != 0) {
        close(fd);
        return 1;
    }
    b->fd = fd;
    return 0;
}

int view_lf_reset(infbufdf* b)
{
    view_lf_close(b);
    unlink(b->path);
    return start_file(b) ? 0 : 1;
}

int32_t view_lf_append(infbufdf* b, const void* bytes, int32_t len)
{
    if (len < 0 || len > b->capacity || !ready(b)) return 0;
    const int32_t header[2] = {b->last_len, len};
    if (!write_at(b->fd, b->end, header, sizeof header) || !write_at(b->fd, b->end + 8, bytes, len)) return 0;
    add_mark(b, b->next, b->end);
    b->end += len + 8;
    b->last_len = len;
    return b->next++;
}

int32_t view_lf_replace_last(infbufdf* b, const void* bytes, int32_t len)
{
    if (b->next > 1 && ready(b)) {
        const int64_t h = b->end - b->last_len - 8;
        const int32_t prev = header_field(b, h, 0);
        b->last_len = prev < 0 ? 0 : prev;
        b->end = h;
        b->next--;
        if (b->cached_no >= b->next) b->cached_off = 0;
        if (b->marks_len > 0 && b->marks_len * VIEW_LF_MARK >= b->next) --b->marks_len;
    }
    return view_lf_append(b, bytes, len);
}

const uint8_t* view_lf_get(infbufdf* b, int32_t n, int32_t* len)
{
    if (len) *len = 0;
    if (n < 1 || n >= b->next || !ready(b)) return nullptr;
    // Start from the nearest known header: the sentinel or the mark below,
    // the last record or the record last read.
    int64_t off = 0;
    int32_t no = 0;
    int32_t dist = n;
    if (const int32_t k = std::min(n / VIEW_LF_MARK, b->marks_len); k > 0) {
        off = b->marks[k - 1];
        no = k * VIEW_LF_MARK;
        dist = n - no;
    }
    if (b->next - 1 - n < dist) {
        off = b->end - b->last_len - 8;
        no = b->next - 1;
        dist = b->next - 1 - n;
    }
    if (b->cached_off != 0) {
        const int32_t d = b->cached_no > n ? b->cached_no - n : n - b->cached_no;
        if (d < dist) {
            off = b->cached_off;
            no = b->cached_no;
        }
    }
    while (no < n) {
        const int32_t l = header_field(b, off, 1);
        if (l < 0) return nullptr;
        off += l + 8;
        ++no;
    }
    while (no > n) {
        const int32_t p = header_field(b, off, 0);
        if (p < 0) return nullptr;
        off -= p + 8;
        --no;
    }
    int32_t l = header_field(b, off, 1);
    if (l < 0 || l > b->capacity || !read_at(b->fd, off + 8, b->buf, l)) l = 0;
    b->cached_off = off;
    b->cached_no = n;
    if (len) *len = l;
    return b->buf;
}

int32_t str_index_any(const char* subject, const char* set)
{
    for (const char* c = set; *c; ++c)
        if (const char* at = strchr(subject, *c)) return static_cast<int32_t>(at - subject);
    return -1;
}

int32_t view_lf_each(infbufdf* b, int32_t from, int32_t to, view_lf_visit each, void* user)
{
    if (from < 1) from = 1;
    if (to > b->next - 1) to = b->next - 1;
    if (from > to) return 0;
    // Finding the first line leaves its header offset in the cache.
    if (!view_lf_get(b, from, nullptr)) return -1;
    int64_t off = b->cached_off;
    const int64_t block_size = std::max<int64_t>(65536, 2 * (static_cast<int64_t>(b->capacity) + 8));
    std::unique_ptr<uint8_t[]> block(new (std::nothrow) uint8_t[static_cast<size_t>(block_size)]);
    if (!block) return -1;
    int64_t block_off = 0, block_len = 0;
    auto load = [&](int64_t at) {
        const int64_t want = std::min(block_size, b->end - at);
        if (want <= 0 || !read_at(b->fd, at, block.get(), want)) return false;
        block_off = at;
        block_len = want;
        return true;
    };
    for (int32_t n = from; n <= to; ++n) {
        if (off < block_off || off + 8 > block_off + block_len) {
            if (!load(off)) return -1;
        }
        int32_t len;
        memcpy(&len, block.get() + (off - block_off) + 4, 4);
        if (len < 0 || len > b->capacity) return -1;
        if (off + 8 + len > block_off + block_len) {
            if (!load(off) || off + 8 + len > block_off + block_len) return -1;
        }
        if (int32_t rc = each(user, n, block.get() + (off - block_off) + 8, len)) return rc;
        off += 8 + len;
    }
    return 0;
}
