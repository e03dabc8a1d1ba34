#include "fileio/postfile.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/binfile.h"
#include "core/errors.h"
#include "core/events.h"
#include "core/files.h"
#include "core/missing.h"
#include "core/object_store.h"
#include "core/output.h"
#include "core/strutil.h"
#include "data/dataset.h"
#include "data/dmprims.h"
#include "fileio/dta/dta.h"
#include "fileio/dta/dta_data.h"

namespace {

// The object's layout after the fixed part: offsets (int32 x n), types
// (uint16 x n), names (POST_NAME_SIZE x n), then the buffer.
static_assert(sizeof(post_rec) % 8 == 0, "the arrays after the record must stay aligned");

int32_t* offsets_of(const post_rec* p)
{
    return reinterpret_cast<int32_t*>(const_cast<char*>(reinterpret_cast<const char*>(p) + sizeof(post_rec)));
}
uint16_t* types_of(const post_rec* p) { return reinterpret_cast<uint16_t*>(offsets_of(p) + p->nvars); }
char* names_of(const post_rec* p) { return reinterpret_cast<char*>(types_of(p) + p->nvars); }
char* buffer_of(const post_rec* p) { return names_of(p) + static_cast<size_t>(p->nvars) * POST_NAME_SIZE; }

int64_t payload_size(int32_t n, int32_t block, int64_t width)
{
    return static_cast<int64_t>(sizeof(post_rec)) + static_cast<int64_t>(n) * (4 + 2 + POST_NAME_SIZE) +
           static_cast<int64_t>(block) * width;
}

// The smallest value an integer type holds (its largest non-missing value
// is where its missing codes begin, which the store's encoding knows).
double int_type_min(uint16_t type)
{
    switch (type) {
    case ST_BYTE: return DM_BYTE_MIN;
    case ST_INT: return DM_INT_MIN;
    case ST_LONG: return DM_LONG_MIN;
    default: return -HUGE_VAL;
    }
}

// A complete file of the posting's variables and no observations.
int32_t write_empty_sections(io_bfile* f, dta_hdr* h, const post_rec* p)
{
    const int32_t n = p->nvars;
    std::vector<uint16_t> codes(types_of(p), types_of(p) + n);
    std::vector<char> formats(static_cast<size_t>(n) * DS_FMT_SIZE, 0);
    for (int32_t i = 0; i < n; ++i) dm_default_format(formats.data() + static_cast<size_t>(i) * DS_FMT_SIZE, codes[i]);

    if (int32_t rc = dta_write_header(f, h, 0)) return rc;
    if (int32_t rc = dta_write_types(f, h, n, codes.data())) return rc;
    if (int32_t rc = dta_write_varnames(f, h, names_of(p), n)) return rc;
    if (int32_t rc = dta_write_sortlist(f, h, nullptr, n)) return rc;
    if (int32_t rc = dta_write_formats(f, h, formats.data(), n)) return rc;
    if (int32_t rc = dta_write_vlnames(f, h, nullptr, n)) return rc;
    if (int32_t rc = dta_write_varlabels(f, h, n, 1)) return rc;
    if (int32_t rc = dta_write_chars(f, h, 1)) return rc;
    if (int32_t rc = dta_write_data_open(f, h)) return rc;
    if (int32_t rc = dta_write_data_close(f, h)) return rc;
    if (int32_t rc = dta_write_strls_empty(f, h)) return rc;
    if (int32_t rc = dta_write_vlabels(f, h, 0, 1)) return rc;
    if (io_bf_flush(f) < 0) return dta_msg_write_error();
    return dta_write_end(f, h);
}

// Starts the file of a new posting: a complete file of no observations,
// staged beside the target and kept open.
int32_t create_file(post_rec* p, bool replace)
{
    int32_t rc = 0;
    io_bfile* f = dta_create_open(p->path, replace, &rc);
    if (!f) return rc;
    dta_hdr h;
    dta_hdr_init_write(&h);
    h.release = 118;
    h.K = static_cast<int16_t>(p->nvars);
    h.N = 0;
    h.label[0] = 0;
    if ((rc = write_empty_sections(f, &h, p))) {
        dta_create_abandon(f);
        return rc;
    }
    p->file = f;
    return 0;
}

// Frees a posting whose file failed: nothing of it is left.
int32_t abandon(post_rec* p, int32_t rc)
{
    if (p->file) dta_create_abandon(p->file);
    p->file = nullptr;
    obj_free(p);
    return rc;
}

}  // namespace

int32_t post_blocking_factor(int32_t every, int64_t width, uint32_t maxvar)
{
    const int64_t b = every != 0 ? every : (width > 0 ? static_cast<int64_t>(maxvar) * 16 / width : 1);
    return static_cast<int32_t>(std::clamp<int64_t>(b, 1, POST_BLOCK_MAX));
}

post_rec* post_find(const char* name) { return static_cast<post_rec*>(obj_find_plain(name, OBJ_POSTFILE)); }

int32_t post_not_found(const char* name)
{
    out_level = OUT_ERROR;
    out_text("post ");
    return err_not_found(name);
}

int32_t post_open(const char* name, const post_var* vars, int32_t n, int32_t every, const char* path, bool replace)
{
    if (post_find(name)) {
        out_level_scope lv(OUT_ERROR);
        out_text("postfile ");
        out_text(name);
        out_text(" already exists\n");
        return 110;
    }
    int64_t width = 0;
    for (int32_t i = 0; i < n; ++i) width += ds_type_width(vars[i].type);
    const int32_t block = post_blocking_factor(every, width, ds_maxvar);

    auto* p = static_cast<post_rec*>(obj_new(name, OBJ_POSTFILE, 0, payload_size(n, block, width)));
    if (!p) return 950;
    p->file = nullptr;
    p->nvars = n;
    p->block = block;
    p->width = static_cast<int32_t>(width);
    p->buffered = 0;
    str_lcopy(p->path, path, sizeof p->path);
    int32_t off = 0;
    for (int32_t i = 0; i < n; ++i) {
        offsets_of(p)[i] = off;
        types_of(p)[i] = vars[i].type;
        char* slot = names_of(p) + static_cast<size_t>(i) * POST_NAME_SIZE;
        memset(slot, 0, POST_NAME_SIZE);
        str_lcopy(slot, vars[i].name, POST_NAME_SIZE);
        off += ds_type_width(vars[i].type);
    }
    if (int32_t rc = create_file(p, replace)) {
        obj_free(p);
        return rc;
    }
    return 0;
}

uint16_t post_var_type(const post_rec* p, int32_t i) { return types_of(p)[i]; }

const char* post_var_name(const post_rec* p, int32_t i) { return names_of(p) + static_cast<size_t>(i) * POST_NAME_SIZE; }

void post_put_num(post_rec* p, int32_t i, double x)
{
    const uint16_t t = types_of(p)[i];
    char* cell = buffer_of(p) + static_cast<int64_t>(p->buffered) * p->width + offsets_of(p)[i];
    // Below the type's range the store's encoding would keep bytes the type
    // does not define; the file gets missing instead.
    if (t != ST_DOUBLE && t != ST_FLOAT && x < MV_SYS && std::trunc(x) < int_type_min(t)) x = MV_SYS;
    ds_cell_encode_num(t, x, cell);
}

void post_put_str(post_rec* p, int32_t i, const char* bytes, int64_t len)
{
    const uint16_t t = types_of(p)[i];
    char* cell = buffer_of(p) + static_cast<int64_t>(p->buffered) * p->width + offsets_of(p)[i];
    const int64_t w = ds_type_width(t);
    const int64_t n = std::min(len, w);
    if (n > 0) memcpy(cell, bytes, static_cast<size_t>(n));
    memset(cell + n, 0, static_cast<size_t>(w - n));
}

int32_t post_flush(post_rec* p)
{
    if (p->buffered == 0) return 0;
    const int32_t n = p->buffered;
    p->buffered = 0;
    return dta_append_records(p->file, buffer_of(p), n, p->width);
}

int32_t post_commit(post_rec* p)
{
    if (++p->buffered < p->block) return 0;
    if (int32_t rc = post_flush(p)) return abandon(p, rc);
    return 0;
}

int32_t post_close(post_rec* p)
{
    if (int32_t rc = post_flush(p)) return abandon(p, rc);
    io_bfile* f = p->file;
    p->file = nullptr;
    obj_free(p);
    return dta_create_finish(f);
}

void post_close_all()
{
    while (void* p = obj_next(nullptr, nullptr, OBJ_POSTFILE, nullptr)) post_close(static_cast<post_rec*>(p));
}

int32_t post_list()
{
    // The store keeps the newest first; the list shows them as opened.
    std::vector<const char*> names;
    for (void* p = obj_next(nullptr, nullptr, OBJ_POSTFILE, nullptr); p; p = obj_next(p, nullptr, OBJ_POSTFILE, nullptr))
        names.push_back(obj_name(p));
    out_level_scope lv(OUT_TEXT);
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        util_poll_tick();
        if (break_flag) return 1;
        out_text(*it);
        out_newline();
    }
    return 0;
}

int32_t post_describe(const char* name)
{
    const post_rec* p = post_find(name);
    if (!p) return post_not_found(name);
    out_level_scope lv(OUT_TEXT);
    out_newline();
    out_textf("%s:\n", name);
    out_textf("    %s\n", p->path);
    out_textf("    %d variable%s\n", p->nvars, p->nvars == 1 ? "" : "s");
    out_textf("    blocking_factor = %d  width=%d  buffer=%lld\n", p->block, p->width,
              static_cast<long long>(p->block) * p->width);
    return 0;
}
