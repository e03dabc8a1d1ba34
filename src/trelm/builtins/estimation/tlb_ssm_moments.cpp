// Moment residuals for starting values: the observed series against the
// means, variances and first-order autocovariances the model implies.
#include <algorithm>
#include <cmath>

#include "trelm/builtins/tlb_frame.h"
#include "trelm/builtins/estimation/tlb_semkern.h"
#include "trelm/builtins/estimation/tlb_ssm.h"

// Fills a vector of differences between sample products and the moments implied by a set of system
// matrices, for a least squares search to drive toward zero. ss_moment_count gives its length and
// ss_moment_resid walks the rows from h on, carrying the state mean, variance and lagged
// covariance forward by recursion. The order in which values are put is fixed by the loops.
int64_t ss_moment_count(int64_t k, int64_t m, int64_t T)
{
    // The first row used gives k means and k(k+1)/2 products; each later row adds k(k+1)/2 lagged
    // ones, k*k + 2k in all. This fits a start at h = 2m. For k = 1, m = 1, T = 10: 2 + 7 * 3 =
    // 23.
    return k * (k + 1) / 2 + k + (T - 2 * m - 1) * (k * k + 2 * k);
}

int ss_moment_resid(ss_model& M, int64_t c, double* F, int32_t h, double* z0, std::vector<double>& work)
{
    const int32_t m = M.m, k = M.k, p = std::max(M.p, 0), T = M.nobs;
    if (m < 1 || M.q < 1) return 1;
    // Blocks are sized by the larger of m and k so that the m x m and k x m products can share
    // tmp.
    const size_t s = size_t(std::max(m, k));
    work.resize((4 * s + 4) * s + size_t(p) + 6 * s * s + 4 * s);
    double* mu = work.data();
    double* g = mu + s;
    double* e = g + s;
    double* ep = e + s;
    double* P = ep + s;
    double* Gm = P + s * s;
    double* V = Gm + s * s;
    double* tmp = V + s * s;
    double* tmp2 = tmp + s * s;
    double* TQ = tmp2 + s * s;
    double* x = TQ + s * s;
    const double* Tm = M.dat[ssm::Tmat];
    const double* Z = M.dat[ssm::Zmat];
    const double* Q = M.dat[ssm::Qmat];
    const double* E = M.r > 0 ? M.dat[ssm::Emat] : nullptr;
    const bool hasC = p > 0 && M.cols(ssm::Cmat) == p && M.rows(ssm::Cmat) == m && M.dat[ssm::Cmat];
    const bool hasD = p > 0 && M.cols(ssm::Dmat) == p && M.rows(ssm::Dmat) == k && M.dat[ssm::Dmat];
    const tl_matrix* ydata = M.obj[ssm::ydata];
    const tl_matrix* xdata = M.obj[ssm::xdata];
    const double sc = std::sqrt(double(c));
    // work may carry values from an earlier call, so each accumulator is set explicitly. P starts
    // at Q and Gm at zero.
    std::copy_n(z0, m, mu);
    std::fill_n(g, m, 0.0);
    std::copy_n(Q, size_t(m) * m, P);
    std::fill_n(Gm, size_t(m) * m, 0.0);
    std::fill_n(e, k, 0.0);
    tlb_mat_mul_acc(0, m, m, Tm, m, m, Q, m, TQ, m);
    int64_t o = 0;
    auto put = [&](double v) {
        // Dividing by sqrt(c) makes the sum of squares of F a mean square. Values past c are
        // counted but not stored.
        if (o < c) F[o] = v / sc;
        ++o;
    };
    for (int32_t i = h; i < T; ++i) {
        // Last row's residuals must be saved before e is refilled, as the lagged products need
        // them.
        std::copy_n(e, k, ep);
        if (p > 0)
            for (int32_t j = 0; j < p; ++j) x[j] = tl_real_at(xdata, int64_t(i) * p + j);
        if (i > h) {
            tlb_mat_mul_acc(0, m, m, Tm, m, 1, mu, 1, tmp, 1);
            std::copy_n(tmp, m, mu);
            if (hasC) {
                tlb_mat_mul_acc(0, m, m, Tm, m, 1, g, 1, tmp, 1);
                tlb_mat_mul_acc(1, m, p, M.dat[ssm::Cmat], p, 1, x, 1, tmp, 1);
                std::copy_n(tmp, m, g);
                // z0 is overwritten with the current state mean, so the caller's starting vector
                // does not survive the call.
                for (int32_t l = 0; l < m; ++l) z0[l] = g[l] + mu[l];
            } else {
                std::copy_n(mu, m, z0);
            }
            tlb_mat_mul_acc(0, m, m, Tm, m, m, P, m, tmp, m);
            tlb_mat_mul_bt(m, m, m, tmp, Tm, tmp2);
            tlb_mat_add(m, m, tmp2, m, Q, m, P, m);
        }
        for (int32_t a = 0; a < k; ++a) {
            double v = tl_real_at(ydata, int64_t(i) * k + a);
            for (int32_t l = 0; l < m; ++l) v -= Z[int64_t(a) * m + l] * z0[l];
            if (hasD)
                for (int32_t j = 0; j < p; ++j) v -= M.dat[ssm::Dmat][int64_t(a) * p + j] * x[j];
            e[a] = v;
            put(v);
        }
        tlb_mat_mul_acc(0, k, m, Z, m, m, P, m, tmp, m);
        tlb_mat_mul_bt(k, m, k, tmp, Z, V);
        for (int32_t l = 0; l < k; ++l)
            for (int32_t a = l; a < k; ++a)
                put(e[a] * e[l] - V[int64_t(a) * k + l] - (E ? E[int64_t(a) * k + l] : 0.0));
        if (i > h) {
            tlb_mat_mul_acc(0, m, m, Tm, m, m, Gm, m, tmp, m);
            tlb_mat_mul_bt(m, m, m, tmp, Tm, tmp2);
            // Keeps Gm equal to T times the previous row's P: the first update gives T Q, the next
            // T (T Q T' + Q).
            tlb_mat_add(m, m, tmp2, m, TQ, m, Gm, m);
            tlb_mat_mul_acc(0, k, m, Z, m, m, Gm, m, tmp, m);
            tlb_mat_mul_bt(k, m, k, tmp, Z, V);
            for (int32_t l = 0; l < k; ++l)
                for (int32_t a = l; a < k; ++a) put(e[a] * ep[l] - V[int64_t(a) * k + l]);
        }
    }
    return 0;
}
