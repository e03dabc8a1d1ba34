// The generalized SEM evaluators: per observation, the log-likelihood of a
// response family at eta = xb + offset with its derivatives, written in
// place into the caller's lnf, gradient and Hessian arrays.
//
//   tlb_gsem_noaux    __gsem_eval_noaux(): ids 1 to 9 (no ancillary
//                     parameter), lnf with d/d eta and d2/d eta2
//   tlb_gsem_laplace  __gsem_eval_noaux_lap(): the third and fourth
//                     derivatives of the same log-likelihoods
//   tlb_gsem_scale    __gsem_eval_scale() and __gsem_Aeval_scale(): ids 10
//                     to 23 (one ancillary parameter), the common frame and
//                     the continuous and survival families
//   tlb_gsem_counts   the count, proportion and guessing families of the
//                     same two built-ins
//
// A numerical failure is no error: the pass stops at that observation
// with its lnf missing and the built-in returns normally.
#pragma once
#include <cstdint>
#include <span>

#include "trelm/builtins/tlb_row.h"

std::span<const tlb_row> tlb_gsem_noaux_rows();
std::span<const tlb_row> tlb_gsem_laplace_rows();
std::span<const tlb_row> tlb_gsem_scale_rows();
