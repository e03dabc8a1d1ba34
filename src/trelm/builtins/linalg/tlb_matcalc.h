// The structural matrices of matrix calculus and the vector forms, all
// filled in place in a matrix the caller shaped: the duplication,
// elimination and commutation matrices (_dmatrix_u, _lmatrix_u,
// _kmatrix_u), vec and vech (_vec_u, _vech_u) and the setting of a
// diagonal (_diag).
#pragma once
#include <span>

#include "trelm/builtins/tlb_row.h"

std::span<const tlb_row> tlb_matcalc_rows();
