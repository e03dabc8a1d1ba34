// Contrast matrices of one factor: one row per contrast, one column per
// level, each row's coefficients summing to zero. They serve the contrast
// code of factor-variable terms and the matrix language's contrastmat().
//
// Levels are numbered 0 .. n-1. omit (n bytes, may be null): nonzero = the
// level gets no row of its own, though it still takes part in the means
// and sums. mask (n bytes, may be null): nonzero = the level is masked
// (for instance empty); its row is all zero and it takes no part in the
// other rows. weights (n doubles, may be null: all 1); a missing weight,
// or all weights 0, makes every element missing. levels (n integers, may
// be null: the unmasked levels numbered 1, 2, ...); ref -1 (none) or
// 0 .. n-1.
//
// Each builder fills *out (rows x n by row, rows from ctr_row_count) and
// returns 0, 322 or 9999 after ctr_row_count's message, or 909 when the
// work space could not be had.
#pragma once
#include <cstdint>
#include <vector>

struct ctr_matrix {
    int32_t rows = 0;
    int32_t cols = 0;
    std::vector<double> v;
};

// The number of rows: the levels with a clear omit flag (n without flags),
// less one when drop is set and ref names such a level (without flags: n
// less one with drop). -322 or -9999 after printing the reason.
int32_t ctr_row_count(int32_t n, const uint8_t* omit, int32_t ref, bool drop);

int32_t ctr_indicator(ctr_matrix* out, int32_t n, const uint8_t* omit, int32_t ref);
int32_t ctr_reference(ctr_matrix* out, int32_t n, const uint8_t* omit, int32_t ref, const uint8_t* mask);
int32_t ctr_adjacent(ctr_matrix* out, int32_t n, const uint8_t* omit, const uint8_t* mask);
int32_t ctr_rev_adjacent(ctr_matrix* out, int32_t n, const uint8_t* omit, const uint8_t* mask);
int32_t ctr_grand_mean(ctr_matrix* out, int32_t n, const uint8_t* omit, const double* weights, int32_t ref,
                       const uint8_t* mask);
int32_t ctr_helmert(ctr_matrix* out, int32_t n, const uint8_t* omit, const double* weights, const uint8_t* mask);
int32_t ctr_rev_helmert(ctr_matrix* out, int32_t n, const uint8_t* omit, const double* weights,
                        const uint8_t* mask);
// Orthogonal polynomials in the level values (levels given) or the level
// order (levels null).
int32_t ctr_orthpoly(ctr_matrix* out, int32_t n, const int32_t* levels, const uint8_t* omit, const double* weights,
                     const uint8_t* mask);
