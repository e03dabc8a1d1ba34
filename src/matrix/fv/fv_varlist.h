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

#include "interp/syntax/obs_values.h"
#include "interp/syntax/syntax.h"
#include "matrix/fv/fv_toc.h"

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

// ---- Completion ----------------------------------------------------------------------
//
// Samples as fv_sample_of names them: negative every observation, 0 the
// if/in sample, positive the marker variable (weighed by weight_var).

// The usual entry of estimation commands: nothing without a table or with
// one expanded; else the mode is decided (fv_mode_init with force); out of
// factor-variable mode the table becomes the plain list
// (fv_varlist_plain_copy); otherwise the sample pass (unless the levels are
// known) and the expansion, keeping omitted values under the anova syntax.
int32_t fv_varlist_expand(syn_block* b, int32_t sample, int32_t weight_var, int force);
// With a table: 172 before it is parsed, else the levels pass over the
// if/in sample (fv_toc_levels). 0 without one.
int32_t fv_varlist_levels(syn_block* b, int default_bases);
// With a table: 172 before it is parsed, else the full sample pass.
int32_t fv_varlist_sample(syn_block* b, int32_t sample, int32_t weight_var);
// In factor-variable mode, the table's columns (fv_toc_expand).
int32_t fv_varlist_expand_terms(syn_block* b);
// Puts a variable in front of the varlist: with a table (172 unless
// parsed) a new table holding it and then the old terms, the plain list
// refilled; without, the plain list moves up one (103 when full).
int32_t fv_varlist_insert_first(syn_block* b, int32_t var);
// Materialises the operated elements as work variables: the plain list's
// without a table; with one (172 unless parsed) its variable and factor
// records are listed into the plain list, materialised over the in-range,
// and the work variables written back into the records.
int32_t fv_varlist_tsrevar(syn_block* b);
// After the plain list's operated elements became work variables, writes
// them back into the table: each variable record with a variable, then
// each factor record, takes the next element. 0, or 103 when the list is
// shorter.
int32_t fv_toc_tsrevar_back(const syn_block* b, fv_toc* t);
void fv_varlist_set_keep_omitted(syn_block* b, int value);
void fv_varlist_set_no_default_base(syn_block* b, int value);
// Under a by prefix's first pass, the table is kept at level 19 under the
// name "varlist" (for the later groups) and a copy becomes the parse
// result's table. 950 when the copy cannot be made.
int32_t fv_varlist_record_for_by(syn_block* b);
// A later group's table: a fresh copy at level 0 of the kept "varlist"
// table (the group before's level-0 tables freed), so that every group
// finds its own levels and the kept table stays as parsed. No table when
// none is kept; 950 when the copy cannot be made.
int32_t fv_varlist_replay_table(syn_block* b);

// ---- Queries (index i from 0; the columns in factor-variable mode, the
// plain list otherwise) ---------------------------------------------------------------

int32_t fv_varlist_count(const syn_block* b);
int32_t fv_varlist_nfactor(const syn_block* b);
int32_t fv_varlist_ninteractions(const syn_block* b);
int32_t fv_varlist_nlatent(const syn_block* b);
// Factor terms, interactions, o.-marked variables or time-series operators.
int fv_varlist_has_special(const syn_block* b);
// The table's N and sum of weights (the plain list knows neither: 0 and
// missing).
int32_t fv_varlist_n(const syn_block* b);
double fv_varlist_sumw(const syn_block* b);
int32_t fv_varlist_nomitted(const syn_block* b);
int32_t fv_varlist_varindex(const syn_block* b, int32_t i);
int32_t fv_varlist_plain_var(const syn_block* b, int32_t i);
int fv_varlist_is_special(const syn_block* b, int32_t i);
const char* fv_varlist_format(const syn_block* b, int32_t i);
// 0 for an omitted column unless the parse takes the anova syntax.
double fv_varlist_mean(const syn_block* b, int32_t i);
double fv_varlist_total(const syn_block* b, int32_t i);
int fv_varlist_is_omitted(const syn_block* b, int32_t i);
// The stored value (operators not applied) and the operated value.
double fv_varlist_value(const syn_block* b, int32_t i, int64_t obs);
double fv_varlist_value_ts(const syn_block* b, int32_t i, int64_t obs);
// The column's name as a stripe element, or the element's variable name;
// at most size - 1 bytes. 0 or 1000.
int32_t fv_varlist_name(const syn_block* b, int32_t i, char* buf, size_t size);
// The terms (or elements) from first on, as typed, blank separated.
int32_t fv_varlist_text(const syn_block* b, char* buf, size_t size, int32_t first);
// Removes column (or element) i; nothing for i out of range.
void fv_varlist_remove(syn_block* b, int32_t i);
// Marks column i omitted for collinearity (fv_col_note_omitted); without a
// table only the note "note: <name> omitted because of collinearity" for a
// real variable, when print is set (nothing is removed).
int32_t fv_note_omitted(syn_block* b, int32_t i, int print, int* dropped);
int32_t fv_varlist_ngroups(const syn_block* b);
// Boundary i + 1 of the group header (0 <= i < number of groups), else 0.
int32_t fv_varlist_group_bound(const syn_block* b, int32_t i);

// ---- The same queries of a varlist's values (var_cols_of a parse result
// whose table is settled: an engine's columns) --------------------------------------

inline fv_toc* fv_varlist_table(const var_cols& c) { return static_cast<fv_toc*>(c.fvtab); }
int fv_varlist_has_fvops(const var_cols& c);
int32_t fv_varlist_count(const var_cols& c);
int32_t fv_varlist_varindex(const var_cols& c, int32_t i);
int32_t fv_varlist_plain_var(const var_cols& c, int32_t i);
int fv_varlist_is_special(const var_cols& c, int32_t i);
double fv_varlist_mean(const var_cols& c, int32_t i);
int fv_varlist_is_omitted(const var_cols& c, int32_t i);
double fv_varlist_value(const var_cols& c, int32_t i, int64_t obs);
double fv_varlist_value_ts(const var_cols& c, int32_t i, int64_t obs);
int32_t fv_varlist_name(const var_cols& c, int32_t i, char* buf, size_t size);
// The note (and, in factor-variable mode, the column's omitted mark) of
// fv_note_omitted; the table the values point to is the one marked.
int32_t fv_note_omitted(const var_cols& c, int32_t i, int print, int* dropped);

}  // namespace fvl
