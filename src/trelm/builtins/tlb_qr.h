// Householder QR on LAPACK: _hqrdp_la(), _hqrdq1() and _hqrdmult().
#pragma once
#include <span>

#include "trelm/builtins/tlb_row.h"

std::span<const tlb_row> tlb_qr_rows();
