// The cross products of cross() and quadcross() over blocks of rows, for
// data of more than a few thousand terms.
//
// The rows are cut into pieces whose cuts depend only on the data's shape.
// Each piece reads its rows (an array in place, a view straight from the
// store's records), keeps those that take part and lays them out with the
// constant column and the weights.
//
// cross() forms each piece's X'WZ by one BLAS call (dsyrk for the
// symmetric product without weights, dgemm otherwise) on the pieces'
// threads, and adds the pieces' products in piece order: the result is
// the same on one thread or on eight, and agrees with the row-by-row
// accumulation to rounding. A piece whose rows hold a NaN or -infinity
// where a zero factor would leave it out is summed row by row, as the
// accumulation sums it.
//
// quadcross() keeps the accumulation's compensated arithmetic within each
// piece (every element takes its additions row by row, with the running
// error term, four elements side by side in a vector register), and adds
// the pieces' sums in piece order by compensated additions again, their
// error terms apart: the precision of the accumulation, the same result on
// any number of threads, and the accumulation's very result bit for bit
// where the rows make one piece.
#pragma once
#include <cstdint>

struct tl_matrix;

struct tlb_cross_args {
    const tl_matrix* X = nullptr;
    const tl_matrix* Z = nullptr;
    const tl_matrix* w = nullptr;  // null: weight 1
    bool xc = false, zc = false;
    bool quad = false;
    // X and Z are the same object with equal flags: the lower triangle is
    // accumulated and mirrored.
    bool symmetric = false;
    // The rows that take part (one byte per row of Z, 1: it does), or null
    // to choose them as cross() does: no missing value in Z, in X (unless
    // X is Z or 1 x 1) or in the weight.
    const uint8_t* sel = nullptr;
    // When set (the symmetric product of cross(), not of quadcross()),
    // the result is the matrix product x'x or nothing: *irregular becomes
    // true, and the work stops, at the first row that holds a missing
    // value, a NaN or an infinity, which the product's rules treat
    // otherwise.
    bool* irregular = nullptr;
};

// True when the product is large enough for the blocks.
bool tlb_cross_blocked_takes(const tlb_cross_args& a);

// The product as a new matrix, or null with the Trelm error code set
// (3900 without memory, 1 after a Break).
tl_matrix* tlb_cross_blocked(const tlb_cross_args& a);
