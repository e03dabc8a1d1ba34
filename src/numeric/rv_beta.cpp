// Beta variates by shape: plain uniforms, their minimum or maximum, a power
// of one uniform when a shape is 1, Johnk's method for two small shapes,
// Atkinson and Whittaker's switching method when one shape is below 1, the
// polar-normal method for equal shapes above 1, and B4PE (Schmeiser and
// Babu) for unequal shapes above 1. Setups are kept between calls while
// the shapes stay within 2^-42 relative of those that made them.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/missing.h"
#include "numeric/rng.h"
#include "numeric/variates.h"

namespace {

constexpr double BE_TOL = 0x1p-42;
constexpr double BE_TINY = 0x1p-1022;

// The negated test makes a NaN count as moved. Cached shapes start at -1, which no accepted shape
// is near, so the first call builds its setup.
inline bool be_moved(double a, double cached) { return !(std::fabs(a - cached) <= BE_TOL * std::fabs(cached)); }

void be_set(int64_t n, double* cells, int64_t stride, double v)
{
    for (int64_t j = 0; j < n; ++j) cells[j * stride] = v;
}

// A uniform raised to 1/s, never below the smallest normal double.
inline double be_root(double u, double floor_u, double inv)
{
    // The caller passes floor_u = BE_TINY^s, the point where the power would reach BE_TINY. With s
    // = 0.5 it is 2^-511: a smaller u, even 0, gives 2^-1022 instead of a subnormal or zero.
    return u < floor_u ? BE_TINY : std::pow(u, inv);
}

struct be_power_setup {
    double s = -1, k = 0, f = 0;
};
be_power_setup BPOW;

// Inverts the distribution function x^s of shapes (s, 1); flip mirrors the result for shapes (1,
// s). With s = 0.5 and u = 0.25, x is 0.0625, or 0.9375 flipped.
void beta_power(int64_t n, double* cells, int64_t stride, int kind, double s, bool flip)
{
    if (be_moved(s, BPOW.s)) {
        BPOW.s = s;
        BPOW.k = 1.0 / s;
        BPOW.f = std::exp(s * std::log(BE_TINY));
    }
    for (int64_t j = 0; j < n; ++j) {
        const double x = be_root(rng_uniform(kind), BPOW.f, BPOW.k);
        cells[j * stride] = flip ? 1.0 - x : x;
    }
}

struct be_johnk_setup {
    double a = -1, b = -1, ia = 0, ib = 0, fa = 0, fb = 0;
};
be_johnk_setup BJ;

void beta_johnk(int64_t n, double* cells, int64_t stride, int kind, double a, double b)
{
    be_johnk_setup& s = BJ;
    if (be_moved(a, s.a) || be_moved(b, s.b)) {
        s.a = a;
        s.b = b;
        s.ia = 1.0 / a;
        s.ib = 1.0 / b;
        s.fa = std::exp(a * std::log(BE_TINY));
        s.fb = std::exp(b * std::log(BE_TINY));
    }
    for (int64_t j = 0; j < n; ++j) {
        double X, Y;
        // A pair is kept only when its sum is at most 1; this rejection is what gives the ratio
        // below its beta law. be_root keeps X and Y above zero, so the division has a nonzero
        // divisor even after zero uniforms.
        do {
            X = be_root(rng_uniform(kind), s.fa, s.ia);
            Y = be_root(rng_uniform(kind), s.fb, s.ib);
        } while (X + Y > 1.0);
        cells[j * stride] = X / (X + Y);
    }
}

struct be_equal_setup {
    double a = -1, h = 0, g = 0, s = 0, c0 = 0;
};
be_equal_setup BEQ;

// Proposes x = z / s + 0.5 from a standard normal z and corrects by rejection. In terms of t = z *
// z the beta density is proportional to (1 - t/g)^h, so both tests work on t alone.
void beta_equal(int64_t n, double* cells, int64_t stride, int kind, double a)
{
    be_equal_setup& s = BEQ;
    if (be_moved(a, s.a)) {
        s.a = a;
        s.h = a - 1.0;
        s.g = 2.0 * a - 1.0;
        s.s = std::sqrt(8.0 * a - 4.0);
        // t/2 + h log(1 - t/g) peaks at t = 1, and c0 is minus that peak, so the acceptance
        // probability reaches 1 there and does not exceed it.
        s.c0 = s.h * std::log(s.g / (2.0 * s.h)) - 0.5;
    }
    // Polar-method normal pairs, first then second deviate, within this call.
    double second = 0.0;
    // The spare deviate is local, so one left over at the end is dropped: two calls for one
    // variate can consume other uniforms than one call for two.
    bool have_second = false;
    auto next_z = [&]() {
        if (have_second) {
            have_second = false;
            return second;
        }
        double g1, g2, w;
        do {
            g1 = 2.0 * (rng_uniform(kind) - 0.5);
            g2 = 2.0 * (rng_uniform(kind) - 0.5);
            w = g1 * g1 + g2 * g2;
        } while (w >= 1.0);
        const double k = std::sqrt(-2.0 * std::log(w) / w);
        second = g2 * k;
        have_second = true;
        return g1 * k;
    };
    for (int64_t j = 0; j < n; ++j) {
        double z;
        for (;;) {
            z = next_z();
            const double t = z * z;
            // Such a z maps to x outside (0, 1), where the logarithm below has no value. For a =
            // 2, g is 3 and s.s is about 3.46: z = 1 gives x = 0.789, while z = 1.8 is drawn
            // again.
            if (t >= s.g) continue;
            const double W = t / 2.0 - std::log(rng_uniform(kind));
            // A cheap sufficient test: log(1 - v) >= -v / (1 - v) with v = t/g, so passing here
            // implies passing the exact test on the next line, and the logarithm is saved.
            if (W - t * s.h / (s.g - t) + s.c0 >= 0.0) break;
            if (W + s.h * std::log(1.0 - t / s.g) + s.c0 >= 0.0) break;
        }
        cells[j * stride] = z / s.s + 0.5;
    }
}

struct be_switch_setup {
    double p = -1, q = -1, t = 0, o = 0, r = 0;
    bool right_weight = false;
};
be_switch_setup BSW;

// Splits (0, 1) at t and samples a power curve on each side, thinning it by the factor left out.
// Needs p < 1; callers with the small shape second swap the shapes and set flip. A t strictly
// inside (0, 1) gives the same law and only changes how often a draw is rejected. The setup is
// reused by shapes alone, so a t chosen for one n also serves later calls with another n.
void beta_switch(int64_t n, double* cells, int64_t stride, int kind, double p, double q, bool flip)
{
    be_switch_setup& s = BSW;
    if (be_moved(p, s.p) || be_moved(q, s.q)) {
        s.p = p;
        s.q = q;
        double t;
        if (q < 1.0) {
            t = 0.5;
            // The better split costs two square roots, spent only when more than five variates
            // share it. For p = 0.5 and q = 0.8, t is 0.5 / (0.4 + 0.5) = 0.556 instead of 0.5.
            if (n > 5) {
                const double sp = std::sqrt(p * (1.0 - p));
                t = sp / (std::sqrt(q * (1.0 - q)) + sp);
                if (1.0 - t < 1e-5) t = 0.5;
            }
            s.o = 1.0 - t;
            s.right_weight = true;
        } else {
            const double t0 = (1.0 - p) / ((1.0 - p) + q);
            t = t0;
            if (n > 10) {
                // Newton steps refine the split from t0, at most 20 of them. A step that leaves
                // [0, 1] or turns NaN fails the negated test and falls back to t0, which is a
                // usable split by itself.
                for (int step = 0; step < 20; ++step) {
                    const double z = 1.0 - t, v = std::pow(z, q - 1.0), A = (p - 1.0) * z - t * q;
                    const double d = (v * A + t * q) / (q - (p - 1.0 + q) * v - (v / z) * A * (q - 1.0));
                    const double next = t - d;
                    if (!(next >= 0.0 && next <= 1.0)) {
                        t = t0;
                        break;
                    }
                    t = next;
                    if (std::fabs(d) <= t * 1e-6) break;
                }
            }
            s.o = std::pow(1.0 - t, q);
            s.right_weight = false;
        }
        s.t = t;
        // The share of the envelope's area left of t. With p = 0.5, q = 0.8 and t = 0.556 it is
        // 0.444 / (0.222 + 0.444), about 2/3.
        s.r = t * q / (s.o * p + t * q);
    }
    for (int64_t j = 0; j < n; ++j) {
        double x;
        for (;;) {
            const double u1 = rng_uniform(kind);
            const double e = std::log(rng_uniform(kind));
            double y, g;
            if (u1 <= s.r) {
                // u1 / r is again uniform on the left part, so the same uniform that chose the
                // side also places x. The right part does likewise with (1 - u1) / (1 - r).
                x = s.t * std::pow(u1 / s.r, 1.0 / p);
                if (!(x < MV_SYS)) continue;
                y = 1.0 - x;
                if (s.right_weight) y /= 1.0 - s.t;
                g = 1.0 - q;
            } else {
                const double z = std::pow((1.0 - u1) / (1.0 - s.r), 1.0 / q);
                if (!(z < MV_SYS)) continue;
                x = 1.0 - z * (1.0 - s.t);
                y = x / s.t;
                g = 1.0 - p;
            }
            // Accepts when the second uniform is at most y^-g, with e its logarithm. For q < 1, y
            // was divided by 1 - t so that it is at least 1 on the left and the bound is a
            // probability.
            if (-e >= g * std::log(y)) break;
        }
        cells[j * stride] = flip ? 1.0 - x : x;
    }
}

struct be_b4pe_setup {
    double a = -1, b = -1;
    double h1 = 0, h2 = 0, K = 0, x3 = 0, L = 0;
    double x1 = 0, x2 = 0, x4 = 0, x5 = 0, l1 = 0, l5 = 0, f1 = 0, f2 = 0, f4 = 0, f5 = 0, e1 = 0, e5 = 0;
    double A5 = 0, A6 = 0, p[11] = {};
};
be_b4pe_setup B4;

// Log of the density scaled to 1 at the mode x3: there both ratios equal 1 / K and the sum cancels
// against L. Every height in the setup and the draw uses this scale.
inline double b4_ld(const be_b4pe_setup& s, double x)
{
    return s.h1 * std::log(x / s.h1) + s.h2 * std::log((1.0 - x) / s.h2) + s.L;
}

// Builds an envelope of ten areas around the mode x3. x2 and x4 are the inflection points, x1 and
// x5 the points where the tangents at them meet zero, and exponential tails lie beyond x1 and x5.
// Must run before b4pe_draw, which reads only B4.
void b4pe_make(double a, double b)
{
    be_b4pe_setup& s = B4;
    // Clears the previous shapes' values, because a height of 0 tells the sums below that a part
    // is absent.
    s = be_b4pe_setup{};
    s.a = a;
    s.b = b;
    s.h1 = a - 1.0;
    s.h2 = b - 1.0;
    s.K = a + b - 2.0;
    s.x3 = s.h1 / s.K;
    s.L = s.K * std::log(s.K);
    auto f = [&](double x) { return std::exp(b4_ld(s, x)); };
    // d is used only when a shape exceeds 2; the other is above 1, so K > 1 then. The guard keeps
    // a negative radicand out in the remaining cases.
    const double d = s.K > 1.0 ? std::sqrt(s.h1 * s.h2 / (s.K - 1.0)) / s.K : 0.0;
    if (a > 2.0) {
        s.x2 = s.x3 - d;
        // One Newton step from x2, following the tangent down to zero. For a = 3, b = 2: x3 = 2/3,
        // d = 1/3, x2 = 1/3 and x1 = 1/3 - (2/9) / 1 = 1/9.
        s.x1 = s.x2 - s.x2 * (1.0 - s.x2) / (s.h1 - s.K * s.x2);
        s.l1 = s.h1 / s.x1 - s.h2 / (1.0 - s.x1);
        s.f1 = f(s.x1);
        s.f2 = f(s.x2);
        s.e1 = s.f1 / s.l1;
    }
    if (b > 2.0) {
        s.x4 = s.x3 + d;
        // With x4 or x5 this close to 1, the slope would divide by almost nothing, so the parts
        // beyond are dropped by leaving their heights at 0.
        if (1.0 - s.x4 < BE_TOL) {
            s.x5 = 1.0;
        } else {
            s.f4 = f(s.x4);
            s.x5 = s.x4 - s.x4 * (1.0 - s.x4) / (s.h1 - s.K * s.x4);
            if (!(1.0 - s.x5 < BE_TOL)) {
                s.l5 = s.h2 / (1.0 - s.x5) - s.h1 / s.x5;
                s.f5 = f(s.x5);
                s.e5 = s.f5 / s.l5;
            }
        }
    } else {
        s.x4 = s.x5 = 1.0;
    }
    // Running sums of the areas, so one uniform times p[10] picks a part: 1 to 4 rectangles under
    // the curve, 5 and 6 the blocks above them beside the mode, 7 and 8 triangles, 9 and 10 tails.
    // An absent part repeats the previous sum.
    double* p = s.p;
    p[1] = s.f2 != 0.0 ? s.f2 * (s.x3 - s.x2) : 0.0;
    p[2] = p[1] + (s.f4 != 0.0 ? s.f4 * (s.x4 - s.x3) : 0.0);
    p[3] = p[2] + (s.f1 != 0.0 ? s.f1 * (s.x2 - s.x1) : 0.0);
    p[4] = p[3] + (s.f5 != 0.0 ? s.f5 * (s.x5 - s.x4) : 0.0);
    s.A5 = s.f2 != 0.0 ? (1.0 - s.f2) * (s.x3 - s.x2) : s.x3;
    p[5] = p[4] + s.A5;
    s.A6 = s.f4 != 0.0 ? (1.0 - s.f4) * (s.x4 - s.x3) : 1.0 - s.x3;
    p[6] = p[5] + s.A6;
    p[7] = (s.f1 != 0.0 || s.f2 != 0.0) ? p[6] + (s.f2 - s.f1) * (s.x2 - s.x1) / 2.0 : p[6];
    p[8] = (s.f4 != 0.0 || s.f5 != 0.0) ? p[7] + (s.f4 - s.f5) * (s.x5 - s.x4) / 2.0 : p[7];
    p[9] = s.f1 != 0.0 ? p[8] + s.e1 : p[8];
    p[10] = s.f5 != 0.0 ? p[9] + s.e5 : p[9];
}

double b4pe_draw(int kind)
{
    const be_b4pe_setup& s = B4;
    const double* p = s.p;
    for (;;) {
        const double w = rng_uniform(kind) * p[10];
        double x, N;
        // The first four rectangles lie wholly under the curve, so the point is accepted at once
        // and the rest of w gives x without another uniform.
        if (w <= p[1]) return s.x2 + w / s.f2;
        if (w <= p[2]) return s.x3 + (w - p[1]) / s.f4;
        if (w <= p[3]) return s.x1 + (w - p[2]) / s.f1;
        if (w <= p[4]) return s.x4 + (w - p[3]) / s.f5;
        if (w <= p[5]) {
            const double v = rng_uniform(kind);
            x = s.x2 + v * (s.x3 - s.x2);
            // Between the inflection points the curve is concave and lies above the chord from x2
            // to the mode, so a point under that chord needs no logarithm. Otherwise N is its
            // height for the tests at the end.
            if (v >= (w - p[4]) / s.A5) return x;
            N = s.f2 + (w - p[4]) / (s.x3 - s.x2);
        } else if (w <= p[6]) {
            const double v = rng_uniform(kind);
            x = s.x3 + v * (s.x4 - s.x3);
            if (v <= (p[6] - w) / s.A6) return x;
            N = s.f4 + (w - p[5]) / (s.x4 - s.x3);
        } else if (w <= p[7]) {
            const double u2 = rng_uniform(kind), u3 = rng_uniform(kind);
            // The larger of two uniforms has density 2v, matching a triangle that widens from x1
            // towards x2.
            const double v = std::max(u2, u3);
            x = s.x1 + v * (s.x2 - s.x1);
            N = s.f1 + 2.0 * v * (w - p[6]) / (s.x2 - s.x1);
            // The curve is convex here and lies above its tangent at x2, whose height at x is v *
            // f2. For a = 3, b = 2 and v = 0.5, x is 2/9: the tangent gives 0.25, the curve 0.259.
            if (N <= v * s.f2) return x;
        } else if (w <= p[8]) {
            const double u2 = rng_uniform(kind), u3 = rng_uniform(kind);
            const double v = std::max(u2, u3);
            x = s.x5 - v * (s.x5 - s.x4);
            N = s.f5 + 2.0 * v * (w - p[7]) / (s.x5 - s.x4);
            if (N <= v * s.f4) return x;
        } else if (w <= p[9]) {
            const double q = (p[9] - w) / s.e1;
            x = s.x1 + std::log(q) / s.l1;
            if (x <= 0.0) continue;
            const double u2 = rng_uniform(kind);
            // Convexity again: the tangent at x1 bounds the curve from below by f1 (1 + log q),
            // while the envelope is f1 q, so their ratio is a sure acceptance level.
            if (u2 <= (std::log(q) + 1.0) / q) return x;
            N = q * s.f1 * u2;
        } else {
            const double q = (p[10] - w) / s.e5;
            x = s.x5 - std::log(q) / s.l5;
            if (x >= 1.0) continue;
            const double u2 = rng_uniform(kind);
            if (u2 <= (std::log(q) + 1.0) / q) return x;
            N = q * s.f5 * u2;
        }
        const double lnN = std::log(N);
        const double dx = x - s.x3;
        // The log density is at most -2 K dx^2, so a height above that bound is rejected before
        // the costlier exact test.
        if (lnN > -2.0 * s.K * dx * dx) continue;
        if (lnN <= b4_ld(s, x)) return x;
    }
}

}  // namespace

void rv_beta(int64_t n, double* cells, int64_t stride, int kind, double a, double b)
{
    // The negated comparisons also catch NaN. Rejected shapes fill the cells with missing and draw
    // no uniforms, leaving the generator where it was.
    if (!(a >= 0.05) || !(b >= 0.15) || a > 1e5 || b > 1e5) return be_set(n, cells, stride, MV_SYS);
    const bool a1 = std::fabs(a - 1.0) < BE_TOL, b1 = std::fabs(b - 1.0) < BE_TOL;
    if (a1 && b1) {
        for (int64_t j = 0; j < n; ++j) cells[j * stride] = rng_uniform(kind);
    } else if (a1) {
        if (std::fabs(b - 2.0) < 2.0 * BE_TOL) {
            for (int64_t j = 0; j < n; ++j) {
                const double u1 = rng_uniform(kind), u2 = rng_uniform(kind);
                // The smaller of two uniforms has exactly the law of shapes (1, 2), and the larger
                // that of (2, 1), so these cases need no power.
                cells[j * stride] = std::min(u1, u2);
            }
        } else {
            beta_power(n, cells, stride, kind, b, true);
        }
    } else if (b1) {
        if (std::fabs(a - 2.0) < 2.0 * BE_TOL) {
            for (int64_t j = 0; j < n; ++j) {
                const double u1 = rng_uniform(kind), u2 = rng_uniform(kind);
                cells[j * stride] = std::max(u1, u2);
            }
        } else {
            beta_power(n, cells, stride, kind, a, false);
        }
    } else if (a < 1.0 && b < 1.0) {
        if (a + b <= 1.0) beta_johnk(n, cells, stride, kind, a, b);
        else beta_switch(n, cells, stride, kind, a, b, false);
    } else if (std::fabs(a - b) < a * BE_TOL && a >= 1.0) {
        beta_equal(n, cells, stride, kind, a);
    } else if (a < 1.0) {
        beta_switch(n, cells, stride, kind, a, b, false);
    } else if (b < 1.0) {
        // Shapes are swapped to put the one below 1 first, and flip turns the variate back with 1
        // - x.
        beta_switch(n, cells, stride, kind, b, a, true);
    } else {
        // Only the latest pair of shapes is kept, so calls that alternate between two pairs
        // rebuild the setup each time.
        if (be_moved(a, B4.a) || be_moved(b, B4.b)) b4pe_make(a, b);
        for (int64_t j = 0; j < n; ++j) cells[j * stride] = b4pe_draw(kind);
    }
}
