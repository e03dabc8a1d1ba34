// The exact sums over the k-subsets of n members that the conditional
// likelihoods need: of the products of the members' values e, the same
// weighted by the subset's sum of a column, and by the product of its sums
// of two columns. Each member is added in turn, the slots updated from the
// top down, slots that can no longer reach size k skipped.
#pragma once
#include <cstdint>
#include <vector>

struct subset_work {
    std::vector<double> B, P, R, c;  // slots 0..k; R holds the lower triangles
    void fit(int32_t k, int32_t p, bool second);
};

// X: n rows of p columns, centred at centre before use. skip excludes one
// member (-1 none). level 0 forms B, 1 also P, 2 also R. Afterwards B[k],
// P[k * p + i] and R[(k * p + i) * p + j] (j <= i) hold the totals. false
// when a value overflowed (at or beyond the missing value, or not finite).
bool stat_subset_sums(const double* X, int32_t p, int64_t n, int32_t k, const double* e, const double* centre,
                      int64_t skip, int level, subset_work& w);
