// Wishart and inverse Wishart log densities, the kernels of lnwishartden()
// and lniwishartden() in both languages.
//
// n is the order; V (the scale matrix) and X are n x n working copies, row
// by row, that the kernels overwrite; df the degrees of freedom. scratch is
// an n x n real value holding the matrix that enters the trace without
// being inverted: X for the Wishart density, V for the inverse Wishart.
// Only lower triangles are read: each matrix is made symmetric from its
// lower triangle first. Every argument outside the support (df <= n - 1 or
// above 1e100, a missing or out-of-range element, V or X not positive
// definite, a result that is not finite) gives . ; when LAPACK gives up the
// error-code register is set to 3930 and the value is . too.
#pragma once
#include <cstdint>

struct tl_matrix;

double tl_lnwishartden_core(int32_t n, tl_matrix* scratch, double* V, double* X, double df);
double tl_lniwishartden_core(int32_t n, tl_matrix* scratch, double* V, double* X, double df);
// ln Gamma_p(a), the multivariate log-gamma function.
double tl_lnmvgamma(int32_t p, double a);
