// The Wald test of the linear constraints R b = r held in the estimation
// matrix "Rr" against the last built-in estimation's coefficients and
// variance: F with residual degrees of freedom, chi-squared without;
// dependent constraints are dropped and noted.
#pragma once
#include <cstdint>

// minimum: leave out of R V R' the coefficients whose variance the
// coefficients not in the constraints explain entirely. matname (empty for
// none): a matrix to receive the scaled R V R'. 0 or a return code.
int32_t est_wald_test(bool minimum, const char* matname);
