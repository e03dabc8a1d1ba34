// Panel kernels in place: _DMD_PDmean_u() subtracts each panel's mean of
// its selected rows, _DMD_GETvarsb_u() spreads the columns of a data matrix
// over the intervals that cut points define for a second variable.
#pragma once
#include <cstdint>
#include <span>

#include "trelm/builtins/tlb_row.h"

// The demeaning itself on plain arrays (X row-major N x k, the panel table
// row-major G x w with w >= 2 and observation numbers already checked to
// lie in 1..N, s with N elements, m with k): for each panel, m := the mean
// of its selected rows, and each selected row := row - m.
void tlb_panel_demean(const double* P, int64_t G, int64_t w, double* X, int64_t k, const double* s, double* m);

std::span<const tlb_row> tlb_panel_rows();
