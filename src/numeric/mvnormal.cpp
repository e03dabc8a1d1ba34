/*
 * Evaluates the log density from a Cholesky factorisation done inside V: the factor's diagonal
 * yields the log determinant, then the inverse formed in the same storage yields the quadratic
 * form. LAPACK reads by columns what is stored here by rows, so its "U" is the lower triangle in
 * both calls.
 */
#include "numeric/mvnormal.h"

#include <cmath>
#include <vector>

#include "core/missing.h"
#include "numeric/lapack_bridge.h"

extern "C" {
void dpotrf_(const char* uplo, const int* n, double* a, const int* lda, int* info, int uplo_len);
void dpotri_(const char* uplo, const int* n, double* a, const int* lda, int* info, int uplo_len);
}

int32_t mvn_error = 0;

namespace {
constexpr double HUGE_LIMIT = 8e307;

bool usable(double v) { return v >= -HUGE_LIMIT && v <= HUGE_LIMIT; }  // false for NaN and missing
}  // namespace

double dist_lnmvnormalden(int32_t n, const double* m, double* V, const double* x)
{
    if (n <= 0) return MV_SYS;
    const size_t nn = static_cast<size_t>(n);
    for (size_t i = 0; i < nn; ++i)
        if (!usable(m[i]) || !usable(x[i])) return MV_SYS;
    for (size_t i = 0; i < nn * nn; ++i)
        if (!usable(V[i])) return MV_SYS;

    const int order = n;
    int info = 0;
    {
        lapack_guard guard(true);
        dpotrf_("U", &order, V, &order, &info, 1);
        if (guard.status() != 0) {
            mvn_error = 3930;
            return MV_SYS;
        }
    }
    // A positive info means V is not positive definite; that is a property of the argument, so
    // mvn_error stays untouched.
    if (info != 0) return MV_SYS;

    // LAPACK's upper triangle (column-major) is our lower triangle: keep the
    // factor, clear the rest.
    double lndet = 0.0;
    for (size_t i = 0; i < nn; ++i) {
        for (size_t j = i + 1; j < nn; ++j) V[i * nn + j] = 0.0;
        // The determinant is the squared product of the factor's diagonal: 2 and 3 give ln 36. Sum
        // it before dpotri_ overwrites the factor.
        lndet += 2.0 * std::log(V[i * nn + i]);
    }
    {
        lapack_guard guard(true);
        dpotri_("U", &order, V, &order, &info, 1);
        if (guard.status() != 0) {
            mvn_error = 3930;
            return MV_SYS;
        }
    }
    if (info != 0) return MV_SYS;
    // dpotri_ fills one triangle only; the product below reads both.
    for (size_t i = 0; i < nn; ++i)
        for (size_t j = i + 1; j < nn; ++j) V[i * nn + j] = V[j * nn + i];

    std::vector<double> d(nn);
    for (size_t i = 0; i < nn; ++i) d[i] = x[i] - m[i];
    double q = 0.0;
    for (size_t i = 0; i < nn; ++i) {
        double row = 0.0;
        for (size_t j = 0; j < nn; ++j) row += V[i * nn + j] * d[j];
        q += d[i] * row;
    }
    const double r = -0.5 * n * std::log(2.0 * M_PI) - 0.5 * lndet - 0.5 * q;
    return std::isfinite(r) ? r : MV_SYS;
}
