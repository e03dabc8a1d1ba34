// Stripes and variable lists: a command's variable list written as stripe
// elements, and stripe elements read back as dataset variables with their
// time-series operators.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "core/errors.h"
#include "core/object_store.h"
#include "core/output.h"
#include "data/dataset.h"
#include "interp/expr/est_results.h"
#include "interp/syntax/names.h"
#include "interp/syntax/syntax.h"
#include "interp/syntax/tsops.h"
#include "matrix/fv/fv_cols.h"
#include "matrix/fv/fv_sample.h"
#include "matrix/fv/fv_stripe.h"
#include "matrix/fv/fv_toc.h"
#include "matrix/stripes/stripes.h"
#include "matrix/stripes/stripes_pool.h"

// Carries names between command variable lists, expanded factor-variable lists and stripes, and
// fills stripes with means and weights. The append functions add elements at the end of a stripe,
// and ms_to_varlist goes the other way. The refresh functions rebuild a column list from a stripe,
// compute its statistics over a sample and store them by position, so columns and elements must
// match one to one. A stripe's state is set to 2 when that work is done. Elements appended before
// an error stay in the stripe.
int32_t ms_append_varlist(syn_block* b, ms_stripe* s, const char* eq, int32_t from, int32_t to, int cons)
{
    for (int32_t j = from; j < to; ++j) {
        const int32_t var = syn_var_base(b, j);
        if (var < 1 || static_cast<uint32_t>(var) > ds_K) return err_rc(1000);
        // The operator text, copied before the next call reuses its buffer.
        const std::string op = syn_tsop_text(syn_var_tsop(b, j), 0);
        // Variable numbers start at 1 and names lie DS_NAME_SIZE bytes apart, so variable 3 is at
        // 2 * DS_NAME_SIZE. The 64-bit product keeps a large offset from overflowing.
        if (int32_t rc = ms_append(s, eq, 0, op.c_str(), ds_nam + int64_t(var - 1) * DS_NAME_SIZE)) return rc;
    }
    return cons ? ms_append(s, eq, 0, nullptr, "_cons") : 0;
}

// Adds one entry per element after those already in the block. A failure partway leaves the
// entries made so far counted in vl_n. has_ops becomes 1 once an operator that is not empty has
// been stored.
int32_t ms_to_varlist(syn_block* b, const ms_stripe* s, int32_t first, int32_t end, int quiet, int* has_ops)
{
    *has_ops = 0;
    if (first < 0 || end > ms_count(s) || first > end) return err_rc(1000);
    // Room for the whole range is tested first, so the loop can advance vl_n without a check. With
    // 95 entries, a capacity of 100 and 6 elements, 101 is too many and the result is 103.
    if (int64_t(b->vl_n) + (end - first) > b->vl_cap) return err_rc(103);
    for (int32_t i = first; i < end; ++i) {
        const ms_namerec* r = ms_rec(s, ms_elem_at(s, i)->namerec);
        if (!r || r->kind != MS_TERM_NAME) return 198;
        // The entry is taken and cleared before the name is looked up, so an element without a
        // variable, such as _cons, still holds its place and entries keep the order of the
        // elements.
        const int32_t k = b->vl_n++;
        b->vl_vr[k] = 0;
        b->vl_rcp[k] = syn_vl_rec{nullptr, 0};
        const char* name = ms_pool::str(s, r->name);
        if (!*name || strcmp(name, "_cons") == 0) continue;
        // Names are exact from version 8 on; older code may abbreviate.
        int32_t var;
        if (ms_user_version() >= 800) {
            var = syn_var_index(name);
        } else {
            var = syn_var_find(name, 11, 0);
            if (var < 1 || static_cast<uint32_t>(var) > ds_K) var = 0;
        }
        if (var < 1) {
            if (quiet) {
                // The -1 sets a name that was not found apart from the 0 of a constant or nameless
                // element.
                b->vl_vr[k] = -1;
                continue;
            }
            out_level_scope level(OUT_ERROR);
            out_ovtx("variable {bf}");
            out_write(name, 0);
            out_ovtx("{sf} not found\n");
            return 111;
        }
        b->vl_vr[k] = var;
        b->vl_rcp[k].var = var;
        const char* op = ms_pool::str(s, r->op);
        if (!*op) continue;
        syn_tsop rec{};
        if (int32_t rc = syn_tsop_parse(&rec, op)) return rc;
        // An operator text that parses to nothing leaves the entry plain and does not count for
        // has_ops.
        if (syn_tsop_empty(&rec)) continue;
        if (int32_t rc = syn_var_set_tsop(b, &rec, k)) return rc;
        *has_ops = 1;
    }
    return 0;
}

// ---- Cell statistics and expanded factor-variable lists -------------------------------

namespace {

// Factor j of interaction element i: its factor record and level index.
bool cell_factor(const ms_stripe* s, int32_t i, int32_t j, int32_t* rec, int32_t* level)
{
    const ms_elem* e = ms_elem_at(s, i);
    const ms_iterm* t = e ? ms_iterm_of(s, e->namerec) : nullptr;
    if (!t || j >= t->n_factor) return false;
    *rec = t->factor[j];
    *level = ms_cell_level(s, e->namerec, e->index, j);
    // A negative level index also counts as failure, so callers can use the level without testing
    // it.
    return *level >= 0;
}

// values holds the factors' numbers from index 0 and the variables' from MS_MEMBERS. They are
// stored with the member records, so elements that share a factor record and level share one
// number, and the last write stays. which is 0 for means and 1 for weights; variables take a mean
// but no weight.
void set_cell_stats(ms_stripe* s, int32_t i, const double* values, int which)
{
    const ms_elem* e = ms_elem_at(s, i);
    const ms_iterm* t = e ? ms_iterm_of(s, e->namerec) : nullptr;
    if (!t) return;
    for (int32_t j = 0; j < t->n_factor; ++j) {
        int32_t rec = 0, level = 0;
        if (!cell_factor(s, i, j, &rec, &level)) continue;
        if (double* p = ms_pool::level_stat(s, rec, level, which)) *p = values[j];
    }
    if (which == 0)
        for (int32_t k = 0; k < t->n_var; ++k)
            if (ms_rec(s, t->var[k])->kind == MS_TERM_NAME) ms_pool::rec(s, t->var[k])->mean = values[MS_MEMBERS + k];
}

void set_text(char* dst, size_t size, const char* text)
{
    // Null becomes the empty text, and a text that is too long is cut and still terminated.
    snprintf(dst, size, "%s", text ? text : "");
}

// The result may sit in a buffer that the next operator text reuses, so it has to be used or
// copied before then.
const char* op_text(const syn_tsop& op, uint8_t has_op) { return has_op ? syn_tsop_text(&op, 0) : ""; }

// The level a level is compared with under a coding operator: the base
// for reference coding, none otherwise (the other contrasts name their
// comparison levels when they are written).
int32_t versus(const fvl::fv_fvar* f, int32_t value)
{
    // Coding 13 is the one written "r". With base 1, level 3 gives 1 and reads r3vs1, while level
    // 1 gives -1 and has no comparison.
    return f->coding == 13 && f->base_value >= 0 && value != f->base_value ? f->base_value : -1;
}

void factor_part(ms_spec* spec, int32_t j, const fvl::fv_fvar* f, int32_t value)
{
    ms_fpart& p = spec->factor[j];
    set_text(p.op, sizeof p.op, op_text(f->op, f->has_op));
    set_text(p.name, sizeof p.name, obj_name(f));
    p.level = value;
    // A negative base_value means no base. The 1 stored for a level at its base is what spec_mark
    // writes as "b".
    spec->base[j] = f->base_value >= 0 && value == f->base_value ? 1 : 0;
    spec->coding[j] = static_cast<int32_t>(f->coding);
    spec->vs[j] = versus(f, value);
}

}  // namespace

void ms_set_cell_means(ms_stripe* s, int32_t i, const double* values) { set_cell_stats(s, i, values, 0); }
void ms_set_cell_sumws(ms_stripe* s, int32_t i, const double* values) { set_cell_stats(s, i, values, 1); }

int32_t ms_append_fvlist(ms_stripe* s, const char* eq, const fvl::fv_toc* t, int32_t from, int32_t to, int marks,
                         int cons)
{
    using namespace fvl;
    if (int32_t rc = fv_toc_need_cols(t)) return rc;
    if (from < 0 || to > t->ncols || from > to) return err_rc(1000);
    // One specification serves all the columns, so ms_spec_init has to run before each new
    // filling.
    auto spec = std::make_unique<ms_spec>();
    // A term that ends a group ("/" after it) puts a separator after its
    // last element.
    auto term_index = [t](const fv_term* term) {
        for (int32_t k = 0; k < t->nterms; ++k)
            if (t->terms[k] == term) return k;
        return -1;
    };
    auto close_group = [&](int32_t term) {
        if (!t->has_slash || term < 0 || !t->slash[term] || ms_count(s) == 0) return;
        ms_pool::elems(s)[ms_count(s) - 1].sep_after = 1;
        s->group_sep = 1;
    };
    int32_t term = from < to ? term_index(t->cols[from]->term) : -1;
    for (int32_t i = from; i < to; ++i) {
        const fv_col* c = t->cols[i];
        const int32_t k = term_index(c->term);
        // The separator goes on the last element appended so far, so the old group must be closed
        // before the new term adds its own element.
        if (k != term) close_group(term);
        term = k;
        const bool omit = marks && c->omitted;
        int32_t rc = 0;
        switch (c->term->kind) {
        case FVT_VAR: {
            const auto* v = static_cast<const fv_svar*>(c->term->rec);
            rc = ms_append(s, eq, omit, op_text(v->op, v->has_op), obj_name(v));
            break;
        }
        case FVT_FACTOR: {
            const auto* f = static_cast<const fv_fvar*>(c->term->rec);
            ms_spec_init(spec.get());
            set_text(spec->eq, sizeof spec->eq, eq);
            spec->type = 2;
            spec->n_factor = 1;
            factor_part(spec.get(), 0, f, f->levels[c->level]);
            spec->omitted = omit;
            rc = ms_append_spec(s, spec.get());
            break;
        }
        case FVT_INTER: {
            const auto* r = static_cast<const fv_iterm*>(c->term->rec);
            ms_spec_init(spec.get());
            set_text(spec->eq, sizeof spec->eq, eq);
            spec->type = 4;
            spec->n_factor = r->nfvars;
            spec->n_var = r->nsvars;
            for (int32_t j = 0; j < r->nfvars; ++j) {
                // The table is flat, with FV_ITERM_MEMBERS places per cell however many are used:
                // factor 1 of cell 2 is at 2 * FV_ITERM_MEMBERS + 1.
                factor_part(spec.get(), j, r->fvars[j], r->cell_levels[FV_ITERM_MEMBERS * c->level + j]);
                // A member is at its base only in a cell the expansion left
                // out: without the main effects every cell of c.x#i.a stays.
                if (!c->omitted) spec->base[j] = 0;
                spec->sep[j] = r->sep[j];
                if (r->sep[j]) spec->any_sep = 1;
            }
            for (int32_t j = 0; j < r->nsvars; ++j) {
                set_text(spec->var[j].op, sizeof spec->var[j].op, op_text(r->svars[j]->op, r->svars[j]->has_op));
                set_text(spec->var[j].name, sizeof spec->var[j].name, obj_name(r->svars[j]));
            }
            spec->omitted = omit;
            rc = ms_append_spec(s, spec.get());
            // Leaves the switch with rc set and skips the statistics, which would otherwise go to
            // whatever element is last; rc is returned below.
            if (rc) break;
            double means[2 * MS_MEMBERS] = {}, sumws[2 * MS_MEMBERS] = {};
            for (int32_t j = 0; j < r->nfvars; ++j) {
                const fv_fvar* f = r->fvars[j];
                const int32_t lv = r->cell_ilevels ? r->cell_ilevels[FV_ITERM_MEMBERS * c->level + j] : -1;
                // Where level indexes, means or weights are missing, the entries keep the zeros
                // they started with.
                if (lv >= 0 && lv < f->nlevels && f->means && f->weights) {
                    means[j] = f->means[lv];
                    sumws[j] = f->weights[lv];
                }
            }
            for (int32_t j = 0; j < r->nsvars; ++j) means[MS_MEMBERS + j] = r->svars[j]->mean;
            ms_set_cell_means(s, ms_count(s) - 1, means);
            ms_set_cell_sumws(s, ms_count(s) - 1, sumws);
            break;
        }
        // Going on to the next column also skips the statistics below, which would overwrite those
        // of the element before.
        default: continue;  // latent columns have no element
        }
        if (rc) return rc;
        ms_set_mean(s, ms_count(s) - 1, fv_col_mean(t, i));
        ms_set_sumw(s, ms_count(s) - 1, fv_col_weight(t, i));
    }
    // The loop closes a group when it meets the next term, so the last one is closed here, before
    // _cons can become the last element.
    close_group(term);
    if (cons) {
        if (int32_t rc = ms_append(s, eq, 0, nullptr, "_cons")) return rc;
        // The constant is 1 in every observation, and so is its mean.
        ms_set_mean(s, ms_count(s) - 1, 1.0);
    }
    s->nobs = t->N;
    s->sumw = t->sumw;
    return 0;
}

// ---- Statistics refreshed from the data -------------------------------------------------

int32_t ms_fvinfo_refresh(ms_stripe* s, syn_block* b)
{
    fvl::fv_sample_spec sample;
    if (b) {
        // A first observation that is not set, or not positive, means starting at observation 1.
        // Without a block the sample keeps its defaults.
        sample.first = b->in_first > 0 ? b->in_first : 1;
        sample.last = b->in_last;
        // The block's condition (e(sample) after estimation) and weights.
        sample.parse = b;
        sample.cond = b->has_if;
        sample.wexp = b->has_wexp && b->wt_kind != 0 ? 1 : 0;
    }
    return ms_fvinfo_refresh_over(s, b, sample);
}

int32_t ms_fvinfo_refresh_over(ms_stripe* s, syn_block* b, const fvl::fv_sample_spec& sample)
{
    using namespace fvl;
    // Having no stripe is not an error, and a stripe in state 2 already has its statistics, so
    // repeated calls cost nothing.
    if (!s || s->state == 2) return 0;
    // Without factors or interactions there is nothing to compute, and the stripe is marked done
    // without reading the data.
    if (s->n_factor == 0 && s->n_inter == 0) {
        s->state = 2;
        return 0;
    }
    if (int32_t rc = ms_finish(s)) return rc;
    fv_free_level(b, 0);
    fv_toc* t = nullptr;
    int ts = 0;
    int32_t rc = fv_toc_from_stripe(s, 0, -1, 0, 0, &t, &ts);
    // The loop below uses i both as column and as element number, so a differing count would put
    // statistics on the wrong elements.
    if (rc == 0 && t->ncols != s->capacity) rc = err_rc(198);
    if (rc == 0) rc = fv_toc_col_means(t, sample);
    for (int32_t i = 0; rc == 0 && i < t->ncols; ++i) {
        const fv_col* c = t->cols[i];
        if (c->term->kind == FVT_INTER) {
            const auto* r = static_cast<const fv_iterm*>(c->term->rec);
            if (c->level < 0 || c->level >= r->ncells) {
                rc = err_rc(503);
                break;
            }
            double means[2 * MS_MEMBERS] = {}, sumws[2 * MS_MEMBERS] = {};
            for (int32_t j = 0; j < r->nfvars; ++j) {
                const fv_fvar* f = r->fvars[j];
                const int32_t lv = r->cell_ilevels ? r->cell_ilevels[FV_ITERM_MEMBERS * c->level + j] : -1;
                if (lv >= 0 && lv < f->nlevels && f->means && f->weights) {
                    means[j] = f->means[lv];
                    sumws[j] = f->weights[lv];
                }
            }
            for (int32_t j = 0; j < r->nsvars; ++j) means[MS_MEMBERS + j] = r->svars[j]->mean;
            ms_set_cell_means(s, i, means);
            ms_set_cell_sumws(s, i, sumws);
        }
        ms_set_mean(s, i, fv_col_mean(t, i));
        // Plain variables get a mean but keep the weight they had.
        if (c->term->kind != FVT_VAR) ms_set_sumw(s, i, fv_col_weight(t, i));
    }
    if (rc == 0) {
        s->nobs = t->N;
        s->sumw = t->sumw;
        // Set after full success, so that a failed refresh is tried again on the next call.
        s->state = 2;
    }
    // Runs after failures too, which is why the steps above pass rc along instead of returning; t
    // is not used after this.
    fv_free_level(b, 0);
    return rc;
}

int32_t res_b_fvinfo_refresh(syn_block* b)
{
    const int32_t cls = est_last_class();
    // Classes outside 1 to 8, and class 2, have nothing to refresh here, which counts as success.
    if (cls < 1 || cls > 8 || cls == 2) return 0;
    // If no such stripe is found, the null result passes through to ms_fvinfo_refresh_over, which
    // returns 0 for it.
    return ms_fvinfo_refresh(ms_find("colnames", 49), b);
}
