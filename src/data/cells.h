// Cell access and structure changes of a dataset.
//
// Variables and observations are numbered from 1 (observation 0 is the
// scratch record). The accessors do not check their arguments: callers pass
// valid numbers. ds_get_num and ds_set_num are the hottest code of the
// store, so the address computation and the numeric accessors are inline:
// two lookups in the observation map, one multiplication, the offset.
#pragma once
#include <cstdint>
#include <cstring>

#include "data/dataset.h"

struct strl_gso;
struct syn_block;

// Records and cells.
inline char* ds_record_ptr(const dsadf* ds, uint32_t o)
{
    const uint16_t s = ds->fsa.fsa[o >> DS_FSA_SHIFT][o & (DS_FSA_CHUNK - 1)];
    return reinterpret_cast<char*>(ds->obs.segtab.base[s] + static_cast<uint64_t>(o) * ds->obs.width);
}
inline char* ds_cell_ptr(const dsadf* ds, uint32_t v, uint32_t o)
{
    return ds_record_ptr(ds, o) + ds->var.off.p[v - 1];
}

// Numeric cells.
// Doubles, the common case, go first: one well-predicted branch instead of
// the jump of the type switch.
inline double ds_get_num(const dsadf* ds, uint32_t v, uint32_t o)
{
    const uint16_t t = ds->var.typ.p[v - 1];
    const char* cell = ds_cell_ptr(ds, v, o);
    if (t == ST_DOUBLE) return ds_detail::load<double>(cell);
    return ds_cell_decode_num(t, cell);
}
inline double ds_set_num(dsadf* ds, uint32_t v, uint32_t o, double x)
{
    const uint16_t t = ds->var.typ.p[v - 1];
    char* cell = ds_cell_ptr(ds, v, o);
    if (t == ST_DOUBLE)
        ds_detail::store_double(cell, x);
    else
        ds_cell_encode_num(t, x, cell);
    return x;
}
inline int32_t ds_get_long_raw(const dsadf* ds, uint32_t v, uint32_t o)
{
    return ds_detail::load<int32_t>(ds_cell_ptr(ds, v, o));
}
inline void ds_put_long_raw(dsadf* ds, uint32_t v, uint32_t o, int32_t x) { ds_detail::store(ds_cell_ptr(ds, v, o), x); }
inline uint8_t ds_get_byte_raw(const dsadf* ds, uint32_t v, uint32_t o)
{
    return static_cast<uint8_t>(*ds_cell_ptr(ds, v, o));
}
inline void ds_put_byte_raw(dsadf* ds, uint32_t v, uint32_t o, uint8_t x) { *ds_cell_ptr(ds, v, o) = static_cast<char>(x); }

// String cells.
char* ds_get_str(const dsadf* ds, uint32_t v, uint32_t o, char* dst);
char* ds_get_str_n(const dsadf* ds, uint32_t v, uint32_t o, char* dst, int64_t max);
void ds_set_str(dsadf* ds, uint32_t v, uint32_t o, const char* text);
void ds_put_str(dsadf* ds, uint32_t v, uint32_t o, const char* text);
int32_t ds_set_str_bytes(dsadf* ds, uint32_t v, uint32_t o, int type, int64_t len, const char* bytes);
int ds_put_str_gso(dsadf* ds, uint32_t v, uint32_t o, const strl_gso* value);
int32_t ds_set_str_gso(dsadf* ds, uint32_t v, uint32_t o, strl_gso* value);
strl_gso* ds_get_str_gso(const dsadf* ds, uint32_t v, uint32_t o, int* err);
strl_gso* ds_get_str_gso0(const dsadf* ds, uint32_t v, uint32_t o, int* err);
strl_gso* ds_get_strl_gso(const dsadf* ds, uint32_t v, uint32_t o, int* err);
strl_gso* ds_get_str_head(const dsadf* ds, uint32_t v, uint32_t o, int64_t len, int* err);
strl_gso* ds_get_str_n_gso(const dsadf* ds, uint32_t v, uint32_t o, int64_t len, int* err);
struct dsablobdf* ds_strl_blob(const dsadf* ds, uint32_t v, uint32_t o);
void ds_get_strl(const dsadf* ds, uint32_t v, uint32_t o, struct dsablobdf** blob, strl_gso** value);
// The contents of a strL cell and their number of bytes, without copying
// (strl_gso_text of its value; an empty cell gives "" and 0).
const char* ds_strl_text(const dsadf* ds, uint32_t v, uint32_t o, int64_t* len);
void ds_get_strl_raw(const dsadf* ds, uint32_t v, uint32_t o, struct dsablobdf** blob, strl_gso** value);
void ds_set_strl_blob(dsadf* ds, uint32_t v, uint32_t o, struct dsablobdf* blob);
int ds_set_strl_gso(dsadf* ds, uint32_t v, uint32_t o, strl_gso* value);
int ds_set_strl_gso_vo(dsadf* ds, uint32_t v, uint32_t o, strl_gso* value);
int ds_set_strl_copy(dsadf* ds, uint32_t v, uint32_t o, const strl_gso* value);
int32_t ds_set_strl_bytes(dsadf* ds, uint32_t v, uint32_t o, int type, int64_t len, const char* bytes);
int ds_strl_copy(dsadf* ds, uint32_t v, uint32_t o, uint32_t src_v, uint32_t src_o);
int ds_strl_copy_vo(dsadf* ds, uint32_t v, uint32_t o, uint32_t src_v, uint32_t src_o);
// The 8 raw bytes of a file-reference cell (0 / untouched for other types).
uint64_t ds_get_vo_raw(const dsadf* ds, uint32_t v, uint32_t o);
void ds_put_vo_raw(dsadf* ds, uint32_t v, uint32_t o, uint64_t raw);

// Records and other access.
void ds_swap_records(dsadf* ds, uint32_t a, uint32_t b);
void ds_copy_record(dsadf* ds, uint32_t to, uint32_t from);
void ds_put_record(dsadf* ds, const char* bytes, uint32_t o, int64_t len);
inline uint64_t ds_get_lrec(const dsadf* ds) { return ds->obs.lrec; }

// The record layout, for the few loops that walk records themselves (the
// block evaluator, block copies, file readers and writers): nothing else
// reads the store's tables. A cell of variable v lies ds_var_offset bytes
// into its record; consecutive records of one segment lie
// ds_record_stride bytes apart.
inline int32_t ds_var_offset(const dsadf* ds, uint32_t v) { return ds->var.off.p[v - 1]; }
inline uint16_t ds_var_type(const dsadf* ds, uint32_t v) { return ds->var.typ.p[v - 1]; }
inline uint64_t ds_record_stride(const dsadf* ds) { return ds->obs.width; }
// The record of observation first when the n observations from first lie
// in one segment, else null. Segments hold consecutive records (the
// observation map is ordered), so the block's ends tell; within one,
// observation first + i has its record ds_record_stride x i bytes further
// on, and a loop over the block's cells needs no look-up per observation.
inline char* ds_record_run(const dsadf* ds, uint32_t first, int32_t n)
{
    const uint32_t last = first + static_cast<uint32_t>(n) - 1;
    uint16_t* const* const map = ds->fsa.fsa;
    if (map[first >> DS_FSA_SHIFT][first & (DS_FSA_CHUNK - 1)] != map[last >> DS_FSA_SHIFT][last & (DS_FSA_CHUNK - 1)])
        return nullptr;
    return ds_record_ptr(ds, first);
}
// How many of the records o .. last lie in o's segment (at least 1): a
// loop that moves whole runs of records (a file reader or writer) moves
// this many at ds_record_stride apart, then asks again. The observation
// map is ordered, so the run's end is found by halving.
inline uint32_t ds_record_run_length(const dsadf* ds, uint32_t o, uint32_t last)
{
    uint16_t* const* const map = ds->fsa.fsa;
    const auto seg = [map](uint32_t r) { return map[r >> DS_FSA_SHIFT][r & (DS_FSA_CHUNK - 1)]; };
    const uint16_t s = seg(o);
    uint32_t lo = o, hi = last;  // seg(lo) == s; the run ends in lo .. hi
    while (lo < hi) {
        const uint32_t mid = lo + (hi - lo + 1) / 2;
        if (seg(mid) == s)
            lo = mid;
        else
            hi = mid - 1;
    }
    return lo - o + 1;
}
// Changes the storage code of variable v without touching its cells, for
// the file readers: only between codes of one width (a strL and a strL
// that still holds a file reference; a single-missing type of an old
// release and its ordinary twin, once the cells are recoded). The count
// of strL variables follows the change.
inline void ds_var_set_code(dsadf* ds, uint32_t v, uint16_t code)
{
    uint16_t& t = ds->var.typ.p[v - 1];
    if (t == ST_STRL && code != ST_STRL && ds->var.nstrl) --ds->var.nstrl;
    if (t != ST_STRL && code == ST_STRL) ++ds->var.nstrl;
    t = code;
}
int64_t ds_strl_maxlen(const dsadf* ds, const syn_block* touse, uint32_t v, int64_t stop_at);
int64_t ds_strl_mem_estimate(dsadf* ds, uint32_t v);

// Structure changes.
int32_t ds_add_var(dsadf* ds, uint16_t type, const char* name, const char* format);
int32_t ds_add_obs(dsadf* ds, int64_t n, int fill);
void ds_trunc_obs(dsadf* ds, uint32_t n);
void ds_trunc_obs_keep(dsadf* ds, uint32_t n);
void ds_trunc_obs_raw(dsadf* ds, uint32_t n);
void ds_clear_obs(dsadf* ds);
void ds_trunc_vars(dsadf* ds, uint32_t k, int clear);
void ds_trunc_vars_keep(dsadf* ds, uint32_t k);
uint8_t* ds_drop_open(dsadf* ds, uint8_t value);
int32_t ds_drop_flagged(dsadf* ds, uint8_t* mask, int clear);
void ds_drop_close(dsadf* ds, uint8_t* mask);
int32_t ds_drop_var(dsadf* ds, uint32_t v, int clear);
// The last variable, a converted copy of v, takes v's place: v is dropped
// and the copy moved to its number. For the layers above it is the same
// variable (no vars_dropped or var_moved notice). 0, or ds_drop_var's code
// with nothing changed.
int32_t ds_replace_var(dsadf* ds, uint32_t v);
void ds_drop_marked_obs(dsadf* ds, uint32_t marker_v);
// Variable from goes to position to, the ones between close up; the sort
// list follows, the varlist of a parsed command too when renumber is set,
// and the layers above hear of it (var_moved) when ds is the current one.
void ds_move_var(dsadf* ds, uint32_t from, uint32_t to, syn_block* varlist, int renumber);
void ds_recompute_offsets(dsadf* ds);
// While a hold lives the layers above hear nothing of the variables that
// come and go (a load building its data in a fresh dataset made current
// for it: what they know of stands in the dataset set aside).
struct ds_notice_hold {
    ds_notice_hold();
    ~ds_notice_hold();
    ds_notice_hold(const ds_notice_hold&) = delete;
    ds_notice_hold& operator=(const ds_notice_hold&) = delete;
};
// ds, the current dataset object, now holds other data than before (a
// load swapped into it): the layers above hear of every variable it held
// as gone (vars_dropped).
void ds_note_vars_replaced(dsadf* ds);
// The layers above hear of a copy kept of the current dataset's variables
// (vars_copy, what a ds_copy_notice): taken, come back, or forgotten.
void ds_note_vars_copy(int64_t key, int what);
void ds_note_var_change(uint32_t v);
void ds_note_new_vars(uint32_t n);

// A working variable beyond the variable limit (the marker of the
// drop-observations command): K_max is raised by one while it exists.
struct ds_workvar {
    uint32_t old_K_max;
    uint32_t v;
};
ds_workvar* ds_workvar_open(dsadf* ds, uint16_t type);
void ds_workvar_close(dsadf* ds, ds_workvar* handle);

// Variable lookup on the current dataset for the matrix language: the
// variable's number, or -111.
int32_t ds_var_lookup(const char* name, int abbrev_ok, int report);

// Change counters that tell the interface what changed.
extern int32_t ds_change_count, ds_obs_change_count, ds_change_events, ds_varlabel_change_count,
    vl_change_count, fmt_change_count, ds_sort_change_count, ds_char_change_count, ds_snapshot_change_count,
    ds_varname_change_count;
extern uint8_t ds_order_changed, ds_editor_reload;
// Raised when the dataset was written to its file; the interface clears it
// with the other two flags once it has taken note.
extern uint8_t ds_dataset_saved;

// What the interface reads after each command: the ten counters in the
// order data changed since saved, observations, values, variable labels,
// value labels, formats and types, sort order, notes, snapshots, variable
// names; and the flags new dataset, variable list changed, dataset saved.
struct ds_change_state {
    int32_t counters[10];
    uint8_t new_dataset, var_list_changed, saved;
};
ds_change_state ds_change_state_get();
void ds_change_flags_clear();
extern uint32_t ds_K_known;
