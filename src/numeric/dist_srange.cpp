/*
 * Evaluates a studentized range probability by nested quadrature and inverts it with a secant
 * search. The entry points screen their arguments, then build one SrTables per call; its prob runs
 * the outer integral over the variance, and each outer node calls the inner integral over the
 * normal density. DIST_MV from an inner step passes straight up, so each level tests for it before
 * doing arithmetic on the value.
 */
#include "numeric/dist_srange.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>

#include "numeric/dist_beta.h"
#include "numeric/dist_common.h"
#include "numeric/elementary.h"
#include "numeric/gammadist.h"
#include "numeric/normal.h"
#include "numeric/quadrature.h"

namespace {

constexpr int SR_OUTER = 16;
constexpr int SR_INNER = 12;
// Above this many degrees of freedom the variance is taken as known.
constexpr double SR_DF_INFINITE = 25000.0;
// The normal integrand is negligible past this point.
constexpr double SR_UPPER = 8.0;
constexpr int SR_OUTER_TERMS = 50;
constexpr double SR_TERM_SMALL = 1e-14;
constexpr int SR_SECANT_STEPS = 50;
constexpr double SR_SECANT_TOL = 1e-4;

// Compensated summation; the larger operand of each addition is the one
// with the larger exponent field.
struct SrSum {
    double sum = 0.0, comp = 0.0;
    // The shift drops the 52 fraction bits and the mask drops the sign, so add compares
    // magnitudes. Equal exponents may take either branch, since the recovered rounding error is
    // exact in both.
    static unsigned exponent(double v) { return (std::bit_cast<uint64_t>(v) >> 52) & 0x7ff; }
    void add(double v)
    {
        double t = sum + v;
        if (exponent(sum) < exponent(v)) comp = ((v - t) + sum) + comp;
        else comp = ((sum - t) + v) + comp;
        sum = t;
    }
    double total() const { return sum + comp; }
};

bool sr_whole_at_least(double v, double least) { return !dist_bad(v) && v >= least && std::floor(v) == v; }

// df: . (infinite) is allowed; otherwise at least 2.
bool sr_df_bad(double df) { return !dist_missing(df) && !(df >= 2.0); }
bool sr_df_infinite(double df) { return dist_missing(df) || df > SR_DF_INFINITE; }

bool sr_args_bad(double k, double r, double df)
{
    return !sr_whole_at_least(k, 2.0) || !sr_whole_at_least(r, 1.0) || sr_df_bad(df);
}

// The node tables one call evaluates on.
struct SrTables {
    // Both pointers stay null until build has returned true, so prob must come after it.
    std::unique_ptr<double[]> outer, inner;
    int m = SR_OUTER, n = SR_INNER;
    bool build(int nouter, int ninner)
    {
        m = nouter < 3 ? SR_OUTER : nouter;
        n = ninner < 3 ? SR_INNER : ninner;
        outer = num_gauss_legendre(m);
        inner = num_gauss_legendre(n);
        return outer && inner;
    }
    double prob(double k, double r, double df, double x) const
    {
        // The distribution has no mass below 0; the inverse's secant may
        // probe there.
        if (x < 0.0) return 0.0;
        return dist_srange_df(k, r, outer.get(), m, inner.get(), n, df, x);
    }
};

}  // namespace

// With x the limit on the range, either all k values lie within x/2 of zero, or one of them is the
// extreme at distance t > x/2 and the other k - 1 lie within x of it on the inner side. The first
// case gives the closed term, the second the integral. The factor 2k counts which value is extreme
// and on which side.
double dist_srange_inf(double k, double r, const double* inner, int n, double x)
{
    const double* a = inner;
    const double* w = inner + n;
    // Breakpoints from x/2 to 8: three pieces for a small range, else two.
    const int pieces = x < 3.0 ? 3 : 2;
    double b[4];
    b[0] = x / 2.0;
    for (int i = 1; i < pieces; ++i) b[i] = ((pieces - 1) * x / 2.0 + 8.0 * i) / pieces;
    b[pieces] = SR_UPPER;
    double first = num_pow(2.0 * dist_normal(x / 2.0) - 1.0, k);
    if (first == DIST_MV) return DIST_MV;
    SrSum total;
    total.add(first);
    for (int i = 0; i < pieces; ++i) {
        const double d = (b[i + 1] - b[i]) / 2.0, c = (b[i + 1] + b[i]) / 2.0;
        SrSum s;
        for (int j = 0; j < n; ++j) {
            const double t = c + a[j] * d;
            const double pw = num_pow(dist_normal(t) - dist_normal(t - x), k - 1.0);
            if (pw == DIST_MV) return DIST_MV;
            s.add(w[j] * d * dist_normalden(t) * pw);
        }
        total.add(std::fmin(s.total(), 1.0) * 2.0 * k);
    }
    const double v = total.total();
    // Rounding can lift the sum a little past 1, and a large r would magnify that excess.
    if (v >= 1.0) return 1.0;
    // The r ranges are independent, so all stay below x with the r-th power of the probability for
    // one.
    return num_pow(v, r);
}

double dist_srange_df(double k, double r, const double* outer, int m, const double* inner, int n, double df,
                      double x)
{
    if (sr_df_infinite(df)) return dist_srange_inf(k, r, inner, n, x);
    const double* a = outer;
    const double* w = outer + m;
    // The variable of integration is u = 2 s^2; its density is concentrated
    // round 2, more tightly the more degrees of freedom.
    const double h = df > 5000.0 ? 0.125 : df > 800.0 ? 0.25 : df > 100.0 ? 0.5 : 1.0;
    const double half_df = df / 2.0;
    SrSum total;
    bool seen_large = false;
    for (int i = 0; i < SR_OUTER_TERMS; ++i) {
        SrSum s;
        for (int j = 0; j < m; ++j) {
            // Panel i covers u from 2ih to 2(i + 1)h; with h = 1 the first two are 0 to 2 and 2 to
            // 4.
            const double u = (2.0 * i + 1.0 + a[j]) * h;
            const double wr = dist_srange_inf(k, r, inner, n, x * num_sqrt(u / 2.0));
            // As u = 2 s^2, df s^2 equals u * half_df and is chi-squared with df degrees of
            // freedom, a gamma variate of shape half_df and scale 2. The extra half_df in the
            // weight below is the derivative of that argument by u.
            const double g = dist_gammaden(half_df, 2.0, 0.0, u * half_df);
            if (wr == DIST_MV || g == DIST_MV) return DIST_MV;
            s.add(w[j] * wr * g * h * half_df);
        }
        const double term = std::fmin(s.total(), 1.0);
        total.add(term);
        // Early panels may be negligible because the density has not risen yet: with df = 1000 the
        // first covers u up to 0.5 while the mass sits near 2. A small term therefore ends the sum
        // only after a larger one has been seen.
        if (term > SR_TERM_SMALL) seen_large = true;
        else if (term < SR_TERM_SMALL && seen_large) break;
    }
    // With many degrees of freedom the density is narrow beside the step and
    // the rule's error can lift the total past 1; a probability stops there.
    return std::fmin(total.total(), 1.0);
}

double dist_srange_cdf(int nouter, int ninner, double k, double r, double df, double x)
{
    if (sr_args_bad(k, r, df)) return DIST_MV;
    if (dist_missing(x)) return DIST_MV;
    if (x < 0.0) return 0.0;
    SrTables t;
    if (!t.build(nouter, ninner)) return DIST_MV;
    return dist_cap(t.prob(k, r, df, x));
}

double dist_srange_inv(int nouter, int ninner, double k, double r, double df, double p)
{
    if (sr_args_bad(k, r, df)) return DIST_MV;
    if (dist_missing(p)) return DIST_MV;
    if (p == 0.0) return 0.0;
    // At p = 1 the quantile would be infinite, hence missing.
    if (p < 0.0 || p >= 1.0) return DIST_MV;
    SrTables tab;
    if (!tab.build(nouter, ninner)) return DIST_MV;
    const bool infinite = dist_missing(df);
    // Both branches give the same two-sided quantile: p = 0.95 asks for the normal point at 0.975
    // or the t point with upper tail 0.025.
    const double t = infinite ? dist_invnormal((1.0 + p) / 2.0) : dist_invttail((1.0 - p) / 2.0, df);
    if (dist_missing(t)) return DIST_MV;
    double q = 0.8843 * t - 0.2368 * t * t;
    if (!infinite && df > 120.0)
        q = std::sqrt(2.0) * 0.8843 * t - 0.2368 * t * t - 1.214 * t / df + 1.208 * t * t / df;
    const double lk = num_log(k - 1.0);
    if (lk == DIST_MV) return DIST_MV;
    // For k = 2 the logarithm is 0 and t * sqrt(2) is already the quantile when r = 1. For k = 3,
    // infinite df and p = 0.95, t = 1.96 and q = 0.824 give a start of about 3.34.
    double x0 = t * std::sqrt(2.0) + lk * q;
    if (dist_bad(x0)) return DIST_MV;
    double p0 = tab.prob(k, r, df, x0);
    if (p0 == DIST_MV) return DIST_MV;
    // The start takes no account of r, so a large r can leave it on the flat lower end of the
    // curve, where secant steps run far too long.
    if (p0 < 0.1) {
        x0 += 2.0;
        p0 = tab.prob(k, r, df, x0);
        if (p0 == DIST_MV) return DIST_MV;
    }
    // The second point lies on the side of the root, held at 0 or above.
    double x1 = p0 > p ? (x0 > 1.0 ? x0 - 1.0 : 0.0) : x0 + 1.0;
    double p1 = tab.prob(k, r, df, x1);
    for (int i = 0; i < SR_SECANT_STEPS; ++i) {
        // A flat secant has no root to follow.
        if (p1 == DIST_MV || p1 == p0) return DIST_MV;
        const double x2 = std::fmax(0.0, x1 - (p1 - p) * (x1 - x0) / (p1 - p0));
        // Convergence is judged by the step in x, not by the distance from p; x2 is returned
        // without being evaluated.
        if (std::fabs(x2 - x1) <= SR_SECANT_TOL) return dist_cap(x2);
        x0 = x1, p0 = p1;
        x1 = x2, p1 = tab.prob(k, r, df, x1);
    }
    return DIST_MV;
}

double dist_srangeprob(double k, double r, double df, double x)
{
    return dist_srange_cdf(SR_OUTER, SR_INNER, k, r, df, x);
}

double dist_invsrangeprob(double k, double r, double df, double p)
{
    return dist_srange_inv(SR_OUTER, SR_INNER, k, r, df, p);
}

double dist_tukeyprob(double k, double df, double x) { return dist_srange_cdf(SR_OUTER, SR_INNER, k, 1.0, df, x); }

double dist_invtukeyprob(double k, double df, double p)
{
    return dist_srange_inv(SR_OUTER, SR_INNER, k, 1.0, df, p);
}
