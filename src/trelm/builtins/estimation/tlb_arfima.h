// The ARFIMA autocovariance kernels: _hypergeometricseries_u() and
// arfimaacf_u().
#pragma once
#include <span>

#include "trelm/builtins/tlb_row.h"

std::span<const tlb_row> tlb_arfima_rows();
