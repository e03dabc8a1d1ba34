// The lnmvnormalden() built-in: lnmvnormalden(M, V, X), the log density of
// the multivariate normal with mean vector M and variance matrix V at the
// vector X (only V's lower triangle is read).
#pragma once
#include <cstdint>

void tlb_lnmvnormalden(int32_t m);
