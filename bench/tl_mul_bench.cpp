// C = A*A for a 1000 x 1000 real matrix A held by a variable, typed as a
// trelm statement (compiled, then run on the virtual machine), next to a
// plain C++ triple loop in the same row order (row k of A scaled by
// A[i,k] added into row i of C) and numpy's A @ A in the system Python 3,
// all in the same run. The figure to read is "s_per_product" and the
// ratios between the three; numpy is skipped when it cannot be imported.
//
// numpy runs its matrix product through OpenBLAS with every core. The
// environment of this machine may pin OpenBLAS to an older kernel
// (OPENBLAS_CORETYPE, OPENBLAS_L2_SIZE) for the sake of other programs;
// they are unset for the numpy command alone, whose label names the kernel
// and thread count it ran with.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench_engine.h"
#include "trelm/cmd/trelm_cmd.h"
#include "trelm/vm/tlv_value.h"
#include "trelm/trelm_install.h"

namespace {

constexpr int32_t N = 1000;

// The same matrix in all three: element (i, j) is ((i * 7 + j * 13) % 17) - 8
// over 10, so products are exact and the sums can be compared.
inline double elem(int32_t i, int32_t j) { return double((i * 7 + j * 13) % 17 - 8) / 10.0; }

void per_product(benchmark::State& state)
{
    state.counters["s_per_product"] =
        benchmark::Counter(1.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_tl_mul_1000(benchmark::State& state)
{
    bench::engine_start();
    static bool installed = false;
    if (!installed) {
        trelm_install();
        bench::add_commands("src/trelm/cmd", trelm_cmd_rows());
        installed = true;
    }
    tl_drop_external("A");
    tl_matrix* a = tl_new_external("A", TL_REAL, N, N);
    bench::must(a != nullptr, "making A");
    auto* x = static_cast<double*>(a->data);
    for (int32_t i = 0; i < N; ++i)
        for (int32_t j = 0; j < N; ++j) x[int64_t(i) * N + j] = elem(i, j);
    double check = 0;
    for (int32_t k = 0; k < N; ++k) check += elem(3, k) * elem(k, 5);
    for (auto _ : state) {
        bench::must(bench::run("trelm: C = A*A") == 0, "C = A*A");
        state.PauseTiming();
        tl_matrix* c = tl_find_external("C");
        bench::must(c && c->u1 == N && c->u2 == N, "the shape of C");
        double got = static_cast<double*>(c->data)[3 * N + 5];
        if (got - check > 1e-9 || check - got > 1e-9) state.SkipWithError("the product is wrong");
        state.ResumeTiming();
    }
    tl_drop_external("A");
    tl_drop_external("C");
    per_product(state);
}
BENCHMARK(BM_tl_mul_1000)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_tl_mul_1000_cpp(benchmark::State& state)
{
    std::vector<double> a(size_t(N) * N);
    for (int32_t i = 0; i < N; ++i)
        for (int32_t j = 0; j < N; ++j) a[size_t(i) * N + j] = elem(i, j);
    for (auto _ : state) {
        std::unique_ptr<double[]> c(new double[size_t(N) * N]());
        for (int32_t i = 0; i < N; ++i) {
            double* ci = c.get() + size_t(i) * N;
            for (int32_t k = 0; k < N; ++k) {
                const double f = a[size_t(i) * N + k];
                const double* bk = a.data() + size_t(k) * N;
                for (int32_t j = 0; j < N; ++j) ci[j] += f * bk[j];
            }
        }
        benchmark::DoNotOptimize(c.get());
        benchmark::ClobberMemory();
    }
    per_product(state);
}
BENCHMARK(BM_tl_mul_1000_cpp)->UseRealTime()->Unit(benchmark::kMillisecond);

// numpy times its own products; seconds, negative when it is not there.
// Argument 0: OpenBLAS with every core; 1: one thread, as Orvel runs.
void BM_tl_mul_1000_numpy(benchmark::State& state)
{
    const std::string cmd = std::string("env -u OPENBLAS_CORETYPE -u OPENBLAS_L2_SIZE ") +
        (state.range(0) == 1 ? "OPENBLAS_NUM_THREADS=1 " : "") +
        "/usr/bin/python3 -c '\n"
        "import time\n"
        "import numpy as np\n"
        "i = np.arange(1000).reshape(-1, 1)\n"
        "j = np.arange(1000).reshape(1, -1)\n"
        "a = ((i * 7 + j * 13) % 17 - 8) / 10.0\n"
        "c = a @ a\n"
        "best = []\n"
        "for _ in range(10):\n"
        "    t = time.perf_counter()\n"
        "    c = a @ a\n"
        "    best.append(time.perf_counter() - t)\n"
        "print(sum(best) / len(best))\n"
        "try:\n"
        "    import ctypes\n"
        "    blas = ctypes.CDLL(\"libblas.so.3\")\n"
        "    blas.openblas_get_corename.restype = ctypes.c_char_p\n"
        "    print(\"OpenBLAS %s, %d threads\" % (blas.openblas_get_corename().decode(), blas.openblas_get_num_threads()))\n"
        "except Exception:\n"
        "    print(\"BLAS kernel unknown\")' 2>/dev/null";
    double s = -1;
    for (auto _ : state) {
        FILE* p = popen(cmd.c_str(), "r");
        char buf[200] = "";
        char kernel[200] = "";
        bool got = p && fgets(buf, sizeof buf, p) != nullptr;
        if (got && fgets(kernel, sizeof kernel, p)) {
            kernel[strcspn(kernel, "\n")] = 0;
            state.SetLabel(kernel);
        }
        int rc = p ? pclose(p) : -1;
        s = got && rc == 0 ? strtod(buf, nullptr) : -1;
    }
    if (s < 0) {
        state.SkipWithError("numpy is not importable by /usr/bin/python3");
        return;
    }
    state.counters["s_per_product"] = s;
}
BENCHMARK(BM_tl_mul_1000_numpy)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
