// The multivariate linear model of several dependent variables on a
// factor-variable term list: the fit by cross-products, the saved model
// "zmanova" with its hidden matrices and stripes, the e() results, the
// overall and term tests and their table; or the replay of the last one.
#pragma once
#include <cstdint>

#include "stats/manova/manova_model.h"

struct syn_block;
struct tok_cursor;

// Reads the line at cur ("depvars = terms [if] [in] [weight] [, noconstant]",
// or nothing but if, in and weights for a replay) into b and fits into m,
// then shows the table. wexp is the weight expression as written; var_mark
// is raised for e(sample). 0, 198 with its message, 301, 506, 908, 909, 146,
// 9921, 2000, a parser's or step's code, or the Break code.
int32_t mv_zmanova_run(tok_cursor* cur, syn_block* b, mv_zmanova_model* m, const char* wexp, int32_t& var_mark);
