// The bookkeeping every estimation shares: the estimation-sample variable
// "(e)", the sample return codes, the old-style S_E_ globals that mirror
// e(cmd), e(depvar), e(vcetype), e(clustvar) and e(N_clust), and the
// element range of an equation of the current coefficients.
#pragma once
#include <cstdint>

// The variable "(e)": found, or made (a byte variable of zeros) and kept
// past the command by raising var_mark. *var gets its number, 0 when the
// dataset has neither observations nor variables. 0 or the creation's code.
// With unwritten, a new variable whose cells were not zeroed as the records
// moved is left so, and *unwritten is set: the caller then writes every
// cell itself (a fit's last pass does, or est_esample_zero on failure),
// sparing the first fit of a session a pass over every record.
int32_t est_esample_var(int32_t* var, int32_t& var_mark, bool* unwritten = nullptr);
// Zeros into every cell of e(sample)'s variable var.
void est_esample_zero(int32_t var);

// A sample failure as the command reports it: a negative rc is 2000, and
// 2000 and 2001 are 0 while a by-group loop runs (one empty group does not
// stop the loop); any other rc unchanged.
int32_t est_nobs_rc(int32_t rc, bool in_by_loop);

// e(cmd) and e(depvar) with their globals S_E_cmd and S_E_depv; an empty
// text posts nothing for its item.
int32_t stat_post_cmd_depvar(const char* cmd, const char* depvar);

// S_E_vce and e(vcetype): set replaces both (an empty text deletes the
// global); post only adds a non-empty text; get prefers e(vcetype).
int32_t est_set_vcetype(const char* text);
int32_t est_post_vcetype(const char* text);
void est_get_vcetype(char* dst, int64_t size);
// S_E_cvn and e(clustvar); S_E_cn and e(N_clust), alike.
int32_t est_set_clustvar(const char* name);
void est_drop_clustvar();
void est_get_clustvar(char* dst, int64_t size);
int32_t est_set_nclust(int64_t n);
void est_drop_nclust();
void est_get_nclust(char* dst, int64_t size);
// The e(prefix) macro, or "".
void est_get_prefix(char* dst, int64_t size);

// The element range [first, end) of equation i (from 0) of the current
// coefficients' stripe: 0, or 1 without the stripe or the equation.
int32_t res_eq_range(int32_t i, int32_t* first, int32_t* end);

// "_bn" of a multiple-outcome model: one element "_cons" per value of the
// outcome-value matrix "_bv", in the equation named by the value's label in
// the set attached to variable var (1-based; an empty name for a value
// without a label), cut to 32 bytes under version 10 and earlier. Nothing
// without a set or without values; it stops at the first element that
// cannot be appended.
void est_set_outcome_names(int32_t var);
