#include "numeric/wishart.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "core/events.h"
#include "core/missing.h"
#include "numeric/lapack_bridge.h"
#include "numeric/variates.h"

extern "C" {
void dpotrf_(const char* uplo, const int* n, double* a, const int* lda, int* info, int uplo_len);
void dpotri_(const char* uplo, const int* n, double* a, const int* lda, int* info, int uplo_len);
}

int32_t wishart_error = 0;

namespace {

constexpr double WISHART_MIN = -1.7976931348623157e308;
constexpr int WISHART_CHUNK = 1000000;

bool usable(const double* V, size_t nn)
{
    for (size_t i = 0; i < nn; ++i)
        if (!(V[i] >= WISHART_MIN && V[i] < MV_SYS)) return false;  // maxdouble lies just below .
    return true;
}

// One LAPACK call under the guard: 0, 1 for a non-zero info, -1 when LAPACK
// gave up (the error is recorded).
int lapack_call(void (*fn)(const char*, const int*, double*, const int*, int*, int), const char* uplo, int n,
                double* a)
{
    int info = 0;
    lapack_guard guard(true);
    fn(uplo, &n, a, &n, &info, 1);
    if (guard.status() != 0) {
        wishart_error = 3930;
        return -1;
    }
    return info != 0 ? 1 : 0;
}

// The lower Cholesky factor of a symmetric matrix, in place (column-major;
// the upper triangle cleared). 0 on success.
int lower_factor(int n, double* a)
{
    if (lapack_call(dpotrf_, "L", n, a) != 0) return -1;
    for (int j = 1; j < n; ++j)
        for (int i = 0; i < j; ++i) a[i + static_cast<size_t>(j) * n] = 0.0;
    return 0;
}

// M = L A for lower-triangular L and Bartlett's A, drawn column by column:
// the diagonal from a chi-squared built of df - j squared normals, then the
// normals below it, in that order.
int bartlett_product(int df, int n, const double* L, std::vector<double>& M)
{
    const size_t nn = static_cast<size_t>(n) * n;
    std::vector<double> A, scratch;
    try {
        A.assign(nn, 0.0);
        M.assign(nn, 0.0);
        scratch.resize(static_cast<size_t>(std::min(df, WISHART_CHUNK)));
    } catch (const std::bad_alloc&) {
        wishart_error = 3900;
        return -1;
    }
    for (int j = 0; j < n; ++j) {
        double ss = 0.0;
        for (int left = df - j; left > 0;) {
            const int k = std::min(left, WISHART_CHUNK);
            // A large df draws millions of normals: a Break stops the fill,
            // looked for before every 500th draw of a chunk (the 500th, the
            // 1000th, ...). Between two looks the draws are one block.
            for (int i = 0; i < k;) {
                const bool look = i % 500 == 499;
                if (look) {
                    util_poll_tick();
                    if (break_flag) {
                        wishart_error = 1;
                        return -1;
                    }
                }
                const int end = std::min(k, look ? i + 500 : i - i % 500 + 499);
                rng_normal_fill(0, 0.0, 1.0, scratch.data() + i, end - i);
                i = end;
            }
            for (int i = 0; i < k; ++i) ss += scratch[i] * scratch[i];
            left -= k;
        }
        A[j + static_cast<size_t>(j) * n] = std::sqrt(ss);
        for (int i = j + 1; i < n; ++i) A[i + static_cast<size_t>(j) * n] = rng_normal(0, 0.0, 1.0);
    }
    for (int j = 0; j < n; ++j)
        for (int i = j; i < n; ++i) {
            double s = 0.0;
            for (int k = j; k <= i; ++k) s += L[i + static_cast<size_t>(k) * n] * A[k + static_cast<size_t>(j) * n];
            M[i + static_cast<size_t>(j) * n] = s;
        }
    return 0;
}

void mirror_lower(int n, double* a)
{
    for (int j = 0; j < n; ++j)
        for (int i = j + 1; i < n; ++i) a[j + static_cast<size_t>(i) * n] = a[i + static_cast<size_t>(j) * n];
}

}  // namespace

static int wishart_draw(int df, int n, double* V, double* out)
{
    const size_t nn = static_cast<size_t>(n) * n;
    if (n <= 0 || df < n || !usable(V, nn)) return -1;
    // V is symmetric, so its row-major and column-major layouts agree.
    if (lower_factor(n, V) != 0) return -1;
    std::vector<double> M;
    if (bartlett_product(df, n, V, M) != 0) return -1;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j <= i; ++j) {
            double s = 0.0;
            for (int k = 0; k <= j; ++k) s += M[i + static_cast<size_t>(k) * n] * M[j + static_cast<size_t>(k) * n];
            out[i * static_cast<size_t>(n) + j] = s;
            out[j * static_cast<size_t>(n) + i] = s;
        }
    return 0;
}

static int iwishart_draw(int df, int n, double* V, double* out)
{
    const size_t nn = static_cast<size_t>(n) * n;
    if (n <= 0 || df < n || !usable(V, nn)) return -1;
    if (lapack_call(dpotrf_, "L", n, V) != 0) return -1;
    if (lapack_call(dpotri_, "L", n, V) != 0) return -1;
    mirror_lower(n, V);
    if (lower_factor(n, V) != 0) return -1;
    std::vector<double> M;
    if (bartlett_product(df, n, V, M) != 0) return -1;
    // M' is the upper factor of W = M M'; dpotri on it gives W inverse.
    std::vector<double> U(nn, 0.0);
    for (int j = 0; j < n; ++j)
        for (int i = 0; i <= j; ++i) U[i + static_cast<size_t>(j) * n] = M[j + static_cast<size_t>(i) * n];
    if (lapack_call(dpotri_, "U", n, U.data()) != 0) return -1;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i <= j; ++i) {
            const double v = U[i + static_cast<size_t>(j) * n];
            out[i * static_cast<size_t>(n) + j] = v;
            out[j * static_cast<size_t>(n) + i] = v;
        }
    return 0;
}

int rng_wishart_draw(int df, int n, double* V, double* out)
{
    const int rc = wishart_draw(df, n, V, out);
    if (rc != 0 && n > 0) std::fill(out, out + static_cast<size_t>(n) * n, MV_SYS);
    return rc;
}

int rng_iwishart_draw(int df, int n, double* V, double* out)
{
    const int rc = iwishart_draw(df, n, V, out);
    if (rc != 0 && n > 0) std::fill(out, out + static_cast<size_t>(n) * n, MV_SYS);
    return rc;
}
