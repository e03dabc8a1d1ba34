// The generalized SEM estimator's row and column accumulation in place:
// row-wise sums, products and quotients of a whole matrix
// (__gsem_sum_arg1, __gsem_prod_arg1, __gsem_div_arg1) and the kernels
// that fill or add to one column of a target, summed over blocks of rows
// by the ps_ forms (__gsem_colfill, __gsem_colprod, __gsem_colprod2,
// __gsem_ps_colprod, __gsem_ps_colprod2, __gsem_ps_colprod1). Each returns
// a 0 x 0 real matrix; Break fails them with 1, the rows done keeping
// their new values.
#pragma once
#include <span>

#include "trelm/builtins/tlb_row.h"

std::span<const tlb_row> tlb_gsem_accum_rows();
