// The kernels of the matrix product of arrays, real and complex.
//
// Y[i,j] is "." when row i of A or column j of B holds a missing value
// (complex: a missing real part), else the sum over k of A[i,k] B[k,j],
// "." when it is not finite. Two ways to form it: the accumulation row by
// row (row k of B times A[i,k] added into row i of Y for every nonzero
// A[i,k], k ascending), which is the definition bit for bit; and one BLAS
// call on the rows of A and the columns of B that hold no missing value,
// the others set to "." around it. The BLAS kernel sums in its own order
// (and fuses products and sums), so the two agree to rounding; it takes
// the products past a few thousand terms, and the accumulation the rest
// and those whose B holds a NaN or -infinity in a column without a
// missing value (where a zero factor of A leaves out what BLAS would
// multiply by 0).
#pragma once
#include <cstdint>

#include "trelm/vm/tlv_value.h"

// The real product y = a b of real arrays a (n x m) and b (m x p) into the
// real n x p array y that the caller made. A Break sets error 1 and leaves
// y partly filled; no memory for the work: 3900.
void tl_matmul_real(tl_matrix* y, const tl_matrix* a, const tl_matrix* b);
// The same by the accumulation row by row, whatever the size.
void tl_matmul_real_rows(tl_matrix* y, const tl_matrix* a, const tl_matrix* b);

// The complex product of arrays a and b, either or both complex, into the
// complex array y; the same rules, an element of a or b counting as
// missing when its real part is.
void tl_matmul_cx(tl_matrix* y, const tl_matrix* a, const tl_matrix* b);
void tl_matmul_cx_rows(tl_matrix* y, const tl_matrix* a, const tl_matrix* b);

// Row times column of two real arrays of m elements: the sum directly,
// "." at the first missing element met.
double tl_matmul_dot(const double* x, const double* y, int32_t m);

// The product op(a) op(b) of numeric arrays, op(x) being x or, where ta
// (tb) is set, its transpose (conjugated when complex), by one BLAS call
// that reads a and b as they lie, with the transposes as its flags.
// Only for operands with no missing value, NaN or infinity (in either
// part), where the row and column rules leave nothing out, and for
// products large enough for BLAS:
// whether the shapes (conformable) are large enough for it;
bool tl_matmul_transposed_takes(const tl_matrix* a, bool ta, const tl_matrix* b, bool tb);
// 1 when no element of a or b is missing, NaN or infinite, 0 when one is,
// -1 after a Break (error 1 set); one step per row;
int tl_matmul_transposed_regular(const tl_matrix* a, const tl_matrix* b);
// and the product into y (real, or complex when either is), which the
// caller made of op(a)'s rows and op(b)'s columns. Sums that are not
// finite become "."; no memory for the work: 3900.
void tl_matmul_transposed(tl_matrix* y, const tl_matrix* a, bool ta, const tl_matrix* b, bool tb);
