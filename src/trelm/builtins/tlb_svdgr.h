// The program's own singular value decomposition (one-sided Householder
// bidiagonalisation and implicitly shifted QR) and what rests on it:
// _svd_2() and ginvr().
#pragma once
#include <span>

#include "trelm/builtins/tlb_row.h"

std::span<const tlb_row> tlb_svdgr_rows();
