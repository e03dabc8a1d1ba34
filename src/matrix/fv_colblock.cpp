/*
 * Fills a run of one factor-variable column from block reads of the dataset, working out
 * indicators and interaction products over whole arrays. The column's term kind picks the path: a
 * variable is read straight into the caller's buffer, a factor is read there and then turned into
 * 0 or 1, and an interaction reads its members in turn through one scratch buffer. The tests that
 * refuse a column come before the first write to the caller's buffer. Where data is read, a
 * missing value outranks the zero of an omitted column.
 */
#include "matrix/fv_colblock.h"

#include <cmath>
#include <vector>

#include "core/missing.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "data/store_blocks.h"
#include "interp/syntax.h"
#include "matrix/fv_toc.h"
#include "matrix/fv_varlist.h"

namespace fvl {

namespace {

// var must be above 0: the cast to unsigned would turn a negative number into a huge variable
// number.
void cb_read(int16_t var, int64_t o0, int32_t len, double* out)
{
    ds_get_num_block(ds_current, static_cast<uint32_t>(var), static_cast<uint32_t>(o0), len, out);
}

}  // namespace

bool fv_varlist_values_block(const syn_block* b, int32_t i, int64_t o0, int32_t len, double* out)
{
    if (!b || !b->fv_mark || !ds_current || len <= 0) return false;
    const fv_toc* t = fv_varlist_table(b);
    // Observations count from 1 and the last one read is o0 + len - 1: o0 5 with len 3 reads 5, 6
    // and 7, so ds_N must be at least 7.
    if (!t || i < 0 || i >= t->ncols || o0 < 1 || o0 + len - 1 > static_cast<int64_t>(ds_N)) return false;
    const fv_col* c = t->cols[i];
    if (!c || !c->term) return false;
    const bool zero = c->omitted && !t->keep_omitted;
    const fv_term* term = c->term;
    switch (term->kind) {
    case FVT_VAR: {
        const auto* s = static_cast<const fv_svar*>(term->rec);
        if (s->var > 0 && s->has_op) return false;
        if (s->var <= 0) {
            const double v = s->var == 0 && !zero ? 1 : 0;
            for (int32_t k = 0; k < len; ++k) out[k] = v;
            return true;
        }
        cb_read(s->var, o0, len, out);
        if (zero)
            for (int32_t k = 0; k < len; ++k)
                if (!mv_is_missing(out[k])) out[k] = 0;
        return true;
    }
    case FVT_FACTOR: {
        const auto* f = static_cast<const fv_fvar*>(term->rec);
        if (f->var > 0 && f->has_op) return false;
        if (f->var <= 0) {
            for (int32_t k = 0; k < len; ++k) out[k] = 0;
            return true;
        }
        cb_read(f->var, o0, len, out);
        const double level = f->levels[c->level];
        for (int32_t k = 0; k < len; ++k) {
            const double x = out[k];
            if (mv_is_missing(x)) continue;
            out[k] = zero ? 0 : std::trunc(x) == level ? 1 : 0;
        }
        return true;
    }
    case FVT_INTER: {
        const auto* r = static_cast<const fv_iterm*>(term->rec);
        if (r->nlvars > 0) {
            for (int32_t k = 0; k < len; ++k) out[k] = 0;
            return true;
        }
        for (int32_t j = 0; j < r->nfvars; ++j)
            if (r->fvars[j]->var > 0 && r->fvars[j]->has_op) return false;
        for (int32_t j = 0; j < r->nsvars; ++j)
            if (r->svars[j]->var > 0 && r->svars[j]->has_op) return false;
        std::vector<double> x(static_cast<size_t>(len));
        // Missing is flagged apart from the product, so that a member found missing still decides
        // the result when another factor's mismatch has already set out[k] to 0.
        std::vector<uint8_t> miss(static_cast<size_t>(len), 0);
        for (int32_t k = 0; k < len; ++k) out[k] = 1;
        for (int32_t j = 0; j < r->nfvars; ++j) {
            const int16_t v = r->fvars[j]->var;
            if (v <= 0) std::fill(x.begin(), x.end(), 0.0);
            else cb_read(v, o0, len, x.data());
            // Each cell owns eight consecutive level slots: member 1 of cell 2 is at 8 * 2 + 1 =
            // 17.
            const double level = r->cell_levels[8 * c->level + j];
            for (int32_t k = 0; k < len; ++k) {
                if (mv_is_missing(x[static_cast<size_t>(k)])) miss[static_cast<size_t>(k)] = 1;
                else if (std::trunc(x[static_cast<size_t>(k)]) != level) out[k] = 0;
            }
        }
        for (int32_t j = 0; j < r->nsvars; ++j) {
            const int16_t v = r->svars[j]->var;
            if (v <= 0) std::fill(x.begin(), x.end(), 0.0);
            else cb_read(v, o0, len, x.data());
            for (int32_t k = 0; k < len; ++k) {
                if (mv_is_missing(x[static_cast<size_t>(k)])) miss[static_cast<size_t>(k)] = 1;
                else out[k] *= x[static_cast<size_t>(k)];
            }
        }
        for (int32_t k = 0; k < len; ++k) {
            if (miss[static_cast<size_t>(k)] || mv_is_missing(out[k]) || std::fabs(out[k]) >= MV_SYS) out[k] = MV_SYS;
            else if (zero) out[k] = 0;
        }
        return true;
    }
    default: return false;
    }
}

}  // namespace fvl
