// Binomial and hypergeometric variates. Narrow distributions are inverted
// (the binomial from 0 or outward from its mode, the hypergeometric from
// its lower end); wide ones use the acceptance-rejection methods of
// Kachitvichyanukul and Schmeiser, BTPE for the binomial and H2PE for the
// hypergeometric. Setups are kept between calls while the parameters stay
// within 2^-42 relative of those that made them.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/missing.h"
#include "numeric/gamma.h"
#include "numeric/rng.h"
#include "numeric/variates.h"

namespace {

constexpr double BV_TOL = 0x1p-42;
constexpr double BV_BIG_N = 2147483620.0;

// The test is negated so that a NaN on either side counts as moved. The setups start with keys of
// -1, which no accepted parameter comes near, so the first use builds one.
inline bool bv_moved(double a, double cached) { return !(std::fabs(a - cached) <= BV_TOL * std::fabs(cached)); }
inline bool bv_bad(double x) { return mv_is_missing(x) || !std::isfinite(x); }

void bv_set(int64_t n, double* cells, int64_t stride, double v)
{
    for (int64_t j = 0; j < n; ++j) cells[j * stride] = v;
}

// ---- binomial ----------------------------------------------------------------------------

struct binom_inv_setup {
    double n = -1, p = -1, f0 = 0;
};
binom_inv_setup BINV;

// Subtracts P(0), P(1) and so on from one uniform until it is used up, getting each term from the
// last by the ratio (n - x) / (x + 1) * r / q. BINV.f0 must already belong to this n and r. With n
// = 10, r = 0.2 and u = 0.3, f = 0.107 leaves 0.193; the next f is 0.268, so 1 is returned.
double binom_inversion(int kind, double n, double r, double q)
{
    double u = rng_uniform(kind), f = BINV.f0;
    for (double x = 0.0; x <= n; x += 1.0) {
        u -= f;
        if (u <= 0.0) return x;
        f = f * ((n - x) / (x + 1.0)) * (r / q);
    }
    return 0.0;
}

// pM is the probability of the mode M. ok is kept with the key, so parameters whose setup failed
// are refused again without being recomputed.
struct binom_modal_setup {
    double n = -1, p = -1, M = 0, pM = 0;
    bool ok = false;
};
binom_modal_setup BMOD;

void binom_modal_make(double n, double p, double r, double q)
{
    binom_modal_setup& s = BMOD;
    s.n = n;
    s.p = p;
    s.M = std::floor((n + 1.0) * r);
    const double M = s.M;
    if (M == 0.0) s.pM = std::pow(q, n);
    else if (M == n) s.pM = std::pow(r, n);
    else {
        // Between the ends, Stirling's formula with correction terms stands in for the factorials.
        // The large powers are combined as logarithms, so they cancel before anything can overflow
        // or underflow.
        const double c1 = num_stirling_corr(n + 1.0), c2 = num_stirling_corr(M + 1.0),
                     c3 = num_stirling_corr(n - M + 1.0);
        if (mv_is_missing(c1) || mv_is_missing(c2) || mv_is_missing(c3)) {
            s.ok = false;
            return;
        }
        s.pM = std::sqrt((n + 1.0) / ((M + 1.0) * (n - M + 1.0))) * 1.0844375514192277 *
               std::exp(c1 - c2 - c3 + M * std::log(r * (n - M + 1.0) / (q * (M + 1.0))) +
                        n * std::log(q * (n + 1.0) / (n - M + 1.0)));
    }
    s.ok = std::isfinite(s.pM) && !mv_is_missing(s.pM);
}

// Spends one uniform on the mode first, then on M - 1, M + 1, M - 2 and so on, so likely values
// end the search early. With n = 4 and r = 0.5, M = 2 and pM = 0.375; u = 0.7 leaves 0.325, P(1) =
// 0.25 does not exhaust it, P(3) = 0.25 does, and 3 is returned.
double binom_modal(int kind, double n, double r, double q)
{
    const double M = BMOD.M, pM = BMOD.pM;
    double d = rng_uniform(kind) - pM;
    if (d <= 0.0) return M;
    double a = pM, b = pM;
    for (double j = 1.0; j <= M; j += 1.0) {
        a = a * (M - j + 1.0) * q / ((n - M + j) * r);
        if (d - a <= 0.0) return M - j;
        // M + j can reach n + 1 when r is 0.5 and n is odd. The factor n - M - j + 1 is then zero,
        // so b adds nothing and n + 1 cannot be returned.
        b = b * (n - M - j + 1.0) * r / (q * (M + j));
        d = d - a - b;
        if (d <= 0.0) return M + j;
    }
    // The lower side is exhausted at zero, so only values above 2M remain. Once b has underflowed
    // to zero, no later term can change d.
    for (double j = 2.0 * M + 1.0; j <= n; j += 1.0) {
        b = b * (n + 1.0 - j) * r / (q * j);
        d -= b;
        if (d <= 0.0) return j;
        if (b == 0.0) return M;
    }
    return M;
}

// p1 to p4 are running totals of the areas of the regions: central triangle, parallelograms, left
// tail, right tail. A uniform scaled by p4 picks its region by comparisons alone.
struct binom_btpe_setup {
    double n = -1, p = -1, M = 0, npq = 0, p1 = 0, xm = 0, xl = 0, xr = 0, c = 0, ll = 0, lr = 0;
    double p2 = 0, p3 = 0, p4 = 0, s = 0, a = 0, fcm = 0;
    bool ok = false;
};
binom_btpe_setup BT;

// Lays out the majorant around the mode. For n = 1000 and p = 0.3, M = 300 and npq = 210, so p1 =
// floor(31.81 - 3.22) + 0.5 = 28.5. The centre then runs from xl = 272 to xr = 329, and the
// exponential tails begin there.
void btpe_make(double n, double p, double r, double q)
{
    binom_btpe_setup& s = BT;
    s.n = n;
    s.p = p;
    const double fm = n * r + r;
    s.M = std::floor(fm);
    s.npq = n * r * q;
    s.p1 = std::floor(2.195 * std::sqrt(s.npq) - 4.6 * q) + 0.5;
    s.xm = s.M + 0.5;
    s.xl = s.xm - s.p1;
    s.xr = s.xm + s.p1;
    s.c = 0.134 + 20.5 / (15.3 + s.M);
    const double al = (fm - s.xl) / (fm - s.xl * r), ar = (s.xr - fm) / (s.xr * q);
    s.ll = al * (1.0 + al / 2.0);
    s.lr = ar * (1.0 + ar / 2.0);
    s.p2 = s.p1 * (1.0 + 2.0 * s.c);
    s.p3 = s.p2 + s.c / s.ll;
    s.p4 = s.p3 + s.c / s.lr;
    // With these two, P(i) / P(i - 1) is a / i - s, which lets the sampler step between
    // neighbouring values with one division.
    s.s = r / q;
    s.a = s.s * (n + 1.0);
    const double f1 = num_stirling_corr(s.M + 1.0), f2 = num_stirling_corr(n - s.M + 1.0);
    s.ok = !mv_is_missing(f1) && !mv_is_missing(f2);
    s.fcm = f1 + f2;
}

double binom_btpe(int kind, double n, double r, double q)
{
    const binom_btpe_setup& s = BT;
    for (;;) {
        const double w = rng_uniform(kind) * s.p4;
        double v = rng_uniform(kind);
        // The triangle lies under the scaled distribution, so its points are returned without a
        // density test.
        if (w <= s.p1) return std::floor(s.xm - s.p1 * v + w);
        double k;
        if (w <= s.p2) {
            const double x = s.xl + (w - s.p1) / s.c;
            // v becomes the height of the point within the parallelograms; above 1 it lies over
            // the peak and is redrawn. The tail branches likewise turn v into a height, so that
            // all three can share the tests below.
            v = v * s.c + 1.0 - std::fabs(s.M - x + 0.5) / s.p1;
            if (v > 1.0) continue;
            k = std::floor(x);
        } else if (w <= s.p3) {
            k = std::floor(s.xl + std::log(v) / s.ll);
            if (k < 0.0) continue;
            v = v * (w - s.p2) * s.ll;
        } else {
            k = std::floor(s.xr - std::log(v) / s.lr);
            if (k > n) continue;
            v = v * (w - s.p3) * s.lr;
        }
        const double t = std::fabs(k - s.M);
        // Close to the mode the product of ratios is short, and far out the squeeze below does not
        // apply. With npq = 210 the product serves t up to 20 and from 104 on.
        if (t <= 20.0 || t >= s.npq / 2.0 - 1.0) {
            double f = 1.0;
            if (k > s.M)
                for (double i = s.M + 1.0; i <= k; i += 1.0) f *= s.a / i - s.s;
            else if (k < s.M)
                for (double i = k + 1.0; i <= s.M; i += 1.0) f /= s.a / i - s.s;
            if (v <= f) return k;
            continue;
        }
        // Squeeze on the logarithm: y is the normal approximation and rho bounds its error. For
        // npq = 210 and t = 30, y = -2.143 and rho = 0.288, so log v below -2.431 accepts, above
        // -1.854 rejects, and only the gap needs the Stirling test.
        const double rho = (t / s.npq) * (((t / 3.0 + 0.625) * t + 1.0 / 6.0) / s.npq + 0.5);
        const double y = -t * t / (2.0 * s.npq);
        const double g = std::log(v);
        if (g < y - rho) return k;
        if (g > y + rho) continue;
        const double x1 = s.M + 1.0, w1 = n - s.M + 1.0, x2 = k + 1.0, w2 = n - k + 1.0;
        const double c2 = num_stirling_corr(x2), c3 = num_stirling_corr(w2);
        if (mv_is_missing(c2) || mv_is_missing(c3)) continue;
        if (g <= s.xm * std::log(x1 / x2) + (n - s.M + 0.5) * std::log(w1 / w2) +
                      (k - s.M) * std::log(w2 * r / (x2 * q)) + s.fcm - c2 - c3)
            return k;
    }
}

// ---- hypergeometric ------------------------------------------------------------------------

struct hyper_inv_setup {
    double K1 = -1, K2 = -1, J = -1, start = 0, p0 = 0, end = 0;
    bool ok = false;
};
hyper_inv_setup HINV;

struct hyper_h2pe_setup {
    double K1 = -1, K2 = -1, J = -1, M = 0, H = 0, A = 0, xl = 0, xr = 0, kl = 0, kr = 0, ll = 0, lr = 0;
    double p1 = 0, p2 = 0, p3 = 0, L = 0, U = 0;
    bool ok = false;
};
hyper_h2pe_setup H2;

// Works like binom_inversion but starts at the lower end of the range. The bound s.end stops the
// walk at the largest possible value if rounding leaves some of u over. With K1 = 4, K2 = 6, J = 3
// and u = 0.5, p0 = 0.167 leaves 0.333; the next p is 0.5, so 1 is returned.
double hyper_inversion(int kind, double K1, double K2, double J)
{
    const hyper_inv_setup& s = HINV;
    double u = rng_uniform(kind), x = s.start, p = s.p0;
    while (u > p && x < s.end) {
        u -= p;
        p = p * (J - x) * (K1 - x) / ((K2 - J + x + 1.0) * (x + 1.0));
        x += 1.0;
    }
    return x;
}

// Picks a flat centre or one of two exponential tails by area, then tests v against the
// probability of y relative to that of the mode. H2 must hold the setup for this K1 and J.
double hyper_h2pe(int kind, double K1, double J)
{
    const hyper_h2pe_setup& s = H2;
    const double M = s.M, H = s.H;
    for (;;) {
        const double w = rng_uniform(kind) * s.p3;
        double v = rng_uniform(kind);
        double y;
        if (w <= s.p1) {
            y = std::floor(w + s.xl);
        } else if (w <= s.p2) {
            y = std::floor(s.xl + std::log(v) / s.ll);
            if (y < s.L) continue;
            v = v * (w - s.p1) * s.ll;
        } else {
            y = std::floor(s.xr - std::log(v) / s.lr);
            if (y > s.U) continue;
            v = v * (w - s.p2) * s.lr;
        }
        // Direct product of neighbouring ratios from the mode to y, with H + i standing for K2 - J
        // + i.
        if (M < 100.0 || y <= 50.0) {
            double f = 1.0;
            if (y > M)
                for (double i = M + 1.0; i <= y; i += 1.0) f = f * (J - i + 1.0) * (K1 - i + 1.0) / ((H + i) * i);
            else if (y < M)
                for (double i = M - 1.0; i >= y; i -= 1.0) f = f * (H + i + 1.0) * (i + 1.0) / ((J - i) * (K1 - i));
            if (!std::isfinite(f)) continue;
            if (v <= f) return y;
            continue;
        }
        const double y1 = y + 1.0, ym = y - M, yn = J - y + 1.0, yk = K1 - y + 1.0, nk = H + y + 1.0;
        const double r = -ym / y1, s1 = ym / yn, t = ym / yk, e = -ym / nk;
        const double g = yn * yk / (y1 * nk) - 1.0;
        const double dg = g < 0.0 ? 1.0 + g : 1.0;
        const double gu = g * (1.0 + g * (-0.5 + g / 3.0));
        const double gl = gu - g * g * g * g / (4.0 * dg);
        const double xm = M + 0.5, xn = J - M + 0.5, xk = K1 - M + 0.5, xnm = H + M + 0.5;
        auto cube = [](double z) { return z * (1.0 + z * (-0.5 + z / 3.0)); };
        // ub bounds the log of the relative probability from above using short series for the
        // logarithms. Subtracting the remainder terms gives a lower bound, so the four log gammas
        // are needed only when log v falls between the two.
        const double ub = y * gu - M * gl + 0.0034 + xm * cube(r) + xn * cube(s1) + xk * cube(t) + xnm * cube(e);
        const double a = std::log(v);
        if (a > ub) continue;
        auto quart = [](double weight, double z) {
            const double d = weight * z * z * z * z;
            return z < 0.0 ? d / (1.0 + z) : d;
        };
        const double dsum = quart(xm, r) + quart(xn, s1) + quart(xk, t) + quart(xnm, e);
        if (a < ub - dsum / 4.0 + (y + M) * (gl - gu) - 0.0078) return y;
        if (a <= s.A - num_lngamma(y1) - num_lngamma(yk) - num_lngamma(yn) - num_lngamma(nk)) return y;
    }
}

}  // namespace

void rv_binomial(int64_t cnt, double* cells, int64_t stride, int kind, double n, double p)
{
    n = std::floor(n);
    // The negated comparisons also catch NaN, which fails every ordered test.
    if (!(p >= 1e-8) || p > 1.0 - 1e-8 || n > 1e11 || !(n >= 1.0)) return bv_set(cnt, cells, stride, MV_SYS);
    // Sampling uses the rarer outcome, so r never exceeds 0.5, and the count is turned round at
    // the end. For n = 20 and p = 0.7, r = 0.3; a draw of 4 is stored as 16.
    const double r = std::min(p, 1.0 - p), q = 1.0 - r;
    const bool flip = p > 0.5;
    int method;
    if (n > BV_BIG_N || n * r > 125.0) {
        method = 2;
        if (bv_moved(n, BT.n) || bv_moved(p, BT.p)) btpe_make(n, p, r, q);
        if (!BT.ok) return bv_set(cnt, cells, stride, MV_SYS);
    } else if (n * r <= 15.0) {
        method = 0;
        if (bv_moved(n, BINV.n) || bv_moved(p, BINV.p)) {
            BINV.n = n;
            BINV.p = p;
            BINV.f0 = std::pow(q, n);
        }
    } else {
        method = 1;
        if (bv_moved(n, BMOD.n) || bv_moved(p, BMOD.p)) binom_modal_make(n, p, r, q);
        if (!BMOD.ok) return bv_set(cnt, cells, stride, MV_SYS);
    }
    for (int64_t j = 0; j < cnt; ++j) {
        double x;
        if (method == 0) x = binom_inversion(kind, n, r, q);
        else if (method == 1) x = binom_modal(kind, n, r, q);
        else x = binom_btpe(kind, n, r, q);
        cells[j * stride] = flip ? n - x : x;
    }
}

void rv_hypergeometric(int64_t cnt, double* cells, int64_t stride, int kind, double N, double K, double n)
{
    N = std::floor(N);
    K = std::floor(K);
    n = std::floor(n);
    if (bv_bad(N) || bv_bad(K) || bv_bad(n) || !(N <= 1e6) || !(K >= 1.0 && K < N) || !(n >= 1.0 && n < N))
        return bv_set(cnt, cells, stride, MV_SYS);
    // Both swaps use symmetries of the distribution to bring K1 and J down to at most N / 2. K2 is
    // then at least N / 2, which keeps K2 - J from going negative.
    const bool swap_k = N - K < K, swap_n = n > N / 2.0;
    const double K1 = swap_k ? N - K : K, K2 = N - K1, J = swap_n ? N - n : n;
    const double M = std::floor((J + 1.0) * (K1 + 1.0) / (N + 2.0));
    const double L = J > K2 ? J - K2 : 0.0;
    const bool inversion = M - L <= 10.0 && N < BV_BIG_N;
    if (inversion) {
        hyper_inv_setup& s = HINV;
        if (bv_moved(K1, s.K1) || bv_moved(K2, s.K2) || bv_moved(J, s.J)) {
            s.K1 = K1;
            s.K2 = K2;
            s.J = J;
            if (J < K2) {
                s.start = 0.0;
                // The factorials of J cancel in C(K2, J) / C(N, J), leaving four log gammas for
                // the probability of zero.
                s.p0 = std::exp(num_lngamma(K2 + 1.0) + num_lngamma(N - J + 1.0) - num_lngamma(N + 1.0) -
                                num_lngamma(K2 - J + 1.0));
            } else {
                s.start = J - K2;
                s.p0 = std::exp(num_lngamma(J + 1.0) + num_lngamma(K1 + 1.0) - num_lngamma(J - K2 + 1.0) -
                                num_lngamma(N + 1.0));
            }
            s.end = std::min(J, K1);
            s.ok = !bv_bad(s.p0);
        }
        if (!s.ok) return bv_set(cnt, cells, stride, MV_SYS);
    } else {
        hyper_h2pe_setup& s = H2;
        if (bv_moved(K1, s.K1) || bv_moved(K2, s.K2) || bv_moved(J, s.J)) {
            s.K1 = K1;
            s.K2 = K2;
            s.J = J;
            s.M = M;
            const double H = K2 - J;
            s.H = H;
            s.A = num_lngamma(M + 1.0) + num_lngamma(K1 - M + 1.0) + num_lngamma(J - M + 1.0) + num_lngamma(H + M + 1.0);
            // d is about 1.5 standard deviations, rounded to a half integer so that xl and xr are
            // whole. For N = 1000, K = 400 and n = 300, M = 120 and d = 10.5, giving xl = 110 and
            // xr = 131.
            const double d = std::floor(1.5 * std::sqrt((N - J) * J * K1 * K2 / ((N - 1.0) * N * N))) + 0.5;
            s.xl = M - d + 0.5;
            s.xr = M + d + 0.5;
            s.kl = std::exp(s.A - num_lngamma(s.xl + 1.0) - num_lngamma(K1 - s.xl + 1.0) - num_lngamma(J - s.xl + 1.0) -
                            num_lngamma(H + s.xl + 1.0));
            // The right edge is evaluated at xr - 1, the last whole value of the centre, which is
            // why these arguments are shifted by one against those for kl.
            s.kr = std::exp(s.A - num_lngamma(s.xr) - num_lngamma(K1 - s.xr + 2.0) - num_lngamma(J - s.xr + 2.0) -
                            num_lngamma(H + s.xr));
            // Each rate is minus the log of the ratio between the probabilities just outside and
            // just inside the edge. Dividing the edge height by it gives the area of the tail.
            s.ll = -std::log(s.xl * (H + s.xl) / ((J - s.xl + 1.0) * (K1 - s.xl + 1.0)));
            s.lr = -std::log((J - s.xr + 1.0) * (K1 - s.xr + 1.0) / ((H + s.xr) * s.xr));
            s.p1 = 2.0 * d;
            s.p2 = s.p1 + s.kl / s.ll;
            s.p3 = s.p2 + s.kr / s.lr;
            s.L = L;
            s.U = std::min(J, K1);
            s.ok = !bv_bad(s.kl) && !bv_bad(s.kr);
        }
        if (!s.ok) return bv_set(cnt, cells, stride, MV_SYS);
    }
    for (int64_t j = 0; j < cnt; ++j) {
        const double x = inversion ? hyper_inversion(kind, K1, K2, J) : hyper_h2pe(kind, K1, J);
        double y;
        // Undoes the swaps. With N = 10, K = 7 and n = 6, K1 = 3 and J = 4; x = 1 means the 4
        // items left out hold 1 unmarked and 3 marked, so the sample has 1 + 10 - 3 - 4 = 4
        // marked.
        if (!swap_k && !swap_n) y = x;
        else if (swap_k && !swap_n) y = J - x;
        else if (!swap_k && swap_n) y = K1 - x;
        else y = x + N - K1 - J;
        cells[j * stride] = y;
    }
}
