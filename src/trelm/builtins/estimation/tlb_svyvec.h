// Small routines shared by the variance kernels (_robust_work() and _svy()):
// the truncated column maximum that counts groups, strata and poststrata,
// and the fill of a whole array; the plain loops over contiguous doubles
// (svy_fill, svy_axpy, svy_scale_copy) are the stage walk's.
#pragma once
#include <cstdint>

#include "stats/survey/svy_walk.h"
#include "trelm/vm/tlv_value.h"

// The largest element of column j (0-based) over all rows of a real array or
// view, truncated toward zero and clamped to the int32 range (a missing value
// counts as above every number). The caller makes sure there is a row.
int32_t svy_col_max(const tl_matrix* v, int32_t j);

// Every element of a real array := x (arrays only, not views).
void svy_fill_matrix(tl_matrix* v, double x);
