/*
 * Computes hypergeometric probabilities and the Gauss function 2F1, giving the missing value where
 * an argument or the arithmetic fails. A cumulative probability starts from one point probability
 * and adds the terms beside it by ratio recurrences. For 2F1, num_hyp2f1 checks the domain and
 * handles special points, num_hyt2f1 picks a transformation that speeds convergence, and
 * num_hys2f1 sums the power series. The estimated loss travels back up, and num_hyp2f1 turns too
 * large a loss into the missing value.
 */
#include "numeric/hypergeom.h"

#include <algorithm>
#include <cmath>

#include "core/missing.h"
#include "numeric/elementary.h"
#include "numeric/gamma.h"

namespace {

constexpr double hg_mv = MV_SYS;
constexpr double hg_two53 = 9007199254740992.0;
constexpr double hg_scale = 1e300;
// Above this a complement 1 - sum would keep too few digits: the other
// side's sum is formed instead. (1 - 2^-8, a constant: forming it with
// num_pow would give . whenever the evaluator's error flag is up.)
constexpr double hg_complement_max = 0.99609375;

inline bool hg_missing(double v) { return !(v < hg_mv); }

// The floored arguments, checked in order; false for any failure.
bool hg_domain(double& N, double& K, double& n, double& k, bool cumulative)
{
    // Floors in place, so the callers go on with whole numbers. Each test below is phrased so that
    // a NaN fails it.
    N = std::floor(N), K = std::floor(K), n = std::floor(n), k = std::floor(k);
    if (cumulative ? !(N <= 100000.0) : !(N < hg_two53)) return false;
    if (!(K >= 1.0)) return false;
    if (!(N - K >= 1.0)) return false;
    if (!(n > 0.0 && n < N)) return false;
    // A sample larger than the N - K failures must contain successes: with N = 10, K = 4 and n =
    // 8, k runs from 2 to 4.
    return k >= std::max(0.0, n - (N - K)) && k <= std::min(K, n);
}

// Kahan-Babuska-Neumaier summation.
struct hg_sum {
    double s = 0.0, c = 0.0;
    void add(double v)
    {
        double t = s + v;
        if (std::fabs(s) >= std::fabs(v)) c += (s - t) + v;
        else c += (v - t) + s;
        s = t;
    }
    double value() const { return s + c; }
};

// Multiplies the factors one at a time, dividing at each step so that no large binomial is formed.
// N = 10, K = 4, n = 3, k = 1 gives 4*3/10 = 1.2, then 1.2*6/9 = 0.8, then 0.8*5/8 = 0.5.
double hg_probability(double N, double K, double n, double k)
{
    if (N <= 10000.0) {
        double h = 1.0;
        bool ok = true;
        for (double j = 0.0; j < k && h != 0.0; j += 1.0) {
            h = h * (K - j) * (n - j) / ((N - j) * (k - j));
            if (!std::isfinite(h)) {
                ok = false;
                break;
            }
        }
        double g = h;
        if (ok && k < n) {
            for (double i = k; i < n && g != 0.0; i += 1.0) {
                g = g * (N - K + k - i) / (N - i);
                if (!std::isfinite(g)) {
                    ok = false;
                    break;
                }
            }
        }
        // A product that underflowed to zero or overflowed falls through to the log-gamma form,
        // which also serves N above 10000.
        if (ok && g != 0.0 && g < hg_mv) return g;
    }
    auto L = [](double v) { return num_lngamma(v); };
    double e = L(K + 1) + L(N - K + 1) + L(n + 1) + L(N - n + 1) - L(N + 1) - L(k + 1) - L(K - k + 1) -
               L(n - k + 1) - L(N - K - n + k + 1);
    return num_exp(e);
}

}  // namespace

double dist_hypergeometricp(double N, double K, double n, double k)
{
    if (!hg_domain(N, K, n, k, false)) return hg_mv;
    return hg_probability(N, K, n, k);
}

// Each ratio turns the probability of m - i into that of m - i - 1; the probability of m itself is
// left out of the sum. With a = 4, b = 3, c = 2, m = 1 and an unscaled first of 0.5, the only term
// is 0.5*4*1/(3*4) = 1/6.
double dist_hypergeometric_sum_down(double a, double b, double c, double m, double first)
{
    hg_sum sum;
    double term = first;
    for (double i = 0.0; i < m; i += 1.0) {
        term = term * (a - i) * (m - i) / ((c + 1.0 + i) * (b + 1.0 + i));
        if (!std::isfinite(term)) return hg_mv;
        if (term == 0.0) break;
        sum.add(term);
        if (!std::isfinite(sum.value())) return hg_mv;
    }
    return sum.value();
}

// The mirror recurrence, from m + i to m + i + 1. The same numbers give 0.5*2*3/(5*2) = 0.3, then
// 0.3*1*2/(6*3) = 1/30.
double dist_hypergeometric_sum_up(double a, double b, double c, double m, double first)
{
    hg_sum sum;
    double term = first;
    for (double i = 0.0; i < c; i += 1.0) {
        term = term * (c - i) * (b - i) / ((a + 1.0 + i) * (m + 1.0 + i));
        if (!std::isfinite(term)) return hg_mv;
        if (term == 0.0) break;
        sum.add(term);
        if (!std::isfinite(sum.value())) return hg_mv;
    }
    return sum.value();
}

double dist_hypergeometric(double N, double K, double n, double k)
{
    if (!hg_domain(N, K, n, k, true)) return hg_mv;
    // The distribution is symmetric in K and n; work with the one further
    // from the middle, and reflect it so that it is at most N/2.
    double s, l;
    if (std::min(K, N - K) < std::min(n, N - n)) s = K, l = n;
    else s = n, l = K;
    bool reflected = false;
    double m = k;
    if (s > N - s) {
        // Swapping the s drawn items for the N - s others turns "at most k" into "at least l - k".
        // N = 10, K = 5, n = 8, k = 4 becomes s = 2, l = 5, m = 1, and the result is 1 - P(0) = 1
        // - 10/45 = 7/9.
        s = N - s;
        m = l - k;
        reflected = true;  // the wanted probability is the upper tail from m
    }
    double p = hg_probability(N, l, s, m);
    if (p == hg_mv) return hg_mv;
    if (p == 0.0) {
        // The point probability underflowed, so k lies far out in a tail: above the mode nearly
        // all the mass is below k, otherwise nearly none.
        double mode = std::floor((n + 1.0) * (K + 1.0) / (N + 2.0));
        return mode < k ? 1.0 : 0.0;
    }
    const double a = N - l - s + m, b = l - m, c = s - m;
    // Scaled up so that the terms beside a tiny p do not underflow while they are summed.
    const double first = p * hg_scale;
    auto down = [&]() {
        double v = dist_hypergeometric_sum_down(a, b, c, m, first);
        return v == hg_mv ? hg_mv : v / hg_scale;
    };
    auto up = [&]() {
        double v = dist_hypergeometric_sum_up(a, b, c, m, first);
        return v == hg_mv ? hg_mv : v / hg_scale;
    };
    double r;
    bool down_side = c >= m;  // the upper side is at least as long
    // Not reflected, the lower side is p plus the terms below; reflected, the
    // upper side is p plus the terms above. The other side is 1 minus a sum.
    bool direct = down_side != reflected;
    // The side with fewer possible terms is summed first: at most m below, at most c above.
    double sum = down_side ? down() : up();
    if (sum == hg_mv) return hg_mv;
    if (direct) {
        r = p + sum;
    } else if (sum > hg_complement_max) {
        double other = down_side ? up() : down();
        if (other == hg_mv) return hg_mv;
        r = p + other;
    } else {
        r = 1.0 - sum;
    }
    if (r > 1.0) r = 1.0;
    if (r < 0x1p-1022) r = 0.0;
    return r;
}

// ---------------------------------------------------------------------------
// The Gauss hypergeometric function.

namespace {

constexpr double hf_eps = 1.0e-13;      // closeness to an integer
constexpr double hf_ethresh = 1.0e-12;  // largest acceptable loss
constexpr double hf_machep = 0x1p-53;
constexpr int hf_max_terms = 10000;

inline double hf_round(double v) { return std::floor(v + 0.5); }

// Multiplies while passing . through.
inline double hf_mul(double a, double b)
{
    if (a == hg_mv || b == hg_mv) return hg_mv;
    return a * b;
}

inline double hf_div(double a, double b)
{
    if (a == hg_mv || b == hg_mv || b == 0.0) return hg_mv;
    return a / b;
}

double hf_pow(double x, double y) { return num_pow(x, y); }

// The digamma expansion of A&S 15.3.10 to 15.3.12 for integer c - a - b,
// x > 0.9.
double hf_psi_expansion(double a, double b, double c, double x, double d, double id)
{
    // The result is y, an infinite digamma series, plus y1, a finite sum of |id| terms. d1 and d2
    // put the shift d into the part that needs it for the sign of id, so one piece of code serves
    // both signs.
    double s = 1.0 - x;
    double e, d1, d2;
    int aid;
    if (id >= 0.0) {
        e = d, d1 = d, d2 = 0.0, aid = static_cast<int>(id);
    } else {
        e = -d, d1 = 0.0, d2 = d, aid = static_cast<int>(-id);
    }
    double ax = num_log(s);
    if (ax == hg_mv) return hg_mv;
    auto psi = [](double v) { return num_digamma(v); };
    double p0 = psi(1.0), p1 = psi(1.0 + e), p2 = psi(a + d1), p3 = psi(b + d1);
    if (p0 == hg_mv || p1 == hg_mv || p2 == hg_mv || p3 == hg_mv) return hg_mv;
    double y = hf_div(p0 + p1 - p2 - p3 - ax, num_gamma_signed(e + 1.0));
    double p = hf_div((a + d1) * (b + d1) * s, num_gamma_signed(e + 2.0));
    if (y == hg_mv || p == hg_mv) return hg_mv;
    double t = 1.0, q;
    int terms = 0;
    do {
        double r1 = psi(1.0 + t), r2 = psi(1.0 + t + e), r3 = psi(a + t + d1), r4 = psi(b + t + d1);
        if (r1 == hg_mv || r2 == hg_mv || r3 == hg_mv || r4 == hg_mv) return hg_mv;
        // p already holds the coefficient of term t; the two updates below prepare the next one,
        // so they must follow.
        q = p * (r1 + r2 - r3 - r4 - ax);
        y += q;
        p *= s * (a + t + d1) / (t + 1.0);
        p *= (b + t + d1) / (t + 1.0 + e);
        t += 1.0;
        if (++terms > hf_max_terms || !std::isfinite(y)) return hg_mv;
    } while (y == 0.0 || std::fabs(q / y) > hf_eps);
    if (id == 0.0) {
        return hf_mul(y, hf_div(num_gamma_signed(c), hf_mul(num_gamma_signed(a), num_gamma_signed(b))));
    }
    double y1 = 1.0;
    if (aid != 1) {
        double tt = 0.0, pp = 1.0;
        for (int i = 1; i < aid; ++i) {
            // r stays below zero throughout the loop: aid = 3 gives -2 and then -1.
            double r = 1.0 - e + tt;
            pp *= s * (a + tt + d2) * (b + tt + d2) / r;
            tt += 1.0;
            pp /= tt;
            y1 += pp;
        }
    }
    double gc = num_gamma_signed(c);
    y1 = hf_mul(y1, hf_div(hf_mul(num_gamma_signed(e), gc),
                           hf_mul(num_gamma_signed(a + d1), num_gamma_signed(b + d1))));
    y = hf_mul(y, hf_div(gc, hf_mul(num_gamma_signed(a + d2), num_gamma_signed(b + d2))));
    if (y == hg_mv || y1 == hg_mv) return hg_mv;
    if ((aid & 1) != 0) y = -y;
    // The power of 1 - x belongs to the infinite part for positive id and to the finite part for
    // negative id, where it grows as x nears 1.
    double qq = hf_pow(s, id);
    if (qq == hg_mv) return hg_mv;
    if (id > 0.0) y *= qq;
    else y1 *= qq;
    return y + y1;
}

}  // namespace

// The exponential gives only the magnitude, so the sign is put back for negative x: minus where
// floor(x) is odd. At -0.5 the floor is -1 and the result negative; at -1.5 it is -2 and the
// result positive.
double num_gamma_signed(double x)
{
    if (hg_missing(x)) return hg_mv;
    double g = num_exp(num_lngamma(x));
    if (g == hg_mv) return hg_mv;
    if (x < 0.0 && std::fmod(-std::floor(x), 2.0) == 1.0) g = -g;
    return g;
}

// Each term comes from the one before by a ratio. The loss grows with the largest term relative to
// the sum: a peak of 10000 against a sum of 1 costs about 1.1e-12, just over what num_hyp2f1
// accepts.
double num_hys2f1(double a, double b, double c, double x, double* loss)
{
    double s = 1.0, u = 1.0, umax = 0.0, k = 0.0;
    int i = 0;
    do {
        if (std::fabs(c) < hf_eps) {
            *loss = 1.0;
            return hg_mv;
        }
        double m = k + 1.0;
        u = u * ((a + k) * (b + k) * x / ((c + k) * m));
        s += u;
        double au = std::fabs(u);
        if (au > umax) umax = au;
        k = m;
        if (!std::isfinite(s)) {
            *loss = 1.0;
            return hg_mv;
        }
        // A series cut off here still returns its partial sum, but a loss of 1 marks it as
        // unusable.
        if (++i > hf_max_terms) {
            *loss = 1.0;
            return s;
        }
    } while (s == 0.0 || std::fabs(u / s) > hf_machep);
    *loss = hf_machep * umax / std::fabs(s) + hf_machep * i;
    return s;
}

double num_hyt2f1(double a, double b, double c, double x, double* loss)
{
    double err = 0.0, y;
    double s = 1.0 - x;
    double ia = hf_round(a);
    bool poly = a <= 0.0 && std::fabs(a - ia) < hf_eps;  // the series ends
    // Mapping x to -x/(1 - x) shortens the series: -1 becomes 0.5. The smaller of a and b is the
    // one kept unchanged.
    if (x < -0.5 && !poly) {
        if (b > a) y = hf_mul(hf_pow(s, -a), num_hys2f1(a, c - b, c, -x / s, &err));
        else y = hf_mul(hf_pow(s, -b), num_hys2f1(c - a, b, c, -x / s, &err));
        *loss = err;
        return y;
    }
    double d = c - a - b;
    double id = hf_round(d);
    if (x > 0.9 && !poly) {
        // Near an integer d one of the factors gamma(d) and gamma(-d) below is at or near a pole,
        // so that case goes to the digamma expansion.
        if (std::fabs(d - id) > hf_eps) {
            y = num_hys2f1(a, b, c, x, &err);
            if (y != hg_mv && err < hf_ethresh) {
                *loss = err;
                return y;
            }
            // A&S 15.3.6: the two series in 1 - x.
            double err1 = 0.0;
            double q = num_hys2f1(a, b, 1.0 - d, s, &err);
            q = hf_mul(q, hf_div(num_gamma_signed(d), hf_mul(num_gamma_signed(c - a), num_gamma_signed(c - b))));
            double r = hf_mul(hf_pow(s, d), num_hys2f1(c - a, c - b, d + 1.0, s, &err1));
            r = hf_mul(r, hf_div(num_gamma_signed(-d), hf_mul(num_gamma_signed(a), num_gamma_signed(b))));
            if (q == hg_mv || r == hg_mv) {
                *loss = 1.0;
                return hg_mv;
            }
            y = q + r;
            double big = std::max(std::fabs(q), std::fabs(r));
            err += err1 + hf_machep * big / y;
            y = hf_mul(y, num_gamma_signed(c));
            *loss = err;
            return y;
        }
        *loss = 0.0;
        return hf_psi_expansion(a, b, c, x, d, id);
    }
    y = num_hys2f1(a, b, c, x, &err);
    *loss = err;
    return y;
}

double num_hyp2f1(double a, double b, double c, double x)
{
    if (hg_missing(a) || hg_missing(b) || hg_missing(c) || hg_missing(x)) return hg_mv;
    if (x > 1.0) return hg_mv;
    if (x == 0.0) return 1.0;
    if (b <= 0.0 || c <= 0.0 || c - b <= 0.0) return hg_mv;
    if (x < -1.0) {
        // Pfaff: 2F1(a, b; c; x) = (1 - x)^-a 2F1(a, c - b; c; x/(x - 1)).
        double f = hf_pow(1.0 - x, -a);
        // x = -3 becomes 0.75, so this branch is taken once at most; c - b takes the place of b,
        // which still meets the range checks.
        double g = num_hyp2f1(a, c - b, c, x / (x - 1.0));
        return hf_mul(f, g);
    }
    double err = 0.0, y;
    double ax = std::fabs(x);
    double s = 1.0 - x;
    double ia = hf_round(a);
    bool poly = a <= 0.0 && std::fabs(a - ia) < hf_eps;
    if (ax < 1.0) {
        if (std::fabs(b - c) < hf_eps) return hf_pow(s, -a);
        if (std::fabs(a - c) < hf_eps) return hf_pow(s, -b);
    }
    if (poly) {
        y = num_hyt2f1(a, b, c, x, &err);
    } else {
        double p = c - a;
        double r = c - b;
        bool ca_negint = hf_round(p) <= 0.0 && std::fabs(p - hf_round(p)) < hf_eps;
        bool cb_negint = hf_round(r) <= 0.0 && std::fabs(r - hf_round(r)) < hf_eps;
        double d = c - a - b;
        double id = hf_round(d);
        if (std::fabs(ax - 1.0) < hf_eps) {
            if (x > 0.0) {
                if (ca_negint || cb_negint) {
                    if (d < 0.0) return hg_mv;
                    y = hf_mul(hf_pow(s, d), num_hys2f1(c - a, c - b, c, x, &err));
                    return y == hg_mv || err > hf_ethresh ? hg_mv : y;
                }
                // At x = 1 the series converges only for positive d, and Gauss's formula then
                // gives its sum.
                if (d <= 0.0) return hg_mv;
                return hf_div(hf_mul(num_gamma_signed(c), num_gamma_signed(d)),
                              hf_mul(num_gamma_signed(p), num_gamma_signed(r)));
            }
            if (d <= -1.0) return hg_mv;
        }
        if (d < 0.0) {
            y = num_hyt2f1(a, b, c, x, &err);
            if (y != hg_mv && err < hf_ethresh) return y;
            // The recurrence in c (A&S 15.2.27) from two values whose
            // c - a - b is positive.
            err = 0.0;
            // Raises c until c - a - b lies between 1.5 and 2.5: d = -0.3 has id 0 and moves up by
            // 2 to 1.7, so the two calls do not come back to this branch.
            int aid = static_cast<int>(2.0 - id);
            double e = c + aid;
            double d2 = num_hyp2f1(a, b, e, x);
            double d1 = num_hyp2f1(a, b, e + 1.0, x);
            if (d2 == hg_mv || d1 == hg_mv) return hg_mv;
            double q = a + b + 1.0;
            for (int i = 0; i < aid; ++i) {
                double rr = e - 1.0;
                // Takes the values at e and e + 1 to the one at e - 1; aid steps bring e back down
                // to c.
                y = (e * (rr - (2.0 * e - q) * x) * d2 + (e - a) * (e - b) * x * d1) / (e * rr * s);
                e = rr;
                d1 = d2;
                d2 = y;
            }
            return std::isfinite(y) && std::fabs(y) < hg_mv ? y : hg_mv;
        }
        if (ca_negint || cb_negint) {
            // A&S 15.3.3.
            y = hf_mul(hf_pow(s, d), num_hys2f1(c - a, c - b, c, x, &err));
        } else {
            y = num_hyt2f1(a, b, c, x, &err);
        }
    }
    // A result that lost too much accuracy is withheld, not returned as a rough value.
    if (y == hg_mv || !std::isfinite(y) || err > hf_ethresh) return hg_mv;
    return y;
}

// Here c - a = 1 and c - a - b = 2/3, so the function is finite at x = 1, where it is about
// 1.3689.
double num_hyp2f1_third(double x) { return num_hyp2f1(2.0 / 3.0, 1.0 / 3.0, 5.0 / 3.0, x); }
