// The generalized SEM estimator's conversions between derivatives of a
// likelihood value f and of ln f: values from log values
// (__gsem_exp_colsum), gradients of f (__gsem_dF_product), second
// derivatives of f and of ln f (__gsem_d2F_expr, __gsem_d2L_expr), and the
// row-wise outer products g g' they use (__gsem_outer). Numerical trouble
// raises the caller's indicator rather than failing the call.
#pragma once
#include <cstdint>
#include <span>

#include "trelm/builtins/tlb_row.h"

std::span<const tlb_row> tlb_gsem_assemble_rows();

// Replaces every infinity and NaN among the n doubles at x by the system
// missing value; 1 when it found one, else 0. Each element counts on the
// event-poll counter; Break ends the scan with the break flag as its
// result, so that a caller's indicator is raised (no error code is set).
int gsem_nonfinite_scan(double* x, int64_t n);
