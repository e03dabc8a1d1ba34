// Views onto the dataset: the descriptor, the cell accessors and the upkeep
// that keeps live views addressing the right cells when the dataset moves
// under them.
#include "trelm/vm/tlv_view.h"

#include <cstdio>
#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "core/missing.h"
#include "core/object_store.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "data/hooks.h"
#include "data/store_blocks.h"
#include "interp/syntax/tsops.h"
#include "matrix/fv/fv_cols.h"
#include "matrix/fv/fv_views.h"
#include "trelm/vm/tlv_vmstate.h"

namespace {

bool is_opvar(const tl_matrix* v) { return v->cu3 == TL_VIEW_OPVAR_RANGE || v->cu3 == TL_VIEW_OPVAR_LIST; }

// Start of the int32 part: op.var views put the context pointer first.
int32_t* ints_of(const tl_matrix* v)
{
    char* d = static_cast<char*>(v->data);
    return reinterpret_cast<int32_t*>(is_opvar(v) ? d + sizeof(tl_fv_table*) : d);
}

// The dataset cell of a plain view element, or false when it lies outside
// the dataset. Numbers of 0 or below count as outside: a descriptor filled
// from bad input must not reach the scratch record or before the tables.
bool cell_of(const tl_matrix* v, int32_t i, int32_t j, uint32_t* var, uint32_t* obs)
{
    const int32_t x = ints_of(v)[j];
    const int32_t o = tl_view_row_obs(v, i);
    if (x < 1 || o < 1 || !ds_current) return false;
    if (static_cast<uint32_t>(x) > ds_K || static_cast<uint32_t>(o) > ds_N) return false;
    *var = static_cast<uint32_t>(x);
    *obs = static_cast<uint32_t>(o);
    return true;
}

bool is_plain(const tl_matrix* v) { return v->cu3 == TL_VIEW_RANGE || v->cu3 == TL_VIEW_LIST; }

bool context_registered(const tl_fv_table* ctx)
{
    const int32_t kind = fvl::fv_kind(fvl::FVK_TOC, fvl::FV_VIEW_LEVEL);
    for (void* p = obj_next(nullptr, nullptr, kind, nullptr); p; p = obj_next(p, nullptr, kind, nullptr))
        if (p == ctx) return true;
    return false;
}

// Calls f on every live view.
template <class F>
void each_view(F f)
{
    for (void* p = obj_next(nullptr, nullptr, TL_KIND_VALUE, nullptr); p;
         p = obj_next(p, nullptr, TL_KIND_VALUE, nullptr)) {
        auto* v = static_cast<tl_matrix*>(p);
        if (v->al != 0 && v->cu3 >= TL_VIEW_RANGE && v->cu3 <= TL_VIEW_OPVAR_LIST && v->data) f(v);
    }
}

}  // namespace

int64_t tl_view_size(int8_t org, int32_t rows, int32_t cols)
{
    const int64_t r = rows < 0 ? 0 : rows, c = cols < 0 ? 0 : cols;
    switch (org) {
    case TL_VIEW_RANGE: return 4 * c + 4;
    case TL_VIEW_LIST: return 4 * (c + r);
    case TL_VIEW_OPVAR_RANGE: return 4 * c + 12;
    case TL_VIEW_OPVAR_LIST: return 4 * (c + r) + 8;
    default: return 8 * r * c;
    }
}

tl_matrix* tl_new_view(int16_t type, int8_t org, int32_t rows, int32_t cols)
{
    int64_t bytes = tl_view_size(org, rows, cols);
    if (bytes == 0) bytes = 8;
    tl_matrix* v = rows < 0 || cols < 0 ? nullptr : tl_hdr_alloc(tl_call_depth, bytes);
    if (!v) {
        char text[200];
        snprintf(text, sizeof text, "unable to allocate %s <tmp>[%d,%d]", tl_eltype_name(type), rows, cols);
        tl_fail_msg(3900, text);
        return nullptr;
    }
    v->u1 = rows;
    v->u2 = cols;
    v->cu2 = type;
    v->cu3 = org;
    // The creator fills the rest; a context must never be read unset.
    if (is_opvar(v)) *static_cast<tl_fv_table**>(v->data) = nullptr;
    return v;
}

int32_t* tl_view_cols(const tl_matrix* v) { return ints_of(v); }
int32_t* tl_view_first(const tl_matrix* v) { return ints_of(v) + v->u2; }
int32_t* tl_view_obs(const tl_matrix* v) { return ints_of(v) + v->u2; }

tl_fv_table* tl_view_context(const tl_matrix* v)
{
    return is_opvar(v) ? *static_cast<tl_fv_table**>(v->data) : nullptr;
}

void tl_view_set_context(tl_matrix* v, tl_fv_table* ctx)
{
    if (is_opvar(v)) *static_cast<tl_fv_table**>(v->data) = ctx;
}

int32_t tl_view_row_obs(const tl_matrix* v, int32_t i)
{
    const int32_t* p = ints_of(v) + v->u2;
    if (v->cu3 == TL_VIEW_LIST || v->cu3 == TL_VIEW_OPVAR_LIST) return p[i];
    const int64_t o = int64_t(*p) + i;
    return o > INT32_MAX ? INT32_MAX : static_cast<int32_t>(o);
}

double tl_view_get_real_any(const tl_matrix* v, int32_t i, int32_t j)
{
    uint32_t var, obs;
    if (is_plain(v)) return cell_of(v, i, j, &var, &obs) ? ds_get_num(ds_current, var, obs) : MV_SYS;
    const tl_fv_table* ctx = tl_view_context(v);
    const int32_t o = tl_view_row_obs(v, i);
    if (!ctx || o < 1 || static_cast<uint32_t>(o) > ds_N) return MV_SYS;
    const int32_t col = ints_of(v)[j];
    return fvl::fv_view_col_in_data(ctx, col) ? fvl::fv_term_value(ctx, col, o) : MV_SYS;
}

namespace {

// Observations first .. first + n - 1 of variable x into out, "." for
// those outside the dataset; x is a valid variable.
void vw_read_obs_run(uint32_t x, int64_t first, int32_t n, double* out)
{
    const int64_t lo = first < 1 ? 1 : first;
    const int64_t hi = first + n - 1 > int64_t(ds_N) ? int64_t(ds_N) : first + n - 1;
    if (lo > hi) {
        for (int32_t i = 0; i < n; ++i) out[i] = MV_SYS;
        return;
    }
    for (int64_t o = first; o < lo; ++o) out[o - first] = MV_SYS;
    ds_get_num_block(ds_current, x, static_cast<uint32_t>(lo), static_cast<int32_t>(hi - lo + 1), out + (lo - first));
    for (int64_t o = hi + 1; o < first + n; ++o) out[o - first] = MV_SYS;
}

}  // namespace

void tl_view_read_col(const tl_matrix* v, int32_t j, int32_t r0, int32_t nr, double* out)
{
    if (nr <= 0) return;
    if (!is_plain(v)) {
        for (int32_t i = 0; i < nr; ++i) out[i] = tl_view_get_real_any(v, r0 + i, j);
        return;
    }
    const int32_t x = ints_of(v)[j];
    if (x < 1 || !ds_current || static_cast<uint32_t>(x) > ds_K) {
        for (int32_t i = 0; i < nr; ++i) out[i] = MV_SYS;
        return;
    }
    const auto var = static_cast<uint32_t>(x);
    if (v->cu3 == TL_VIEW_RANGE) {
        vw_read_obs_run(var, int64_t(ints_of(v)[v->u2]) + r0, nr, out);
        return;
    }
    // A list view: its runs of consecutive observations.
    const int32_t* obs = ints_of(v) + v->u2 + r0;
    int32_t i = 0;
    while (i < nr) {
        int32_t k = i + 1;
        while (k < nr && int64_t(obs[k]) == int64_t(obs[k - 1]) + 1) ++k;
        vw_read_obs_run(var, obs[i], k - i, out + i);
        i = k;
    }
}

void tl_view_read_rows(const tl_matrix* v, int32_t r0, int32_t nr, int32_t c0, int32_t nc, double* out, int64_t ld)
{
    if (nr <= 0 || nc <= 0) return;
    // A plain view of variables that all exist: whole rows of its runs of
    // observations from the records, "." for rows outside the dataset.
    bool plain = is_plain(v) && ds_current;
    const int32_t* cols = ints_of(v) + c0;
    for (int32_t j = 0; plain && j < nc; ++j) plain = cols[j] >= 1 && static_cast<uint32_t>(cols[j]) <= ds_K;
    if (plain) {
        const auto* vars = reinterpret_cast<const uint32_t*>(cols);
        const bool range = v->cu3 == TL_VIEW_RANGE;
        const int32_t* obs = range ? nullptr : ints_of(v) + v->u2 + r0;
        const int64_t first = range ? int64_t(ints_of(v)[v->u2]) + r0 : 0;
        auto obs_of = [&](int32_t i) { return range ? first + i : int64_t(obs[i]); };
        int32_t i = 0;
        while (i < nr) {
            const int64_t o = obs_of(i);
            if (o < 1 || o > int64_t(ds_N)) {
                std::fill_n(out + int64_t(i) * ld, nc, MV_SYS);
                ++i;
                continue;
            }
            int32_t k = i + 1;
            while (k < nr && obs_of(k) == obs_of(k - 1) + 1 && obs_of(k) <= int64_t(ds_N)) ++k;
            ds_get_num_rows(ds_current, vars, nc, static_cast<uint32_t>(o), k - i, out + int64_t(i) * ld, ld);
            i = k;
        }
        return;
    }
    // Otherwise a stretch of rows at a time, column by column, through a
    // buffer the first-level cache holds.
    constexpr int32_t STRETCH = 256;
    double buf[STRETCH];
    for (int32_t i0 = 0; i0 < nr; i0 += STRETCH) {
        const int32_t n = nr - i0 < STRETCH ? nr - i0 : STRETCH;
        for (int32_t j = 0; j < nc; ++j) {
            tl_view_read_col(v, c0 + j, r0 + i0, n, buf);
            double* o = out + int64_t(i0) * ld + j;
            for (int32_t i = 0; i < n; ++i) o[int64_t(i) * ld] = buf[i];
        }
    }
}

const char* tl_view_rows_in_place_run(const tl_matrix* v, int32_t r0, int32_t nr, uint64_t* stride, int32_t* len)
{
    if (v->cu3 != TL_VIEW_RANGE || !ds_current || nr < 1) return nullptr;
    const int32_t* cols = ints_of(v);
    for (int32_t j = 0; j < v->u2; ++j)
        if (cols[j] < 1 || static_cast<uint32_t>(cols[j]) > ds_K) return nullptr;
    const int64_t o = int64_t(cols[v->u2]) + r0;
    if (o < 1 || o > int64_t(ds_N)) return nullptr;
    const int64_t last = std::min<int64_t>(o + nr - 1, int64_t(ds_N));
    const uint32_t run = ds_record_run_length(ds_current, static_cast<uint32_t>(o), static_cast<uint32_t>(last));
    const char* p = ds_num_rows_in_place(ds_current, reinterpret_cast<const uint32_t*>(cols), v->u2,
                                         static_cast<uint32_t>(o), static_cast<int32_t>(run), stride);
    if (p) *len = static_cast<int32_t>(run);
    return p;
}

void tl_view_put_real(const tl_matrix* v, int32_t i, int32_t j, double x)
{
    uint32_t var, obs;
    // A real of the language can be NaN (read from bytes, say); the data
    // holds it as . .
    if (is_plain(v) && cell_of(v, i, j, &var, &obs)) ds_set_num(ds_current, var, obs, mv_from_outside(x));
}

double tl_view_get_lin(const tl_matrix* v, int64_t k)
{
    if (v->u2 <= 0) return MV_SYS;
    return tl_view_get_real(v, static_cast<int32_t>(k / v->u2), static_cast<int32_t>(k % v->u2));
}

void tl_view_put_lin(const tl_matrix* v, int64_t k, double x)
{
    if (v->u2 > 0) tl_view_put_real(v, static_cast<int32_t>(k / v->u2), static_cast<int32_t>(k % v->u2), x);
}

char* tl_view_get_str(const tl_matrix* v, int32_t i, int32_t j, char* buf)
{
    uint32_t var, obs;
    buf[0] = 0;
    if (is_plain(v) && cell_of(v, i, j, &var, &obs)) ds_get_str(ds_current, var, obs, buf);
    return buf;
}

char* tl_view_get_str_lin(const tl_matrix* v, int64_t k, char* buf)
{
    buf[0] = 0;
    if (v->u2 <= 0) return buf;
    return tl_view_get_str(v, static_cast<int32_t>(k / v->u2), static_cast<int32_t>(k % v->u2), buf);
}

void tl_view_put_str(const tl_matrix* v, int32_t i, int32_t j, const char* text)
{
    uint32_t var, obs;
    if (is_plain(v) && cell_of(v, i, j, &var, &obs)) ds_put_str(ds_current, var, obs, text);
}

void* tl_view_get_strblk(const tl_matrix* v, int32_t i, int32_t j, void* block)
{
    char* text = static_cast<char*>(block) + 4;
    tl_view_get_str(v, i, j, text);
    const auto n = static_cast<int32_t>(strlen(text));
    *static_cast<int32_t*>(block) = n ? n + 1 : 0;
    return block;
}

void* tl_view_get_strblk_lin(const tl_matrix* v, int64_t k, void* block)
{
    if (v->u2 <= 0) {
        *static_cast<int32_t*>(block) = 0;
        static_cast<char*>(block)[4] = 0;
        return block;
    }
    return tl_view_get_strblk(v, static_cast<int32_t>(k / v->u2), static_cast<int32_t>(k % v->u2), block);
}

int tl_view_refresh(const tl_matrix* v)
{
    if (!is_opvar(v)) return 0;
    const tl_fv_table* ctx = tl_view_context(v);
    if (!ctx || !ctx->has_tsops) return 0;
    if (syn_ts_settings() != 0) {
        tl_errcode = 3598;
        return 1;
    }
    return 0;
}

int tl_view_no_opvars(const tl_matrix* v)
{
    if (v->cu2 == TL_REAL && is_opvar(v)) {
        tl_errcode = 3206;
        return 1;
    }
    return 0;
}

void tl_view_release_context(tl_matrix* v)
{
    if (!is_opvar(v) || !v->data) return;
    tl_fv_table* ctx = tl_view_context(v);
    tl_view_set_context(v, nullptr);
    // A table freed meanwhile (its level swept) must not be touched.
    if (ctx && context_registered(ctx)) fvl::fv_toc_release(ctx);
}

void tl_views_drop_contexts()
{
    each_view([](tl_matrix* v) { tl_view_set_context(v, nullptr); });
}

namespace {

// The copies of the variables kept for later (preserve, snapshot): for each
// of a copy's variables the number it goes by now, its position or, once
// dropped, a number below 0 that the columns of the views which stood on it
// go by too, so that they come back with it; 0 once it can never come back.
// Without copies a dropped variable's columns get 0 at once.
struct vw_copy {
    int64_t key;
    std::vector<int32_t> at;
};
std::vector<vw_copy> vw_copies;
int32_t vw_next_gone = 1;

std::vector<int32_t> vw_identity(uint32_t k)
{
    std::vector<int32_t> at(k);
    for (uint32_t v = 0; v < k; ++v) at[v] = static_cast<int32_t>(v + 1);
    return at;
}

// Every number that stands for a variable of the dataset, in views, in the
// records of op.var views' tables and in the kept copies, becomes to(it).
// Variables cost the views nothing when there are none and no copies: the
// numbers are walked only once a view or a copy is found.
template <class F>
void vw_map_numbers(F to)
{
    each_view([&](tl_matrix* v) {
        if (!is_plain(v)) return;
        int32_t* col = ints_of(v);
        for (int32_t j = 0; j < v->u2; ++j)
            if (col[j] != 0) col[j] = to(col[j]);
    });
    for (vw_copy& c : vw_copies)
        for (int32_t& x : c.at)
            if (x != 0) x = to(x);
    if (fvl::fv_view_has_records()) fvl::fv_view_vars_map(to);
}

// Without kept copies no number below 0 can come back: they become 0.
void vw_settle()
{
    if (!vw_copies.empty()) return;
    if (vw_next_gone > 1) vw_map_numbers([](int32_t x) { return x < 0 ? 0 : x; });
    vw_next_gone = 1;
}

}  // namespace

void tl_views_var_moved(int32_t a)
{
    each_view([&](tl_matrix* v) {
        if (!is_plain(v)) return;
        int32_t* col = ints_of(v);
        for (int32_t j = 0; j < v->u2; ++j)
            if (col[j] > a) --col[j];
    });
    for (vw_copy& c : vw_copies)
        for (int32_t& x : c.at)
            if (x > a) --x;
    // The tables of op.var views name their variables in their records,
    // which the factor-variable layer renumbers once each.
    fvl::fv_view_vars_moved(a);
}

void tl_views_var_moved_to(uint32_t from, uint32_t to)
{
    const auto f = static_cast<int32_t>(from), t = static_cast<int32_t>(to);
    each_view([&](tl_matrix* v) {
        if (!is_plain(v)) return;
        int32_t* col = ints_of(v);
        for (int32_t j = 0; j < v->u2; ++j) col[j] = fvl::fv_moved_number(col[j], f, t);
    });
    for (vw_copy& c : vw_copies)
        for (int32_t& x : c.at) x = fvl::fv_moved_number(x, f, t);
    fvl::fv_view_var_moved_to(f, t);
}

void tl_views_vars_dropped(const uint8_t* gone, uint32_t keep)
{
    // New numbers of variables 1 .. keep, 0 for the gone ones; a column
    // that loses its variable gets 0, which reads missing and takes no
    // writes, as a row past the data does, or, while a copy may bring the
    // variable back, the number below 0 that the variable goes by from now
    // on. Every command's working variables leave through here: the table
    // of new numbers is made only once a number is found.
    std::vector<int32_t> renum, later;
    const auto n = static_cast<int32_t>(keep);
    vw_map_numbers([&](int32_t x) {
        if (x < 1) return x;
        if (renum.empty()) {
            renum.assign(static_cast<size_t>(keep) + 1, 0);
            int32_t next = 0;
            for (uint32_t v = 1; v <= keep; ++v) renum[v] = gone && gone[v - 1] ? 0 : ++next;
        }
        if (x <= n && renum[size_t(x)] > 0) return renum[size_t(x)];
        if (vw_copies.empty()) return 0;
        // One number per gone variable, shared by everything that names it.
        if (later.size() <= size_t(x)) later.resize(size_t(x) + 1, 0);
        if (later[size_t(x)] == 0 && vw_next_gone < INT32_MAX) later[size_t(x)] = -(vw_next_gone++);
        return later[size_t(x)];
    });
}

void tl_views_vars_copy(int64_t key, int what)
{
    auto it = std::find_if(vw_copies.begin(), vw_copies.end(), [key](const vw_copy& c) { return c.key == key; });
    if (what == DS_COPY_TAKEN) {
        if (it == vw_copies.end()) it = vw_copies.insert(vw_copies.end(), vw_copy{key, {}});
        it->at = vw_identity(ds_K);
        return;
    }
    if (it == vw_copies.end()) return;
    if (what == DS_COPY_BACK || what == DS_COPY_BACK_KEPT) {
        // The dataset holds the copy's variables at the copy's positions:
        // what goes by a number the copy lists stands on that variable
        // again; numbers of other copies' gone variables wait for theirs.
        std::vector<int32_t> pos;
        std::unordered_map<int32_t, int32_t> away;
        for (size_t p = 0; p < it->at.size(); ++p) {
            const int32_t x = it->at[p];
            if (x > 0) {
                if (pos.size() <= size_t(x)) pos.resize(size_t(x) + 1, 0);
                pos[size_t(x)] = static_cast<int32_t>(p + 1);
            } else if (x < 0) {
                away[x] = static_cast<int32_t>(p + 1);
            }
        }
        const vw_copy copy = std::move(*it);
        vw_copies.erase(it);
        vw_map_numbers([&](int32_t x) {
            if (x > 0) return size_t(x) < pos.size() ? pos[size_t(x)] : 0;
            const auto a = away.find(x);
            return a == away.end() ? x : a->second;
        });
        if (what == DS_COPY_BACK_KEPT) vw_copies.push_back(vw_copy{copy.key, vw_identity(ds_K)});
    } else {
        vw_copies.erase(it);
    }
    vw_settle();
}

void tl_views_forget_copies()
{
    vw_copies.clear();
    vw_settle();
}

tl_fv_table* tl_view_fv_table(const tl_matrix* v)
{
    if (is_opvar(v)) {
        const tl_fv_table* ctx = tl_view_context(v);
        return ctx ? fvl::fv_view_copy(ctx) : nullptr;
    }
    if (!is_plain(v)) return nullptr;
    return fvl::fv_view_plain_table(ints_of(v), v->u2);
}
