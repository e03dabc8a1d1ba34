// The list of a factor-variable table's expanded columns, and which
// columns are left out of such lists (the typed terms are in fv_cols).
#pragma once
#include <cstddef>
#include <cstdint>

#include "matrix/fv/fv_toc.h"

namespace fvl {

// The texts of columns [first, end) with their base and omitted marks,
// separated by blanks, ignored columns skipped; an end beyond the table or
// negative means the last column, a negative first writes nothing. 0 or
// 1000.
int32_t fv_toc_collist(const fv_toc* t, char* buf, size_t size, int32_t first, int32_t end);
// 1 when the table is not expanded, i is not a column, or the column's
// level (or one of its cell's member levels) carries the ignore flag.
int fv_col_ignored(const fv_toc* t, int32_t i);

}  // namespace fvl
