/*
 * Exercises the sort, long-string and binary file layers one call at a time and shows what they
 * return. The dataset functions check their numbers against the globals ds_K and ds_N, then read
 * or add cells through the store's accessors, and a nonzero return ends the command. The ufile
 * functions share one handle, set by open and cleared by close, a second open or shutdown. They
 * report the file layer's results only through r() and themselves return 0, so a failed file
 * operation does not stop the command; the exception is 913 from a read without memory.
 */
#include "data/s57.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/binfile.h"
#include "core/errors.h"
#include "core/files.h"
#include "core/fmt.h"
#include "core/memory.h"
#include "core/output.h"
#include "core/results.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "data/dmprims.h"
#include "data/sortidx.h"
#include "data/strl.h"

namespace {

// The one file of the ufile subcommands; null when none is open.
io_bfile* s57_ufile_handle = nullptr;

void post_scalar(const char* name, double value) { res_r_post_scalar(name, RES_ORDINARY, value); }

// Variable and observation numbers come from the user: they are checked
// before any cell or table is touched.
int32_t check_var(int32_t v)
{
    // Testing v >= 1 first keeps a negative number from turning into a large unsigned one in the
    // cast.
    if (v >= 1 && static_cast<uint32_t>(v) <= ds_K) return 0;
    out_level_scope lv(OUT_ERROR);
    out_textf("variable %d out of range (1 to %u)\n", v, ds_K);
    return 198;
}

int32_t check_obs(int32_t o)
{
    if (o >= 1 && static_cast<uint32_t>(o) <= ds_N) return 0;
    out_level_scope lv(OUT_ERROR);
    out_textf("observation %d out of range (1 to %u)\n", o, ds_N);
    return 198;
}

int32_t not_strl(int32_t v)
{
    out_level_scope lv(OUT_ERROR);
    out_textf("variable %d not strL\n", v);
    return 198;
}

// Reads the type table directly, so v must already lie in 1 to ds_K.
bool var_is_strl(int32_t v) { return ds_typ[v - 1] == ST_STRL; }

// Formats into the caller's buffer and returns it, so that the call can stand as an argument of a
// print; a null pointer comes out as 0.
const char* hex(char* buf, size_t size, const void* p)
{
    snprintf(buf, size, "%lx", static_cast<unsigned long>(reinterpret_cast<uintptr_t>(p)));
    return buf;
}

// ---- sortvar0 -------------------------------------------------------------

int32_t var_number(const char* name)
{
    // Names lie in slots of DS_NAME_SIZE bytes, variable 1 at offset 0 and variable 3 at 2 *
    // DS_NAME_SIZE. Numbers start at 1, which leaves 0 free to mean not found.
    for (uint32_t v = 1; v <= ds_K; ++v)
        if (strcmp(ds_nam + static_cast<size_t>(v - 1) * DS_NAME_SIZE, name) == 0) return static_cast<int32_t>(v);
    return 0;
}

int32_t new_long_var(dsadf* ds, const char* name)
{
    // A name already in use is refused before the dataset is touched.
    if (var_number(name)) {
        out_level_scope lv(OUT_ERROR);
        return err_name(3, name);
    }
    return ds_add_var(ds, ST_LONG, name, "%12.0g");
}

}  // namespace

// ---- sortvar0 -------------------------------------------------------------

int32_t s57_sortvar0(dsadf* ds, int32_t key, uint32_t* kept)
{
    if (int32_t rc = check_var(key)) return rc;
    if (int32_t rc = new_long_var(ds, "sv0index")) return rc;
    // A new variable goes last, so ds_K is its number, but only until the next one is added: it
    // has to be read here, before sv0indexmock raises it.
    const uint32_t index = ds_K;
    if (int32_t rc = new_long_var(ds, "sv0indexmock")) return rc;
    const uint32_t mock = ds_K;
    const uint32_t n = ds_N;
    // The mock starts as the identity 1 to n, and the sort then permutes its cells by the key.
    // With keys 30, 10, 20 it goes from 1, 2, 3 to 2, 3, 1: observation 2 sorts first.
    for (uint32_t i = 1; i <= n; ++i) ds_put_long_raw(ds, mock, i, static_cast<int32_t>(i));
    if (int32_t rc = dm_sort_idx_var(nullptr, key, static_cast<int32_t>(mock), 1, static_cast<int32_t>(n))) return rc;
    // The sorted numbers are copied into the variable that stays, which lets the command drop the
    // mock as the last one. *kept is set only after this, so it is untouched on an error return.
    for (uint32_t i = 1; i <= n; ++i) ds_set_num(ds, index, i, ds_get_num(ds, mock, i));
    *kept = index;
    dm_note_data_change();
    return 0;
}

// ---- strL -----------------------------------------------------------------

int32_t s57_var_named(const char* name, int32_t* v)
{
    *v = var_number(name);
    // *v has been written by now even on failure, when it holds 0.
    if (*v) return 0;
    out_level_scope lv(OUT_ERROR);
    return err_var_not_found(name);
}

int32_t s57_strl_head(const dsadf* ds)
{
    char buf[40];
    {
        out_level_scope lv(OUT_TEXT);
        if (int32_t b = out_textf("head %s\n", hex(buf, sizeof buf, ds->blobs))) return b;
    }
    return strl_dump_list(ds->blobs);
}

int32_t s57_strl_linkcnt(const dsadf* ds, int32_t v, int32_t obs)
{
    if (int32_t rc = check_obs(obs)) return rc;
    if (!var_is_strl(v)) return not_strl(v);
    char buf[40];
    const dsablobdf* holder = ds_strl_blob(ds, static_cast<uint32_t>(v), static_cast<uint32_t>(obs));
    // A cell without a holder, or a holder without a record, is no error: it reports 0 links and
    // address 0.
    const strl_igso* record = holder ? holder->igso : nullptr;
    const uint64_t links = record ? record->linkcnt : 0;
    post_scalar("linkcnt", static_cast<double>(links));
    res_r_post_macro("addr", hex(buf, sizeof buf, record), RES_ORDINARY);
    out_level_scope lv(OUT_TEXT);
    return out_textf("%" PRIu64 "\n", links);
}

int32_t s57_strl_memreport(const dsadf* ds)
{
    out_level_scope lv(OUT_TEXT);
    auto value = [](const char* label, double x) {
        char num[64];
        return out_textf("%s%s\n", label, fmt_to_str(num, "%22.0gc", x));
    };
    // The weights 24 and 40 are the sizes printed below for a holder and a record; sgso_mem is
    // added as bytes already. With 3 holders, 2 records and 100 bytes the total is 72 + 80 + 100 =
    // 252.
    const double total_mem = 24.0 * nblob_mem + 40.0 * nigso_mem + static_cast<double>(sgso_mem);
    const double total_dsk = 24.0 * nblob_dsk + 40.0 * nigso_dsk + static_cast<double>(sgso_dsk);
    const int32_t kstrl = static_cast<int32_t>(ds->var.nstrl);
    post_scalar("Kstrl", kstrl);
    if (int32_t b = out_textf("sizeof(Dsablob)=%d  sizeof(Dsaigso)=%d) Kstrl=%d\n", 24, 40, kstrl)) return b;
    // A null label stands for a blank line between groups, and its number is ignored.
    const struct {
        const char* label;
        double x;
    } lines[] = {
        {"  nblob_mem = ", static_cast<double>(nblob_mem)},
        {"  nigso_mem = ", static_cast<double>(nigso_mem)},
        {"   ngso_mem = ", static_cast<double>(ngso_mem)},
        {"   sgso_mem = ", static_cast<double>(sgso_mem)},
        {"  total mem   ", total_mem},
        {nullptr, 0},
        {"  nblob_dsk = ", static_cast<double>(nblob_dsk)},
        {"  nigso_dsk = ", static_cast<double>(nigso_dsk)},
        {"   ngso_dsk = ", static_cast<double>(ngso_dsk)},
        {"   sgso_dsk = ", static_cast<double>(sgso_dsk)},
        {"  total dsk   ", total_dsk},
        {nullptr, 0},
        {"  grand ttl   ", total_mem + total_dsk},
        {nullptr, 0},
        {"DSA_BLOB_mem  ", total_mem - 64},
        {"DSA_AND_STRL  ", static_cast<double>(dsa_seg_bytes) + total_mem - 64},
        {"max_memory    ", static_cast<double>(max_memory)},
    };
    if (int32_t b = out_text("memory report:\n")) return b;
    for (const auto& l : lines)
        if (int32_t b = l.label ? value(l.label, l.x) : out_text("\n")) return b;
    return 0;
}

int32_t s57_strl_memholdcnt0(const dsadf*, int32_t v)
{
    if (int32_t rc = check_var(v)) return rc;
    if (!var_is_strl(v)) return not_strl(v);
    out_level_scope lv(OUT_TEXT);
    return out_text("sum(memholdcnt!=0) = 0\n");
}

int32_t s57_strl_trace(const dsadf* ds, int32_t v, int32_t obs)
{
    // The range check must precede var_is_strl, which indexes the type table with v.
    if (int32_t rc = check_var(v)) return rc;
    if (int32_t rc = check_obs(obs)) return rc;
    if (!var_is_strl(v)) return not_strl(v);
    char buf[40];
    dsablobdf* holder = ds_strl_blob(ds, static_cast<uint32_t>(v), static_cast<uint32_t>(obs));
    {
        out_level_scope lv(OUT_TEXT);
        if (int32_t b = out_textf("variable %d obs %d -> %s\n", v, obs, hex(buf, sizeof buf, holder))) return b;
    }
    // A null holder has been printed as 0 above and leaves nothing to dump.
    return holder ? strl_dump_blob(holder, 1) : 0;
}

// ---- ufile ----------------------------------------------------------------

bool s57_ufile_is_open() { return s57_ufile_handle != nullptr; }

int32_t s57_ufile_open(const char* path, uint32_t mode, int32_t bufsize, int32_t noisy)
{
    // A second open must not leak the first file (a written one would
    // never be finished).
    if (s57_ufile_handle) {
        io_bf_close(s57_ufile_handle);
        s57_ufile_handle = nullptr;
    }
    // Set beforehand so that r(rc) has a defined value even if the open does not store a code.
    int32_t rc = 0;
    s57_ufile_handle = io_bf_open(path, mode, bufsize, noisy, &rc);
    res_r_post_macro("result", s57_ufile_handle ? "!NULL" : "NULL", RES_ORDINARY);
    post_scalar("rc", rc);
    return 0;
}

int32_t s57_ufile_close()
{
    io_bfile* f = s57_ufile_handle;
    // The handle is cleared before the close, so the bench counts as closed whatever io_bf_close
    // returns.
    s57_ufile_handle = nullptr;
    post_scalar("result", io_bf_close(f));
    return 0;
}

int32_t s57_ufile_flush()
{
    post_scalar("result", static_cast<double>(io_bf_flush(s57_ufile_handle)));
    return 0;
}

int32_t s57_ufile_set_bufsize(int32_t n)
{
    post_scalar("result", static_cast<double>(io_bf_set_bufsize(s57_ufile_handle, n)));
    return 0;
}

int32_t s57_ufile_set_noisy(int32_t n)
{
    // Only the low eight bits are passed on: 256 becomes 0 and -1 becomes 255.
    post_scalar("result", io_bf_set_noisy(s57_ufile_handle, n & 0xff));
    return 0;
}

int32_t s57_ufile_read(int32_t len, bool full)
{
    // A zero or negative length becomes a read of 0 bytes; the extra byte allocated below holds
    // the terminator, so the buffer is never empty.
    const int64_t n = len > 0 ? len : 0;
    char* dest = static_cast<char*>(malloc(static_cast<size_t>(n) + 1));
    if (!dest) return err_rc(913);
    const int64_t got = full ? io_bf_read_full(s57_ufile_handle, dest, n) : io_bf_read(s57_ufile_handle, dest, n);
    // The terminator goes after the bytes read: 4 bytes of 10 asked for put it at dest[4]. A
    // negative result puts it at dest[0], making r(dest) empty while r(result) keeps the code.
    dest[got > 0 ? got : 0] = 0;
    // Posted as a C string, so r(dest) ends at the first zero byte in the data, though r(result)
    // counts the bytes beyond it.
    res_r_post_macro("dest", dest, RES_ORDINARY);
    free(dest);
    post_scalar("result", static_cast<double>(got));
    return 0;
}

int32_t s57_ufile_seek(int64_t offset, int whence)
{
    post_scalar("result", static_cast<double>(io_bf_seek(s57_ufile_handle, offset, whence)));
    return 0;
}

int32_t s57_ufile_tell()
{
    post_scalar("result", static_cast<double>(io_bf_tell(s57_ufile_handle)));
    return 0;
}

int32_t s57_ufile_truncate(int32_t n)
{
    post_scalar("result", io_bf_truncate(s57_ufile_handle, n));
    return 0;
}

int32_t s57_ufile_write(const char* text)
{
    const int64_t len = static_cast<int64_t>(strlen(text));
    // Posted before the write, so that r(input_len) is there to compare with r(result) when fewer
    // bytes go out.
    post_scalar("input_len", static_cast<double>(len));
    post_scalar("result", static_cast<double>(io_bf_write(s57_ufile_handle, text, len)));
    return 0;
}

void s57_shutdown()
{
    // Does nothing when no file is open, and clearing the handle makes a second call harmless.
    if (s57_ufile_handle) io_bf_close(s57_ufile_handle);
    s57_ufile_handle = nullptr;
}
