/*
 * Inverts a lower-triangular matrix in place and sums outer products. tlb_invlower_tol fixes its
 * threshold from the original diagonal before any row changes, then goes down the rows, since
 * tlb_invlower_row needs those above finished.
 */
#include "trelm/builtins/tlb_semkern.h"

#include "numeric/elementary.h"

void tlb_invlower_row(double* L, int64_t n, int64_t i, double pivot)
{
    double* row = L + i * n;
    // The sum for column j reads row i's own elements from j on, which the
    // ascending walk has not replaced yet.
    for (int64_t j = 0; j < i; ++j) {
        double s = 0;
        // For rows (2, 0) and (1, 4), row 0 becomes 0.5; in row 1 s = 1 * 0.5, so L(1,0) = -0.5 /
        // 4 = -0.125 and L(1,1) = 0.25.
        for (int64_t k = j; k < i; ++k) s += row[k] * L[k * n + j];
        row[j] = -s / pivot;
    }
    row[i] = 1.0 / pivot;
}

int64_t tlb_invlower_tol(int64_t n, double* L, double tol)
{
    if (n <= 0) return 0;
    double mean = 0;
    for (int64_t i = 0; i < n; ++i) mean += num_fabs(L[i * n + i]);
    mean /= double(n);
    double eta = 1e-13 * mean;
    if (tol > 0) eta *= tol;
    else if (tol < 0) eta = -tol;
    int64_t rank = 0;
    for (int64_t i = 0; i < n; ++i) {
        const double pivot = L[i * n + i];
        // A NaN pivot fails this test. It also makes mean NaN, so unless tol is negative eta is
        // NaN too and the rank is 0.
        if (num_fabs(pivot) > eta) {
            tlb_invlower_row(L, n, i, pivot);
            ++rank;
        } else {
            for (int64_t j = 0; j < i; ++j) L[i * n + j] = 0.0;
        }
    }
    return rank;
}

void tlb_vv_outer(int64_t m, int64_t n, const double* v, double* out)
{
    if (m <= 0) {
        for (int64_t k = 0; k < n * n; ++k) out[k] = 0.0;
        return;
    }
    for (int64_t i = 0; i < n; ++i) {
        double* o = out + i * n;
        const double vi = v[i];
        if (vi == 0) {
            for (int64_t j = 0; j < n; ++j) o[j] = 0.0;
        } else {
            for (int64_t j = 0; j < n; ++j) o[j] = vi * v[j];
        }
    }
    for (int64_t r = 1; r < m; ++r) {
        const double* w = v + r * n;
        for (int64_t i = 0; i < n; ++i) {
            if (w[i] == 0) continue;
            double* o = out + i * n;
            for (int64_t j = 0; j < n; ++j)
                if (w[j] != 0) o[j] += w[i] * w[j];
        }
    }
}
