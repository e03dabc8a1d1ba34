// Fisher's exact test of a two-way table of counts.
#pragma once
#include <cstdint>

// The 2 x 2 table with margins (row stride 21): posts r(p_exact) and
// r(p1_exact) with the numbered results 8 and 14 and prints both lines.
// 0, or the break code.
int32_t stat_fisher_exact_2x2(const int32_t* t, int nr, int nc, int32_t exact_units);

// A larger table (nr, nc >= 2, not both 2) with its margins, row stride
// 21, empty rows and columns removed; the buffer is transposed in place
// when nr > nc. 0 with the p-value in r(p_exact) and numbered result 8
// (the caller prints the line); 149 past 20 categories, 2001 for an empty
// margin, 1400 on integer overflow, 910 past the memory allowed by
// exact_units, 909, or the break code.
int32_t stat_fisher_exact_rxc(int32_t* t, int nr, int nc, int32_t exact_units, bool nolog);
