// Interaction records: finding, creating and filling them.
#include "matrix/fv/fv_iterm.h"

#include <cstring>

#include "core/object_store.h"
#include "core/output.h"
#include "matrix/fv/fv_base.h"

namespace fvl {

namespace {

void iterm_err(const char* text)
{
    out_level_scope lv(OUT_ERROR);
    out_text(text);
}

// The block is zeroed because the rest of the file relies on it: the member counts must start at
// 0, and a null contrast vector marks a factor that has none. Null comes back when the allocation
// fails.
fv_iterm* new_iterm()
{
    void* p = obj_new("fv_iterm", fv_kind(FVK_ITERM, 0), 0, sizeof(fv_iterm));
    if (p) memset(p, 0, sizeof(fv_iterm));
    return static_cast<fv_iterm*>(p);
}

}  // namespace

// Adds to the three counters instead of setting them, so a caller zeroes them once and can sum
// several operands. A null operand adds nothing, which lets the second operand of a pair be
// optional.
void fv_operand_counts(const fv_operand* op, int32_t* ncont, int32_t* nfact, int32_t* nlat)
{
    if (!op) return;
    switch (op->kind) {
    case FVT_VAR: ++*ncont; break;
    case FVT_FACTOR: ++*nfact; break;
    case FVT_LATENT: ++*nlat; break;
    default: {
        const auto* r = static_cast<const fv_iterm*>(op->rec);
        *ncont += r->nsvars;
        *nfact += r->nfvars;
        *nlat += r->nlvars;
    }
    }
}

// Claims the first unmarked slot holding the same variable with an equal operator. The mark keeps
// one slot from answering twice: c.x#c.x needs two slots holding x, and the second call skips the
// one the first call took.
int fv_iterm_match_cvar(const fv_iterm* r, uint8_t* marks, const fv_svar* s)
{
    for (int32_t i = 0; i < r->nsvars; ++i) {
        if (marks[i]) continue;
        const fv_svar* m = r->svars[i];
        if (m == s || (m->var == s->var && fv_tsop_compare(&m->op, &s->op) == 0)) {
            marks[i] = 1;
            return 1;
        }
    }
    return 0;
}

namespace {

// Factor and latent members match by record address alone, unlike continuous ones, which may match
// through a different record with equal contents.
int match_ptr(void* const* list, int32_t n, uint8_t* marks, const void* rec)
{
    for (int32_t i = 0; i < n; ++i)
        if (!marks[i] && list[i] == rec) {
            marks[i] = 1;
            return 1;
        }
    return 0;
}

}  // namespace

// Claims one slot of the record for each member of the operand; row 0 of marks is for continuous,
// 1 for factor and 2 for latent members. A failed nested operand leaves the slots it had already
// claimed marked, so the marks are of no further use after a 0.
int fv_iterm_match_operand(const fv_iterm* r, uint8_t marks[3][FV_ITERM_MEMBERS], const fv_operand* op)
{
    switch (op->kind) {
    case FVT_VAR: return fv_iterm_match_cvar(r, marks[0], static_cast<const fv_svar*>(op->rec));
    case FVT_FACTOR: return match_ptr(reinterpret_cast<void* const*>(r->fvars), r->nfvars, marks[1], op->rec);
    case FVT_LATENT: return match_ptr(reinterpret_cast<void* const*>(r->lvars), r->nlvars, marks[2], op->rec);
    default: {
        const auto* n = static_cast<const fv_iterm*>(op->rec);
        for (int32_t i = 0; i < n->nsvars; ++i)
            if (!fv_iterm_match_cvar(r, marks[0], n->svars[i])) return 0;
        for (int32_t i = 0; i < n->nfvars; ++i)
            if (!match_ptr(reinterpret_cast<void* const*>(r->fvars), r->nfvars, marks[1], n->fvars[i])) return 0;
        for (int32_t i = 0; i < n->nlvars; ++i)
            if (!match_ptr(reinterpret_cast<void* const*>(r->lvars), r->nlvars, marks[2], n->lvars[i])) return 0;
        return 1;
    }
    }
}

// Nonzero only means different; the sign gives no usable ordering, since any mismatch among
// members returns 1.
int32_t fv_iterm_compare(const fv_iterm* r, const fv_operand* a, const fv_operand* b)
{
    int32_t nc = 0, nf = 0, nl = 0;
    fv_operand_counts(a, &nc, &nf, &nl);
    fv_operand_counts(b, &nc, &nf, &nl);
    // Equal counts are settled first, so once every operand member has claimed its own slot no
    // slot can be left over. Without this, a#b#c would pass as a match for the operands a and b.
    if (r->nsvars != nc) return r->nsvars - nc;
    if (r->nfvars != nf) return r->nfvars - nf;
    if (r->nlvars != nl) return r->nlvars - nl;
    // Both operands share one set of marks, so a member found in both needs two slots in the
    // record.
    uint8_t marks[3][FV_ITERM_MEMBERS] = {};
    if (a && !fv_iterm_match_operand(r, marks, a)) return 1;
    if (b && !fv_iterm_match_operand(r, marks, b)) return 1;
    return 0;
}

// Builds a shallow view of an operand as a record. The member pointers, and for a nested
// interaction the contrast vectors too, still belong to the source, so nothing may be freed
// through the image. A null operand gives an empty image.
void fv_operand_image(fv_iterm* image, const fv_operand* op)
{
    memset(image, 0, sizeof *image);
    if (!op) return;
    switch (op->kind) {
    case FVT_VAR: image->svars[0] = static_cast<fv_svar*>(op->rec); image->nsvars = 1; break;
    case FVT_FACTOR: image->fvars[0] = static_cast<fv_fvar*>(op->rec); image->nfvars = 1; break;
    case FVT_LATENT: image->lvars[0] = static_cast<fv_lvar*>(op->rec); image->nlvars = 1; break;
    default: *image = *static_cast<const fv_iterm*>(op->rec); break;
    }
}

int32_t fv_iterm_add_fvar(fv_toc* t, fv_iterm* r, fv_fvar* f)
{
    if (r->nfvars >= FV_ITERM_MEMBERS) {
        iterm_err("too many terms in interaction\n");
        return 103;
    }
    // The slot is filled and the count raised only after both calls succeed, so a factor that
    // fails here never shows up among the record's members.
    if (int32_t rc = fv_olist_apply_fvar(r, f)) return rc;
    if (int32_t rc = fv_toc_reg_fvar(t, f)) return rc;
    r->fvars[r->nfvars++] = f;
    return 0;
}

int32_t fv_iterm_add_cvar(fv_toc* t, fv_iterm* r, fv_svar* s)
{
    if (r->nsvars >= FV_ITERM_MEMBERS) {
        iterm_err("too many terms in interaction\n");
        return 103;
    }
    if (int32_t rc = fv_olist_apply_cvar(r, s)) return rc;
    if (int32_t rc = fv_toc_reg_svar(t, s)) return rc;
    r->svars[r->nsvars++] = s;
    return 0;
}

int32_t fv_iterm_add_latent(fv_toc* t, fv_iterm* r, fv_lvar* l)
{
    if (r->nlvars >= FV_ITERM_MEMBERS) {
        iterm_err("too many terms in interaction\n");
        return 103;
    }
    if (int32_t rc = fv_toc_reg_latent(t, l)) return rc;
    r->lvars[r->nlvars++] = l;
    return 0;
}

// A single member goes straight to its own add function. A nested interaction is unpacked into the
// record member by member, so records stay flat and the per-kind limit applies to the combined
// total.
int32_t fv_iterm_add_operand(fv_toc* t, fv_iterm* r, const fv_operand* op)
{
    switch (op->kind) {
    case FVT_VAR: return fv_iterm_add_cvar(t, r, static_cast<fv_svar*>(op->rec));
    case FVT_FACTOR: return fv_iterm_add_fvar(t, r, static_cast<fv_fvar*>(op->rec));
    case FVT_LATENT: return fv_iterm_add_latent(t, r, static_cast<fv_lvar*>(op->rec));
    default: break;
    }
    const auto* n = static_cast<const fv_iterm*>(op->rec);
    for (int32_t i = 0; i < n->nlvars; ++i)
        if (int32_t rc = fv_iterm_add_latent(t, r, n->lvars[i])) return rc;
    for (int32_t i = 0; i < n->nsvars; ++i)
        if (int32_t rc = fv_iterm_add_cvar(t, r, n->svars[i])) return rc;
    for (int32_t i = 0; i < n->nfvars; ++i) {
        // The slot is read before the add raises the count, because the separator and contrast
        // data must land beside their factor. With two factors already present, the nested
        // record's factor 0 goes to slot 2 and takes its separator along.
        int32_t p = r->nfvars;
        if (int32_t rc = fv_iterm_add_fvar(t, r, n->fvars[i])) return rc;
        r->sep[p] = n->sep[i];
        if (n->contrast_vecs[i]) {
            const double* src = n->contrast_vecs[i];
            // The vector is duplicated under the record's own object name, so the two records do
            // not share one contrast array.
            void* copy = obj_new_copy(obj_name(r), obj_kind_of(src), obj_user_length(src), src, obj_size(src));
            if (!copy) return 950;
            r->contrast_vecs[p] = static_cast<double*>(copy);
            r->contrast_span[p] = n->contrast_span[i];
            r->contrast_count[p] = n->contrast_count[i];
        }
    }
    return 0;
}

// Looks for a record with the same members in the object store and makes one only when none
// matches, so equal interactions share a record.
int32_t fv_iterm_get(fv_toc* t, fv_iterm** out, const fv_operand* a, const fv_operand* b, char sep)
{
    int32_t kind = fv_kind(FVK_ITERM, fv_toc_level(t));
    fv_iterm* r = nullptr;
    for (void* p = obj_find("fv_iterm", kind, nullptr); p; p = obj_find_next(p, kind))
        if (fv_iterm_compare(static_cast<fv_iterm*>(p), a, b) == 0) {
            r = static_cast<fv_iterm*>(p);
            break;
        }
    if (r) {
        // A record found in the store may not be listed in this table yet, so it goes through
        // registration. A new one is entered directly below with one reference.
        if (int32_t rc = fv_olist_extend(r)) return rc;
        if (int32_t rc = fv_toc_reg_iterm(t, r)) return rc;
    } else {
        if (t->niterms >= t->capacity) return 103;
        r = new_iterm();
        if (!r) return 950;
        t->iterms[t->niterms++] = r;
        r->refs = 1;
        if (int32_t rc = fv_iterm_add_operand(t, r, a)) return rc;
        if (b && !sep) {
            if (int32_t rc = fv_iterm_add_operand(t, r, b)) return rc;
        } else if (b) {
            // The factor count after the left operand marks the boundary between the sides. If it
            // is 0, the right operand is not added at all; if it does not grow, the right side
            // brought no factor. Both cases end in 198.
            int32_t first = r->nfvars;
            int32_t rc = first > 0 ? fv_iterm_add_operand(t, r, b) : 0;
            if (rc) return rc;
            if (first == 0 || r->nfvars == first) {
                out_level_scope lv(OUT_ERROR);
                out_text("invalid interaction specification;\n");
                out_text(sep == '@' ? "'@' requires a factor variable on each side\n"
                                    : "'|' requires a factor variable on each side\n");
                return 198;
            }
            // The separator sits on the last factor of the left side. For a#b|c the left side
            // fills slots 0 and 1, first is 2, and '|' is stored at slot 1.
            r->sep[first - 1] = static_cast<uint8_t>(sep);
            r->nested = 1;
        }
    }
    *out = r;
    return 0;
}

int32_t fv_iterm_find_or_new(fv_toc* t, fv_term** out, const fv_operand* a, const fv_operand* b, char sep)
{
    fv_iterm* r = nullptr;
    if (int32_t rc = fv_iterm_get(t, &r, a, b, sep)) return rc;
    // Comparing addresses is enough because fv_iterm_get returns the shared record. Empty term
    // slots are skipped, and out may be null when the caller only needs the term to exist.
    for (int32_t i = 0; i < t->nterms; ++i)
        if (t->terms[i] && t->terms[i]->kind == FVT_INTER && t->terms[i]->rec == r) {
            if (out) *out = t->terms[i];
            return 0;
        }
    fv_term* term = nullptr;
    if (int32_t rc = fv_toc_new_term(t, &term)) return rc;
    term->kind = FVT_INTER;
    term->rec = r;
    if (out) *out = term;
    return 0;
}

}  // namespace fvl
