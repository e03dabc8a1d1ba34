/*
 * The Wishart density and its inverse share one kernel, wish_density, where a flag picks the
 * matrix to invert and the weights of the two log-determinants. Both matrices are
 * Cholesky-factored in place, which yields their log-determinants, and one factor is then turned
 * into an inverse. The trace needs the other matrix unfactored, so the caller supplies a second
 * copy of it in scratch. Storage here is row by row while LAPACK counts by columns, so "U" in the
 * LAPACK calls means the lower triangle of these arrays.
 */
#include "trelm/builtins/numeric/tlb_wishart.h"

#include <cmath>

#include "core/missing.h"
#include "numeric/elementary.h"
#include "numeric/gamma.h"
#include "numeric/lapack_bridge.h"
#include "trelm/vm/tlv_value.h"
#include "trelm/vm/tlv_vmstate.h"

extern "C" {
void dpotrf_(const char* uplo, const int* n, double* a, const int* lda, int* info, int uplo_len);
void dpotri_(const char* uplo, const int* n, double* a, const int* lda, int* info, int uplo_len);
}

namespace {

constexpr double WISH_PI = 3.141592653589793;

void wish_symmetrise(int32_t n, double* a)
{
    const int64_t nn = n;
    for (int64_t i = 0; i < nn; ++i)
        for (int64_t j = i + 1; j < nn; ++j) a[i * nn + j] = a[j * nn + i];
}

// The test is negated so that a NaN, which fails every comparison, is refused along with
// infinities and values beyond MV_MAX_DOUBLE.
bool wish_in_range(int32_t n, const double* a)
{
    const int64_t count = static_cast<int64_t>(n) * n;
    for (int64_t i = 0; i < count; ++i)
        if (!(a[i] <= MV_MAX_DOUBLE && a[i] >= -MV_MAX_DOUBLE)) return false;
    return true;
}

enum class wish_outcome { ok, refused, gave_up };

// The Cholesky factor of a in place (the engine's lower triangle, which
// LAPACK reads as its upper one), the rest zeroed; ln|a| into lndet.
wish_outcome wish_factor(int32_t n, double* a, double* lndet)
{
    const int order = n;
    int info = 0;
    {
        lapack_guard guard(true);
        dpotrf_("U", &order, a, &order, &info, 1);
        if (guard.status() != 0) return wish_outcome::gave_up;
    }
    if (info != 0) return wish_outcome::refused;
    const int64_t nn = n;
    double sum = 0.0;
    for (int64_t i = 0; i < nn; ++i) {
        for (int64_t j = i + 1; j < nn; ++j) a[i * nn + j] = 0.0;
        // The determinant is the squared product of the factor's diagonal: a diagonal of 2 and 3
        // gives 2 * (ln 2 + ln 3) = ln 36.
        sum += num_log(a[i * nn + i]);
    }
    *lndet = 2.0 * sum;
    return wish_outcome::ok;
}

// The inverse from the factor, mirrored to a full symmetric matrix.
wish_outcome wish_invert(int32_t n, double* a)
{
    const int order = n;
    int info = 0;
    {
        lapack_guard guard(true);
        dpotri_("U", &order, a, &order, &info, 1);
        if (guard.status() != 0) return wish_outcome::gave_up;
    }
    if (info != 0) return wish_outcome::refused;
    // dpotri fills one triangle only, but the trace loop in wish_density reads whole rows.
    wish_symmetrise(n, a);
    return wish_outcome::ok;
}

double wish_density(int32_t n, tl_matrix* scratch, double* V, double* X, double df, bool inverse)
{
    const double p = n;
    // Negated so that a NaN df is refused too. With n = 3, df must exceed 2.
    if (!(df > p - 1.0) || df > 1e100) return MV_SYS;
    auto* other = static_cast<double*>(scratch->data);
    wish_symmetrise(n, V);
    wish_symmetrise(n, X);
    wish_symmetrise(n, other);
    if (!wish_in_range(n, V) || !wish_in_range(n, X)) return MV_SYS;

    double lndet_v = 0.0, lndet_x = 0.0;
    wish_outcome out = wish_factor(n, V, &lndet_v);
    if (out == wish_outcome::ok) out = wish_factor(n, X, &lndet_x);
    double* inv = inverse ? X : V;
    if (out == wish_outcome::ok) out = wish_invert(n, inv);
    if (out == wish_outcome::gave_up) tl_errcode = 3930;
    if (out != wish_outcome::ok) return MV_SYS;

    const int64_t nn = n;
    // Only the diagonal of the product is summed, so n * n multiplications do and no product
    // matrix is needed.
    double trace = 0.0;
    for (int64_t j = 0; j < nn; ++j)
        for (int64_t k = 0; k < nn; ++k) trace += inv[j * nn + k] * other[k * nn + j];

    const double lnmg = tl_lnmvgamma(n, df / 2.0);
    double r;
    if (!inverse)
        r = ((df - p - 1.0) / 2.0) * lndet_x - (df * p / 2.0) * num_log(2.0) - (df / 2.0) * lndet_v - lnmg -
            trace / 2.0;
    else
        r = (df / 2.0) * lndet_v - (df * p / 2.0) * num_log(2.0) - lnmg - ((df + p + 1.0) / 2.0) * lndet_x -
            trace / 2.0;
    return std::isfinite(r) ? r : MV_SYS;
}

}  // namespace

double tl_lnmvgamma(int32_t p, double a)
{
    // ln G_p(a) = ln G(a) + ((p-1)/2) ln pi + ln G_{p-1}(a - 1/2), worked
    // from the innermost term out.
    const double lnpi = num_log(WISH_PI);
    // For p = 2 and a = 3 this starts with ln G(2.5); the single pass at q = 2 adds ln G(3) and
    // half of ln pi.
    double r = num_lngamma(a - 0.5 * (p - 1));
    for (int32_t q = 2; q <= p; ++q) r = num_lngamma(a - 0.5 * (p - q)) + ((q - 1) * 0.5) * lnpi + r;
    return r;
}

double tl_lnwishartden_core(int32_t n, tl_matrix* scratch, double* V, double* X, double df)
{
    return wish_density(n, scratch, V, X, df, false);
}

double tl_lniwishartden_core(int32_t n, tl_matrix* scratch, double* V, double* X, double df)
{
    return wish_density(n, scratch, V, X, df, true);
}
