// Kernel density sums and the lowess smoother over samples given as arrays.
#pragma once
#include <cstdint>

// The kernels, each . for a missing argument and 0 outside its support.
double stat_kern_epanechnikov(double z);
double stat_kern_biweight(double z);
double stat_kern_cosine(double z);
double stat_kern_gaussian(double z);
double stat_kern_parzen(double z);
double stat_kern_rectangle(double z);
double stat_kern_triangle(double z);
double stat_kern_epan2(double z);

enum stat_kernel : int {
    STAT_KERN_EPANECHNIKOV,
    STAT_KERN_BIWEIGHT,
    STAT_KERN_COSINE,
    STAT_KERN_GAUSSIAN,
    STAT_KERN_PARZEN,
    STAT_KERN_RECTANGLE,
    STAT_KERN_TRIANGLE,
    STAT_KERN_EPAN2,
};

// out[p] = sum_i w_i K((x_i - at[p]) / h) / norm over the n sample values
// (w null: weights 1); with squared, K squared. With h <= 0 the sum is 0.
// The points are shared out over threads, the sample cut into fixed pieces
// whose sums are added in order, so the result does not depend on the
// thread count. 0, or 1 on Break (points already done keep their values).
int32_t stat_kde_sums(stat_kernel k, bool squared, const double* x, const double* w, int64_t n, double h, double norm,
                      const double* at, int64_t npts, double* out);

// The lowess smooth of y on x (n points sorted by x), window half-width k
// positions: out[i] the local line (or with mean the local mean) at x[i],
// tricube-weighted unless weight is false; missing where it cannot be
// formed. 0, or 1 on Break.
int32_t stat_lowess_sorted(const double* x, const double* y, int64_t n, int64_t k, bool weight, bool mean,
                           double* out);
