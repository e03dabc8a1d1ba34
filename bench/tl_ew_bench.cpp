// The colon operators typed as Trelm statements (compiled and run through
// the virtual machine, the result assigned to a variable): x :* y, x :* 2
// and x :+ y on 1 x 10^7 real vectors and X :* w, a 10^4 x 10^3 matrix by a
// 10^4 x 1 column, next to plain C++ loops that write a freshly allocated
// block and to numpy's same expressions in the system Python 3, all in the
// same run. The figure to read is "ns_per_elem" and the ratios between the
// three; numpy is skipped when it cannot be imported.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench_engine.h"
#include "core/mem_alloc.h"
#include "matrix/matrix.h"
#include "trelm/cmd/trelm_cmd.h"
#include "trelm/builtins/tlb_table.h"
#include "trelm/trelm_install.h"
#include "unicode/unicode_install.h"

namespace {

constexpr int64_t N = 10000000;  // elements of every result
constexpr int64_t ROWS = 10000, COLS = 1000;

void per_elem(benchmark::State& state)
{
    state.counters["ns_per_elem"] =
        benchmark::Counter(static_cast<double>(N), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void trelm_start()
{
    static bool started = false;
    if (started) return;
    started = true;
    bench::engine_start();
    unicode_install();
    matrix_install();
    trelm_install();
    bench::add_commands("src/trelm/cmd", trelm_cmd_rows());
    bench::must(tlc_builtins_init() == 0, "the built-ins");
    bench::fresh_dataset();
    bench::must(bench::run("trelm: x = J(1, 10000000, 1.5)") == 0, "making x");
    bench::must(bench::run("trelm: y = J(1, 10000000, 2.5)") == 0, "making y");
    bench::must(bench::run("trelm: X = J(10000, 1000, 1.5)") == 0, "making X");
    bench::must(bench::run("trelm: w = J(10000, 1, 2)") == 0, "making w");
}

void time_statement(benchmark::State& state, const char* line)
{
    trelm_start();
    for (auto _ : state) bench::must(bench::run(line) == 0, line);
    per_elem(state);
}

void BM_tl_ew_mul_vectors(benchmark::State& s) { time_statement(s, "trelm: z = x :* y"); }
void BM_tl_ew_mul_scalar(benchmark::State& s) { time_statement(s, "trelm: z = x :* 2"); }
void BM_tl_ew_add_vectors(benchmark::State& s) { time_statement(s, "trelm: z = x :+ y"); }
void BM_tl_ew_mul_column(benchmark::State& s) { time_statement(s, "trelm: Z = X :* w"); }
BENCHMARK(BM_tl_ew_mul_vectors)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_tl_ew_mul_scalar)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_tl_ew_add_vectors)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_tl_ew_mul_column)->UseRealTime()->Unit(benchmark::kMillisecond);

// The plain loops: the same work into a new block each time, from the
// engine's allocator as the results are (huge pages on large blocks).
template <class F>
void time_loop(benchmark::State& state, F body)
{
    std::vector<double> x(N, 1.5), y(N, 2.5), w(ROWS, 2.0);
    for (auto _ : state) {
        auto* z = static_cast<double*>(mem_alloc(N * 8));
        body(z, x.data(), y.data(), w.data());
        benchmark::DoNotOptimize(z);
        benchmark::ClobberMemory();
        free(z);
    }
    per_elem(state);
}

void BM_tl_ew_mul_vectors_cpp(benchmark::State& s)
{
    time_loop(s, [](double* z, const double* x, const double* y, const double*) {
        for (int64_t k = 0; k < N; ++k) z[k] = x[k] * y[k];
    });
}
void BM_tl_ew_mul_scalar_cpp(benchmark::State& s)
{
    time_loop(s, [](double* z, const double* x, const double*, const double*) {
        for (int64_t k = 0; k < N; ++k) z[k] = x[k] * 2.0;
    });
}
void BM_tl_ew_add_vectors_cpp(benchmark::State& s)
{
    time_loop(s, [](double* z, const double* x, const double* y, const double*) {
        for (int64_t k = 0; k < N; ++k) z[k] = x[k] + y[k];
    });
}
void BM_tl_ew_mul_column_cpp(benchmark::State& s)
{
    time_loop(s, [](double* z, const double* x, const double*, const double* w) {
        for (int64_t i = 0; i < ROWS; ++i)
            for (int64_t j = 0; j < COLS; ++j) z[i * COLS + j] = x[i * COLS + j] * w[i];
    });
}
BENCHMARK(BM_tl_ew_mul_vectors_cpp)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_tl_ew_mul_scalar_cpp)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_tl_ew_add_vectors_cpp)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_tl_ew_mul_column_cpp)->UseRealTime()->Unit(benchmark::kMillisecond);

// numpy times its own expression; ns per element, or skipped.
void time_numpy(benchmark::State& state, const char* expr)
{
    std::string cmd =
        "/usr/bin/python3 -c '\n"
        "import time\n"
        "import numpy as np\n"
        "x = np.full(10000000, 1.5)\n"
        "y = np.full(10000000, 2.5)\n"
        "X = np.full((10000, 1000), 1.5)\n"
        "w = np.full((10000, 1), 2.0)\n"
        "t = []\n"
        "for _ in range(10):\n"
        "    s = time.perf_counter()\n"
        "    z = " +
        std::string(expr) +
        "\n"
        "    t.append(time.perf_counter() - s)\n"
        "    del z\n"
        "print(sum(t) / len(t) * 100)' 2>/dev/null";
    double ns = -1;
    for (auto _ : state) {
        FILE* p = popen(cmd.c_str(), "r");
        char buf[200] = "";
        bool got = p && fgets(buf, sizeof buf, p) != nullptr;
        int rc = p ? pclose(p) : -1;
        ns = got && rc == 0 ? strtod(buf, nullptr) : -1;
    }
    if (ns < 0) {
        state.SkipWithError("numpy is not importable by /usr/bin/python3");
        return;
    }
    state.counters["ns_per_elem"] = ns;
}
void BM_tl_ew_mul_vectors_numpy(benchmark::State& s) { time_numpy(s, "x * y"); }
void BM_tl_ew_mul_scalar_numpy(benchmark::State& s) { time_numpy(s, "x * 2"); }
void BM_tl_ew_add_vectors_numpy(benchmark::State& s) { time_numpy(s, "x + y"); }
void BM_tl_ew_mul_column_numpy(benchmark::State& s) { time_numpy(s, "X * w"); }
BENCHMARK(BM_tl_ew_mul_vectors_numpy)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_tl_ew_mul_scalar_numpy)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_tl_ew_add_vectors_numpy)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_tl_ew_mul_column_numpy)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
