// Parsed-varlist accessors and the hand-over between table and plain list.
#include "matrix/fv_varlist.h"

#include <algorithm>
#include <cstring>

#include "core/errors.h"
#include "core/output.h"
#include "interp/tsops.h"
#include "interp/varlist.h"
#include "matrix/fv_parse.h"

namespace fvl {

namespace {

int32_t count_kind(const fv_toc* t, uint32_t kind)
{
    int32_t n = 0;
    for (int32_t k = 0; k < t->nterms; ++k) n += t->terms[k]->kind == kind;
    return n;
}

// Appends variable var with its operator record and typed variable.
int32_t append(syn_block* b, int32_t var, const syn_tsop* op, int32_t typed)
{
    if (int32_t rc = syn_varlist_add(b, var)) return rc;
    // The entry just added is the last one, and the operator record must be attached to that
    // index.
    const int32_t i = b->vl_n - 1;
    if (op) {
        if (int32_t rc = syn_var_set_tsop(b, op, i)) return rc;
        // The typed variable is recorded only for an entry that carries an operator.
        if (b->vl_rcp[i].op) b->vl_rcp[i].var = typed;
    }
    return 0;
}

// groups[0] is the number of groups and the bounds follow it, one more than there are groups: with
// 2 groups, groups[1] to groups[3] go to vl_grp[0] to vl_grp[2]. The count is capped at
// SYN_MAX_GROUPS and the unused bounds become 0.
void copy_groups(syn_block* b, const fv_toc* t)
{
    b->vl_ngrp = std::min<int32_t>(t->groups[0], SYN_MAX_GROUPS);
    memset(b->vl_grp, 0, sizeof b->vl_grp);
    for (int32_t i = 0; i <= b->vl_ngrp; ++i) b->vl_grp[i] = t->groups[i + 1];
}

// Only the lengths are reset: entries before start stay in the list, and new ones are appended
// after them.
void restart(syn_block* b, int32_t start)
{
    b->vl_n = std::max<int32_t>(start, 0);
    b->ts_n = 0;
}

}  // namespace

int fv_varlist_has_fvops(const syn_block* b)
{
    const fv_toc* t = fv_varlist_table(b);
    if (!t) return 0;
    return t->has_slash || t->nfterms > 0 || t->nlterms > 0 || t->novterms > 0 || count_kind(t, FVT_INTER) > 0;
}

int fv_varlist_has_latent(const syn_block* b)
{
    const fv_toc* t = fv_varlist_table(b);
    return t && t->nlvars > 0;
}

int32_t fv_mode_init(syn_block* b, int force)
{
    // Cleared first, so the returns without a table and with 171 both leave the flag off.
    b->fv_mark = 0;
    const fv_toc* t = fv_varlist_table(b);
    if (!t) return 0;
    if (t->state < FVS_PARSED) {
        out_error("internal FV error: FV information not complete\n");
        return 171;
    }
    b->fv_mark = force || fv_varlist_has_fvops(b) ? 1 : 0;
    return 0;
}

// The order is by record and not by term: a table typed as a factor a followed by a variable x
// gives x, then a. Latent records are not copied. If an append fails, the list is left partly
// filled.
int32_t fv_toc_to_varlist(syn_block* b, const fv_toc* t)
{
    restart(b, 0);
    for (int32_t i = 0; i < t->nsvars; ++i) {
        const fv_svar* s = t->svars[i];
        if (int32_t rc = append(b, s->var, s->has_op ? &s->op : nullptr, s->typed_var)) return rc;
    }
    for (int32_t i = 0; i < t->nfvars; ++i) {
        const fv_fvar* f = t->fvars[i];
        if (int32_t rc = append(b, f->var, f->has_op ? &f->op : nullptr, f->typed_var)) return rc;
    }
    copy_groups(b, t);
    return 0;
}

int32_t fv_varlist_plain_copy(syn_block* b, fv_toc* t, int32_t start, int has_ops)
{
    (void)has_ops;  // the plain list keeps no flag of its own: ts_n tells
    // Both refusals come before any change, so the list and the table are intact when 6103 or 6102
    // is returned.
    if (count_kind(t, FVT_INTER) > 0) return err_rc(6103);
    if (t->nfterms > 0) return err_rc(6102);
    // A table without terms does not restart the list; its group header is still copied.
    if (t->nterms > 0) {
        restart(b, start);
        for (int32_t k = 0; k < t->nterms; ++k) {
            const fv_term* term = t->terms[k];
            if (term->kind != FVT_VAR) continue;
            const auto* s = static_cast<const fv_svar*>(term->rec);
            if (int32_t rc = append(b, s->var, s->has_op ? &s->op : nullptr, s->typed_var)) return rc;
        }
    }
    copy_groups(b, t);
    // Detached before the free so that b does not keep a pointer to a freed table. On success t is
    // gone and the caller must not use it again; after a failed append it has not been freed.
    if (b->fvtab == t) b->fvtab = nullptr;
    fv_toc_free(t, 1);
    b->fv_mark = 0;
    return 0;
}

int32_t fv_varlist_plain(syn_block* b, int32_t start, int has_ops)
{
    fv_toc* t = fv_varlist_table(b);
    return t ? fv_varlist_plain_copy(b, t, start, has_ops) : 0;
}

int32_t fv_varlist_nterms(const syn_block* b)
{
    const fv_toc* t = fv_varlist_table(b);
    return t ? t->nterms : 0;
}

int32_t fv_syntax_parse(tok_cursor* cur, syn_block* b)
{
    b->fvtab = nullptr;
    b->fv_mark = 0;
    if (int32_t rc = fv_parse_varlist(cur, b, nullptr, 1)) return rc;
    fv_toc* t = fv_varlist_table(b);
    // Emptied even when no table came back, so an absent varlist leaves no entries behind.
    b->vl_n = 0;
    b->ts_n = 0;
    if (!t) return 0;
    // A table without terms is freed here, and has_vl is left as it was.
    if (t->nterms == 0) {
        fv_free_level(b, 0);
        return 0;
    }
    b->has_vl = 1;
    if (int32_t rc = fv_mode_init(b, 0)) return rc;
    int32_t rc = 0;
    if (b->fv_mark) {
        rc = fv_toc_to_varlist(b, t);
    } else {
        // The list the plain reader would have made: the terms in order.
        for (int32_t k = 0; k < t->nterms && rc == 0; ++k) {
            // The cast holds because fv_mark is 0 here: without force, that means no factor,
            // latent or interaction terms, so each term has a variable record.
            const auto* s = static_cast<const fv_svar*>(t->terms[k]->rec);
            rc = append(b, s->var, s->has_op ? &s->op : nullptr, s->typed_var);
        }
        if (rc == 0) copy_groups(b, t);
    }
    // A list that could not be filled takes its table with it, so the caller gets no half-finished
    // pair.
    if (rc) fv_free_level(b, 0);
    return rc;
}

}  // namespace fvl
