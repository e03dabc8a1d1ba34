// Queries against factor-variable tables.
#include "matrix/fv/fv_query.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

#include "core/errors.h"
#include "core/object_store.h"
#include "core/output.h"
#include "data/dataset.h"
#include "interp/syntax/tsops.h"
#include "interp/syntax/varlist.h"
#include "matrix/fv/fv_base.h"
#include "matrix/fv/fv_parse.h"
#include "matrix/stripes/stripes.h"
#include "matrix/fv/fv_varlist.h"

namespace fvl {

// Fills out with 1-based column numbers grouped into eleven buckets, ended by -1. Columns keep
// table order within a bucket, and the constant is numbered ncols + 1. With columns x, an omitted
// level and a two-factor interaction, constant last, the list is 1, 3, 2, 4, -1.
int32_t fv_col_order(const fv_toc* t, int with_constant, int constant_last, int32_t skip, std::vector<int32_t>* out)
{
    out->clear();
    if (int32_t rc = fv_toc_need_cols(t)) return rc;
    // A table without columns gives the terminator alone, even when with_constant is set.
    if (t->ncols == 0) {
        out->push_back(-1);
        return 0;
    }
    std::vector<int32_t> buckets[11];
    if (with_constant && !constant_last) buckets[0].push_back(t->ncols + 1);
    for (int32_t i = skip > 0 ? skip : 0; i < t->ncols; ++i) {
        const fv_col* c = t->cols[i];
        int b = 0;
        if (c->omitted) {
            b = 10;
        } else if (c->term->kind == FVT_INTER) {
            const auto* r = static_cast<const fv_iterm*>(c->term->rec);
            // Any number of plain members adds one to the order, so a#b#c.x#c.y lands in bucket 3.
            // The cap at 9 keeps bucket 10 for omitted columns.
            b = r->nfvars + (r->nsvars > 0 ? 1 : 0);
            if (b > 9) b = 9;
        }
        buckets[b].push_back(i + 1);
    }
    // Pushed after the loop, so that the constant follows the omitted columns sharing this bucket.
    if (with_constant && constant_last) buckets[10].push_back(t->ncols + 1);
    for (const auto& b : buckets) out->insert(out->end(), b.begin(), b.end());
    out->push_back(-1);
    return 0;
}

// Tests the first n terms, or all of them when n is not positive or too large, and stops at the
// first factor or interaction with one message and 198.
int32_t fv_check_depvar(const fv_toc* t, int dependent, const char* subject, int32_t n)
{
    if (!t) return 0;
    const int32_t k = n > 0 && n < t->nterms ? n : t->nterms;
    for (int32_t i = 0; i < k; ++i) {
        const uint32_t kind = t->terms[i]->kind;
        if (kind != FVT_FACTOR && kind != FVT_INTER) continue;
        std::string who;
        // The plural depends on how many terms are tested, not on how many offend; subject is used
        // only when a single term is tested.
        if (k > 1) who = "depvars";
        else if (subject && *subject) who = subject;
        else who = dependent ? "depvar" : "the first variable in varlist";
        const char* what = kind == FVT_FACTOR ? (k > 1 ? "may not be factor variables" : "may not be a factor variable")
                                              : (k > 1 ? "may not be interactions" : "may not be an interaction");
        out_level_scope lv(OUT_ERROR);
        out_text((who + " " + what).c_str());
        out_newline();
        return 198;
    }
    return 0;
}

int fv_toc_has_nesting(const fv_toc* t)
{
    if (!t) return 0;
    for (int32_t k = 0; k < t->nterms; ++k) {
        // The slash array may be absent, hence the null test before it is indexed.
        if (t->slash && t->slash[k]) return 1;
        if (t->terms[k]->kind != FVT_INTER) continue;
        const auto* r = static_cast<const fv_iterm*>(t->terms[k]->rec);
        for (int32_t j = 0; j < r->nfvars; ++j)
            if (r->sep[j] == '|' || r->sep[j] == '@') return 1;
    }
    return 0;
}

// A lone factor term counts here as well, while an interaction of plain variables only, such as
// c.x#c.y, does not.
int fv_toc_has_interactions(const fv_toc* t)
{
    if (!t) return 0;
    for (int32_t k = 0; k < t->nterms; ++k) {
        const fv_term* term = t->terms[k];
        if (term->kind == FVT_FACTOR) return 1;
        if (term->kind == FVT_INTER && static_cast<const fv_iterm*>(term->rec)->nfvars > 0) return 1;
    }
    return 0;
}

// Takes a 0-based column and reports the first member of its term with a negative variable number,
// factors before plain variables. The pseudo-variables of an fv_name_scope have negative numbers,
// so they are reported too.
int32_t fv_col_check_vars(const fv_toc* t, int32_t col)
{
    if (int32_t rc = fv_toc_need_cols(t)) return rc;
    if (col < 0 || col >= t->ncols) {
        out_error("internal FV error: out of range for FV ivars\n");
        return 174;
    }
    const fv_term* term = t->cols[col]->term;
    switch (term->kind) {
    case FVT_VAR: {
        const auto* s = static_cast<const fv_svar*>(term->rec);
        return s->var < 0 ? err_var_not_found(obj_name(s)) : 0;
    }
    case FVT_FACTOR: {
        const auto* f = static_cast<const fv_fvar*>(term->rec);
        return f->var < 0 ? err_var_not_found(obj_name(f)) : 0;
    }
    case FVT_INTER: {
        const auto* r = static_cast<const fv_iterm*>(term->rec);
        for (int32_t j = 0; j < r->nfvars; ++j)
            if (r->fvars[j]->var < 0) return err_var_not_found(obj_name(r->fvars[j]));
        for (int32_t j = 0; j < r->nsvars; ++j)
            if (r->svars[j]->var < 0) return err_var_not_found(obj_name(r->svars[j]));
        return 0;
    }
    default: return 0;
    }
}

// Works on a full matrix: first limits which columns are looked at but does not shift the index,
// so with stride 5 column 2 is m[12]. The columns must already be built, since fv_toc_need_cols is
// not called here.
void fv_zero_omitted_diag(const fv_toc* t, int32_t first, double* m, int32_t stride)
{
    if (!t || !m) return;
    for (int32_t i = first > 0 ? first : 0; i < t->ncols; ++i)
        if (t->cols[i]->omitted) m[static_cast<size_t>(i) * static_cast<size_t>(stride) + static_cast<size_t>(i)] = 0;
}

// Rebuilds the table from its variable records instead of its terms, so interactions break up into
// their members: plain variables first, then factors. The old table is consumed either way, and on
// failure *slot becomes null.
int32_t fv_toc_variables_only(fv_toc** slot)
{
    fv_toc* old = *slot;
    if (!old) return 0;
    fv_toc_move_level(old, 18);
    fv_toc* t = fv_toc_new("");
    int32_t rc = t ? 0 : 950;
    for (int32_t i = 0; rc == 0 && i < old->nsvars; ++i) {
        const fv_svar* s = old->svars[i];
        if (strcmp(obj_name(s), "_cons") == 0) continue;
        rc = fv_toc_add_var(t, nullptr, obj_name(s), s->typed_var, s->has_op ? &s->op : nullptr, 0, 0);
    }
    for (int32_t i = 0; rc == 0 && i < old->nfvars; ++i) {
        const fv_fvar* f = old->fvars[i];
        fv_opspec prefix;
        if ((rc = fv_prefix_from_record(f, &prefix))) break;
        // Levels that were given explicitly are carried over with their omit marks cleared; other
        // factors keep only what fv_prefix_from_record put in the prefix.
        if (f->explicit_levels && f->levels_known && f->levels) {
            // Tested before the copy, so that no more than FV_LEVELS_MAX entries are written into
            // prefix.
            if (f->nlevels > FV_LEVELS_MAX) {
                out_level_scope lv(OUT_ERROR);
                out_text("too many levels");
                out_newline();
                rc = 198;
                break;
            }
            for (int32_t k = 0; k < f->nlevels; ++k) {
                prefix.levels.levels[k] = f->levels[k];
                prefix.levels.omit[k] = 0;
            }
            prefix.levels.count = f->nlevels;
            prefix.level_given = 1;
        }
        rc = fv_toc_add_factor(t, nullptr, obj_name(f), f->typed_var, f->has_op ? &f->op : nullptr, &prefix, 0);
    }
    // The old table is freed only now because the loops read names, operators and levels out of
    // its records.
    fv_toc_free(old, 1);
    if (rc) {
        fv_toc_free(t, 1);
        *slot = nullptr;
        return rc;
    }
    t->state = FVS_PARSED;
    for (int32_t i = 0; i < t->nsvars; ++i) t->has_tsops |= t->svars[i]->has_op;
    for (int32_t i = 0; i < t->nfvars; ++i) t->has_tsops |= t->fvars[i]->has_op;
    *slot = t;
    return 0;
}

namespace {

// The plan and its five arrays of n entries in one block.
acc_colplan* plan_new(int32_t n)
{
    // At least one entry per array, so n of 0 still gives valid pointers. The arrays live in the
    // plan's own allocation and must not be freed separately.
    const size_t cap = static_cast<size_t>(n > 0 ? n : 1);
    const size_t bytes = sizeof(acc_colplan) + 5 * cap * sizeof(int32_t);
    void* mem = ::operator new(bytes, std::nothrow);
    if (!mem) return nullptr;
    auto* p = new (mem) acc_colplan{};
    auto* arrays = reinterpret_cast<int32_t*>(p + 1);
    std::fill(arrays, arrays + 5 * cap, 0);
    p->cont = arrays;
    p->block_start = arrays + cap;
    p->block_cells = arrays + 2 * cap;
    p->block_active = arrays + 3 * cap;
    p->block_hascont = arrays + 4 * cap;
    return p;
}

}  // namespace

acc_colplan* fv_varlist_colplan(const syn_block* b, int32_t split) { return fv_varlist_colplan(var_cols_of(b), split); }

acc_colplan* fv_varlist_colplan(const var_cols& vc, int32_t split)
{
    const fv_toc* t = fv_varlist_table(vc);
    if (!vc.fv_marked || !t) {
        // Without a marked table a split past the end is refused with null, the same result as a
        // failed allocation; the table path below clamps it instead.
        if (split > vc.n) return nullptr;
        acc_colplan* p = plan_new(vc.n);
        if (!p) return nullptr;
        for (int32_t i = 0; i < vc.n; ++i) {
            if (vc.var[i] == 0) continue;
            if (split > 0 && i == split) p->ncont1 = p->ncont;
            p->cont[p->ncont++] = i;
        }
        if (split > 0) {
            if (split >= vc.n) p->ncont1 = p->ncont;
            p->split = split;
            p->ncont2 = p->ncont - p->ncont1;
        }
        return p;
    }
    const int32_t k = t->ncols;
    acc_colplan* p = plan_new(k);
    if (!p) return nullptr;
    if (split > k) split = k;
    bool split_done = split <= 0;
    // Records the first part's totals once, at the first run starting at or after split. A block
    // straddling the split therefore counts wholly in the first part: with x, three levels of a,
    // then y and split 2, the mark falls at column 4 with ncont1 1, nblocks1 1 and ncells1 3.
    auto mark_split = [&](int32_t col) {
        if (split_done || col < split) return;
        p->ncont1 = p->ncont;
        p->nblocks1 = p->nblocks;
        p->ncells1 = p->ncells;
        split_done = true;
    };
    for (int32_t c = 0; c < k;) {
        mark_split(c);
        const fv_term* term = t->cols[c]->term;
        int32_t cells = 0;
        int hascont = 0;
        if (term->kind == FVT_FACTOR) {
            cells = static_cast<const fv_fvar*>(term->rec)->nlevels;
        } else if (term->kind == FVT_INTER) {
            const auto* r = static_cast<const fv_iterm*>(term->rec);
            if (r->nfvars > 0) {
                cells = r->ncells;
                hascont = r->nsvars > 0 || r->nlvars > 0;
            }
        }
        // No cells means a column standing alone. It goes into cont by its 0-based position,
        // except _cons, which enters neither cont nor a block.
        if (cells <= 0) {
            const bool cons = term->kind == FVT_VAR && strcmp(obj_name(term->rec), "_cons") == 0;
            if (!cons) p->cont[p->ncont++] = c;
            ++c;
            continue;
        }
        // The block is as long as its columns run over the same term.
        int32_t n = 0;
        while (c + n < k && t->cols[c + n]->term == term) ++n;
        // The length stored is the counted run, not cells, which only decides that this is a
        // block. The run is at least 1, so the loop always advances.
        p->block_start[p->nblocks] = c;
        p->block_cells[p->nblocks] = n;
        p->block_hascont[p->nblocks] = hascont;
        ++p->nblocks;
        p->ncells += n;
        c += n;
    }
    if (split > 0) {
        // Catches a split that no run start reached, either equal to k or inside the last block.
        mark_split(k);
        p->split = split;
        p->ncont2 = p->ncont - p->ncont1;
        p->nblocks2 = p->nblocks - p->nblocks1;
        p->ncells2 = p->ncells - p->ncells1;
    }
    return p;
}

void fv_colplan_free(acc_colplan* plan)
{
    if (!plan) return;
    // The plan was built by placement new in raw storage, so the destructor is called by hand
    // before the block is released.
    plan->~acc_colplan();
    ::operator delete(plan);
}

// Parses at the cursor, then flattens the table into b's variable list: plain variables first,
// then factors, whatever order they were typed in. A failure after the parse can leave the list
// partly filled.
int32_t fv_varlist_to_vars(tok_cursor* cur, syn_block* b)
{
    if (int32_t rc = fv_parse_varlist(cur, b, nullptr, 1)) return rc;
    const fv_toc* t = fv_varlist_table(b);
    b->vl_n = 0;
    b->ts_n = 0;
    if (t && t->nterms > 0) {
        for (int32_t i = 0; i < t->nsvars; ++i) {
            const fv_svar* s = t->svars[i];
            // Only positive numbers are dataset variables; anything else is left out of the list.
            if (s->var <= 0) continue;
            if (int32_t rc = syn_varlist_add(b, s->var)) return rc;
            if (s->has_op)
                if (int32_t rc = syn_var_set_tsop(b, &s->op, b->vl_n - 1)) return rc;
        }
        for (int32_t i = 0; i < t->nfvars; ++i) {
            const fv_fvar* f = t->fvars[i];
            if (f->var <= 0) continue;
            if (int32_t rc = syn_varlist_add(b, f->var)) return rc;
            if (f->has_op)
                if (int32_t rc = syn_var_set_tsop(b, &f->op, b->vl_n - 1)) return rc;
        }
        // Called once, after all operators are attached, and only if some variable has one.
        if (b->ts_n > 0)
            if (int32_t rc = syn_ts_settings()) return rc;
        b->has_vl = 1;
        return 0;
    }
    // Nothing was typed: a required varlist is an error, a refused one stays empty, and otherwise
    // all dataset variables except those named (e) are listed, without setting has_vl.
    if (b->sp_vl == SYN_REQUIRED) {
        out_error("varlist required\n");
        return 100;
    }
    if (b->sp_vl != SYN_REFUSED)
        for (uint32_t v = 1; v <= ds_K; ++v)
            if (strcmp(ds_nam + static_cast<size_t>(v - 1) * DS_NAME_SIZE, "(e)") != 0)
                if (int32_t rc = syn_varlist_add(b, static_cast<int32_t>(v))) return rc;
    return 0;
}

}  // namespace fvl
