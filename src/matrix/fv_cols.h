// Columns of an expanded factor-variable table: their values at an
// observation, means, weights, variables and names.
#pragma once
#include <cstddef>
#include <cstdint>

#include "matrix/fv_toc.h"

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
// The column's name as a stripe element (1b.a, 2.a#c.x, o.x), with the b/o
// marks when asked; 0 or 1000.
int32_t fv_term_text(const fv_toc* t, int32_t i, char* buf, size_t size, int marks, int show_bn);

}  // namespace fvl
