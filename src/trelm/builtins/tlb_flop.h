// The storage-order flips that hand a matrix to column-major code and take
// it back (_flopin, _flopout) and the tolerant in-place inversion of a
// lower-triangular matrix that reports its rank (_invlower_u).
#pragma once
#include <span>

#include "trelm/builtins/tlb_row.h"

std::span<const tlb_row> tlb_flop_rows();
