// Small dense kernels on named classic matrices, read and written element
// by element through their handles: products, Kronecker products, sums,
// differences, scaling and quadratic forms, each with its dimension checks.
// A failed check prints what is wrong (a dense matrix is a GMAT in these
// messages) and gives 503; no missing-value handling, no matsize checks.
// Indexes count from 0.
#pragma once
#include <cstdint>

#include "matrix/matrix.h"

// R = A B.
int32_t gmat_product(const mat_handle* A, const mat_handle* B, mat_handle* R);
// R = A kron B.
int32_t gmat_kronecker(const mat_handle* A, const mat_handle* B, mat_handle* R);
// A = A + B; a symmetric A takes each of its cells once.
int32_t gmat_add_into(mat_handle* A, const mat_handle* B);
// R = A - B.
int32_t gmat_subtract(const mat_handle* A, const mat_handle* B, mat_handle* R);
// R = x A.
int32_t gmat_scalar_times(const mat_handle* A, mat_handle* R, double x);
// A = x A; every element of A = x.
void gmat_scale(mat_handle* A, double x);
void gmat_fill(mat_handle* A, double x);
// *result = a W b' for the rows a and b (work: n x 1).
int32_t gmat_qform_scalar(const mat_handle* a, const mat_handle* W, const mat_handle* b, double* result,
                          mat_handle* work);
// Work = W Y', Out = X Work = X W Y'.
int32_t gmat_qform(const mat_handle* X, const mat_handle* W, const mat_handle* Y, mat_handle* Out,
                   mat_handle* Work);
// "<what> does not have the correct dimensions" and 503 with its message.
int32_t gmat_dims_error(const char* what);
// "<name> improperly allocated", with the expected and received sizes when
// both counts differ; 503 with its message.
int32_t gmat_alloc_error(const char* name, int32_t exp_rows, int32_t exp_cols, int32_t rows, int32_t cols);
