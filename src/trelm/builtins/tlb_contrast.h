// Contrast matrices of one factor: one row per contrast, one column per
// level, each row's coefficients summing to zero. The generators serve the
// built-in contrastmat() and the factor-variable code that builds contrast
// and comparison matrices factor by factor.
//
// Levels are numbered 0 .. k-1. omit (k bytes, may be null): nonzero = the
// level gets no row of its own, though it still takes part in the means
// and sums. empty (k bytes, may be null): nonzero = the level has no
// observations; its coefficients stay 0 and the rules pass over it.
// weights (k doubles, may be null: all 1); levels (k integers, may be
// null: the non-empty levels numbered 1, 2, ...); base -1 (none) or 0..k-1.
//
// Each generator returns 0 with a new real array (reference count 0,
// owned by the caller) in *out, 322 or 9999 when the row check failed (its
// message printed), 950 when the matrix could not be had, 909 when the
// polynomial work space could not be had.
#pragma once
#include <cstdint>
#include <span>

#include "trelm/builtins/tlb_row.h"

struct tl_matrix;

// Contrast codes (shared with the contrast field of factor-variable
// records); odd codes unweighted, even codes weighted.
enum tlb_contrast_code : int32_t {
    TLB_CTR_A = 1, TLB_CTR_AR, TLB_CTR_G, TLB_CTR_GW, TLB_CTR_H, TLB_CTR_HW, TLB_CTR_J, TLB_CTR_JW,
    TLB_CTR_P, TLB_CTR_PW, TLB_CTR_Q, TLB_CTR_QW, TLB_CTR_R, TLB_CTR_USER
};

// The number of rows, or -9999 / -322 after printing the reason.
int32_t tlb_contrast_check(int32_t k, const uint8_t* omit, int32_t base, bool drop);

int tlb_contrast_ident(tl_matrix** out, int32_t k, const uint8_t* omit, int32_t base);
int tlb_contrast_a(tl_matrix** out, int32_t k, const uint8_t* omit, const uint8_t* empty);
int tlb_contrast_ar(tl_matrix** out, int32_t k, const uint8_t* omit, const uint8_t* empty);
int tlb_contrast_g(tl_matrix** out, int32_t k, const uint8_t* omit, const double* weights, int32_t base,
                   const uint8_t* empty);
int tlb_contrast_h(tl_matrix** out, int32_t k, const uint8_t* omit, const double* weights, const uint8_t* empty);
int tlb_contrast_j(tl_matrix** out, int32_t k, const uint8_t* omit, const double* weights, const uint8_t* empty);
int tlb_contrast_p(tl_matrix** out, int32_t k, const int32_t* levels, const uint8_t* omit, const double* weights,
                   const uint8_t* empty);
int tlb_contrast_q(tl_matrix** out, int32_t k, const uint8_t* omit, const double* weights, const uint8_t* empty);
int tlb_contrast_r(tl_matrix** out, int32_t k, const uint8_t* omit, int32_t base, const uint8_t* empty);

std::span<const tlb_row> tlb_contrast_rows();
