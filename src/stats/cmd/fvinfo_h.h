// The factor-variable information of the current estimates that needs a
// pass over the data: "H", the block-diagonal matrix of each equation's
// inverted cross-products over e(sample), which predictions over balanced
// factor levels read.
#pragma once
#include <cstdint>

struct syn_block;

// "H" (internal estimation kind) for the column stripe of e(b): every
// equation, or only equation eq (1-based) when it names one. An equation
// with factor variables gets the generalised inverse of its columns'
// cross-products over the block's sample (its if-condition and weights;
// analytic weights summed as given), the constant bordered in when the
// equation ends in "_cons" or addcons asks; any other equation an
// identity block (one more row and column for addcons without "_cons").
// 0; 908 (more elements than matsize), 909, the table and sample codes;
// a failed store ends through err_est_abort.
int32_t fv_build_h_matrix(syn_block* b, int addcons, int32_t eq);

// The sample statistics of the coefficient stripe, then "H", under
// version 11 at least.
int32_t stat_build_fvinfo_h(syn_block* b, int addcons, int32_t eq);
