// contrastmat(), the contrast matrix of a coding operator (the builders
// themselves are the factor-variable code's, matrix/fv/fv_contrast_builders.h).
#pragma once
#include <cstdint>
#include <span>

#include "trelm/builtins/tlb_row.h"

std::span<const tlb_row> tlb_contrast_rows();
