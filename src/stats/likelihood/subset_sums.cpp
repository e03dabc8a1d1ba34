#include "stats/likelihood/subset_sums.h"

#include <algorithm>
#include <cmath>

#include "core/missing.h"

namespace {

inline bool too_big(double v) { return !(std::fabs(v) < MV_SYS); }

}  // namespace

void subset_work::fit(int32_t k, int32_t p, bool second)
{
    const auto up = static_cast<size_t>(p);
    const auto slots = static_cast<size_t>(k) + 1;
    if (B.size() < slots) B.resize(slots);
    if (P.size() < slots * up) P.resize(slots * up);
    if (c.size() < up + 1) c.resize(up + 1);
    if (second && R.size() < slots * up * up) R.resize(slots * up * up);
}

// The subset-sum recursion over the members of one group (values e, the
// covariates centred at centre): B[k] the sum over the k-subsets of the
// products of e, P[k][i] the same weighted by the subset's sum of column
// i, R[k][i][j] by the product of its sums of columns i and j. skip
// excludes one member (its e taken as 0), -1 none. false on overflow.
bool stat_subset_sums(const double* X, int32_t p, int64_t n, int32_t k, const double* e, const double* centre, int64_t skip,
                 int level, subset_work& w)
{
    const auto up = static_cast<size_t>(p);
    double* B = w.B.data();
    double* P = w.P.data();
    double* R = w.R.data();
    std::fill(B, B + k + 1, 0.0);
    B[0] = 1;
    if (level >= 1) std::fill(P, P + (static_cast<size_t>(k) + 1) * up, 0.0);
    if (level >= 2) std::fill(R, R + (static_cast<size_t>(k) + 1) * up * up, 0.0);
    double* c = w.c.data();
    for (int64_t m = 0; m < n; ++m) {
        const double em = m == skip ? 0 : e[m];
        const int32_t hi = static_cast<int32_t>(std::min<int64_t>(m + 1, k));
        const int32_t lo = static_cast<int32_t>(std::max<int64_t>(1, k - (n - 1 - m)));
        if (level >= 1)
            for (size_t i = 0; i < up; ++i) c[i] = X[static_cast<size_t>(m) * up + i] - centre[i];
        for (int32_t sl = hi; sl >= lo; --sl) {
            const double Bb = B[sl - 1];
            if (level >= 2) {
                const double* Pb = P + static_cast<size_t>(sl - 1) * up;
                const double* Rb = R + static_cast<size_t>(sl - 1) * up * up;
                double* Rs = R + static_cast<size_t>(sl) * up * up;
                for (size_t i = 0; i < up; ++i)
                    for (size_t j = 0; j <= i; ++j) {
                        const double v = Rs[i * up + j] +=
                            em * (Rb[i * up + j] + c[i] * Pb[j] + c[j] * Pb[i] + c[i] * c[j] * Bb);
                        if (too_big(v)) return false;
                    }
            }
            if (level >= 1) {
                const double* Pb = P + static_cast<size_t>(sl - 1) * up;
                double* Ps = P + static_cast<size_t>(sl) * up;
                for (size_t i = 0; i < up; ++i) {
                    const double v = Ps[i] += em * (Pb[i] + c[i] * Bb);
                    if (level == 1 && too_big(v)) return false;
                }
            }
            B[sl] += em * Bb;
            if (level == 0 && too_big(B[sl])) return false;
        }
    }
    return true;
}

