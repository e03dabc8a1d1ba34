// Queries estimation commands run against a factor-variable table: the
// column order for collinearity checks, the dependent-variable check,
// flags, column variable checks, zeroing the diagonal of omitted columns,
// and the plain variables under a varlist.
#pragma once
#include <cstdint>
#include <vector>

#include "interp/syntax/syntax.h"
#include "matrix/fv/fv_toc.h"

struct tok_cursor;
struct var_cols;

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
// Replaces *slot by a table of only its variables (but _cons) and factor
// variables, each once, with their operators and, for factors, a prefix
// rebuilt from the base and listed levels (198 "too many levels" past
// 100). The old table is freed with its records; on failure both are and
// *slot is null. 0, 198, 950.
int32_t fv_toc_variables_only(fv_toc** slot);

// The column plan of the cross-product accumulation: the expanded columns
// (0-based, in varlist order) as continuous columns and factor blocks (a
// factor's levels, or an interaction's cells) whose cells are numbered
// globally, block after block. With a split s, the counts of the first
// group (columns below s) and of the second, whose lists are the tails from
// cont + ncont1 and block_* + nblocks1.
struct acc_colplan {
    int32_t ncont = 0, nblocks = 0, ncells = 0;
    int32_t* cont = nullptr;           // continuous column numbers
    int32_t* block_start = nullptr;    // first column of each block
    int32_t* block_cells = nullptr;    // cells of each block
    int32_t* block_active = nullptr;   // per block: the observation's active cell
    int32_t* block_hascont = nullptr;  // per block: an interaction with continuous members
    int32_t split = 0;
    int32_t ncont1 = 0, nblocks1 = 0, ncells1 = 0;
    int32_t ncont2 = 0, nblocks2 = 0, ncells2 = 0;
};
// The plan of a parse result, or null: without a table in factor-variable
// mode one continuous column for every plain element with a nonzero
// variable (a split beyond them gives no plan); with one, plain terms
// (but _cons) and latent terms continuous, factor terms and interactions
// with factor members blocks, other interactions continuous. One
// allocation, freed by fv_colplan_free.
acc_colplan* fv_varlist_colplan(const syn_block* b, int32_t split);
acc_colplan* fv_varlist_colplan(const var_cols& c, int32_t split);
void fv_colplan_free(acc_colplan* plan);

// Reads the varlist at the cursor and fills the parse result's plain list
// with every variable and then every factor variable of positive index,
// with their operators; an empty varlist takes every variable (unless the
// varlist is refused; required: 100).
int32_t fv_varlist_to_vars(tok_cursor* cur, syn_block* b);

}  // namespace fvl
