// The storage-order flips that hand a matrix to column-major code and take
// it back (_flopin, _flopout) and the tolerant in-place inversion of a
// lower-triangular matrix that reports its rank (_invlower_u).
#pragma once
#include <span>

#include "trelm/builtins/tlb_row.h"
#include "trelm/vm/tlv_value.h"

std::span<const tlb_row> tlb_flop_rows();

// The inversion of _invlower_u() for callers with their own arguments: l
// (a real or complex square array) inverted in place, the rank in *rank;
// d (null: each row's own diagonal) is a 1 x 1 of l's type whose missing
// value also means the own diagonal. 0, or the code: 3204, 3250, 3103, 3205.
int32_t tlb_invlower_apply(tl_matrix* l, double tol, const tl_matrix* d, int32_t* rank);
