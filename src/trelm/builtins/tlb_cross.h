// Cross products of data matrices and views: cross(), quadcross(),
// crossdev() and quadcrossdev().
#pragma once
#include <span>

#include "trelm/builtins/tlb_row.h"

std::span<const tlb_row> tlb_cross_rows();
