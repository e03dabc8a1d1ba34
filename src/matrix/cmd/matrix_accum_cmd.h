// The accumulation subcommands of matrix: sums of products over the
// observations of the dataset, built as matrices with row and column names.
#pragma once
#include <cstdint>

struct tok_cursor;
struct syn_block;

// A = [varlist] [if] [in] [weight] [, noconstant deviations means(m)]
int32_t matrix_accum(tok_cursor* cur, syn_block* b);
// a = varlist [if] [in] [weight] [, noconstant anysumok]
int32_t matrix_vecaccum(tok_cursor* cur, syn_block* b);
// A = [varlist] [if] [in] [weight], group(g) glsmat(W|strvar) row(r)
// [noconstant]: the sum over the groups of X_g' W_g X_g
int32_t matrix_glsaccum(tok_cursor* cur, syn_block* b);
// A = [varlist] [if] [in], group(g) opvar(e) [noconstant]
int32_t matrix_opaccum(tok_cursor* cur, syn_block* b);
// [type] newvar = b [if] [in] [, equation(eq) missval(#) replace forcezero];
// a new variable is kept by raising *var_mark.
int32_t matrix_score(tok_cursor* cur, syn_block* b, int32_t* var_mark);
