// Independent long-double references for the special-function and
// distribution tests: Stirling's series with recurrences, power series and
// continued fractions, written from the mathematics, sharing no code with src/numeric.
#pragma once
#include <cmath>

namespace ref {

using ld = long double;
constexpr ld PI = 3.141592653589793238462643383279502884L;
constexpr ld LN_SQRT_2PI = 0.918938533204672741780329736405617640L;

// The correction term of Stirling's series, ln gamma(x) - ((x - 1/2) ln x
// - x + ln sqrt(2 pi)), for x >= 30 (error far below 1e-20).
inline ld stirling_corr(ld x)
{
    ld r = 1 / x, r2 = r * r;
    return r * (1.0L / 12 - r2 * (1.0L / 360 - r2 * (1.0L / 1260 - r2 * (1.0L / 1680 - r2 * (1.0L / 1188 - r2 * (691.0L / 360360 - r2 / 156))))));
}

inline ld stirling(ld x) { return (x - 0.5L) * std::log(x) - x + LN_SQRT_2PI + stirling_corr(x); }

// ln |gamma(x)|, x not a non-positive integer.
inline ld lngamma(ld x)
{
    if (x < 0.5L) return std::log(PI / std::fabs(std::sin(PI * x))) - lngamma(1 - x);
    ld lp = 0;
    while (x < 30) {
        lp += std::log(x);
        x += 1;
    }
    return stirling(x) - lp;
}

// psi(x) and psi'(x) by recurrence up to 30 and the asymptotic series.
inline ld digamma(ld x)
{
    if (x < 0.5L) return digamma(1 - x) - PI / std::tan(PI * x);
    ld s = 0;
    while (x < 30) {
        s -= 1 / x;
        x += 1;
    }
    ld r2 = 1 / (x * x);
    return s + std::log(x) - 0.5L / x -
           r2 * (1.0L / 12 - r2 * (1.0L / 120 - r2 * (1.0L / 252 - r2 * (1.0L / 240 - r2 / 132))));
}

inline ld trigamma(ld x)
{
    if (x < 0.5L) {
        ld q = PI / std::sin(PI * x);
        return q * q - trigamma(1 - x);
    }
    ld s = 0;
    while (x < 30) {
        s += 1 / (x * x);
        x += 1;
    }
    ld r = 1 / x, r2 = r * r;
    return s + r + 0.5L * r2 +
           r * r2 * (1.0L / 6 - r2 * (1.0L / 30 - r2 * (1.0L / 42 - r2 * (1.0L / 30 - r2 * 5.0L / 66))));
}

// Regularised incomplete gamma P(a, x) (lower = true) or Q(a, x): the power
// series below a + 1, Legendre's continued fraction (modified Lentz) above.
inline ld gamma_ratio(ld a, ld x, bool lower)
{
    // ln(x^a e^-x / gamma(a)); for large a with Stirling's form written out,
    // so that the large terms a ln x and ln gamma(a) cancel exactly.
    ld lf;
    if (a >= 30) {
        lf = a * std::log1p((x - a) / a) + (a - x) + 0.5L * std::log(a) - LN_SQRT_2PI - stirling_corr(a);
    } else {
        lf = a * std::log(x) - x - lngamma(a);
    }
    ld front = std::exp(lf);
    if (x < a + 1) {
        ld term = 1 / a, sum = term;
        for (int n = 1; n < 100000; ++n) {
            term *= x / (a + n);
            sum += term;
            if (term < sum * 1e-21L) break;
        }
        ld p = front * sum;
        return lower ? p : 1 - p;
    }
    const ld tiny = 1e-300L;
    ld b = x + 1 - a, c = 1 / tiny, d = 1 / b, h = d;
    for (int i = 1; i < 100000; ++i) {
        ld an = -i * (i - a);
        b += 2;
        d = an * d + b;
        if (std::fabs(d) < tiny) d = tiny;
        c = b + an / c;
        if (std::fabs(c) < tiny) c = tiny;
        d = 1 / d;
        ld del = d * c;
        h *= del;
        if (std::fabs(del - 1) < 1e-21L) break;
    }
    ld q = front * h;
    return lower ? 1 - q : q;
}

// I_x(a, b) by the continued fraction, on the side where it converges fast
// (0 at or below x = 0, 1 at or above x = 1).
inline ld beta_ratio(ld a, ld b, ld x)
{
    if (x <= 0) return 0;
    if (x >= 1) return 1;
    if (x > (a + 1) / (a + b + 2)) return 1 - beta_ratio(b, a, 1 - x);
    ld front = std::exp(a * std::log(x) + b * std::log1p(-x) + lngamma(a + b) - lngamma(a) - lngamma(b)) / a;
    const ld tiny = 1e-300L;
    ld c = 1, d = 1 - (a + b) * x / (a + 1);
    if (std::fabs(d) < tiny) d = tiny;
    d = 1 / d;
    ld h = d;
    for (int m = 1; m < 100000; ++m) {
        ld m2 = 2 * m;
        ld aa = m * (b - m) * x / ((a + m2 - 1) * (a + m2));
        d = 1 + aa * d;
        if (std::fabs(d) < tiny) d = tiny;
        c = 1 + aa / c;
        if (std::fabs(c) < tiny) c = tiny;
        d = 1 / d;
        h *= d * c;
        aa = -(a + m) * (a + b + m) * x / ((a + m2) * (a + m2 + 1));
        d = 1 + aa * d;
        if (std::fabs(d) < tiny) d = tiny;
        c = 1 + aa / c;
        if (std::fabs(c) < tiny) c = tiny;
        d = 1 / d;
        ld del = d * c;
        h *= del;
        if (std::fabs(del - 1) < 1e-21L) break;
    }
    return front * h;
}

// Upper normal tail Q(x) = 1 - Phi(x): the all-positive series of Phi below
// 3, the continued fraction Q(x) = phi(x) / (x + 1/(x + 2/(x + ...))) above.
inline ld normal_upper(ld x)
{
    if (x < 0) return 1 - normal_upper(-x);
    ld phi = std::exp(-x * x / 2) / std::sqrt(2 * PI);
    if (x < 3) {
        ld term = x, sum = x;
        for (int n = 1; n < 1000; ++n) {
            term *= x * x / (2 * n + 1);
            sum += term;
            if (term < sum * 1e-22L) break;
        }
        return 0.5L - phi * sum;
    }
    ld f = x;  // evaluated backwards from a deep start
    for (int k = 400; k >= 1; --k) f = x + k / f;
    return phi / f;
}

inline ld normal(ld x) { return x < 0 ? normal_upper(-x) : 1 - normal_upper(x); }

// Relative error of got against want (absolute where want is 0).
inline double rel_err(double got, ld want)
{
    ld err = std::fabs(static_cast<ld>(got) - want);
    return static_cast<double>(want == 0 ? err : err / std::fabs(want));
}

// Error relative to max(1, |want|): relative for large values, absolute near
// a root, where no relative accuracy is possible.
inline double mixed_err(double got, ld want)
{
    ld err = std::fabs(static_cast<ld>(got) - want);
    return static_cast<double>(err / std::fmax(1.0L, std::fabs(want)));
}

// Relative difference with a floor of 1e-300 on |want|: an expected 0 asks
// for a result that is 0 too.
inline double reldif(ld got, ld want)
{
    return static_cast<double>(std::fabs(got - want) / std::fmax(std::fabs(want), 1e-300L));
}

}  // namespace ref
