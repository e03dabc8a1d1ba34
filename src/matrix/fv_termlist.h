// Terms of a factor-variable table written as a user would type them
// (x, o.x, L2.x, i(1 3)b3.a, i.a#c.x), the term list of a whole table with
// its "/" marks, the list of its expanded columns, and which columns are
// left out of such lists.
#pragma once
#include <cstddef>
#include <cstdint>

#include "matrix/fv_toc.h"

namespace fvl {

// Term k as typed, appended at *pos; 0 or 1000 (what fitted is kept).
int32_t fv_term_typed_text(const fv_toc* t, int32_t k, char* buf, size_t size, size_t* pos);
// The typed texts of terms [first, last) separated by blanks, " / " after a
// term carrying the slash flag. A last term beyond the table or negative
// means the end. The by-group temporaries are left out: the term whose text
// is the value of __sortindex with every later one, the term whose text is
// the value of __byindex alone. A negative first term gives 1000 with its
// message; 1000 when the list does not fit.
int32_t fv_toc_termlist(const fv_toc* t, char* buf, size_t size, int32_t first, int32_t last);
// The texts of columns [first, end) with their base and omitted marks,
// separated by blanks, ignored columns skipped; an end beyond the table or
// negative means the last column, a negative first writes nothing. 0 or
// 1000.
int32_t fv_toc_collist(const fv_toc* t, char* buf, size_t size, int32_t first, int32_t end);
// 1 when the table is not expanded, i is not a column, or the column's
// level (or one of its cell's member levels) carries the ignore flag.
int fv_col_ignored(const fv_toc* t, int32_t i);

}  // namespace fvl
