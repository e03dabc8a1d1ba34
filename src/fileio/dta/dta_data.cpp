// The data and strL sections of .dta files: the record loops, the (v,o)
// references of long strings, the writer that stores each shared string
// once, and the reader in file order (the filtered and random-access
// readers are in dta_strl_readers.cpp).
#include "fileio/dta/dta_data.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <cerrno>
#include <initializer_list>
#include <mutex>
#include <condition_variable>
#include <system_error>
#include <thread>
#include <vector>

#include <unistd.h>

#include "core/errors.h"
#include "core/events.h"
#include "core/memory.h"
#include "core/output.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "data/strl.h"
#include "fileio/dta/dta_internal.h"

using dta_detail::cell_clear;
using dta_detail::cell_holder;
using dta_detail::load_u32;

namespace {

// ---- Small helpers ------------------------------------------------------------------

void ovtx_lines(std::initializer_list<const char*> lines)
{
    for (const char* line : lines) {
        out_ovtx(line);
        out_ovtx("\n");
    }
}

uint16_t load_u16(const char* p)
{
    uint16_t v;
    memcpy(&v, p, 2);
    return v;
}

void poll_records(uint32_t n)
{
    const int64_t c = static_cast<int64_t>(poll_counter) + n;
    poll_counter = c > INT32_MAX ? INT32_MAX : static_cast<int32_t>(c);
    if (poll_counter >= poll_every_slow) util_poll_events();
}

const char* strls_open_marker(const dta_hdr* h) { return h->release == 116 ? "<blobs>" : "<strls>"; }
const char* strls_close_marker(const dta_hdr* h) { return h->release == 116 ? "</blobs>" : "</strls>"; }

// The share record a strL cell's holder leads to, or null for an empty
// cell.
strl_igso* cell_record(const dsablobdf* h)
{
    if (!h || strl_is_status(h) || !h->igso || h->igso == strl_igso_empty) return nullptr;
    return h->igso;
}

// Writes a record at the file's buffer position when it fits, else
// through the checked write.
inline int32_t put_record(io_bfile* f, const char* rec, int64_t width)
{
    if (f->writing && f->rc == 0 && f->bufsize - f->pos >= width) {
        memcpy(f->buffer + f->pos, rec, static_cast<size_t>(width));
        f->pos += width;
        if (f->end < f->pos) f->end = f->pos;
        return 0;
    }
    return dta_write(f, rec, width);
}

inline int32_t get_record(io_bfile* f, char* rec, int64_t width)
{
    if (f->rc == 0 && !f->writing && f->end - f->pos >= width) {
        memcpy(rec, f->buffer + f->pos, static_cast<size_t>(width));
        f->pos += width;
        return 0;
    }
    return dta_read(f, rec, width);
}

// Moves the first width bytes of records first..last between the dataset
// and the file: block(rec, n) moves n bytes at once, record(rec, width) one
// record. When the records are width bytes wide, a segment's records are
// one block and move as such (a block larger than the buffer goes straight
// to the descriptor).
template <class Block, class Record>
int32_t move_records(dsadf* ds, uint32_t first, uint32_t last, int64_t width, Block block, Record record)
{
    const bool packed = static_cast<int64_t>(ds_record_stride(ds)) == width;
    for (uint32_t o = first; o <= last;) {
        char* rec = ds_record_ptr(ds, o);
        if (packed) {
            const uint32_t run = ds_record_run_length(ds, o, last);
            if (int32_t rc = block(rec, static_cast<int64_t>(run) * width)) return rc;
            o += run;
            poll_records(run);
        } else {
            if (int32_t rc = record(rec, width)) return rc;
            ++o;
            util_poll_tick();
        }
    }
    return 0;
}

// ---- Reading records straight into the segments ------------------------------------------

// The most threads that read one data section: past a few, the page
// faults of fresh memory no longer get faster.
constexpr size_t DTA_READ_THREADS_MAX = 8;

// One segment's run of records and where it lies in the file.
struct record_run {
    char* dst;
    int64_t at;   // file offset
    int64_t len;  // bytes
    int64_t got;  // bytes read, or -1 after a read error
};

// Reads the runs i, i + step, i + 2 step ... with pread, which leaves the
// descriptor's position alone, so that threads share the descriptor.
void pread_runs(int fd, record_run* runs, size_t count, size_t i, size_t step)
{
    for (; i < count; i += step) {
        record_run& r = runs[i];
        r.got = 0;
        while (r.got < r.len) {
            const ssize_t k = pread(fd, r.dst + r.got, static_cast<size_t>(r.len - r.got), r.at + r.got);
            if (k < 0 && errno == EINTR) continue;
            if (k < 0) {
                r.got = -1;
                break;
            }
            if (k == 0) break;
            r.got += k;
        }
    }
}

// Records o0 .. o0 + n - 1 lie back to back in the file from the file's
// position and back to back in each segment: every segment's run is read
// straight from the file into the segment, the runs shared among a few
// threads. Reading into fresh memory costs mostly the kernel's faulting in
// of the new pages, and that scales with the cores where one copy loop
// does not. Leaves the file after the last record. 0, a return code after
// its message, or -1 when the records are better moved by the buffered
// loop (a single run, or the file's position unknown).
int32_t read_runs_parallel(io_bfile* f, dsadf* ds, uint32_t o0, uint32_t n, int64_t width)
{
    if (f->rc || f->writing) return -1;
    const uint32_t last = o0 + n - 1;
    if (ds_record_run_length(ds, o0, last) == n) return -1;  // one segment: the buffered loop reads it straight
    const int64_t start = io_bf_tell(f);
    if (start < 0) return -1;
    std::vector<record_run> runs;
    for (uint32_t o = o0; o <= last;) {
        const uint32_t run = ds_record_run_length(ds, o, last);
        runs.push_back({ds_record_ptr(ds, o), start + static_cast<int64_t>(o - o0) * width,
                        static_cast<int64_t>(run) * width, 0});
        o += run;
    }
    const size_t threads = std::min<size_t>({runs.size(), std::max(1u, std::thread::hardware_concurrency()),
                                             DTA_READ_THREADS_MAX});
    {
        std::vector<std::thread> pool;
        for (size_t t = 1; t < threads; ++t) {
            try {
                pool.emplace_back(pread_runs, f->fd, runs.data(), runs.size(), t, threads);
            } catch (const std::system_error&) {
                // No thread to be had: this one reads that share too.
                pread_runs(f->fd, runs.data(), runs.size(), t, threads);
            }
        }
        pread_runs(f->fd, runs.data(), runs.size(), 0, threads);
        for (std::thread& th : pool) th.join();
    }
    // A run that failed or came up short is read again through the checked
    // read, which says what went wrong (a read error or the file's end).
    for (const record_run& r : runs) {
        if (r.got == r.len) continue;
        if (int32_t rc = dta_seek(f, r.at, 0)) return rc;
        if (int32_t rc = dta_read(f, r.dst, r.len)) return rc;
    }
    poll_records(n);
    return dta_seek(f, start + static_cast<int64_t>(n) * width, 0);
}

// ---- Writing records through a conversion buffer -------------------------------------------

// Records not already in the file's layout (spaced wider in the store than
// the file's records, or holding strL references to fill in) are converted
// a chunk of about this many bytes at a time into a buffer, which is
// written from there while it is still in the cache. A large data section
// is converted on a thread of its own a chunk ahead of the writing, into
// the other of two buffers: the copying then costs the save little beside
// the write into the file.
constexpr int64_t DTA_WRITE_CHUNK = int64_t{1} << 20;

// The conversion buffer, kept from one save to the next: fresh pages cost
// a large save as much as the copying into them does.
class write_space {
public:
    ~write_space() { free(p_); }
    // At least bytes of space, or null when memory is refused.
    char* get(int64_t bytes)
    {
        if (bytes > size_) {
            free(p_);
            p_ = static_cast<char*>(malloc(static_cast<size_t>(bytes)));
            size_ = p_ ? bytes : 0;
        }
        return p_;
    }
    // Gives back space beyond the usual buffer (records wider than a chunk
    // asked for it).
    void trim()
    {
        if (size_ <= 2 * DTA_WRITE_CHUNK) return;
        free(p_);
        p_ = nullptr;
        size_ = 0;
    }

private:
    char* p_ = nullptr;
    int64_t size_ = 0;
};
write_space conversion_space;

template <int W>
void copy_fixed(char* dst, const char* src, uint32_t n, uint64_t stride)
{
    for (uint32_t i = 0; i < n; ++i, dst += W, src += stride) memcpy(dst, src, W);
}

// n records stride bytes apart to dst, the first width bytes of each, back
// to back. The common widths get a copy of a known size.
void copy_strided(char* dst, const char* src, uint32_t n, int64_t width, uint64_t stride)
{
    if (static_cast<uint64_t>(width) == stride) {
        memcpy(dst, src, static_cast<size_t>(n) * static_cast<size_t>(width));
        return;
    }
    switch (width) {
    case 8: copy_fixed<8>(dst, src, n, stride); return;
    case 16: copy_fixed<16>(dst, src, n, stride); return;
    case 24: copy_fixed<24>(dst, src, n, stride); return;
    case 32: copy_fixed<32>(dst, src, n, stride); return;
    case 40: copy_fixed<40>(dst, src, n, stride); return;
    case 48: copy_fixed<48>(dst, src, n, stride); return;
    case 64: copy_fixed<64>(dst, src, n, stride); return;
    case 80: copy_fixed<80>(dst, src, n, stride); return;
    default: break;
    }
    for (uint32_t i = 0; i < n; ++i, dst += width, src += stride) memcpy(dst, src, static_cast<size_t>(width));
}

// The first width bytes of the records of observations first .. first + n
// - 1, back to back into out.
void gather_records(const dsadf* ds, uint32_t first, uint32_t n, int64_t width, char* out)
{
    const uint64_t stride = ds_record_stride(ds);
    const uint32_t last = first + n - 1;
    for (uint32_t o = first; o <= last;) {
        const uint32_t run = ds_record_run_length(ds, o, last);
        copy_strided(out, ds_record_ptr(ds, o), run, width, stride);
        out += static_cast<int64_t>(run) * width;
        o += run;
    }
}

// Gathers chunk k (observations 1 + k per .. of N) into bufs[k % 2], on a
// thread of its own once asked for the second chunk, so that a chunk is
// gathered while the one before is written. Without a thread to be had,
// each chunk is gathered when it is asked for.
class chunk_gatherer {
public:
    chunk_gatherer(const dsadf* ds, uint32_t N, int64_t per, int64_t width, char* b0, char* b1)
        : ds_(ds), N_(N), per_(per), width_(width), bufs_{b0, b1}
    {
    }
    ~chunk_gatherer()
    {
        if (!thread_.joinable()) return;
        {
            const std::lock_guard<std::mutex> lk(mu_);
            stop_ = true;
        }
        cv_.notify_all();
        thread_.join();
    }
    chunk_gatherer(const chunk_gatherer&) = delete;
    chunk_gatherer& operator=(const chunk_gatherer&) = delete;

    uint32_t first(uint32_t k) const { return 1 + static_cast<uint32_t>(static_cast<int64_t>(k) * per_); }
    uint32_t count(uint32_t k) const
    {
        return static_cast<uint32_t>(std::min<int64_t>(per_, static_cast<int64_t>(N_) - first(k) + 1));
    }
    char* buffer(uint32_t k) const { return bufs_[k & 1]; }

    // Chunk k is to be gathered; the one asked for before is done with.
    void ask(uint32_t k)
    {
        if (k > 0 && !thread_.joinable() && !no_thread_) {
            try {
                thread_ = std::thread([this] { run(); });
            } catch (const std::system_error&) {
                no_thread_ = true;
            }
        }
        if (!thread_.joinable()) {
            gather(k);
            return;
        }
        {
            const std::lock_guard<std::mutex> lk(mu_);
            asked_ = k + 1;
        }
        cv_.notify_all();
    }
    // Until chunk k, the last asked for, is gathered.
    void wait(uint32_t k)
    {
        if (!thread_.joinable()) return;
        std::unique_lock<std::mutex> lk(mu_);
        cv_.wait(lk, [this, k] { return done_ > k; });
    }

private:
    void gather(uint32_t k) const { gather_records(ds_, first(k), count(k), width_, buffer(k)); }
    void run()
    {
        std::unique_lock<std::mutex> lk(mu_);
        for (;;) {
            cv_.wait(lk, [this] { return stop_ || asked_ > done_; });
            if (stop_) return;
            const uint32_t k = asked_ - 1;
            lk.unlock();
            gather(k);
            lk.lock();
            done_ = k + 1;
            cv_.notify_all();
        }
    }

    const dsadf* ds_;
    uint32_t N_;
    int64_t per_, width_;
    char* bufs_[2];
    std::thread thread_;
    bool no_thread_ = false;
    std::mutex mu_;
    std::condition_variable cv_;
    uint32_t asked_ = 0, done_ = 0;  // chunks asked for and gathered, as counts
    bool stop_ = false;
};

// Observations 1..N in the file's layout, each the first width bytes of its
// record as patch(chunk, first, n) leaves it (patch sees the records of
// observations first .. first + n - 1, back to back, in observation order),
// a chunk at a time through the conversion buffers. 0, a return code after
// its message, or -1 when the buffers cannot be had.
template <class Patch>
int32_t write_converted(io_bfile* f, dsadf* ds, uint32_t N, int64_t width, Patch patch)
{
    const int64_t per = std::max<int64_t>(1, DTA_WRITE_CHUNK / width);
    const int64_t total = static_cast<int64_t>(N) * width;
    const int64_t chunk = std::min(total, per * width);
    const bool two = total > chunk;
    char* space = conversion_space.get(two ? 2 * chunk : chunk);
    if (!space) return -1;
    struct trim_after {
        ~trim_after() { conversion_space.trim(); }
    } trim;
    chunk_gatherer chunks(ds, N, per, width, space, two ? space + chunk : space);
    const auto last = static_cast<uint32_t>((static_cast<int64_t>(N) - 1) / per);
    chunks.ask(0);
    for (uint32_t k = 0; k <= last; ++k) {
        chunks.wait(k);
        if (k < last) chunks.ask(k + 1);
        const uint32_t n = chunks.count(k);
        char* buffer = chunks.buffer(k);
        patch(buffer, chunks.first(k), n);
        poll_records(n);
        if (int32_t rc = dta_write(f, buffer, static_cast<int64_t>(n) * width)) return rc;
    }
    return 0;
}

// Observations 1..N, the first width bytes of each record. Records that lie
// as the file wants them are written straight from the segments.
int32_t write_plain_records(io_bfile* f, dsadf* ds, uint32_t N, int64_t width)
{
    if (width <= 0 || N == 0) return 0;
    if (static_cast<int64_t>(ds_record_stride(ds)) != width) {
        const int32_t rc = write_converted(f, ds, N, width, [](char*, uint32_t, uint32_t) {});
        if (rc >= 0) return rc;
    }
    return move_records(
        ds, 1, N, width, [f](const char* rec, int64_t n) { return dta_write(f, rec, n); },
        [f](const char* rec, int64_t n) { return put_record(f, rec, n); });
}

// ---- Messages ------------------------------------------------------------------------

void msg_strl_preamble()
{
    out_set_level(OUT_ERROR);
    out_sync_class();
    out_text(".dta file corrupt\n");
    ovtx_lines({"{p 4 4 2}", "The strL component of the file is corrupt.",
                "Either the file was incorrectly constructed or", "it became corrupted since it was written.",
                "In case the file was incorrectly constructed,",
                "the technical description of the problem is that the"});
}

}  // namespace

int32_t dta_msg_strl_corrupt(int kind)
{
    out_level_scope lv(OUT_ERROR);
    msg_strl_preamble();
    switch (kind) {
    case 1: ovtx_lines({"marker for the start of a", "{bf:strL} was not found where", "it was expected to be."}); break;
    case 2: ovtx_lines({"length of a {bf:strL} is recorded", "as being negative."}); break;
    case 3: ovtx_lines({"obs/var contained unexpected values."}); break;
    case 4: ovtx_lines({"type of the {bf:strL} is invalid."}); break;
    case 5: ovtx_lines({"{bf:strL} is a forward reference."}); break;
    case 6: ovtx_lines({"{bf:strL} is cross-linked to a", "non-{bf:strL} variable."}); break;
    default: ovtx_lines({"{bf:strL} is cross-linked to a", "{bf:strL} containing null."}); break;
    }
    ovtx_lines({"{p_end}"});
    return 688;
}

int32_t dta_msg_strl_not_found(uint32_t v, uint32_t o)
{
    out_level_scope lv(OUT_ERROR);
    msg_strl_preamble();
    out_ovtx("strL for dataset observation\n");
    out_ovtxf("%u\n", o);
    out_ovtxf("variable %u\n", v);
    ovtx_lines({"was not found.", "{p_end}"});
    return 688;
}

int32_t dta_msg_gso_header_invalid()
{
    out_level_scope lv(OUT_ERROR);
    out_sync_class();
    out_text(".dta file corrupt\n");
    ovtx_lines({"{p 4 4 2}", "GSO header invalid.", "{p_end}"});
    return 612;
}

// ---- Lists of strL variables ---------------------------------------------------------

namespace {

// An empty list with room for n variables and the tables asked for; null
// when memory is refused.
dta_strl_list* strl_list_alloc(int32_t n, int with_offsets)
{
    auto* list = static_cast<dta_strl_list*>(calloc(1, sizeof(dta_strl_list)));
    if (!list || n <= 0) return list;
    list->vars = static_cast<int32_t*>(malloc(sizeof(int32_t) * static_cast<size_t>(n)));
    if (with_offsets) list->offsets = static_cast<int32_t*>(malloc(sizeof(int32_t) * static_cast<size_t>(n)));
    if (!list->vars || (with_offsets && !list->offsets)) {
        dta_strl_list_free(list);
        return nullptr;
    }
    return list;
}

// Appends variable v of ds with the tables the list keeps.
void strl_list_add(dta_strl_list* list, const dsadf* ds, int32_t v)
{
    const int32_t i = list->count++;
    list->vars[i] = v;
    if (list->offsets) list->offsets[i] = ds_var_offset(ds, static_cast<uint32_t>(v));
}

}  // namespace

dta_strl_list* dta_strl_list_new(uint16_t code, int32_t first, int32_t last, int with_offsets)
{
    const dsadf* ds = ds_current;
    first = std::max(first, 1);
    last = ds ? std::min(last, static_cast<int32_t>(ds_K)) : 0;
    const auto has_code = [&](int32_t v) { return ds_var_type(ds, static_cast<uint32_t>(v)) == code; };
    int32_t n = 0;
    for (int32_t v = first; v <= last; ++v)
        if (has_code(v)) ++n;
    dta_strl_list* list = strl_list_alloc(n, with_offsets);
    if (!list || n == 0) return list;
    for (int32_t v = first; v <= last; ++v)
        if (has_code(v)) strl_list_add(list, ds, v);
    return list;
}

dta_strl_list* dta_strl_list_of(const int32_t* vars, int32_t n, int with_offsets)
{
    const dsadf* ds = ds_current;
    if (!ds || !vars) n = 0;
    dta_strl_list* list = strl_list_alloc(std::max(n, 0), with_offsets);
    if (!list || n <= 0) return list;
    for (int32_t e = 0; e < n; ++e) {
        const int32_t v = vars[e];
        if (v >= 1 && static_cast<uint32_t>(v) <= ds_K && ds_var_type(ds, static_cast<uint32_t>(v)) == ST_STRL)
            strl_list_add(list, ds, v);
    }
    return list;
}

void dta_strl_list_free(dta_strl_list* list)
{
    if (!list) return;
    free(list->vars);
    free(list->offsets);
    free(list);
}

// ---- References ------------------------------------------------------------------------

void dta_cell_get_vo(const char* cell, int release, uint32_t* v, uint32_t* o)
{
    if (release >= 118) {
        *v = load_u16(cell);
        *o = load_u32(cell + 2);
    } else {
        *v = load_u32(cell);
        *o = load_u32(cell + 4);
    }
}

void dta_cell_set_vo(char* cell, int release, uint32_t v, uint32_t o)
{
    if (release >= 118) {
        const uint16_t v16 = static_cast<uint16_t>(v);
        memcpy(cell, &v16, 2);
        memcpy(cell + 2, &o, 4);
        cell[6] = cell[7] = 0;
    } else {
        memcpy(cell, &v, 4);
        memcpy(cell + 4, &o, 4);
    }
}

// ---- Byte order ----------------------------------------------------------------------------

dta_swapper::~dta_swapper()
{
    free(offset);
    free(kind);
}

int32_t dta_swapper_build(dta_swapper* s, const dta_hdr* h, int32_t K, const uint16_t* codes)
{
    free(s->offset);
    free(s->kind);
    s->offset = nullptr;
    s->kind = nullptr;
    s->n = 0;
    if (!dta_swapped(h) || K <= 0) return 0;
    s->offset = static_cast<int32_t*>(malloc(sizeof(int32_t) * static_cast<size_t>(K)));
    s->kind = static_cast<uint8_t*>(malloc(static_cast<size_t>(K)));
    if (!s->offset || !s->kind) return err_rc(909);
    int64_t off = 0;
    for (int32_t i = 0; i < K; ++i) {
        const uint16_t t = codes[i];
        uint8_t kind = 0;
        switch (t) {
        case ST_DOUBLE:
        case ST_DOUBLE_1MV: kind = 8; break;
        case ST_FLOAT:
        case ST_LONG:
        case ST_FLOAT_1MV:
        case ST_LONG_1MV: kind = 4; break;
        case ST_INT:
        case ST_INT_1MV: kind = 2; break;
        case ST_STRL:
        case ST_STRL_FILEREF: kind = h->release >= 118 ? 26 : 44; break;
        default: break;  // bytes and strings
        }
        if (kind) {
            s->offset[s->n] = static_cast<int32_t>(off);
            s->kind[s->n] = kind;
            ++s->n;
        }
        off += ds_type_width(t == 0 ? 1 : t);
    }
    return 0;
}

void dta_swap_record(const dta_swapper* s, char* record)
{
    for (int32_t i = 0; i < s->n; ++i) {
        char* p = record + s->offset[i];
        switch (s->kind[i]) {
        case 26:
            dta_swap_bytes(p, 2);
            dta_swap_bytes(p + 2, 6);
            break;
        case 44:
            dta_swap_bytes(p, 4);
            dta_swap_bytes(p + 4, 4);
            break;
        default: dta_swap_bytes(p, s->kind[i]); break;
        }
    }
}

// ---- Data section ------------------------------------------------------------------------------

int32_t dta_write_data_open(io_bfile* f, dta_hdr* h)
{
    return dta_detail::section_write_open(f, h, "<data>", DTA_MAP_DATA);
}

int32_t dta_write_data_close(io_bfile* f, dta_hdr* h) { return dta_detail::section_write_close(f, h, "</data>"); }

int32_t dta_read_data_open(io_bfile* f, dta_hdr* h)
{
    return dta_detail::section_read_open(f, h, "<data>", DTA_MAP_DATA);
}

int32_t dta_read_data_close(io_bfile* f, dta_hdr* h) { return dta_detail::section_read_close(f, h, "</data>"); }

int32_t dta_read_records(io_bfile* f, dsadf* ds, uint32_t o0, uint32_t n, int64_t width)
{
    if (width <= 0 || n == 0) return 0;
    if (static_cast<int64_t>(ds_record_stride(ds)) == width) {
        const int32_t rc = read_runs_parallel(f, ds, o0, n, width);
        if (rc >= 0) return rc;
    }
    return move_records(
        ds, o0, o0 + n - 1, width, [f](char* rec, int64_t bytes) { return dta_read(f, rec, bytes); },
        [f](char* rec, int64_t bytes) { return get_record(f, rec, bytes); });
}

// ---- StrL section: writing ----------------------------------------------------------------------

int32_t dta_write_strls_open(io_bfile* f, dta_hdr* h)
{
    return dta_detail::section_write_open(f, h, strls_open_marker(h), DTA_MAP_STRLS);
}

int32_t dta_write_strls_close(io_bfile* f, dta_hdr* h)
{
    return dta_detail::section_write_close(f, h, strls_close_marker(h));
}

int32_t dta_write_strls_empty(io_bfile* f, dta_hdr* h)
{
    if (int32_t rc = dta_write_strls_open(f, h)) return rc;
    return dta_write_strls_close(f, h);
}

int dta_gso_header_size(const dta_hdr* h) { return h->release >= 118 ? 20 : 16; }

int32_t dta_write_gso(io_bfile* f, dta_hdr* h, uint32_t v, uint32_t o, const dsablobdf* holder)
{
    const strl_igso* r = cell_record(holder);
    const strl_gso* value = r ? r->GSO : nullptr;
    uint8_t t = STRL_TEXT;
    int64_t len = 1;  // an empty text: its NUL alone (it reads back as an empty cell)
    const char* bytes = "";
    if (value && !strl_is_status(value)) {
        bytes = strl_gso_bytes(value);
        if (value->type == STRL_POOLED) {
            len = static_cast<int64_t>(strlen(bytes)) + 1;
        } else {
            t = value->type == STRL_BINARY ? STRL_BINARY : STRL_TEXT;
            len = value->storlen < 0 ? 0 : value->storlen;
            if (t == STRL_TEXT && len == 0) {
                bytes = "";
                len = 1;
            }
        }
    }
    char head[20];
    int n = 0;
    memcpy(head, "GSO", 3);
    n = 3;
    memcpy(head + n, &v, 4);
    n += 4;
    memcpy(head + n, &o, 4);
    n += 4;
    if (h->release >= 118) {
        memset(head + n, 0, 4);
        n += 4;
    }
    head[n++] = static_cast<char>(t);
    const uint32_t len32 = static_cast<uint32_t>(len);
    memcpy(head + n, &len32, 4);
    n += 4;
    if (int32_t rc = dta_write(f, head, n)) return rc;
    if (t == STRL_TEXT) {
        // The stored terminator is written as 0 whatever the value holds.
        if (len > 1)
            if (int32_t rc = dta_write(f, bytes, len - 1)) return rc;
        return dta_write(f, "", 1);
    }
    return dta_write(f, bytes, len);
}

int32_t dta_write_data_strls(io_bfile* f, dta_hdr* h, int32_t K, int64_t width)
{
    dsadf* ds = ds_current;
    const uint32_t N = h->N > 0 ? static_cast<uint32_t>(h->N) : 0;
    if (!ds || K <= 0) {
        if (int32_t rc = dta_write_data_open(f, h)) return rc;
        if (int32_t rc = dta_write_data_close(f, h)) return rc;
        return h->release == 116 ? 0 : dta_write_strls_empty(f, h);
    }

    const dta_strl_list_ptr owner(dta_strl_list_new(ST_STRL, 1, K, 1));
    const dta_strl_list* list = owner.get();
    if (!list) return err_rc(909);

    if (list->count == 0 || N == 0 || h->release == 116) {
        if (int32_t rc = dta_write_data_open(f, h)) return rc;
        if (int32_t rc = write_plain_records(f, ds, N, width)) return rc;
        if (int32_t rc = dta_write_data_close(f, h)) return rc;
        return h->release == 116 ? 0 : dta_write_strls_empty(f, h);
    }

    // Pass 1: every cell gets the reference of its string's first cell; the
    // share records remember it. The cells of a copy of record i are set,
    // in observation order.
    strl_list_clear_marks(ds->blobs);
    const int release = h->release;
    const auto set_refs = [list, release](char* rec, uint32_t i) {
        for (int32_t e = 0; e < list->count; ++e) {
            const uint32_t v = static_cast<uint32_t>(list->vars[e]);
            char* slot = rec + list->offsets[e];
            strl_igso* r = cell_record(cell_holder(slot));
            if (!r) {
                dta_cell_set_vo(slot, release, 0, 0);
                continue;
            }
            if (r->gsono_var == 0 && r->gsono_obs == 0) {
                r->gsono_var = v;
                r->gsono_obs = static_cast<int32_t>(i);
            }
            dta_cell_set_vo(slot, release, r->gsono_var, static_cast<uint32_t>(r->gsono_obs));
        }
    };
    if (int32_t rc = dta_write_data_open(f, h)) return rc;
    const int32_t converted = write_converted(f, ds, N, width, [&](char* chunk, uint32_t first, uint32_t n) {
        for (uint32_t j = 0; j < n; ++j) set_refs(chunk + static_cast<int64_t>(j) * width, first + j);
    });
    if (converted > 0) return converted;
    if (converted < 0) {
        std::vector<char> work(static_cast<size_t>(width));
        for (uint32_t i = 1; i <= N; ++i) {
            memcpy(work.data(), ds_record_ptr(ds, i), static_cast<size_t>(width));
            set_refs(work.data(), i);
            if (int32_t rc = put_record(f, work.data(), width)) return rc;
            util_poll_tick();
        }
    }
    if (int32_t rc = dta_write_data_close(f, h)) return rc;

    // Pass 2: the strings, each at the place of its first cell.
    if (int32_t rc = dta_write_strls_open(f, h)) return rc;
    for (uint32_t i = 1; i <= N; ++i) {
        const char* rec = ds_record_ptr(ds, i);
        for (int32_t e = 0; e < list->count; ++e) {
            const uint32_t v = static_cast<uint32_t>(list->vars[e]);
            const dsablobdf* holder = cell_holder(rec + list->offsets[e]);
            const strl_igso* r = cell_record(holder);
            if (!r || r->gsono_var != v || r->gsono_obs != static_cast<int32_t>(i)) continue;
            if (int32_t rc = dta_write_gso(f, h, v, i, holder)) return rc;
        }
        util_poll_tick();
    }
    return dta_write_strls_close(f, h);
}

// ---- StrL section: reading -------------------------------------------------------------------------

int32_t dta_read_strls_open(io_bfile* f, dta_hdr* h)
{
    return dta_detail::section_read_open(f, h, strls_open_marker(h), DTA_MAP_STRLS);
}

int32_t dta_read_strls_close(io_bfile* f, dta_hdr* h)
{
    return dta_detail::section_read_close(f, h, strls_close_marker(h));
}

int32_t dta_read_strls_empty(io_bfile* f, dta_hdr* h)
{
    if (int32_t rc = dta_read_strls_open(f, h)) return rc;
    return dta_read_strls_close(f, h);
}

namespace {

// The header after its marker.
int32_t read_gso_rest(io_bfile* f, dta_hdr* h, dta_gso_block* b)
{
    const bool swap = dta_swapped(h);
    char buf[8];
    if (int32_t rc = dta_read(f, buf, 4)) return rc;
    if (swap) dta_swap_bytes(buf, 4);
    b->v = load_u32(buf);
    if (h->release >= 118) {
        int32_t o = 0;
        if (int32_t rc = dta_read_count64(f, &o, h->byteorder, 0)) return rc;
        b->o = static_cast<uint32_t>(o);
    } else {
        if (int32_t rc = dta_read(f, buf, 4)) return rc;
        if (swap) dta_swap_bytes(buf, 4);
        b->o = load_u32(buf);
    }
    if (int32_t rc = dta_read(f, buf, 5)) return rc;
    b->t = static_cast<uint8_t>(buf[0]);
    if (swap) dta_swap_bytes(buf + 1, 4);
    const int32_t len = static_cast<int32_t>(load_u32(buf + 1));
    b->len = len;

    const auto N = static_cast<uint32_t>(std::max<int32_t>(h->N, 0));
    const auto K = static_cast<uint32_t>(std::max<int16_t>(h->K, 0));
    if (b->o > N || b->v > K) return dta_msg_gso_header_invalid();
    if (len < 0) return dta_msg_strl_corrupt(2);
    if (b->t != STRL_BINARY && b->t != STRL_TEXT) return dta_msg_strl_corrupt(4);
    // A length the rest of the file cannot hold is a truncated file, found
    // before anything is allocated for it.
    return dta_check_room(f, b->len, 1);
}

}  // namespace

int32_t dta_read_gso_header(io_bfile* f, dta_hdr* h, dta_gso_block* block, int with_marker)
{
    if (with_marker) {
        char m[3];
        if (int32_t rc = dta_read(f, m, 3)) return rc;
        if (memcmp(m, "GSO", 3) != 0) return dta_msg_strl_corrupt(1);
    }
    return read_gso_rest(f, h, block);
}

int32_t dta_read_gso_header_or_end(io_bfile* f, dta_hdr* h, dta_gso_block* block)
{
    const int32_t which = dta_expect_either(f, "GSO", strls_close_marker(h));
    if (which < 0) return which;
    if (which == 2) return 1;
    const int32_t rc = read_gso_rest(f, h, block);
    return rc ? -rc : 0;
}

int32_t dta_read_gso_data(io_bfile* f, const dta_gso_block* block, strl_gso** value)
{
    *value = nullptr;
    if (block->t == STRL_TEXT) {
        if (block->len == 0) return 9765;
        if (block->len == 1) {
            char nul;
            return dta_read(f, &nul, 1);
        }
    }
    strl_gso* v = strl_gso_raw(block->t, block->len, nullptr);
    if (strl_is_status(v)) return err_dsa_rc(strl_status_of(v));
    if (!v) return 0;
    char* bytes = const_cast<char*>(strl_gso_bytes(v));
    if (int32_t rc = dta_read(f, bytes, block->len)) {
        strl_gso_release(v);
        return rc;
    }
    // A text ends with its terminator, whatever the file held there.
    if (block->t == STRL_TEXT) bytes[block->len - 1] = 0;
    *value = v;
    return 0;
}

int32_t dta_read_gso_into_cell(io_bfile* f, dta_hdr* h, uint32_t v, uint32_t o)
{
    dta_gso_block b{};
    if (int32_t rc = dta_read_gso_header(f, h, &b, 1)) return rc;
    if (b.v != v || b.o != o) return dta_msg_strl_corrupt(3);
    strl_gso* value = nullptr;
    if (int32_t rc = dta_read_gso_data(f, &b, &value)) return rc;
    dsadf* ds = ds_current;
    if (!value) {
        cell_clear(ds_cell_ptr(ds, v, o));
        return 0;
    }
    const int status = ds_set_strl_gso_vo(ds, v, o, value);
    return status ? err_dsa_rc(status) : 0;
}

int32_t dta_skip_strls(io_bfile* f, dta_hdr* h)
{
    if (int32_t rc = dta_read_strls_open(f, h)) return rc;
    if (h->release < 116) return 0;
    for (;;) {
        dta_gso_block b{};
        const int32_t r = dta_read_gso_header_or_end(f, h, &b);
        if (r < 0) return -r;
        if (r == 1) return 0;
        if (int32_t rc = dta_skip_items(f, b.len, 1)) return rc;
    }
}
