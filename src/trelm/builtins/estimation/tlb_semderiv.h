// The heavy products of the normal-theory SEM likelihood's derivatives in
// the means and the vech of the covariance matrix: __sem_d2L_dS2() and
// __sem_d2L_dth2() (second derivatives), __sem_AtBA() (a symmetric
// product) and __sem_dLdt_vechD() (one chain-rule entry, in place).
#pragma once
#include <span>

#include "trelm/builtins/tlb_row.h"

std::span<const tlb_row> tlb_semderiv_rows();
