// The matrix-valued functions of matrix expressions: I(), J(),
// matuniform(), invsym(), corr(), diag(), vecdiag(), cholesky(), inv(),
// sweep(), vec(), get() and the subscripts that cut a block out of a
// matrix. Each follows the conventions of mat_expr.h: a destination slot,
// operand slots, the work array, numbers as doubles; 0 or a return code
// after its message (a failed store: 950, quietly).
#pragma once
#include <cstdint>

int32_t mat_identity(const char* dst, double* ws, double n);
int32_t mat_constant(const char* dst, double* ws, double r, double c, double v);
int32_t mat_uniform(const char* dst, double* ws, double r, double c);
int32_t mat_invsym(const char* dst, const char* a, double* ws);
int32_t mat_corr(const char* dst, const char* a, double* ws);
int32_t mat_diag(const char* dst, const char* v, double* ws);
int32_t mat_vecdiag(const char* dst, const char* a, double* ws);
int32_t mat_cholesky(const char* dst, const char* a, double* ws);
int32_t mat_inv(const char* dst, const char* a, double* ws);
int32_t mat_sweep(const char* dst, const char* a, double* ws, double k);
int32_t mat_vec(const char* dst, const char* a, double* ws);
// The estimation matrix a slot names ("_b", "VCE", "Cns" ...) copied with
// its names under the destination.
int32_t mat_get_system(const char* dst, const char* slot, double* ws);

// Subscript bounds arrive as doubles, a missing bound open. mat_subrange
// settles the open ones that do not depend on the matrix (an open first
// with a given last is 503) and rounds the others; mat_copy_block cuts
// rows r1..r2 and columns c1..c2 (from 1; still-open lasts reach the end)
// out of a into the destination.
int32_t mat_subrange(double* r1, double* r2, double* c1, double* c2);
int32_t mat_copy_block(const char* dst, const char* a, double* ws, double r1, double r2, double c1, double c2);
// The positions (from 1) that a stripe text selects among the rows (which
// 1) or columns of the slot's matrix: an element, or an equation's range.
// With last null only one position may be selected (198 for a range).
int32_t mat_subscript_names(const char* slot, int which, const char* text, double* first, double* last);
