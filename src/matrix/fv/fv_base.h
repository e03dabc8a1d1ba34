// Base levels and omitted levels of factor-variable tables: the base a
// b. operator, the `_fv_base` characteristic or the default gives; its
// position once the levels are known; level lists written in operators;
// o. level lists of interaction members; and interaction cells omitted
// because lower-order terms of the varlist already span them.
#pragma once
#include <cstdint>

#include "matrix/fv/fv_toc.h"

namespace fvl {

// The base mode and argument a prefix names (0; 111 with the message when
// a value-label text cannot be resolved).
int32_t fv_base_from_spec(const fv_opspec* p, int32_t var, const char* name, uint32_t* mode, int32_t* arg);
// The operator prefix that rebuilds a record's factor variable elsewhere:
// its base mode and argument, its explicit level list with the o flags and
// its contrast coding (not user-defined vectors). 0, or 198 with "too many
// levels" past 100 levels.
int32_t fv_prefix_from_record(const fv_fvar* f, fv_opspec* out);
// Print "<name>:  factor variable base/coding operator conflict"; 198.
int32_t fv_err_base_conflict(const char* name);
int32_t fv_err_coding_conflict(const char* name);
// Applies `_fv_base` to every factor variable still in the default mode.
int32_t fv_apply_char_bases(fv_toc* t, int check);
// Sets base position and value from the mode and the sorted levels; 175.
int32_t fv_resolve_base(fv_fvar* f, int default_base);
// Merges an ascending level list into the record's levels; 950.
int32_t fv_merge_levels(fv_fvar* f, const int32_t* vals, const uint8_t* flags, int32_t n, int explicit_list,
                        int take_flags);
// Records the o-list of an interaction member (198 for a second one).
int32_t fv_olist_record(const char* name, const syn_tsop* op, const fv_opspec* p);
// The o-list rules applied while members join an interaction record, and
// when an interaction is met again.
int32_t fv_olist_apply_fvar(fv_iterm* r, const fv_fvar* f);
int32_t fv_olist_apply_cvar(fv_iterm* r, const fv_svar* s);
int32_t fv_olist_extend(fv_iterm* r);
// Omits every cell in which each factor member j with marks[j] == m is at
// its base value.
void fv_iterm_omit_base_cells(fv_iterm* r, const uint8_t* marks, uint8_t m);
// Omits the cells spanned by lower-order terms of the table (recursively
// over the unmarked members); returns whether a term matched.
int fv_iterm_omit_collinear(const fv_toc* t, fv_iterm* r, uint8_t* marks);
// Both steps for a freshly built cell table.
void fv_iterm_omit_cells(const fv_toc* t, fv_iterm* r);
// Prints the invalid-level message (1 noninteger, 2 negative, else the
// generic one); the caller returns 452.
void fv_err_level_values(int kind, const char* name);
// 1 when column c is a factor indicator whose level holds all the weight.
int fv_col_is_full_level(const fv_toc* t, int32_t c);

}  // namespace fvl
