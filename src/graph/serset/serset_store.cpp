/*
 * Keeps typed tables of graph data in temporary files and gives cell access to one of them at a
 * time. The functions share the static state S: a header is built in memory, serset_new gives it a
 * slot, rows are added in the window, and serset_release writes out what remains so that
 * serset_select can load the serset again. In a file, row r starts at SERSET_HDR_BYTES + r * S.w.
 * Row pointers lead into the shared window, so a call that moves the window leaves them pointing
 * at other rows.
 */
#include "graph/serset/serset_store.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cctype>
#include <string>

#include "core/errors.h"
#include "core/missing.h"
#include "core/output.h"
#include "core/results.h"
#include "core/temp_names.h"
#include "data/dataset.h"
#include "interp/syntax/tsops.h"
#include "interp/syntax/weights.h"
#include "numeric/convert.h"

namespace {

struct serset_slot {
    uint32_t fileno = 0;  // 0: free
    // Set once the file exists; until then there is nothing to reopen or unlink, as the file is
    // made at the first write.
    uint8_t created = 0;
};

// The window holds rows from first up to N or to its own end, whichever comes first. first ==
// hdr.N means it holds no row. hdr is also filled while in_use is false, when a new serset is
// being described.
struct serset_state {
    serset_slot slots[SERSET_SLOTS];
    uint32_t file_counter = 0;
    // The current serset.
    bool in_use = false;
    int32_t id = -1;
    int fd = 0;
    char path[4200] = {};
    serset_hdr hdr{};
    int offset[SERSET_MAXVAR] = {};
    int width[SERSET_MAXVAR] = {};
    int w = 0;
    int64_t first = 0;  // first row in the window
    // Set when window bytes may differ from the file; flush must run before the window is reused,
    // or those rows are lost.
    uint8_t window_changed = 0;
    int32_t io_rc = 0;
    alignas(8) uint8_t window[SERSET_WINDOW];
};
serset_state S;

int var_width(uint16_t t)
{
    // Type 0 (a zero-width string of an old serset block) takes no bytes.
    if (t <= 244) return t;
    switch (t) {
    case ST_DOUBLE: return 8;
    case ST_FLOAT: return 4;
    case ST_LONG: return 4;
    case ST_INT: return 2;
    case ST_BYTE: return 1;
    default: return ds_type_width(t);
    }
}

// Packs the cells of a row without padding. A byte, a double and a str5 get offsets 0, 1 and 9 and
// make w 14, so cells can be unaligned and are read and written with memcpy.
void layout()
{
    int off = 0;
    for (int i = 0; i < S.hdr.k; ++i) {
        S.offset[i] = off;
        S.width[i] = var_width(S.hdr.type[i]);
        off += S.width[i];
    }
    S.w = off;
}

void path_for(uint32_t fileno) { util_tmpfile_name(S.path, 'J', fileno); }

// Opens the current serset's file: created exclusively (0600) the first
// time, reopened read-write after that. false on failure.
bool open_file()
{
    if (S.fd > 0) return true;
    serset_slot& s = S.slots[S.id];
    int fd;
    if (!s.created) {
        fd = util_tmpfile_create(S.path);
    } else {
        fd = open(S.path, O_RDWR | O_CLOEXEC);
    }
    if (fd < 0) return false;
    S.fd = fd;
    s.created = 1;
    return true;
}

// Goes on after a partial write and retries when a signal interrupts; a call that writes nothing
// counts as a failure.
bool pwrite_all(int fd, const void* buf, int64_t n, int64_t at)
{
    const auto* p = static_cast<const uint8_t*>(buf);
    while (n > 0) {
        const ssize_t got = pwrite(fd, p, static_cast<size_t>(n), at);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        p += got;
        n -= got;
        at += got;
    }
    return true;
}

// End of file before n bytes is a failure too, so a truncated file is not taken for a complete
// one.
bool pread_all(int fd, void* buf, int64_t n, int64_t at)
{
    auto* p = static_cast<uint8_t*>(buf);
    while (n > 0) {
        const ssize_t got = pread(fd, p, static_cast<size_t>(n), at);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        p += got;
        n -= got;
        at += got;
    }
    return true;
}

// Bytes from row from to the end of the data, capped at the window size. The cap can cut a row:
// with w = 12 the window takes 33,333 whole rows and 4 bytes of the next, which serset_row does
// not hand out.
int64_t window_bytes(int64_t from)
{
    const int64_t b = (static_cast<int64_t>(S.hdr.N) - from) * S.w;
    return b < SERSET_WINDOW ? b : SERSET_WINDOW;
}

// Writes back the header (when asked and changed) and the window. A failure
// is kept in io_rc.
void flush(bool with_header)
{
    if (!S.in_use) return;
    if (with_header && S.hdr.changed) {
        // Cleared before the write so that the image in the file carries 0.
        S.hdr.changed = 0;
        if (!open_file() || !pwrite_all(S.fd, &S.hdr, SERSET_HDR_BYTES, 0)) {
            if (!S.io_rc) S.io_rc = 693;
        }
    }
    if (S.window_changed) {
        S.window_changed = 0;
        // An empty window has nothing to write. Rows may reach the file before the header does;
        // they go to their final offset, and the space in front is filled when serset_release
        // writes the header.
        if (S.first < S.hdr.N) {
            if (!open_file() || !pwrite_all(S.fd, S.window, window_bytes(S.first), SERSET_HDR_BYTES + S.first * S.w)) {
                if (!S.io_rc) S.io_rc = 693;
            }
        }
    }
}

// Discards unwritten rows and clears io_rc, so callers flush and copy the code first if they need
// either.
void close_current_state()
{
    if (S.fd > 0) close(S.fd);
    S.fd = 0;
    S.in_use = false;
    S.id = -1;
    S.hdr.k = S.hdr.N = 0;
    S.io_rc = 0;
    S.window_changed = 0;
}

// Builds the path in a local buffer, because S.path may belong to another serset that is current.
void free_slot(int32_t id)
{
    char path[4200];
    if (S.slots[id].created) {
        util_tmpfile_name(path, 'J', S.slots[id].fileno);
        unlink(path);
    }
    S.slots[id] = serset_slot{};
}

double missing_dot() { return MV_SYS; }

}  // namespace

serset_hdr& serset_header() { return S.hdr; }

void serset_header_clear()
{
    S.hdr.k = 0;
    S.hdr.N = 0;
}

void serset_add_var(const char* name, const char* format, uint16_t type)
{
    serset_hdr& h = S.hdr;
    if (h.k >= SERSET_MAXVAR) return;
    // Longer strings are cut to 244 bytes, so a str300 variable becomes type 244; this bounds the
    // cell width and the buffer serset_get_str needs.
    if ((type >= 245 && type <= ST_STR_MAX) || type == ST_STRL) type = 244;
    const int i = h.k++;
    h.type[i] = type;
    // The whole header goes to the file, so bytes left by an earlier variable are cleared. Names
    // and formats too long for their fields are truncated.
    memset(h.name[i], 0, SERSET_NAME_BYTES);
    memset(h.format[i], 0, SERSET_FMT_BYTES);
    snprintf(h.name[i], SERSET_NAME_BYTES, "%s", name);
    snprintf(h.format[i], SERSET_FMT_BYTES, "%s", format);
    if (type <= ST_STR_MAX) {
        h.minimum[i] = h.maximum[i] = missing_dot();
    } else {
        // Missing lies above every number and its negative below, so the first nonmissing value
        // replaces both. serset_finish_minmax settles columns that never got one.
        h.minimum[i] = missing_dot();
        h.maximum[i] = -missing_dot();
    }
}

// Takes the lowest free slot. The previous serset must already be released: fd is set to 0 here
// without a close. No file is made yet; setting changed ensures that serset_release writes one
// even for a serset without rows.
int32_t serset_new()
{
    if (S.hdr.k == 0) return err_rc(102);
    int32_t id = -1;
    for (int32_t i = 0; i < SERSET_SLOTS; ++i)
        if (!S.slots[i].fileno) {
            id = i;
            break;
        }
    if (id < 0) {
        out_error("too many sersets\n");
        return 1001;
    }
    // The counter starts at 1 for the first serset, keeping 0 for free slots, and does not go back
    // when a slot is reused, so the new file gets its own number.
    S.slots[id].fileno = ++S.file_counter;
    S.slots[id].created = 0;
    S.id = id;
    S.fd = 0;
    path_for(S.slots[id].fileno);
    S.first = S.hdr.N;
    S.window_changed = 0;
    S.io_rc = 0;
    layout();
    if (S.w > SERSET_MAXROW) {
        out_error("serset:  too many string variables\n");
        S.slots[id] = serset_slot{};
        S.id = -1;
        S.hdr.k = S.hdr.N = 0;
        return 103;
    }
    S.in_use = true;
    S.hdr.changed = 1;
    return 0;
}

uint8_t* serset_append_rows(int64_t want, int64_t* got)
{
    *got = 0;
    if (!S.in_use || S.w == 0 || want <= 0) return nullptr;
    int64_t b = (static_cast<int64_t>(S.hdr.N) - S.first) * S.w;
    // A full window is written out and restarted at the end of the data. With w = 1600 it takes
    // 250 rows; the next append finds b = 400000, flushes, and sets first to 250. The flush must
    // come before N grows, since window_bytes counts rows by N.
    if (S.first > S.hdr.N || b + S.w > SERSET_WINDOW) {
        flush(false);
        if (S.io_rc) return nullptr;
        S.first = S.hdr.N;
        b = 0;
    }
    // Limited to the whole rows that still fit, so a caller wanting more has to call again with
    // the remainder.
    const int64_t m = std::min<int64_t>(want, (SERSET_WINDOW - b) / S.w);
    S.hdr.N += static_cast<int32_t>(m);
    S.hdr.changed = 1;
    S.window_changed = 1;
    *got = m;
    return S.window + b;
}

uint8_t* serset_append_row()
{
    if (!S.in_use || S.w == 0) return nullptr;
    const int64_t b = (static_cast<int64_t>(S.hdr.N) - S.first) * S.w;
    uint8_t* row;
    if (S.first > S.hdr.N || b + S.w > SERSET_WINDOW) {
        flush(false);
        if (S.io_rc) return nullptr;
        S.first = S.hdr.N;
        row = S.window;
    } else {
        row = S.window + b;
    }
    S.hdr.N += 1;
    S.hdr.changed = 1;
    S.window_changed = 1;
    return row;
}

namespace {

// Stores x in a cell of numeric type t; true when the stored value (in *v)
// counts toward the minimum and maximum.
inline bool store_num(uint8_t* cell, uint16_t t, double x, double* v)
{
    switch (t) {
    case ST_DOUBLE:
        memcpy(cell, &x, 8);
        *v = x;
        return x < MV_SYS;
    case ST_FLOAT: {
        float f;
        const int miss = num_double_to_float(&f, x);
        memcpy(cell, &f, 4);
        if (miss) return false;
        *v = num_float_to_double(&f);
        return true;
    }
    case ST_LONG: {
        const int32_t n = num_double_to_long(x);
        memcpy(cell, &n, 4);
        *v = n;
        return n <= DS_LONG_MAX;
    }
    case ST_INT: {
        const int16_t n = num_double_to_int(x);
        memcpy(cell, &n, 2);
        *v = n;
        return n <= DS_INT_MAX;
    }
    case ST_BYTE: {
        const int8_t n = num_double_to_byte(x);
        memcpy(cell, &n, 1);
        *v = n;
        return n <= DS_BYTE_MAX;
    }
    default: return false;
    }
}

}  // namespace

// The range only widens: overwriting the cell that held the minimum or maximum does not shrink it.
void serset_put_num(uint8_t* row, int i, double x)
{
    if (!row || !S.in_use || i < 0 || i >= S.hdr.k) return;
    const uint16_t t = S.hdr.type[i];
    if (t <= ST_STR_MAX) return;
    // Set here as well because the row may come from serset_row, which does not mark the window.
    S.window_changed = 1;
    double v = missing_dot();
    if (store_num(row + S.offset[i], t, x, &v)) {
        if (v < S.hdr.minimum[i]) S.hdr.minimum[i] = v;
        if (v > S.hdr.maximum[i]) S.hdr.maximum[i] = v;
        S.hdr.changed = 1;
    }
}

// Works in batches that fit the window and fills each batch column by column, stepping cell by the
// row width. The cols pointers stay fixed while at moves on, so at[r] picks the source row.
bool serset_append_num_rows(const double* const* cols, const int32_t* at, int32_t n)
{
    if (!S.in_use || S.w == 0) return false;
    const int k = S.hdr.k;
    const int64_t w = S.w;
    while (n > 0) {
        int64_t b = (static_cast<int64_t>(S.hdr.N) - S.first) * w;
        if (S.first > S.hdr.N || b + w > SERSET_WINDOW) {
            flush(false);
            if (S.io_rc) return false;
            S.first = S.hdr.N;
            b = 0;
        }
        const int32_t m = static_cast<int32_t>(std::min<int64_t>(n, (SERSET_WINDOW - b) / w));
        uint8_t* base = S.window + b;
        for (int i = 0; i < k; ++i) {
            const double* col = cols[i];
            uint8_t* cell = base + S.offset[i];
            const uint16_t t = S.hdr.type[i];
            double lo = S.hdr.minimum[i], hi = S.hdr.maximum[i];
            // Doubles need no conversion, so they skip the type switch in store_num for each cell.
            if (t == ST_DOUBLE) {
                for (int32_t r = 0; r < m; ++r, cell += w) {
                    const double x = col[at[r]];
                    memcpy(cell, &x, 8);
                    if (x < MV_SYS) {
                        if (x < lo) lo = x;
                        if (x > hi) hi = x;
                    }
                }
            } else {
                for (int32_t r = 0; r < m; ++r, cell += w) {
                    // Left unset when store_num returns false for some types, so it is read only
                    // after true.
                    double v;
                    if (store_num(cell, t, col[at[r]], &v)) {
                        if (v < lo) lo = v;
                        if (v > hi) hi = v;
                    }
                }
            }
            S.hdr.minimum[i] = lo;
            S.hdr.maximum[i] = hi;
        }
        S.hdr.N += m;
        S.hdr.changed = 1;
        S.window_changed = 1;
        at += m;
        n -= m;
    }
    return true;
}

// Call after the last row. A column with no nonmissing value gets missing as its maximum, and no
// later number could exceed that.
void serset_finish_minmax()
{
    for (int i = 0; i < S.hdr.k; ++i)
        if (S.hdr.type[i] > ST_STR_MAX && S.hdr.maximum[i] == -missing_dot()) S.hdr.maximum[i] = missing_dot();
    S.hdr.changed = 1;
}

void serset_post_r()
{
    if (S.in_use) {
        res_r_post_scalar("N", RES_ORDINARY, S.hdr.N);
        res_r_post_scalar("k", RES_ORDINARY, S.hdr.k);
        res_r_post_scalar("id", RES_ORDINARY, S.id);
    } else {
        res_r_post_scalar("id", RES_ORDINARY, -1);
    }
}

int32_t serset_current_id() { return S.in_use ? S.id : -1; }

// Gives no result; a caller that needs to know whether the serset loaded compares
// serset_current_id with id.
void serset_use_id(int32_t id)
{
    if (id < 0) {
        serset_release();
        return;
    }
    serset_select(id);
}

int serset_select(int32_t id)
{
    if (id < 0 || id >= SERSET_SLOTS || !S.slots[id].fileno) return 1;
    // Selecting the current serset again keeps its window and unsaved changes.
    if (S.in_use && S.id == id) return 0;
    // Writes the old serset out before S.hdr and the layout are replaced. If that write fails the
    // old one is dropped, and loading of id goes on.
    serset_release();
    char path[4200];
    util_tmpfile_name(path, 'J', S.slots[id].fileno);
    const int fd = S.slots[id].created ? open(path, O_RDWR | O_CLOEXEC) : -1;
    serset_hdr h;
    // Read into a local copy and checked first, because layout uses k to index arrays of
    // SERSET_MAXVAR entries.
    bool ok = fd >= 0 && pread_all(fd, &h, SERSET_HDR_BYTES, 0) && h.k >= 0 && h.k <= SERSET_MAXVAR && h.N >= 0;
    if (ok) {
        S.hdr = h;
        S.id = id;
        S.fd = fd;
        memcpy(S.path, path, sizeof path);
        layout();
        ok = S.w <= SERSET_MAXROW;
    }
    if (!ok) {
        if (fd >= 0) close(fd);
        S.fd = 0;
        S.id = -1;
        S.hdr.k = S.hdr.N = 0;
        free_slot(id);
        return 1;
    }
    // Starts with an empty window: the first read loads rows from the file, and an append lands
    // right after the stored ones.
    S.first = S.hdr.N;
    S.window_changed = 0;
    S.io_rc = 0;
    S.hdr.changed = 0;
    S.in_use = true;
    return 0;
}

int32_t serset_release()
{
    if (!S.in_use) return 0;
    flush(true);
    // Copied before serset_drop_current clears it. No message is printed here, unlike in
    // serset_io_fail.
    const int32_t rc = S.io_rc;
    if (rc) {
        serset_drop_current();
        return rc;
    }
    close_current_state();
    return 0;
}

int32_t serset_nobs() { return S.in_use ? S.hdr.N : -1; }

uint16_t serset_var_type(int i) { return S.in_use && i >= 0 && i < S.hdr.k ? S.hdr.type[i] : 0; }
double serset_var_min(int i) { return S.in_use && i >= 0 && i < S.hdr.k ? S.hdr.minimum[i] : missing_dot(); }
double serset_var_max(int i) { return S.in_use && i >= 0 && i < S.hdr.k ? S.hdr.maximum[i] : missing_dot(); }

// Returns a pointer into the window, loading from row r onward when r is not wholly inside.
// Forward scans therefore read a block at a time, while stepping backward past first reloads for
// each row.
uint8_t* serset_row(int64_t r)
{
    if (!S.in_use || r < 0 || r >= S.hdr.N || S.w == 0) return nullptr;
    if (S.first <= r && (r - S.first + 1) * S.w <= SERSET_WINDOW) return S.window + (r - S.first) * S.w;
    flush(false);
    const int64_t n = window_bytes(r);
    if (!open_file() || !pread_all(S.fd, S.window, n, SERSET_HDR_BYTES + r * S.w)) {
        if (!S.io_rc) S.io_rc = 691;
        // The failed read may have overwritten part of the window, so it is marked empty.
        S.first = S.hdr.N;
        return nullptr;
    }
    S.first = r;
    S.window_changed = 0;
    return S.window;
}

// With w = 1600, first = 0 and N = 1000, row 240 gives a count of 10, as the window ends after row
// 249. The count is taken after serset_row, which may move first.
uint8_t* serset_rows(int64_t r, int64_t* count)
{
    *count = 0;
    uint8_t* row = serset_row(r);
    if (!row) return nullptr;
    *count = std::min<int64_t>(S.hdr.N - r, SERSET_WINDOW / S.w - (r - S.first));
    return row;
}

double serset_get_num(int i, int64_t r)
{
    if (!S.in_use || i < 0 || i >= S.hdr.k) return missing_dot();
    const uint16_t t = S.hdr.type[i];
    if (t <= ST_STR_MAX) return missing_dot();
    const uint8_t* row = serset_row(r);
    if (!row) return missing_dot();
    const uint8_t* cell = row + S.offset[i];
    switch (t) {
    case ST_DOUBLE: {
        double x;
        memcpy(&x, cell, 8);
        return x;
    }
    case ST_FLOAT: {
        float f;
        memcpy(&f, cell, 4);
        return num_float_to_double(&f);
    }
    case ST_LONG: {
        int32_t n;
        memcpy(&n, cell, 4);
        return num_long_to_double(n);
    }
    case ST_INT: {
        int16_t n;
        memcpy(&n, cell, 2);
        return num_int_to_double(n);
    }
    case ST_BYTE: {
        int8_t n;
        memcpy(&n, cell, 1);
        return num_byte_to_double(n);
    }
    default: return missing_dot();
    }
}

char* serset_get_str(int i, int64_t r, char* dst)
{
    dst[0] = 0;
    if (!S.in_use || i < 0 || i >= S.hdr.k || S.hdr.type[i] > ST_STR_MAX) return dst;
    const uint8_t* row = serset_row(r);
    if (!row) return dst;
    const int w = S.width[i];
    memcpy(dst, row + S.offset[i], static_cast<size_t>(w));
    // A cell is fixed-width and has no terminator when the text fills it. A type 0 variable copies
    // nothing and gives "".
    dst[w] = 0;
    return dst;
}

void serset_mark_window_changed()
{
    if (S.in_use) S.window_changed = 1;
}

int serset_col_offset(int i) { return S.in_use && i >= 0 && i < S.hdr.k ? S.offset[i] : 0; }
int serset_col_width(int i) { return S.in_use && i >= 0 && i < S.hdr.k ? S.width[i] : 0; }
int serset_row_width() { return S.in_use ? S.w : 0; }

int32_t serset_var_lookup(const char* text, int report)
{
    if (!S.in_use) {
        if (report) out_error("no serset in use\n");
        return -198;
    }
    // An integer names the variable by number.
    char* end = nullptr;
    errno = 0;
    const long n = strtol(text, &end, 10);
    // The test on the first character rejects the leading blanks strtol would accept. "3" gives
    // index 2 and "0" is not found, while "3x" or a number too large for long is looked up as a
    // name.
    if (text[0] && end && *end == 0 && errno == 0 && (isdigit(static_cast<unsigned char>(text[0])) || text[0] == '-' || text[0] == '+')) {
        if (n >= 1 && n <= S.hdr.k) return static_cast<int32_t>(n - 1);
        if (report) {
            char buf[80];
            snprintf(buf, sizeof buf, "serset variable %ld not found\n", n);
            out_error(buf);
        }
        return -111;
    }
    char want[SERSET_NAME_BYTES + 32];
    const char* dot = strchr(text, '.');
    bool bad_op = false;
    if (dot) {
        // Returns without a message even when report is set.
        if (strlen(dot + 1) > 128) return -1;
        std::string op(text, static_cast<size_t>(dot - text));
        syn_tsop rec{};
        // The flag is restored to its earlier value, since the caller may have set it already.
        const uint8_t probe = util_probe_flag;
        util_probe_flag = 1;
        const int32_t bad = syn_tsop_parse(&rec, op.c_str());
        util_probe_flag = probe;
        if (bad) {
            bad_op = true;
        } else {
            // The operator is rewritten in the form syn_tsop_text gives, so other spellings can
            // match the stored name.
            snprintf(want, sizeof want, "%s%s", syn_tsop_text(&rec, 1), dot + 1);
        }
    } else {
        snprintf(want, sizeof want, "%s", text);
    }
    if (!bad_op)
        for (int i = 0; i < S.hdr.k; ++i)
            if (strcmp(S.hdr.name[i], want) == 0) return i;
    if (report) {
        out_error("serset variable ");
        out_error(text);
        out_error(" not found\n");
    }
    return -111;
}

int32_t serset_io_rc() { return S.in_use ? S.io_rc : 0; }

int32_t serset_io_fail()
{
    if (!S.in_use || !S.io_rc) return 0;
    // Saved first, because dropping the serset clears io_rc.
    const int32_t rc = S.io_rc;
    serset_drop_current();
    return err_rc(rc);
}

bool serset_slot_used(int32_t id) { return id >= 0 && id < SERSET_SLOTS && S.slots[id].fileno != 0; }
uint32_t serset_slot_fileno(int32_t id) { return serset_slot_used(id) ? S.slots[id].fileno : 0; }
uint8_t serset_slot_created(int32_t id) { return serset_slot_used(id) ? S.slots[id].created : 0; }

// Only the slot record moves. The file keeps its number, so the path and the open descriptor stay
// valid. A target in use, including the current slot itself, leaves everything as it was.
void serset_move_current(int32_t id)
{
    if (!S.in_use || id < 0 || id >= SERSET_SLOTS || S.slots[id].fileno) return;
    S.slots[id] = S.slots[S.id];
    S.slots[S.id] = serset_slot{};
    S.id = id;
}

int serset_fd() { return S.fd; }
const char* serset_path() { return S.in_use ? S.path : ""; }
int64_t serset_window_first() { return S.first; }
uint8_t serset_window_changed() { return S.window_changed; }

int serset_drop(int32_t id)
{
    if (id < 0 || id >= SERSET_SLOTS || !S.slots[id].fileno) return 1;
    if (S.in_use && S.id == id) {
        serset_drop_current();
        return 0;
    }
    free_slot(id);
    return 0;
}

// Closes without flushing, as the file is about to be unlinked; id is saved because closing resets
// S.id.
void serset_drop_current()
{
    if (!S.in_use) return;
    const int32_t id = S.id;
    close_current_state();
    free_slot(id);
}

void serset_drop_all()
{
    // The current serset goes first so that its descriptor is closed; the others have no open
    // file.
    serset_drop_current();
    for (int32_t i = 0; i < SERSET_SLOTS; ++i)
        if (S.slots[i].fileno) free_slot(i);
}

// Resets memory only: it closes no descriptor and unlinks no file. file_counter is left alone, so
// file numbers go on rising.
void serset_table_init()
{
    for (auto& s : S.slots) s = serset_slot{};
    S.in_use = false;
    S.id = -1;
    S.fd = 0;
}
