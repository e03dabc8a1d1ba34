// Column values and names of expanded factor-variable tables.
#include "matrix/fv_cols.h"

#include <cmath>
#include <cstring>
#include <string>

#include "core/missing.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "core/object_store.h"
#include "interp/tsops.h"
#include "matrix/fv_sample.h"
#include "matrix/fv_text.h"

namespace fvl {

namespace {

// The gate for the accessors below: a table that is null or not yet expanded, or an index out of
// range, gives null, and each caller turns that into its own answer.
const fv_col* col_at(const fv_toc* t, int32_t i)
{
    return t && t->state >= FVS_EXPANDED && i >= 0 && i < t->ncols ? t->cols[i] : nullptr;
}

double stored(int16_t var, int64_t obs)
{
    if (var <= 0) return 0;
    return ds_get_num(ds_current, static_cast<uint32_t>(var), static_cast<uint32_t>(obs));
}

// The shared evaluator. svalue and fvalue are called only for variable numbers above 0 and for an
// observation inside the dataset, so that the two public readers differ in nothing but how a
// variable's value is fetched.
template <class SV, class FV> double value(const fv_toc* t, int32_t i, int64_t obs, SV svalue, FV fvalue)
{
    const fv_col* c = col_at(t, i);
    if (!c || !ds_current || obs < 1 || obs > static_cast<int64_t>(ds_N)) return MV_SYS;
    bool zero = c->omitted && !t->keep_omitted;
    const fv_term* term = c->term;
    switch (term->kind) {
    case FVT_VAR: {
        const auto* s = static_cast<const fv_svar*>(term->rec);
        if (s->var == 0) return zero ? 0 : 1;
        if (s->var < 0) return 0;
        double x = svalue(s, obs);
        // Reads as (not missing and zero) ? 0 : x, so an omitted variable still shows its missing
        // values.
        return !mv_is_missing(x) && zero ? 0 : x;
    }
    case FVT_FACTOR: {
        const auto* f = static_cast<const fv_fvar*>(term->rec);
        if (f->var <= 0) return 0;
        double x = fvalue(f, obs);
        if (mv_is_missing(x)) return x;
        if (zero) return 0;
        // The fraction is dropped before the comparison: a value of 2.7 belongs to level 2.
        return std::trunc(x) == f->levels[c->level] ? 1 : 0;
    }
    case FVT_INTER: {
        const auto* r = static_cast<const fv_iterm*>(term->rec);
        if (r->nlvars > 0) return 0;
        double prod = 1;
        for (int32_t j = 0; j < r->nfvars; ++j) {
            double x = r->fvars[j]->var <= 0 ? 0 : fvalue(r->fvars[j], obs);
            if (mv_is_missing(x)) return MV_SYS;
            // A mismatch zeroes the product but the loop goes on, because a later member that is
            // missing must still make the whole cell missing.
            if (std::trunc(x) != r->cell_levels[8 * c->level + j]) prod = 0;
        }
        for (int32_t j = 0; j < r->nsvars; ++j) {
            double x = r->svars[j]->var <= 0 ? 0 : svalue(r->svars[j], obs);
            if (mv_is_missing(x)) return MV_SYS;
            prod *= x;
        }
        // A product that overflows into the range of the missing codes is returned as MV_SYS, even
        // in an omitted column.
        if (mv_is_missing(prod) || std::fabs(prod) >= MV_SYS) return MV_SYS;
        return zero ? 0 : prod;
    }
    default: return 0;
    }
}

}  // namespace

double fv_term_value(const fv_toc* t, int32_t i, int64_t obs)
{
    return value(t, i, obs, [](const fv_svar* s, int64_t o) { return fv_svar_value(s, o); },
                 [](const fv_fvar* f, int64_t o) { return fv_fvar_value(f, o); });
}

double fv_col_value_stored(const fv_toc* t, int32_t i, int64_t obs)
{
    return value(t, i, obs, [](const fv_svar* s, int64_t o) { return stored(s->var, o); },
                 [](const fv_fvar* f, int64_t o) { return stored(f->var, o); });
}

// An interaction has no single variable and answers -1; 0 stands for no such column or a latent
// term.
int32_t fv_col_typed_var(const fv_toc* t, int32_t i)
{
    const fv_col* c = col_at(t, i);
    if (!c) return 0;
    switch (c->term->kind) {
    case FVT_VAR: return static_cast<const fv_svar*>(c->term->rec)->typed_var;
    case FVT_FACTOR: return static_cast<const fv_fvar*>(c->term->rec)->typed_var;
    case FVT_INTER: return -1;
    default: return 0;
    }
}

int32_t fv_col_plain_var(const fv_toc* t, int32_t i)
{
    const fv_col* c = col_at(t, i);
    if (!c || c->term->kind != FVT_VAR) return 0;
    const auto* s = static_cast<const fv_svar*>(c->term->rec);
    return s->has_op ? 0 : s->var;
}

// Special means anything but a plain, unomitted dataset variable without operators. A column that
// does not exist counts as special too.
int fv_col_is_special(const fv_toc* t, int32_t i)
{
    const fv_col* c = col_at(t, i);
    return c && fv_col_plain_var(t, i) > 0 && !c->omitted ? 0 : 1;
}

// Factor and interaction means are held per level or cell, indexed by c->level, and read 0 while
// their array has not been made. A column that does not exist gives MV_SYS.
double fv_col_mean(const fv_toc* t, int32_t i)
{
    const fv_col* c = col_at(t, i);
    if (!c) return MV_SYS;
    switch (c->term->kind) {
    case FVT_VAR: return static_cast<const fv_svar*>(c->term->rec)->mean;
    case FVT_FACTOR: {
        const auto* f = static_cast<const fv_fvar*>(c->term->rec);
        return f->means ? f->means[c->level] : 0;
    }
    case FVT_INTER: {
        const auto* r = static_cast<const fv_iterm*>(c->term->rec);
        return r->cell_means ? r->cell_means[c->level] : 0;
    }
    default: return 0;
    }
}

double fv_col_weight(const fv_toc* t, int32_t i)
{
    const fv_col* c = col_at(t, i);
    if (!c) return 0;
    switch (c->term->kind) {
    // A variable's column is not split into levels, so its weight is the table's whole sum of
    // weights.
    case FVT_VAR: return t->sumw;
    case FVT_FACTOR: {
        const auto* f = static_cast<const fv_fvar*>(c->term->rec);
        return f->weights ? f->weights[c->level] : 0;
    }
    case FVT_INTER: {
        const auto* r = static_cast<const fv_iterm*>(c->term->rec);
        return r->cell_weights ? r->cell_weights[c->level] : 0;
    }
    default: return MV_SYS;
    }
}

// buf is emptied first, so a column that does not exist leaves an empty string and returns 0. With
// marks off, om is 0 as well and the o. mark is not asked for.
int32_t fv_term_text(const fv_toc* t, int32_t i, char* buf, size_t size, int marks, int show_bn)
{
    size_t pos = 0;
    if (size) buf[0] = '\0';
    const fv_col* c = col_at(t, i);
    if (!c) return 0;
    int om = marks && c->omitted;
    switch (c->term->kind) {
    case FVT_VAR: return fv_svar_text(static_cast<const fv_svar*>(c->term->rec), om, 0, buf, size, &pos);
    case FVT_FACTOR:
        if (!marks) {
            // Without marks the base letter goes too.
            const auto* f = static_cast<const fv_fvar*>(c->term->rec);
            // Built as level, operator text, period, name: level 2 of a gives 2.a, and a base
            // level 1 gives 1.a where the marked form may show 1b.a.
            std::string text = std::to_string(f->levels[c->level]);
            if (f->has_op) text += syn_tsop_text(&f->op, 0);
            text += std::string(".") + obj_name(f);
            // The terminating zero needs a byte too, so a text as long as the buffer is refused
            // before anything is copied.
            if (text.size() >= size) return 1000;
            memcpy(buf, text.c_str(), text.size() + 1);
            return 0;
        }
        return fv_level_text(static_cast<const fv_fvar*>(c->term->rec), c->level, om, show_bn, buf, size, &pos);
    case FVT_INTER: return fv_iterm_text(static_cast<const fv_iterm*>(c->term->rec), c->level, om, show_bn, buf, size, &pos);
    default: return fv_lvar_text(static_cast<const fv_lvar*>(c->term->rec), buf, size, &pos);
    }
}

}  // namespace fvl
