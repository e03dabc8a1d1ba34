// Columns of an expanded factor-variable table: their values at an
// observation, means, weights, variables and names.
#pragma once
#include <cstddef>
#include <cstdint>

#include "matrix/fv/fv_toc.h"

namespace fvl {

// The value of column i at observation obs (time-series operators
// applied); missing out of range; omitted columns give 0 unless the table
// keeps omitted values.
double fv_term_value(const fv_toc* t, int32_t i, int64_t obs);
// The same from the variables the records hold now, operators not applied.
double fv_col_value_stored(const fv_toc* t, int32_t i, int64_t obs);
int32_t fv_col_typed_var(const fv_toc* t, int32_t i);
int32_t fv_col_plain_var(const fv_toc* t, int32_t i);
int fv_col_is_special(const fv_toc* t, int32_t i);
double fv_col_mean(const fv_toc* t, int32_t i);
double fv_col_weight(const fv_toc* t, int32_t i);
// The mean times the table's sum of weights (missing stays missing).
double fv_col_total(const fv_toc* t, int32_t i);
// The display format of the column's variable; for an interaction the
// widest of its factor and then its variable members' formats (the first
// of equal widths); "%4.0g" for latent columns, columns without a variable
// and interactions without members; null out of range.
const char* fv_col_format(const fv_toc* t, int32_t i);
// The first column, when it is a variable column, becomes the constant:
// its variable record is set to variable 0, so it gives 1 at every
// observation (the record is shared, so every column over it does too).
void fv_col_set_constant(fv_toc* t);
// The column's name as a stripe element (1b.a, 2.a#c.x, o.x), with the b/o
// marks when asked; 0 or 1000.
int32_t fv_term_text(const fv_toc* t, int32_t i, char* buf, size_t size, int marks, int show_bn);

// Marks column i omitted for collinearity (its term, level or cell too),
// printing "note: <column> omitted because of collinearity", or the
// no-observations note when its level or cell weighs 0, when print is set;
// *dropped tells whether it was marked now. A column already omitted with
// weight (a base level) is left alone. 0, or 1000 for a name too long.
int32_t fv_col_note_omitted(fv_toc* t, int32_t i, int print, int* dropped);
// "note: <text> identifies no observations in the sample".
void fv_note_no_obs(const char* text);

// Term k as a user would type it (o.x, L2.x, i.a, ib2.a, i(1 3)o3.a,
// i.a#c.x), appended at *pos; 0 or 1000. Nothing out of range.
int32_t fv_term_typed_text(const fv_toc* t, int32_t k, char* buf, size_t size, size_t* pos);
// The typed texts of terms [first, last) separated by blanks, with " /"
// after every term carrying the slash flag; last beyond the table or
// negative means the end. While the by-group temporaries __sortindex or
// __byindex are set, a term whose text is the former's value is left out
// with every later term, one that is the latter's value alone. 0, 1000
// when it does not fit (a negative first term prints the message too).
int32_t fv_toc_termlist(const fv_toc* t, char* buf, size_t size, int32_t first, int32_t last);

}  // namespace fvl
