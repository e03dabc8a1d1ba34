/*
 * Evaluates a polynomial by an upward recurrence that carries its first two derivatives along, and
 * from them returns the logarithm and the first and second derivatives of that logarithm.
 * Separately, it computes the mean of 1/K for a positive count by summing probabilities divided by
 * the count. Those probabilities are built from log-gamma values so that large factorials do not
 * overflow. Arguments outside the domain give the missing value.
 */
#include "numeric/bessel_poly.h"

#include <algorithm>
#include <cmath>

#include "numeric/dist_common.h"
#include "numeric/elementary.h"
#include "numeric/gamma.h"

namespace {


struct BesselVal {
    bool ok;
    double y, d1, d2;  // y_(k-1)(x) and its first two derivatives
};

// Carries the polynomial and its derivatives up the recurrence:
// y_n = (2n-1) x y_(n-1) + y_(n-2), y_n' = (2n-1)(y_(n-1) + x y_(n-1)') + y_(n-2)',
// y_n'' = (2n-1)(2 y_(n-1)' + x y_(n-1)'') + y_(n-2)''.
BesselVal bessel_eval(double x, double k)
{
    if (dist_missing(x) || dist_missing(k) || std::isnan(x) || std::isnan(k)) return {false, 0, 0, 0};
    if (x < 0.0 || k < 0.0 || k > 65536.0) return {false, 0, 0, 0};
    // k is truncated before use, so 2.9 gives degree 1 and anything below 2 gives the constant 1.
    int n = static_cast<int>(k) - 1;  // degree
    if (n <= 0) return {true, 1.0, 0.0, 0.0};
    double y0 = 1.0, d0 = 0.0, s0 = 0.0;
    double y1 = 1.0 + x, d1 = 1.0, s1 = 0.0;
    // For x = 1 and k = 4 the degree is 3: y goes 1, 2, then 3*2 + 1 = 7, then 5*7 + 2 = 37.
    for (int i = 2; i <= n; ++i) {
        double c = 2.0 * i - 1.0;
        double y2 = c * x * y1 + y0;
        double d2 = c * (y1 + x * d1) + d0;
        double s2 = c * (2.0 * d1 + x * s1) + s0;
        y0 = y1, d0 = d1, s0 = s1;
        y1 = y2, d1 = d2, s1 = s2;
    }
    return {true, y1, d1, s1};
}

bool e1_bad(double N, double M, double n)
{
    for (double v : {N, M, n}) {
        if (dist_bad(v) || v < 1.0 || std::floor(v) != v) return true;
    }
    return N < M || N < n;
}

double e1_lnchoose(double a, double b)
{
    return num_lngamma(a + 1.0) - num_lngamma(b + 1.0) - num_lngamma(a - b + 1.0);
}

}  // namespace

double dist_lnbk(double x, double k)
{
    BesselVal v = bessel_eval(x, k);
    if (!v.ok) return DIST_MV;
    return dist_cap(num_log(v.y));
}

double dist_dibk(double x, double k)
{
    BesselVal v = bessel_eval(x, k);
    if (!v.ok) return DIST_MV;
    // With x >= 0 no term is negative and y is at least 1, so the division cannot be by zero.
    return dist_cap(v.d1 / v.y);
}

double dist_tribk(double x, double k)
{
    BesselVal v = bessel_eval(x, k);
    if (!v.ok) return DIST_MV;
    double r = v.d1 / v.y;
    return dist_cap(v.d2 / v.y - r * r);
}

double dist_e1overk_bin(double N, double M, double n)
{
    if (e1_bad(N, M, n)) return DIST_MV;
    if (N == 1.0 || n == 1.0) return 1.0;
    // With M equal to N each trial succeeds and K is n. Leaving here also keeps log(0) out of lq.
    if (M == N) return 1.0 / n;
    double p = M / N, q = (N - M) / N;
    double lp = num_log(p), lq = num_log(q), lgn = num_lngamma(n + 1.0);
    double s = 0.0;
    for (double i = 1.0; i <= n - 1.0; i += 1.0) {
        double t = num_exp(lgn - num_lngamma(i + 1.0) - num_lngamma(n - i + 1.0) + i * lp + (n - i) * lq);
        if (t >= DIST_MV) return DIST_MV;
        s += t / i;
        if (dist_poll_break()) return DIST_MV;
    }
    double pn = num_exp(n * lp), p0 = num_exp(n * lq);
    if (pn >= DIST_MV || p0 >= DIST_MV) return DIST_MV;
    // Dividing by 1 - p0 conditions on K > 0. For N = 2, M = 1, n = 2 this is (0.5 + 0.25/2) /
    // 0.75 = 0.8333.
    return dist_cap((s + pn / n) / (1.0 - p0));
}

double dist_e1overk_hyp(double N, double M, double n)
{
    if (e1_bad(N, M, n)) return DIST_MV;
    if (N == 1.0 || M == 1.0 || n == 1.0) return 1.0;
    if (N == n) return 1.0 / M;
    double lden = e1_lnchoose(N, n);
    // These bounds keep both binomial coefficients defined: i cannot exceed M or n, and n - i
    // cannot exceed the N - M failures.
    double lo = std::max(1.0, M + n - N), hi = std::min(n, M);
    double s = 0.0;
    for (double i = lo; i <= hi; i += 1.0) {
        double t = num_exp(e1_lnchoose(M, i) + e1_lnchoose(N - M, n - i) - lden);
        if (t >= DIST_MV) return DIST_MV;
        s += t / i;
        if (dist_poll_break()) return DIST_MV;
    }
    // Zero successes are possible only when the failures can fill the whole draw; otherwise the
    // sum already covers all outcomes. For N = 4, M = 2, n = 2, s is 2/3 + 1/12 = 0.75 and p0 is
    // 1/6, giving 0.9.
    if (M + n - N < 1.0) {
        double p0 = num_exp(e1_lnchoose(N - M, n) - lden);
        if (p0 >= DIST_MV) return DIST_MV;
        return dist_cap(s / (1.0 - p0));
    }
    return dist_cap(s);
}
