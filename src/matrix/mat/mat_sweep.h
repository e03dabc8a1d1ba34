// The sweep inverse shared by the estimators and invsym().
//
// The block is rows and columns k0 ... k1 of a work array with row stride
// matsize, holding a symmetric matrix. Pivots whose remaining diagonal falls
// below their tolerance are dropped (their row and column zeroed) rather than
// swept, so a positive semi-definite block becomes a generalised inverse and
// collinear columns show up as zero rows. The settings tol 0 (smallest
// tolerance), tol 1 (relative tolerance) and tol r (1: largest remaining
// diagonal first, 0: index order) steer it; under set debug it prints a trace.
//
// Every sweep returns the break flag (1 when Break stopped it, the block then
// partly swept), or 909 when its scratch vectors cannot be had.
#pragma once
#include <cstdint>

// Sweeps the block; last is the absolute index of the pivot kept for the
// final step, or -1.
int32_t mat_sweep_inv(double* ws, int32_t k0, int32_t k1, int32_t last);
// The same, taking the pivots listed in order (absolute indexes ended by -1)
// first.
int32_t mat_sweep_core(double* ws, int32_t k0, int32_t k1, const int32_t* order, int32_t last);
// Sweeps with the reserved pivot last; while a pivot whose saved diagonal was
// nonzero ends with a diagonal of 0, reloads the block (kept meanwhile as the
// symmetric matrix "matrin3" under mat_cur_kind, 950 when it cannot be
// stored), adds lambda |a(i,i)| to each diagonal (lambda = 1, 2, 4 ...) and
// sweeps again, setting mat_sweep_was_loaded.
int32_t mat_sweep_inv_loaded(double* ws, int32_t k0, int32_t k1, int32_t last);
extern int32_t mat_sweep_was_loaded;

// "matrin <title>" and the lower triangle of the block, one row a line.
void mat_sweep_dump(const char* title, const double* ws, int32_t k0, int32_t k1);
