#include "numeric/tridiag.h"

#include <cmath>

double stat_pythag(double a, double b)
{
    // Moler and Morrison's iteration: cubically convergent, and it never
    // squares a or b, so neither overflow nor underflow can occur.
    double p = std::fmax(std::fabs(a), std::fabs(b));
    if (p == 0) return 0;
    double r = std::fmin(std::fabs(a), std::fabs(b)) / p;
    r *= r;
    while (4 + r != 4) {
        const double s = r / (4 + r);
        const double u = 1 + 2 * s;
        p *= u;
        r *= (s / u) * (s / u);
    }
    return p;
}

int32_t stat_tql_eigen(int32_t n, double* d, double* e, double* z, int32_t ld)
{
    if (n <= 1) return 0;
    auto Z = [z, ld](int32_t i, int32_t j) -> double& { return z[static_cast<int64_t>(i) * ld + j]; };
    for (int32_t i = 1; i < n; ++i) e[i - 1] = e[i];
    e[n - 1] = 0;
    double f = 0, tst = 0;
    for (int32_t l = 0; l < n; ++l) {
        int32_t iter = 0;
        tst = std::fmax(tst, std::fabs(d[l]) + std::fabs(e[l]));
        int32_t m = l;
        // e[n-1] is 0, so the search always stops.
        while (m < n - 1 && tst + std::fabs(e[m]) != tst) ++m;
        if (m > l) {
            do {
                if (++iter > 30) return 1;
                const double g = d[l];
                double p = (d[l + 1] - g) / (2 * e[l]);
                double r = stat_pythag(p, 1);
                const double pr = p + (p >= 0 ? r : -r);
                d[l] = e[l] / pr;
                d[l + 1] = e[l] * pr;
                const double dl1 = d[l + 1];
                const double h = g - d[l];
                for (int32_t i = l + 2; i < n; ++i) d[i] -= h;
                f += h;
                // The QL sweep.
                p = d[m];
                double c = 1, c2 = 1, c3 = 1, s = 0, s2 = 0;
                const double el1 = e[l + 1];
                for (int32_t i = m - 1; i >= l; --i) {
                    c3 = c2;
                    c2 = c;
                    s2 = s;
                    const double gi = c * e[i];
                    const double hi = c * p;
                    r = stat_pythag(p, e[i]);
                    e[i + 1] = s * r;
                    s = e[i] / r;
                    c = p / r;
                    p = c * d[i] - s * gi;
                    d[i + 1] = hi + s * (c * gi + s * d[i]);
                    for (int32_t k = 0; k < n; ++k) {
                        const double t = Z(k, i + 1);
                        Z(k, i + 1) = s * Z(k, i) + c * t;
                        Z(k, i) = c * Z(k, i) - s * t;
                    }
                }
                p = -s * s2 * c3 * el1 * e[l] / dl1;
                e[l] = s * p;
                d[l] = c * p;
            } while (tst + std::fabs(e[l]) > tst);
        }
        d[l] += f;
        e[l] = 0;
    }
    // Descending order, by selection of the largest remaining.
    for (int32_t i = 0; i < n - 1; ++i) {
        int32_t k = i;
        for (int32_t j = i + 1; j < n; ++j)
            if (d[j] > d[k]) k = j;
        if (k != i) {
            const double t = d[k];
            d[k] = d[i];
            d[i] = t;
            for (int32_t r = 0; r < n; ++r) {
                const double u = Z(r, i);
                Z(r, i) = Z(r, k);
                Z(r, k) = u;
            }
        }
    }
    for (int32_t j = 0; j < n; ++j) {
        double sum = 0;
        for (int32_t r = 0; r < n; ++r) sum += Z(r, j);
        if (sum < 0)
            for (int32_t r = 0; r < n; ++r) Z(r, j) = -Z(r, j);
    }
    return 0;
}
