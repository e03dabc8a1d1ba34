// Small vector routines shared by the variance kernels (_robust_work() and
// _svy()): the truncated column maximum that counts groups, strata and
// poststrata, and plain loops over contiguous doubles.
#pragma once
#include <cstdint>

#include "trelm/vm/tlv_value.h"

// The largest element of column j (0-based) over all rows of a real array or
// view, truncated toward zero and clamped to the int32 range (a missing value
// counts as above every number). The caller makes sure there is a row.
int32_t svy_col_max(const tl_matrix* v, int32_t j);

// Every element of a real array := x (arrays only, not views).
void svy_fill_matrix(tl_matrix* v, double x);

// p[0..count-1] := x; nothing for count <= 0.
void svy_fill(double* p, int64_t count, double x);

// y[i] += a * x[i] for i < count.
void svy_axpy(double* y, const double* x, int64_t count, double a);

// y[i] := a * x[i] for i < count.
void svy_scale_copy(double* y, const double* x, int64_t count, double a);
