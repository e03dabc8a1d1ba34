// The model kernels typed as Trelm statements, next to plain C++ loops of
// the same work in the same run:
//  - both diagonal-vech t likelihoods, n = 3 series, one ARCH and one GARCH
//    term, T = 10^5 observations in one call each (goal: 0.2 s or less), and
//    a plain loop of the same recursion (3 x 3 Cholesky, inverse, quadratic
//    form) on the same data;
//  - _DMD_PDmean_u() on a 10^7 x 10 matrix in panels of 10 rows, a plain
//    two-pass loop, and numpy's group means (np.add.reduceat) with and
//    without the subtraction, in the system Python 3 (skipped when numpy
//    cannot be imported).
// Read "ms" and the ratios between the rows of one group.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench_engine.h"
#include "matrix/matrix.h"
#include "trelm/builtins/tlb_table.h"
#include "trelm/cmd/trelm_cmd.h"
#include "trelm/trelm_install.h"
#include "unicode/unicode_install.h"

namespace {

constexpr int64_t T = 100000;
constexpr int64_t PN = 10000000, PK = 10, PG = 10;  // rows, columns, rows per panel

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
}

// The residuals every likelihood row uses, the same in Trelm and C++.
double resid(int64_t t, int j) { return 1.2 * std::sin(1.3 * double(t + 1) * (j + 1) + 0.5 * j); }

void likelihood_start()
{
    static bool made = false;
    if (made) return;
    made = true;
    trelm_start();
    const char* lines[] = {
        "trelm: T = 100000; t = 1::T; R = 1.2*sin((1.3*t)*(1,2,3) :+ (0,.5,1))",
        "trelm: s = J(T,1,1); out = J(T,1,.); SA = J(3,3,0); SB = J(3,3,0); H = J(3,3,0)",
        "trelm: Om = (.2,.05,.02\\.05,.3,.04\\.02,.04,.25); A = J(3,3,.05); B = J(3,3,.85); P0 = I(3); F = I(3)",
        "trelm: EN = J(3,3*T,0); HN = J(3,3*T,0); EG = I(3); HG = I(3)",
    };
    for (const char* l : lines) bench::must(bench::run(l) == 0, l);
}

void BM_tl_dvech_nogaps(benchmark::State& state)
{
    likelihood_start();
    const char* line = "trelm: _dvech_nogaps_tdist_u(3,T,7,0,SA,SB,1,(1),A,EN,1,(1),B,HN,Om,H,P0,R,s,out)";
    for (auto _ : state) bench::must(bench::run(line) == 0, line);
}
void BM_tl_dvech_gapsfast(benchmark::State& state)
{
    likelihood_start();
    const char* line = "trelm: _dvech_gapsfast_tdist_u(3,T,7,0,SA,SB,1,(1),1,A,EG,1,(1),1,B,HG,Om,H,F,R,s,out)";
    for (auto _ : state) bench::must(bench::run(line) == 0, line);
}

// The recursion written plainly: H = Om + A o (r r')_{t-1} + B o H_{t-1},
// its Cholesky factor, the inverse factor and the log-density.
void BM_tl_dvech_recursion_cpp(benchmark::State& state)
{
    const int n = 3;
    std::vector<double> R(static_cast<size_t>(T * n)), out(static_cast<size_t>(T));
    for (int64_t t = 0; t < T; ++t)
        for (int j = 0; j < n; ++j) R[size_t(t * n + j)] = resid(t, j);
    const double Om[9] = {.2, .05, .02, .05, .3, .04, .02, .04, .25};
    const double nu = 7;
    for (auto _ : state) {
        double E[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1}, Hp[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        for (int64_t t = 0; t < T; ++t) {
            double H[9], L[9] = {0}, Li[9] = {0};
            for (int k = 0; k < 9; ++k) H[k] = Om[k] + 0.05 * E[k] + 0.85 * Hp[k];
            for (int i = 0; i < n; ++i)
                for (int j = 0; j <= i; ++j) {
                    double s = H[i * n + j];
                    for (int k = 0; k < j; ++k) s -= L[i * n + k] * L[j * n + k];
                    L[i * n + j] = i == j ? std::sqrt(s) : s / L[j * n + j];
                }
            double det = 1;
            for (int i = 0; i < n; ++i) det *= L[i * n + i] * L[i * n + i];
            for (int i = 0; i < n; ++i) {
                for (int j = 0; j < i; ++j) {
                    double s = 0;
                    for (int k = j; k < i; ++k) s += L[i * n + k] * Li[k * n + j];
                    Li[i * n + j] = -s / L[i * n + i];
                }
                Li[i * n + i] = 1 / L[i * n + i];
            }
            const double* r = &R[size_t(t * n)];
            double q = 0;
            for (int i = 0; i < n; ++i) {
                double s = 0;
                for (int j = 0; j <= i; ++j) s += Li[i * n + j] * r[j];
                q += s * s;
            }
            out[size_t(t)] = -0.5 * std::log(det) - (n + nu) * 0.5 * std::log(q / (nu - 2) + 1);
            for (int i = 0; i < n; ++i)
                for (int j = 0; j < n; ++j) E[i * n + j] = r[i] * r[j];
            for (int k = 0; k < 9; ++k) Hp[k] = H[k];
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_tl_dvech_nogaps)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_tl_dvech_gapsfast)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_tl_dvech_recursion_cpp)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_tl_pdmean(benchmark::State& state)
{
    trelm_start();
    const char* make[] = {
        "trelm: X = J(10000000,10,1.5); P = ((1::1000000)*10 :- 9, (1::1000000)*10); sel = J(10000000,1,1); m = J(1,10,0)",
    };
    for (const char* l : make) bench::must(bench::run(l) == 0, l);
    const char* line = "trelm: _DMD_PDmean_u(P,X,sel,m)";
    for (auto _ : state) bench::must(bench::run(line) == 0, line);
    bench::must(bench::run("trelm: X = J(0,0,.); P = J(0,0,.); sel = J(0,0,.)") == 0, "freeing");
}

// Two passes per panel over a row-major block, as a hand-written loop does.
void BM_tl_pdmean_cpp(benchmark::State& state)
{
    std::vector<double> X(size_t(PN * PK), 1.5), m(PK);
    for (auto _ : state) {
        for (int64_t g = 0; g < PN; g += PG) {
            for (int64_t l = 0; l < PK; ++l) m[size_t(l)] = 0;
            for (int64_t j = g; j < g + PG; ++j)
                for (int64_t l = 0; l < PK; ++l) m[size_t(l)] += X[size_t(j * PK + l)];
            for (int64_t l = 0; l < PK; ++l) m[size_t(l)] /= double(PG);
            for (int64_t j = g; j < g + PG; ++j)
                for (int64_t l = 0; l < PK; ++l) X[size_t(j * PK + l)] -= m[size_t(l)];
        }
        benchmark::DoNotOptimize(X.data());
        benchmark::ClobberMemory();
    }
}

// numpy's group means of the same matrix: ms per call, or skipped.
void time_numpy(benchmark::State& state, const char* expr)
{
    std::string cmd =
        "/usr/bin/python3 -c '\n"
        "import time\n"
        "import numpy as np\n"
        "X = np.full((10000000, 10), 1.5)\n"
        "starts = np.arange(0, 10000000, 10)\n"
        "t = []\n"
        "for _ in range(5):\n"
        "    s = time.perf_counter()\n"
        "    " +
        std::string(expr) +
        "\n"
        "    t.append(time.perf_counter() - s)\n"
        "print(min(t) * 1000)' 2>/dev/null";
    double ms = -1;
    for (auto _ : state) {
        FILE* p = popen(cmd.c_str(), "r");
        char buf[200] = "";
        const bool got = p && fgets(buf, sizeof buf, p) != nullptr;
        const int rc = p ? pclose(p) : -1;
        ms = got && rc == 0 ? strtod(buf, nullptr) : -1;
    }
    if (ms < 0) return state.SkipWithError("numpy is not importable by /usr/bin/python3");
    state.counters["numpy_ms"] = ms;
}
void BM_tl_pdmean_numpy_means(benchmark::State& s) { time_numpy(s, "m = np.add.reduceat(X, starts, axis=0) / 10"); }
void BM_tl_pdmean_numpy_demean(benchmark::State& s)
{
    time_numpy(s, "X -= np.repeat(np.add.reduceat(X, starts, axis=0) / 10, 10, axis=0)");
}
BENCHMARK(BM_tl_pdmean)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_tl_pdmean_cpp)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_tl_pdmean_numpy_means)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_tl_pdmean_numpy_demean)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
