// Gamma, Student t, exponential, logistic, Weibull and inverse Gaussian
// variates. Gamma shapes below 1 use Best's RGS method, shapes above 1
// Schmeiser and Lal's G4PE (a piecewise linear and exponential majorant in
// up to ten regions); the t uses Kinderman and Monahan's ratio of uniforms
// with squeezes; the rest invert one uniform, and the inverse Gaussian
// transforms a normal deviate (Michael, Schucany and Haas). The setups of
// the rejection methods are kept between calls and remade only when the
// parameter moves by more than 2^-42 relative: equal parameters in a row
// cost one setup.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/missing.h"
#include "numeric/rng.h"
#include "numeric/variates.h"

namespace {

constexpr double RV_TOL = 0x1p-42;
constexpr double RV_TINY = 0x1p-1022;
constexpr double RV_MAXD = 0x1.fffffffffffffp+1022;

// Written as a negated test so that NaN counts as moved and forces a new setup.
inline bool rv_moved(double a, double cached) { return !(std::fabs(a - cached) <= RV_TOL * std::fabs(cached)); }
inline bool rv_bad(double x) { return mv_is_missing(x) || !std::isfinite(x); }
// Infinities, NaN and values that reach MV_SYS become MV_SYS, so a missing value passes through
// unchanged. Finite negative values are kept.
inline double rv_fin(double x) { return std::isfinite(x) && x < MV_SYS ? x : MV_SYS; }

void rv_set(int64_t n, double* cells, int64_t stride, double v)
{
    for (int64_t j = 0; j < n; ++j) cells[j * stride] = v;
}

// ---- gamma, shape below 1 (RGS) -------------------------------------------------------

struct rgs_setup {
    double a = -1, t = 0, e = 0;
};
rgs_setup RGS;

// v up to 1 gives a point in [0, t] by inverting the power part, and larger v one beyond t. For a
// = 0.5, t = 0.600 and e = 1.457; u1 = 0.5 gives v = 0.728 and x = 0.319, accepted at once if u2
// is at most 0.725. Only then is exp(-x) = 0.727 worked out.
double gamma_rgs(int kind)
{
    const rgs_setup& s = RGS;
    for (;;) {
        const double u1 = rng_uniform(kind), u2 = rng_uniform(kind);
        const double v = s.e * u1;
        if (v <= 1.0) {
            const double x = s.t * std::pow(v, 1.0 / s.a);
            if (u2 <= (2.0 - x) / (2.0 + x) || u2 <= std::exp(-x)) return x;
        } else {
            const double x = -std::log(s.t * (s.e - v) / s.a);
            // The first test is a cheap bound: (x / t)^(1 - a) is at most a + (1 - a) * x / t, so
            // passing it implies passing the power test.
            if ((x / s.t * (1.0 - s.a) + s.a) * u2 < 1.0 || u2 <= std::pow(x / s.t, s.a - 1.0)) return x;
        }
    }
}

// ---- gamma, shape above 1 (G4PE) ------------------------------------------------------

struct g4pe_setup {
    double a = -1;
    bool wide = false;  // a > 2: the left regions exist
    double x1 = 0, x2 = 0, x3 = 0, x4 = 0, x5 = 0, l1 = 0, l5 = 0;
    double f1 = 0, f2 = 0, f4 = 0, f5 = 0;
    double p[11] = {};
};
g4pe_setup G4;

void g4pe_make(double a)
{
    g4pe_setup& s = G4;
    s.a = a;
    // Above 2 the left inflection point a - 1 - sqrt(a - 1) is positive. At 2 or below the density
    // is concave from zero to the mode, and one rectangle covers that side.
    s.wide = a > 2.0;
    s.x3 = a - 1.0;
    // For a = 5, x3 = 4 and d = 2, so x2 = 2, x4 = 6, x1 = 1 and x5 = 9. The rates are then l1 =
    // -3 and l5 = 0.556.
    const double d = std::sqrt(s.x3);
    s.x4 = s.x3 + d;
    s.x5 = s.x4 * (1.0 + 1.0 / d);
    s.l5 = 1.0 - s.x3 / s.x5;
    auto f = [&](double x) { return std::exp(s.x3 - x + s.x3 * std::log(x / s.x3)); };
    s.f4 = f(s.x4);
    s.f5 = f(s.x5);
    double* p = s.p;
    if (s.wide) {
        s.x2 = s.x3 - d;
        s.x1 = s.x2 * (1.0 - 1.0 / d);
        s.l1 = 1.0 - s.x3 / s.x1;
        s.f1 = f(s.x1);
        s.f2 = f(s.x2);
        p[1] = s.f1 * (s.x2 - s.x1);
        p[2] = p[1] + s.f2 * (s.x3 - s.x2);
        p[3] = p[2] + s.f4 * (s.x4 - s.x3);
        p[4] = p[3] + s.f5 * (s.x5 - s.x4);
        p[5] = p[4] + (1.0 - s.f2) * (s.x3 - s.x2);
        p[6] = p[5] + (1.0 - s.f4) * (s.x4 - s.x3);
        p[7] = p[6] + (s.f2 - s.f1) * (s.x2 - s.x1) / 2.0;
        p[8] = p[7] + (s.f4 - s.f5) * (s.x5 - s.x4) / 2.0;
        // l1 is negative because x1 lies below the mode, so the subtraction adds the area of the
        // left tail.
        p[9] = p[8] - s.f1 / s.l1;
        p[10] = p[9] + s.f5 / s.l5;
    } else {
        p[1] = s.f4 * (s.x4 - s.x3);
        p[2] = p[1] + s.f5 * (s.x5 - s.x4);
        p[3] = p[2] + s.x3;
        p[4] = p[3] + (1.0 - s.f4) * (s.x4 - s.x3);
        p[5] = p[4] + (s.f4 - s.f5) * (s.x5 - s.x4) / 2.0;
        p[6] = p[5] + s.f5 / s.l5;
    }
}

// The final test: ln r against the log density relative to the mode.
inline bool g4pe_final(const g4pe_setup& s, double x, double r)
{
    // The check on x comes first because the logarithm needs a positive argument.
    return x > 0.0 && std::log(r) <= s.x3 - x + s.x3 * std::log(x / s.x3);
}

// One uniform picks the region and is then reused as a coordinate inside it, so a second is drawn
// only where a test needs it. Changing the number or order of draws changes the sequence every
// later variate sees. G4 must have been made with wide set.
double gamma_g4pe_wide(int kind)
{
    const g4pe_setup& s = G4;
    const double* p = s.p;
    for (;;) {
        const double w = rng_uniform(kind) * p[10];
        double x, r;
        // The first four regions are rectangles wholly under the density, so w alone gives the
        // result.
        if (w <= p[1]) return s.x1 + w / s.f1;
        if (w <= p[2]) return s.x2 + (w - p[1]) / s.f2;
        if (w <= p[3]) return s.x3 + (w - p[2]) / s.f4;
        if (w <= p[4]) return s.x4 + (w - p[3]) / s.f5;
        if (w <= p[5]) {
            const double v = rng_uniform(kind);
            x = s.x2 + v * (s.x3 - s.x2);
            // Between the inflection points the density is concave, so a point under the chord
            // from (x2, f2) to the mode is accepted without a logarithm. Otherwise r is its
            // height, for the final test.
            if (v >= (w - p[4]) / (p[5] - p[4])) return x;
            r = s.f2 + (w - p[4]) / (s.x3 - s.x2);
        } else if (w <= p[6]) {
            const double v = rng_uniform(kind);
            x = s.x3 + v * (s.x4 - s.x3);
            if (v <= (p[6] - w) / (p[6] - p[5])) return x;
            r = s.f4 + (w - p[5]) / (s.x4 - s.x3);
        } else if (w <= p[7]) {
            const double u2 = rng_uniform(kind), u3 = rng_uniform(kind);
            // The larger of two uniforms has a linearly rising density, which spreads x correctly
            // over a triangle. The density is convex here: its chord is the majorant, and the
            // tangent at x2, of height f2 * v, is the quick lower bound.
            const double v = std::max(u2, u3);
            x = s.x1 + v * (s.x2 - s.x1);
            r = s.f1 + 2.0 * v * (w - p[6]) / (s.x2 - s.x1);
            if (s.f2 * v >= r) return x;
        } else if (w <= p[8]) {
            const double u2 = rng_uniform(kind), u3 = rng_uniform(kind);
            const double v = std::max(u2, u3);
            x = s.x5 - v * (s.x5 - s.x4);
            r = s.f5 + 2.0 * v * (w - p[7]) / (s.x5 - s.x4);
            if (s.f4 * v >= r) return x;
        } else if (w <= p[9]) {
            const double q = (p[9] - w) / (p[9] - p[8]);
            x = s.x1 - std::log(q) / s.l1;
            // The exponential tail runs past zero, where the gamma density vanishes.
            if (x <= 0.0) continue;
            const double u2 = rng_uniform(kind);
            // Left of x1 the density is convex and lies above its tangent there, so a point under
            // that tangent is accepted early. The right tail does the same at x5.
            if ((s.x1 - x) * s.l1 + 1.0 > q * u2) return x;
            r = q * u2 * s.f1;
        } else {
            const double q = (p[10] - w) / (p[10] - p[9]);
            x = s.x5 - std::log(q) / s.l5;
            const double u2 = rng_uniform(kind);
            if ((s.x5 - x) * s.l5 + 1.0 > q * u2) return x;
            r = q * u2 * s.f5;
        }
        if (g4pe_final(s, x, r)) return x;
    }
}

// The counterpart for shapes up to 2, with six regions instead of ten. The left side is the full
// rectangle from 0 to x3 with height 1, and its quick test uses the chord from the origin to the
// mode.
double gamma_g4pe_narrow(int kind)
{
    const g4pe_setup& s = G4;
    const double* q = s.p;
    for (;;) {
        const double w = rng_uniform(kind) * q[6];
        double x, r;
        if (w <= q[1]) return s.x3 + w / s.f4;
        if (w <= q[2]) return s.x4 + (w - q[1]) / s.f5;
        if (w <= q[3]) {
            const double v = rng_uniform(kind);
            x = v * s.x3;
            if (v >= (w - q[2]) / s.x3) return x;
            r = (w - q[2]) / s.x3;
        } else if (w <= q[4]) {
            const double v = rng_uniform(kind);
            x = s.x3 + v * (s.x4 - s.x3);
            if (1.0 - v >= (w - q[3]) / (q[4] - q[3])) return x;
            r = s.f4 + (w - q[3]) / (s.x4 - s.x3);
        } else if (w <= q[5]) {
            const double u2 = rng_uniform(kind), u3 = rng_uniform(kind);
            const double v = std::max(u2, u3);
            x = s.x5 - v * (s.x5 - s.x4);
            r = s.f5 + 2.0 * v * (w - q[4]) / (s.x5 - s.x4);
            if (v * s.f4 >= r) return x;
        } else {
            const double qq = (q[6] - w) / (q[6] - q[5]);
            x = s.x5 - std::log(qq) / s.l5;
            const double u2 = rng_uniform(kind);
            if ((s.x5 - x) * s.l5 + 1.0 > qq * u2) return x;
            r = qq * u2 * s.f5;
        }
        if (g4pe_final(s, x, r)) return x;
    }
}

// ---- t ------------------------------------------------------------------------------------

struct t_setup {
    double n = -1, e = 0, k = 0, w = 0;
};
t_setup TS;

}  // namespace

void rv_gamma(int64_t n, double* cells, int64_t stride, int kind, double a, double b)
{
    if (mv_is_missing(b) || !(b >= RV_TINY) || !(a >= 1e-4) || a > 1e8) return rv_set(n, cells, stride, MV_SYS);
    const bool scale = std::fabs(b - 1.0) > RV_TOL;
    int method;
    // Shape 1 is the plain exponential. Taking it out first also keeps g4pe_make from dividing by
    // d = 0.
    if (std::fabs(a - 1.0) < RV_TOL) {
        method = 0;
    } else if (a < 1.0) {
        method = 1;
        if (rv_moved(a, RGS.a)) {
            RGS.a = a;
            RGS.t = 0.07 + 0.75 * std::sqrt(1.0 - a);
            RGS.e = 1.0 + std::exp(-RGS.t) * a / RGS.t;
        }
    } else {
        method = 2;
        if (rv_moved(a, G4.a)) g4pe_make(a);
    }
    for (int64_t j = 0; j < n; ++j) {
        double x;
        if (method == 0) x = -std::log(rng_uniform(kind));
        else if (method == 1) x = gamma_rgs(kind);
        else x = G4.wide ? gamma_g4pe_wide(kind) : gamma_g4pe_narrow(kind);
        if (scale) x = rv_fin(x * b);
        cells[j * stride] = x;
    }
}

void rv_t(int64_t n, double* cells, int64_t stride, int kind, double df)
{
    if (!(df >= 1.0) || df >= 0x1p53) return rv_set(n, cells, stride, MV_SYS);
    if (rv_moved(df, TS.n)) {
        TS.n = df;
        TS.e = -(df + 1.0) / 4.0;
        TS.k = 4.0 * std::pow(1.0 + 1.0 / df, (df + 1.0) / 4.0);
        // At df = 1 the general formula would raise zero to the power zero; the width there is 2.
        TS.w = df <= 1.0 ? 2.0
                         : 2.0 * std::sqrt(2.0 * df / (df + 1.0)) * std::pow((df - 1.0) / (df + 1.0), (df - 1.0) / 4.0);
    }
    const t_setup& s = TS;
    for (int64_t j = 0; j < n; ++j) {
        double x;
        for (;;) {
            const double u1 = rng_uniform(kind), u2 = rng_uniform(kind);
            // Ratio of uniforms: x is kept if u1 is at most (1 + x^2 / n)^e. For df = 3, k = 5.333
            // and w = 1.732; u1 = 0.5 and u2 = 0.7 give x = 0.693, and 5 - 0.48 exceeds 2.667, so
            // the first squeeze accepts without the power.
            x = (u2 - 0.5) * s.w / u1;
            const double x2 = x * x;
            if (5.0 - x2 >= u1 * s.k) break;
            // The quick rejection is applied only from 3 degrees of freedom; below that the power
            // decides.
            if (s.n >= 3.0 && x2 >= (16.0 / s.k) / u1 - 3.0) continue;
            if (std::pow(1.0 + x2 / s.n, s.e) >= u1) break;
        }
        cells[j * stride] = x;
    }
}

void rv_exponential(int64_t n, double* cells, int64_t stride, int kind, double b)
{
    if (rv_bad(b) || b <= 0.0) return rv_set(n, cells, stride, MV_SYS);
    for (int64_t j = 0; j < n; ++j) cells[j * stride] = rv_fin(-std::log(rng_uniform(kind)) * b);
}

// Inverts the distribution as m + s * ln(u / (1 - u)), so u = 0.75 gives m + 1.0986 * s. The
// parameters are not tested here but in rv_logistic_screen. A count of 600 is handled as blocks of
// 256, 256 and 88.
void rv_logistic(int64_t n, double* cells, int64_t stride, int kind, double m, double s)
{
    // The uniforms in blocks from the generator's bulk fill (the same
    // sequence as one draw at a time); their odds over the whole block
    // first (a count that is a multiple of 4 becomes vector code), then
    // the logarithms.
    double u[256];
    for (int64_t j = 0; j < n; j += 256) {
        const int cnt = static_cast<int>(n - j < 256 ? n - j : 256);
        rng_uniform_fill(kind, u, cnt);
        const int body = cnt & ~3;
        for (int i = 0; i < body; ++i) u[i] = u[i] / (1.0 - u[i]);
        for (int i = body; i < cnt; ++i) u[i] = u[i] / (1.0 - u[i]);
        for (int i = 0; i < cnt; ++i) cells[(j + i) * stride] = rv_fin(m + s * std::log(u[i]));
    }
}

// A false result means the cells are already filled and nothing should be drawn. m is looked at
// only when with_m is set.
bool rv_logistic_screen(int64_t n, double* cells, int64_t stride, double m, double s, bool with_m)
{
    if (rv_bad(s) || s <= 0.0 || (with_m && (rv_bad(m) || m < -RV_MAXD || m > RV_MAXD))) {
        rv_set(n, cells, stride, MV_SYS);
        return false;
    }
    // A scale below the smallest normal double is treated as no spread, so each cell gets the
    // location itself.
    if (s < RV_TINY) {
        rv_set(n, cells, stride, with_m ? m : 0.0);
        return false;
    }
    return true;
}

bool rv_weibull_screen(int64_t n, double* cells, int64_t stride, double a, double b, double g)
{
    if (rv_bad(a) || a < 0.01 || a > 1e6 || rv_bad(b) || b <= 0.0 || rv_bad(g)) {
        rv_set(n, cells, stride, MV_SYS);
        return false;
    }
    return true;
}

// Computes g + b * (-ln u)^(1 / a), taking the power through logarithms; at a = 1 the power drops
// out.
void rv_weibull(int64_t n, double* cells, int64_t stride, int kind, double a, double b, double g)
{
    if (!rv_weibull_screen(n, cells, stride, a, b, g)) return;
    for (int64_t j = 0; j < n; ++j) {
        const double l = std::log(rng_uniform(kind));
        double x;
        if (a == 1.0) {
            x = g - l * b;
        } else {
            const double y = std::exp(std::log(-l) / a);
            x = rv_bad(y) ? MV_SYS : y * b + g;
        }
        cells[j * stride] = rv_fin(x);
    }
}

// Here b divides -ln u inside the power instead of scaling the result. With a = 2, b = 4, g = 0
// and -ln u = 1 this gives sqrt(1 / 4) = 0.5, where rv_weibull gives 4.
void rv_weibullph(int64_t n, double* cells, int64_t stride, int kind, double a, double b, double g)
{
    if (!rv_weibull_screen(n, cells, stride, a, b, g)) return;
    for (int64_t j = 0; j < n; ++j) {
        const double l = std::log(rng_uniform(kind));
        double x;
        if (a == 1.0) {
            x = g - l / b;
        } else {
            const double nl = -l;
            // ln(-l/b) by a difference of logarithms where the quotient
            // itself would underflow or overflow.
            const bool split = (b > 1.0 && nl < 1.0 && nl < b * RV_TINY) || (b < 1.0 && nl > 1.0 && nl > b * RV_MAXD);
            const double lq = split ? std::log(nl) - std::log(b) : std::log(nl / b);
            const double y = std::exp(lq / a);
            x = rv_bad(y) ? MV_SYS : y + g;
        }
        cells[j * stride] = rv_fin(x);
    }
}

void rv_igaussian(int64_t n, double* cells, int64_t stride, int kind, double m, double a)
{
    if (rv_bad(m) || rv_bad(a) || m <= 0.0 || a <= 0.0) return rv_set(n, cells, stride, MV_SYS);
    for (int64_t j = 0; j < n; ++j) {
        const double v = rng_normal(kind, 0.0, 1.0);
        const double y = v * v, t = m * y;
        // x is the smaller root of the quadratic that links the variate to the squared normal; the
        // two roots multiply to m^2. With m = a = 1 and v = 1, x = 1.5 - 0.5 * sqrt(5) = 0.382 and
        // the other root is 2.618.
        const double x = m + m * m * y / (2.0 * a) - (m / (2.0 * a)) * std::sqrt(t * t + 4.0 * t * a);
        double out = MV_SYS;
        // Cancellation can leave x at zero or below, which would spoil the division; such a cell
        // stays missing and takes no uniform.
        if (std::isfinite(x) && x < MV_SYS && x > 0.0) {
            const double u = rng_uniform(kind);
            // The smaller root is chosen with probability m / (m + x), 0.724 in the example above.
            out = u <= m / (m + x) ? x : m * m / x;
        }
        cells[j * stride] = out;
    }
}
