// Cross products of data matrices and views: cross(), quadcross(),
// crossdev() and quadcrossdev().
#pragma once
#include <cstdint>
#include <span>

#include "trelm/builtins/tlb_row.h"

struct tl_matrix;
struct tlb_cross_args;

std::span<const tlb_row> tlb_cross_rows();

// The entry points for built-ins that form cross products of their own
// operands. sel has one byte per row of the data (1: the row takes part);
// the caller selects the rows. X, w and Z are as cross() takes them (w
// null for weight 1), xc and zc the constant flags, quad the compensated
// form. Each returns 0, or 1 with the Trelm error code set.

// X'WZ as cross() forms it when X and Z differ: a new matrix, or null.
// (Large products go through the blocks of tlb_cross_blocks.)
tl_matrix* tlb_cross_general(bool quad, std::span<const uint8_t> sel, const tl_matrix* X, bool xc, const tl_matrix* w,
                             const tl_matrix* Z, bool zc);

// X'WZ into out, a real 1 x (cols(Z) + 1) array (so X has one column, or is
// 1 x 1, without xc, and zc is set); any other shape of out or of the
// product: 3200 (3201 for an out with neither one row nor one column).
int tlb_cross_into_row(bool quad, std::span<const uint8_t> sel, const tl_matrix* X, bool xc, const tl_matrix* w,
                       const tl_matrix* Z, bool zc, tl_matrix* out);

// (X - x)'W(X - x) in crossdev()'s symmetric form into out, a real k x k
// array, k = cols(X) + xc.
int tlb_crossdev_into_square(bool quad, std::span<const uint8_t> sel, const tl_matrix* X, bool xc, const tl_matrix* x,
                             const tl_matrix* w, tl_matrix* out);

// The product cross() or quadcross() forms for a (selecting the rows
// itself when a.sel is null) by the accumulation row by row, whatever
// its size: what the blocks are held to.
tl_matrix* tlb_cross_by_rows(const tlb_cross_args& a);
