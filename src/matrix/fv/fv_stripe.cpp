// Factor-variable tables rebuilt from coefficient stripes.
#include "matrix/fv/fv_stripe.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/object_store.h"
#include "core/output.h"
#include "core/settings.h"
#include "data/dataset.h"
#include "interp/syntax/names.h"
#include "interp/syntax/obs_values.h"
#include "interp/syntax/tsops.h"
#include "matrix/fv/fv_base.h"
#include "matrix/fv/fv_iterm.h"
#include "matrix/fv/fv_levels.h"
#include "matrix/fv/fv_varlist.h"
#include "matrix/stripes/stripes.h"

namespace fvl {

namespace {

// Turns the elements of a coefficient stripe back into a factor-variable table and, in the other
// direction, appends a varlist's columns to a stripe. Each equation gets a builder over a fresh
// work table, which is read in two passes. The first makes a term per element and so collects
// levels and counts cells; the second, once finish_levels has settled the level arrays, fills
// means, weights and cells and adds one column per element. The finished work table is merged into
// a result that is kept at another object level meanwhile, so the order of the level moves
// matters.
struct builder {
    const ms_stripe* s;
    fv_toc* t;
    int allow_not_found;
    int take_omitted;
    fv_var_finder find;
    int has_ts = 0;

    // A variable's index: 0 for _cons, -1 when absent and allowed.
    int32_t lookup(const char* name, int32_t* var)
    {
        if (strcmp(name, "_cons") == 0) {
            *var = 0;
            return 0;
        }
        // A caller's finder replaces the dataset search altogether. Its result counts as found
        // only within 1 to ds_K; otherwise a negative result is returned as the positive error
        // code, so -111 would come back as 111, unless absent names are allowed.
        if (find) {
            const int32_t v = find(name, allow_not_found ? 0 : 1);
            if (v >= 1 && static_cast<uint32_t>(v) <= ds_K) {
                *var = v;
                return 0;
            }
            if (allow_not_found) {
                *var = -1;
                return 0;
            }
            return v < 0 ? -v : err_var_not_found(name);
        }
        // Abbreviated names match only below version 800 with set_varabbrev on.
        const int exact = set_version >= 800 || !set_varabbrev ? 1 : 0;
        // With no variables in the dataset the search is skipped; the 1 then fails the test
        // against ds_K, so the name counts as not found.
        int32_t v = ds_K ? syn_var_find(name, 11, exact) : 1;
        if (v >= 1 && static_cast<uint32_t>(v) <= ds_K) {
            *var = v;
            return 0;
        }
        if (allow_not_found) {
            *var = -1;
            return 0;
        }
        return err_var_not_found(name);
    }

    // Clears op even when there is no operator text, and tells the caller through any whether to
    // pass it on. The first operator met sets has_ts, which stays set for the rest of the
    // equation.
    int32_t op_of(const char* text, syn_tsop* op, bool* any)
    {
        *any = text && *text;
        *op = syn_tsop{};
        if (!*any) return 0;
        has_ts = 1;
        return syn_tsop_parse(op, text);
    }

    // The prefix of one level of a factor: its level listed explicitly,
    // base by that value when it is the base, no base when the stripe's
    // factor has none.
    static void level_prefix(int32_t level, int32_t base, fv_opspec* p)
    {
        *p = fv_opspec{};
        p->factor = 1;
        p->vs_level = -1;
        // Three cases: a negative base asks for no base at all, level == base names this level as
        // the base, and any other level leaves the base fields unset. With base 1, the element at
        // level 1 carries the base and the element at level 3 carries only its own level.
        if (base < 0) {
            p->base = 1;
            p->level.kind = 6;
        } else if (level == base) {
            p->base = 1;
            p->level.kind = 1;
            p->level.value = level;
        }
        p->levels.count = 1;
        p->levels.levels[0] = level;
        p->level_given = 1;
    }

    // Gets the table's record for one factor element, with a prefix listing just that element's
    // level. For an interaction member the level is also merged into the record here, because the
    // second pass looks up each cell's level index in that record's list.
    int32_t factor(const ms_fpart& part, int32_t base, bool in_inter, fv_fvar** out)
    {
        int32_t var = 0;
        if (int32_t rc = lookup(part.name, &var)) return rc;
        syn_tsop op;
        bool any = false;
        if (int32_t rc = op_of(part.op, &op, &any)) return rc;
        auto p = std::make_unique<fv_opspec>();
        level_prefix(part.level, base, p.get());
        if (int32_t rc = fv_fvar_get(t, out, part.name, var, any ? &op : nullptr, p.get(), in_inter)) return rc;
        if (in_inter) {
            int32_t lv = part.level;
            uint8_t flag = 0;
            if (int32_t rc = fv_merge_levels(*out, &lv, &flag, 1, 1, 0)) return rc;
        }
        return 0;
    }

    int32_t svar(const ms_vpart& part, fv_svar** out)
    {
        int32_t var = 0;
        if (int32_t rc = lookup(part.name, &var)) return rc;
        syn_tsop op;
        bool any = false;
        if (int32_t rc = op_of(part.op, &op, &any)) return rc;
        return fv_svar_get(t, out, part.name, var, any ? &op : nullptr);
    }

    // Latent records take at most FV_LATENT_LEVELVARS level variables; further ones are dropped.
    // The entry "_all" is never looked up and stays 0, the same index that lookup gives _cons.
    int32_t lvar(const ms_lpart& part, int eflag, fv_lvar** out)
    {
        int16_t levels[FV_LATENT_LEVELVARS] = {};
        const int32_t n = part.n_levels < FV_LATENT_LEVELVARS ? part.n_levels : FV_LATENT_LEVELVARS;
        for (int32_t k = 0; k < n; ++k) {
            int32_t v = 0;
            if (strcmp(part.levels[k], "_all") != 0)
                if (int32_t rc = lookup(part.levels[k], &v)) return rc;
            levels[k] = static_cast<int16_t>(v);
        }
        return fv_lvar_get(t, out, part.name, ds_nam, 0, levels, n, eflag);
    }

    // The base value of the factor record behind interaction member j or
    // of a factor element.
    int32_t base_of(int32_t namerec, int32_t member) const
    {
        // An interaction's name record leads to its members' factor records, so the member number
        // matters only there. Without a factor record the answer is -1, which level_prefix takes
        // as no base.
        const ms_namerec* x = ms_rec(s, namerec);
        int32_t f = namerec;
        if (x && x->kind == MS_TERM_INTER) f = ms_iterm_of(s, namerec)->factor[member];
        const ms_fterm* ft = ms_fterm_of(s, f);
        return ft ? ft->base : -1;
    }

    // The term of element i.
    int32_t term_of(int32_t i, const ms_spec& sp, fv_term** out)
    {
        const ms_elem* e = ms_elem_at(s, i);
        switch (sp.type) {
        case 0: {
            fv_svar* r = nullptr;
            if (int32_t rc = svar(sp.var[0], &r)) return rc;
            // Only a plain variable hands its omitted mark to the term; the other kinds pass 0 and
            // get their marks with the columns in build_equation.
            return fv_toc_add_record_term(t, out, FVT_VAR, r, take_omitted && sp.omitted);
        }
        case 1:
        case 3: {
            // An error term or a latent variable: a latent term of its name.
            fv_lvar* l = nullptr;
            if (sp.type == 1) {
                // The part is zeroed, so an error term goes through lvar with no level variables
                // and with the error flag set to 1.
                ms_lpart part{};
                snprintf(part.name, sizeof part.name, "%.128s", sp.var[0].name);
                if (int32_t rc = lvar(part, 1, &l)) return rc;
            } else if (int32_t rc = lvar(sp.latent[0], sp.l_err[0], &l)) {
                return rc;
            }
            return fv_toc_add_record_term(t, out, FVT_LATENT, l, 0);
        }
        case 2: {
            fv_fvar* f = nullptr;
            if (int32_t rc = factor(sp.factor[0], base_of(e->namerec, 0), false, &f)) return rc;
            return fv_toc_add_record_term(t, out, FVT_FACTOR, f, 0);
        }
        case 4: {
            // Checked before any record is made for the members; each of the three kinds has its
            // own limit.
            if (sp.n_factor > FV_ITERM_MEMBERS || sp.n_var > FV_ITERM_MEMBERS || sp.n_latent > FV_ITERM_MEMBERS) {
                out_level_scope lv(OUT_ERROR);
                out_text("too many terms in interaction\n");
                return 103;
            }
            // Operands go in as factors, then variables, then latents. seps[j] is the separator in
            // front of operand j, so sep[j - 1] of the element lands at j; variables and latents
            // have none.
            std::vector<fv_operand> ops;
            std::vector<char> seps;
            for (int32_t j = 0; j < sp.n_factor; ++j) {
                fv_fvar* f = nullptr;
                if (int32_t rc = factor(sp.factor[j], base_of(e->namerec, j), true, &f)) return rc;
                ops.push_back({FVT_FACTOR, f});
                seps.push_back(j > 0 ? static_cast<char>(sp.sep[j - 1]) : 0);
            }
            for (int32_t j = 0; j < sp.n_var; ++j) {
                fv_svar* r = nullptr;
                if (int32_t rc = svar(sp.var[j], &r)) return rc;
                ops.push_back({FVT_VAR, r});
                seps.push_back(0);
            }
            for (int32_t j = 0; j < sp.n_latent; ++j) {
                fv_lvar* l = nullptr;
                if (int32_t rc = lvar(sp.latent[j], sp.l_err[j], &l)) return rc;
                ops.push_back({FVT_LATENT, l});
                seps.push_back(0);
            }
            if (ops.empty()) return err_name(2, "");
            // The interaction is folded from the left: for a, b and c, the first step gets a with
            // b, the second gets that record with c. Only the record of the last step becomes the
            // term.
            fv_operand acc = ops[0];
            fv_iterm* r = nullptr;
            for (size_t j = 1; j < ops.size(); ++j) {
                const char sep = seps[j] == '|' || seps[j] == '@' ? seps[j] : 0;
                if (int32_t rc = fv_iterm_get(t, &r, &acc, &ops[j], sep)) return rc;
                acc = {FVT_INTER, r};
            }
            // A single operand never enters the loop, so an interaction needs at least two.
            if (!r) return err_name(2, "");
            // Counts the elements that use this record. build_equation later allocates that many
            // cells, so each element must pass here exactly once before the second pass.
            ++r->cells_filled;
            return fv_toc_add_record_term(t, out, FVT_INTER, r, 0);
        }
        default: return err_name(2, "");
        }
    }
};

// The factor records' level arrays for their listed levels, means and
// weights zeroed; levels known.
int32_t finish_levels(fv_toc* t)
{
    for (int32_t i = 0; i < t->nfvars; ++i) {
        fv_fvar* f = t->fvars[i];
        // Levels and omit marks are copied out before the arrays are set up anew, then written
        // back. A record without omit marks gets 0 for each level.
        std::vector<int32_t> lv(f->levels, f->levels + f->nlevels);
        std::vector<uint8_t> om(f->omit ? f->omit : nullptr, f->omit ? f->omit + f->nlevels : nullptr);
        const int32_t n = static_cast<int32_t>(lv.size());
        if (int32_t rc = fv_level_arrays_new(f, n, 1, 0)) return rc;
        for (int32_t k = 0; k < n; ++k) {
            f->levels[k] = lv[static_cast<size_t>(k)];
            f->omit[k] = om.empty() ? 0 : om[static_cast<size_t>(k)];
        }
        f->nlevels = n;
        if (int32_t rc = fv_resolve_base(f, 0)) return rc;
        f->levels_known = 1;
        // The first level when the list has no gaps, else -1. Levels 1, 2, 3 give 3 - 1 + 1 == 3
        // and so 1; levels 1, 2, 4 give 4, not 3, and so -1. This relies on ascending levels
        // without duplicates; the 64-bit difference cannot overflow.
        f->first_consec = n > 0 && int64_t(f->levels[n - 1]) - f->levels[0] + 1 == n ? f->levels[0] : -1;
    }
    return 0;
}

// Shared exit for a level that its factor record does not list and for an interaction with more
// elements than cells.
int32_t missing_level()
{
    out_level_scope lv(OUT_ERROR);
    out_text("internal FV error: FV information not complete\n");
    return 171;
}

}  // namespace

namespace {

// The elements [from, to) into the work table t: terms, levels, columns.
int32_t build_equation(builder& b, int32_t from, int32_t to)
{
    fv_toc* t = b.t;
    const ms_stripe* s = b.s;
    // Remembers the term of each element, so the second pass can pair element i with terms[i -
    // from] without building it again.
    std::vector<fv_term*> terms(static_cast<size_t>(to - from));
    auto spec = std::make_unique<ms_spec>();
    for (int32_t i = from; i < to; ++i) {
        if (int32_t rc = ms_get_spec(s, i, spec.get())) return rc;
        if (spec->type == 5) return err_name(2, "");
        if (int32_t rc = b.term_of(i, *spec, &terms[static_cast<size_t>(i - from)])) return rc;
    }
    // The level lists must be complete before the second pass, since a level merged later could
    // shift the indexes already stored in columns and cells.
    t->state = FVS_LEVELS;
    t->has_tsops = static_cast<uint8_t>(b.has_ts);
    if (int32_t rc = finish_levels(t)) return rc;

    for (int32_t i = from; i < to; ++i) {
        if (int32_t rc = ms_get_spec(s, i, spec.get())) return rc;
        fv_term* term = terms[static_cast<size_t>(i - from)];
        const double mean = ms_get_mean(s, i), weight = ms_get_sumw(s, i);
        int omitted = b.take_omitted && spec->omitted;
        int32_t level = 0;
        switch (term->kind) {
        case FVT_VAR: static_cast<fv_svar*>(term->rec)->mean = mean; break;
        case FVT_FACTOR: {
            auto* f = static_cast<fv_fvar*>(term->rec);
            level = fv_level_index(f, spec->factor[0].level);
            if (level < 0) return missing_level();
            f->means[level] = mean;
            f->weights[level] = weight;
            break;
        }
        case FVT_LATENT: omitted = 1; break;
        default: {
            auto* r = static_cast<fv_iterm*>(term->rec);
            // During this pass cells_built only marks that the record's cells are allocated, and
            // ncells is the next free row. The count is therefore set back to 0 after the
            // allocation, and the flag is cleared again at the end.
            if (!r->cells_built) {
                if (int32_t rc = fv_cells_alloc(r, r->cells_filled)) return rc;
                r->cells_built = 1;
                r->ncells = 0;
            }
            // Never past the cells made for the elements this stripe lists.
            if (r->ncells >= obj_user_length(r->cell_levels)) return missing_level();
            const int32_t row = r->ncells++;
            for (int32_t j = 0; j < r->nfvars; ++j) {
                // The parsed element lists factor members in the record's order.
                const int32_t v = j < spec->n_factor ? spec->factor[j].level : 0;
                // Each cell takes a row of 8 entries whatever the number of members: member 1 of
                // row 2 is at 8 * 2 + 1 = 17. One array holds the level value, the other its index
                // in the member's level list.
                r->cell_levels[8 * row + j] = v;
                r->cell_ilevels[8 * row + j] = fv_level_index(r->fvars[j], v);
            }
            r->cell_means[row] = mean;
            r->cell_weights[row] = weight;
            r->cell_omit[row] = static_cast<uint8_t>(omitted);
            // A variable member that was not found (var below 0) makes the column point at level 0
            // instead of its own row; the cell itself is still filled.
            bool lost = false;
            for (int32_t j = 0; j < r->nsvars; ++j) lost = lost || r->svars[j]->var < 0;
            level = lost ? 0 : row;
            // Set after cell_omit was stored, so a latent member omits the column while the cell
            // keeps the mark from the stripe.
            if (r->nlvars > 0) omitted = 1;
            break;
        }
        }
        if (int32_t rc = fv_toc_add_col(t, nullptr, term, level, omitted)) return rc;
    }
    for (int32_t i = 0; i < t->niterms; ++i) {
        fv_iterm* r = t->iterms[i];
        // Compares the cells found with the full crossing of the members' levels. Members with 2
        // and 3 levels give 6, so a stripe listing 4 of them leaves the record incomplete. Without
        // factor members it is never incomplete.
        int64_t full = 1;
        for (int32_t j = 0; j < r->nfvars; ++j) full *= r->fvars[j]->nlevels;
        r->cells_built = 0;
        r->incomplete = r->nfvars > 0 && full != r->ncells ? 1 : 0;
    }
    t->N = s->nobs;
    t->sumw = s->sumw;
    return 0;
}

// Where the result waits between equations, apart from the caller's objects, so that bringing
// those back does not touch it.
constexpr int32_t kParkLevel = 18;
// The caller's level-0 tables and records wait here while the stripe's
// tables are built: a work table must make records of its own, never find
// and grow (or free) the records of a table that is still in use, such as
// the one the fit's own varlist left at level 0.
constexpr int32_t kAsideLevel = 17;

// Moves the objects of all table and record families from one level to another, whichever table
// they belong to. The target level should be empty if the two groups are to be told apart again.
void move_all(int32_t from, int32_t to)
{
    for (int32_t k = 0; k < FVK_FAMILIES; ++k) obj_retype_all(fv_kind(k, from), fv_kind(k, to));
}

}  // namespace

// Rebuilds equations first_eq up to but not including end_eq, counted from 0. A negative or too
// large end_eq means the last equation, and an invalid first_eq means 0: with three equations, 1
// and -1 give the second and third. On failure *out stays null and *has_ts stays 0.
int32_t fv_toc_from_stripe(const ms_stripe* s, int32_t first_eq, int32_t end_eq, int allow_not_found,
                           int take_omitted, fv_toc** out, int* has_ts, fv_var_finder find)
{
    *out = nullptr;
    if (has_ts) *has_ts = 0;
    const int32_t neq = s->n_eq > 0 ? s->n_eq : 1;
    if (end_eq < 0 || end_eq > neq) end_eq = neq;
    if (first_eq < 0 || first_eq > end_eq) first_eq = 0;
    // Each equation is built in a work table of its own records while the
    // result, with the records of the equations before, is parked.
    move_all(0, kAsideLevel);
    // The destructor brings the caller's objects back on every return below, including the failed
    // allocation. On success the result has already moved to level 0 by then, and the two groups
    // share that level again.
    struct aside_back {
        ~aside_back() { move_all(kAsideLevel, 0); }
    } back;
    fv_toc* result = fv_toc_new("");
    if (!result) return 950;
    fv_toc_move_level(result, kParkLevel);
    int ts = 0;
    int32_t rc = 0;
    for (int32_t e = first_eq; e < end_eq && rc == 0; ++e) {
        int32_t from = 0, to = ms_count(s);
        // A stripe without equations counts as one that spans all elements. ms_eq_range takes the
        // equation number from 1, hence e + 1; an equation for which it returns nonzero is
        // skipped.
        if (s->n_eq > 0 && ms_eq_range(s, e + 1, 1, &from, &to)) continue;
        if (to > ms_count(s)) to = ms_count(s);  // one equation spans the capacity
        fv_toc* work = fv_toc_new("");
        if (!work) {
            rc = 950;
            break;
        }
        builder b{s, work, allow_not_found, take_omitted, find};
        rc = build_equation(b, from, to);
        ts = ts || b.has_ts;
        if (rc == 0) rc = fv_toc_merge_cols(result, work);
        fv_toc_free(work, rc ? 1 : 0);
        // The merge can leave the result with records made at level 0 for this equation. They must
        // leave that level before the next work table is built, or its lookups could find them.
        fv_toc_move_level(result, kParkLevel);
    }
    if (rc) {
        fv_toc_free(result, 1);
        return rc;
    }
    fv_toc_move_level(result, 0);
    // The totals come from the stripe as a whole, not from the last work table merged.
    result->N = s->nobs;
    result->sumw = s->sumw;
    result->has_tsops = static_cast<uint8_t>(ts);
    result->state = FVS_EXPANDED;
    if (has_ts) *has_ts = ts;
    *out = result;
    return 0;
}

// The marked factor-variable table is used when there is one; otherwise the plain varlist is
// appended and marks plays no part.
int32_t fv_varlist_to_stripe(syn_block* b, ms_stripe* s, const char* eq, int32_t first, int32_t end, int cons,
                             int marks)
{
    const fv_toc* t = fv_varlist_table(b);
    if (b->fv_mark && t) return ms_append_fvlist(s, eq, t, first, end, marks, cons);
    return ms_append_varlist(b, s, eq, first, end, cons);
}

int32_t fv_varlist_to_stripe(const var_cols& c, ms_stripe* s, const char* eq, int32_t first, int32_t end, int cons,
                             int marks)
{
    const fv_toc* t = fv_varlist_table(c);
    if (c.fv_marked && t) return ms_append_fvlist(s, eq, t, first, end, marks, cons);
    // Plain columns are appended one at a time, so an error part way leaves the earlier ones in
    // the stripe. An operated column takes its variable from ops, not from var.
    for (int32_t j = first; j < end; ++j) {
        const bool op = var_col_operated(c, j);
        const int32_t var = op ? c.ops[j].var : c.var[j];
        if (var < 1 || static_cast<uint32_t>(var) > ds_K) return err_rc(1000);
        // The operator text, copied before the next call reuses its buffer.
        const std::string optext = syn_tsop_text(op ? c.ops[j].op : nullptr, 0);
        // Names lie in fixed slots of DS_NAME_SIZE, so variable 3 starts at 2 * DS_NAME_SIZE. The
        // range check above must come first, as the offset is computed from var.
        if (int32_t rc = ms_append(s, eq, 0, optext.c_str(), ds_nam + int64_t(var - 1) * DS_NAME_SIZE)) return rc;
    }
    return cons ? ms_append(s, eq, 0, nullptr, "_cons") : 0;
}

}  // namespace fvl
