// Gauss-Legendre, generalized Gauss-Laguerre and Gauss-Hermite rules for
// Trelm code (_gauss_legendre_nodes, _gauss_laguerre_nodes,
// _gauss_hermite_nodes): a 2 x n real matrix, the nodes ascending in row 1
// and their weights in row 2, from the rules of numeric/quadrature.
#pragma once
#include <span>

#include "trelm/builtins/tlb_row.h"

std::span<const tlb_row> tlb_quadnodes_rows();
