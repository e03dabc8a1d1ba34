#include "numeric/tridiag.h"

#include <cmath>

#include "core/events.h"
#include "core/mem_alloc.h"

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

// ---- Householder tridiagonalisation --------------------------------------------------

namespace {

// One poll check: counts a unit and polls at the limit; the break flag is
// tested after every count, or (test_only_on_poll) only when the poll ran.
inline bool tri_check(int32_t limit, bool test_only_on_poll = false)
{
    bool polled = false;
    if (++poll_counter >= limit) {
        util_poll_events();
        polled = true;
    }
    if (test_only_on_poll && !polled) return false;
    return break_flag != 0;
}

}  // namespace

int32_t num_tridiag_reduce(int32_t n, const double* a, double* d, double* e, double* z)
{
    const int64_t ms = matsize;
    auto Z = [&](int64_t r, int64_t c) -> double& { return z[r * ms + c]; };
    const int32_t lower = poll_every_fast, higher = poll_every_slow;
    for (int32_t i = 0; i < n; ++i) {
        for (int32_t j = i; j < n; ++j) Z(j, i) = a[j * ms + i];
        d[i] = a[(n - 1) * ms + i];
        if (tri_check(higher)) return break_flag;
    }
    if (n == 1) {
        d[0] = Z(0, 0);
        Z(0, 0) = 1;
        e[0] = 0;
        return 0;
    }
    for (int32_t i = n - 1; i >= 1; --i) {
        if (tri_check(lower)) return break_flag;
        const int32_t l = i - 1;
        double h = 0, scale = 0;
        if (l >= 1)
            for (int32_t k = 0; k <= l; ++k) scale += std::fabs(d[k]);
        if (scale == 0) {
            e[i] = d[l];
            for (int32_t j = 0; j <= l; ++j) {
                d[j] = Z(l, j);
                Z(i, j) = 0;
                Z(j, i) = 0;
            }
        } else {
            for (int32_t k = 0; k <= l; ++k) {
                d[k] /= scale;
                h += d[k] * d[k];
            }
            double f = d[l];
            const double g0 = std::copysign(std::sqrt(h), f);
            // sign(x, f): |x| for f >= 0, negative zero and NaN included.
            const double g = -((f < 0) ? -std::fabs(g0) : std::fabs(g0));
            e[i] = scale * g;
            h -= f * g;
            d[l] = f - g;
            for (int32_t j = 0; j <= l; ++j) e[j] = 0;
            for (int32_t j = 0; j <= l; ++j) {
                f = d[j];
                Z(j, i) = f;
                double gg = e[j] + Z(j, j) * f;
                for (int32_t k = j + 1; k <= l; ++k) {
                    gg += Z(k, j) * d[k];
                    e[k] += Z(k, j) * f;
                }
                e[j] = gg;
                if (tri_check(higher)) return break_flag;
            }
            f = 0;
            for (int32_t j = 0; j <= l; ++j) {
                e[j] /= h;
                f += e[j] * d[j];
            }
            const double hh = f / (h + h);
            for (int32_t j = 0; j <= l; ++j) e[j] -= hh * d[j];
            for (int32_t j = 0; j <= l; ++j) {
                f = d[j];
                const double gg = e[j];
                for (int32_t k = j; k <= l; ++k) Z(k, j) -= (f * e[k] + gg * d[k]);
                d[j] = Z(l, j);
                Z(i, j) = 0;
                if (tri_check(higher)) return break_flag;
            }
        }
        d[i] = h;
    }
    for (int32_t i = 1; i < n; ++i) {
        if (tri_check(lower)) return break_flag;
        const int32_t l = i - 1;
        Z(n - 1, l) = Z(l, l);
        Z(l, l) = 1;
        const double h = d[i];
        if (h != 0) {
            for (int32_t k = 0; k <= l; ++k) d[k] = Z(k, i) / h;
            for (int32_t j = 0; j <= l; ++j) {
                double g = 0;
                for (int32_t k = 0; k <= l; ++k) g += Z(k, i) * Z(k, j);
                for (int32_t k = 0; k <= l; ++k) Z(k, j) -= g * d[k];
                if (tri_check(higher, true)) return break_flag;
            }
        }
        for (int32_t k = 0; k <= l; ++k) Z(k, i) = 0;
    }
    for (int32_t k = 0; k < n; ++k) {
        d[k] = Z(n - 1, k);
        Z(n - 1, k) = 0;
    }
    Z(n - 1, n - 1) = 1;
    e[0] = 0;
    tri_check(lower);
    return break_flag;
}
