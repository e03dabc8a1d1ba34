// The dynamic-panel kernels of the command files' estimators: the panel
// and time tables (_xtdpd_getpinfoi, _xtdpd_mkzlev_infoi,
// _xtdpd_update_tinfoi), the instrument matrix of the difference equations
// (_xtdpd_mkzi), the block products and moment sums (_xtdpd_inmult3i,
// _xtdpd_inmult4i, _xtdpd_glsaccum3i, _xtdpd_level_mka2i) and the
// weight-derivative sums (_xtdpd_mka3ji, _xtdpd_mka3j_zL0i,
// _xtdpd_mka3j_sysi).
#pragma once
#include <cstdint>
#include <span>

#include "trelm/builtins/tlb_row.h"

// The product of a row block of A (rows r1..r2, columns 1..k; transposed
// when asked) with the block of B from row rb (d columns), added into Y
// from row rc, column cc; without accumulate Y[rc..last_row, cc..last_col]
// is cleared first. All indexes 1-based, sizes guaranteed by the caller.
// Zero elements of A are skipped: instrument rows are mostly zeros.
void xt_blockmult(const double* A, int64_t lda, int64_t r1, int64_t r2, int64_t k, const double* B, int64_t ldb,
                  int64_t rb, int64_t d, double* Y, int64_t ldy, int64_t rc, int64_t cc, int64_t last_row,
                  int64_t last_col, bool accumulate, bool transpose);

std::span<const tlb_row> tlb_xtdpd_rows();
