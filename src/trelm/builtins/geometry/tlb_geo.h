// The matrix language's plane-geometry built-ins (_geo_line_intersect()
// and the six others): thin callers of numeric/geo_plane, which take their
// points as real row vectors and give the results as a row.
#pragma once
#include <span>

#include "trelm/builtins/tlb_row.h"

std::span<const tlb_row> tlb_geo_rows();
