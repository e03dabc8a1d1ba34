#include "data/compress.h"

#include <cmath>
#include <cstring>
#include <string_view>
#include <unordered_map>

#include "core/errors.h"
#include "core/missing.h"
#include "core/output.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "data/dmprims.h"
#include "data/sortidx.h"
#include "data/strl.h"

namespace {

const char* var_name_at(uint32_t v) { return ds_nam + static_cast<size_t>(v - 1) * DS_NAME_SIZE; }

// The variable of exactly that name, or 0; hint is where it stood when
// compress began (variables do not move while it runs, so a whole pass
// costs one comparison per variable).
uint32_t var_named(const char* name, uint32_t hint = 0)
{
    if (hint >= 1 && hint <= ds_K && strcmp(var_name_at(hint), name) == 0) return hint;
    for (uint32_t v = 1; v <= ds_K; ++v)
        if (strcmp(var_name_at(v), name) == 0) return v;
    return 0;
}

// Recasts v to type over every observation and prints the note.
int32_t recast_noted(uint32_t v, uint16_t type)
{
    const uint16_t old = ds_typ[v - 1];
    char name[DS_NAME_SIZE];
    memcpy(name, var_name_at(v), DS_NAME_SIZE);
    if (int32_t rc = dm_recast_var(v, type, ds_N)) return rc;
    ++fmt_change_count;
    dm_note_recast(name, old, type, true);
    return 0;
}

// The value a strL cell holds: its type and bytes (text without its NUL).
struct strl_view {
    const dsablobdf* holder = nullptr;
    const strl_gso* value = nullptr;
    const char* bytes = "";
    int64_t len = 0;
    bool binary = false;
};

strl_view view_of(const dsadf* ds, uint32_t v, uint32_t o)
{
    strl_view w;
    dsablobdf* holder = nullptr;
    strl_gso* value = nullptr;
    ds_get_strl(ds, v, o, &holder, &value);
    w.holder = holder;
    w.value = value;
    w.bytes = strl_gso_text(value, &w.len);
    w.binary = value && !strl_is_status(value) && value->type == STRL_BINARY;
    return w;
}

bool same_value(const strl_view& a, const strl_view& b)
{
    return a.binary == b.binary && a.len == b.len && memcmp(a.bytes, b.bytes, static_cast<size_t>(a.len)) == 0;
}

// What dropping one reference to the share record of a cell saves: its
// record and value when this was the last reference, else nothing (the
// further reference costs what the new one does).
int64_t released_by(const dsablobdf* holder)
{
    const strl_igso* r = holder ? holder->igso : nullptr;
    if (!r || r == strl_igso_empty || r->linkcnt != 1) return 0;
    return 40 + (r->GSO ? strl_gso_size(r->GSO) : 0);
}

// Drops the work variable holding the sort order when it goes out of
// scope.
struct work_var {
    uint32_t v = 0;
    ~work_var()
    {
        if (v && v == ds_K) ds_trunc_vars(ds_current, v - 1, 1);
    }
};

// Makes equal values of a strL variable share storage; the bytes saved
// into *saved.
int32_t coalesce_strl(uint32_t v, int64_t* saved)
{
    dsadf* ds = ds_current;
    const uint32_t N = ds_N;
    char tmpname[32];
    work_var idx;
    if (int32_t rc = dm_new_obsno_var(tmpname)) return rc;
    idx.v = ds_K;
    if (int32_t rc = dm_sort_idx_var(nullptr, static_cast<int32_t>(v), static_cast<int32_t>(idx.v), 1,
                                     static_cast<int32_t>(N)))
        return rc;

    uint32_t prev = 0;
    for (uint32_t i = 1; i <= N; ++i) {
        if (dm_poll_break(1)) return 1;
        const auto o = static_cast<uint32_t>(ds_get_num(ds, idx.v, i));
        const strl_view cell = view_of(ds, v, o);
        if (!cell.holder) continue;
        // A stored empty text, or a reference without a value: the cell
        // becomes the shared empty value.
        if (cell.len == 0 && !cell.binary && cell.holder->igso != strl_igso_empty) {
            const int64_t released = released_by(cell.holder);
            if (int status = ds_set_strl_gso(ds, v, o, nullptr)) return err_dsa_rc(status);
            *saved += released;
            continue;
        }
        if (prev) {
            const strl_view before = view_of(ds, v, prev);
            if (before.holder && before.holder->igso != cell.holder->igso && same_value(before, cell)) {
                const int64_t released = released_by(cell.holder);
                if (int status = ds_strl_copy(ds, v, o, v, prev)) return err_dsa_rc(status);
                *saved += released;
            }
        }
        prev = o;
    }
    return 0;
}

void note_coalesced(const char* name)
{
    out_level_scope lv(OUT_TEXT);
    out_text("  ");
    out_text(name);
    out_text(" is ");
    out_set_level(OUT_RESULT);
    out_text("strL");
    out_set_level(OUT_TEXT);
    out_text(" now coalesced\n");
}

bool is_narrowable_num(uint16_t t) { return t == ST_FLOAT || t == ST_LONG || t == ST_INT; }

int32_t compress_num(uint32_t v, int64_t* saved_out)
{
    *saved_out = 0;
    dsadf* ds = ds_current;
    const uint16_t T = ds_typ[v - 1];
    if (!ds_is_numeric(T) || T == ST_BYTE) return 0;
    uint16_t cand = ST_BYTE;
    for (uint32_t o = 1; o <= ds_N; ++o) {
        if (dm_poll_break(1)) return 1;
        const double x = ds_get_num(ds, v, o);
        if (x >= MV_SYS) continue;
        if (x != std::floor(x) || x < DM_LONG_MIN || x > DM_LONG_MAX) return 0;
        if (cand == ST_BYTE && (x < DM_BYTE_MIN || x > DM_BYTE_MAX)) {
            cand = ST_INT;
            if (T == ST_INT) return 0;
        }
        if (cand == ST_INT && (x < DM_INT_MIN || x > DM_INT_MAX)) {
            cand = ST_LONG;
            if (T == ST_LONG || T == ST_FLOAT) return 0;
        }
    }
    if (int32_t rc = recast_noted(v, cand)) return rc;
    *saved_out = static_cast<int64_t>(ds_type_width(T) - ds_type_width(cand)) * ds_N;
    return 0;
}

int32_t compress_str(uint32_t v, int64_t* saved_out)
{
    *saved_out = 0;
    dsadf* ds = ds_current;
    const uint16_t T = ds_typ[v - 1];
    if (!ds_is_str(T) || T <= 1) return 0;
    size_t longest = 1;
    for (uint32_t o = 1; o <= ds_N; ++o) {
        if (dm_poll_break(1)) return 1;
        const size_t n = strnlen(ds_cell_ptr(ds, v, o), T);
        if (n >= T) return 0;
        if (n > longest) longest = n;
    }
    const auto to = static_cast<uint16_t>(longest);
    if (int32_t rc = recast_noted(v, to)) return rc;
    *saved_out = static_cast<int64_t>(T - to) * ds_N;
    return 0;
}

int32_t compress_strl(uint32_t v, bool coalesce, int64_t* saved_out)
{
    *saved_out = 0;
    if (ds_typ[v - 1] != ST_STRL) return 0;
    int64_t coalesced = 0;
    if (coalesce)
        if (int32_t rc = coalesce_strl(v, &coalesced)) return rc;

    dsadf* ds = ds_current;
    bool fits = true;
    int64_t longest = 1;
    for (uint32_t o = 1; o <= ds_N && fits; ++o) {
        if (dm_poll_break(1)) return 1;
        const strl_view cell = view_of(ds, v, o);
        if (cell.binary && memchr(cell.bytes, 0, static_cast<size_t>(cell.len))) fits = false;
        if (!cell.binary && strnlen(cell.bytes, static_cast<size_t>(cell.len)) < static_cast<size_t>(cell.len))
            fits = false;
        if (cell.len > ST_STR_MAX) fits = false;
        if (cell.len > longest) longest = cell.len;
    }
    if (fits) {
        const int64_t memory = ds_strl_mem_estimate(ds, v);
        const int64_t as_str = longest * static_cast<int64_t>(ds_N);
        if (as_str < memory) {
            if (int32_t rc = recast_noted(v, static_cast<uint16_t>(longest))) return rc;
            *saved_out = memory - as_str + coalesced;
            return 0;
        }
    }
    if (coalesced > 0) {
        note_coalesced(var_name_at(v));
        *saved_out = coalesced;
    }
    return 0;
}

}  // namespace

int32_t dm_compress_num_var(const char* name, int64_t* saved_out)
{
    *saved_out = 0;
    const uint32_t v = var_named(name);
    return v ? compress_num(v, saved_out) : 0;
}

int32_t dm_compress_str_var(const char* name, int64_t* saved_out)
{
    *saved_out = 0;
    const uint32_t v = var_named(name);
    return v ? compress_str(v, saved_out) : 0;
}

int32_t dm_compress_strl_var(const char* name, bool coalesce, int64_t* saved_out)
{
    *saved_out = 0;
    const uint32_t v = var_named(name);
    return v ? compress_strl(v, coalesce, saved_out) : 0;
}

int32_t dm_compress(const std::vector<std::string>& names, bool coalesce)
{
    if (ds_N == 0) return 0;
    // Where each variable stands now and its type, from one walk over the
    // names of the dataset.
    std::unordered_map<std::string_view, uint32_t> index;
    index.reserve(ds_K);
    for (uint32_t v = ds_K; v >= 1; --v) index[var_name_at(v)] = v;
    std::vector<uint32_t> at(names.size(), 0);
    std::vector<uint16_t> types(names.size(), 0);
    for (size_t i = 0; i < names.size(); ++i) {
        const auto it = index.find(names[i]);
        if (it == index.end()) continue;
        at[i] = it->second;
        types[i] = ds_typ[it->second - 1];
    }
    index.clear();

    int64_t total = 0;
    auto pass = [&](auto wanted, auto compress_one) -> int32_t {
        for (size_t i = 0; i < names.size(); ++i) {
            if (!wanted(types[i])) continue;
            const uint32_t v = var_named(names[i].c_str(), at[i]);
            if (!v) continue;
            int64_t saved = 0;
            if (int32_t rc = compress_one(v, &saved)) return rc;
            total += saved;
        }
        return 0;
    };
    if (int32_t rc = pass(is_narrowable_num, compress_num)) return rc;
    if (int32_t rc = pass([](uint16_t t) { return t == ST_DOUBLE; }, compress_num)) return rc;
    if (int32_t rc = pass([](uint16_t t) { return ds_is_str(t) && t > 1; }, compress_str)) return rc;
    if (int32_t rc = pass([](uint16_t t) { return t == ST_STRL; },
                          [coalesce](uint32_t v, int64_t* saved) { return compress_strl(v, coalesce, saved); }))
        return rc;

    out_level_scope lv(OUT_TEXT);
    out_text("  (");
    dm_out_count(total);
    out_text(total == 1 ? " byte saved)\n" : " bytes saved)\n");
    return 0;
}
