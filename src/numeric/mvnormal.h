// The multivariate normal log density.
#pragma once
#include <cstdint>

// Log density at the n-vector x of the normal with mean m and n x n variance
// V (row by row, stride n; overwritten as work space). Missing or huge
// elements, a V that is not positive definite, or a result that is not
// finite give `.`. A LAPACK failure also sets the matrix-language error
// code to 3930 (mvn_error).
double dist_lnmvnormalden(int32_t n, const double* m, double* V, const double* x);

// The matrix-language error code left by the last failing LAPACK call
// ("error in LAPACK routine"), 0 otherwise; the caller clears it.
extern int32_t mvn_error;
