// The program's own singular value decomposition (Householder
// bidiagonalisation and implicitly shifted QR, the steps of the classic
// matrix kernel in src/matrix) and what rests on it: _svd_2() and ginvr().
#pragma once
#include <span>

#include "trelm/builtins/tlb_row.h"

std::span<const tlb_row> tlb_svdgr_rows();
