// Factor-variable tables kept for the matrix language's views.
#include "matrix/fv/fv_views.h"

#include <cstdint>
#include <cstring>

#include "core/object_store.h"
#include "data/dataset.h"
#include "matrix/fv/fv_parse.h"
#include "matrix/fv/fv_sample.h"

namespace fvl {

namespace {

// The number a record's variable takes once the variable is dropped: above
// any the dataset can hold, so it never names a later variable.
constexpr int16_t VAR_GONE = INT16_MAX;

// The tables of level 0 moved to the parking level for as long as the
// guard lives, so that a view's parse finds none of their records to share
// and the sweep of level 0 afterwards frees only what the parse left.
struct level0_parked {
    level0_parked()
    {
        for (int32_t k = 0; k < FVK_FAMILIES; ++k) obj_retype_all(fv_kind(k, 0), fv_kind(k, FV_PARK_LEVEL));
    }
    ~level0_parked()
    {
        // Only what the parse left at level 0 goes; the command's own table
        // (which its parse result points to) waits at the parking level.
        for (int32_t k = 0; k < FVK_FAMILIES; ++k) obj_free_type(fv_kind(k, 0));
        for (int32_t k = 0; k < FVK_FAMILIES; ++k) obj_retype_all(fv_kind(k, FV_PARK_LEVEL), fv_kind(k, 0));
    }
    level0_parked(const level0_parked&) = delete;
    level0_parked& operator=(const level0_parked&) = delete;
};

void park_at_view_level(fv_toc* t)
{
    fv_toc_move_level(t, FV_VIEW_LEVEL);
    t->refs = 1;
}

}  // namespace

int fv_toc_has_ops(const fv_toc* t)
{
    if (!t) return 0;
    if (t->has_tsops || t->nfvars > 0 || t->nlvars > 0 || t->niterms > 0 || t->has_slash) return 1;
    for (int32_t k = 0; k < t->nterms; ++k)
        if (t->terms[k]->kind != FVT_VAR || t->terms[k]->omitted) return 1;
    return 0;
}

int32_t fv_toc_plain_var(const fv_toc* t, int32_t k)
{
    if (!t || k < 0 || k >= t->nterms || t->terms[k]->kind != FVT_VAR) return 0;
    const auto* s = static_cast<const fv_svar*>(t->terms[k]->rec);
    return s->typed_var > 0 ? s->typed_var : 0;
}

int32_t fv_view_table(const char* text, int32_t marker, fv_toc** out, int* has_ops)
{
    *out = nullptr;
    *has_ops = 0;
    level0_parked parked;
    fv_parse_opts opts;
    fv_toc* t = nullptr;
    if (int32_t rc = fv_parse_text(text, opts, &t)) return rc;
    if (fv_toc_has_ops(t)) {
        *has_ops = 1;
        fv_sample_spec s;
        s.marker = marker;
        if (int32_t rc = fv_toc_sample(t, s)) return rc;
        if (int32_t rc = fv_toc_expand(t)) return rc;
    }
    park_at_view_level(t);
    *out = t;
    return 0;
}

fv_toc* fv_view_plain_table(const int32_t* vars, int32_t n)
{
    level0_parked parked;
    fv_toc* t = fv_toc_new("");
    if (!t) return nullptr;
    for (int32_t j = 0; j < n; ++j) {
        const int32_t x = vars[j];
        if (x < 1 || static_cast<uint32_t>(x) > ds_K) return nullptr;
        if (fv_toc_add_var(t, nullptr, ds_nam + int64_t(x - 1) * DS_NAME_SIZE, x, nullptr, 0, 0)) return nullptr;
    }
    t->state = FVS_PARSED;
    fv_sample_spec s;
    if (fv_toc_sample(t, s) || fv_toc_expand(t)) return nullptr;
    park_at_view_level(t);
    return t;
}

fv_toc* fv_view_copy(const fv_toc* t)
{
    if (!t) return nullptr;
    level0_parked parked;
    fv_toc* c = fv_toc_copy(t);
    if (!c) return nullptr;
    park_at_view_level(c);
    return c;
}

int fv_view_col_in_data(const fv_toc* t, int32_t i)
{
    if (!t || i < 0 || i >= t->ncols || !t->cols[i]) return 0;
    const auto k = static_cast<int32_t>(ds_K);
    auto svar_ok = [k](const fv_svar* s) { return s->var != VAR_GONE && s->var <= k && s->typed_var <= k; };
    auto fvar_ok = [k](const fv_fvar* f) { return f->var != VAR_GONE && f->var <= k && f->typed_var <= k; };
    const fv_term* term = t->cols[i]->term;
    switch (term->kind) {
    case FVT_VAR: return svar_ok(static_cast<const fv_svar*>(term->rec));
    case FVT_FACTOR: return fvar_ok(static_cast<const fv_fvar*>(term->rec));
    case FVT_INTER: {
        const auto* r = static_cast<const fv_iterm*>(term->rec);
        for (int32_t j = 0; j < r->nfvars; ++j)
            if (!fvar_ok(r->fvars[j])) return 0;
        for (int32_t j = 0; j < r->nsvars; ++j)
            if (!svar_ok(r->svars[j])) return 0;
        return 1;
    }
    default: return 1;
    }
}

namespace {

// Calls f on each variable number of every record of the view level, with
// the number it goes by while it is gone, once per record however many
// tables share it.
template <class F>
void each_view_var_gone(F f)
{
    const int32_t svar = fv_kind(FVK_SVAR, FV_VIEW_LEVEL), fvar = fv_kind(FVK_FVAR, FV_VIEW_LEVEL);
    for (void* p = obj_next(nullptr, nullptr, svar, nullptr); p; p = obj_next(p, nullptr, svar, nullptr)) {
        auto* r = static_cast<fv_svar*>(p);
        f(r->var, r->gone[0]);
        f(r->typed_var, r->gone[1]);
    }
    for (void* p = obj_next(nullptr, nullptr, fvar, nullptr); p; p = obj_next(p, nullptr, fvar, nullptr)) {
        auto* r = static_cast<fv_fvar*>(p);
        f(r->var, r->gone[0]);
        f(r->typed_var, r->gone[1]);
    }
}

template <class F>
void each_view_var(F f)
{
    each_view_var_gone([&f](int16_t& v, int32_t&) { f(v); });
}

}  // namespace

void fv_view_vars_moved(int32_t a)
{
    each_view_var([a](int16_t& v) {
        if (v > a && v != VAR_GONE) --v;
    });
}

void fv_view_var_moved_to(int32_t from, int32_t to)
{
    each_view_var([from, to](int16_t& v) {
        if (v != VAR_GONE) v = static_cast<int16_t>(fv_moved_number(v, from, to));
    });
}

bool fv_view_has_records()
{
    return obj_next(nullptr, nullptr, fv_kind(FVK_SVAR, FV_VIEW_LEVEL), nullptr) ||
           obj_next(nullptr, nullptr, fv_kind(FVK_FVAR, FV_VIEW_LEVEL), nullptr);
}

void fv_view_vars_map(const std::function<int32_t(int32_t)>& to)
{
    // Numbers of 0 or below are constants, not variables; a variable that
    // is gone holds VAR_GONE, with the number it may come back by beside.
    each_view_var_gone([&to](int16_t& v, int32_t& gone) {
        if (v < 1 || (v == VAR_GONE && gone == 0)) return;
        const int32_t x = to(v == VAR_GONE ? gone : v);
        v = x > 0 ? static_cast<int16_t>(x) : VAR_GONE;
        gone = x < 0 ? x : 0;
    });
}

}  // namespace fvl
