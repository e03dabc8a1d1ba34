// The four multivariate statistics of a hypothesis with their F
// approximations. Degrees of freedom stay fractional where the
// approximations make them so: rounding them would change the p-values.
#include "stats/manova/manova.h"

#include <algorithm>
#include <cmath>

#include "core/events.h"
#include "core/missing.h"
#include "core/results.h"
#include "matrix/matrix.h"
#include "matrix/stripes/stripes.h"
#include "numeric/dist_beta.h"

namespace {

// Replaces one stripe of (name, kind) by the given names.
int32_t set_names(const char* name, int32_t kind, int col, const char* const* names, int32_t n)
{
    // Resets the stripe, appends the n names in order and closes it; a failure at any of the three
    // steps gives 950.
    ms_stripe* s = ms_reset(name, kind, col, n);
    if (!s) return 950;
    for (int32_t i = 0; i < n; ++i)
        if (ms_append(s, nullptr, 0, nullptr, names[i]) != 0) return 950;
    return ms_finish(s) ? 950 : 0;
}

}  // namespace

// Creates the matrices stat (4 x 6) and aux (3 x 1) under kind and fills them from the ne roots in
// lambda. The largest root must come first, since lambda[0] alone supplies Roy's statistic; if it
// is not positive, 9327 is returned before any matrix is dropped.
int32_t mv_manova_stats(const char* stat, const char* aux, int32_t kind, const double* lambda, int32_t ne,
                        double q, double p, double nu)
{
    if (!(lambda[0] > 0)) return 9327;
    static const char* const rows[] = {"Wilks", "Pillai", "Lawley", "Roy"};
    static const char* const cols[] = {"statistic", "F", "df1", "df2", "pvalue", "exact"};
    static const char* const arows[] = {"s", "m", "n"};
    static const char* const acols[] = {"value"};

    mat_drop_kind(stat, kind);
    mat_drop_kind(aux, kind);
    // The create and lookup calls take no kind, so it is passed through this global. Each return
    // from here on must set it back to RES_K_EST.
    mat_cur_kind = kind;
    mat_handle hs, ha;
    int32_t rc = 0;
    if (!mat_create(&hs, stat, MAT_DENSE, 4, 6) || !mat_create(&ha, aux, MAT_DENSE, 3, 1)) rc = 950;
    if (rc == 0) rc = set_names(stat, kind, 0, rows, 4);
    if (rc == 0) rc = set_names(stat, kind, 1, cols, 6);
    if (rc == 0) rc = set_names(aux, kind, 0, arows, 3);
    if (rc == 0) rc = set_names(aux, kind, 1, acols, 1);
    if (rc != 0) {
        mat_cur_kind = RES_K_EST;
        return rc;
    }
    // Stripes may have moved the store: take the handles afresh.
    mat_lookup(stat, &hs);
    mat_lookup(aux, &ha);

    double st[4][6];
    for (auto& r : st) {
        r[0] = MV_SYS;
        r[1] = MV_SYS;
        r[2] = 0;
        r[3] = 0;
        r[4] = MV_SYS;
        r[5] = MV_SYS;
    }
    double W = 1, P = 0, L = 0;
    const double R = lambda[0];
    for (int32_t i = 0; i < ne; ++i) {
        util_poll_events();
        // On Break here both matrices already exist with their names, but no value has been put
        // into them.
        if (break_flag) {
            mat_cur_kind = RES_K_EST;
            return break_flag;
        }
        // Roots 1 and 0.5 give W = 1/2 * 1/1.5 = 0.333, P = 0.5 + 0.333 = 0.833 and L = 1.5.
        W /= 1 + lambda[i];
        P += lambda[i] / (1 + lambda[i]);
        L += lambda[i];
    }
    st[0][0] = W;
    st[1][0] = P;
    st[2][0] = L;
    st[3][0] = R;

    // With q 3, p 2 and nu 20: s = 2, m = 0, n = 8.5.
    const double s = std::min(q, p);
    const double m = (std::fabs(q - p) - 1) / 2;
    const double n = (nu - p - 1) / 2;
    mat_put(&ha, 0, 0, s);
    mat_put(&ha, 1, 0, m);
    mat_put(&ha, 2, 0, n);

    // Wilks' lambda by Rao's F.
    const double den = q * q + p * p - 5, num = q * q * p * p - 4;
    // When den is not positive (q 1 with p 2 gives 0) the root has no use and t is 1. For q 3, p
    // 2, nu 20, t = sqrt(32 / 8) = 2, so df1 is 6 and df2 is 20 * 2 - 2 = 38.
    const double t = den > 0 && num != 0 ? std::sqrt(num / den) : 1;
    const double r = nu - (p - q + 1) / 2, u = (p * q - 2) / 4;
    st[0][2] = p * q;
    st[0][3] = r * t - 2 * u;
    const double U = std::pow(W, 1 / t);
    st[0][1] = (1 - U) * st[0][3] / (st[0][2] * U);
    // Pillai's trace.
    st[1][2] = s * (2 * m + s + 1);
    st[1][3] = s * (2 * n + s + 1);
    st[1][1] = (2 * n + s + 1) * P / ((2 * m + s + 1) * (s - P));
    // Lawley-Hotelling trace.
    st[2][2] = s * (2 * m + s + 1);
    st[2][3] = 2 * (s * n + 1);
    st[2][1] = st[2][3] * L / (st[2][2] * s);
    // Roy's largest root, an upper bound unless q or p is 1.
    if (q != 1) {
        st[3][2] = std::max(p, q);
        st[3][3] = nu - st[3][2] + q;
    } else {
        st[3][2] = p;
        st[3][3] = nu - p + 1;
    }
    st[3][1] = R * st[3][3] / st[3][2];

    const bool wexact = q <= 2 || p <= 2;
    st[0][5] = wexact ? 1 : 0;
    // Pillai and Lawley count as exact only where their degrees of freedom equal those of Wilks.
    // With q 1, p 2, nu 20 all three have 2 and 19; with q 3 the second ones are 38, 40 and 36, so
    // only Wilks is exact.
    for (int k = 1; k <= 2; ++k) st[k][5] = wexact && st[k][2] == st[0][2] && st[k][3] == st[0][3] ? 1 : 0;
    st[3][5] = q == 1 || p == 1 ? 1 : 0;
    for (auto& row : st) row[4] = dist_ftail(row[1], row[2], row[3]);

    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 6; ++j) mat_put(&hs, i, j, st[i][j]);

    mat_cur_kind = RES_K_EST;
    util_pump_events();
    // A Break seen this late is still returned, although both matrices are complete.
    return break_flag ? break_flag : 0;
}
