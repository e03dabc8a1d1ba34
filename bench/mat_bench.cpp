// The classic-matrix kernels against numpy on one BLAS thread, measured in
// the same run: the product (A B) against numpy's matmul, the LU inverse
// against numpy's solve(A, I), and the sweep inverse of a positive definite
// matrix against numpy's inv. Sizes: 100 (the largest matrix the matrix
// command takes) and 2,000 (the kernels alone, row stride 2,000). The
// numpy figures come from Debian's python3 (/usr/bin/python3) started once per benchmark, timing the
// same operation on matrices of the same size; read the ratio of the two
// times. Without python3 and numpy the numpy benchmarks skip themselves.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/mem_alloc.h"
#include "matrix/mat/mat_ops.h"
#include "matrix/mat/mat_sweep.h"

namespace {

std::vector<double> random_matrix(int64_t n, uint64_t seed)
{
    std::vector<double> a(static_cast<size_t>(n * n));
    uint64_t x = seed;
    for (double& v : a) {
        x = x * 6364136223846793005ULL + 1442695040888963407ULL;
        v = static_cast<double>(x >> 11) / 9007199254740992.0 * 2.0 - 1.0;
    }
    return a;
}

// Repetitions per timed iteration, so that the 100 x 100 figures are not
// lost in the timer's noise.
int64_t reps_for(int64_t n) { return n <= 100 ? 1000 : 1; }

void BM_mat_product(benchmark::State& state)
{
    const int64_t n = state.range(0), reps = reps_for(n);
    const std::vector<double> a = random_matrix(n, 1), b = random_matrix(n, 2);
    std::vector<double> c(static_cast<size_t>(n * n));
    for (auto _ : state)
        for (int64_t r = 0; r < reps; ++r) {
            mat_product_kernel(c.data(), n, a.data(), n, b.data(), n, static_cast<int32_t>(n), static_cast<int32_t>(n),
                               static_cast<int32_t>(n));
            benchmark::DoNotOptimize(c.data());
        }
    state.counters["per_op"] = benchmark::Counter(static_cast<double>(reps),
                                                     benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}

void BM_mat_lu_inverse(benchmark::State& state)
{
    const int64_t n = state.range(0), reps = reps_for(n);
    const std::vector<double> a0 = random_matrix(n, 3);
    std::vector<double> a(a0.size()), inv(a0.size());
    for (auto _ : state)
        for (int64_t r = 0; r < reps; ++r) {
            a = a0;
            if (mat_lu_inverse_kernel(static_cast<int32_t>(n), a.data(), n, inv.data(), n) != 0)
                state.SkipWithError("singular");
            benchmark::DoNotOptimize(inv.data());
        }
    state.counters["per_op"] = benchmark::Counter(static_cast<double>(reps),
                                                     benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}

// S = A'A + n I, positive definite, in a work array of stride n.
std::vector<double> spd_matrix(int64_t n)
{
    const std::vector<double> a = random_matrix(n, 4);
    std::vector<double> s(a.size());
    mat_product_kernel(s.data(), n, a.data(), n, a.data(), n, static_cast<int32_t>(n), static_cast<int32_t>(n),
                       static_cast<int32_t>(n));
    for (int64_t i = 0; i < n; ++i) s[i * n + i] += static_cast<double>(n);
    return s;
}

void BM_mat_sweep_inverse(benchmark::State& state)
{
    const int64_t n = state.range(0), reps = reps_for(n);
    const int32_t saved = matsize;
    matsize = static_cast<int32_t>(n);  // the sweep's row stride
    const std::vector<double> s0 = spd_matrix(n);
    std::vector<double> s(s0.size());
    for (auto _ : state)
        for (int64_t r = 0; r < reps; ++r) {
            s = s0;
            mat_sweep_inv(s.data(), 0, static_cast<int32_t>(n - 1), -1);
            benchmark::DoNotOptimize(s.data());
        }
    matsize = saved;
    state.counters["per_op"] = benchmark::Counter(static_cast<double>(reps),
                                                     benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}

// numpy's time for one operation, in seconds, or a negative number when
// python3 or numpy is not there. OPENBLAS_CORETYPE and OPENBLAS_L2_SIZE are
// cleared for this command alone: they slow a current numpy down.
double numpy_seconds(const char* op, int64_t n, int64_t reps)
{
    static const char* const script =
        "import sys, time\n"
        "import numpy as np\n"
        "n, op, reps = int(sys.argv[1]), sys.argv[2], int(sys.argv[3])\n"
        "g = np.random.default_rng(1)\n"
        "A = g.uniform(-1, 1, (n, n)); B = g.uniform(-1, 1, (n, n)); I = np.eye(n)\n"
        "S = A.T @ A + n * I\n"
        "f = {'matmul': lambda: A @ B, 'solve': lambda: np.linalg.solve(A, I), 'inv': lambda: np.linalg.inv(S)}[op]\n"
        "f()\n"
        "t = time.perf_counter()\n"
        "for _ in range(reps): f()\n"
        "print((time.perf_counter() - t) / reps)\n";
    std::string cmd =
        "env -u OPENBLAS_CORETYPE -u OPENBLAS_L2_SIZE OPENBLAS_NUM_THREADS=1 OMP_NUM_THREADS=1 /usr/bin/python3 -c \"";
    cmd += script;
    cmd += "\" " + std::to_string(n) + " " + op + " " + std::to_string(reps) + " 2>/dev/null";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return -1;
    double secs = -1;
    if (std::fscanf(p, "%lf", &secs) != 1) secs = -1;
    pclose(p);
    return secs;
}

void numpy_bench(benchmark::State& state, const char* op)
{
    const int64_t n = state.range(0), reps = reps_for(n);
    for (auto _ : state) {
        const double secs = numpy_seconds(op, n, reps);
        if (secs < 0) {
            state.SkipWithError("python3 with numpy is not installed");
            break;
        }
        state.SetIterationTime(secs * static_cast<double>(reps));
    }
    state.counters["per_op"] = benchmark::Counter(static_cast<double>(reps),
                                                     benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}

void BM_numpy_matmul(benchmark::State& state) { numpy_bench(state, "matmul"); }
void BM_numpy_solve(benchmark::State& state) { numpy_bench(state, "solve"); }
void BM_numpy_inv(benchmark::State& state) { numpy_bench(state, "inv"); }

}  // namespace

BENCHMARK(BM_mat_product)->Arg(100)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_numpy_matmul)->Arg(100)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_mat_lu_inverse)->Arg(100)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_numpy_solve)->Arg(100)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_mat_sweep_inverse)->Arg(100)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_numpy_inv)->Arg(100)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_mat_product)->Arg(2000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_numpy_matmul)->Arg(2000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_mat_lu_inverse)->Arg(2000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_numpy_solve)->Arg(2000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
