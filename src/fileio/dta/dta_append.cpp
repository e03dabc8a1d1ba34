// Appending records to a release-118 file in place, in the order that
// keeps the file whole: data and tail first, then the count and the map in
// one write; any failure puts the old file back.
#include <cstring>
#include <vector>

#include "core/binfile.h"
#include "fileio/dta/dta.h"
#include "fileio/dta/dta_internal.h"

namespace {

using dta_detail::put_u64;

// The tail of a file this program wrote for appending holds only empty
// sections; anything much longer is not such a file.
constexpr int64_t TAIL_MAX = 1 << 16;
// From the N field to the end of the map's entries: the label and time
// stamp lie between, a few hundred bytes.
constexpr int64_t REGION_MAX = 1 << 16;
constexpr int64_t UPDATE_BUFSIZE = 8192;

// Closes a record without letting it erase anything.
void close_keeping(io_bfile* f)
{
    if (!f) return;
    f->erase_on_failure = 0;
    f->failed = 0;
    io_bf_close(f);
}

// What the file held before anything was written, to put it back.
struct old_state {
    int64_t data_end = 0;       // where "</data>" stood
    int64_t size = 0;           // the old end of file
    std::vector<char> tail;     // data_end .. size
    int64_t region_pos = 0;     // the N field
    std::vector<char> region;   // the N field .. the end of the map's entries
};

// Writes the old tail (and, when asked, the old header region) back and
// cuts the file to its old size, through a fresh record: the failed one
// refuses every further operation.
void restore(const char* path, const old_state& old, bool header_too)
{
    int32_t rc = 0;
    io_bfile* g = io_bf_open_raw(path, 1, UPDATE_BUFSIZE, 0, &rc);
    if (!g) return;
    auto put = [g](int64_t at, const std::vector<char>& bytes) {
        return io_bf_seek(g, at, 0) >= 0 &&
               io_bf_write(g, bytes.data(), static_cast<int64_t>(bytes.size())) == static_cast<int64_t>(bytes.size());
    };
    if (put(old.data_end, old.tail) && io_bf_flush(g) >= 0) io_bf_truncate(g, old.size);
    if (header_too && put(old.region_pos, old.region)) io_bf_flush(g);
    close_keeping(g);
}

// Everything the file says before the append, read and checked.
int32_t read_old_state(io_bfile* f, dta_hdr* h, int32_t n, int64_t width, old_state* old)
{
    if (int32_t rc = dta_hdr_check_update(f, h, n)) return rc;
    const uint64_t data_at = h->map[DTA_MAP_DATA];
    old->data_end = static_cast<int64_t>(h->map[DTA_MAP_STRLS] - 7);
    old->size = static_cast<int64_t>(h->map[DTA_MAP_EOF]);
    old->region_pos = dta_hdr_N_pos(h);
    const int64_t region_end = static_cast<int64_t>(h->map[DTA_MAP_MAP]) + 5 + 8 * DTA_MAP_ENTRIES;
    // The records must be the width the caller appends, and the sections
    // must lie in order: otherwise this is not the file that was begun.
    const bool laid_out = data_at + 6 <= static_cast<uint64_t>(old->data_end) &&
                          static_cast<uint64_t>(old->data_end) - (data_at + 6) ==
                              static_cast<uint64_t>(h->N) * static_cast<uint64_t>(width) &&
                          old->data_end < old->size && old->size - old->data_end <= TAIL_MAX &&
                          old->region_pos + 8 <= region_end && region_end - old->region_pos <= REGION_MAX &&
                          region_end <= static_cast<int64_t>(data_at);
    if (!laid_out) return dta_msg_bad_descriptor("The file's data do not have the layout it was begun with.\n");

    old->tail.resize(static_cast<size_t>(old->size - old->data_end));
    old->region.resize(static_cast<size_t>(region_end - old->region_pos));
    if (int32_t rc = dta_seek(f, old->data_end, 0)) return rc;
    if (int32_t rc = dta_read(f, old->tail.data(), static_cast<int64_t>(old->tail.size()))) return rc;
    if (int32_t rc = dta_seek(f, old->region_pos, 0)) return rc;
    return dta_read(f, old->region.data(), static_cast<int64_t>(old->region.size()));
}

int32_t flush_checked(io_bfile* f) { return io_bf_flush(f) < 0 ? dta_msg_write_error() : 0; }

}  // namespace

int32_t dta_append_records(const char* path, const char* records, int32_t n, int64_t width)
{
    if (n <= 0) return 0;
    int32_t rc = 0;
    io_bfile* f = io_bf_open_raw(path, 1, UPDATE_BUFSIZE, 1, &rc);
    if (!f) return rc ? rc : 601;
    io_bf_set_noisy(f, 0);

    dta_hdr h;
    old_state old;
    if ((rc = read_old_state(f, &h, n, width, &old))) {
        close_keeping(f);
        return rc;
    }

    // 1. The records, then the tail again behind them. Until the count
    // changes, a reader sees the old N observations and the old map.
    const int64_t added = static_cast<int64_t>(n) * width;
    rc = dta_seek(f, old.data_end, 0);
    if (!rc) rc = dta_write(f, records, added);
    if (!rc) rc = dta_write(f, old.tail.data(), static_cast<int64_t>(old.tail.size()));
    if (!rc) rc = flush_checked(f);
    if (rc) {
        close_keeping(f);
        restore(path, old, false);
        return rc;
    }

    // 2. The count and the map in one write: the append takes effect.
    std::vector<char> region = old.region;
    put_u64(region.data(), static_cast<uint64_t>(h.N) + static_cast<uint64_t>(n));
    char* entries = region.data() + (static_cast<int64_t>(h.map[DTA_MAP_MAP]) + 5 - old.region_pos);
    for (int k : {DTA_MAP_STRLS, DTA_MAP_VLABELS, DTA_MAP_END, DTA_MAP_EOF})
        put_u64(entries + 8 * k, h.map[k] + static_cast<uint64_t>(added));
    rc = dta_seek(f, old.region_pos, 0);
    if (!rc) rc = dta_write(f, region.data(), static_cast<int64_t>(region.size()));
    if (!rc) rc = flush_checked(f);
    if (rc) {
        close_keeping(f);
        restore(path, old, true);
        return rc;
    }
    close_keeping(f);
    return 0;
}
