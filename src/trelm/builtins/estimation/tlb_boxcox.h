// The smearing estimate of a Box-Cox regression for Trelm code
// (_boxcox_smearing_u): each observation's mean of the inverse transform
// of its linear prediction plus every residual in turn.
#pragma once
#include <span>

#include "trelm/builtins/tlb_row.h"

std::span<const tlb_row> tlb_boxcox_rows();
