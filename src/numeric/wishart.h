// Wishart and inverse Wishart draws by the Bartlett decomposition. Both take
// whole degrees of freedom df (n <= df), the order n, a symmetric n x n
// work copy V (row-major; overwritten) and an n x n output, and return 0, or
// -1 (the output all .) when V has an element that is missing, non-finite or out of range, is
// not positive definite, or LAPACK gave up. The standard normal variates come
// from the generator the rng setting chooses.
#pragma once

#include <cstdint>

// 3930 when LAPACK gave up during a draw, 3900 when memory ran out, 1 when
// Break stopped the fill of the normal variates; set by
// the draws, cleared by nobody but the caller.
extern int32_t wishart_error;

int rng_wishart_draw(int df, int n, double* V, double* out);
int rng_iwishart_draw(int df, int n, double* V, double* out);
