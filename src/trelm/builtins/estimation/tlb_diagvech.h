// The in-place kernels of the diagonal-vech model (_dvech_ built-ins): the
// whole-matrix kernels (tlb_diagvech.cpp), the sub-block kernels
// (tlb_diagvech_block.cpp) and the two t likelihoods (tlb_diagvech_tlik.cpp),
// with the routines the likelihoods share. The routines take arrays that
// the caller has checked to be real; those that can fail give 0 or 3200
// and write nothing when they fail.
#pragma once
#include <cstdint>
#include <span>

#include "trelm/builtins/tlb_row.h"

struct tl_matrix;

// The product of the squared diagonal elements of the square A (1 for a
// 0 x 0 A), the factors taken in order.
double tlb_diag_sq_product(const tl_matrix* A);
// *out := the sum over i of (A(i,1) B(k,1) + ... + A(i,i) B(k,i))^2 for the
// square n x n A and row k (1-based) of B, which has n columns.
int tlb_lower_sqnorm(const tl_matrix* A, const tl_matrix* B, int64_t k, double* out);
// D := (A + B) + G elementwise; all four of one shape.
int tlb_add3(const tl_matrix* A, const tl_matrix* B, const tl_matrix* G, tl_matrix* D);
// Column block k (1-based) of the p x p N M := x x', x row k of the N x p X.
int tlb_row_outer_block(const tl_matrix* X, int64_t k, tl_matrix* M);
// Every element of M := v.
void tlb_fill_value(tl_matrix* M, double v);
// G(rG+i, cG+j) += A(r1+i, c1+j) B(rB+i, cB+j), i = 0..r2-r1, j = 0..c2-c1
// (0-based corners); nothing when r2 < r1 or c2 < c1; 3200 when a
// rectangle leaves its matrix.
int tlb_hadamard_acc(const tl_matrix* A, int64_t r1, int64_t c1, int64_t r2, int64_t c2, const tl_matrix* B,
                     int64_t rB, int64_t cB, tl_matrix* G, int64_t rG, int64_t cG);
// The same for n x n blocks at 0-based corners, with no bounds test: the
// caller has made sure that every block lies inside its matrix.
void tlb_hadamard_acc_sq(const tl_matrix* A, int64_t rA, int64_t cA, const tl_matrix* B, int64_t rB, int64_t cB,
                         int64_t n, tl_matrix* G, int64_t rG, int64_t cG);

std::span<const tlb_row> tlb_dvech_rows();
std::span<const tlb_row> tlb_dvech_block_rows();
std::span<const tlb_row> tlb_dvech_tdist_rows();
