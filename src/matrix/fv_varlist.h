// Parsed-varlist accessors: a command's parse result seen the same way
// whether its varlist was read as a plain list or into a factor-variable
// table, and the hand-over of a table's variables into the plain list.
//
// The mode flag of the parse result (fv_mark) tells which is used: set when
// the table holds what the plain list cannot (a slash, factor, latent or
// interaction terms, o.-marked variables) or when a caller forces it.
#pragma once
#include <cstddef>
#include <cstdint>

#include "interp/syntax.h"
#include "matrix/fv_toc.h"

namespace fvl {

inline fv_toc* fv_varlist_table(const syn_block* b) { return b ? static_cast<fv_toc*>(b->fvtab) : nullptr; }

// 1 when a table exists with a slash, factor terms, latent terms,
// interactions or o.-marked variables.
int fv_varlist_has_fvops(const syn_block* b);
// 1 when a table exists with latent-variable records.
int fv_varlist_has_latent(const syn_block* b);
// Clears the mode flag; with a table: 171 before it is parsed, else the
// flag becomes force or fv_varlist_has_fvops.
int32_t fv_mode_init(syn_block* b, int force);

// Refills the plain list from the table without freeing it: every
// variable record (its current variable, operator and typed variable),
// then every factor record; the group header is copied. 0, 103, 1000.
int32_t fv_toc_to_varlist(syn_block* b, const fv_toc* t);
// The plain list from the table's terms in order (each a variable record),
// starting at max(start, 0) with the has-operators value; then the group
// header, and the table is freed and detached, the mode flag cleared.
// 101 with "interaction operators not allowed" or "factor variables not
// allowed" when the table holds them (nothing changed); 103.
int32_t fv_varlist_plain_copy(syn_block* b, fv_toc* t, int32_t start, int has_ops);
// fv_varlist_plain_copy of the parse result's table; nothing without one.
int32_t fv_varlist_plain(syn_block* b, int32_t start, int has_ops);

// The syntax parser's reading of a factor-variable varlist at the cursor:
// the table is parsed (level 0 freed first) and attached; the plain list
// holds its variables (the terms in order when it needs no table,
// fv_toc_to_varlist otherwise) and the mode flag is decided. An empty
// varlist leaves no table and an empty list.
int32_t fv_syntax_parse(tok_cursor* cur, syn_block* b);
// The number of terms of the parse result's table (0 without one).
int32_t fv_varlist_nterms(const syn_block* b);

}  // namespace fvl
