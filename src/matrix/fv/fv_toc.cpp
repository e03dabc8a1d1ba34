// Factor-variable tables: life, copies, levels, constructors and merges.
#include "matrix/fv/fv_toc.h"

#include <cmath>
#include <cstring>
#include <string>

#include "core/errors.h"
#include "core/object_store.h"
#include "core/output.h"
#include "data/dataset.h"
#include "matrix/fv/fv_base.h"
#include "matrix/hooks.h"
#include "matrix/stripes/stripes.h"

namespace fvl {

namespace {

// The order matters: fv_toc_new creates arrays[i] under name i and then assigns the seven pointers
// by fixed index, so a new entry has to change both places. Index 5 is the byte array; the other
// six hold pointers.
const char* const kArrayNames[7] = {"_svars", "_fvars", "_Lvars", "_iterms", "_termlocs", "_slash", "_ivars"};

// The scope object lives until the function returns, so the error level covers the text written
// here and does not have to be reset by hand.
void print_err(const std::string& text)
{
    out_level_scope lv(OUT_ERROR);
    out_text(text.c_str());
}

// Creates the object at level 0 and clears it, so callers set just the fields that differ from
// zero or null. A count of zero or less still yields room for one T. Null comes back on failure,
// which the callers turn into return code 950 or a failed copy.
template <class T> T* new_obj(const char* name, int32_t family, int64_t count = 1)
{
    int64_t n = static_cast<int64_t>(sizeof(T)) * (count > 0 ? count : 1);
    void* p = obj_new(name, fv_kind(family, 0), 0, n);
    if (p) memset(p, 0, static_cast<size_t>(n));
    return static_cast<T*>(p);
}

// Releases the arrays hanging off a factor record but not the record itself. The pointers are
// nulled so that the record holds no stale address while it stays alive.
void free_fvar_parts(fv_fvar* r)
{
    obj_free(r->levels);
    obj_free(r->means);
    obj_free(r->weights);
    obj_free(r->omit);
    obj_free(r->ignore);
    obj_free(r->contrasts);
    r->levels = nullptr;
    r->means = r->weights = r->contrasts = nullptr;
    r->omit = r->ignore = nullptr;
}

// Covers the per-cell arrays; the contrast vectors are left to free_iterm. The factor, variable
// and latent records the interaction points to are not touched, because they sit in the table's
// own lists.
void free_iterm_cells(fv_iterm* r)
{
    obj_free(r->cell_levels);
    obj_free(r->cell_ilevels);
    obj_free(r->cell_means);
    obj_free(r->cell_weights);
    obj_free(r->cell_omit);
    r->cell_levels = r->cell_ilevels = nullptr;
    r->cell_means = r->cell_weights = nullptr;
    r->cell_omit = nullptr;
}

// The parts go first because their addresses are stored in r, which is gone after the last call.
void free_iterm(fv_iterm* r)
{
    free_iterm_cells(r);
    for (auto& v : r->contrast_vecs) {
        obj_free(v);
        v = nullptr;
    }
    obj_free(r);
}

// An object's kind encodes both its family and its level, so moving it to another level means
// giving it a new kind. Null is skipped, which lets callers pass optional arrays unchecked.
void retype(void* p, int32_t family, int32_t level)
{
    if (p) obj_retype(p, fv_kind(family, level));
}

// The record and its arrays have to move together: fv_free_level frees by kind, so an array left
// behind at the old level would be freed under a record that still points to it.
void move_fvar(fv_fvar* r, int32_t level)
{
    retype(r, FVK_FVAR, level);
    for (void* p : {static_cast<void*>(r->levels), static_cast<void*>(r->means), static_cast<void*>(r->weights),
                    static_cast<void*>(r->omit), static_cast<void*>(r->ignore), static_cast<void*>(r->contrasts)})
        retype(p, FVK_FVAR_PART, level);
}

// Contrast vectors share the FVK_ITERM_PART family with the cell arrays and have to follow the
// record for the same reason as in move_fvar.
void move_iterm(fv_iterm* r, int32_t level)
{
    retype(r, FVK_ITERM, level);
    for (void* p : {static_cast<void*>(r->cell_levels), static_cast<void*>(r->cell_ilevels),
                    static_cast<void*>(r->cell_means), static_cast<void*>(r->cell_weights),
                    static_cast<void*>(r->cell_omit)})
        retype(p, FVK_ITERM_PART, level);
    for (void* p : r->contrast_vecs) retype(p, FVK_ITERM_PART, level);
}

// A copy of an object at level 0 with the same name, family and size.
template <class T> T* dup(const T* p, int32_t family)
{
    // Null in gives null out, so a caller copying an optional array has to compare with the source
    // to tell "nothing to copy" from a failed allocation; fv_toc_copy does this after each group
    // of dup calls.
    if (!p) return nullptr;
    return static_cast<T*>(obj_new_copy(obj_name(p), fv_kind(family, 0), obj_user_length(p), p, obj_size(p)));
}

// Compares addresses, not contents, and returns the position or -1. fv_toc_copy depends on the
// position to find the counterpart of a record.
int32_t index_of(void* const* list, int32_t n, const void* rec)
{
    for (int32_t i = 0; i < n; ++i)
        if (list[i] == rec) return i;
    return -1;
}

// Adds a record to one of the table's lists and takes one reference for it. The search comes
// before the capacity test, so a full table still accepts a record it already holds, and a
// repeated registration neither adds a slot nor raises refs.
template <class T> int32_t reg(fv_toc* t, T** list, int32_t* n, T* r)
{
    if (index_of(reinterpret_cast<void* const*>(list), *n, r) >= 0) return 0;
    if (*n >= t->capacity) return 103;
    list[(*n)++] = r;
    ++r->refs;
    return 0;
}

// A null operator and one with lag, ndiff and nseas all zero both count as having no operator.
bool has_op(const syn_tsop* op) { return op && (op->lag != 0 || op->ndiff != 0 || op->nseas != 0); }

// The term just points to rec: no reference is taken and no per-kind counter is changed, so the
// caller has to register the record and do the counting. When it returns nonzero, the term list is
// unchanged.
int32_t append_term(fv_toc* t, fv_term** out, uint32_t kind, void* rec, int omitted)
{
    if (t->nterms >= t->capacity) return 103;
    fv_term* term = new_obj<fv_term>("fv_term", FVK_TERM);
    if (!term) return 950;
    term->kind = kind;
    term->rec = rec;
    term->omitted = static_cast<uint8_t>(omitted ? 1 : 0);
    t->terms[t->nterms++] = term;
    if (out) *out = term;
    return 0;
}

// Matches on kind and record address together. Null slots are tolerated because the merge
// functions clear the slots of terms they have moved.
fv_term* find_term(const fv_toc* t, uint32_t kind, const void* rec)
{
    for (int32_t i = 0; i < t->nterms; ++i)
        if (t->terms[i] && t->terms[i]->kind == kind && t->terms[i]->rec == rec) return t->terms[i];
    return nullptr;
}

// The argument takes part for FVB_VALUE and FVB_KTH alone. For other modes equal modes are enough,
// whatever base_arg holds.
bool base_agrees(const fv_fvar* r, uint32_t mode, int32_t arg)
{
    if (mode == FVB_VALUE) return r->base_mode == FVB_VALUE && r->base_arg == arg;
    if (mode == FVB_KTH) return r->base_mode == FVB_KTH && r->base_arg == arg;
    return r->base_mode == mode;
}

// The levels a prefix lists, with the base value inserted (flagged) when the
// base is a value.
// Levels listed to keep (i(1 3), 2., 2b.), as opposed to an o. list alone.
bool listed_levels(const fv_opspec* p) { return p && p->levels.count > 0 && p->level_given; }

// The caller's buffers need one element more than the prefix lists, since a base value can be
// inserted. The insertion expects ascending levels: 1 3 5 with base 2 becomes 1 2 3 5 with flags 0
// 1 0 0 if none was flagged before. Inside an interaction all flags stay 0.
int32_t prefix_levels(const fv_opspec* p, uint32_t mode, int32_t arg, int in_inter, int32_t* vals, uint8_t* flags)
{
    int32_t n = 0;
    if (p)
        for (int32_t i = 0; i < p->levels.count; ++i) {
            vals[n] = p->levels.levels[i];
            flags[n++] = in_inter ? 0 : p->levels.omit[i];
        }
    if (mode == FVB_VALUE) {
        int32_t pos = 0;
        while (pos < n && vals[pos] < arg) ++pos;
        // A base that is already listed is flagged in place and n does not grow: levels 1 3 5 with
        // base 3 keep three entries, with the second one flagged.
        if (pos < n && vals[pos] == arg) {
            if (!in_inter) flags[pos] = 1;
        } else {
            // Both arrays shift by one from pos so that level and flag stay paired. With pos equal
            // to n nothing moves and the base goes at the end.
            memmove(vals + pos + 1, vals + pos, sizeof(int32_t) * static_cast<size_t>(n - pos));
            memmove(flags + pos + 1, flags + pos, static_cast<size_t>(n - pos));
            vals[pos] = arg;
            flags[pos] = static_cast<uint8_t>(in_inter ? 0 : 1);
            ++n;
        }
    }
    return n;
}

}  // namespace

// ---- Life ---------------------------------------------------------------------------------

fv_toc* fv_toc_new(const char* base_name)
{
    // The longest suffix, "_termlocs", has 9 characters, so with this limit the object names built
    // below stay within 19.
    if (!base_name || strlen(base_name) > 10) {
        print_err("internal name error\n");
        return nullptr;
    }
    std::string base(base_name);
    auto* t = static_cast<fv_toc*>(obj_new((base + "_toc").c_str(), fv_kind(FVK_TOC, 0), 0, sizeof(fv_toc)));
    if (!t) return nullptr;
    memset(t, 0, sizeof *t);
    // One capacity, taken from the dataset's variable limit and at least 1, sizes all seven
    // arrays. They are not enlarged in this code; adding to a full list gives return code 103.
    int32_t cap = static_cast<int32_t>(ds_maxvar > 0 ? ds_maxvar : 1);
    void* arrays[7] = {};
    for (int i = 0; i < 7; ++i) {
        // The slash array takes one byte per slot, the others one pointer.
        int64_t width = i == 5 ? 1 : static_cast<int64_t>(sizeof(void*));
        arrays[i] = obj_new((base + kArrayNames[i]).c_str(), fv_kind(FVK_ARRAY, 0), 0, width * cap);
        if (!arrays[i]) return nullptr;
        memset(arrays[i], 0, static_cast<size_t>(width * cap));
    }
    t->svars = static_cast<fv_svar**>(arrays[0]);
    t->fvars = static_cast<fv_fvar**>(arrays[1]);
    t->lvars = static_cast<fv_lvar**>(arrays[2]);
    t->iterms = static_cast<fv_iterm**>(arrays[3]);
    t->terms = static_cast<fv_term**>(arrays[4]);
    t->slash = static_cast<uint8_t*>(arrays[5]);
    t->cols = static_cast<fv_col**>(arrays[6]);
    t->capacity = t->col_capacity = cap;
    t->state = FVS_EMPTY;
    return t;
}

// Terms and columns belong to the table and go in either mode. with_records decides about the
// variable, factor, latent and interaction records: pass 0 when other tables still use them,
// because their refs are not consulted here.
void fv_toc_free(fv_toc* t, int with_records)
{
    if (!t) return;
    for (int32_t i = 0; i < t->nterms; ++i) obj_free(t->terms[i]);
    for (int32_t i = 0; i < t->ncols; ++i) obj_free(t->cols[i]);
    if (with_records) {
        // Records have to be freed before the list arrays below, which hold the addresses needed
        // to reach them.
        for (int32_t i = 0; i < t->nsvars; ++i) obj_free(t->svars[i]);
        for (int32_t i = 0; i < t->nfvars; ++i) {
            free_fvar_parts(t->fvars[i]);
            obj_free(t->fvars[i]);
        }
        for (int32_t i = 0; i < t->nlvars; ++i) obj_free(t->lvars[i]);
        for (int32_t i = 0; i < t->niterms; ++i) free_iterm(t->iterms[i]);
    }
    obj_free(t->svars);
    obj_free(t->fvars);
    obj_free(t->lvars);
    obj_free(t->iterms);
    obj_free(t->terms);
    obj_free(t->slash);
    obj_free(t->cols);
    obj_free(t);
}

// Empties the table for reuse but keeps its arrays and capacity. Interaction records lose one
// reference and are freed at zero; variable, factor and latent records merely leave the lists and
// stay in the object store, where a lookup by name can still find them.
void fv_toc_reset(fv_toc* t, int free_terms)
{
    if (!t) return;
    for (int32_t i = 0; i < t->niterms; ++i) {
        fv_iterm* r = t->iterms[i];
        if (--r->refs <= 0) {
            obj_free(r->cell_levels);
            obj_free(r->cell_omit);
            obj_free(r);
        }
        t->iterms[i] = nullptr;
    }
    // fv_toc_merge passes 0 because it has already moved or freed the terms. fv_toc_merge_cols
    // passes 1, having nulled the slots of the terms it moved, so that the leftovers are freed
    // here.
    if (free_terms)
        for (int32_t i = 0; i < t->nterms; ++i) obj_free(t->terms[i]);
    for (int32_t i = 0; i < t->nterms; ++i) t->terms[i] = nullptr;
    for (int32_t i = 0; i < t->ncols; ++i) t->cols[i] = nullptr;
    t->nsvars = t->nfvars = t->nlvars = t->niterms = 0;
    t->nfterms = t->nlterms = t->nvterms = t->nterms = t->novterms = 0;
    t->ncols = t->nocols = 0;
    memset(t->groups, 0, sizeof t->groups);
    t->has_tsops = 0;
    t->refs = 0;
    t->state = FVS_EMPTY;
}

// A new table starts with refs 0, so each owner that means to share it has to call this before
// relying on fv_toc_release.
void fv_toc_retain(fv_toc* t)
{
    if (t) ++t->refs;
}

// The last owner frees the table with its records. After two retains refs is 2: the first release
// lowers it to 1 and the second frees. A table that was never retained is freed by its first
// release.
void fv_toc_release(fv_toc* t)
{
    if (!t) return;
    if (t->refs <= 1)
        fv_toc_free(t, 1);
    else
        --t->refs;
}

// Makes a deep copy at level 0, whatever level the source has. Variables, factors and latents are
// copied first, because interactions and then terms are redirected to the copies by list position,
// and columns are redirected to the copied terms last. Null means a null source or a failed
// allocation.
fv_toc* fv_toc_copy(const fv_toc* t)
{
    if (!t) return nullptr;
    fv_toc* c = fv_toc_new("");
    if (!c) return nullptr;
    bool ok = true;
    // Frees the partial copy together with its records. This is why each record below is appended
    // to its list as soon as it is duplicated, before its parts are copied.
    auto fail = [&]() {
        fv_toc_free(c, 1);
        return static_cast<fv_toc*>(nullptr);
    };
    c->capacity = t->capacity < c->capacity ? c->capacity : c->capacity;
    for (int32_t i = 0; i < t->nsvars && ok; ++i) {
        fv_svar* r = dup(t->svars[i], FVK_SVAR);
        if (!r) return fail();
        c->svars[c->nsvars++] = r;
    }
    for (int32_t i = 0; i < t->nfvars; ++i) {
        const fv_fvar* s = t->fvars[i];
        fv_fvar* r = dup(s, FVK_FVAR);
        if (!r) return fail();
        // The byte copy still holds the source's array addresses. They are cleared before the
        // record enters c's list, or fail() would free arrays that belong to the source.
        r->levels = nullptr;
        r->means = r->weights = r->contrasts = nullptr;
        r->omit = r->ignore = nullptr;
        c->fvars[c->nfvars++] = r;
        r->levels = dup(s->levels, FVK_FVAR_PART);
        r->means = dup(s->means, FVK_FVAR_PART);
        r->weights = dup(s->weights, FVK_FVAR_PART);
        r->omit = dup(s->omit, FVK_FVAR_PART);
        r->ignore = dup(s->ignore, FVK_FVAR_PART);
        r->contrasts = dup(s->contrasts, FVK_FVAR_PART);
        // dup also returns null for a null source, so an allocation failure shows as a source
        // array without a counterpart.
        if ((s->levels && !r->levels) || (s->means && !r->means) || (s->weights && !r->weights) ||
            (s->omit && !r->omit) || (s->ignore && !r->ignore) || (s->contrasts && !r->contrasts))
            return fail();
    }
    for (int32_t i = 0; i < t->nlvars; ++i) {
        fv_lvar* r = dup(t->lvars[i], FVK_LVAR);
        if (!r) return fail();
        c->lvars[c->nlvars++] = r;
    }
    // Translates a source record into its copy: both lists were filled in the same order, so the
    // record at position 2 in the source corresponds to position 2 in the copy. A record that is
    // not in the list becomes null.
    auto remap = [&](void* const* from, void* const* to, int32_t n, void* rec) -> void* {
        int32_t k = index_of(from, n, rec);
        return k >= 0 ? to[k] : nullptr;
    };
    for (int32_t i = 0; i < t->niterms; ++i) {
        const fv_iterm* s = t->iterms[i];
        fv_iterm* r = dup(s, FVK_ITERM);
        if (!r) return fail();
        r->cell_levels = r->cell_ilevels = nullptr;
        r->cell_means = r->cell_weights = nullptr;
        r->cell_omit = nullptr;
        // Cleared for the same reason as the cell arrays: a failure halfway through must not reach
        // the source's vectors.
        for (auto& v : r->contrast_vecs) v = nullptr;
        c->iterms[c->niterms++] = r;
        r->cell_levels = dup(s->cell_levels, FVK_ITERM_PART);
        r->cell_ilevels = dup(s->cell_ilevels, FVK_ITERM_PART);
        r->cell_means = dup(s->cell_means, FVK_ITERM_PART);
        r->cell_weights = dup(s->cell_weights, FVK_ITERM_PART);
        r->cell_omit = dup(s->cell_omit, FVK_ITERM_PART);
        if ((s->cell_levels && !r->cell_levels) || (s->cell_ilevels && !r->cell_ilevels) ||
            (s->cell_means && !r->cell_means) || (s->cell_weights && !r->cell_weights) ||
            (s->cell_omit && !r->cell_omit))
            return fail();
        for (int m = 0; m < FV_ITERM_MEMBERS; ++m) {
            if (s->contrast_vecs[m] && !(r->contrast_vecs[m] = dup(s->contrast_vecs[m], FVK_ITERM_PART)))
                return fail();
        }
        // The duplicated members still point into the source table. Registering an interaction
        // also registers its members, which is what lets these lookups succeed.
        for (int m = 0; m < s->nfvars; ++m)
            r->fvars[m] = static_cast<fv_fvar*>(remap(reinterpret_cast<void* const*>(t->fvars),
                                                      reinterpret_cast<void* const*>(c->fvars), t->nfvars,
                                                      s->fvars[m]));
        for (int m = 0; m < s->nsvars; ++m)
            r->svars[m] = static_cast<fv_svar*>(remap(reinterpret_cast<void* const*>(t->svars),
                                                      reinterpret_cast<void* const*>(c->svars), t->nsvars,
                                                      s->svars[m]));
        for (int m = 0; m < s->nlvars; ++m)
            r->lvars[m] = static_cast<fv_lvar*>(remap(reinterpret_cast<void* const*>(t->lvars),
                                                      reinterpret_cast<void* const*>(c->lvars), t->nlvars,
                                                      s->lvars[m]));
    }
    for (int32_t i = 0; i < t->nterms; ++i) {
        const fv_term* s = t->terms[i];
        fv_term* term = new_obj<fv_term>("fv_term", FVK_TERM);
        if (!term) return fail();
        *term = *s;
        // The kind tells which list the record belongs to; anything that is not a variable, factor
        // or latent is taken as an interaction. A variable term without a record keeps its null.
        switch (s->kind) {
        case FVT_VAR:
            term->rec = remap(reinterpret_cast<void* const*>(t->svars), reinterpret_cast<void* const*>(c->svars),
                              t->nsvars, s->rec);
            break;
        case FVT_FACTOR:
            term->rec = remap(reinterpret_cast<void* const*>(t->fvars), reinterpret_cast<void* const*>(c->fvars),
                              t->nfvars, s->rec);
            break;
        case FVT_LATENT:
            term->rec = remap(reinterpret_cast<void* const*>(t->lvars), reinterpret_cast<void* const*>(c->lvars),
                              t->nlvars, s->rec);
            break;
        default:
            term->rec = remap(reinterpret_cast<void* const*>(t->iterms),
                              reinterpret_cast<void* const*>(c->iterms), t->niterms, s->rec);
            break;
        }
        c->terms[c->nterms++] = term;
    }
    // Columns: the columns of one term are consecutive and in term order.
    int32_t ti = 0;
    // ti only moves forward, so terms and columns are walked once in parallel. For columns of
    // terms A, A, B it stays at 0 for the first two and stops at 1 for the third. A column whose
    // term lies behind ti, or is not in the list, gets a null term.
    for (int32_t i = 0; i < t->ncols; ++i) {
        const fv_col* s = t->cols[i];
        while (ti < t->nterms && t->terms[ti] != s->term) ++ti;
        fv_col* col = new_obj<fv_col>("fv_ivar", FVK_COL);
        if (!col) return fail();
        *col = *s;
        col->term = ti < t->nterms ? c->terms[ti] : nullptr;
        c->cols[c->ncols++] = col;
    }
    // The slash bytes are indexed like the terms, so the number of terms is the length to copy,
    // capped by the room in the copy.
    memcpy(c->slash, t->slash, static_cast<size_t>(t->nterms < c->capacity ? t->nterms : c->capacity));
    c->state = t->state;
    c->has_slash = t->has_slash;
    c->keep_omitted = t->keep_omitted;
    c->no_default_base = t->no_default_base;
    c->nfterms = t->nfterms;
    c->nlterms = t->nlterms;
    c->nvterms = t->nvterms;
    c->novterms = t->novterms;
    c->N = t->N;
    c->sumw = t->sumw;
    c->nocols = t->nocols;
    memcpy(c->groups, t->groups, sizeof c->groups);
    c->has_tsops = t->has_tsops;
    // References to the source do not carry over: the copy starts unowned, like a table from
    // fv_toc_new.
    c->refs = 0;
    return c;
}

void fv_toc_move_iterms(fv_toc* t, int32_t level)
{
    if (!t) return;
    for (int32_t i = 0; i < t->niterms; ++i) move_iterm(t->iterms[i], level);
}

void fv_toc_move_terms(fv_toc* t, int32_t level)
{
    if (!t) return;
    for (int32_t i = 0; i < t->nterms; ++i) retype(t->terms[i], FVK_TERM, level);
}

// Works on the object store by kind and needs no table, so it also moves interaction records that
// no table lists. Records and parts both have to be moved, since they are of different families.
void fv_move_level_iterms(int32_t from, int32_t to)
{
    obj_retype_all(fv_kind(FVK_ITERM, from), fv_kind(FVK_ITERM, to));
    obj_retype_all(fv_kind(FVK_ITERM_PART, from), fv_kind(FVK_ITERM_PART, to));
}

// Retypes everything reachable from the table, so that a later fv_free_level on the old level
// leaves it whole. Records are moved even when another table lists them too, so tables that share
// records should be at the same level. A level out of range leaves the table where it is.
void fv_toc_move_level(fv_toc* t, int32_t level)
{
    if (!t || level < 0 || level >= FV_LEVELS) return;
    retype(t, FVK_TOC, level);
    for (void* p : {static_cast<void*>(t->svars), static_cast<void*>(t->fvars), static_cast<void*>(t->lvars),
                    static_cast<void*>(t->iterms), static_cast<void*>(t->terms), static_cast<void*>(t->slash),
                    static_cast<void*>(t->cols)})
        retype(p, FVK_ARRAY, level);
    for (int32_t i = 0; i < t->nsvars; ++i) retype(t->svars[i], FVK_SVAR, level);
    for (int32_t i = 0; i < t->nfvars; ++i) move_fvar(t->fvars[i], level);
    for (int32_t i = 0; i < t->nlvars; ++i) retype(t->lvars[i], FVK_LVAR, level);
    fv_toc_move_iterms(t, level);
    fv_toc_move_terms(t, level);
    for (int32_t i = 0; i < t->ncols; ++i) retype(t->cols[i], FVK_COL, level);
}

void fv_toc_rename(fv_toc* t, const char* name)
{
    if (t) obj_rename(t, name);
}

fv_toc* fv_toc_find(const char* name, int32_t level)
{
    if (level < 0 || level >= FV_LEVELS) return nullptr;
    return static_cast<fv_toc*>(obj_find(name, fv_kind(FVK_TOC, level), nullptr));
}

// The remainder drops the family part of the kind and leaves the level. A null table gives -1,
// which fv_toc_find and fv_free_level treat as out of range.
int32_t fv_toc_level(const fv_toc* t) { return t ? (obj_kind_of(t) - FV_KIND_BASE) % FV_LEVELS : -1; }

// Frees by kind without following pointers or looking at refs, so any pointer to an object of this
// level is dead afterwards. That is why known holders of such pointers are cleared or notified
// below.
void fv_free_level(syn_block* parse, int32_t level)
{
    if (level < 0 || level >= FV_LEVELS) return;
    // Going through all families takes tables, arrays, records, parts, terms and columns together,
    // so nothing of the level is left pointing to freed memory within it.
    for (int32_t k = 0; k < FVK_FAMILIES; ++k) obj_free_type(fv_kind(k, level));
    if (level == 0 && parse) parse->fvtab = nullptr;
    // The dispatcher's block may hold a level-0 table too: it is gone.
    if (level == 0) cmd_dispatch_block.fvtab = nullptr;
    // Level 20 holds the tables of the matrix language's views, which must
    // forget them.
    if (level == 20 && matrix_hooks.fv_view_tables_freed) matrix_hooks.fv_view_tables_freed();
}

void fv_free_all_levels()
{
    // A parse block matters for level 0 alone, so the other levels get null.
    for (int32_t l = 0; l < FV_LEVELS; ++l) fv_free_level(l == 0 ? &cmd_dispatch_block : nullptr, l);
}

// Level 0 and the levels above 16 are left alone, which keeps the working table and the matrix
// views' tables alive.
void fv_free_scratch_levels()
{
    for (int32_t l = 1; l <= 16; ++l) fv_free_level(nullptr, l);
}

// ---- Registration -------------------------------------------------------------------------

int32_t fv_toc_reg_svar(fv_toc* t, fv_svar* r) { return reg(t, t->svars, &t->nsvars, r); }
// The same record can be listed by several tables; each listing holds one reference.
int32_t fv_toc_reg_fvar(fv_toc* t, fv_fvar* r) { return reg(t, t->fvars, &t->nfvars, r); }
int32_t fv_toc_reg_latent(fv_toc* t, fv_lvar* r) { return reg(t, t->lvars, &t->nlvars, r); }

// Registers the members before the interaction itself, so that a listed interaction has its
// factors, variables and latents in the same table. One that is already listed returns at once
// without walking its members. After a 103, members registered so far stay in their lists.
int32_t fv_toc_reg_iterm(fv_toc* t, fv_iterm* r)
{
    if (index_of(reinterpret_cast<void* const*>(t->iterms), t->niterms, r) >= 0) return 0;
    for (int32_t i = 0; i < r->nfvars; ++i)
        if (int32_t rc = fv_toc_reg_fvar(t, r->fvars[i])) return rc;
    for (int32_t i = 0; i < r->nsvars; ++i)
        if (int32_t rc = fv_toc_reg_svar(t, r->svars[i])) return rc;
    for (int32_t i = 0; i < r->nlvars; ++i)
        if (int32_t rc = fv_toc_reg_latent(t, r->lvars[i])) return rc;
    return reg(t, t->iterms, &t->niterms, r);
}

// Orders by lag, then ndiff, then nseas, then the seasonal values in turn. The lookups here use it
// only as a test for zero.
int32_t fv_tsop_compare(const syn_tsop* a, const syn_tsop* b)
{
    if (!a && !b) return 0;
    if (!a || !b) {
        // Null equals an operator with nothing set, so a plain variable matches either way it was
        // passed. Otherwise null sorts first: null against lag 1 gives -1, and the reverse gives
        // 1.
        if (!has_op(a ? a : b)) return 0;
        return a ? 1 : -1;
    }
    if (a->lag != b->lag) return a->lag - b->lag;
    if (a->ndiff != b->ndiff) return a->ndiff - b->ndiff;
    if (a->nseas != b->nseas) return a->nseas - b->nseas;
    for (int32_t i = 0; i < a->nseas && i < 8; ++i)
        if (a->seas[i] != b->seas[i]) return a->seas[i] - b->seas[i];
    return 0;
}

// Several records can share a name and differ by operator, so the search goes on through objects
// of the same name until the operator matches too. These records are looked up at level 0,
// independent of any table.
fv_comit* fv_comit_find(const char* name, const syn_tsop* op)
{
    for (void* p = obj_find(name, fv_kind(FVK_COMIT, 0), nullptr); p; p = obj_find_next(p, fv_kind(FVK_COMIT, 0))) {
        auto* r = static_cast<fv_comit*>(p);
        if (fv_tsop_compare(&r->op, op) == 0) return r;
    }
    return nullptr;
}

// ---- Term constructors ------------------------------------------------------------------

int32_t fv_svar_get(fv_toc* t, fv_svar** out, const char* name, int32_t var, const syn_tsop* op)
{
    int32_t kind = fv_kind(FVK_SVAR, fv_toc_level(t));
    // The search covers the object store at the table's level, not just this table, so a record
    // made for another table there is shared instead of duplicated. The registration then adds
    // this table's reference.
    for (void* p = obj_find(name, kind, nullptr); p; p = obj_find_next(p, kind)) {
        auto* r = static_cast<fv_svar*>(p);
        if (fv_tsop_compare(&r->op, op) != 0) continue;
        if (int32_t rc = fv_toc_reg_svar(t, r)) return rc;
        if (out) *out = r;
        return 0;
    }
    if (t->nsvars >= t->capacity) return 103;
    auto* r = new_obj<fv_svar>(name, FVK_SVAR);
    if (!r) return 950;
    r->var = r->typed_var = static_cast<int16_t>(var);
    if (op) r->op = *op;
    r->has_op = has_op(op) ? 1 : 0;
    if (r->has_op) t->has_tsops = 1;
    // A new record cannot be in the list yet, so it is appended directly, with refs set to the 1
    // that reg would have given it.
    t->svars[t->nsvars++] = r;
    r->refs = 1;
    if (out) *out = r;
    return 0;
}

// Each call appends a term, even for a variable that already has one; merging duplicates is left
// to fv_toc_merge with dedup_vars.
int32_t fv_toc_add_var(fv_toc* t, fv_term** out, const char* name, int32_t var, const syn_tsop* op, int omitted,
                       int in_inter)
{
    // Tested before the lookup, so a full term list does not leave a new variable record behind.
    if (t->nterms >= t->capacity) return 103;
    fv_svar* r = nullptr;
    if (int32_t rc = fv_svar_get(t, &r, name, var, op)) return rc;
    // Within an interaction the omission is stored under name and operator in a separate record,
    // and the term itself is not flagged or counted as omitted.
    if (in_inter && omitted) {
        fv_comit* c = fv_comit_find(name, op);
        if (!c) {
            c = new_obj<fv_comit>(name, FVK_COMIT);
            if (!c) return 950;
            if (op) c->op = *op;
        }
        c->omitted = 1;
    }
    if (int32_t rc = append_term(t, out, FVT_VAR, r, in_inter ? 0 : omitted)) return rc;
    if (omitted && !in_inter) ++t->novterms;
    ++t->nvterms;
    return 0;
}

// Finds or creates the factor record for a name and operator, and reconciles the prefix with what
// earlier mentions asked for. Since the record is shared, a base or coding given on one mention
// applies to the other terms using it.
int32_t fv_fvar_get(fv_toc* t, fv_fvar** out, const char* name, int32_t var, const syn_tsop* op,
                    const fv_opspec* prefix, int in_inter)
{
    uint32_t mode = FVB_DEFAULT;
    int32_t arg = 0;
    if (int32_t rc = fv_base_from_spec(prefix, var, name, &mode, &arg)) return rc;
    int32_t kind = fv_kind(FVK_FVAR, fv_toc_level(t));
    for (void* p = obj_find(name, kind, nullptr); p; p = obj_find_next(p, kind)) {
        auto* r = static_cast<fv_fvar*>(p);
        if (fv_tsop_compare(&r->op, op) != 0) continue;
        // A default base never conflicts. A record with base value 2 accepts a mention without a
        // base and keeps 2, a record still at the default takes over base value 3, but value 2
        // followed by value 3 is an error.
        if (mode != FVB_DEFAULT) {
            if (r->base_mode != FVB_DEFAULT && !base_agrees(r, mode, arg)) {
                return fv_err_base_conflict(name);
            }
            if (r->base_mode == FVB_DEFAULT) {
                r->base_mode = mode;
                r->base_arg = arg;
            }
            if (mode == FVB_VALUE) r->base_value = arg;
        }
        if (prefix && prefix->contrast) {
            // Zero coding means none was chosen yet, so the first contrast is adopted and a
            // different later one is refused.
            if (r->coding && r->coding != static_cast<uint32_t>(prefix->contrast)) {
                return fv_err_coding_conflict(name);
            }
            r->coding = static_cast<uint32_t>(prefix->contrast);
        }
        if (!in_inter && prefix && (prefix->levels.count > 0 || mode == FVB_VALUE)) {
            // The extra element is for a base value that prefix_levels may insert.
            int32_t vals[FV_LEVELS_MAX + 1];
            uint8_t flags[FV_LEVELS_MAX + 1];
            int32_t n = prefix_levels(prefix, mode, arg, 0, vals, flags);
            if (int32_t rc = fv_merge_levels(r, vals, flags, n, listed_levels(prefix), 1)) return rc;
        }
        if (in_inter)
            if (int32_t rc = fv_olist_record(name, op, prefix)) return rc;
        if (int32_t rc = fv_toc_reg_fvar(t, r)) return rc;
        if (out) *out = r;
        return 0;
    }
    if (t->nfvars >= t->capacity) return 103;
    // Done before the record is created, so a failure here leaves no half-made factor to clean up.
    if (in_inter)
        if (int32_t rc = fv_olist_record(name, op, prefix)) return rc;
    auto* r = new_obj<fv_fvar>(name, FVK_FVAR);
    if (!r) return 950;
    r->var = r->typed_var = static_cast<int16_t>(var);
    if (op) r->op = *op;
    r->has_op = has_op(op) ? 1 : 0;
    if (r->has_op) t->has_tsops = 1;
    r->base_mode = mode;
    r->base_arg = arg;
    // -1 marks that no base value is known yet; for the other modes base_arg alone carries the
    // request.
    r->base_value = mode == FVB_VALUE ? arg : -1;
    r->first_consec = -1;
    // An o. list alone names levels to omit, not the levels to keep; in an
    // interaction it names cells, left to the o-list records.
    if (prefix && ((prefix->levels.count > 0 && (listed_levels(prefix) || !in_inter)) || mode == FVB_VALUE)) {
        int32_t vals[FV_LEVELS_MAX + 1];
        uint8_t flags[FV_LEVELS_MAX + 1];
        int32_t n = prefix_levels(prefix, mode, arg, in_inter, vals, flags);
        // n is at least 1 here: either the prefix lists levels, or prefix_levels has put in the
        // base value.
        r->levels = static_cast<int32_t*>(obj_new(name, fv_kind(FVK_FVAR_PART, 0), 0, 4 * int64_t(n)));
        r->omit = static_cast<uint8_t*>(obj_new(name, fv_kind(FVK_FVAR_PART, 0), 0, n));
        // One of the two allocations may have succeeded, so the parts are released before the
        // record. The record is not in the table's list yet and needs no removal.
        if (!r->levels || !r->omit) {
            free_fvar_parts(r);
            obj_free(r);
            return 950;
        }
        memcpy(r->levels, vals, sizeof(int32_t) * static_cast<size_t>(n));
        memcpy(r->omit, flags, static_cast<size_t>(n));
        r->nlevels = n;
        // The arrays are exactly full, so adding a level later needs new storage.
        r->level_cap = static_cast<uint32_t>(n);
        r->explicit_levels = listed_levels(prefix) ? 1 : 0;
    }
    if (prefix) r->coding = static_cast<uint32_t>(prefix->contrast);
    t->fvars[t->nfvars++] = r;
    r->refs = 1;
    if (out) *out = r;
    return 0;
}

int32_t fv_toc_add_factor(fv_toc* t, fv_term** out, const char* name, int32_t var, const syn_tsop* op,
                          const fv_opspec* prefix, int in_inter)
{
    fv_fvar* r = nullptr;
    if (int32_t rc = fv_fvar_get(t, &r, name, var, op, prefix, in_inter)) return rc;
    // A factor has at most one term through this path: a repeated mention returns the existing
    // term and leaves nfterms alone, although its prefix has already been merged into the record.
    if (fv_term* term = find_term(t, FVT_FACTOR, r)) {
        if (out) *out = term;
        return 0;
    }
    if (int32_t rc = append_term(t, out, FVT_FACTOR, r, 0)) return rc;
    ++t->nfterms;
    return 0;
}

// A match needs the same name, the same eflag as a yes or no, and the same level variables in the
// same order: 1 2 and 2 1 give two records. latent_no and names are not compared, so an existing
// record keeps its own.
int32_t fv_lvar_get(fv_toc* t, fv_lvar** out, const char* name, const void* names, int32_t latent_no,
                    const int16_t* levelvars, int32_t count, int eflag)
{
    int32_t kind = fv_kind(FVK_LVAR, fv_toc_level(t));
    for (void* p = obj_find(name, kind, nullptr); p; p = obj_find_next(p, kind)) {
        auto* r = static_cast<fv_lvar*>(p);
        if (r->eflag != (eflag ? 1 : 0) || r->nlevelvars != count) continue;
        bool same = true;
        for (int32_t i = 0; i < count && same; ++i) same = r->levelvars[i] == levelvars[i];
        if (!same) continue;
        if (int32_t rc = fv_toc_reg_latent(t, r)) return rc;
        if (out) *out = r;
        return 0;
    }
    if (!name || !*name) return 9999;
    // levelvars is copied into an array inside the record, so the count has to be checked before
    // the copy.
    if (count > FV_LATENT_LEVELVARS) {
        out_level_scope lv(OUT_ERROR);
        out_text("invalid latent variable specification");
        out_text(";\n");
        out_text("too many level variables specified\n");
        return 103;
    }
    if (t->nlvars >= t->capacity) return 103;
    auto* r = new_obj<fv_lvar>(name, FVK_LVAR);
    if (!r) return 950;
    r->latent_no = static_cast<int16_t>(latent_no);
    for (int32_t i = 0; i < count; ++i) r->levelvars[i] = levelvars[i];
    r->nlevelvars = count;
    r->names = names;
    r->eflag = eflag ? 1 : 0;
    t->lvars[t->nlvars++] = r;
    r->refs = 1;
    if (out) *out = r;
    return 0;
}

int32_t fv_toc_add_latent(fv_toc* t, fv_term** out, const char* name, const void* names, int32_t latent_no,
                          const int16_t* levelvars, int32_t count, int eflag)
{
    fv_lvar* r = nullptr;
    if (int32_t rc = fv_lvar_get(t, &r, name, names, latent_no, levelvars, count, eflag)) return rc;
    if (fv_term* term = find_term(t, FVT_LATENT, r)) {
        if (out) *out = term;
        return 0;
    }
    if (int32_t rc = append_term(t, out, FVT_LATENT, r, 0)) return rc;
    ++t->nlterms;
    return 0;
}

// The term has no record and is not included in nvterms. reg_term_record accepts such a term, and
// fv_toc_copy keeps its record null.
int32_t fv_toc_new_term(fv_toc* t, fv_term** out) { return append_term(t, out, FVT_VAR, nullptr, 0); }

// Columns are appended in call order, and fv_toc_copy expects those of one term to be consecutive
// and to follow the order of the terms. The column refers to the term without owning it.
int32_t fv_toc_add_col(fv_toc* t, fv_col** out, fv_term* term, int32_t level, int omitted)
{
    if (t->ncols >= t->col_capacity) return 103;
    fv_col* c = new_obj<fv_col>("fv_ivar", FVK_COL);
    if (!c) return 950;
    c->term = term;
    c->level = level;
    c->omitted = static_cast<uint8_t>(omitted ? 1 : 0);
    t->cols[t->ncols++] = c;
    if (omitted) ++t->nocols;
    if (out) *out = c;
    return 0;
}

// ---- Merging ----------------------------------------------------------------------------

namespace {
// Declared ahead because fv_toc_add_record_term uses both before they are defined.
int32_t reg_term_record(fv_toc* t, const fv_term* term);
void count_term(fv_toc* t, const fv_term* term);
}  // namespace

int32_t fv_toc_add_record_term(fv_toc* t, fv_term** out, uint32_t kind, void* rec, int omitted)
{
    // Variables are exempt from the search, so the same variable can appear as several terms.
    if (kind != FVT_VAR)
        if (fv_term* term = find_term(t, kind, rec)) {
            if (out) *out = term;
            return 0;
        }
    // A temporary on the stack is enough to register the record by kind. The real term is
    // allocated only once registration has succeeded, so a refused record leaves no term behind.
    fv_term probe{kind, static_cast<uint8_t>(omitted ? 1 : 0), rec};
    if (t->nterms >= t->capacity) return 103;
    if (int32_t rc = reg_term_record(t, &probe)) return rc;
    fv_term* term = nullptr;
    if (int32_t rc = append_term(t, &term, kind, rec, omitted)) return rc;
    count_term(t, term);
    if (out) *out = term;
    return 0;
}

namespace {

// Gives the table its own reference to the term's record, which keeps an interaction alive when
// another table is reset. The default branch also brings in the interaction's members.
int32_t reg_term_record(fv_toc* t, const fv_term* term)
{
    switch (term->kind) {
    case FVT_VAR: return term->rec ? fv_toc_reg_svar(t, static_cast<fv_svar*>(term->rec)) : 0;
    case FVT_FACTOR: return fv_toc_reg_fvar(t, static_cast<fv_fvar*>(term->rec));
    case FVT_LATENT: return fv_toc_reg_latent(t, static_cast<fv_lvar*>(term->rec));
    default: return fv_toc_reg_iterm(t, static_cast<fv_iterm*>(term->rec));
    }
}

// Omission is counted for variable terms alone, and interactions have no counter here; their
// number follows from nterms less the other kinds.
void count_term(fv_toc* t, const fv_term* term)
{
    switch (term->kind) {
    case FVT_VAR:
        ++t->nvterms;
        if (term->omitted) ++t->novterms;
        break;
    case FVT_FACTOR: ++t->nfterms; break;
    case FVT_LATENT: ++t->nlterms; break;
    default: break;
    }
}

}  // namespace

// Moves the terms of src to the end of dst and leaves src empty, on success and on failure alike.
// On a 103, terms moved before the failure stay in dst and the rest are freed.
int32_t fv_toc_merge(fv_toc* dst, fv_toc* src, int dedup_vars)
{
    int32_t rc = 0;
    for (int32_t i = 0; i < src->nterms && rc == 0; ++i) {
        fv_term* term = src->terms[i];
        // Clearing the slot passes ownership to this loop pass, which either frees the term or
        // hands it to dst. The cleanup loop below then meets just the terms that were not reached.
        src->terms[i] = nullptr;
        if ((term->kind != FVT_VAR || dedup_vars) && find_term(dst, term->kind, term->rec)) {
            obj_free(term);
            continue;
        }
        if (dst->nterms >= dst->capacity) {
            obj_free(term);
            rc = 103;
            break;
        }
        // dst has to take its reference before src is reset. An interaction with refs 1 in src
        // goes to 2 here and back to 1 in fv_toc_reset; in the other order it would be freed while
        // dst still used it.
        if ((rc = reg_term_record(dst, term)) != 0) {
            obj_free(term);
            break;
        }
        retype(term, FVK_TERM, fv_toc_level(dst));
        dst->terms[dst->nterms++] = term;
        count_term(dst, term);
    }
    for (int32_t i = 0; i < src->nterms; ++i) obj_free(src->terms[i]);
    src->nterms = 0;
    // Passes 0 because the terms are already dealt with and src->nterms is 0.
    fv_toc_reset(src, 0);
    return rc;
}

// Moves columns and brings each term along with its first column. For columns of A, A, B, term A
// moves on the first pass and is found in dst on the second. Terms without a moved column are
// freed with the rest of src.
int32_t fv_toc_merge_cols(fv_toc* dst, fv_toc* src)
{
    int32_t rc = 0;
    for (int32_t i = 0; i < src->ncols && rc == 0; ++i) {
        fv_col* col = src->cols[i];
        fv_term* term = col->term;
        if (index_of(reinterpret_cast<void* const*>(dst->terms), dst->nterms, term) < 0) {
            if (dst->nterms >= dst->capacity) {
                rc = 103;
                break;
            }
            int32_t k = index_of(reinterpret_cast<void* const*>(src->terms), src->nterms, term);
            // Without this, fv_toc_reset would free the term below while dst and its columns still
            // point to it.
            if (k >= 0) src->terms[k] = nullptr;
            retype(term, FVK_TERM, fv_toc_level(dst));
            dst->terms[dst->nterms++] = term;
            count_term(dst, term);
        }
        // Runs for each column, but after the first one of a term the record is already listed and
        // no further reference is taken.
        if ((rc = reg_term_record(dst, term)) != 0) break;
        if (dst->ncols >= dst->col_capacity) {
            rc = 103;
            break;
        }
        src->cols[i] = nullptr;
        retype(col, FVK_COL, fv_toc_level(dst));
        dst->cols[dst->ncols++] = col;
        if (col->omitted) ++dst->nocols;
    }
    // Moved columns have left null slots, so this concerns those that a failure kept in src.
    // fv_toc_reset drops column pointers without freeing the columns, so it has to come
    // afterwards.
    for (int32_t i = 0; i < src->ncols; ++i) obj_free(src->cols[i]);
    src->ncols = 0;
    fv_toc_reset(src, 1);
    return rc;
}

// ---- State checks -------------------------------------------------------------------------

int32_t fv_toc_need_terms(const fv_toc* t)
{
    if (t && t->state >= FVS_PARSED) return 0;
    print_err("internal FV error: FV terms not parsed\n");
    return 172;
}

int32_t fv_toc_need_levels(const fv_toc* t)
{
    if (t && t->state >= FVS_LEVELS) return 0;
    print_err("internal FV error: FV information not complete\n");
    return 171;
}

// Gives the same message and code 171 as fv_toc_need_levels, so the code alone does not tell which
// of the two stages is lacking.
int32_t fv_toc_need_cols(const fv_toc* t)
{
    if (t && t->state >= FVS_EXPANDED) return 0;
    print_err("internal FV error: FV information not complete\n");
    return 171;
}

}  // namespace fvl
