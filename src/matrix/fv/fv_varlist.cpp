// Parsed-varlist accessors and the hand-over between table and plain list.
#include "matrix/fv/fv_varlist.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "core/errors.h"
#include "core/output.h"
#include "interp/syntax/tsops.h"
#include "interp/syntax/varlist.h"
#include "core/missing.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "matrix/fv/fv_cols.h"
#include "matrix/fv/fv_parse.h"
#include "matrix/fv/fv_sample.h"

namespace fvl {

namespace {

// Walks the whole term list at each call, so nothing has to be kept up to date when terms change;
// a table without terms gives 0.
int32_t count_kind(const fv_toc* t, uint32_t kind)
{
    int32_t n = 0;
    for (int32_t k = 0; k < t->nterms; ++k) n += t->terms[k]->kind == kind;
    return n;
}

// Appends variable var with its operator record and typed variable.
int32_t append(syn_block* b, int32_t var, const syn_tsop* op, int32_t typed)
{
    // The group header and the mode flag are left to the callers. A failure here or below stops
    // with the elements appended so far still in the list.
    if (int32_t rc = syn_varlist_add(b, var)) return rc;
    const int32_t i = b->vl_n - 1;
    if (op) {
        if (int32_t rc = syn_var_set_tsop(b, op, i)) return rc;
        // The typed variable goes into the operator record, not into vl_vr. An element written L.y
        // with y as variable 4 and materialised as work variable 12 has 12 in vl_vr and 4 in the
        // record, which is what names and notes are built from.
        if (b->vl_rcp[i].op) b->vl_rcp[i].var = typed;
    }
    return 0;
}

void copy_groups(syn_block* b, const fv_toc* t)
{
    // groups[0] is the number of groups and the boundaries follow it. The loop includes vl_ngrp
    // because n groups have n + 1 boundaries: groups {2, 0, 3, 5} gives vl_ngrp 2 and vl_grp {0,
    // 3, 5}.
    b->vl_ngrp = std::min<int32_t>(t->groups[0], SYN_MAX_GROUPS);
    memset(b->vl_grp, 0, sizeof b->vl_grp);
    for (int32_t i = 0; i <= b->vl_ngrp; ++i) b->vl_grp[i] = t->groups[i + 1];
}

void restart(syn_block* b, int32_t start)
{
    // A negative start counts as 0. Entries past the new end are not cleared; later appends
    // overwrite them.
    b->vl_n = std::max<int32_t>(start, 0);
    b->ts_n = 0;
}

}  // namespace

int fv_varlist_has_fvops(const syn_block* b)
{
    const fv_toc* t = fv_varlist_table(b);
    if (!t) return 0;
    // Time-series operators alone do not count, because the plain list can hold them in its own
    // operator records. Interactions are counted from the terms.
    return t->has_slash || t->nfterms > 0 || t->nlterms > 0 || t->novterms > 0 || count_kind(t, FVT_INTER) > 0;
}

int fv_varlist_has_latent(const syn_block* b)
{
    const fv_toc* t = fv_varlist_table(b);
    // Tests the records and not nlterms, so a latent variable that occurs only as a member of an
    // interaction is found too.
    return t && t->nlvars > 0;
}

int32_t fv_mode_init(syn_block* b, int force)
{
    // Cleared before anything can return, so without a table or on an error the block is read as a
    // plain list.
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

// Lists records, not terms: a variable used in several terms is written once, and latent variables
// get no element. The order, variable records and then factor records, is a contract with
// fv_toc_tsrevar_back, which matches elements to records by position alone. Change both together.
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
    // Both refusals come before the list or the table is touched, so the caller still has both. A
    // varlist with an interaction and a factor term reports the interaction.
    if (count_kind(t, FVT_INTER) > 0) return err_rc(6103);
    if (t->nfterms > 0) return err_rc(6102);
    // A table without terms leaves the plain list as it was, and start then has no effect.
    if (t->nterms > 0) {
        restart(b, start);
        for (int32_t k = 0; k < t->nterms; ++k) {
            const fv_term* term = t->terms[k];
            // Interactions and factor terms were refused above, so what is skipped here can only
            // be a latent term.
            if (term->kind != FVT_VAR) continue;
            const auto* s = static_cast<const fv_svar*>(term->rec);
            if (int32_t rc = append(b, s->var, s->has_op ? &s->op : nullptr, s->typed_var)) return rc;
        }
    }
    // Must come before the table is freed, since the boundaries are read from it.
    copy_groups(b, t);
    // Detached only if it is the block's own table, so that the block is not left with a pointer
    // to freed memory. If an append failed above, the table is still attached and still has to be
    // freed by its owner.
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
    // The list is emptied even when no table came back, so elements of an earlier parse cannot
    // show through.
    b->vl_n = 0;
    b->ts_n = 0;
    if (!t) return 0;
    if (t->nterms == 0) {
        // Freeing level 0 with the block passed in also detaches the table from it.
        fv_free_level(b, 0);
        return 0;
    }
    b->has_vl = 1;
    if (int32_t rc = fv_mode_init(b, 0)) return rc;
    int32_t rc = 0;
    if (b->fv_mark) {
        // The two ways of filling differ when a variable is repeated: this one writes one element
        // per record, while the loop below writes one per term, so repeated variable terms stay
        // repeated.
        rc = fv_toc_to_varlist(b, t);
    } else {
        // The list the plain reader would have made: the terms in order.
        for (int32_t k = 0; k < t->nterms && rc == 0; ++k) {
            // The cast holds because a clear mode flag means there are no factor, latent or
            // interaction terms; each rec is then a variable record.
            const auto* s = static_cast<const fv_svar*>(t->terms[k]->rec);
            rc = append(b, s->var, s->has_op ? &s->op : nullptr, s->typed_var);
        }
        if (rc == 0) copy_groups(b, t);
    }
    // Comes last because under a by prefix it moves t to level 19 and attaches a copy in its
    // place; after this call t may no longer be the block's table.
    if (rc == 0) rc = fv_varlist_record_for_by(b);
    if (rc) fv_free_level(b, 0);
    return rc;
}

// ---- Completion ----------------------------------------------------------------------

namespace {

// Both tests are needed. fv_varlist_replay_table can detach the table without touching the flag,
// and a table may be attached while the flag is clear; in either case the queries below use the
// plain list.
bool fv_mode(const syn_block* b) { return b->fv_mark && fv_varlist_table(b); }

int32_t not_parsed(const fv_toc* t) { return fv_toc_need_terms(t); }

}  // namespace

int32_t fv_varlist_expand(syn_block* b, int32_t sample, int32_t weight_var, int force)
{
    fv_toc* t = fv_varlist_table(b);
    // A second call after expansion does nothing, so new values of sample, weight_var or force are
    // then ignored.
    if (!t || t->state >= FVS_EXPANDED) return 0;
    if (int32_t rc = fv_mode_init(b, force)) return rc;
    // The table is freed in this call, so t must not be used afterwards.
    if (!b->fv_mark) return fv_varlist_plain_copy(b, t, 0, 0);
    // If an earlier pass already settled the levels, they are kept and sample and weight_var have
    // no effect.
    if (t->state < FVS_LEVELS)
        if (int32_t rc = fv_toc_sample(t, fv_sample_of(b, sample, weight_var))) return rc;
    if (int32_t rc = fv_toc_expand(t)) return rc;
    if (b->fvopt[0]) t->keep_omitted = 1;
    return 0;
}

int32_t fv_varlist_levels(syn_block* b, int default_bases)
{
    fv_toc* t = fv_varlist_table(b);
    if (!t) return 0;
    if (int32_t rc = not_parsed(t)) return rc;
    return fv_toc_levels(b, t, default_bases);
}

int32_t fv_varlist_sample(syn_block* b, int32_t sample, int32_t weight_var)
{
    fv_toc* t = fv_varlist_table(b);
    if (!t) return 0;
    if (int32_t rc = not_parsed(t)) return rc;
    return fv_toc_sample(t, fv_sample_of(b, sample, weight_var));
}

int32_t fv_varlist_expand_terms(syn_block* b)
{
    return fv_mode(b) ? fv_toc_expand(fv_varlist_table(b)) : 0;
}

int32_t fv_varlist_insert_first(syn_block* b, int32_t var)
{
    fv_toc* t = fv_varlist_table(b);
    if (t) {
        if (int32_t rc = not_parsed(t)) return rc;
        fv_toc* n = fv_toc_new("");
        if (!n) return 950;
        // Names sit in fixed-width slots counted from variable 1, so variable 3 starts at 2 *
        // DS_NAME_SIZE. A number outside 1 to ds_K gets an empty name instead of a read outside
        // the name table.
        const char* name = var > 0 && static_cast<uint32_t>(var) <= ds_K ? ds_nam + static_cast<size_t>(var - 1) * DS_NAME_SIZE : "";
        int32_t rc = fv_toc_add_var(n, nullptr, name, var, nullptr, 0, 0);
        if (rc == 0) rc = fv_toc_merge(n, t, 0);
        // Until the merge has succeeded the block keeps pointing at the old table; only the new
        // one is thrown away here.
        if (rc) {
            fv_toc_free(n, 0);
            return rc;
        }
        // The new table starts again as parsed, whatever state the old one had reached, so the
        // sample pass and the expansion have to be run on it. The flags below are copied by hand
        // for the same reason: a new table does not have them.
        n->state = FVS_PARSED;
        n->has_tsops = t->has_tsops;
        n->has_slash = t->has_slash;
        n->keep_omitted = t->keep_omitted;
        n->no_default_base = t->no_default_base;
        for (int k = 0; k < 6; ++k) n->groups[k] = t->groups[k];
        fv_toc_free(t, 0);
        b->fvtab = n;
        return fv_toc_to_varlist(b, n);
    }
    const int32_t limit = ds_maxvar > 0 ? static_cast<int32_t>(ds_maxvar) : b->vl_cap;
    // One place stays free: with a limit of 10, a list of 8 can grow to 9, but a list of 9 is
    // refused.
    if (b->vl_n + 1 >= std::min(limit, b->vl_cap)) return err_rc(103);
    // Runs from the end down so that each entry is copied before it is overwritten. Variables and
    // operator records move together, because they are paired by position.
    for (int32_t i = b->vl_n; i > 0; --i) {
        b->vl_vr[i] = b->vl_vr[i - 1];
        b->vl_rcp[i] = b->vl_rcp[i - 1];
    }
    b->vl_vr[0] = var;
    // The new element has no operator, so ts_n stays as it is.
    b->vl_rcp[0] = syn_vl_rec{nullptr, var};
    ++b->vl_n;
    return 0;
}

int32_t fv_varlist_tsrevar(syn_block* b)
{
    fv_toc* t = fv_varlist_table(b);
    if (!t) return syn_tsvars_make(b);
    if (int32_t rc = not_parsed(t)) return rc;
    // The list is refilled first even if it already holds the variables: it may be in term order,
    // and the write-back below needs record order.
    if (int32_t rc = fv_toc_to_varlist(b, t)) return rc;
    if (int32_t rc = syn_tsvars_make(b)) return rc;
    return fv_toc_tsrevar_back(b, t);
}

int32_t fv_toc_tsrevar_back(const syn_block* b, fv_toc* t)
{
    // The list holds every variable record, then every factor record, in
    // the order fv_toc_to_varlist wrote them; a record without a variable
    // keeps its place but takes nothing back.
    int32_t k = 0;
    for (int32_t i = 0; i < t->nsvars; ++i, ++k) {
        if (k >= b->vl_n) return err_rc(103);
        // Only var changes; typed_var keeps the variable as written. With records x (3) and L.y
        // (4) and factor g (7), the list is 3, 4, 7; after materialising it is 3, 12, 7, and the
        // record of L.y ends with var 12 and typed_var 4.
        if (t->svars[i]->var > 0) t->svars[i]->var = static_cast<int16_t>(b->vl_vr[k]);
    }
    for (int32_t i = 0; i < t->nfvars; ++i, ++k) {
        if (k >= b->vl_n) return err_rc(103);
        t->fvars[i]->var = static_cast<int16_t>(b->vl_vr[k]);
    }
    return 0;
}

void fv_varlist_set_keep_omitted(syn_block* b, int value)
{
    if (fv_toc* t = fv_varlist_table(b)) t->keep_omitted = value ? 1 : 0;
}

void fv_varlist_set_no_default_base(syn_block* b, int value)
{
    if (fv_toc* t = fv_varlist_table(b)) t->no_default_base = value ? 1 : 0;
}

int32_t fv_varlist_record_for_by(syn_block* b)
{
    fv_toc* t = fv_varlist_table(b);
    if (by_state.mode != 1 || b->sp_fv != 1 || !t) return 0;
    // Clears what an earlier by command kept, so that the search by name at level 19 finds this
    // table. The null block keeps the current parse result out of it.
    fv_free_level(nullptr, 19);
    // Copied before the original is moved, so a failed copy leaves the block with its table still
    // at level 0.
    fv_toc* c = fv_toc_copy(t);
    if (!c) return 950;
    fv_toc_move_level(t, 19);
    fv_toc_rename(t, "varlist");
    b->fvtab = c;
    return 0;
}

int32_t fv_varlist_replay_table(syn_block* b)
{
    b->fvtab = nullptr;
    // Looked up before anything is freed: when no table is kept, the function returns with level 0
    // untouched.
    const fv_toc* kept = fv_toc_find("varlist", 19);
    if (!kept) return 0;
    // The level-0 tables left are those of the group before.
    fv_free_level(b, 0);
    fv_toc* c = fv_toc_copy(kept);
    if (!c) return 950;
    b->fvtab = c;
    return 0;
}

// ---- Queries -------------------------------------------------------------------------

int32_t fv_varlist_count(const syn_block* b) { return fv_mode(b) ? fv_varlist_table(b)->ncols : b->vl_n; }

int32_t fv_varlist_nfactor(const syn_block* b) { return fv_mode(b) ? fv_varlist_table(b)->nfterms : 0; }

int32_t fv_varlist_ninteractions(const syn_block* b)
{
    return fv_mode(b) ? count_kind(fv_varlist_table(b), FVT_INTER) : 0;
}

int32_t fv_varlist_nlatent(const syn_block* b) { return fv_mode(b) ? fv_varlist_table(b)->nlterms : 0; }

int fv_varlist_has_special(const syn_block* b)
{
    if (!fv_mode(b)) return b->ts_n > 0;
    const fv_toc* t = fv_varlist_table(b);
    return t->nfterms > 0 || count_kind(t, FVT_INTER) > 0 || t->novterms > 0 || t->has_tsops;
}

int32_t fv_varlist_n(const syn_block* b) { return fv_mode(b) ? fv_varlist_table(b)->N : 0; }

double fv_varlist_sumw(const syn_block* b) { return fv_mode(b) ? fv_varlist_table(b)->sumw : MV_SYS; }

int32_t fv_varlist_nomitted(const syn_block* b) { return fv_mode(b) ? fv_varlist_table(b)->nocols : 0; }

int32_t fv_varlist_varindex(const syn_block* b, int32_t i)
{
    // Out of factor-variable mode i is not checked, so it must lie in 0 to vl_n - 1. The result is
    // the current variable, which for a materialised element is the work variable and not the one
    // typed.
    return fv_mode(b) ? fv_col_typed_var(fv_varlist_table(b), i) : b->vl_vr[i];
}

int32_t fv_varlist_plain_var(const syn_block* b, int32_t i)
{
    return fv_mode(b) ? fv_col_plain_var(fv_varlist_table(b), i) : b->vl_vr[i];
}

int fv_varlist_is_special(const syn_block* b, int32_t i)
{
    if (fv_mode(b)) return fv_col_is_special(fv_varlist_table(b), i);
    return b->ts_n > 0 && b->vl_rcp[i].op != nullptr;
}

const char* fv_varlist_format(const syn_block* b, int32_t i)
{
    if (fv_mode(b)) return fv_col_format(fv_varlist_table(b), i);
    const int32_t v = b->vl_vr[i];
    // Constants and numbers beyond ds_K have no format slot and fall back to the general format.
    return v > 0 && static_cast<uint32_t>(v) <= ds_K ? ds_fmt + static_cast<size_t>(v - 1) * DS_FMT_SIZE : "%9.0g";
}

namespace {

// An index out of range counts as not omitted, so callers need no check of their own before
// asking.
bool omitted_col(const fv_toc* t, int32_t i) { return i >= 0 && i < t->ncols && t->cols[i]->omitted; }

}  // namespace

double fv_varlist_mean(const syn_block* b, int32_t i)
{
    if (!fv_mode(b)) return MV_SYS;
    const fv_toc* t = fv_varlist_table(b);
    if (omitted_col(t, i) && !b->fvopt[0]) return 0;
    return fv_col_mean(t, i);
}

double fv_varlist_total(const syn_block* b, int32_t i)
{
    if (!fv_mode(b)) return MV_SYS;
    const fv_toc* t = fv_varlist_table(b);
    if (omitted_col(t, i) && !b->fvopt[0]) return 0;
    return fv_col_total(t, i);
}

int fv_varlist_is_omitted(const syn_block* b, int32_t i)
{
    return fv_mode(b) && omitted_col(fv_varlist_table(b), i) ? 1 : 0;
}

double fv_varlist_value(const syn_block* b, int32_t i, int64_t obs)
{
    if (fv_mode(b)) return fv_col_value_stored(fv_varlist_table(b), i, obs);
    const int32_t v = b->vl_vr[i];
    // Observations count from 1 to ds_N. Anything outside, a constant element or no current
    // dataset gives system missing.
    if (v <= 0 || !ds_current || obs < 1 || obs > static_cast<int64_t>(ds_N)) return MV_SYS;
    return ds_get_num(ds_current, static_cast<uint32_t>(v), static_cast<uint32_t>(obs));
}

double fv_varlist_value_ts(const syn_block* b, int32_t i, int64_t obs)
{
    if (fv_mode(b)) return fv_term_value(fv_varlist_table(b), i, obs);
    return syn_var_value(b, i, obs);
}

int32_t fv_varlist_name(const syn_block* b, int32_t i, char* buf, size_t size)
{
    return fv_varlist_name(var_cols_of(b), i, buf, size);
}

int32_t fv_varlist_text(const syn_block* b, char* buf, size_t size, int32_t first)
{
    if (size) buf[0] = '\0';
    if (fv_mode(b)) return fv_toc_termlist(fv_varlist_table(b), buf, size, first, -1);
    size_t pos = 0;
    for (int32_t i = std::max<int32_t>(first, 0); i < b->vl_n; ++i) {
        const syn_vl_rec& r = b->vl_rcp[i];
        // The blank belongs to each element after the first one written. Operated elements are
        // shown through their record's typed variable, so L.y stays L.y after it was materialised.
        const std::string t = (i > std::max<int32_t>(first, 0) ? " " : "") +
                              std::string(r.op ? syn_tsvar_text(r.op, r.var) : syn_tsvar_text(nullptr, b->vl_vr[i]));
        // Leaves room for the closing zero byte and never cuts an element. With size 8, "abc"
        // fits, but " defg" would bring the length to 8, so 1000 is returned and the buffer still
        // holds "abc".
        if (pos + t.size() >= size) return 1000;
        memcpy(buf + pos, t.c_str(), t.size() + 1);
        pos += t.size();
    }
    return 0;
}

void fv_varlist_remove(syn_block* b, int32_t i)
{
    if (fv_mode(b)) {
        fv_toc_remove_col(fv_varlist_table(b), i);
        return;
    }
    if (i < 0 || i >= b->vl_n) return;
    for (int32_t k = i + 1; k < b->vl_n; ++k) {
        b->vl_vr[k - 1] = b->vl_vr[k];
        b->vl_rcp[k - 1] = b->vl_rcp[k];
    }
    --b->vl_n;
}

int32_t fv_note_omitted(syn_block* b, int32_t i, int print, int* dropped)
{
    return fv_note_omitted(var_cols_of(b), i, print, dropped);
}

int32_t fv_varlist_ngroups(const syn_block* b)
{
    // Goes by the presence of a table and not by the mode flag, unlike the column queries.
    const fv_toc* t = fv_varlist_table(b);
    return t ? t->groups[0] : b->vl_ngrp;
}

int32_t fv_varlist_group_bound(const syn_block* b, int32_t i)
{
    const fv_toc* t = fv_varlist_table(b);
    const int32_t n = fv_varlist_ngroups(b);
    if (i < 0 || i >= n) return 0;
    // The shift by one matches copy_groups, so both sources agree: for groups {2, 0, 3, 5}, i = 0
    // gives 3 and i = 1 gives 5. The first boundary, 0, cannot be asked for here.
    return t ? t->groups[i + 2] : b->vl_grp[i + 1];
}

// ---- Of a varlist's values ---------------------------------------------------------

namespace {

const fv_toc* marked_table(const var_cols& c) { return c.fv_marked ? static_cast<const fv_toc*>(c.fvtab) : nullptr; }

}  // namespace

int fv_varlist_has_fvops(const var_cols& c)
{
    // Takes the table whether or not it is marked, so the answer does not depend on the mode flag.
    const fv_toc* t = fv_varlist_table(c);
    if (!t) return 0;
    return t->has_slash || t->nfterms > 0 || t->nlterms > 0 || t->novterms > 0 || count_kind(t, FVT_INTER) > 0;
}

int32_t fv_varlist_count(const var_cols& c)
{
    const fv_toc* t = marked_table(c);
    return t ? t->ncols : c.n;
}

int32_t fv_varlist_varindex(const var_cols& c, int32_t i)
{
    const fv_toc* t = marked_table(c);
    return t ? fv_col_typed_var(t, i) : c.var[i];
}

int32_t fv_varlist_plain_var(const var_cols& c, int32_t i)
{
    const fv_toc* t = marked_table(c);
    return t ? fv_col_plain_var(t, i) : c.var[i];
}

int fv_varlist_is_special(const var_cols& c, int32_t i)
{
    const fv_toc* t = marked_table(c);
    if (t) return fv_col_is_special(t, i);
    return var_col_operated(c, i);
}

double fv_varlist_mean(const var_cols& c, int32_t i)
{
    const fv_toc* t = marked_table(c);
    if (!t) return MV_SYS;
    // fv_anova plays the part here that fvopt[0] plays in the parse-result version.
    if (omitted_col(t, i) && !c.fv_anova) return 0;
    return fv_col_mean(t, i);
}

int fv_varlist_is_omitted(const var_cols& c, int32_t i)
{
    const fv_toc* t = marked_table(c);
    return t && omitted_col(t, i) ? 1 : 0;
}

double fv_varlist_value(const var_cols& c, int32_t i, int64_t obs)
{
    if (const fv_toc* t = marked_table(c)) return fv_col_value_stored(t, i, obs);
    const int32_t v = c.var[i];
    if (v <= 0 || !ds_current || obs < 1 || obs > static_cast<int64_t>(ds_N)) return MV_SYS;
    return ds_get_num(ds_current, static_cast<uint32_t>(v), static_cast<uint32_t>(obs));
}

double fv_varlist_value_ts(const var_cols& c, int32_t i, int64_t obs)
{
    if (const fv_toc* t = marked_table(c)) return fv_term_value(t, i, obs);
    return var_col_value(c, i, obs);
}

int32_t fv_varlist_name(const var_cols& c, int32_t i, char* buf, size_t size)
{
    if (size) buf[0] = '\0';
    if (const fv_toc* t = marked_table(c)) {
        // A bad index is not an error: the buffer stays an empty string and 0 is returned.
        if (i < 0 || i >= t->ncols) return 0;
        return fv_term_text(t, i, buf, size, 0, 0);
    }
    // For an operated element this is the name of the typed variable, without its operator.
    const int32_t v = var_col_operated(c, i) ? c.ops[i].var : c.var[i];
    if (v <= 0 || static_cast<uint32_t>(v) > ds_K || size == 0) return 0;
    const char* n = ds_nam + static_cast<size_t>(v - 1) * DS_NAME_SIZE;
    const size_t len = strlen(n);
    // A name that does not fit is cut but still closed: "weight" with size 5 gives "weig" and
    // 1000.
    const size_t k = std::min(len, size - 1);
    memcpy(buf, n, k);
    buf[k] = '\0';
    return k == len ? 0 : 1000;
}

int32_t fv_note_omitted(const var_cols& c, int32_t i, int print, int* dropped)
{
    if (c.fv_marked && c.fvtab) return fv_col_note_omitted(static_cast<fv_toc*>(c.fvtab), i, print, dropped);
    // The plain list loses nothing here, so the caller is told that no column was dropped, even
    // when the note is printed.
    if (dropped) *dropped = 0;
    if (!print || i < 0 || i >= c.n) return 0;
    const syn_tsop* op = var_col_operated(c, i) ? c.ops[i].op : nullptr;
    // Uses the typed variable with its operator, so the note names L.y and not the work variable
    // that holds its values.
    const int32_t v = op ? c.ops[i].var : c.var[i];
    if (v <= 0 || static_cast<uint32_t>(v) > ds_K) return 0;
    out_level_scope lv(OUT_TEXT);
    out_text((std::string("note: ") + syn_tsvar_text(op, v) + " omitted because of collinearity").c_str());
    out_newline();
    return 0;
}

}  // namespace fvl
