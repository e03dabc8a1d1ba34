/*
 * Approximates a double integral by weighted sums: an inner one over the control mean and, for
 * finite degrees of freedom, an outer one over the scale. The core functions screen their
 * arguments, build one DnTables and evaluate on it, so build must succeed before prob is called.
 * The inverse keeps the same tables through its whole secant iteration.
 */
#include "numeric/dist_dunnett.h"

#include <cmath>
#include <memory>
#include <numbers>

#include "numeric/dist_beta_old.h"
#include "numeric/dist_common.h"
#include "numeric/elementary.h"
#include "numeric/gamma.h"
#include "numeric/normal.h"
#include "numeric/quadrature.h"

namespace {

constexpr int DN_HERMITE = 12;
constexpr int DN_LAGUERRE = 18;
constexpr double DN_DF_INFINITE = 322.0;

// Kahan-Babuska-Neumaier compensated sum.
struct DnSum {
    double sum = 0.0, comp = 0.0;
    void add(double v)
    {
        double t = sum + v;
        // The smaller operand loses its low digits in t, so the larger is subtracted first to
        // recover them: sum 1 and v 1e-17 give t = 1 and add 1e-17 to comp.
        comp += std::fabs(sum) >= std::fabs(v) ? (sum - t) + v : (v - t) + sum;
        sum = t;
    }
    double total() const { return std::fmin(1.0, sum + comp); }
};

bool dn_k_bad(double k) { return dist_bad(k) || k < 1.0 || std::floor(k) != k; }

// df: . (infinite) is allowed; otherwise at least 2.
bool dn_df_bad(double df) { return !dist_missing(df) && (std::isnan(df) || df < 2.0); }
bool dn_df_infinite(double df) { return dist_missing(df) || df > DN_DF_INFINITE; }

// The tables one call evaluates on.
struct DnTables {
    std::unique_ptr<double[]> hermite, laguerre;
    int n = DN_HERMITE, m = DN_LAGUERRE;
    bool infinite = true;
    double df = 0.0;
    bool build(int nl, int nh, double dfv)
    {
        n = nh < 3 ? DN_HERMITE : nh;
        m = nl < 3 ? DN_LAGUERRE : nl;
        infinite = dn_df_infinite(dfv);
        df = dfv;
        hermite = quad_hermite_nodes(n);
        if (!hermite) return false;
        if (infinite) return true;
        // df >= 2 keeps alpha at 0 or above; df = 10 gives alpha 4.
        laguerre = quad_laguerre_nodes(m, df / 2.0 - 1.0);
        return laguerre != nullptr;
    }
    double prob(double k, double x) const
    {
        if (infinite) return dist_dunnett_inf(k, hermite.get(), n, x);
        return dist_dunnett_df(k, laguerre.get(), m, hermite.get(), n, df, x);
    }
};

}  // namespace

double dist_dunnett_inf(double k, const double* hermite, int n, double x)
{
    const double c = std::numbers::sqrt2;
    const double rpi = 1.0 / std::sqrt(std::numbers::pi);
    const double* v = hermite;
    const double* w = hermite + n;
    int kk = static_cast<int>(k);
    DnSum s;
    for (int i = 0; i < n; ++i) {
        // Given the control at sqrt(2) v, the k statistics are independent: one stays within +-x
        // with probability d, all of them with d^k. rpi normalises the weights, which total
        // sqrt(pi).
        double d = dist_normal(c * v[i] + c * x) - dist_normal(c * v[i] - c * x);
        double pw = 1.0;
        for (int j = 0; j < kk; ++j) pw *= d;
        s.add(w[i] * rpi * pw);
    }
    return s.total();
}

double dist_dunnett_df(double k, const double* laguerre, int m, const double* hermite, int n, double df,
                       double x)
{
    const double* u = laguerre;
    const double* g = laguerre + m;
    double h = std::sqrt(df / 2.0);
    double G = num_exp(-num_lngamma(df / 2.0));
    DnSum s;
    // A node u stands for the scale sqrt(u / (df/2)), so u = df/2 leaves x unchanged; G divides by
    // Gamma(df/2), the total of the weights.
    for (int j = 0; j < m; ++j) s.add(g[j] * G * dist_dunnett_inf(k, hermite, n, x * std::sqrt(u[j]) / h));
    return s.total();
}

double dist_dunnett_core(int nlaguerre, int nhermite, double k, double df, double x)
{
    if (dn_k_bad(k) || dn_df_bad(df)) return DIST_MV;
    if (std::isnan(x) || dist_missing(x)) return DIST_MV;
    if (x < 0.0) return 0.0;
    if (std::isinf(x)) return 1.0;
    DnTables t;
    if (!t.build(nlaguerre, nhermite, df)) return DIST_MV;
    return t.prob(k, x);
}

double dist_invdunnett_core(int nlaguerre, int nhermite, double k, double df, double p)
{
    if (dn_k_bad(k) || dn_df_bad(df)) return DIST_MV;
    if (dist_bad(p) || p < 0.0 || p >= 1.0) return DIST_MV;
    if (p == 0.0) return 0.0;
    DnTables t;
    if (!t.build(nlaguerre, nhermite, df)) return DIST_MV;
    // Starts from the two-sided quantile, which is the answer for k = 1: p = 0.95 with infinite df
    // gives about 1.96.
    double x0 = t.infinite ? dist_invnormal((1.0 + p) / 2.0) : dist_invttail_old((1.0 - p) / 2.0, df);
    if (dist_missing(x0)) return DIST_MV;
    double p0 = t.prob(k, x0);
    if (dist_missing(p0)) return DIST_MV;
    if (p0 < 0.1) {
        x0 += 1.0;
        p0 = t.prob(k, x0);
    }
    // The probability grows with x, so the second point goes to the root's side of x0, but not
    // below 0.
    double x1 = p < p0 ? (x0 > 1.0 ? x0 - 1.0 : 0.0) : x0 + 1.0;
    double p1 = t.prob(k, x1);
    for (int i = 0; i < 50; ++i) {
        double den = p1 - p0;
        if (den == 0.0 || dist_missing(p1)) return DIST_MV;  // the secant is flat: no root to follow
        double x2 = x1 - (p1 - p) * (x1 - x0) / den;
        if (x2 < 0.0) x2 = 0.0;
        // Convergence is judged by the step in x alone; the probability at x2 is not evaluated.
        if (std::fabs(x2 - x1) <= 1e-4) return dist_cap(x2);
        x0 = x1, p0 = p1;
        x1 = x2, p1 = t.prob(k, x1);
    }
    return DIST_MV;
}

double dist_dunnettprob(double k, double df, double x) { return dist_dunnett_core(DN_LAGUERRE, DN_HERMITE, k, df, x); }

double dist_invdunnettprob(double k, double df, double p)
{
    return dist_invdunnett_core(DN_LAGUERRE, DN_HERMITE, k, df, p);
}
