// Factor-variable tables and coefficient stripes: a table rebuilt from a
// stripe (the terms, levels, cells and columns an estimation left in it,
// with their means and weights, without a pass over the data), and a
// command's parsed varlist written into a stripe.
#pragma once
#include <cstdint>

#include "interp/syntax/syntax.h"
#include "matrix/fv/fv_toc.h"

struct ms_stripe;
struct var_cols;

namespace fvl {

// A caller's rule for finding a stripe's variable by name: the variable's
// number, or minus a return code when there is none (with its message only
// when report is set).
using fv_var_finder = int32_t (*)(const char* name, int report);

// A table in state 4 holding one column per element of equations
// [first_eq, end_eq) (clamped: an end below 0 or past the equations is
// their number; a first below 0 or past the end is 0). A variable that is
// not found is recorded with index -1 when allow_not_found is set, else it
// gives 111; with take_omitted the columns copy the elements' omitted
// flags. *has_ts tells whether any element carried a time-series
// operator. Names are found by find when given (so that a caller that
// checks the names itself reads the same variables it checked), else by
// exact name from version 8 on or while varabbrev is off, and by
// abbreviation before. The table's records are its own: the tables
// already at level 0 are neither searched nor changed. On failure *out is
// null. 0, 103, 111, 171, 198, 950.
int32_t fv_toc_from_stripe(const ms_stripe* s, int32_t first_eq, int32_t end_eq, int allow_not_found,
                           int take_omitted, fv_toc** out, int* has_ts, fv_var_finder find = nullptr);

// Columns [first, end) of the parsed varlist appended to the stripe under
// the equation (null for none): in factor-variable mode with the table's
// factor-variable information (omitted marks with marks), else the plain
// elements with their operators; then "_cons" when cons. The append's codes.
int32_t fv_varlist_to_stripe(syn_block* b, ms_stripe* s, const char* eq, int32_t first, int32_t end, int cons,
                             int marks);
// The same of a varlist's values.
int32_t fv_varlist_to_stripe(const var_cols& c, ms_stripe* s, const char* eq, int32_t first, int32_t end, int cons,
                             int marks);

}  // namespace fvl
