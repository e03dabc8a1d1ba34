// Typed term texts, term lists and column lists of factor-variable tables.
#include "matrix/fv_termlist.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/object_store.h"
#include "interp/macro.h"
#include "interp/tsops.h"
#include "matrix/fv_cols.h"
#include "matrix/fv_text.h"

namespace fvl {

namespace {

// Copies as much of text as fits and returns 1000 when something was cut. One byte is held back
// for the terminator: with size 6, *pos 3 and "abcd" the room is 2, so "ab" is written, *pos
// becomes 5 and buf[5] ends the string. Callers append in sequence through the same *pos, which
// must start below size and then stays there.
int32_t put(const std::string& text, char* buf, size_t size, size_t* pos)
{
    if (size == 0) return 1000;
    size_t room = *pos < size ? size - 1 - *pos : 0;
    size_t n = std::min(text.size(), room);
    memcpy(buf + *pos, text.data(), n);
    *pos += n;
    buf[*pos] = '\0';
    return n == text.size() ? 0 : 1000;
}

// A single level is written bare and several go in parentheses: {3} gives "3", {1, 3} gives "(1
// 3)".
std::string level_list(const std::vector<int32_t>& v)
{
    if (v.empty()) return "";
    if (v.size() == 1) return std::to_string(v[0]);
    std::string t = "(";
    for (size_t i = 0; i < v.size(); ++i) t += (i ? " " : "") + std::to_string(v[i]);
    return t + ")";
}

// A factor written with its operators; olevels are the levels marked o.
int32_t factor_text(const fv_fvar* f, const std::vector<int32_t>& olevels, char* buf, size_t size, size_t* pos)
{
    if (int32_t rc = put("i", buf, size, pos)) return rc;
    // The level list is written only for levels given explicitly and not yet resolved; once
    // levels_known is set, just the "i" and the base text stand before the operators.
    if (f->explicit_levels && f->levels && f->nlevels > 0 && !f->levels_known)
        if (int32_t rc = put(level_list(std::vector<int32_t>(f->levels, f->levels + f->nlevels)), buf, size, pos))
            return rc;
    if (int32_t rc = fv_base_text(f, buf, size, pos)) return rc;
    if (!olevels.empty())
        if (int32_t rc = put("o" + level_list(olevels), buf, size, pos)) return rc;
    // The dot is written even without an operator, since it separates the prefix from the name:
    // levels 1 and 3, base text "b3" and name a give "i(1 3)b3.a".
    std::string tail = f->has_op ? syn_tsop_text(&f->op, 0) : "";
    return put(tail + "." + obj_name(f), buf, size, pos);
}

// The levels a factor record itself marks omitted: the base level is not
// one of them once the levels are known, or when it was given by value.
std::vector<int32_t> factor_olevels(const fv_fvar* f)
{
    std::vector<int32_t> out;
    // With levels_known set the list is empty, whatever the omit flags hold.
    if (!f->levels || !f->omit || f->levels_known) return out;
    for (int32_t i = 0; i < f->nlevels; ++i) {
        if (!f->omit[i]) continue;
        // With levels 1 2 3, flags on 1 and 3 and a base value of 3, only 1 is listed; the 3 is
        // already written as the base.
        if (f->base_mode == FVB_VALUE && f->levels[i] == f->base_value) continue;
        out.push_back(f->levels[i]);
    }
    return out;
}

// The levels of member j in the omitted explicit cells of an interaction.
std::vector<int32_t> member_olevels(const fv_iterm* r, int32_t j)
{
    std::vector<int32_t> out;
    if (r->cells_built || !r->cell_levels || !r->cell_omit) return out;
    // Cells beyond the size reported for cell_omit count as not omitted.
    const int64_t rows = std::min<int64_t>(r->ncells, obj_size(r->cell_omit));
    for (int64_t c = 0; c < rows; ++c) {
        if (!r->cell_omit[c]) continue;
        // Each cell takes a row of 8 slots, one per factor member, so member 1 of cell 2 is at
        // index 17.
        int32_t v = r->cell_levels[8 * c + j];
        // A level may occur in several omitted cells but is listed once: 3, 1, 3 ends up as {1, 3}
        // after the sort.
        if (std::find(out.begin(), out.end(), v) == out.end()) out.push_back(v);
    }
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

// Picks the writer by the kind of the term. An index outside the table appends nothing and still
// returns 0, so a caller cannot tell it from success by the code alone.
int32_t fv_term_typed_text(const fv_toc* t, int32_t k, char* buf, size_t size, size_t* pos)
{
    if (!t || k < 0 || k >= t->nterms) return 0;
    const fv_term* term = t->terms[k];
    switch (term->kind) {
    case FVT_VAR: return fv_svar_text(static_cast<const fv_svar*>(term->rec), term->omitted, 0, buf, size, pos);
    case FVT_FACTOR: {
        const auto* f = static_cast<const fv_fvar*>(term->rec);
        return factor_text(f, factor_olevels(f), buf, size, pos);
    }
    case FVT_LATENT: return fv_lvar_text(static_cast<const fv_lvar*>(term->rec), buf, size, pos);
    default: break;
    }
    // Any kind not handled above is read as an interaction record. Its members are written by
    // type, factors first, then variables, then latent variables.
    const auto* r = static_cast<const fv_iterm*>(term->rec);
    bool any = false;
    for (int32_t j = 0; j < r->nfvars; ++j) {
        // sep[j - 1] stands between members j - 1 and j; a zero entry is written as "#".
        if (j > 0)
            if (int32_t rc = put(std::string(1, r->sep[j - 1] ? static_cast<char>(r->sep[j - 1]) : '#'), buf, size, pos))
                return rc;
        // The o levels of a member come from the omitted cells of this interaction, not from the
        // omit flags of the factor record.
        if (int32_t rc = factor_text(r->fvars[j], member_olevels(r, j), buf, size, pos)) return rc;
        any = true;
    }
    for (int32_t j = 0; j < r->nsvars; ++j) {
        // any tells whether a member was already written, so an interaction without factors does
        // not begin with "#".
        if (any)
            if (int32_t rc = put("#", buf, size, pos)) return rc;
        if (int32_t rc = fv_svar_text(r->svars[j], 0, 1, buf, size, pos)) return rc;
        any = true;
    }
    for (int32_t j = 0; j < r->nlvars; ++j) {
        if (any)
            if (int32_t rc = put("#", buf, size, pos)) return rc;
        if (int32_t rc = fv_lvar_text(r->lvars[j], buf, size, pos)) return rc;
        any = true;
    }
    return 0;
}

int32_t fv_toc_termlist(const fv_toc* t, char* buf, size_t size, int32_t first, int32_t last)
{
    size_t pos = 0;
    if (size) buf[0] = '\0';
    if (first < 0) return err_rc(1000);
    if (!t) return 0;
    if (last < 0 || last > t->nterms) last = t->nterms;
    const char* sortindex = mac_find("__sortindex");
    const char* byindex = mac_find("__byindex");
    std::string one;
    // Holds at least one byte, so that a term can be rendered for comparison even when size is 0.
    std::vector<char> scratch(size ? size : 1);
    bool stopped = false;
    for (int32_t k = first; k < last; ++k) {
        bool skip = stopped;
        // A term is rendered into scratch first only when one of the macros has a value, because
        // the comparison needs its full text before anything goes into buf.
        if (!skip && ((sortindex && *sortindex) || (byindex && *byindex))) {
            size_t p = 0;
            fv_term_typed_text(t, k, scratch.data(), scratch.size(), &p);
            // stopped stays set for the rest of the loop and drops all later terms, whereas a
            // __byindex match skips this term only.
            if (sortindex && *sortindex && strcmp(scratch.data(), sortindex) == 0) stopped = skip = true;
            else if (byindex && *byindex && strcmp(scratch.data(), byindex) == 0) skip = true;
        }
        if (!skip) {
            // A slash mark already ends in a blank, so no second one is added: x with the slash
            // flag followed by y gives "x / y".
            if (pos > 0 && buf[pos - 1] != ' ')
                if (int32_t rc = put(" ", buf, size, &pos)) return rc;
            if (int32_t rc = fv_term_typed_text(t, k, buf, size, &pos)) return rc;
        }
        // Tested for skipped terms as well, so the mark after a left-out term is still written.
        if (t->slash && t->slash[k])
            if (int32_t rc = put(" / ", buf, size, &pos)) return rc;
    }
    return 0;
}

int32_t fv_toc_collist(const fv_toc* t, char* buf, size_t size, int32_t first, int32_t end)
{
    size_t pos = 0;
    if (size) buf[0] = '\0';
    // Columns exist only from FVS_EXPANDED on; before that the list is empty and the result is 0,
    // not an error.
    if (!t || first < 0 || t->state < FVS_EXPANDED) return 0;
    if (end < 0 || end > t->ncols) end = t->ncols;
    std::vector<char> one(size ? size : 1);
    for (int32_t i = first; i < end; ++i) {
        if (fv_col_ignored(t, i)) continue;
        // The text is built in one before the separator is written, so a column whose text fails
        // leaves buf ending after the previous column.
        if (int32_t rc = fv_term_text(t, i, one.data(), one.size(), 1, 0)) return rc;
        if (pos > 0)
            if (int32_t rc = put(" ", buf, size, &pos)) return rc;
        if (int32_t rc = put(one.data(), buf, size, &pos)) return rc;
    }
    return 0;
}

int fv_col_ignored(const fv_toc* t, int32_t i)
{
    if (!t || t->state < FVS_EXPANDED || i < 0 || i >= t->ncols) return 1;
    const fv_col* c = t->cols[i];
    if (c->term->kind == FVT_FACTOR) {
        const auto* f = static_cast<const fv_fvar*>(c->term->rec);
        // For a factor column, level is an index into the ignore flags; an index outside the
        // factor's levels counts as not ignored.
        return f->ignore && c->level >= 0 && c->level < f->nlevels ? f->ignore[c->level] : 0;
    }
    if (c->term->kind == FVT_INTER) {
        const auto* r = static_cast<const fv_iterm*>(c->term->rec);
        if (!r->cell_ilevels || c->level < 0 || c->level >= r->ncells) return 0;
        for (int32_t j = 0; j < r->nfvars; ++j) {
            const fv_fvar* f = r->fvars[j];
            // Here c->level is the cell number, and cell_ilevels uses the same 8-slot rows as
            // cell_levels but holds positions in each member's level list. One flagged member is
            // enough to ignore the column.
            int32_t l = r->cell_ilevels[8 * c->level + j];
            if (f->ignore && l >= 0 && l < f->nlevels && f->ignore[l]) return 1;
        }
    }
    return 0;
}

}  // namespace fvl
