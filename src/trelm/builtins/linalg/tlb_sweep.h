// The symmetric inverse by the sweep operator: invsym() and _invsym().
#pragma once
#include <cstdint>
#include <span>

#include "trelm/builtins/tlb_row.h"

struct tl_matrix;

// Element (i, j) of the full matrix while only its upper triangle is kept:
// below the diagonal the mirror, its sign bit inverted when exactly one of
// the two indexes has been swept (state byte 1).
inline double tl_sweep_elem(const tl_matrix* s, const uint8_t* state, int32_t i, int32_t j);

// Inverts the real n x n array s (no missing values) in place, dropping
// pivots that fall below their tolerance; order holds 1-based pivot columns
// (null for none). 0, or 1 with the Trelm error code set.
int tlb_sweep_inverse(tl_matrix* s, const tl_matrix* order);

// The same with the pivots taken nb at a time (0: one by one); the result
// is the same bit for bit whatever nb. tlb_sweep_inverse chooses nb by n.
int tlb_sweep_inverse_nb(tl_matrix* s, const tl_matrix* order, int32_t nb);

std::span<const tlb_row> tlb_sweep_rows();

#include "trelm/vm/tlv_value.h"

inline double tl_sweep_elem(const tl_matrix* s, const uint8_t* state, int32_t i, int32_t j)
{
    const auto* d = static_cast<const double*>(s->data);
    const int64_t n = s->u1;
    if (i <= j) return d[int64_t(i) * n + j];
    const double v = d[int64_t(j) * n + i];
    return ((state[i] == 1) != (state[j] == 1)) ? -v : v;
}
