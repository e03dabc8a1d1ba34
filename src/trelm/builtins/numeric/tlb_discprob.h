// The discrete probability built-ins: poissonp(), poisson(), binomialp(),
// nbinomial(), hypergeometric() and their kin, elementwise over matrices.
#pragma once
#include <span>

#include "trelm/builtins/tlb_row.h"

std::span<const tlb_row> tlb_discprob_rows();
