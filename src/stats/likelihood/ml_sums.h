// The sums of a likelihood evaluator over the estimation sample: the
// score-weighted column sums (gradient), the lower triangle of the
// score-weighted cross-products (Hessian of one equation), the dense
// cross-products of two equations' columns, and the panel-level sums of
// products of group sums.
//
// A variable column's values are read a block of observations at a time
// through fill (operators applied; it may run on any thread); the
// constant, when present, is the last column and is 1. Observations in the sample and
// satisfying the caller's condition are flagged in `use`; the evaluator's
// values (and the weights) are given per observation. A missing column
// value, value or weight sets *missing and the observation adds nothing.
#pragma once
#include <cstdint>

// One equation's columns: nvar read from variables, then the constant when
// cons.
struct ml_colset {
    int32_t nvar = 0;
    bool cons = false;
    int32_t n() const { return nvar + (cons ? 1 : 0); }
    // The values of variable column j at observations first .. first+count-1.
    void (*fill)(const void* ctx, int32_t j, int64_t first, int32_t count, double* out) = nullptr;
    const void* ctx = nullptr;
};

// s[j] += x_j * g * w over the observations 1..N; the result is the same
// whatever the number of threads (pieces combined in order).
// use[o-1] 1 for the observations that count; g and w indexed by o-1 (w
// null: 1). Returns 1 on Break (nothing meaningful in s).
// serial (all three): the columns are read on the calling thread only.
int32_t ml_vec_sum(const ml_colset& x, int64_t N, const uint8_t* use, const double* g, const double* w, double* s,
                   bool* missing, bool serial = false);
// H (n x n, row stride n, lower triangle) += x_j * g * w * x_k, k <= j.
int32_t ml_sym_sum(const ml_colset& x, int64_t N, const uint8_t* use, const double* g, const double* w, double* H,
                   bool* missing, bool serial = false);
// H (n x m, row stride m) += x_r * g * w * z_c.
int32_t ml_cross_sum(const ml_colset& x, const ml_colset& z, int64_t N, const uint8_t* use, const double* g,
                     const double* w, double* H, bool* missing, bool serial = false);

// Panel sums over runs of equal group values (grp, by observation o-1):
// H += A_g s_g s_g' (lower triangle, n x n) with A_g the sum of a*w (a
// missing counts 0) and s_g the sum of b*x; with z and c, H (n x m) +=
// A_g s_g t_g' with t_g the sum of c*z. use flags the observations in the
// sample and condition; observations outside still end groups.
int32_t ml_bysum_same(const ml_colset& x, int64_t N, const uint8_t* use, const double* grp, const double* w,
                      const double* a, const double* b, double* H, bool* missing);
int32_t ml_bysum_cross(const ml_colset& x, const ml_colset& z, int64_t N, const uint8_t* use, const double* grp,
                       const double* w, const double* a, const double* b, const double* c, double* H,
                       bool* missing);
