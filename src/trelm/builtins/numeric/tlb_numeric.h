// The numeric families of built-ins: complex parts (tlb_complex), the
// elementary mathematical and rounding built-ins (tlb_math), missing-value
// tests and edits (tlb_missing), sums, extremes and running sums (tlb_sum),
// type names of instances (tlb_typename). Each file
// lists its rows next to its handlers.
#pragma once
#include <span>

#include "trelm/builtins/tlb_row.h"

std::span<const tlb_row> tlb_complex_rows();
std::span<const tlb_row> tlb_math_rows();
std::span<const tlb_row> tlb_missing_rows();
std::span<const tlb_row> tlb_sum_rows();
// classname() and structname() (tlb_typename).
std::span<const tlb_row> tlb_typename_rows();
// The probability-distribution built-ins (tlb_dist).
std::span<const tlb_row> tlb_dist_rows();
// The date and time built-ins (tlb_dates).
std::span<const tlb_row> tlb_dates_rows();
// Relative differences, extremum indices and _negate() (tlb_reldif).
std::span<const tlb_row> tlb_reldif_rows();
