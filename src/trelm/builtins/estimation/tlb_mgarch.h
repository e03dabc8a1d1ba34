// The inner loops of multivariate GARCH estimation: _mgarch_loop_u(), the
// univariate conditional-variance recursion of every series, and
// _mgarch_ll_ccc_u(), _mgarch_ll_dcc_u(), _mgarch_ll_vcc_u(), the
// per-period log-likelihoods under constant, dynamic and varying
// conditional correlation. Results are written into argument arrays; each
// returns a real scalar.
#pragma once
#include <span>

#include "trelm/builtins/tlb_row.h"

std::span<const tlb_row> tlb_mgarch_rows();
