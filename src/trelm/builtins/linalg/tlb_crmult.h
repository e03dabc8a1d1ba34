// Products with an elementary matrix E_ij (a single 1 at (i, j), plus the
// mirrored 1 when symmetric) without forming it: _crmult() A E B,
// _crmultI() A E and _crImult() E A. Each returns a new real matrix;
// missing factors make their result cells missing, zero factors are
// skipped.
#pragma once
#include <span>

#include "trelm/builtins/tlb_row.h"

std::span<const tlb_row> tlb_crmult_rows();
