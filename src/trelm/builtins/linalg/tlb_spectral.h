// Spectral decompositions on LAPACK: _symeigen_la() and _svd_la().
#pragma once
#include <span>

#include "trelm/builtins/tlb_row.h"

std::span<const tlb_row> tlb_spectral_rows();
