/*
 * Converts between the current serset and a block of bytes in a stream: a header of counts and
 * column descriptions, then the rows at their stored width. Writing takes the header and runs of
 * rows straight from the store; reading rebuilds the header column by column, makes the serset,
 * and fills its rows in place. Both sides must agree on field order and widths, since nothing in
 * the block marks where a field begins. Older layouts are read into the same tables as the present
 * one, so the later steps are shared.
 */
#include "graph/serset/serset_file.h"

#include <cstring>
#include <vector>

#include "core/errors.h"
#include "core/output.h"
#include "core/strutil.h"
#include "data/dataset.h"
#include "fileio/dta/dta.h"
#include "graph/serset/serset_store.h"

namespace {

const char MAGIC[16] = "sersetreadwrite";  // 15 letters and the NUL

void put_bytes(serset_stream& s, const void* p, int64_t n)
{
    if (n <= 0) return;
    // A short write counts as failed just as an error does. The flag is only ever raised here, so
    // one bad piece stays recorded while later ones are written.
    if (s.write(s.h, p, n) != n) s.write_failed = true;
}

bool host_is_lsb()
{
    const uint16_t one = 1;
    uint8_t b;
    memcpy(&b, &one, 1);
    return b == 1;
}

int32_t invalid()
{
    out_error("serset file invalid\n");
    return 610;
}

}  // namespace

int32_t serset_read_exact(serset_stream& s, void* buf, int64_t n)
{
    // A zero length succeeds without touching the stream, which lets a block with no variables
    // pass through the same calls.
    if (n <= 0) return 0;
    const int64_t got = s.read(s.h, buf, n);
    if (got < 0) return err_rc(691);
    if (got < n) {
        out_error("file invalid or corrupted, too few bytes returned on file read\n");
        return 691;
    }
    return 0;
}

int32_t serset_file_write(serset_stream& s)
{
    if (serset_current_id() < 0) return 1;
    const serset_hdr& h = serset_header();
    put_bytes(s, MAGIC, 16);
    // Numbers go out in the host's own byte order, and the order byte (2 for least significant
    // first, 1 otherwise) tells the reader whether to swap them.
    const uint8_t version = 3, order = host_is_lsb() ? 2 : 1;
    put_bytes(s, &version, 1);
    put_bytes(s, &order, 1);
    put_bytes(s, &h.k, 4);
    put_bytes(s, &h.N, 4);
    uint8_t types[SERSET_MAXVAR];
    for (int i = 0; i < h.k; ++i) types[i] = dta_stype_to_old(h.type[i]);
    put_bytes(s, types, h.k);
    // The fixed-width tables are written from their start for k entries, padding included. Before
    // the k-dependent parts come 26 bytes: 16 of magic, 1 of version, 1 of order and 4 each for k
    // and N.
    put_bytes(s, h.name, static_cast<int64_t>(h.k) * SERSET_NAME_BYTES);
    put_bytes(s, h.format, static_cast<int64_t>(h.k) * SERSET_FMT_BYTES);
    put_bytes(s, h.minimum, static_cast<int64_t>(h.k) * 8);
    put_bytes(s, h.maximum, static_cast<int64_t>(h.k) * 8);
    const int w = serset_row_width();
    const int32_t N = h.N;
    // The store hands out as many consecutive rows as it can at once, and m says how many; the
    // loop moves on by that number.
    for (int64_t r = 0; r < N;) {
        int64_t m = 0;
        const uint8_t* rows = serset_rows(r, &m);
        if (!rows) return serset_io_fail();
        put_bytes(s, rows, m * w);
        r += m;
    }
    return 0;
}

int32_t serset_file_read(serset_stream& s)
{
    // The position is kept because a version 1 block may have no magic. Its first 16 bytes are
    // then already data, so the stream is put back to start and read again from the order byte.
    int64_t start;
    if (s.tell(s.h, &start)) {
        out_error("cannot seek in file (serset_read)\n");
        return 9850;
    }
    char magic[16];
    int version = 1;
    const int64_t got = s.read(s.h, magic, 16);
    if (got == 16 && memcmp(magic, MAGIC, 16) == 0) {
        uint8_t v;
        if (int32_t rc = serset_read_exact(s, &v, 1)) return rc;
        if (v > 3) {
            out_error("serset file format more modern than your Orvel\n");
            out_set_level(OUT_ERROR);
            out_ovtx("{p 4 4 2}\nSersets usually have to do with graphs.\nRegardless of that, the serset component\n"
                     "of the file you are reading was created\nby a future Orvel using a newer format.\n"
                     "This Orvel cannot understand the format.\n{p_end}\n");
            return 610;
        }
        if (v == 0) return invalid();
        version = v;
    } else if (s.seek(s.h, start)) {
        out_error("cannot seek in file (serset_read)\n");
        return 9851;
    }
    // Refusals above this point leave the current serset as it was. From here on it has been
    // released, and a later failure does not bring it back.
    if (int32_t rc = serset_release()) return err_rc(rc);
    serset_header_clear();
    serset_hdr& h = serset_header();

    uint8_t order;
    int32_t k, N;
    if (int32_t rc = serset_read_exact(s, &order, 1)) return rc;
    if (int32_t rc = serset_read_exact(s, &k, 4)) return rc;
    if (int32_t rc = serset_read_exact(s, &N, 4)) return rc;
    const bool swap = order != 2;
    if (swap) {
        util_swap_bytes(&k, 4);
        util_swap_bytes(&N, 4);
    }
    // k must be checked before it is used, since it sets how many bytes go into the fixed arrays
    // below. The test comes after the swap, when both counts can be judged.
    if (N < 0 || k < 0 || k > SERSET_MAXVAR) return invalid();
    uint8_t codes[SERSET_MAXVAR];
    if (int32_t rc = serset_read_exact(s, codes, k)) return rc;
    static char names[SERSET_MAXVAR][SERSET_NAME_BYTES];
    static char formats[SERSET_MAXVAR][SERSET_FMT_BYTES];
    // The tables are static and keep the last call's texts, and older blocks fill only the front
    // of each field, so both are cleared on every call.
    memset(names, 0, sizeof names);
    memset(formats, 0, sizeof formats);
    if (version == 3) {
        if (int32_t rc = serset_read_exact(s, names, static_cast<int64_t>(k) * SERSET_NAME_BYTES)) return rc;
        if (int32_t rc = serset_read_exact(s, formats, static_cast<int64_t>(k) * SERSET_FMT_BYTES)) return rc;
    } else {
        // Before version 3 the fields were narrower than the table entries, so each is read on its
        // own: 54 bytes for a name, and 49 or 12 for a format in versions 2 and 1.
        for (int i = 0; i < k; ++i)
            if (int32_t rc = serset_read_exact(s, names[i], 54)) return rc;
        const int fw = version == 2 ? 49 : 12;
        for (int i = 0; i < k; ++i)
            if (int32_t rc = serset_read_exact(s, formats[i], fw)) return rc;
    }
    double mins[SERSET_MAXVAR], maxs[SERSET_MAXVAR];
    if (int32_t rc = serset_read_exact(s, mins, static_cast<int64_t>(k) * 8)) return rc;
    if (int32_t rc = serset_read_exact(s, maxs, static_cast<int64_t>(k) * 8)) return rc;
    for (int i = 0; i < k; ++i) {
        if (swap) {
            util_swap_bytes(&mins[i], 8);
            util_swap_bytes(&maxs[i], 8);
        }
        // Texts are kept NUL-terminated within their fields.
        names[i][SERSET_NAME_BYTES - 1] = 0;
        formats[i][SERSET_FMT_BYTES - 1] = 0;
        // A str245 column cannot be kept at its width (sersets hold at most
        // str244), and its rows could not be read in step: the block is
        // refused.
        if (codes[i] == 245) return invalid();
        // Codes below 245 are string widths and serve directly as the storage type; the higher
        // ones are numeric types and are translated.
        const uint16_t t = codes[i] < 245 ? codes[i] : dta_old_to_stype(codes[i]);
        serset_add_var(names[i], formats[i], t);
        // The minimum and maximum come from the block and are not worked out again from the rows.
        h.minimum[i] = mins[i];
        h.maximum[i] = maxs[i];
    }
    if (int32_t rc = serset_new()) return rc;
    const int w = serset_row_width();
    for (int64_t r = 0; r < N;) {
        int64_t m = 0;
        // Rows are read straight into the store's own memory, up to m at a time, so the swap below
        // also works in place.
        uint8_t* rows = serset_append_rows(N - r, &m);
        if (!rows) return serset_io_fail();
        if (int32_t rc = serset_read_exact(s, rows, m * w)) {
            // A block cut inside its rows: the new serset goes, rather
            // than stay with rows that were never read.
            serset_drop_current();
            return rc;
        }
        if (swap)
            for (int64_t j = 0; j < m; ++j) {
                uint8_t* row = rows + j * w;
                for (int i = 0; i < k; ++i) {
                    // Only numeric columns wider than one byte have a byte order. Strings and
                    // one-byte numbers are left alone.
                    const int cw = serset_col_width(i);
                    if (h.type[i] > ST_STR_MAX && cw > 1)
                        util_swap_bytes(row + serset_col_offset(i), static_cast<size_t>(cw));
                }
            }
        r += m;
    }
    if (serset_io_rc()) return serset_io_fail();
    serset_post_r();
    return 0;
}
