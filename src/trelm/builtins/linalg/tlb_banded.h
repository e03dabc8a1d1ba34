// Square band matrices kept in compact band storage (the SPMATbanded*
// built-ins): conversion to and from full form, transposition in place,
// trace, trace of a product, cross product, product, sum and difference of
// two band matrices, and the product with a full matrix.
#pragma once
#include <span>

#include "trelm/builtins/tlb_row.h"

std::span<const tlb_row> tlb_banded_rows();
