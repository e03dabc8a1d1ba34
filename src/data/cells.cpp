/*
 * Reads and writes the cells of a dataset held as packed records, one per observation, and adds,
 * drops and moves its variables and observations. Variables and observations count from 1, while
 * the variable tables are indexed from 0. Record 0 is scratch space that obs.N_ includes, so 10
 * observations give N_ = 11, and N_ may also be 0. A strL cell holds a pointer to a holder, so
 * dropping cells normally means releasing holders before the counts or bytes change. Structure
 * changes then bring offsets, sort list and mirrors into line and may tell listeners through
 * ds_upcalls.
 */
#include "data/cells.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/errors.h"
#include "core/memory.h"
#include "core/settings.h"
#include "core/temp_names.h"
#include "data/chars.h"
#include "data/hooks.h"
#include "data/segments.h"
#include "data/strl.h"

int32_t ds_change_count = 0, ds_obs_change_count = 0, ds_change_events = 0, ds_varlabel_change_count = 0,
        vl_change_count = 0, fmt_change_count = 0, ds_sort_change_count = 0, ds_char_change_count = 0,
        ds_snapshot_change_count = 0, ds_varname_change_count = 0;
uint8_t ds_order_changed = 0, ds_editor_reload = 0;
uint8_t ds_dataset_saved = 0;

ds_change_state ds_change_state_get()
{
    // The values are matched to the members by position, so this order has to follow the
    // declaration of ds_change_state.
    return {{ds_change_count, ds_obs_change_count, ds_change_events, ds_varlabel_change_count, vl_change_count,
             fmt_change_count, ds_sort_change_count, ds_char_change_count, ds_snapshot_change_count,
             ds_varname_change_count},
            ds_editor_reload,
            ds_order_changed,
            ds_dataset_saved};
}

// Resets the three flags only; the counters run on, so a reader has to compare them with an
// earlier snapshot.
void ds_change_flags_clear() { ds_editor_reload = ds_order_changed = ds_dataset_saved = 0; }
// How many variables ds_note_new_vars has already gone through; it starts after this number on its
// next call.
uint32_t ds_K_known = 0;

namespace {

// Above 0 while a variable is being replaced by its copy (the drop and the
// move on the way leave every variable where it was) and while a load
// builds new data.
int notices_held = 0;

// With gone NULL, the variables numbered above keep have been dropped; with a mask, the nonzero
// entries among the first keep variables have been. Datasets other than the current one send no
// notice.
void notice_dropped(dsadf* ds, const uint8_t* gone, uint32_t keep)
{
    if (ds == ds_current && !notices_held && ds_upcalls.vars_dropped) ds_upcalls.vars_dropped(gone, keep);
}

void notice_moved(dsadf* ds, uint32_t from, uint32_t to)
{
    if (ds == ds_current && !notices_held && ds_upcalls.var_moved) ds_upcalls.var_moved(from, to);
}

// Variables handled at once when long strings are released.
constexpr int RELEASE_GROUP = 100;

// Turns the 1-based variable number into a table index; v = 0 would read before the table.
uint16_t type_of(const dsadf* ds, uint32_t v) { return ds->var.typ.p[v - 1]; }
bool is_strl(uint16_t t) { return t == ST_STRL; }

// Cells are packed with no padding, so the pointer may lie at an unaligned address. It is copied
// out bytewise rather than read through a cast.
dsablobdf* holder_at(const char* cell)
{
    dsablobdf* h;
    memcpy(&h, cell, sizeof h);
    return h;
}
void set_holder_at(char* cell, dsablobdf* h) { memcpy(cell, &h, sizeof h); }

dsablobdf* holder(const dsadf* ds, uint32_t v, uint32_t o) { return holder_at(ds_cell_ptr(ds, v, o)); }

// Address of entry v in a table of fixed-size texts. The product is taken in 64 bits so that many
// variables times a large entry size can't overflow. The format and label tables use it too.
char* name_slot(const dsa_str_tabdf& t, uint32_t v) { return t.p + static_cast<int64_t>(v - 1) * t.elsize; }

// Cuts the text to room - 1 bytes and always ends it with a zero, so room has to be at least 1. A
// NULL source is stored as empty text.
void copy_text(char* dst, const char* src, size_t room)
{
    if (!src) src = "";
    size_t n = strnlen(src, room - 1);
    memcpy(dst, src, n);
    dst[n] = 0;
}

// Keeps the first error: a nonzero *err is not overwritten, so callers set it to 0 before a series
// of reads and can test it once at the end.
void note_err(int* err, int status)
{
    if (err && *err == 0) *err = status;
}

// A pooled short string holding n bytes of text (n at most 2045).
strl_gso* pooled(const char* text, int64_t n, int* err)
{
    // Byte 0 of the block is left as the pool delivered it; the text starts at byte 1 and a zero
    // is put after it. When no block is to be had, the caller still gets a usable value,
    // strl_empty, and only err tells the failure.
    char* block = strl_pool_get();
    if (!block) {
        note_err(err, 1);
        return strl_empty;
    }
    if (n > 0) memcpy(block + 1, text, static_cast<size_t>(n));
    block[1 + n] = 0;
    return reinterpret_cast<strl_gso*>(block);
}

// A pooled copy of at most max bytes of a str# cell.
strl_gso* pooled_str_cell(const dsadf* ds, uint32_t v, uint32_t o, int64_t max, int* err)
{
    const uint16_t t = type_of(ds, v);
    const char* cell = ds_cell_ptr(ds, v, o);
    // A text that fills its cell has no ending zero, so the search is bounded by the type, which
    // for str# is also the width. A negative max means no limit.
    int64_t n = static_cast<int64_t>(strnlen(cell, t));
    if (max >= 0 && n > max) n = max;
    return pooled(cell, n, err);
}

// A typed copy of a value that the store may own (NULL for "").
strl_gso* copy_typed(const strl_gso* g)
{
    if (!g || strl_is_status(g)) return nullptr;
    if (g->type == STRL_POOLED) {
        // Pooled text has no stored length, so it is measured. The ending zero counts as part of
        // the value: "abc" is stored with length 4.
        const char* t = reinterpret_cast<const char*>(g) + 1;
        return strl_gso_raw(STRL_TEXT, static_cast<int64_t>(strlen(t)) + 1, t);
    }
    return strl_gso_raw(g->type, g->storlen, strl_gso_bytes(g));
}

// Stores a value into a strL (or file-reference) cell; a pooled short
// string becomes a text value first. Ownership passes.
int store_strl(dsadf* ds, uint32_t v, uint32_t o, strl_gso* value)
{
    // The store takes typed values only, so the pooled block is copied and then given back. The
    // caller must not use value after this call, whatever the result.
    if (value && !strl_is_status(value) && value->type == STRL_POOLED) {
        strl_gso* typed = copy_typed(value);
        strl_gso_release(value);
        value = typed;
    }
    return strl_cell_set_vo(ds, v, o, value);
}

// Releases the long strings of the listed variables in observations a to b
// (only those whose marker byte is not 0 when marker is given), optionally
// setting the cells to NULL.
void release_cells(dsadf* ds, const uint32_t* vars, int n, uint32_t a, uint32_t b, uint32_t marker, bool set_null)
{
    // Both ends a and b are included. Marker 0 stands for no marker, which works because variables
    // count from 1.
    if (n == 0) return;
    for (uint32_t o = a; o <= b; ++o) {
        if (marker && *ds_cell_ptr(ds, marker, o) == 0) continue;
        for (int i = 0; i < n; ++i) {
            char* cell = ds_cell_ptr(ds, vars[i], o);
            if (dsablobdf* h = holder_at(cell)) {
                strl_blob_free(h);
                // Needed when the record outlives the release; otherwise the cell would keep
                // pointing at a freed holder. Callers that cut the cells away at once pass false.
                if (set_null) set_holder_at(cell, nullptr);
            }
        }
    }
}

// Releases the long strings of the strL variables selected by pick in
// every observation (or the marked ones), in groups of variables; returns
// how many strL variables were selected.
template <class Pick>
uint32_t release_strl_vars(dsadf* ds, Pick pick, uint32_t marker, bool set_null)
{
    // A fixed array on the stack avoids an allocation while data is being dropped. Records are
    // walked once per group: 250 strL variables take three passes, of 100, 100 and 50.
    uint32_t vars[RELEASE_GROUP];
    int n = 0;
    uint32_t count = 0;
    const uint32_t last_obs = ds->obs.N_ ? ds->obs.N_ - 1 : 0;
    for (uint32_t v = 1; v <= ds->var.K; ++v) {
        if (!is_strl(type_of(ds, v)) || !pick(v)) continue;
        // Counted even when there are no observations, because callers take this number off
        // var.nstrl.
        ++count;
        vars[n++] = v;
        if (n == RELEASE_GROUP) {
            if (last_obs) release_cells(ds, vars, n, 1, last_obs, marker, set_null);
            n = 0;
        }
    }
    if (last_obs) release_cells(ds, vars, n, 1, last_obs, marker, set_null);
    return count;
}

// Releases the long strings of every strL variable in observations a to b.
void release_obs(dsadf* ds, uint32_t a, uint32_t b)
{
    uint32_t vars[RELEASE_GROUP];
    int n = 0;
    for (uint32_t v = 1; v <= ds->var.K; ++v) {
        if (!is_strl(type_of(ds, v))) continue;
        vars[n++] = v;
        if (n == RELEASE_GROUP) {
            // Records a to b are about to be cut off, so their cells need not be set to NULL.
            release_cells(ds, vars, n, a, b, 0, false);
            n = 0;
        }
    }
    release_cells(ds, vars, n, a, b, 0, false);
}

void clear_blob_list(dsadf* ds)
{
    if (ds->blobs) strl_list_clear(ds->blobs);
}

// Brings the map down to the records that remain: no memory is needed.
void map_after_shrink(dsadf* ds)
{
    if (ds_fsa_update(ds)) ds_fatal_track(ds, 3);
}

// The sort list ends at its first entry beyond k.
void sort_cut_beyond(dsadf* ds, uint32_t k)
{
    int16_t* srt = ds->var.srt.p;
    // The list is ended by a 0. Entries after the cut go too, even if their variables stay, since
    // a later key orders only within ties of the earlier ones: 2, 5, 1 with k = 3 becomes just 2.
    for (int i = 0; srt[i]; ++i) {
        if (static_cast<uint32_t>(srt[i]) > k) {
            srt[i] = 0;
            break;
        }
    }
}

// Builds an empty observation in record 0: system missing for numbers, zero bytes for strings,
// which gives strL cells a NULL holder. ds_swap_records uses the same record as scratch, so the
// template has to be built anew before each use.
void set_template(dsadf* ds)
{
    char* rec = ds_record_ptr(ds, 0);
    for (uint32_t v = 1; v <= ds->var.K; ++v) {
        const uint16_t t = type_of(ds, v);
        char* cell = rec + ds->var.off.p[v - 1];
        if (ds_is_numeric(t))
            ds_cell_encode_num(t, MV_SYS, cell);
        else
            memset(cell, 0, static_cast<size_t>(ds_type_width(t)));
    }
}

int32_t trunc_vars(dsadf* ds, uint32_t k, int clear, bool downsize)
{
    dsavarinfodf& vi = ds->var;
    // Comes before the early return, so that asking for no variables clears the list of long
    // strings even if K is already 0.
    if (k == 0) {
        clear_blob_list(ds);
        vi.nstrl = 0;
    }
    if (k >= vi.K) return 0;
    // Runs while K and the name table still describe the variables that go, since the names are
    // what the call needs.
    if (clear) {
        if (k > 0)
            for (uint32_t v = k + 1; v <= vi.K; ++v) dm_char_drop_all(name_slot(vi.nam, v));
        else
            dm_char_drop_all(nullptr);
    }
    // A sort list naming a variable that is gone would claim an order for
    // whatever variable takes its number next: cut it with or without clear.
    if (k > 0)
        sort_cut_beyond(ds, k);
    else
        vi.srt.p[0] = 0;
    if (k > 0) {
        // K may be lowered only after this, because the release walks variables 1 to K. The min
        // keeps the unsigned count from wrapping below 0.
        const uint32_t gone = release_strl_vars(ds, [k](uint32_t v) { return v > k; }, 0, false);
        vi.nstrl -= std::min(vi.nstrl, gone);
        vi.K = k;
        // Variables are laid out in order, so the record now ends where the last kept one ends:
        // offset 12 and width 2 give a length of 14.
        ds->obs.lrec = static_cast<uint64_t>(vi.off.p[k - 1]) + ds_type_width(vi.typ.p[k - 1]);
    } else {
        vi.K = 0;
        ds->obs.lrec = 0;
    }
    ds_mirrors_refresh(ds);
    notice_dropped(ds, nullptr, k);
    return downsize ? ds_downsize(ds) : 0;
}

void trunc_obs(dsadf* ds, uint32_t n, bool downsize)
{
    dsaobsdf& o = ds->obs;
    if (n == 0) {
        clear_blob_list(ds);
        // Not even record 0 is counted any more; ds_add_obs adds it back when it finds N_ at 0.
        o.N_ = 0;
    } else {
        // Nothing lies beyond n, so there is nothing to cut. With N_ = 11 and n = 4, observations
        // 5 to 10 are released and N_ becomes 5. The sum is taken in 64 bits so that the largest n
        // can't wrap to 0.
        if (static_cast<uint64_t>(n) + 1 >= o.N_) return;
        release_obs(ds, n + 1, o.N_ - 1);
        o.N_ = n + 1;
    }
    map_after_shrink(ds);
    ds_mirrors_refresh(ds);
    if (downsize) ds_downsize(ds);
}

}  // namespace

// ---- String cells -------------------------------------------------------------------

char* ds_get_str(const dsadf* ds, uint32_t v, uint32_t o, char* dst)
{
    const uint16_t t = type_of(ds, v);
    if (ds_is_str(t)) {
        memcpy(dst, ds_cell_ptr(ds, v, o), t);
        // A full cell carries no ending zero of its own, so one is put after the widest possible
        // text.
        dst[t] = 0;
    } else if (is_strl(t)) {
        const dsablobdf* h = holder(ds, v, o);
        strl_gso_cstr(dst, h ? strl_igso_gso(h->igso) : nullptr, ST_STR_MAX + 1);
    } else {
        dst[0] = 0;
    }
    return dst;
}

// As ds_get_str, but with at most max bytes of text, so dst needs max + 1 bytes; a negative max
// counts as 0.
char* ds_get_str_n(const dsadf* ds, uint32_t v, uint32_t o, char* dst, int64_t max)
{
    if (max < 0) max = 0;
    const uint16_t t = type_of(ds, v);
    if (ds_is_str(t)) {
        const int64_t n = std::min<int64_t>(max, t);
        memcpy(dst, ds_cell_ptr(ds, v, o), static_cast<size_t>(n));
        dst[n] = 0;
    } else if (is_strl(t)) {
        const dsablobdf* h = holder(ds, v, o);
        strl_gso_cstr(dst, h ? strl_igso_gso(h->igso) : nullptr, std::min<int64_t>(max, ST_STR_MAX) + 1);
    } else {
        dst[0] = 0;
    }
    return dst;
}

void ds_put_str(dsadf* ds, uint32_t v, uint32_t o, const char* text)
{
    const uint16_t t = type_of(ds, v);
    if (!ds_is_str(t)) return;
    // The ending zero is copied only if it fits. In a str5 cell, "abc" writes 4 bytes and leaves
    // the fifth as it was, while "abcdefg" writes 5 bytes and no zero.
    const size_t n = std::min<size_t>(t, strnlen(text, t) + 1);
    memcpy(ds_cell_ptr(ds, v, o), text, n);
}

void ds_set_str(dsadf* ds, uint32_t v, uint32_t o, const char* text) { ds_put_str(ds, v, o, text); }

// Fits a typed value to whichever string type the variable has. A strL keeps type and length; a
// str# cell takes the bytes up to the first zero. For STRL_TEXT going to a str# cell, len is not
// looked at, so bytes must end in a zero or fill the cell.
int32_t ds_set_str_bytes(dsadf* ds, uint32_t v, uint32_t o, int type, int64_t len, const char* bytes)
{
    const uint16_t t = type_of(ds, v);
    if (is_strl(t)) return ds_set_strl_bytes(ds, v, o, type, len, bytes);
    if (type == STRL_TEXT) {
        ds_put_str(ds, v, o, bytes);
        return 0;
    }
    char text[ST_STR_MAX + 1];
    if (len <= 0) {
        text[0] = 0;
    } else if (memchr(bytes, 0, static_cast<size_t>(len))) {
        // A zero within len ends the text, so the bytes can be used directly. Without one, they
        // are copied below and given a zero, because ds_put_str would otherwise read past len.
        ds_put_str(ds, v, o, bytes);
        return 0;
    } else {
        const int64_t n = std::min<int64_t>(len, ST_STR_MAX);
        memcpy(text, bytes, static_cast<size_t>(n));
        text[n] = 0;
    }
    ds_put_str(ds, v, o, text);
    return 0;
}

// The value stays the caller's: a str# cell gets its bytes, a strL cell gets a copy.
// ds_set_str_gso is the form that takes the value over.
int ds_put_str_gso(dsadf* ds, uint32_t v, uint32_t o, const strl_gso* value)
{
    const uint16_t t = type_of(ds, v);
    if (ds_is_str(t)) {
        int64_t len = 0;
        const char* text = strl_gso_text(value, &len);
        const int64_t n = std::min<int64_t>(len, t);
        char* cell = ds_cell_ptr(ds, v, o);
        memcpy(cell, text, static_cast<size_t>(n));
        if (n < t) cell[n] = 0;
        return 0;
    }
    if (is_strl(t)) return ds_set_strl_copy(ds, v, o, value);
    return 0;
}

// Takes ownership in every case: a strL cell keeps the value, and for other types it is released
// here, also when the variable is numeric and nothing was stored.
int32_t ds_set_str_gso(dsadf* ds, uint32_t v, uint32_t o, strl_gso* value)
{
    const uint16_t t = type_of(ds, v);
    if (is_strl(t)) return ds_set_strl_gso(ds, v, o, value);
    if (ds_is_str(t)) ds_put_str_gso(ds, v, o, value);
    strl_gso_release(value);
    return 0;
}

strl_gso* ds_get_str_gso(const dsadf* ds, uint32_t v, uint32_t o, int* err)
{
    const uint16_t t = type_of(ds, v);
    if (ds_is_str(t)) return pooled_str_cell(ds, v, o, -1, err);
    if (is_strl(t)) return ds_get_strl_gso(ds, v, o, err);
    return pooled("", 0, err);
}

strl_gso* ds_get_str_gso0(const dsadf* ds, uint32_t v, uint32_t o, int* err)
{
    if (ds_is_str(type_of(ds, v))) return pooled_str_cell(ds, v, o, -1, err);
    return pooled("", 0, err);
}

// Gives a new copy that the caller owns, not the value in the cell. An empty cell and a failed
// copy both give strl_empty; only the failure sets err.
strl_gso* ds_get_strl_gso(const dsadf* ds, uint32_t v, uint32_t o, int* err)
{
    if (!is_strl(type_of(ds, v))) return pooled("", 0, err);
    const dsablobdf* h = holder(ds, v, o);
    const strl_gso* g = h ? strl_igso_gso(h->igso) : nullptr;
    if (!g || strl_is_status(g)) return strl_empty;
    strl_gso* copy = strl_gso_make(g->type, g->storlen, strl_gso_bytes(g));
    if (!copy || strl_is_status(copy)) {
        note_err(err, copy ? strl_status_of(copy) : 1);
        return strl_empty;
    }
    return copy;
}

// For a strL this lets strl_cell_head fetch just the front part instead of copying the whole value
// first. A negative len counts as 0.
strl_gso* ds_get_str_n_gso(const dsadf* ds, uint32_t v, uint32_t o, int64_t len, int* err)
{
    const uint16_t t = type_of(ds, v);
    if (ds_is_str(t)) return pooled_str_cell(ds, v, o, std::max<int64_t>(len, 0), err);
    if (!is_strl(t)) return pooled("", 0, err);
    strl_gso* value = nullptr;
    const int status = strl_cell_head(&value, holder(ds, v, o), std::max<int64_t>(len, 0));
    if (status || !value || strl_is_status(value)) {
        note_err(err, status ? status : 1);
        return strl_empty;
    }
    return value;
}

// The first len bytes of the cell: the byte substring from position 1.
strl_gso* ds_get_str_head(const dsadf* ds, uint32_t v, uint32_t o, int64_t len, int* err)
{
    return ds_get_str_n_gso(ds, v, o, len, err);
}

dsablobdf* ds_strl_blob(const dsadf* ds, uint32_t v, uint32_t o)
{
    return ds_is_strl(type_of(ds, v)) ? holder(ds, v, o) : nullptr;
}

// Lends out the value in the cell without copying, so it must not be released and lasts only as
// long as the cell keeps it. value is never NULL here; ds_get_strl_raw leaves it NULL for an empty
// cell.
void ds_get_strl(const dsadf* ds, uint32_t v, uint32_t o, dsablobdf** blob, strl_gso** value)
{
    *blob = ds_strl_blob(ds, v, o);
    strl_gso* g = *blob ? strl_igso_gso((*blob)->igso) : nullptr;
    *value = g ? g : strl_empty;
}

const char* ds_strl_text(const dsadf* ds, uint32_t v, uint32_t o, int64_t* len)
{
    dsablobdf* blob;
    strl_gso* value;
    ds_get_strl(ds, v, o, &blob, &value);
    return strl_gso_text(value, len);
}

void ds_get_strl_raw(const dsadf* ds, uint32_t v, uint32_t o, dsablobdf** blob, strl_gso** value)
{
    *blob = ds_strl_blob(ds, v, o);
    *value = *blob ? strl_igso_gso((*blob)->igso) : nullptr;
}

// Writes the pointer as it is. The holder that was in the cell is not released, so the caller has
// to have dealt with it.
void ds_set_strl_blob(dsadf* ds, uint32_t v, uint32_t o, dsablobdf* blob)
{
    if (ds_is_strl(type_of(ds, v))) set_holder_at(ds_cell_ptr(ds, v, o), blob);
}

int ds_set_strl_gso(dsadf* ds, uint32_t v, uint32_t o, strl_gso* value)
{
    // The value is released even when it can't be stored, so that ownership passes on every path.
    if (!is_strl(type_of(ds, v))) {
        strl_gso_release(value);
        return 0;
    }
    return store_strl(ds, v, o, value);
}

int ds_set_strl_gso_vo(dsadf* ds, uint32_t v, uint32_t o, strl_gso* value)
{
    if (type_of(ds, v) != ST_STRL_FILEREF) {
        strl_gso_release(value);
        return 0;
    }
    // This has to come before the store, so that the old bits are not taken for a pointer to a
    // holder.
    set_holder_at(ds_cell_ptr(ds, v, o), nullptr);  // a (v,o) reference, not a holder
    return store_strl(ds, v, o, value);
}

int ds_set_strl_copy(dsadf* ds, uint32_t v, uint32_t o, const strl_gso* value)
{
    if (!is_strl(type_of(ds, v))) return 0;
    return strl_cell_set_vo(ds, v, o, copy_typed(value));
}

// Statuses of the string store are turned into return codes here; the other setters for strL cells
// hand them back as they are.
int32_t ds_set_strl_bytes(dsadf* ds, uint32_t v, uint32_t o, int type, int64_t len, const char* bytes)
{
    strl_gso* value = strl_gso_from_bytes(type, len, bytes);
    if (strl_is_status(value)) return err_dsa_rc(strl_status_of(value));
    const int status = ds_set_strl_gso(ds, v, o, value);
    return status ? err_dsa_rc(status) : 0;
}

// Shares the source's string instead of copying its bytes. Status 6 means that one of the two
// variables has the wrong type, and the cell is then unchanged.
int ds_strl_copy(dsadf* ds, uint32_t v, uint32_t o, uint32_t src_v, uint32_t src_o)
{
    if (!is_strl(type_of(ds, v)) || !is_strl(type_of(ds, src_v))) return 6;
    return strl_cell_share_vo(ds, v, o, src_v, src_o);
}

int ds_strl_copy_vo(dsadf* ds, uint32_t v, uint32_t o, uint32_t src_v, uint32_t src_o)
{
    if (type_of(ds, v) != ST_STRL_FILEREF || !ds_is_strl(type_of(ds, src_v))) return 6;
    set_holder_at(ds_cell_ptr(ds, v, o), nullptr);
    return strl_cell_share_vo(ds, v, o, src_v, src_o);
}

// The 8 bytes of a file reference are passed through unchanged. A variable of another type reads
// as 0, and ds_put_vo_raw ignores it.
uint64_t ds_get_vo_raw(const dsadf* ds, uint32_t v, uint32_t o)
{
    if (type_of(ds, v) != ST_STRL_FILEREF) return 0;
    return ds_detail::load<uint64_t>(ds_cell_ptr(ds, v, o));
}

void ds_put_vo_raw(dsadf* ds, uint32_t v, uint32_t o, uint64_t raw)
{
    if (type_of(ds, v) == ST_STRL_FILEREF) ds_detail::store(ds_cell_ptr(ds, v, o), raw);
}

// ---- Records -------------------------------------------------------------------------

void ds_swap_records(dsadf* ds, uint32_t a, uint32_t b)
{
    if (a == b) return;
    const size_t n = ds->obs.lrec;
    char* scratch = ds_record_ptr(ds, 0);
    char* ra = ds_record_ptr(ds, a);
    char* rb = ds_record_ptr(ds, b);
    memcpy(scratch, ra, n);
    memcpy(ra, rb, n);
    memcpy(rb, scratch, n);
}

// A plain byte copy: strL cells in both records end up with the same pointer, and what the target
// pointed to before is not released.
void ds_copy_record(dsadf* ds, uint32_t to, uint32_t from)
{
    if (to != from) memcpy(ds_record_ptr(ds, to), ds_record_ptr(ds, from), ds->obs.lrec);
}

void ds_put_record(dsadf* ds, const char* bytes, uint32_t o, int64_t len)
{
    // A negative len means a whole record; otherwise only the first len bytes are replaced.
    const size_t n = len < 0 ? ds->obs.lrec : static_cast<size_t>(len);
    memcpy(ds_record_ptr(ds, o), bytes, n);
}

// Longest text in the observations that touse selects. A nonzero stop_at ends the search at the
// first length above it, so the result is then merely some length beyond the limit: lengths 3, 12,
// 40 with stop_at 10 give 12.
int64_t ds_strl_maxlen(const dsadf* ds, const syn_block* touse, uint32_t v, int64_t stop_at)
{
    int64_t best = 0;
    if (!is_strl(type_of(ds, v))) return 0;
    for (uint32_t o = 1; o < ds->obs.N_; ++o) {
        if (touse && ds_upcalls.touse && !ds_upcalls.touse(touse, o)) continue;
        const dsablobdf* h = holder(ds, v, o);
        if (!h || !h->igso) continue;
        const int64_t len = strl_textlen(h->igso->GSOtype, h->igso->GSOstorlen);
        if (len > best) {
            best = len;
            if (stop_at && best > stop_at) return best;
        }
    }
    return best;
}

int64_t ds_strl_mem_estimate(dsadf* ds, uint32_t v)
{
    const uint32_t nobs = ds->obs.N_ ? ds->obs.N_ - 1 : 0;
    int64_t total = 8 * static_cast<int64_t>(nobs);
    if (!is_strl(type_of(ds, v))) return total;
    // gsono_obs serves as a "seen" mark for this count, so what it held before is lost. All marks
    // are cleared in a pass of their own because several cells may share one string.
    for (uint32_t o = 1; o <= nobs; ++o)
        if (const dsablobdf* h = holder(ds, v, o)) h->igso->gsono_obs = 0;
    for (uint32_t o = 1; o <= nobs; ++o) {
        const dsablobdf* h = holder(ds, v, o);
        if (!h) continue;
        strl_igso* r = h->igso;
        if (r->gsono_obs == 0) {
            // The bytes of a shared string count once, at the first cell that reaches it. Three
            // observations, two sharing a string of size 100 and one empty, give 3 * 8 + (64 +
            // 100) + 24 = 212.
            total += 64 + (r->GSO ? strl_gso_size(r->GSO) : 0);
            r->gsono_obs = 1;
        } else {
            total += 24;
        }
    }
    return total;
}

// ---- Structure changes ---------------------------------------------------------------

void ds_recompute_offsets(dsadf* ds)
{
    dsavarinfodf& vi = ds->var;
    int64_t off = 0;
    for (uint32_t v = 0; v < vi.K; ++v) {
        vi.off.p[v] = static_cast<int32_t>(off);
        off += ds_type_width(vi.typ.p[v]);
    }
    ds->obs.lrec = static_cast<uint64_t>(off);
}

int32_t ds_add_var(dsadf* ds, uint16_t type, const char* name, const char* format)
{
    if (type == 0) type = 1;
    const int w = ds_type_width(type);
    // A waiting move is asked for once, and only for a number: a string's
    // cells are set as it is added.
    const bool defer = ds->obs.defer_next && type >= ST_DOUBLE && type <= ST_BYTE;
    // Cleared before the reservation, so the request is used up even if that fails or the type is
    // not numeric.
    ds->obs.defer_next = 0;
    // May move the tables and records, so pointers into them are taken only afterwards. On failure
    // no variable has been added.
    if (int32_t rc = ds_reserve_var(ds, static_cast<uint64_t>(w), defer)) return rc;
    dsavarinfodf& vi = ds->var;
    const uint32_t k = vi.K;
    vi.off.p[k] = static_cast<int32_t>(ds->obs.lrec);
    vi.typ.p[k] = type;
    copy_text(vi.nam.p + static_cast<int64_t>(k) * vi.nam.elsize, name, static_cast<size_t>(vi.nam.elsize));
    copy_text(vi.fmt.p + static_cast<int64_t>(k) * vi.fmt.elsize, format, static_cast<size_t>(vi.fmt.elsize));
    vi.lbl.p[static_cast<int64_t>(k) * vi.lbl.elsize] = 0;
    vi.K = k + 1;
    ds->obs.lrec += static_cast<uint64_t>(w);
    if (type == ST_STRL) {
        ++vi.nstrl;
        // The space may hold old bytes, and a later release would follow them as a pointer. Cells
        // of other types are not filled here.
        for (uint32_t o = 1; o < ds->obs.N_; ++o) set_holder_at(ds_cell_ptr(ds, k + 1, o), nullptr);
    }
    ds_mirrors_refresh(ds);
    return 0;
}

// A failure leaves N_ as it was. Without fill, only strL cells are sure to be set; the caller has
// to write the rest.
int32_t ds_add_obs(dsadf* ds, int64_t n, int fill)
{
    if (n <= 0) return 0;
    dsaobsdf& o = ds->obs;
    uint64_t add = static_cast<uint64_t>(n);
    if (o.N_ == 0) {
        if (add + 1 < add) {
            if (ds->status.noisy) err_rc(901);
            return 901;
        }
        // The first observation needs record 0 as well: adding 3 to an empty dataset makes N_ 4,
        // with observations 1 to 3.
        ++add;
    }
    if (int32_t rc = ds_reserve(ds, 0, 0, add)) return rc;

    // The map's chunks are had before the new count is committed, so that
    // a refusal leaves the dataset as it was rather than untracked.
    const uint32_t old = o.N_;
    if (int32_t rc = ds_fsa_reserve(ds, old + add)) return rc;
    o.N_ = static_cast<uint32_t>(old + add);
    // The map has to agree with N_, so a refusal puts the old count back and updates the map once
    // more for it.
    if (ds_fsa_update(ds)) {
        o.N_ = old;
        ds_fsa_update(ds);
        if (ds->status.noisy) err_rc(909);
        return 909;
    }

    const uint32_t first = std::max<uint32_t>(old, 1);
    // A single record needs just its strL pointers cleared, which the other branch does. For
    // several records with strLs, copying the template over each one does the same job and sets
    // the other cells too.
    if (fill || (ds->var.nstrl && n > 1)) {
        set_template(ds);
        ds_prefault_records(ds, first, o.N_ - 1);
        const char* tmpl = ds_record_ptr(ds, 0);
        if (o.lrec)  // records without variables hold nothing to fill
            for (uint32_t r = first; r < o.N_; ++r) memcpy(ds_record_ptr(ds, r), tmpl, o.lrec);
    } else if (ds->var.nstrl) {
        for (uint32_t v = 1; v <= ds->var.K; ++v)
            if (ds_is_strl(type_of(ds, v))) set_holder_at(ds_cell_ptr(ds, v, first), nullptr);
    }
    ds_mirrors_refresh(ds);
    return 0;
}

void ds_trunc_obs(dsadf* ds, uint32_t n) { trunc_obs(ds, n, true); }
void ds_trunc_obs_keep(dsadf* ds, uint32_t n) { trunc_obs(ds, n, false); }

// Cuts the count without releasing any long strings or shrinking the memory; the caller answers
// for the holders in the records cut off.
void ds_trunc_obs_raw(dsadf* ds, uint32_t n)
{
    dsaobsdf& o = ds->obs;
    const uint64_t target = n ? static_cast<uint64_t>(n) + 1 : 0;
    if (target >= o.N_) return;
    o.N_ = static_cast<uint32_t>(target);
    map_after_shrink(ds);
    ds_mirrors_refresh(ds);
}

void ds_clear_obs(dsadf* ds)
{
    clear_blob_list(ds);
    if (ds->obs.N_ > 1) {
        // Keeps record 0 counted, unlike ds_trunc_obs with 0, which leaves N_ at 0. ds_add_obs
        // accepts both states.
        ds->obs.N_ = 1;
        map_after_shrink(ds);
        ds_mirrors_refresh(ds);
        ds_downsize(ds);
    }
}

void ds_trunc_vars(dsadf* ds, uint32_t k, int clear)
{
    // Runs before trunc_vars reads types and offsets; the other variable drops and moves make this
    // call first too.
    ds_widen_run(ds, nullptr, nullptr);
    trunc_vars(ds, k, clear, true);
}
void ds_trunc_vars_keep(dsadf* ds, uint32_t k)
{
    ds_widen_run(ds, nullptr, nullptr);
    trunc_vars(ds, k, 0, false);
}

// Gives a mask with one byte per variable, entry v - 1 for variable v, all set to value. Fill it,
// pass it to ds_drop_flagged, then free it with ds_drop_close.
uint8_t* ds_drop_open(dsadf* ds, uint8_t value)
{
    ds_hist_add(ds, DSH_DROP_OPEN, 0);
    // At least one byte is asked for, so that NULL means a refused allocation and not an empty
    // dataset.
    const size_t n = std::max<uint32_t>(ds->var.K, 1);
    auto* mask = static_cast<uint8_t*>(mem_alloc(static_cast<int64_t>(n)));
    if (!mask) {
        ds_msg_alloc_refused(ds, n);
        return nullptr;
    }
    memset(mask, value, n);
    return mask;
}

void ds_drop_close(dsadf* ds, uint8_t* mask)
{
    ds_hist_add(ds, DSH_DROP_CLOSE, 0);
    free(mask);
}

int32_t ds_drop_flagged(dsadf* ds, uint8_t* mask, int clear)
{
    ds_widen_run(ds, nullptr, nullptr);
    ds_hist_add(ds, DSH_DROP, 0);
    dsavarinfodf& vi = ds->var;
    const uint32_t K0 = vi.K;

    // Trailing flagged variables go by truncation.
    uint32_t last_kept = 0;
    for (uint32_t v = 1; v <= K0; ++v)
        if (!mask[v - 1]) last_kept = v;
    // With 5 variables and mask 0 1 0 0 1, the last kept one is 4, so variable 5 goes here without
    // moving any cells. From here on the last variable left is a kept one, or none is left.
    if (last_kept < K0) ds_trunc_vars(ds, last_kept, clear);

    const uint32_t K = vi.K;
    uint32_t nflag = 0;
    for (uint32_t v = 1; v <= K; ++v) nflag += mask[v - 1] != 0;

    if (nflag) {
        const uint32_t gone = release_strl_vars(ds, [mask](uint32_t v) { return mask[v - 1] != 0; }, 0, false);
        vi.nstrl -= std::min(vi.nstrl, gone);

        // Runs of kept variables [start, end), 0-based, and the new number
        // of every variable (0 for a dropped one).
        uint32_t nruns = 0;
        for (uint32_t v = 0; v < K; ++v)
            if (!mask[v] && (v == 0 || mask[v - 1])) ++nruns;
        if (nruns == 0) {
            if (ds->status.noisy) err_rc(9603);
            return 9603;
        }
        const size_t bytes = nruns * 2 * sizeof(uint32_t) + (static_cast<size_t>(K) + 1) * sizeof(uint32_t);
        auto* runs = static_cast<uint32_t*>(mem_alloc(static_cast<int64_t>(bytes)));
        if (!runs) {
            ds_msg_alloc_refused(ds, bytes);
            return 909;
        }
        // The second half of the same block, indexed by variable number from 1 to K. One free
        // releases both tables.
        uint32_t* newnum = runs + 2 * nruns;
        uint32_t r = 0, next = 0;
        newnum[0] = 0;
        // For mask 0 1 0 0 the runs are [0, 1) and [2, 4), and the new numbers of variables 1 to 4
        // are 1, 0, 2, 3.
        for (uint32_t v = 0; v < K; ++v) {
            if (mask[v]) {
                newnum[v + 1] = 0;
                continue;
            }
            newnum[v + 1] = ++next;
            if (v == 0 || mask[v - 1]) runs[2 * r++] = v;
            runs[2 * (r - 1) + 1] = v + 1;
        }

        // Has to come before the tables are closed up, while the old numbers still lead to the
        // dropped names.
        if (clear)
            for (uint32_t v = 1; v <= K; ++v)
                if (mask[v - 1]) dm_char_drop_all(name_slot(vi.nam, v));

        // Each record's runs move down to follow the previous ones, in place.
        const int32_t* off = vi.off.p;
        // The offsets still describe the old layout here. With widths 8, 4, 2, 2 and the second
        // variable dropped, the run at bytes 12 to 16 moves to 8. Runs only move down and go in
        // ascending order, so none is overwritten before it has moved; memmove is needed because a
        // run may overlap its own target.
        for (uint32_t o = 1; o < ds->obs.N_; ++o) {
            char* rec = ds_record_ptr(ds, o);
            uint64_t dest = 0;
            for (uint32_t i = 0; i < nruns; ++i) {
                const uint32_t start = runs[2 * i], end = runs[2 * i + 1];
                const uint64_t from = static_cast<uint64_t>(off[start]);
                const uint64_t to = end < K ? static_cast<uint64_t>(off[end]) : ds->obs.lrec;
                if (dest != from) memmove(rec + dest, rec + from, to - from);
                dest += to - from;
            }
        }

        // Close the gaps of the tables.
        uint32_t w = 0;
        for (uint32_t v = 0; v < K; ++v) {
            if (mask[v]) continue;
            if (w != v) {
                vi.typ.p[w] = vi.typ.p[v];
                memcpy(name_slot(vi.nam, w + 1), name_slot(vi.nam, v + 1), static_cast<size_t>(vi.nam.elsize));
                memcpy(name_slot(vi.fmt, w + 1), name_slot(vi.fmt, v + 1), static_cast<size_t>(vi.fmt.elsize));
                memcpy(name_slot(vi.lbl, w + 1), name_slot(vi.lbl, v + 1), static_cast<size_t>(vi.lbl.elsize));
            }
            ++w;
        }
        // Sort entries get their new numbers, and the list ends at the first dropped one, since
        // the order by later keys held only within its ties.
        int16_t* srt = vi.srt.p;
        for (int i = 0; srt[i]; ++i) {
            const uint32_t nv = newnum[srt[i]];
            if (nv == 0) {
                srt[i] = 0;
                break;
            }
            srt[i] = static_cast<int16_t>(nv);
        }
        // K is set first because ds_recompute_offsets goes through K variables.
        vi.K = K - nflag;
        ds_recompute_offsets(ds);
        free(runs);
        // Mask and K are those from before this step but after the truncation, which sent a notice
        // of its own for the trailing variables.
        notice_dropped(ds, mask, K);
    }

    if (vi.K != K0) {
        ds->obs.lrec = vi.K ? static_cast<uint64_t>(vi.off.p[vi.K - 1]) + ds_type_width(vi.typ.p[vi.K - 1]) : 0;
        ds_mirrors_refresh(ds);
        return ds_downsize(ds);
    }
    return 0;
}

// Puts the last variable, the copy, in place of variable v, which must be another one. With 6
// variables and v = 2, dropping 2 makes the copy number 5, and it then moves to 2. The hold keeps
// both steps from being announced.
int32_t ds_replace_var(dsadf* ds, uint32_t v)
{
    const ds_notice_hold hold;
    int32_t rc = ds_drop_var(ds, v, 0);
    if (!rc) ds_move_var(ds, ds->var.K, v, nullptr, 0);
    return rc;
}

int32_t ds_drop_var(dsadf* ds, uint32_t v, int clear)
{
    // The last variable needs no mask and no moving of cells, so this path can't fail for want of
    // memory.
    if (v == ds->var.K) {
        ds_trunc_vars(ds, v - 1, clear);
        return 0;
    }
    uint8_t* mask = ds_drop_open(ds, 0);
    if (!mask) return 909;
    mask[v - 1] = 1;
    const int32_t rc = ds_drop_flagged(ds, mask, clear);
    ds_drop_close(ds, mask);
    return rc;
}

// Drops the observations whose marker cell has a nonzero first byte, so the marker is meant to be
// a one-byte variable. The marker variable itself stays.
void ds_drop_marked_obs(dsadf* ds, uint32_t marker_v)
{
    dsaobsdf& o = ds->obs;
    if (o.N_ > 1) {
        // The marked records' strings go first, while every record is still in its place. Cells
        // are set to NULL because bytes of dropped records may remain in memory.
        const uint32_t gone = release_strl_vars(ds, [](uint32_t) { return true; }, marker_v, true);
        (void)gone;  // the variables stay
    }
    uint32_t dst = 1;
    // Kept records close up in order. With 2 and 4 of 5 marked, 3 moves to 2 and 5 to 3, dst ends
    // at 4 and N_ becomes 4. dst never passes r, so each marker is read before its record can be
    // overwritten.
    for (uint32_t r = 1; r < o.N_; ++r) {
        if (*ds_cell_ptr(ds, marker_v, r) != 0) continue;
        if (dst != r) memcpy(ds_record_ptr(ds, dst), ds_record_ptr(ds, r), o.width);
        ++dst;
    }
    if (o.N_ > 1) {
        const uint32_t kept = dst - 1;
        o.N_ = kept ? kept + 1 : 0;
    }
    map_after_shrink(ds);
    ds_mirrors_refresh(ds);
    ds_downsize(ds);
}

// Takes variable from out and puts it in at number to, in the records, the tables and the sort
// list. The sort order survives, as no value changes.
void ds_move_var(dsadf* ds, uint32_t from, uint32_t to, syn_block* varlist, int renumber)
{
    if (from == to) return;
    ds_widen_run(ds, nullptr, nullptr);
    dsavarinfodf& vi = ds->var;
    const uint32_t lo = std::min(from, to), hi = std::max(from, to);
    const size_t w = static_cast<size_t>(ds_type_width(vi.typ.p[from - 1]));
    const size_t start = static_cast<size_t>(vi.off.p[lo - 1]);
    // The bytes from the first to the last variable affected; anything outside stays put. Widths
    // 8, 4, 2, 2 with 2 moving to 4 give start 8 and len 8: the 4-byte cell goes to byte 12 and
    // the other two shift down to byte 8.
    const size_t len = static_cast<size_t>(vi.off.p[hi - 1]) + ds_type_width(vi.typ.p[hi - 1]) - start;

    // The cells: the moved one lands at its new place, the cells it passes
    // shift by its width.
    char cell[ST_STR_MAX + 1];
    for (uint32_t o = 1; o < ds->obs.N_; ++o) {
        char* range = ds_record_ptr(ds, o) + start;
        if (from < to) {
            memcpy(cell, range, w);
            memmove(range, range + w, len - w);
            memcpy(range + len - w, cell, w);
        } else {
            memcpy(cell, range + len - w, w);
            memmove(range + w, range, len - w);
            memcpy(range, cell, w);
        }
    }

    // The tables.
    const uint16_t typ = vi.typ.p[from - 1];
    char nam[DS_NAME_SIZE], fmt[DS_FMT_SIZE], lbl[DS_NAME_SIZE];
    // The moved entry is saved first because the shift below writes over its slot.
    memcpy(nam, name_slot(vi.nam, from), sizeof nam);
    memcpy(fmt, name_slot(vi.fmt, from), sizeof fmt);
    memcpy(lbl, name_slot(vi.lbl, from), sizeof lbl);
    auto shift = [](char* base, int64_t el, uint32_t a, uint32_t b, bool left) {
        // entries a..b (1-based) move one place left or right
        if (left)
            memmove(base + (a - 2) * el, base + (a - 1) * el, static_cast<size_t>((b - a + 1) * el));
        else
            memmove(base + a * el, base + (a - 1) * el, static_cast<size_t>((b - a + 1) * el));
    };
    const bool right = from < to;  // the passed entries move left
    // The entries passed over: moving 2 to 4 shifts 3 and 4 left, moving 4 to 2 shifts 2 and 3
    // right.
    const uint32_t a = right ? from + 1 : to, b = right ? to : from - 1;
    shift(reinterpret_cast<char*>(vi.typ.p), sizeof(uint16_t), a, b, right);
    shift(vi.nam.p, vi.nam.elsize, a, b, right);
    shift(vi.fmt.p, vi.fmt.elsize, a, b, right);
    shift(vi.lbl.p, vi.lbl.elsize, a, b, right);
    vi.typ.p[to - 1] = typ;
    memcpy(name_slot(vi.nam, to), nam, sizeof nam);
    memcpy(name_slot(vi.fmt, to), fmt, sizeof fmt);
    memcpy(name_slot(vi.lbl, to), lbl, sizeof lbl);
    // Can't come earlier: the loop over the records needs the old offsets.
    ds_recompute_offsets(ds);

    if (ds->status.is_current) ds_order_changed = 1;

    int16_t* srt = vi.srt.p;
    // The keys keep their order and only change numbers: moving 2 to 4 turns the list 4, 2, 1 into
    // 3, 4, 1.
    for (int i = 0; srt[i]; ++i) {
        const uint32_t e = static_cast<uint32_t>(srt[i]);
        if (e == from)
            srt[i] = static_cast<int16_t>(to);
        else if (right && e > from && e <= to)
            srt[i] = static_cast<int16_t>(e - 1);
        else if (!right && e >= to && e < from)
            srt[i] = static_cast<int16_t>(e + 1);
    }
    if (renumber && varlist && ds_upcalls.varlist_moved) ds_upcalls.varlist_moved(varlist, from, to);
    notice_moved(ds, from, to);
}

// A count rather than a flag, so holds may be nested; notices resume when the last one ends.
ds_notice_hold::ds_notice_hold() { ++notices_held; }
ds_notice_hold::~ds_notice_hold() { --notices_held; }

// A keep of 0 without a mask says that none of the earlier variables remain.
void ds_note_vars_replaced(dsadf* ds) { notice_dropped(ds, nullptr, 0); }

void ds_note_vars_copy(int64_t key, int what)
{
    if (ds_upcalls.vars_copy) ds_upcalls.vars_copy(key, what);
}

// ---- Change tracking ----------------------------------------------------------------

void ds_note_var_change(uint32_t v)
{
    // Counted before the tests, so events also include changes to variables that ds_change_count
    // leaves out.
    ++ds_change_events;
    if (!ds_current || !ds_nam || v < 1 || v > ds_K) return;
    const char* name = ds_nam + static_cast<int64_t>(v - 1) * DS_NAME_SIZE;
    if (name[0] == '(') return;
    // Names that start with an underscore don't count as a change to the data. From set_version
    // 1110 on it takes two: "_x" then counts and "__x" does not, while below that neither does.
    if (set_version >= 1110 ? (name[0] == '_' && name[1] == '_') : name[0] == '_') return;
    // Wraps from 32767 to 1, not 0, so that 0 keeps meaning that nothing has changed.
    ds_change_count = ds_change_count >= 32767 ? 1 : ds_change_count + 1;
}

void ds_note_new_vars(uint32_t n)
{
    // One counted variable is enough to make the data changed, so the loop stops there, and it
    // does nothing if the count is already above 0.
    for (uint32_t v = ds_K_known + 1; v <= n && ds_change_count == 0; ++v) ds_note_var_change(v);
    ds_K_known = n;
}

// ---- Working variable --------------------------------------------------------------

ds_workvar* ds_workvar_open(dsadf* ds, uint16_t type)
{
    auto* h = static_cast<ds_workvar*>(mem_alloc(sizeof(ds_workvar)));
    if (!h) return nullptr;
    h->old_K_max = ds->tune.dta.K_max;
    // Makes room for one variable beyond the limit, so that a full dataset can still take the
    // working variable. The old limit is kept in the handle, so nested openings have to be closed
    // in reverse order.
    ++ds->tune.dta.K_max;
    int32_t rc;
    uint32_t v = 0;
    if (ds_upcalls.workvar) {
        rc = ds_upcalls.workvar(ds, type, &v);
    } else {
        char name[64], fmt[DS_FMT_SIZE];
        util_tempname_new(name);
        // The display format follows the type: str20 gets %20s, a strL gets %9s and a number gets
        // %9.0g.
        if (ds_is_string(type))
            snprintf(fmt, sizeof fmt, "%%%ds", ds_is_strl(type) ? 9 : type ? static_cast<int>(type) : 1);
        else
            snprintf(fmt, sizeof fmt, "%%9.0g");
        rc = ds_add_var(ds, type, name, fmt);
        v = ds->var.K;
    }
    if (rc) {
        // A failed opening leaves the limit as it was, and the caller gets NULL, which
        // ds_workvar_close accepts.
        ds->tune.dta.K_max = h->old_K_max;
        free(h);
        return nullptr;
    }
    h->v = v;
    return h;
}

void ds_workvar_close(dsadf* ds, ds_workvar* handle)
{
    if (!handle) return;
    // The handle holds a variable number, so the variable must not change its place between
    // opening and closing.
    ds_drop_var(ds, handle->v, 0);
    ds->tune.dta.K_max = handle->old_K_max;
    free(handle);
}

int32_t ds_var_lookup(const char* name, int abbrev_ok, int report)
{
    if (ds_upcalls.var_lookup) return ds_upcalls.var_lookup(name, abbrev_ok, report);
    // Without a hook, only an exact match in the current dataset is found, and abbrev_ok and
    // report have no effect. Negative results mean not found.
    for (uint32_t v = 1; v <= ds_K; ++v)
        if (strcmp(ds_nam + static_cast<int64_t>(v - 1) * DS_NAME_SIZE, name) == 0) return static_cast<int32_t>(v);
    return -111;
}
