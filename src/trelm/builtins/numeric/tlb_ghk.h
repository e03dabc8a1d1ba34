// Quasi-random draws and simulated normal rectangle probabilities:
// ghalton(), points of the van der Corput sequence of one prime base, and
// _ghk(), the probability that a multivariate normal vector lies below a
// vector of bounds, by the GHK simulator, with its derivatives.
#pragma once
#include <cstdint>
#include <span>

#include "trelm/builtins/tlb_row.h"

// The radical inverse of n in base b: n = sum a_k b^k gives
// sum a_k b^-(k+1), the digits taken from the least significant upward with
// a running factor divided by b at each digit; n = 0 gives 0.
double tlb_radical_inverse(uint64_t n, uint32_t b);

// n consecutive radical inverses in base b (b >= 2) of the indexes
// first, first + 1, ...: the same values as tlb_radical_inverse, bit for
// bit, on any number of threads.
void tlb_halton_fill(double* out, int64_t n, uint64_t first, uint32_t b);

std::span<const tlb_row> tlb_ghk_rows();
