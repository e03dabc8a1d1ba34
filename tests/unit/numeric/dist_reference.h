// Independent references for the distribution tests, computed in long
// double by textbook series and continued fractions.
#pragma once
#include <cmath>

// Regularised incomplete beta I_x(a, b) by the continued fraction (modified
// Lentz), on the side of x where it converges fast.
inline long double ref_ibeta(long double a, long double b, long double x)
{
    if (x <= 0) return 0;
    if (x >= 1) return 1;
    if (x > (a + 1) / (a + b + 2)) return 1 - ref_ibeta(b, a, 1 - x);
    long double front = std::exp(std::lgamma(a + b) - std::lgamma(a) - std::lgamma(b) + a * std::log(x) +
                                 b * std::log1p(-x)) /
                        a;
    const long double tiny = 1e-4000L;
    long double f = 1, c = 1, d = 0;
    for (int i = 0; i <= 100000; ++i) {
        int m = i / 2;
        long double num;
        if (i == 0)
            num = 1;
        else if (i % 2 == 0)
            num = (m * (b - m) * x) / ((a + 2 * m - 1) * (a + 2 * m));
        else
            num = -((a + m) * (a + b + m) * x) / ((a + 2 * m) * (a + 2 * m + 1));
        d = 1 + num * d;
        if (std::fabs(d) < tiny) d = tiny;
        d = 1 / d;
        c = 1 + num / c;
        if (std::fabs(c) < tiny) c = tiny;
        long double cd = c * d;
        f *= cd;
        if (std::fabs(1 - cd) < 1e-19L) break;
    }
    return front * (f - 1);
}

// Regularised lower incomplete gamma P(a, x).
inline long double ref_gammap(long double a, long double x)
{
    if (x <= 0) return 0;
    long double lf = -x + a * std::log(x) - std::lgamma(a);
    if (x < a + 1) {
        long double term = 1 / a, sum = term;
        for (int n = 1; n < 100000; ++n) {
            term *= x / (a + n);
            sum += term;
            if (term < sum * 1e-20L) break;
        }
        return std::exp(lf) * sum;
    }
    const long double tiny = 1e-4000L;
    long double b = x + 1 - a, c = 1 / tiny, d = 1 / b, h = d;
    for (int i = 1; i < 100000; ++i) {
        long double an = -i * (i - a);
        b += 2;
        d = an * d + b;
        if (std::fabs(d) < tiny) d = tiny;
        c = b + an / c;
        if (std::fabs(c) < tiny) c = tiny;
        d = 1 / d;
        long double del = d * c;
        h *= del;
        if (std::fabs(del - 1) < 1e-20L) break;
    }
    return 1 - std::exp(lf) * h;
}

inline long double ref_normal(long double z) { return 0.5L * std::erfc(-z / std::sqrt(2.0L)); }

// Relative difference, with an absolute floor for values near 0.
inline double ref_reldif(long double got, long double want)
{
    return static_cast<double>(std::fabs(got - want) / std::fmax(std::fabs(want), 1e-300L));
}
