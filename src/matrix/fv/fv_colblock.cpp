/*
 * Fills one column of an expanded factor-variable table for a run of observations. The varlist
 * overloads find the table and pass it to fv_table_values_block, which chooses by the kind of the
 * column's term: a variable is copied, a factor compared with its level, an interaction multiplied
 * up member by member. Data come through fv_block_vars, which keeps each variable's values for the
 * current block, notes whether any is missing and holds their whole parts once they are asked for.
 * Blocks without missing values take the branch-free loops. A false return comes before out is
 * written, so the caller can turn to another reader.
 */
#include "matrix/fv/fv_colblock.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/missing.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "data/store_blocks.h"
#include "interp/syntax/obs_values.h"
#include "interp/syntax/syntax.h"
#include "matrix/fv/fv_toc.h"
#include "matrix/fv/fv_varlist.h"

namespace fvl {

namespace {

// out[k] kept where tx[k] is the level, else 0: the match as a bit mask, so
// that the loop has no branch to mispredict (a level matches 1 in n).
void keep_level(double* __restrict out, const double* __restrict tx, double level, int32_t len)
{
    // The comparison gives 1 or 0, and subtracting it from 0 gives all ones or all zeros. With
    // level 3, tx 3 keeps the bits of out[k], while tx 2 clears them, and all bits clear is the
    // double 0. memcpy moves the bits because reading a double through an integer pointer is
    // undefined.
    for (int32_t k = 0; k < len; ++k) {
        uint64_t o;
        std::memcpy(&o, out + k, sizeof o);
        o &= 0 - static_cast<uint64_t>(tx[k] == level);
        std::memcpy(out + k, &o, sizeof o);
    }
}

// out[k] 1 where tx[k] is the level, else 0, by the same mask.
void match_level(double* __restrict out, const double* __restrict tx, double level, int32_t len)
{
    const double one = 1;
    uint64_t o1;
    // The bit pattern of 1.0, so that masking leaves exactly 1.0 or 0.0 and no conversion is
    // needed in the loop.
    std::memcpy(&o1, &one, sizeof o1);
    for (int32_t k = 0; k < len; ++k) {
        const uint64_t o = o1 & (0 - static_cast<uint64_t>(tx[k] == level));
        std::memcpy(out + k, &o, sizeof o);
    }
}

}  // namespace

const double* fv_block_vars::get(int16_t var, int64_t o0, int32_t len, bool* whole)
{
    // The cache holds one block, identified by start and length. A change in either makes the
    // entries stale, and only the count is reset, so the slots and their memory are used again.
    if (o0 != o0_ || len != len_) {
        o0_ = o0;
        len_ = len;
        n_ = 0;
    }
    for (int32_t k = 0; k < n_; ++k)
        if (vars_[static_cast<size_t>(k)] == var) {
            if (whole) *whole = whole_[static_cast<size_t>(k)] != 0;
            return vals_[static_cast<size_t>(k)].data();
        }
    // Slots are added only when all are in use, and the parallel vectors grow together to keep one
    // index valid for all of them. Growth moves the inner vectors without moving their values, so
    // pointers handed out earlier for this block stay good; a change of block ends that.
    if (static_cast<size_t>(n_) == vars_.size()) {
        vars_.emplace_back();
        vals_.emplace_back();
        whole_.emplace_back();
        truncd_.emplace_back();
        trunc_.emplace_back();
    }
    const auto at = static_cast<size_t>(n_++);
    vars_[at] = var;
    std::vector<double>& x = vals_[at];
    x.resize(static_cast<size_t>(len));
    ds_get_num_block(ds_current, static_cast<uint32_t>(var), static_cast<uint32_t>(o0), len, x.data());
    // Most blocks have no missing value; the columns then take loops
    // without the missing-value branches.
    bool any = false;
    for (int32_t k = 0; k < len; ++k) any |= mv_is_missing(x[static_cast<size_t>(k)]);
    whole_[at] = any ? 0 : 1;
    // A reused slot may still hold whole parts from an earlier block, so they are marked as not
    // taken.
    truncd_[at] = 0;
    if (whole) *whole = !any;
    return x.data();
}

const double* fv_block_vars::whole_parts(int16_t var, int64_t o0, int32_t len)
{
    // This call guarantees that var has a slot, which is why the search below needs no end test.
    const double* x = get(var, o0, len);
    size_t at = 0;
    while (vars_[at] != var) ++at;
    std::vector<double>& t = trunc_[at];
    if (!truncd_[at]) {
        t.resize(static_cast<size_t>(len));
        for (int32_t k = 0; k < len; ++k) t[static_cast<size_t>(k)] = std::trunc(x[k]);
        truncd_[at] = 1;
    }
    return t.data();
}

bool fv_varlist_values_block(const syn_block* b, int32_t i, int64_t o0, int32_t len, double* out)
{
    fv_block_vars cache;
    return fv_varlist_values_block(b, i, o0, len, out, cache);
}

bool fv_varlist_values_block(const syn_block* b, int32_t i, int64_t o0, int32_t len, double* out,
                             fv_block_vars& cache)
{
    return fv_table_values_block(b && b->fv_mark ? fv_varlist_table(b) : nullptr, i, o0, len, out, cache);
}

bool fv_varlist_values_block(const var_cols& c, int32_t i, int64_t o0, int32_t len, double* out)
{
    fv_block_vars cache;
    return fv_varlist_values_block(c, i, o0, len, out, cache);
}

bool fv_varlist_values_block(const var_cols& c, int32_t i, int64_t o0, int32_t len, double* out,
                             fv_block_vars& cache)
{
    return fv_table_values_block(c.fv_marked ? static_cast<const fv_toc*>(c.fvtab) : nullptr, i, o0, len, out, cache);
}

bool fv_table_values_block(const fv_toc* t, int32_t i, int64_t o0, int32_t len, double* out, fv_block_vars& cache)
{
    if (!ds_current || len <= 0) return false;
    // Observations count from 1 and the whole block must lie in the data: with 100 observations
    // and len 10, o0 may be 91 but not 92.
    if (!t || i < 0 || i >= t->ncols || o0 < 1 || o0 + len - 1 > static_cast<int64_t>(ds_N)) return false;
    const fv_col* c = t->cols[i];
    if (!c || !c->term) return false;
    // An omitted column reads as 0, unless the table asks to keep the values of omitted columns.
    const bool zero = c->omitted && !t->keep_omitted;
    const fv_term* term = c->term;
    switch (term->kind) {
    case FVT_VAR: {
        const auto* s = static_cast<const fv_svar*>(term->rec);
        if (s->var > 0 && s->has_op) return false;
        if (s->var <= 0) {
            // Variable number 0 stands for the constant and gives 1; a negative number gives 0.
            const double v = s->var == 0 && !zero ? 1 : 0;
            for (int32_t k = 0; k < len; ++k) out[k] = v;
            return true;
        }
        const double* x = cache.get(s->var, o0, len);
        std::copy(x, x + len, out);
        // A missing value survives omission, so the observation still counts as missing in this
        // column.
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
        bool whole = false;
        const double* x = cache.get(f->var, o0, len, &whole);
        const double level = f->levels[c->level];
        if (whole && zero) std::fill(out, out + len, 0.0);
        else if (whole) {
            // Levels are compared with the whole part, so a value of 2.7 falls in level 2.
            // Truncation is done once per block and shared by all level columns of this variable.
            const double* tx = cache.whole_parts(f->var, o0, len);
            for (int32_t k = 0; k < len; ++k) out[k] = static_cast<double>(tx[k] == level);
        }
        else
            for (int32_t k = 0; k < len; ++k)
                out[k] = mv_is_missing(x[k]) ? x[k] : zero ? 0 : std::trunc(x[k]) == level ? 1 : 0;
        return true;
    }
    case FVT_INTER: {
        const auto* r = static_cast<const fv_iterm*>(term->rec);
        if (r->nlvars > 0) {
            for (int32_t k = 0; k < len; ++k) out[k] = 0;
            return true;
        }
        // Both operator checks come before the first write, which keeps out untouched when the
        // answer is false.
        for (int32_t j = 0; j < r->nfvars; ++j)
            if (r->fvars[j]->var > 0 && r->fvars[j]->has_op) return false;
        for (int32_t j = 0; j < r->nsvars; ++j)
            if (r->svars[j]->var > 0 && r->svars[j]->has_op) return false;
        // A member missing makes the cell missing; noted apart (the array
        // only once one is met) while the product goes on over the rest.
        bool miss_any = false;
        // The product starts at 1; a first whole factor writes its match
        // straight away instead.
        bool started = false;
        auto start = [&] {
            if (!started) std::fill(out, out + len, 1.0);
            started = true;
        };
        std::vector<uint8_t> miss;
        // Flags are kept apart from out because out[k] must stay an ordinary number for the later
        // members' loops. The first call sizes the array, so blocks without missing values never
        // allocate it.
        auto mark = [&](int32_t k) {
            if (!miss_any) {
                miss.assign(static_cast<size_t>(len), 0);
                miss_any = true;
            }
            miss[static_cast<size_t>(k)] = 1;
        };
        for (int32_t j = 0; j < r->nfvars; ++j) {
            const int16_t v = r->fvars[j]->var;
            // Each cell has a row of eight level slots, one per factor member: cell 2, member 1 is
            // at index 17.
            const double level = r->cell_levels[8 * c->level + j];
            if (v <= 0) {
                start();
                // A member with no variable counts as the value 0, so it matches level 0 and
                // empties the cell for any other level.
                if (level != 0)
                    for (int32_t k = 0; k < len; ++k) out[k] = 0;
                continue;
            }
            bool whole = false;
            const double* x = cache.get(v, o0, len, &whole);
            if (whole) {
                const double* tx = cache.whole_parts(v, o0, len);
                // The first whole factor writes 1 or 0 directly. Later ones can only clear
                // entries, so a 1 survives only where all the factors so far match.
                if (started) keep_level(out, tx, level, len);
                else match_level(out, tx, level, len);
                started = true;
                continue;
            }
            start();
            for (int32_t k = 0; k < len; ++k) {
                // An observation already at 0 is still marked, because a missing member outweighs
                // a mismatch in another one.
                if (mv_is_missing(x[k])) mark(k);
                else if (std::trunc(x[k]) != level) out[k] = 0;
            }
        }
        // Needed when there are no factor members: without it the products below would read
        // whatever out held before.
        start();
        for (int32_t j = 0; j < r->nsvars; ++j) {
            const int16_t v = r->svars[j]->var;
            if (v <= 0) {
                for (int32_t k = 0; k < len; ++k) out[k] *= 0.0;
                continue;
            }
            bool whole = false;
            const double* x = cache.get(v, o0, len, &whole);
            if (whole) {
                // This loop needs no missing test on x, but the product may still overflow, which
                // the last pass catches.
                for (int32_t k = 0; k < len; ++k) out[k] *= x[k];
                continue;
            }
            for (int32_t k = 0; k < len; ++k) {
                if (mv_is_missing(x[k])) mark(k);
                else out[k] *= x[k];
            }
        }
        // Cells of factors alone, none missing, are already 0 or 1.
        if (!miss_any && r->nsvars == 0) {
            if (zero) std::fill(out, out + len, 0.0);
            return true;
        }
        for (int32_t k = 0; k < len; ++k) {
            // Missing is tested before zero, so an omitted cell is still missing where a member is
            // missing or the product is out of range. Whatever missing code a member had, the cell
            // gets MV_SYS.
            if ((miss_any && miss[static_cast<size_t>(k)]) || mv_is_missing(out[k]) || std::fabs(out[k]) >= MV_SYS) out[k] = MV_SYS;
            else if (zero) out[k] = 0;
        }
        return true;
    }
    default: return false;
    }
}

}  // namespace fvl
