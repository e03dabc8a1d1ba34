// The kernels of the multilevel GLM estimator of the command files: the
// cluster's working quantities (i_xtgm_get_mu_and_V, i_xtgm_get_G,
// i_xtgm_update_Zgamma, i_xtgm_get_gamma) and the in-place assemblies
// (i_xtgm_cpyin, i_xtgm_setZaugZb, i_xtgm_finishZaug, i_xtgm_bbsetup,
// i_xtgm_increment_index, _2x2).
#pragma once
#include <span>

#include "trelm/builtins/tlb_row.h"

std::span<const tlb_row> tlb_xtgm_rows();
