// Posting a program's own estimates: ereturn post makes a coefficient
// vector b, its variance V and a constraint matrix Cns the current
// estimation results; ereturn repost replaces parts of them in place.
//
// Both work on copies of the named matrices: every check, the
// symmetrizing and any zeroing of V happen on the copies, and only when all
// of it has succeeded do the copies become e(b), e(V) and e(Cns) and the
// user's matrices go. A failure leaves the user's matrices and the current
// results as they were.
#pragma once
#include <cstdint>

struct tok_cursor;
struct syn_block;

// The header record "gamma" kept with posted results (estimation kind 5).
struct est_gamma {
    int32_t nobs;          // e(N), -1 none
    int32_t k;             // columns of b, -1 no b
    uint8_t has_eqnames;   // the column stripe of b names an equation
    uint8_t has_b;         // a coefficient table may be shown
    uint8_t has_v;         // the standard header
    char depvar[150];
    uint8_t pad[3];
};
static_assert(sizeof(est_gamma) == 164);

// The record of the current results; false when there is none.
bool est_gamma_read(est_gamma* g);

// The rest of the line after "post" and "repost" (cur), parsed into b.
// var_mark is the command's mark of surviving variables (an adopted
// e(sample) stays). eclass: the running program is declared e-class.
int32_t stat_ereturn_post(tok_cursor* cur, syn_block* b, int32_t& var_mark);
int32_t stat_ereturn_repost(tok_cursor* cur, syn_block* b, int32_t& var_mark, bool eclass);

// The properties() words each a valid name (reported): 0 or the first code.
int32_t stat_check_properties(const char* text);
// 1 when "colnames" has time-series operators or factor-variable
// information, or the dependent-variable text holds a period.
int stat_fvts_flag(const char* depvar);
