// Special linear-algebra kernels: givens(), _fft() and _invfft(),
// trace_ABBAV() and trace_AVBV(), fracdiff() and _toeplitzscale_u().
#pragma once
#include <span>

#include "trelm/builtins/tlb_row.h"

std::span<const tlb_row> tlb_special_rows();
