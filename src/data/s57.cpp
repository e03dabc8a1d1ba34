#include "data/s57.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "core/binfile.h"
#include "core/errors.h"
#include "core/files.h"
#include "core/fmt.h"
#include "core/memory.h"
#include "core/numparse.h"
#include "core/output.h"
#include "core/results.h"
#include "core/tokenizer.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "data/dmprims.h"
#include "data/install.h"
#include "data/sortidx.h"
#include "data/strl.h"

namespace {

// The one file of the ufile subcommands; null when none is open.
io_bfile* s57_ufile_handle = nullptr;

constexpr int32_t INT_BOT = -2147483647;
constexpr int32_t INT_TOP = 2147483647;
constexpr int32_t OBS_TOP = 2147483620;
constexpr int WRITE_MAX = 9999;

int32_t fail(const char* text)
{
    out_level_scope lv(OUT_ERROR);
    out_text(text);
    out_text("\n");
    return 198;
}

void post_scalar(const char* name, double value) { res_r_post_scalar(name, RES_ORDINARY, value); }

// ---- Argument readers -----------------------------------------------------

int32_t s57_getdouble(tok_cursor& cur, double* x)
{
    const char* t = tok_next(&cur, tok_delims_value);
    if (!t[0]) return fail("s57_getdouble: nothing found");
    if (syn_str_to_num(t, x, 1)) {
        out_level_scope lv(OUT_ERROR);
        out_text("\"");
        out_text(t);
        out_text("\":  not number\n");
        return 198;
    }
    return 0;
}

int32_t s75_getnint(tok_cursor& cur, int32_t* n)
{
    double x;
    if (int32_t rc = s57_getdouble(cur, &x)) return rc;
    if (!(x >= INT_BOT && x <= INT_TOP)) return fail("s75_getnint: out of range");
    *n = static_cast<int32_t>(x);
    return 0;
}

int32_t s75_getObsctr(tok_cursor& cur, int32_t* n)
{
    double x;
    if (int32_t rc = s57_getdouble(cur, &x)) return rc;
    if (!(x >= INT_BOT && x <= OBS_TOP)) return fail("s75_getObsctr: out of [bot, top] range");
    *n = static_cast<int32_t>(x);
    return 0;
}

// The next word or quoted string (its leading quote removed), shorter than
// size bytes.
int32_t s57_getstring(tok_cursor& cur, char* dst, size_t size)
{
    std::vector<char> scratch;
    try {
        scratch.resize(static_cast<size_t>(macrolen > 0 ? macrolen : 1) + 1);
    } catch (...) {
        return 9710;
    }
    tok_next_into(&cur, scratch.data(), tok_delims_word, 0, 0);
    const char* t = scratch.data();
    if (!t[0]) return fail("s57_getstring: could not get");
    if (t[0] == '"') ++t;
    if (strlen(t) >= size) return fail("s57_getstring: too long");
    memcpy(dst, t, strlen(t) + 1);
    return 0;
}

int32_t s57_getnothing(tok_cursor& cur)
{
    if (tok_next(&cur, tok_delims_std)[0]) return fail("s57_getnothing: something");
    return 0;
}

// Variable and observation numbers come from the user: they are checked
// before any cell or table is touched.
int32_t check_var(int32_t v)
{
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

bool var_is_strl(int32_t v) { return ds_typ[v - 1] == ST_STRL; }

const char* hex(char* buf, size_t size, const void* p)
{
    snprintf(buf, size, "%lx", static_cast<unsigned long>(reinterpret_cast<uintptr_t>(p)));
    return buf;
}

// ---- sortvar0 -------------------------------------------------------------

int32_t var_number(const char* name)
{
    for (uint32_t v = 1; v <= ds_K; ++v)
        if (strcmp(ds_nam + static_cast<size_t>(v - 1) * DS_NAME_SIZE, name) == 0) return static_cast<int32_t>(v);
    return 0;
}

int32_t new_long_var(dsadf* ds, const char* name)
{
    if (var_number(name)) {
        out_level_scope lv(OUT_ERROR);
        return err_name(3, name);
    }
    return ds_add_var(ds, ST_LONG, name, "%12.0g");
}

int32_t s57_sortvar0(tok_cursor& cur)
{
    dsadf* ds = ds_current;
    int32_t key;
    if (int32_t rc = s75_getnint(cur, &key)) return rc;
    if (int32_t rc = check_var(key)) return rc;
    if (int32_t rc = new_long_var(ds, "sv0index")) return rc;
    const uint32_t index = ds_K;
    if (int32_t rc = new_long_var(ds, "sv0indexmock")) return rc;
    const uint32_t mock = ds_K;
    const uint32_t n = ds_N;
    for (uint32_t i = 1; i <= n; ++i) ds_put_long_raw(ds, mock, i, static_cast<int32_t>(i));
    if (int32_t rc = dm_sort_idx_var(nullptr, key, static_cast<int32_t>(mock), 1, static_cast<int32_t>(n))) return rc;
    for (uint32_t i = 1; i <= n; ++i) ds_set_num(ds, index, i, ds_get_num(ds, mock, i));
    // sv0index is kept; the executor drops sv0indexmock above the mark.
    if (data_cmd_var_mark) *data_cmd_var_mark = static_cast<int32_t>(index);
    dm_note_data_change();
    return 0;
}

// ---- strL -----------------------------------------------------------------

int32_t strl_memreport(tok_cursor& cur)
{
    if (int32_t rc = s57_getnothing(cur)) return rc;
    out_level_scope lv(OUT_TEXT);
    auto value = [](const char* label, double x) {
        char num[64];
        return out_textf("%s%s\n", label, fmt_to_str(num, "%22.0gc", x));
    };
    const double total_mem = 24.0 * nblob_mem + 40.0 * nigso_mem + static_cast<double>(sgso_mem);
    const double total_dsk = 24.0 * nblob_dsk + 40.0 * nigso_dsk + static_cast<double>(sgso_dsk);
    const int32_t kstrl = static_cast<int32_t>(ds_current->var.nstrl);
    post_scalar("Kstrl", kstrl);
    if (int32_t b = out_textf("sizeof(Dsablob)=%d  sizeof(Dsaigso)=%d) Kstrl=%d\n", 24, 40, kstrl)) return b;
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

int32_t s57_strl(tok_cursor& cur)
{
    res_r_clear();
    dsadf* ds = ds_current;
    const char* w = tok_next(&cur, tok_delims_std);
    char word[32];
    snprintf(word, sizeof word, "%s", w);
    char buf[40];

    if (strcmp(word, "head") == 0) {
        if (int32_t rc = s57_getnothing(cur)) return rc;
        {
            out_level_scope lv(OUT_TEXT);
            if (int32_t b = out_textf("head %s\n", hex(buf, sizeof buf, ds->blobs))) return b;
        }
        return strl_dump_list(ds->blobs);
    }
    if (strcmp(word, "linkcnt") == 0) {
        char name[DS_NAME_SIZE];
        int32_t obs;
        if (int32_t rc = s57_getstring(cur, name, sizeof name)) return rc;
        const int32_t v = var_number(name);
        if (!v) {
            out_level_scope lv(OUT_ERROR);
            return err_var_not_found(name);
        }
        if (int32_t rc = s75_getObsctr(cur, &obs)) return rc;
        if (int32_t rc = s57_getnothing(cur)) return rc;
        if (int32_t rc = check_obs(obs)) return rc;
        if (!var_is_strl(v)) return not_strl(v);
        const dsablobdf* holder = ds_strl_blob(ds, static_cast<uint32_t>(v), static_cast<uint32_t>(obs));
        const strl_igso* record = holder ? holder->igso : nullptr;
        const uint64_t links = record ? record->linkcnt : 0;
        post_scalar("linkcnt", static_cast<double>(links));
        res_r_post_macro("addr", hex(buf, sizeof buf, record), RES_ORDINARY);
        out_level_scope lv(OUT_TEXT);
        return out_textf("%" PRIu64 "\n", links);
    }
    if (strcmp(word, "memreport") == 0) return strl_memreport(cur);
    if (strcmp(word, "memholdcnt0") == 0) {
        int32_t v;
        if (int32_t rc = s75_getnint(cur, &v)) return rc;
        if (int32_t rc = check_var(v)) return rc;
        if (!var_is_strl(v)) return not_strl(v);
        out_level_scope lv(OUT_TEXT);
        return out_text("sum(memholdcnt!=0) = 0\n");
    }
    if (strcmp(word, "trace") == 0) {
        int32_t v, obs;
        if (int32_t rc = s75_getnint(cur, &v)) return rc;
        if (int32_t rc = s75_getObsctr(cur, &obs)) return rc;
        if (int32_t rc = s57_getnothing(cur)) return rc;
        if (int32_t rc = check_var(v)) return rc;
        if (int32_t rc = check_obs(obs)) return rc;
        if (!var_is_strl(v)) return not_strl(v);
        dsablobdf* holder = ds_strl_blob(ds, static_cast<uint32_t>(v), static_cast<uint32_t>(obs));
        {
            out_level_scope lv(OUT_TEXT);
            if (int32_t b = out_textf("variable %d obs %d -> %s\n", v, obs, hex(buf, sizeof buf, holder))) return b;
        }
        return holder ? strl_dump_blob(holder, 1) : 0;
    }
    out_level_scope lv(OUT_ERROR);
    out_text("invalid strL subcmd\n");
    return 199;
}

// ---- ufile ----------------------------------------------------------------

int32_t syntax_lines(std::initializer_list<const char*> lines)
{
    out_level_scope lv(OUT_ERROR);
    for (const char* l : lines) {
        out_text(l);
        out_text("\n");
    }
    return 198;
}

int32_t open_syntax()
{
    return syntax_lines({"syntax: _s57 ufile open \"<filename>\" <mode> <bufsize> <noisy>",
                         " <mode>: any combination of r w R", " <noisy>: 0 or 1"});
}

int32_t ufile_open(tok_cursor& cur)
{
    char path[IO_PATH_SIZE];
    char mode_text[64];
    int32_t bufsize, noisy;
    if (s57_getstring(cur, path, sizeof path) || s57_getstring(cur, mode_text, sizeof mode_text) ||
        s75_getnint(cur, &bufsize) || s75_getnint(cur, &noisy))
        return open_syntax();
    uint32_t mode = 0;
    for (const char* m = mode_text; *m; ++m) {
        switch (*m) {
        case 'r': mode |= FO_READ; break;
        case 'w': mode |= FO_WRITE; break;
        case 'R': mode |= FO_REPLACE; break;
        default: return fail("invalid mode");
        }
    }
    // A second open must not leak the first file (a written one would
    // never be finished).
    if (s57_ufile_handle) {
        io_bf_close(s57_ufile_handle);
        s57_ufile_handle = nullptr;
    }
    int32_t rc = 0;
    s57_ufile_handle = io_bf_open(path, mode, bufsize, noisy, &rc);
    res_r_post_macro("result", s57_ufile_handle ? "!NULL" : "NULL", RES_ORDINARY);
    post_scalar("rc", rc);
    return 0;
}

// A length argument; the subcommand's syntax line when it is bad.
int32_t get_length(tok_cursor& cur, int32_t* n, const char* syntax)
{
    if (s75_getnint(cur, n)) return syntax_lines({syntax});
    return 0;
}

int32_t ufile_read(tok_cursor& cur, bool full)
{
    int32_t len;
    if (int32_t rc = get_length(cur, &len, full ? "syntax: _s57 ufile readfl <len>" : "syntax: _s57 ufile read <len>"))
        return rc;
    const int64_t n = len > 0 ? len : 0;
    char* dest = static_cast<char*>(malloc(static_cast<size_t>(n) + 1));
    if (!dest) return err_rc(913);
    const int64_t got = full ? io_bf_read_full(s57_ufile_handle, dest, n) : io_bf_read(s57_ufile_handle, dest, n);
    dest[got > 0 ? got : 0] = 0;
    res_r_post_macro("dest", dest, RES_ORDINARY);
    free(dest);
    post_scalar("result", static_cast<double>(got));
    return 0;
}

int32_t ufile_seek(tok_cursor& cur)
{
    double offset;
    if (s57_getdouble(cur, &offset)) return syntax_lines({"_s57 ufile seek \"<offset>\" {b|c|e}"});
    const char* w = tok_next(&cur, tok_delims_std);
    int whence;
    if (strcmp(w, "b") == 0)
        whence = 0;
    else if (strcmp(w, "c") == 0)
        whence = 1;
    else if (strcmp(w, "e") == 0)
        whence = 2;
    else
        return err_rc(198);
    post_scalar("result", static_cast<double>(io_bf_seek(s57_ufile_handle, static_cast<int64_t>(offset), whence)));
    return 0;
}

int32_t s57_ufile(tok_cursor& cur)
{
    res_r_clear();
    const char* w = tok_next(&cur, tok_delims_std);
    char word[32];
    snprintf(word, sizeof word, "%s", w);
    static const char* const known[] = {"open",   "close", "flush", "bufsize",  "noisy", "read",
                                        "readfl", "seek",  "tell",  "truncate", "write"};
    for (const char* idle : {"filename", "rc", "reset", "rewind"})
        if (strcmp(word, idle) == 0) return 121;
    bool found = false;
    for (const char* k : known) found = found || strcmp(word, k) == 0;
    if (!found) {
        out_level_scope lv(OUT_ERROR);
        out_text("invalid ufile subcmd\n");
        return 199;
    }
    if (strcmp(word, "open") == 0) return ufile_open(cur);
    if (!s57_ufile_handle) return err_rc(459);
    io_bfile* f = s57_ufile_handle;
    int32_t n;

    if (strcmp(word, "close") == 0) {
        s57_ufile_handle = nullptr;
        post_scalar("result", io_bf_close(f));
    } else if (strcmp(word, "flush") == 0) {
        post_scalar("result", static_cast<double>(io_bf_flush(f)));
    } else if (strcmp(word, "bufsize") == 0) {
        if (int32_t rc = s75_getnint(cur, &n)) return rc;
        post_scalar("result", static_cast<double>(io_bf_set_bufsize(f, n)));
    } else if (strcmp(word, "noisy") == 0) {
        if (int32_t rc = s75_getnint(cur, &n)) return rc;
        post_scalar("result", io_bf_set_noisy(f, n & 0xff));
    } else if (strcmp(word, "read") == 0) {
        return ufile_read(cur, false);
    } else if (strcmp(word, "readfl") == 0) {
        return ufile_read(cur, true);
    } else if (strcmp(word, "seek") == 0) {
        return ufile_seek(cur);
    } else if (strcmp(word, "tell") == 0) {
        post_scalar("result", static_cast<double>(io_bf_tell(f)));
    } else if (strcmp(word, "truncate") == 0) {
        if (get_length(cur, &n, "_s57 ufile truncate <length>")) return 198;
        post_scalar("result", io_bf_truncate(f, n));
    } else {  // write
        char text[WRITE_MAX + 1];
        if (s57_getstring(cur, text, sizeof text)) return syntax_lines({"syntax: _s57 ufile write \"string\""});
        const int64_t len = static_cast<int64_t>(strlen(text));
        post_scalar("input_len", static_cast<double>(len));
        post_scalar("result", static_cast<double>(io_bf_write(f, text, len)));
    }
    return 0;
}

}  // namespace

int32_t cmd__s57(tok_cursor& cur)
{
    const char* w = tok_next(&cur, tok_delims_std);
    if (strcmp(w, "sortvar0") == 0) return ds_current ? s57_sortvar0(cur) : err_rc(3);
    if (strcmp(w, "strL") == 0) return ds_current ? s57_strl(cur) : err_rc(3);
    if (strcmp(w, "ufile") == 0) return s57_ufile(cur);
    return err_rc(199);
}

void s57_shutdown()
{
    if (s57_ufile_handle) io_bf_close(s57_ufile_handle);
    s57_ufile_handle = nullptr;
}
