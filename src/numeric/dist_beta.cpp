#include "numeric/dist_beta.h"

#include <cmath>
#include <numbers>

#include "numeric/boost_policy.h"
#include "numeric/dist_common.h"
#include "numeric/elementary.h"
#include "numeric/gamma.h"
#include "numeric/ratios.h"

#include <boost/math/special_functions/beta.hpp>

namespace {


bool bt_shape_bad(double a) { return !(a >= 1e-10 && a <= 1e17); }
bool bt_df_bad(double df) { return !(df >= 2e-10 && df <= 2e17); }

// The incomplete beta of screened shapes: (w, w1), . on an error indicator.
bool bt_bratio(double a, double b, double x, double y, double& w, double& w1)
{
    int ierr = 0;
    dist_bratio(&a, &b, &x, &y, &w, &w1, &ierr);
    return ierr == 0;
}

// The incomplete beta of a pair x = p/(p + q), y = q/(p + q) (p, q >= 0,
// not both 0): for the t tails p = df and q = t*t, for the F tails p = df2
// and q = df1 f. Each quotient is formed on its own. Where the ratio works
// in double and the pair lies within the normal doubles, in double; else in
// long double, which keeps each rounded once (the far tails move by t*t/2
// times any relative error of the smaller, 500 ulps of it at t = 30) and
// where neither can overflow or leave the normal numbers: ttail(0.01,
// 1e200) is the tail at x = 1e-402.
void bt_pair_ratio_wide(double a, double b, double p, double q1, double q2, double& w, double& w1)
{
    const long double q = static_cast<long double>(q1) * q2, s = q + p;
    dist_bratio_wide(a, b, p / s, q / s, &w, &w1);
}

inline void bt_pair_ratio(double a, double b, double p, double q1, double q2, double& w, double& w1)
{
    if (dist_bratio_in_double(a, b)) {
        const double q = q1 * q2, s = p + q, x = p / s, y = q / s;
        if (x >= DIST_TINY && y >= DIST_TINY && bt_bratio(a, b, x, y, w, w1)) return;
    }
    bt_pair_ratio_wide(a, b, p, q1, q2, w, w1);
}

void bt_t_ratio(double t, double df, double& w, double& w1) { bt_pair_ratio(df / 2.0, 0.5, df, t, t, w, w1); }

// ln 2^1021: from here on an F quantile lies past the bracket of the
// search, which stops below the largest double.
constexpr long double bt_far_lnf_from = 1021 * 0.693147180559945309417232121458176568L;

// The F quantile whose upper tail has the logarithm lnq, as ln f, when it
// lies past 2^1021 (t*t for the t quantiles, df1 = 1): there x = df2/(df1 f
// + df2) is below 1e-297 and the tail is x^a / (a B(a, b)), a = df2/2 and
// b = df1/2, to the last bit (the next term of its series is b x of it),
// which gives ln x and f in closed form. false when the quantile lies
// below 2^1021; for a above 2 it always does, the tail there being below
// the doubles.
bool bt_far_lnf(long double lnq, double df1, double df2, long double& lnf)
{
    const double a = df2 / 2.0, b = df1 / 2.0;
    if (a > 2.0) return false;
    const long double ab = a * boost::math::beta(static_cast<long double>(a), static_cast<long double>(b), num_boost_policy());
    if (!(ab > 0.0L)) return false;
    const long double lnx = (lnq + std::log(ab)) / a;
    if (!(lnx < 0.0L)) return false;
    lnf = std::log(static_cast<long double>(df2)) - std::log(static_cast<long double>(df1)) +
          std::log1p(-std::exp(lnx)) - lnx;
    return lnf >= bt_far_lnf_from;
}

// f = e^lnf, or . past the doubles.
double bt_far_value(long double lnf) { return dist_cap(static_cast<double>(std::exp(lnf))); }

// Shapes from which the beta and F densities are formed from Stirling's
// formula (see gammadist.cpp): the log-gammas of the plain formula are some
// 6,000 or more there and cost the density its 13th digit; below it the
// plain formula is as good. The t density's one ratio of gammas is taken by
// Stirling's series from half a df of 100 on, where the plain difference
// already loses 5e-14.
constexpr double bt_stirling_from = 200.0;
constexpr double bt_tden_stirling_from = 100.0;
constexpr double bt_ln_sqrt_2pi = 0.91893853320467274178;

// ln of the beta density at x, y = 1 - x (the smaller of the two exact),
// for max(a, b) >= bt_stirling_from: with d = (a + b) x - a, the exact
// distance of x from the mean in units of 1/(a + b),
//   a ln(1 + d/a) - d + b ln(1 - d/b) + d + ln sqrt(ab/(a+b)/(2 pi))
//   - ln x - ln y + corr(a + b) - corr(a) - corr(b).
// The two bracketed deviations vanish at the mean where the plain formula
// subtracts log-gammas of size (a + b) ln(a + b).
double bt_lnbetaden_stirling(double a, double b, double x, double y)
{
    // s = a + b and (s x - a or b - s y) as exact sums of two doubles.
    const double s = a + b, bb = s - a, se = (a - (s - bb)) + (b - bb);
    double d, lx, ly;
    if (x <= y) {
        const double ph = s * x, pl = std::fma(s, x, -ph);
        d = (ph - a) + (pl + se * x);
        lx = std::log(x), ly = std::log1p(-x);
    } else {
        const double ph = s * y, pl = std::fma(s, y, -ph);
        d = (b - ph) - (pl + se * y);
        ly = std::log(y), lx = std::log1p(-y);
    }
    // t ln(1 + e/t) - e, with 1 + e/t = z (a + b)/t; far below the mean it is
    // formed from ln z itself.
    auto dev = [](double t, double e, double lz, double other) {
        const double u = e / t;
        return u > -0.5 ? t * num_log1pmx(u) : t * (lz + std::log1p(other / t)) - e;
    };
    return dev(a, d, lx, b) + dev(b, -d, ly, a) + 0.5 * (std::log(a) - std::log1p(a / b)) - bt_ln_sqrt_2pi -
           lx - ly + num_lngamma_corr(s) - num_lngamma_corr(a) - num_lngamma_corr(b);
}

// The F density where a f/e (a = df1/2, e = df2/2) passes the largest
// double: with u = df1 f, x = u/(u + df2) and y = df2/(u + df2), both in
// long double, the density is (df1/df2) x^(a-1) y^(e+1) / B(a, e). A beta
// below even the long doubles (both shapes in the thousands) leaves the
// density far below the doubles.
double bt_far_fden(double df1, double df2, double f)
{
    using ld = long double;
    const ld a = df1 / 2.0L, e = df2 / 2.0L, u = static_cast<ld>(df1) * f, y = df2 / (u + df2);
    const ld be = boost::math::beta(a, e, num_boost_policy());
    if (!(be > 0.0L) || !std::isfinite(be)) return 0.0;
    const ld l = std::log(static_cast<ld>(df1) / df2) + (a - 1.0L) * std::log1p(-y) + (e + 1.0L) * std::log(y) -
                 std::log(be);
    return dist_cap(static_cast<double>(std::exp(l)));
}

bool bt_prob_bad(double p) { return !(p >= 0.0 && p <= 1.0); }

// binomial/nbinomial point probability as a difference of cumulative values
// taken on the side away from the mean.
double bt_point_diff(double hi_term, double lo_term)
{
    if (dist_missing(hi_term) || dist_missing(lo_term)) return DIST_MV;
    double d = hi_term - lo_term;
    return d < 0.0 ? DIST_MV : dist_cap(d);
}

}  // namespace

double dist_ibeta_ratio(int flag, double a, double b, double x)
{
    double w, w1;
    if (!bt_bratio(a, b, x, 1.0 - x, w, w1)) return DIST_MV;
    return flag == 0 ? w : w1;
}

double dist_f_ratio(int flag, double f, double df1, double df2)
{
    if (!(f >= 0.0)) return DIST_MV;
    double w, w1;
    bt_pair_ratio(df2 / 2.0, df1 / 2.0, df2, df1, f, w, w1);
    return flag == 1 ? w : w1;
}

double dist_ibeta(double a, double b, double x)
{
    if (dist_bad(a) || dist_bad(b) || dist_bad(x)) return DIST_MV;
    if (bt_shape_bad(a) || bt_shape_bad(b)) return DIST_MV;
    if (x <= 0.0) return 0.0;
    if (x >= 1.0) return 1.0;
    return dist_ibeta_ratio(0, a, b, x);
}

double dist_ibetatail(double a, double b, double x)
{
    if (dist_bad(a) || dist_bad(b) || dist_bad(x)) return DIST_MV;
    if (bt_shape_bad(a) || bt_shape_bad(b)) return DIST_MV;
    if (x <= 0.0) return 1.0;
    if (x >= 1.0) return 0.0;
    return dist_ibeta_ratio(1, a, b, x);
}

double dist_betaden(double a, double b, double x)
{
    if (dist_bad(a) || dist_bad(b) || dist_bad(x)) return DIST_MV;
    if (a <= 0.0 || b <= 0.0) return DIST_MV;
    if (x < 0.0 || x > 1.0) return 0.0;
    if (x > 0.0 && x < 1.0 && std::fmax(a, b) >= bt_stirling_from && std::isfinite(a + b))
        return dist_cap(num_exp(bt_lnbetaden_stirling(a, b, x, 1.0 - x)));
    double L = num_lngamma(a + b) - num_lngamma(a) - num_lngamma(b);
    if (!std::isfinite(L) || dist_missing(L)) return DIST_MV;
    if (x == 0.0 || x == 1.0) {
        double s = x == 0.0 ? a : b;
        if (s < 1.0) return DIST_MV;
        return s == 1.0 ? dist_cap(num_exp(L)) : 0.0;
    }
    return dist_cap(num_exp(L + (a - 1.0) * num_log(x) + (b - 1.0) * num_log(1.0 - x)));
}

double dist_invibeta(double a, double b, double p)
{
    if (dist_bad(a) || dist_bad(b) || dist_bad(p)) return DIST_MV;
    if (bt_shape_bad(a) || bt_shape_bad(b) || bt_prob_bad(p)) return DIST_MV;
    if (p == 0.0) return 0.0;
    if (p == 1.0) return 1.0;
    if (p > 0.5) return dist_invibetatail(a, b, 1.0 - p);
    auto G = [&](double x) { return dist_ibeta_ratio(0, a, b, x); };
    return dist_bisect_quantile(G, 0.0, 1.0, p, true);
}

double dist_invibetatail(double a, double b, double p)
{
    if (dist_bad(a) || dist_bad(b) || dist_bad(p)) return DIST_MV;
    if (bt_shape_bad(a) || bt_shape_bad(b) || bt_prob_bad(p)) return DIST_MV;
    if (p == 0.0) return 1.0;
    if (p == 1.0) return 0.0;
    if (p > 0.5) return dist_invibeta(a, b, 1.0 - p);
    auto G = [&](double x) { return dist_ibeta_ratio(1, a, b, x); };
    return dist_bisect_quantile(G, 0.0, 1.0, p, false);
}

double dist_f(double f, double df1, double df2)
{
    if (dist_bad(f) || dist_bad(df1) || dist_bad(df2)) return DIST_MV;
    if (bt_df_bad(df1) || bt_df_bad(df2)) return DIST_MV;
    if (f <= 0.0) return 0.0;
    return dist_f_ratio(0, f, df1, df2);
}

double dist_ftail(double f, double df1, double df2)
{
    if (dist_bad(f) || dist_bad(df1) || dist_bad(df2)) return DIST_MV;
    if (bt_df_bad(df1) || bt_df_bad(df2)) return DIST_MV;
    if (f <= 0.0) return 1.0;
    return dist_f_ratio(1, f, df1, df2);
}

double dist_fden(double df1, double df2, double f)
{
    if (dist_bad(f) || dist_bad(df1) || dist_bad(df2)) return DIST_MV;
    if (df1 <= 0.0 || df2 <= 0.0) return DIST_MV;
    if (f < 0.0) return 0.0;
    double a = df1 / 2.0, e = df2 / 2.0;
    if (f > 0.0 && !std::isfinite(a * f / e)) return bt_far_fden(df1, df2, f);
    if (f > 0.0 && std::fmax(a, e) >= bt_stirling_from) {
        // The density of x = u/(u + df2), u = df1 f, times dx/df = (df1/df2) y^2
        // with y = df2/(u + df2); both quotients keep their digits.
        const double u = df1 * f;
        if (std::isfinite(u) && std::isfinite(u + df2) && std::isfinite(a + e)) {
            const double x = u / (u + df2), y = df2 / (u + df2);
            if (x > 0.0 && y > 0.0)
                return dist_cap(num_exp(bt_lnbetaden_stirling(a, e, x, y) + std::log(df1 / df2) + 2.0 * std::log(y)));
        }
    }
    double lh = num_lngamma(a + e) - num_lngamma(a) - num_lngamma(e) + a * num_log(a / e);
    if (!std::isfinite(lh) || dist_missing(lh)) return DIST_MV;
    if (f == 0.0) {
        if (a < 1.0) return DIST_MV;
        return a == 1.0 ? dist_cap(num_exp(lh)) : 0.0;
    }
    return dist_cap(num_exp(lh + (a - 1.0) * num_log(f) - (a + e) * num_log(a * f / e + 1.0)));
}

double dist_invf(double df1, double df2, double p)
{
    if (dist_bad(df1) || dist_bad(df2) || dist_bad(p)) return DIST_MV;
    if (bt_df_bad(df1) || bt_df_bad(df2)) return DIST_MV;
    if (p < 0.0 || p >= 1.0) return DIST_MV;
    if (p == 0.0) return 0.0;
    if (p > 0.5) return dist_invftail(df1, df2, 1.0 - p);
    long double lnf;
    if (bt_far_lnf(std::log1p(-static_cast<long double>(p)), df1, df2, lnf)) return bt_far_value(lnf);
    auto G = [&](double f) { return dist_f_ratio(0, f, df1, df2); };
    double lo, hi;
    auto near = [&](double h) {
        double v = G(h);
        return dist_missing(v) ? -1 : (v <= p ? 1 : 0);
    };
    if (!dist_f_bracket(near, lo, hi)) return DIST_MV;
    return dist_bisect_quantile(G, lo, hi, p, true);
}

double dist_invftail(double df1, double df2, double p)
{
    if (dist_bad(df1) || dist_bad(df2) || dist_bad(p)) return DIST_MV;
    if (bt_df_bad(df1) || bt_df_bad(df2)) return DIST_MV;
    if (p <= 0.0 || p > 1.0) return DIST_MV;
    if (p == 1.0) return 0.0;
    if (p > 0.5) return dist_invf(df1, df2, 1.0 - p);
    long double lnf;
    if (bt_far_lnf(std::log(static_cast<long double>(p)), df1, df2, lnf)) return bt_far_value(lnf);
    auto G = [&](double f) { return dist_f_ratio(1, f, df1, df2); };
    double lo, hi;
    auto near = [&](double h) {
        double v = G(h);
        return dist_missing(v) ? -1 : (v >= p ? 1 : 0);
    };
    if (!dist_f_bracket(near, lo, hi)) return DIST_MV;
    return dist_bisect_quantile(G, lo, hi, p, false);
}

double dist_ttail(double t, double df)
{
    if (dist_bad(t) || dist_bad(df) || bt_df_bad(df)) return DIST_MV;
    double w, w1;
    bt_t_ratio(t, df, w, w1);
    return t > 0.0 ? w / 2.0 : w / 2.0 + w1;
}

double dist_tprob(double t, double df)
{
    if (dist_bad(t) || dist_bad(df) || bt_df_bad(df)) return DIST_MV;
    double w, w1;
    bt_t_ratio(t, df, w, w1);
    return w;
}

double dist_tden(double df, double t)
{
    if (dist_bad(t) || dist_bad(df) || df <= 0.0) return DIST_MV;
    // From large df on, the two log-gammas of size df ln df are taken as
    // their difference by Stirling's series, and ln(1 + t^2/df) as such: 1 +
    // t^2/df itself would keep no digits of a small t^2/df.
    const bool large = df / 2.0 >= bt_tden_stirling_from;
    double lh = large ? num_lngamma_ratio(0.5, df / 2.0) - num_log(std::numbers::pi * df) / 2.0
                      : num_lngamma(df / 2.0 + 0.5) - num_lngamma(df / 2.0) - num_log(std::numbers::pi * df) / 2.0;
    double h = num_exp(lh);
    if (!std::isfinite(lh) || dist_missing(lh) || dist_missing(h)) return DIST_MV;
    if (t == 0.0) return h;
    if (!std::isfinite(t * t / df)) {
        // t*t/df past the doubles: the kernel in long double, where it and
        // its logarithm cannot overflow (tden(0.01, 1e200) is some 1e-205).
        const long double lt = t, lk = std::log1p(lt * lt / df) * (df / 2.0L + 0.5L);
        return dist_cap(static_cast<double>(h * std::exp(-lk)));
    }
    const double lk = (large ? std::log1p(t * t / df) : num_log(t * t / df + 1.0)) * (df / 2.0 + 0.5);
    const double k = num_exp(lk);
    // Past e^709 the kernel is . : the density is then below the doubles.
    if (dist_missing(k)) return dist_cap(num_exp(lh - lk));
    return dist_cap(h / k);
}

namespace {

// t >= 0 whose two-tailed probability is q (ln q = lnq): the square root
// of invFtail(1, df, q), or, where t*t lies past that search, t from the
// closed form of ln(t*t).
double bt_t_abs_quantile(double q, long double lnq, double df)
{
    long double lnf;
    if (bt_far_lnf(lnq, 1.0, df, lnf)) return bt_far_value(lnf / 2.0L);
    const double f = dist_invftail(1.0, df, q);
    if (dist_missing(f) || f < 0.0) return DIST_MV;
    return std::sqrt(f);
}

}  // namespace

double dist_invttail(double p, double df)
{
    if (dist_bad(p) || dist_bad(df) || bt_df_bad(df)) return DIST_MV;
    if (p <= 0.0 || p >= 1.0) return DIST_MV;
    const double q = 2.0 * (p > 0.5 ? 1.0 - p : p);
    const double t = bt_t_abs_quantile(q, std::log(static_cast<long double>(q)), df);
    if (dist_missing(t)) return DIST_MV;
    return p > 0.5 ? -t : t;
}

double dist_invt(double df, double p)
{
    if (dist_bad(p) || dist_bad(df) || bt_df_bad(df)) return DIST_MV;
    if (p <= 0.0 || p >= 1.0) return DIST_MV;
    const double q = 2.0 * (p < 0.5 ? p : 1.0 - p);
    const double t = bt_t_abs_quantile(q, std::log(static_cast<long double>(q)), df);
    if (dist_missing(t)) return DIST_MV;
    return p < 0.5 ? -t : t;
}

double dist_invtprob(double p, double df)
{
    if (dist_bad(p) || dist_bad(df) || bt_df_bad(df)) return DIST_MV;
    if (p < 0.0 || p >= 1.0) return DIST_MV;
    return bt_t_abs_quantile(1.0 - p, std::log1p(-static_cast<long double>(p)), df);
}

double dist_binomial(double n, double k, double p)
{
    if (dist_bad(n) || dist_bad(k) || dist_bad(p)) return DIST_MV;
    if (n < 0.0 || n > 1e17 || bt_prob_bad(p)) return DIST_MV;
    if (k < 0.0) return 0.0;
    if (k >= n) return 1.0;
    return dist_ibetatail(k + 1.0, n - k, p);
}

double dist_binomialtail(double n, double k, double p)
{
    if (dist_bad(n) || dist_bad(k) || dist_bad(p)) return DIST_MV;
    if (n < 0.0 || n > 1e17 || bt_prob_bad(p)) return DIST_MV;
    if (k <= 0.0) return 1.0;
    if (k > n) return 0.0;
    return dist_ibeta(k, n - k + 1.0, p);
}

double dist_binomialp(double n, double k, double p)
{
    if (dist_bad(n) || dist_bad(k) || dist_bad(p)) return DIST_MV;
    n = std::floor(n), k = std::floor(k);
    if (n < 1.0 || n > 1e6 || bt_prob_bad(p) || k < 0.0 || k > n) return DIST_MV;
    if (p == 0.0) return k == 0.0 ? 1.0 : 0.0;
    if (p == 1.0) return k == n ? 1.0 : 0.0;
    if (k == 0.0) return dist_cap(num_exp(n * num_log(1.0 - p)));
    if (k == n) return dist_cap(num_exp(n * num_log(p)));
    double m = n * p;
    if (!std::isfinite(m)) m = DIST_MAXDOUBLE;
    if (k > m) return bt_point_diff(dist_binomialtail(n, k, p), dist_binomialtail(n, k + 1.0, p));
    return bt_point_diff(dist_binomial(n, k, p), dist_binomial(n, k - 1.0, p));
}

double dist_invbinomialtail(double n, double k, double P)
{
    if (dist_bad(n) || dist_bad(k) || dist_bad(P)) return DIST_MV;
    n = std::floor(n), k = std::floor(k);
    if (n < 1.0 || n > 1e17 || !(P > 0.0 && P < 1.0)) return DIST_MV;
    if (k <= 0.0 || k > n) return DIST_MV;
    if (k == n) return dist_cap(num_exp(num_log(P) / n));
    return dist_invibeta(k, n - k + 1.0, P);
}

double dist_invbinomial(double n, double k, double P)
{
    if (dist_bad(n) || dist_bad(k) || dist_bad(P)) return DIST_MV;
    n = std::floor(n), k = std::floor(k);
    if (n < 1.0 || n > 1e17 || !(P > 0.0 && P < 1.0)) return DIST_MV;
    if (k < 0.0 || k >= n) return DIST_MV;
    if (k == 0.0) return dist_cap(1.0 - num_exp(num_log(P) / n));
    return dist_invibetatail(k + 1.0, n - k, P);
}

double dist_invbinomial_v9(double n, double k, double P)
{
    if (dist_bad(n) || dist_bad(k) || dist_bad(P)) return DIST_MV;
    n = std::floor(n), k = std::floor(k);
    if (n < 1.0 || n > 1e17 || !(P > 0.0 && P < 1.0)) return DIST_MV;
    if (k < 0.0 || k > n) return DIST_MV;
    if (P <= 0.5) {
        if (k == 0.0) return 0.0;
        if (k == n) return dist_cap(num_exp(num_log(P) / n));
        return dist_invibeta(k, n - k + 1.0, P);
    }
    if (k == 0.0) return dist_cap(1.0 - num_exp(num_log(1.0 - P) / n));
    if (k == n) return 1.0;
    return dist_invibeta(k + 1.0, n - k, P);
}

namespace {

// The common screen of the negative binomial family; k floored.
bool nb_bad(double n, double& k, double p)
{
    if (dist_bad(n) || dist_bad(k) || dist_bad(p)) return true;
    k = std::floor(k);
    return bt_shape_bad(n) || !(k < 0x1p53) || !(p > 0.0 && p <= 1.0);
}

}  // namespace

double dist_nbinomial(double n, double k, double p)
{
    if (nb_bad(n, k, p)) return DIST_MV;
    if (p == 1.0) return 1.0;
    return dist_ibeta(n, k + 1.0, p);
}

double dist_nbinomialtail(double n, double k, double p)
{
    if (nb_bad(n, k, p)) return DIST_MV;
    if (k == 0.0) return 1.0;
    if (p == 1.0) return 0.0;
    return dist_ibetatail(n, k, p);
}

double dist_nbinomialp(double n, double k, double p)
{
    if (dist_bad(n) || dist_bad(k) || dist_bad(p)) return DIST_MV;
    k = std::floor(k);
    if (!(n >= 1e-10 && n <= 1e6) || !(p > 0.0 && p <= 1.0) || k < 0.0 || k > 1e10) return DIST_MV;
    if (p == 1.0) return k == 0.0 ? 1.0 : 0.0;
    if (k == 0.0) return dist_cap(num_exp(n * num_log(p)));
    double m = (1.0 - p) * n / p;
    if (!std::isfinite(m)) m = DIST_MAXDOUBLE;
    if (k > m) return bt_point_diff(dist_nbinomialtail(n, k, p), dist_nbinomialtail(n, k + 1.0, p));
    return bt_point_diff(dist_nbinomial(n, k, p), dist_nbinomial(n, k - 1.0, p));
}

double dist_invnbinomial(double n, double k, double q)
{
    if (nb_bad(n, k, 0.5) || dist_bad(q)) return DIST_MV;
    if (q <= 0.0 || q >= 1.0) return DIST_MV;
    if (k == 0.0) return dist_cap(num_exp(num_log(q) / n));
    return dist_invibeta(n, k + 1.0, q);
}

double dist_invnbinomialtail(double n, double k, double q)
{
    if (nb_bad(n, k, 0.5) || dist_bad(q)) return DIST_MV;
    if (q <= 0.0 || q >= 1.0 || k <= 0.0) return DIST_MV;
    return dist_invibetatail(n, k, q);
}
