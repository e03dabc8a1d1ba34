#include "bridges/plugin_slots.h"

#include <cstring>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/events.h"
#include "core/fmt.h"
#include "core/missing.h"
#include "core/output.h"
#include "core/settings.h"
#include "core/strutil.h"
#include "core/tokenizer.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "data/strl.h"
#include "interp/macro/macro.h"
#include "interp/syntax/names.h"
#include "interp/plugin/plugin.h"
#include "interp/exec/program.h"
#include "interp/exec/scalars.h"
#include "interp/syntax/varlist.h"
#include "matrix/matrix.h"
#include "numeric/convert.h"
#include "numeric/elementary.h"
#include "numeric/rng.h"

// A named namespace: the bridges are compiled in batches of files, where
// anonymous namespaces of different files meet.
namespace plugin_slots_impl {

constexpr int32_t MATRIX_KIND_ORDINARY = 9;
constexpr int POLL_EVERY = 100;
constexpr size_t SHORT_STR = 244;  // what interfaces 1 and 2 pass of a string

// The delimiter sets of next_token's modes 2 and 3 (mode 1 is the
// command language's ordinary set); each holds the blank.
constexpr char delims_mode2[] = " \"'`;,<>()=[]{}|";

int16_t declared_major = PLUGIN_IFACE_MAJOR;
int poll_tick = 0;

// ---- The varlist -------------------------------------------------------------------------

int32_t slot_nvars() { return plugin_call_line.nvars; }

// The dataset variable at varlist position pos (no checks).
inline uint32_t var_at(int32_t pos) { return static_cast<uint32_t>(plugin_call_line.vars[pos - 1]); }

// The dataset variable at pos, or 0 when pos is outside the varlist (a
// _skip placeholder is no variable either).
inline uint32_t var_of_pos(int32_t pos)
{
    const plugin_line& l = plugin_call_line;
    if (static_cast<uint32_t>(pos) - 1 >= static_cast<uint32_t>(l.nvars)) return 0;
    const uint32_t v = static_cast<uint32_t>(l.vars[pos - 1]);
    return v - 1 < ds_K ? v : 0;
}

// The dataset variable at pos when pos and obs are in range, else 0: the
// one test of the checked cell slots, which a plug-in calls per cell.
inline uint32_t checked_var(int32_t pos, int32_t obs)
{
    if (static_cast<uint32_t>(obs) - 1 >= ds_N) return 0;
    return var_of_pos(pos);
}

inline uint16_t type_of(uint32_t v) { return ds_current->var.typ.p[v - 1]; }

// ---- Output and input -----------------------------------------------------------------------

int32_t slot_display(const char* text) { return text ? out_ovtx(text) : break_flag; }
int32_t slot_display_text(const char* text) { return text ? out_write(text, 2) : break_flag; }
void slot_flush() { out_flush(); }
void slot_set_level(char level)
{
    out_set_level(static_cast<uint8_t>(level));
    out_sync_class();
}
int32_t slot_read_line(char* dst, int32_t size) { return plugin_input_line(dst, size, 0) ? 1 : 0; }
int32_t slot_poll()
{
    if (++poll_tick >= POLL_EVERY) {
        poll_tick = 0;
        util_poll_events();
    }
    return break_flag;
}
int32_t slot_poll_now()
{
    util_pump_events();
    return break_flag;
}
int32_t slot_display_error(const char* text) { return text ? out_error(text) : break_flag; }

char* slot_format(char* dst, const char* fmt, double x)
{
    if (!dst || !fmt) return dst;
    return fmt_to_str(dst, fmt, x);
}
char* slot_format_vlab(char* dst, const char* fmt, const char* vlab, double x)
{
    if (!dst || !fmt) return dst;
    return fmt_num_vlab_to_str(dst, fmt, vlab ? vlab : "", x);
}

char* slot_next_token(char* dst, int32_t mode)
{
    if (!dst) return nullptr;
    const char* set = mode == 1 ? tok_delims_std : mode == 2 ? delims_mode2 : mode == 3 ? tok_delims_value : nullptr;
    dst[0] = 0;
    if (!set) return dst;
    strcpy(dst, plugin_line_token(set));
    return dst;
}

// ---- Macros and scalars ---------------------------------------------------------------------

// The name test of the name-checked slots, without a message.
inline int32_t bad_name(const char* name) { return name ? syn_check_name(name, 0) : 198; }

int32_t slot_macro_save(const char* name, const char* text)
{
    if (int32_t rc = bad_name(name)) return rc;
    return mac_set(name, text ? text : "");
}
int32_t slot_macro_use(const char* name, char* dst, int32_t size)
{
    if (int32_t rc = bad_name(name)) return rc;
    if (!dst || size < 1) return 0;
    const char* v = mac_find(name);
    str_lcopy(dst, v ? v : "", static_cast<size_t>(size));
    return 0;
}
int32_t slot_scalar_use(const char* name, double* out)
{
    if (int32_t rc = bad_name(name)) return rc;
    double x = 0;
    int32_t rc = scalar_get(name, &x, 0);
    if (!rc && out) *out = x;
    return rc;
}
int32_t slot_scalar_save(const char* name, double x)
{
    if (int32_t rc = bad_name(name)) return rc;
    const double v = mv_from_outside(x);
    return scalar_set(name, &v);
}
int32_t slot_scalar_save_ref(const char* name, const double* x)
{
    if (int32_t rc = bad_name(name)) return rc;
    if (!x) return 198;
    return slot_scalar_save(name, *x);
}

// ---- Matrices -------------------------------------------------------------------------------

inline void lookup(const char* name, mat_handle* h)
{
    mat_cur_kind = MATRIX_KIND_ORDINARY;
    mat_lookup(name, h);
}

int32_t slot_matrix_store(const char* name, int32_t kind, const double* data, int32_t stride, int32_t r0, int32_t r1,
                          int32_t c0, int32_t c1)
{
    if (int32_t rc = bad_name(name)) return rc;
    if (kind != 0 && kind != 1) return 9997;
    if (!data || r0 < 0 || c0 < 0 || r1 < r0 || c1 < c0 || c1 >= stride) return 9999;
    const int32_t type = kind == 1 ? MAT_SYMMETRIC : MAT_DENSE;
    mat_cur_kind = MATRIX_KIND_ORDINARY;
    mat_handle h;
    if (int32_t rc = mat_define(&h, name, type, r1 - r0 + 1, c1 - c0 + 1)) return rc;
    if (!mat_store_block(name, type, data, stride, r0, r1, c0, c1)) return 9999;
    // The plug-in's own array stays as it is: what it held that is no
    // number of the program is mended in the stored copy.
    lookup(name, &h);
    mat_mend_outside(&h);
    return 0;
}

int32_t slot_matrix_load(const char* name, double* dst, int32_t stride)
{
    if (int32_t rc = bad_name(name)) return rc;
    mat_cur_kind = MATRIX_KIND_ORDINARY;
    if (!dst) return 0;
    return mat_load_ld(name, dst, stride) ? 9999 : 0;
}

int32_t slot_matrix_info(const char* name, int32_t info[4])
{
    mat_handle h;
    if (name) lookup(name, &h);
    if (info) {
        info[0] = h.type == MAT_SYMMETRIC ? 1 : h.type == MAT_SPARSE ? -1 : 0;
        info[1] = h.nnz;
        info[2] = h.rows;
        info[3] = h.cols;
    }
    return h.object ? h.rows : 0;
}

int32_t slot_matrix_el0(const char* name, int32_t i, int32_t j, double* out)
{
    if (int32_t rc = bad_name(name)) return rc;
    mat_handle h;
    lookup(name, &h);
    if (h.type == MAT_SPARSE) return 9999;
    *out = mat_get(&h, i, j);
    return 0;
}

// 0 with h filled, or the code of matrix_el's checks.
int32_t checked_matrix(const char* name, int32_t i, int32_t j, mat_handle* h)
{
    if (int32_t rc = bad_name(name)) return rc;
    lookup(name, h);
    if (!h->object) return 111;
    if (h->type == MAT_SPARSE) return 498;
    if (i < 1 || i > h->rows || j < 1 || j > h->cols) return 503;
    return 0;
}

int32_t slot_matrix_el(const char* name, int32_t i, int32_t j, double* out)
{
    mat_handle h;
    if (int32_t rc = checked_matrix(name, i, j, &h)) return rc;
    if (out) *out = mat_get(&h, i - 1, j - 1);
    return 0;
}

int32_t slot_matrix_el_raw(const char* name, int32_t i, int32_t j, double* out)
{
    mat_handle h;
    lookup(name, &h);
    *out = mat_get(&h, i - 1, j - 1);
    return 0;
}

// Interface 3 stores one off-diagonal element of a symmetric matrix alone:
// the matrix becomes dense first, through a matsize-square work array.
int32_t make_dense(const char* name, mat_handle* h)
{
    std::vector<double> ws;
    try {
        ws.assign(static_cast<size_t>(set_matsize) * static_cast<size_t>(set_matsize), 0.0);
    } catch (const std::bad_alloc&) {
        return err_rc(909);
    }
    mat_cur_kind = MATRIX_KIND_ORDINARY;
    if (mat_load_ws(name, ws.data())) return err_rc(908);
    const int32_t rows = h->rows, cols = h->cols;
    if (!mat_store_ws(name, MAT_DENSE, ws.data(), 0, rows - 1, 0, cols - 1)) {
        mat_drop(name);
        return 950;
    }
    lookup(name, h);
    return 0;
}

int32_t store_element(const char* name, mat_handle* h, int32_t i, int32_t j, double x)
{
    if (declared_major >= 3 && h->type != MAT_DENSE && i != j)
        if (int32_t rc = make_dense(name, h)) return rc;
    mat_put(h, i - 1, j - 1, mv_from_outside(x));
    return 0;
}

int32_t slot_matrix_store_el(const char* name, int32_t i, int32_t j, double x)
{
    mat_handle h;
    if (int32_t rc = checked_matrix(name, i, j, &h)) return rc;
    return store_element(name, &h, i, j, x);
}

int32_t slot_matrix_store_el_raw(const char* name, int32_t i, int32_t j, double x)
{
    mat_handle h;
    lookup(name, &h);
    return store_element(name, &h, i, j, x);
}

// Rows or columns of an existing dense or symmetric matrix, else 0.
int32_t matrix_extent(const char* name, bool columns)
{
    if (bad_name(name)) return 0;
    mat_handle h;
    lookup(name, &h);
    if (!h.object || h.type == MAT_SPARSE) return 0;
    return columns ? h.cols : h.rows;
}
int32_t slot_matrix_cols(const char* name) { return matrix_extent(name, true); }
int32_t slot_matrix_rows(const char* name) { return matrix_extent(name, false); }

// ---- The dataset ------------------------------------------------------------------------------

double slot_data_raw(int32_t var, int32_t obs)
{
    return ds_get_num(ds_current, static_cast<uint32_t>(var), static_cast<uint32_t>(obs));
}
double slot_data(int32_t var, int32_t obs)
{
    if (var < 1 || static_cast<uint32_t>(var) > ds_K || obs < 1 || static_cast<uint32_t>(obs) > ds_N) return MV_SYS;
    if (ds_is_string(type_of(static_cast<uint32_t>(var)))) return MV_SYS;
    return slot_data_raw(var, obs);
}
int32_t slot_nobs() { return static_cast<int32_t>(ds_N); }
int32_t slot_nvar() { return static_cast<int32_t>(ds_K); }
int32_t slot_is_missing(double x) { return mv_is_missing(x) ? 1 : 0; }

int32_t slot_var_index(const char* name, int32_t mode)
{
    if (!name) return -198;
    return syn_var_find(name, mode, set_varabbrev ? 0 : 1);
}

int32_t slot_is_string(int32_t pos)
{
    const uint32_t v = var_of_pos(pos);
    return v && ds_is_string(type_of(v)) ? 1 : 0;
}

int32_t slot_is_strl(int32_t pos)
{
    const uint32_t v = var_of_pos(pos);
    return v && ds_is_strl(type_of(v)) ? 1 : 0;
}

char* slot_abbrev(char* text, double n)
{
    if (!text) return text;
    str_trim(text);
    if (!mv_is_missing(n)) {
        const double w = num_round(n, 1);
        const int32_t width = w < 0 ? 0 : w > 32 ? 32 : static_cast<int32_t>(w);
        // The abbreviation is never longer than the text, so it fits in place.
        std::string cut = syn_name_abbrev(text, width);
        if (cut.size() <= strlen(text)) memcpy(text, cut.c_str(), cut.size() + 1);
    }
    return text;
}

double slot_round(double x, double unit) { return num_round(x, unit); }
double slot_sqrt(double x) { return num_sqrt(x); }
double slot_pow(double x, double y) { return num_pow(x, y); }
double slot_log(double x) { return num_log(x); }
double slot_exp(double x) { return num_exp(x); }
double slot_uniform() { return rng_old_uniform(); }

// What the plug-in stores is held to the program's numbers on every path,
// the unchecked one too: a NaN or an infinity in a cell would read as a
// missing value to some commands and as none to others, and would go
// out into saved files as it is.
int32_t slot_store_raw(int32_t var, int32_t obs, double x)
{
    ds_set_num(ds_current, static_cast<uint32_t>(var), static_cast<uint32_t>(obs), mv_from_outside(x));
    return 0;
}

// A string variable has no number to read or write: the checked slots
// refuse it as out of range rather than reading its bytes as one.
int32_t slot_store(int32_t pos, int32_t obs, double x)
{
    const uint32_t v = checked_var(pos, obs);
    if (!v || ds_is_string(type_of(v))) return 498;
    ds_set_num(ds_current, v, static_cast<uint32_t>(obs), mv_from_outside(x));
    return 0;
}

int32_t slot_vdata(int32_t pos, int32_t obs, double* out)
{
    const uint32_t v = checked_var(pos, obs);
    if (!v || ds_is_string(type_of(v))) return 498;
    *out = ds_get_num(ds_current, v, static_cast<uint32_t>(obs));
    return 0;
}

int32_t slot_vdata_raw(int32_t pos, int32_t obs, double* out)
{
    *out = ds_get_num(ds_current, var_at(pos), static_cast<uint32_t>(obs));
    return 0;
}

// What a string slot passes: 244 bytes to interfaces 1 and 2, a whole
// str# (2045) to interface 3.
inline size_t string_room() { return declared_major >= 3 ? static_cast<size_t>(ST_STR_MAX) : SHORT_STR; }

int32_t slot_sstore(int32_t pos, int32_t obs, const char* text)
{
    // Unchecked by contract, but a position outside the varlist has no
    // variable to write to.
    const uint32_t v = checked_var(pos, obs);
    if (!v || !text) return 0;
    // A strL holds the whole text: there is no width to cut it to.
    if (ds_is_strl(type_of(v))) {
        const int64_t len = static_cast<int64_t>(strlen(text));
        if (int status = ds_set_str_bytes(ds_current, v, static_cast<uint32_t>(obs), STRL_TEXT, len + 1, text))
            return err_dsa_rc(status);
        return 0;
    }
    char cut[ST_STR_MAX + 1];
    str_lcopy(cut, text, string_room() + 1);
    ds_set_str(ds_current, v, static_cast<uint32_t>(obs), cut);
    return 0;
}

int32_t slot_sdata(int32_t pos, int32_t obs, char* dst)
{
    if (!dst) return 0;
    dst[0] = 0;
    const uint32_t v = checked_var(pos, obs);
    if (!v) return 0;
    char cell[ST_STR_MAX + 1];
    ds_get_str(ds_current, v, static_cast<uint32_t>(obs), cell);
    str_lcopy(dst, cell, string_room() + 1);
    return 0;
}

int32_t slot_if_true(int32_t obs) { return plugin_line_if_true(obs); }
int32_t slot_in_first() { return plugin_call_line.has_in ? plugin_call_line.in_first : 1; }
int32_t slot_in_last() { return plugin_call_line.has_in ? plugin_call_line.in_last : static_cast<int32_t>(ds_N); }

// ---- Long strings ---------------------------------------------------------------------------

// A copy of the cell at (pos, obs), released when it goes; null when the
// position is out of range.
struct cell_copy {
    strl_gso* value = nullptr;
    cell_copy(int32_t pos, int32_t obs)
    {
        const uint32_t v = checked_var(pos, obs);
        if (!v) return;
        int err = 0;
        value = ds_get_str_gso(ds_current, v, static_cast<uint32_t>(obs), &err);
        if (err) release();
    }
    ~cell_copy() { release(); }
    void release()
    {
        if (value) strl_gso_release(value);
        value = nullptr;
    }
    cell_copy(const cell_copy&) = delete;
    cell_copy& operator=(const cell_copy&) = delete;
};

int32_t slot_is_binary(int32_t pos, int32_t obs)
{
    cell_copy c(pos, obs);
    return c.value && c.value->type == STRL_BINARY ? 1 : 0;
}

int32_t slot_strl_len(int32_t pos, int32_t obs)
{
    cell_copy c(pos, obs);
    if (!c.value) return 0;
    int64_t n = 0;
    strl_gso_text(c.value, &n);
    return n > INT32_MAX ? INT32_MAX : static_cast<int32_t>(n);
}

int32_t slot_strl_read(int32_t pos, int32_t obs, char* dst, int32_t len)
{
    if (!dst || len < 1) return -1;
    cell_copy c(pos, obs);
    if (!c.value) {
        dst[0] = 0;
        return -1;
    }
    int64_t bytes = 0;
    const char* p = strl_gso_text(c.value, &bytes);
    const bool text = c.value->type != STRL_BINARY;
    // A text counts its NUL, binary bytes only themselves.
    const int64_t n = bytes + (text ? 1 : 0);
    const int64_t copied = n < len ? n : len;
    if (text) {
        const int64_t body = copied - 1;
        if (body > 0) memcpy(dst, p, static_cast<size_t>(body));
        dst[body] = 0;
        return static_cast<int32_t>(body);
    }
    if (copied > 0) memcpy(dst, p, static_cast<size_t>(copied));
    return static_cast<int32_t>(copied);
}

}  // namespace plugin_slots_impl

void plugin_slots_fill(int16_t major, int16_t minor)
{
    using namespace plugin_slots_impl;
    plugin_api& t = plugin_table;
    declared_major = major;
    t.display = slot_display;
    t.display_text = slot_display_text;
    t.flush = slot_flush;
    t.set_level = slot_set_level;
    t.read_line = slot_read_line;
    t.poll = slot_poll;
    t.poll_now = slot_poll_now;
    t.format = slot_format;
    t.format_vlab = slot_format_vlab;
    t.next_token = slot_next_token;
    t.macro_save = slot_macro_save;
    t.macro_use = slot_macro_use;
    t.scalar_use = slot_scalar_use;
    t.scalar_save_ref = slot_scalar_save_ref;
    t.matrix_store = slot_matrix_store;
    t.matrix_load = slot_matrix_load;
    t.matrix_info = slot_matrix_info;
    t.matrix_el0 = slot_matrix_el0;
    t.matsize = set_matsize;
    t.matsize_unused = 0;
    t.data_raw = slot_data_raw;
    t.data = slot_data;
    t.nobs = slot_nobs;
    t.nvar = slot_nvar;
    t.missing = MV_SYS;
    t.is_missing = slot_is_missing;
    t.var_index = slot_var_index;
    t.is_string = slot_is_string;
    t.abbrev = slot_abbrev;
    t.break_flag = &break_flag;
    t.round = slot_round;
    t.sqrt = slot_sqrt;
    t.pow = slot_pow;
    t.log = slot_log;
    t.exp = slot_exp;
    t.uniform = slot_uniform;
    t.store_raw = slot_store_raw;
    t.store = slot_store;
    t.sstore = slot_sstore;
    t.if_true = slot_if_true;
    t.in_first = slot_in_first;
    t.in_last = slot_in_last;
    t.nvars = slot_nvars;
    t.display_error = slot_display_error;
    t.matrix_el = slot_matrix_el;
    t.matrix_store_el = slot_matrix_store_el;
    t.matrix_el_raw = slot_matrix_el_raw;
    t.matrix_store_el_raw = slot_matrix_store_el_raw;
    t.vdata = slot_vdata;
    t.vdata_raw = slot_vdata_raw;
    t.matrix_cols = slot_matrix_cols;
    t.matrix_rows = slot_matrix_rows;
    t.scalar_save = slot_scalar_save;
    t.sdata = slot_sdata;
    t.major = major;
    t.minor = minor;
    t.version_unused = 0;
    t.is_strl = slot_is_strl;
    t.is_binary = slot_is_binary;
    t.strl_len = slot_strl_len;
    t.strl_read = slot_strl_read;
}

int32_t plugin_invoke(const plugin_rec& rec, int kind, int32_t argc, char** argv)
{
    using namespace plugin_slots_impl;
    if (rec.iface_major < 1 || rec.iface_major > PLUGIN_IFACE_MAJOR)
        return plugin_version_error(rec.iface_major, rec.iface_minor);
    plugin_slots_fill(rec.iface_major, rec.iface_minor);
    const std::string symbol = kind == PLUGIN_ARGS ? "orvel_call"
                               : kind == PLUGIN_MAIN ? "orvel_entry"
                                                     : plugin_line_token(delims_mode2);
    if (!rec.lib) return 9999;
    // The plug-in starts at the ordinary text level; whatever level it
    // leaves is not the caller's.
    out_level_scope level(OUT_TEXT);
    out_sync_class();
    void* f = symbol.empty() ? nullptr : plugin_sym(rec.lib, symbol.c_str());
    if (!f) return 9998;
    if (kind == PLUGIN_ARGS) return reinterpret_cast<int32_t (*)(int32_t, char**)>(f)(argc, argv);
    return reinterpret_cast<int32_t (*)()>(f)();
}
