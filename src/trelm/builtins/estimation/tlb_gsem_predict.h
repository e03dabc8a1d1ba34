// The generalized SEM prediction kernels: means and category probabilities
// of the response (__gsem_mu(), which may write straight into dataset
// variables through a view), and the density or probability, distribution
// and survivor functions of the observed response (__gsem_predict_dens(),
// __gsem_predict_dist(), __gsem_predict_surv()). Each fills an argument in
// place and returns a 0 x 0 real matrix; a Break ends the pass with the
// rows done written and the call returning normally, so the machine
// reports the pending Break itself.
#pragma once
#include <span>

#include "trelm/builtins/tlb_row.h"

std::span<const tlb_row> tlb_gsem_mu_rows();
std::span<const tlb_row> tlb_gsem_predict_rows();
