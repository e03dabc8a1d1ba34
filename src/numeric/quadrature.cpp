/*
 * Builds each rule in a single array of 2n doubles owned by the returned pointer, with x and w
 * pointing at its two halves. Hermite and Legendre solve for half of the roots and mirror them,
 * while Laguerre has no symmetry and solves for all. Hermite and Laguerre guesses extrapolate from
 * roots already stored, so their loops must run in order. A refused n, a failed allocation or an
 * unsettled node gives null, never a partial table.
 */
#include "numeric/quadrature.h"

#include <cmath>
#include <new>

#include "numeric/elementary.h"
#include "numeric/gamma.h"

// Both tables find each node by Newton's method on the three-term
// recurrence of the orthogonal polynomials, starting from the usual
// asymptotic guesses; the weights follow from the derivative at the node.

namespace {

constexpr double QD_EPS = 3e-14;
constexpr int QD_MAXIT = 100;

}  // namespace

std::unique_ptr<double[]> quad_hermite_nodes(int n)
{
    if (n <= 0) return nullptr;
    std::unique_ptr<double[]> t(new (std::nothrow) double[2 * static_cast<size_t>(n)]);
    if (!t) return nullptr;
    double* x = t.get();
    double* w = t.get() + n;
    const double pim4 = 0.7511255444649425;  // pi^(-1/4)
    // Counts the middle root of an odd rule too: n = 5 solves for 3.
    int m = (n + 1) / 2;
    double z = 0.0;
    for (int i = 0; i < m; ++i) {
        // Roots come largest first, and z still holds the previous one. The general guess 2z - x[i
        // - 2] repeats the last gap.
        if (i == 0)
            z = num_sqrt(2.0 * n + 1.0) - 1.85575 * num_pow(2.0 * n + 1.0, -0.16667);
        else if (i == 1)
            z -= 1.14 * num_pow(static_cast<double>(n), 0.426) / z;
        else if (i == 2)
            z = 1.86 * z - 0.86 * x[0];
        else if (i == 3)
            z = 1.91 * z - 0.91 * x[1];
        else
            z = 2.0 * z - x[i - 2];
        double pp = 0.0;
        int it = 0;
        for (; it < QD_MAXIT; ++it) {
            // Orthonormal Hermite polynomials, so that nothing overflows.
            double p1 = pim4, p2 = 0.0;
            for (int j = 0; j < n; ++j) {
                double p3 = p2;
                p2 = p1;
                p1 = z * num_sqrt(2.0 / (j + 1)) * p2 - num_sqrt(static_cast<double>(j) / (j + 1)) * p3;
            }
            // p2 now holds degree n - 1, and sqrt(2n) times it is the derivative of degree n.
            pp = num_sqrt(2.0 * n) * p2;
            double z1 = z;
            z = z1 - p1 / pp;
            if (std::fabs(z - z1) <= QD_EPS) break;
        }
        // The break skips the increment, so it reaches QD_MAXIT only when no step was small
        // enough.
        if (it == QD_MAXIT) return nullptr;
        x[i] = z;
        x[n - 1 - i] = -z;
        // For n = 1, pp^2 = 2/sqrt(pi), so the weight is sqrt(pi), the full integral of exp(-v^2).
        w[i] = w[n - 1 - i] = 2.0 / (pp * pp);
    }
    // Newton may leave a rounding residue at the middle root, which is 0 by symmetry.
    if (n % 2 == 1) x[m - 1] = 0.0;
    return t;
}

std::unique_ptr<double[]> quad_laguerre_nodes(int n, double alpha)
{
    // At alpha <= -1 the weight function has no finite integral near 0.
    if (n <= 1 || !(alpha > -1.0) || !std::isfinite(alpha)) return nullptr;
    std::unique_ptr<double[]> t(new (std::nothrow) double[2 * static_cast<size_t>(n)]);
    if (!t) return nullptr;
    double* x = t.get();
    double* w = t.get() + n;
    const double lnorm = num_lngamma(alpha + n) - num_lngamma(static_cast<double>(n));
    double z = 0.0;
    for (int i = 0; i < n; ++i) {
        if (i == 0) {
            z = (1.0 + alpha) * (3.0 + 0.92 * alpha) / (1.0 + 2.4 * n + 1.8 * alpha);
        } else if (i == 1) {
            z += (15.0 + 6.25 * alpha) / (1.0 + 0.9 * alpha + 2.5 * n);
        } else {
            // i is at least 2 here, so ai is never 0 as a divisor.
            double ai = i - 1;
            z += ((1.0 + 2.55 * ai) / (1.9 * ai) + 1.26 * ai * alpha / (1.0 + 3.5 * ai)) * (z - x[i - 2]) /
                 (1.0 + 0.3 * alpha);
        }
        double pp = 0.0, p2 = 0.0;
        int it = 0;
        for (; it < QD_MAXIT; ++it) {
            double p1 = 1.0;
            p2 = 0.0;
            for (int j = 0; j < n; ++j) {
                double p3 = p2;
                p2 = p1;
                p1 = ((2 * j + 1 + alpha - z) * p2 - (j + alpha) * p3) / (j + 1);
            }
            pp = (n * p1 - (n + alpha) * p2) / z;
            double z1 = z;
            z = z1 - p1 / pp;
            // An infinite z would pass the tolerance test below, both sides being infinite.
            if (!std::isfinite(z)) return nullptr;
            // Relative for large nodes: above 512 doubles lie 1.1e-13 apart, wider than QD_EPS.
            if (std::fabs(z - z1) <= QD_EPS * std::fmax(1.0, std::fabs(z))) break;
        }
        if (it == QD_MAXIT) return nullptr;
        x[i] = z;
        // In logarithms: for large alpha the factor alone nears the largest double.
        w[i] = num_exp(lnorm - num_log(std::fabs(pp * n * p2)));
    }
    return t;
}

std::unique_ptr<double[]> num_gauss_legendre(int n)
{
    if (n <= 1) return nullptr;
    std::unique_ptr<double[]> t(new (std::nothrow) double[2 * static_cast<size_t>(n)]);
    if (!t) return nullptr;
    double* x = t.get();
    double* w = t.get() + n;
    const double pi = 3.141592653589793;
    int m = (n + 1) / 2;
    for (int i = 0; i < m; ++i) {
        // Tricomi's guess for the i-th largest root.
        double z = std::cos(pi * (i + 0.75) / (n + 0.5));
        double pp = 0.0;
        int it = 0;
        for (; it < QD_MAXIT; ++it) {
            double p1 = 1.0, p2 = 0.0;
            for (int j = 0; j < n; ++j) {
                double p3 = p2;
                p2 = p1;
                p1 = ((2 * j + 1) * z * p2 - j * p3) / (j + 1);
            }
            // The derivative from degrees n and n - 1; the roots lie strictly inside (-1, 1), so
            // the divisor is not 0 there.
            pp = n * (z * p1 - p2) / (z * z - 1.0);
            double z1 = z;
            z = z1 - p1 / pp;
            if (std::fabs(z - z1) <= QD_EPS) break;
        }
        if (it == QD_MAXIT) return nullptr;
        // z is the positive root, largest first, so storing -z in front makes the table ascend.
        x[i] = -z;
        x[n - 1 - i] = z;
        // For n = 2, z^2 = 1/3 and pp^2 = 3, so both weights are 1 and add up to the interval's
        // length.
        w[i] = w[n - 1 - i] = 2.0 / ((1.0 - z * z) * pp * pp);
    }
    if (n % 2 == 1) x[m - 1] = 0.0;
    return t;
}
