// Column lists of factor-variable tables.
#include "matrix/fv/fv_termlist.h"

#include <cstring>
#include <string>
#include <vector>

#include "matrix/fv/fv_cols.h"

namespace fvl {

namespace {

// Appends what fits and keeps one byte for the NUL: with size 6 and *pos 3 the room is 2, so "abc"
// leaves "ab", *pos 5 and 1000. *pos must be below size on entry, because the terminator goes to
// buf[*pos].
int32_t cl_put(const std::string& text, char* buf, size_t size, size_t* pos)
{
    if (size == 0) return 1000;
    size_t room = *pos < size ? size - 1 - *pos : 0;
    size_t n = text.size() <= room ? text.size() : room;
    memcpy(buf + *pos, text.data(), n);
    *pos += n;
    buf[*pos] = '\0';
    return n == text.size() ? 0 : 1000;
}

}  // namespace

int32_t fv_toc_collist(const fv_toc* t, char* buf, size_t size, int32_t first, int32_t end)
{
    size_t pos = 0;
    if (size) buf[0] = '\0';
    if (!t || first < 0 || t->state < FVS_EXPANDED) return 0;
    if (end < 0 || end > t->ncols) end = t->ncols;
    // As large as the output, so a column text too long for this buffer could not have fitted the
    // list either.
    std::vector<char> one(size ? size : 1);
    for (int32_t i = first; i < end; ++i) {
        if (fv_col_ignored(t, i)) continue;
        if (int32_t rc = fv_term_text(t, i, one.data(), one.size(), 1, 0)) return rc;
        // Tests what has been written and not i: when column 0 is ignored, the list still starts
        // without a blank.
        if (pos > 0)
            if (int32_t rc = cl_put(" ", buf, size, &pos)) return rc;
        if (int32_t rc = cl_put(one.data(), buf, size, &pos)) return rc;
    }
    return 0;
}

// The column's level is an index into the factor's levels, or the cell number for an interaction,
// not the level's value.
int fv_col_ignored(const fv_toc* t, int32_t i)
{
    if (!t || t->state < FVS_EXPANDED || i < 0 || i >= t->ncols) return 1;
    const fv_col* c = t->cols[i];
    if (c->term->kind == FVT_FACTOR) {
        const auto* f = static_cast<const fv_fvar*>(c->term->rec);
        return f->ignore && c->level >= 0 && c->level < f->nlevels ? f->ignore[c->level] : 0;
    }
    if (c->term->kind == FVT_INTER) {
        const auto* r = static_cast<const fv_iterm*>(c->term->rec);
        if (!r->cell_ilevels || c->level < 0 || c->level >= r->ncells) return 0;
        for (int32_t j = 0; j < r->nfvars; ++j) {
            const fv_fvar* f = r->fvars[j];
            // Cells take eight slots each whatever the number of members: member 1 of cell 2 is at
            // 8 * 2 + 1 = 17.
            int32_t l = r->cell_ilevels[8 * c->level + j];
            if (f->ignore && l >= 0 && l < f->nlevels && f->ignore[l]) return 1;
        }
    }
    return 0;
}

}  // namespace fvl
