// User-defined contrast vectors of factor-variable terms.
#include "matrix/fv/fv_contrast.h"

#include <cstring>

#include "core/errors.h"
#include "core/object_store.h"
#include "core/output.h"
#include "matrix/fv/fv_base.h"

namespace fvl {

namespace {

// The doubles a list of count vectors takes.
int64_t list_length(const double* list, int32_t count)
{
    // Each vector is stepped over by its count slot plus its values: for {2, 1, -1, 3, 1, 0, -1}
    // and count 2, at goes 0, 3, 7. The list carries no total of its own, so count must match what
    // is stored.
    int64_t at = 0;
    for (int32_t i = 0; i < count; ++i) at += 1 + static_cast<int64_t>(list[at]);
    return at;
}

int32_t conflicting()
{
    out_level_scope lv(OUT_ERROR);
    out_text("invalid interaction specification;");
    out_newline();
    out_text("conflicting user defined contrasts");
    out_newline();
    return 198;
}

}  // namespace

double* fv_vec_list_append(const char* owner, int32_t kind, double* old, int32_t count, const double* vec,
                           int32_t n)
{
    const int64_t had = old ? list_length(old, count) : 0;
    const int64_t len = had + 1 + n;
    auto* list = static_cast<double*>(obj_new(owner, kind, len, 8 * len));
    if (!list) return nullptr;
    // The old list is copied before it is freed at the end, so a failed allocation above leaves
    // the caller's list intact. After success the caller must store the returned pointer, as the
    // old one is dead.
    if (had) memcpy(list, old, sizeof(double) * static_cast<size_t>(had));
    list[had] = n;
    if (n > 0) memcpy(list + had + 1, vec, sizeof(double) * static_cast<size_t>(n));
    obj_free(old);
    return list;
}

int32_t fv_attach_user_contrast_rec(uint32_t kind, void* rec, const double* vec, int32_t n)
{
    switch (kind) {
    case FVT_VAR: return err_rc(198);
    case FVT_LATENT: return 0;
    case FVT_FACTOR: {
        auto* f = static_cast<fv_fvar*>(rec);
        if (f->coding != 0 && f->coding != FV_CODING_USER) return fv_err_coding_conflict(obj_name(f));
        double* list = fv_vec_list_append(obj_name(f), fv_kind(FVK_FVAR_PART, 0), f->contrasts, f->ncontrasts, vec, n);
        if (!list) return 950;
        // The record changes only once the new list exists, so the list, its count and the coding
        // stay in step when the append fails.
        f->contrasts = list;
        ++f->ncontrasts;
        f->coding = FV_CODING_USER;
        return 0;
    }
    default: break;
    }
    // Any kind not handled above is taken to be an interaction record.
    auto* r = static_cast<fv_iterm*>(rec);
    const int32_t k = r->nfvars;
    if (k == 0) return err_rc(198);
    // One span starting at member 0 must cover all k factor members. With k = 3, a span set at
    // member 1 or 2 conflicts, and so does a span of 2 at member 0.
    for (int32_t i = 1; i < k; ++i)
        if (r->contrast_span[i] != 0) return conflicting();
    if (r->contrast_span[0] != 0 && r->contrast_span[0] != k) return conflicting();
    double* list =
        fv_vec_list_append("fv_iterm", fv_kind(FVK_ITERM_PART, 0), r->contrast_vecs[0], r->contrast_count[0], vec, n);
    if (!list) return 950;
    r->contrast_vecs[0] = list;
    ++r->contrast_count[0];
    r->contrast_span[0] = k;
    return 0;
}

int32_t fv_attach_user_contrast(fv_toc* t, int32_t term, const double* vec, int32_t n)
{
    if (!t || term < 0 || term >= t->nterms) return err_rc(198);
    return fv_attach_user_contrast_rec(t->terms[term]->kind, t->terms[term]->rec, vec, n);
}

}  // namespace fvl
