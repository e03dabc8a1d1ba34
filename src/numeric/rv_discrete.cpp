// Poisson and negative binomial variates. Poisson means up to 15 search a
// table of the two central probabilities outward and correct the search
// exactly; means up to 125 invert from the mode; larger means use PTPE
// (Schmeiser and Kachitvichyanukul). The negative binomial is geometric
// for n = 1, inverted from 0 while its mass is near 0, and otherwise a
// gamma-mixed Poisson. Setups are kept between calls and remade only when
// a parameter moves by more than 2^-42 relative.
#include <cmath>
#include <cstdint>

#include "core/missing.h"
#include "numeric/gamma.h"
#include "numeric/gammadist.h"
#include "numeric/rng.h"
#include "numeric/variates.h"

namespace {

constexpr double DV_TOL = 0x1p-42;
constexpr double DV_PI = 3.14159265358979323846;

// The test is negated so that a NaN parameter counts as moved. The setups start at -1, so the
// first valid (positive) parameter forces a build.
inline bool dv_moved(double a, double cached) { return !(std::fabs(a - cached) <= DV_TOL * std::fabs(cached)); }

void dv_set(int64_t n, double* cells, int64_t stride, double v)
{
    for (int64_t j = 0; j < n; ++j) cells[j * stride] = v;
}

// P(m-1) + P(m) of a Poisson with mean m, for m = 1..16.
constexpr double DV_MODAL[16] = {
    0.7357588823428847, 0.5413411329464508, 0.4480836153107755,  0.3907336296263291,
    0.3509347395357014, 0.32124628209596007, 0.2980055593486758, 0.27917306390119384,
    0.2635112800190454, 0.2502200714422666, 0.238756120456051,   0.22873583101889305,
    0.21987962849682172, 0.21197829586103106, 0.20487173332906836, 0.19843506324431165,
};

constexpr int DV_ATTEMPTS = 10;

// The table row is for mean k, not m. Its two-cell mass is no larger than the true mass at m, so a
// u up to P can be answered at once. For m = 2.5, k = 3 and P = 0.4481, while the true P(2) + P(3)
// is 0.4703.
double poisson_small(int kind, double m)
{
    const int k = static_cast<int>(std::floor(1.0 + m));
    const double P = DV_MODAL[k - 1];
    // P is split in the ratio k : m, which is P(k-1) : P(k) at mean m. With m = 2.5, PL = 0.2444
    // and PR = 0.2037.
    const double PL = k * P / (k + m), PR = P - PL;
    // The scaled probabilities met by the outward search, in search order.
    double met[32];
    // The search records 2k outcomes, 0 to 2k - 1. As k is at most 16, 32 slots are just enough.
    int outcome[32];
    for (int attempt = 0; attempt < DV_ATTEMPTS; ++attempt) {
        const double u = rng_uniform(kind);
        if (u <= P) return u < PL ? k - 1 : k;
        double S = P, ql = PL, qr = PR;
        int nmet = 0;
        met[nmet] = PL, outcome[nmet++] = k - 1;
        met[nmet] = PR, outcome[nmet++] = k;
        for (int i = 1; i <= k - 1; ++i) {
            ql = ql * (k - i) / m;
            S += ql;
            if (S >= u) return k - 1 - i;
            met[nmet] = ql, outcome[nmet++] = k - 1 - i;
            qr = qr * m / (k + i);
            S += qr;
            if (S >= u) return k + i;
            met[nmet] = qr, outcome[nmet++] = k + i;
        }
        // ql is now the scaled probability of 0: J rescales to the truth.
        const double J = std::exp(-m) / ql;
        double K = S * J;
        // Here u lies beyond the scaled total S. If it is within the true total K, each recorded
        // outcome is given the (J - 1) share it still lacks, which brings it to its exact
        // probability.
        if (K >= u) {
            for (int i = 0; i < nmet; ++i) {
                S += (J - 1.0) * met[i];
                if (S >= u) return outcome[i];
            }
        } else {
            // The outward search ended at 2k - 1, so the upper tail goes on from 2k with true
            // probabilities. A u that rounding leaves unplaced is drawn again.
            double q = qr * J;
            for (int j = 2 * k; j <= 500; ++j) {
                q = q * m / j;
                K += q;
                if (K >= u) return j;
            }
        }
    }
    return MV_SYS;
}

// The mean, its rounded mode M and P(M), kept for the next call. Callers share one copy, so
// alternating between two means rebuilds it each time.
struct pois_modal_setup {
    double m = -1, M = 0, pM = 0, h = 0, split = 0;
    bool have_split = false;
};
pois_modal_setup MOD;

double poisson_modal(int kind, double m)
{
    pois_modal_setup& s = MOD;
    if (dv_moved(m, s.m)) {
        s.m = m;
        s.M = std::floor(0.5 + m);
        s.pM = std::exp(s.M * std::log(m) - m - num_lngamma(s.M + 1.0));
        // An upper bound on P(X <= M), which itself is at least 0.5. Only a u between 0.5 and h
        // needs the exact gamma tail, so that is computed on demand. At m = 20, h is about 0.604,
        // so some 10% of draws need it.
        s.h = 0.5 + (7.0 / 6.0) * std::sqrt(1.0 / (2.0 * DV_PI * s.M));
        // split belongs to the previous mean and must be dropped with it.
        s.have_split = false;
    }
    for (int attempt = 0; attempt < DV_ATTEMPTS; ++attempt) {
        double u = rng_uniform(kind);
        bool down;
        if (u <= 0.5) down = true;
        else if (u >= s.h) down = false;
        else {
            if (!s.have_split) {
                s.split = dist_gammaptail(s.M + 1.0, s.m);
                s.have_split = true;
            }
            down = u <= s.split;
        }
        if (down) {
            double x = s.M, p = s.pM;
            while (u >= p) {
                // Rounding can leave some of u after the mass of 0 has been reached; the answer is
                // then 0, not a negative count.
                if (x == 0.0) break;
                u -= p;
                p = p * x / s.m;
                x -= 1.0;
            }
            return x;
        }
        // Upward, the mass above u is used up from M + 1. If the terms run out first, a new
        // uniform is drawn.
        double f = 1.0 - u, p = s.pM;
        for (double x = s.M + 1.0;; x += 1.0) {
            p = p * s.m / x;
            if (p == 0.0 || x >= 65536.0) break;
            if (f < p) return x;
            f -= p;
        }
    }
    return MV_SYS;
}

// p1 to p4 are running totals of the areas under the hat: central triangle, parallelogram, left
// and right exponential tails. ll and lr are the tails' decay rates.
struct pois_ptpe_setup {
    double m = -1, k = 0, p1 = 0, c = 0, xm = 0, xl = 0, xr = 0, ll = 0, lr = 0, p2 = 0, p3 = 0, p4 = 0;
    double fck = 0, lnkm = 0;
};
pois_ptpe_setup PT;

double poisson_ptpe(int kind, double m)
{
    pois_ptpe_setup& s = PT;
    if (dv_moved(m, s.m)) {
        s.m = m;
        s.k = std::floor(m);
        s.p1 = std::floor(2.195 * std::sqrt(s.k) - 2.2) + 0.5;
        s.c = 0.133 + 8.56 / (6.83 + m);
        s.xm = s.k + 0.5;
        s.xl = s.xm - s.p1;
        s.xr = s.xm + s.p1;
        const double al = (m - s.xl) / m, ar = (s.xr - m) / s.xr;
        s.ll = al * (1.0 + al / 2.0);
        s.lr = ar * (1.0 + ar / 2.0);
        s.p2 = s.p1 * (1.0 + 2.0 * s.c);
        s.p3 = s.p2 + (0.109 + 8.25 / (10.86 + m)) / s.ll;
        s.p4 = s.p3 + s.c / s.lr;
        s.fck = num_stirling_corr(s.k);
        s.lnkm = std::log(s.k / m);
    }
    for (;;) {
        // w picks the region by area and, in the triangle, also helps place the value. The
        // triangle lies wholly under the scaled density, so it needs no acceptance test.
        const double w = rng_uniform(kind) * s.p4;
        double v = rng_uniform(kind);
        if (w <= s.p1) return std::floor(s.xm - s.p1 * v + w);
        double j;
        if (w <= s.p2) {
            const double x = s.xl + (w - s.p1) / s.c;
            v = v * s.c + 1.0 - std::fabs(s.xm - x) / s.p1;
            if (v > 1.0) continue;
            j = std::floor(x);
        } else if (w <= s.p3) {
            j = std::floor(s.xl + std::log(v) / s.ll);
            if (j < 0.0) continue;
            v = v * (w - s.p2) * s.ll;
        } else {
            j = std::floor(s.xr - std::log(v) / s.lr);
            v = v * (w - s.p3) * s.lr;
        }
        // f is P(j)/P(k) by direct product. Sending small j here also keeps j = 0 out of the
        // division below, and values under 8 away from num_stirling_corr, which would return
        // missing.
        if (s.k < 100.0 || j <= 50.0) {
            double f = 1.0;
            if (j > s.k)
                for (double i = s.k + 1.0; i <= j; i += 1.0) f *= s.m / i;
            else if (j < s.k)
                for (double i = j + 1.0; i <= s.k; i += 1.0) f *= i / s.m;
            if (v <= f) return j;
            continue;
        }
        const double d = (s.m - j) / j;
        // t bounds log(P(j)/P(k)) from above, using three terms of the series for log(1 + d),
        // where 1 + d = m/j. Subtracting q, which covers the later terms, gives a lower bound.
        // Only a v between the two bounds pays for the exact Stirling formula.
        const double t = ((d / 3.0 - 0.5) * d + 1.0) * (j + 0.5) * d + (j - s.m) + 8.4e-4;
        const double a = std::log(v);
        if (a > t) continue;
        double q = (j + 0.5) * d * d * d * d / 4.0;
        if (d < 0.0) q /= 1.0 + d;
        if (t - q - 0.004 > a) return j;
        if (a <= s.fck - num_stirling_corr(j) + (j - s.k) + (j + 0.5) * std::log(s.m / j) + (s.k + 0.5) * s.lnkm)
            return j;
    }
}

struct nbin_inv_setup {
    double n = -1, p = -1, q0 = 0;
};
nbin_inv_setup NB;

}  // namespace

// Computes log(x!) minus (x + 1/2)log(x) - x + log(2 pi)/2 by the alternating Stirling series,
// nested in 1/x^2. At x = 10 it gives about 0.0083306.
double num_stirling_corr(double x)
{
    static constexpr double C[10] = {0,
                                     0.08333333333333333,
                                     0.002777777777777778,
                                     0.0007936507936507937,
                                     0.0005952380952380953,
                                     0.0008417508417508417,
                                     0.0019175269175269176,
                                     0.00641025641025641,
                                     0.029550653594771242,
                                     0.17964437236883057};
    if (!(x >= 8.0) || mv_is_missing(x)) return MV_SYS;
    // j is the last coefficient used: the smaller x is, the more terms are needed.
    int j;
    if (x <= 10.0) j = 9;
    else if (x < 15.0) j = 8;
    else if (x < 22.0) j = 7;
    else if (x < 35.0) j = 6;
    else if (x < 80.0) j = 5;
    else if (x < 300.0) j = 4;
    else j = 3;
    const double s = x * x;
    double b = C[j] / s;
    for (int i = j - 1; i >= 2; --i) b = (C[i] - b) / s;
    const double r = (1.0 / 12.0 - b) / x;
    return std::isfinite(r) ? r : MV_SYS;
}

void rv_poisson(int64_t n, double* cells, int64_t stride, int kind, double m)
{
    // The negated comparison also rejects NaN.
    if (!(m >= 1e-6) || m > 1e11) return dv_set(n, cells, stride, MV_SYS);
    for (int64_t j = 0; j < n; ++j) {
        double x;
        // A mean of 15 gives k = 16, the last entry of DV_MODAL; a limit of 16 or more would read
        // past it.
        if (m <= 15.0) x = poisson_small(kind, m);
        else if (m <= 125.0) x = poisson_modal(kind, m);
        else x = poisson_ptpe(kind, m);
        cells[j * stride] = x;
    }
}

void rv_nbinomial(int64_t n, double* cells, int64_t stride, int kind, double r, double p)
{
    if (!(p >= 1e-4) || p > 1.0 - 1e-4 || !(r >= 1e-4) || r > 1e5) return dv_set(n, cells, stride, MV_SYS);
    if (std::fabs(r - 1.0) < DV_TOL) {
        const double lq = std::log(1.0 - p);
        // P(X >= x) = P(U <= (1-p)^x) = (1-p)^x, as a geometric count requires. With p = 0.25 and
        // U = 0.5 the quotient is 2.41, giving 2.
        for (int64_t j = 0; j < n; ++j) cells[j * stride] = std::floor(std::log(rng_uniform(kind)) / lq);
        return;
    }
    // Searching from 0 needs a modest mean and a P(0) = p^r above 1e-4. With p = 0.5, r = 5
    // qualifies (0.031), while r = 20 (about 1e-6) goes to the mixture.
    if (r * (1.0 - p) / p <= 100.0 && r * std::log(p) > std::log(1e-4)) {
        if (dv_moved(r, NB.n) || dv_moved(p, NB.p)) {
            NB.n = r;
            NB.p = p;
            NB.q0 = std::pow(p, r);
        }
        for (int64_t j = 0; j < n; ++j) {
            double u = rng_uniform(kind), q = NB.q0, x = 0.0;
            while (u > q) {
                u -= q;
                x += 1.0;
                // Ratio of successive probabilities, (r + x - 1)/x times (1 - p).
                q = q * ((NB.n - 1.0) / x + 1.0) * (1.0 - NB.p);
            }
            cells[j * stride] = x;
        }
        return;
    }
    // A gamma-mixed Poisson: every gamma first, then one count per cell.
    rv_gamma(n, cells, stride, kind, r, (1.0 - p) / p);
    // Below this mean, about 4.7e-10, a nonzero count is so unlikely that 0 is stored without a
    // draw.
    const double zero_below = -std::log(1.0 - 1.0 / 2147483620.0);
    for (int64_t j = 0; j < n; ++j) {
        double& y = cells[j * stride];
        if (mv_is_missing(y)) continue;
        if (y <= zero_below) {
            y = 0.0;
        } else if (y < 1e-6) {
            // rv_poisson returns missing for means under 1e-6, so these are counted here: the
            // number of uniforms multiplied before the product falls to exp(-y), less one.
            const double limit = std::exp(-y);
            double prod = rng_uniform(kind), count = 1.0;
            while (prod > limit) {
                prod *= rng_uniform(kind);
                count += 1.0;
            }
            y = count - 1.0;
        } else {
            // The cell is both mean and target; this works because rv_poisson takes the mean by
            // value.
            rv_poisson(1, &y, 1, kind, y);
        }
    }
}
