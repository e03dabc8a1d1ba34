// The small built-ins of the linear algebra: in-place transposition and
// conjugation (_transposeonly, _transpose, _conj), the exact symmetry tests
// (issymmetriconly, issymmetric), _makesymmetric, epsilon and more.
#pragma once
#include <span>

#include "trelm/builtins/tlb_row.h"

std::span<const tlb_row> tlb_lasmall_rows();
