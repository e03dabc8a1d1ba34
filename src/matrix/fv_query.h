// Queries estimation commands run against a factor-variable table: the
// column order for collinearity checks, the dependent-variable check,
// flags, column variable checks, zeroing the diagonal of omitted columns,
// and the plain variables under a varlist.
#pragma once
#include <cstdint>
#include <vector>

#include "interp/syntax.h"
#include "matrix/fv_toc.h"

struct tok_cursor;

namespace fvl {

// The 1-based column numbers from skip on in the order collinearity is
// checked: plain, factor and latent columns, then interactions by their
// number of factor members (one more with continuous members), omitted
// columns last; the constant (number columns + 1) first, or last with
// constant_last; ended by -1 (-1 alone without columns). 171 before the
// table is expanded.
int32_t fv_col_order(const fv_toc* t, int with_constant, int constant_last, int32_t skip, std::vector<int32_t>* out);
// 198 after "<subject> may not be a factor variable" (or "... an
// interaction"; plural for several depvars) when one of the first k terms
// (k = n when 0 < n < terms, else all) is a factor term or an interaction.
// The subject is the given text, else "depvar" (dependent wording) or "the
// first variable in varlist"; "depvars" for k > 1. 0 without a table.
int32_t fv_check_depvar(const fv_toc* t, int dependent, const char* subject, int32_t n);
// A term followed by "/" or an interaction joined by "|" or "@".
int fv_toc_has_nesting(const fv_toc* t);
// A factor term, or an interaction with a factor member.
int fv_toc_has_interactions(const fv_toc* t);
inline int fv_toc_keep_omitted(const fv_toc* t) { return t ? t->keep_omitted : 0; }
inline void fv_toc_set_keep_omitted(fv_toc* t, int value)
{
    if (t) t->keep_omitted = value ? 1 : 0;
}
inline void fv_toc_set_state(fv_toc* t, uint32_t state)
{
    if (t) t->state = state;
}
// 171 before expansion, 174 for a column out of range, 111 (not found)
// for a column whose variable, or a member's, was not found (index < 0).
int32_t fv_col_check_vars(const fv_toc* t, int32_t col);
// Sets element (i + 1, i + 1) of a matrix of row stride stride to 0 for
// every omitted column i from first on.
void fv_zero_omitted_diag(const fv_toc* t, int32_t first, double* m, int32_t stride);
// Reads the varlist at the cursor and fills the parse result's plain list
// with every variable and then every factor variable of positive index,
// with their operators; an empty varlist takes every variable (unless the
// varlist is refused; required: 100).
int32_t fv_varlist_to_vars(tok_cursor* cur, syn_block* b);

}  // namespace fvl
