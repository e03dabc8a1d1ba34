// The model line of the analysis of variance (_anova10) and of its
// multivariate form, read into the model record of src/stats/anova.
#pragma once
#include <cstdint>

#include "interp/syntax/syn_cmd_spec.h"
#include "stats/anova/anova10.h"

struct syn_block;
struct tok_cursor;

// Reads the rest of the line (the dispatcher's block b gets the if, in,
// weights and options). A new model, or with *replay 1 a copy of the saved
// one; the caller frees *out on every path.
int32_t anova_parse_model(tok_cursor* cur, syn_block* b, anova_model** out, anova_parse_opts* o, int* replay);

// What the model line takes after its terms: if, in, frequency and
// analytic weights, options; no varlist.
extern const syn_cmd_spec anova_line_spec;
// Moves the cursor up to the first syntax word or "[", left unread.
void anova_skip_to_qualifiers(tok_cursor* cur);
// The terms after the dependent variables, up to the first syntax word:
// variables joined by "*" or "|", "/" before an error term (at the end, the
// last term goes back to the residual). 141, 145, 146, 198 or a lookup's code.
int32_t anova_read_terms(tok_cursor* cur, anova_model* m);
// The variables' classes from category()/class() and continuous() (142,
// 143, 144), then each term's continuous flag (140 for a categorical
// variable twice in a term).
int32_t anova_classify_vars(syn_block* b, anova_model* m);
