// The Householder tridiagonal reduction with the orthogonal matrix formed:
// num_tridiag_reduce at n = 500 (row stride 500, as matsize sets it)
// beside LAPACK's blocked dsytrd followed by dorgtr on the same symmetric
// matrix, in the same run. The LAPACK rows run on the linked BLAS with its
// own thread count (OPENBLAS_NUM_THREADS=1 gives the one-thread figure the
// reduction, which runs on one thread, is set against). Read the ratio; the
// aim is 3x or better.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "core/mem_alloc.h"
#include "numeric/lapack_bridge.h"
#include "numeric/tridiag.h"

extern "C" {
void dsytrd_(const char* uplo, const la_int* n, double* a, const la_int* lda, double* d, double* e, double* tau,
             double* work, const la_int* lwork, la_int* info, int uplo_len);
void dorgtr_(const char* uplo, const la_int* n, double* a, const la_int* lda, const double* tau, double* work,
             const la_int* lwork, la_int* info, int uplo_len);
}

namespace {

// A full symmetric matrix with entries spread over (0, 1) without
// structure (the logistic map), plus a diagonal shift.
std::vector<double> tri_symmetric(int n)
{
    std::vector<double> a(static_cast<size_t>(n) * n);
    for (int r = 0; r < n; ++r)
        for (int c = 0; c <= r; ++c) {
            double v = (r * n + c + 1.0) / (n * n + 1.0);
            for (int k = 0; k < 10; ++k) v = 4 * v * (1 - v);
            a[static_cast<size_t>(r) * n + c] = a[static_cast<size_t>(c) * n + r] = v + (r == c ? n : 0);
        }
    return a;
}

void BM_num_tridiag_reduce(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const int32_t saved = matsize;
    matsize = n;
    const std::vector<double> src = tri_symmetric(n);
    std::vector<double> z(src.size()), d(static_cast<size_t>(n)), e(static_cast<size_t>(n));
    for (auto _ : state) {
        state.PauseTiming();
        z = src;
        state.ResumeTiming();
        num_tridiag_reduce(n, z.data(), d.data(), e.data(), z.data());
        benchmark::DoNotOptimize(z.data());
    }
    matsize = saved;
}
BENCHMARK(BM_num_tridiag_reduce)->Arg(500)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_lapack_dsytrd_dorgtr(benchmark::State& state)
{
    const la_int n = static_cast<la_int>(state.range(0));
    const std::vector<double> src = tri_symmetric(n);
    std::vector<double> a(src.size()), d(static_cast<size_t>(n)), e(static_cast<size_t>(n)), tau(static_cast<size_t>(n));
    la_int info = 0, query = -1;
    double w1 = 0, w2 = 0;
    a = src;
    dsytrd_("L", &n, a.data(), &n, d.data(), e.data(), tau.data(), &w1, &query, &info, 1);
    dorgtr_("L", &n, a.data(), &n, tau.data(), &w2, &query, &info, 1);
    la_int lwork = static_cast<la_int>(std::fmax(w1, w2));
    std::vector<double> work(static_cast<size_t>(lwork));
    for (auto _ : state) {
        state.PauseTiming();
        a = src;
        state.ResumeTiming();
        dsytrd_("L", &n, a.data(), &n, d.data(), e.data(), tau.data(), work.data(), &lwork, &info, 1);
        dorgtr_("L", &n, a.data(), &n, tau.data(), work.data(), &lwork, &info, 1);
        benchmark::DoNotOptimize(a.data());
    }
    if (info != 0) state.SkipWithError("INFO is not 0");
}
BENCHMARK(BM_lapack_dsytrd_dorgtr)->Arg(500)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
