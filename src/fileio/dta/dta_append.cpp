// Appending records to a release-118 file that is still being written (a
// posting's private temporary): data and tail first, then the count and the
// map in one write.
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

// What the file holds before the records are added.
struct old_state {
    int64_t data_end = 0;       // where "</data>" stood
    int64_t size = 0;           // the old end of file
    std::vector<char> tail;     // data_end .. size
    int64_t region_pos = 0;     // the N field
    std::vector<char> region;   // the N field .. the end of the map's entries
};

// Everything the file says before the append, read and checked.
int32_t read_old_state(io_bfile* f, dta_hdr* h, int32_t n, int64_t width, old_state* old)
{
    if (int32_t rc = dta_seek(f, 0, 0)) return rc;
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

int32_t dta_append_records(io_bfile* f, const char* records, int32_t n, int64_t width)
{
    if (n <= 0) return 0;
    dta_hdr h;
    old_state old;
    if (int32_t rc = read_old_state(f, &h, n, width, &old)) return rc;

    // 1. The records, then the tail again behind them.
    const int64_t added = static_cast<int64_t>(n) * width;
    if (int32_t rc = dta_seek(f, old.data_end, 0)) return rc;
    if (int32_t rc = dta_write(f, records, added)) return rc;
    if (int32_t rc = dta_write(f, old.tail.data(), static_cast<int64_t>(old.tail.size()))) return rc;
    if (int32_t rc = flush_checked(f)) return rc;

    // 2. The count and the map in one write.
    std::vector<char> region = old.region;
    put_u64(region.data(), static_cast<uint64_t>(h.N) + static_cast<uint64_t>(n));
    char* entries = region.data() + (static_cast<int64_t>(h.map[DTA_MAP_MAP]) + 5 - old.region_pos);
    for (int k : {DTA_MAP_STRLS, DTA_MAP_VLABELS, DTA_MAP_END, DTA_MAP_EOF})
        put_u64(entries + 8 * k, h.map[k] + static_cast<uint64_t>(added));
    if (int32_t rc = dta_seek(f, old.region_pos, 0)) return rc;
    if (int32_t rc = dta_write(f, region.data(), static_cast<int64_t>(region.size()))) return rc;
    return flush_checked(f);
}
