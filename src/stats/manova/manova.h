// Multivariate analysis of variance: the test statistics of one hypothesis
// from the eigenvalues of inv(E) H.
#pragma once
#include <cstdint>

// Makes (freeing old ones) the 4 x 6 statistics matrix `stat` (rows Wilks,
// Pillai, Lawley, Roy; columns statistic, F, df1, df2, pvalue, exact) and
// the 3 x 1 matrix `aux` (s, m, n) under matrix kind `kind` (27 e(), 22 r())
// from the ne leading eigenvalues lambda (descending, positive), hypothesis
// df q, p dependent variables and error df nu. 9327 when lambda[0] <= 0 (then
// nothing is touched), 950 when a matrix cannot be made, the Break code when
// one is pending; mat_cur_kind is left at the estimation kind.
int32_t mv_manova_stats(const char* stat, const char* aux, int32_t kind, const double* lambda, int32_t ne,
                        double q, double p, double nu);
