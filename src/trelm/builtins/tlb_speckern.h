// The specialised numerical families of built-ins, each in its own file:
// the economic-database stand-ins (tlb_dbstub), the panel sums
// (tlb_panelsum), the radial basis functions (tlb_rbf), nearest-neighbour
// matching (tlb_matchnn), the latent-variable lists (tlb_lvlists), the
// stripe-element rewriting (tlb_msnorm), haplotype pairs and their EM
// (tlb_haplo) and the haplotype-pair model's derivatives (tlb_haplo_d2).
#pragma once
#include <span>

#include "trelm/builtins/tlb_row.h"

std::span<const tlb_row> tlb_dbstub_rows();
std::span<const tlb_row> tlb_panelsum_rows();
std::span<const tlb_row> tlb_rbf_rows();
std::span<const tlb_row> tlb_matchnn_rows();
std::span<const tlb_row> tlb_lvlists_rows();
std::span<const tlb_row> tlb_msnorm_rows();
std::span<const tlb_row> tlb_haplo_rows();
std::span<const tlb_row> tlb_haplo_d2_rows();
