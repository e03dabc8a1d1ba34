// summarize over 10^7 observations: one variable (alone in the dataset), ten
// variables and the
// detail display, against numpy's mean, std (ddof 1), min and max of the
// same column in the same run (when python3 has numpy).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "bench_engine.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "interp/exec/dispatch.h"
#include "stats/cmd/install.h"

namespace {

using bench::fresh_dataset;
using bench::must;
using bench::run;

constexpr uint32_t N = 10000000;
constexpr int K = 10;
const char* const COLUMN_FILE = "/tmp/orvel_summarize_bench.f64";

// k normal variables x1 .. xk (a new dataset when k changes); x1 is also
// written to COLUMN_FILE.
void data(int k_vars)
{
    static int made = 0;
    if (made == k_vars) return;
    made = k_vars;
    dsadf* ds = fresh_dataset();
    bench::add_commands("src/stats/cmd", stats_cmd_rows());
    for (int k = 1; k <= k_vars; ++k)
        must(ds_add_var(ds, ST_DOUBLE, ("x" + std::to_string(k)).c_str(), "%10.0g") == 0, "variables");
    must(ds_add_obs(ds, N, 0) == 0, "observations");
    std::mt19937_64 rng(12345);
    std::normal_distribution<double> norm(100, 15);
    FILE* f = fopen(COLUMN_FILE, "wb");
    for (uint32_t o = 1; o <= N; ++o)
        for (int k = 1; k <= k_vars; ++k) {
            const double x = norm(rng);
            ds_set_num(ds, static_cast<uint32_t>(k), o, x);
            if (k == 1 && f) fwrite(&x, sizeof x, 1, f);
        }
    if (f) fclose(f);
    cmd_var_mark = k_vars;
}

void BM_summarize_1e7(benchmark::State& state)
{
    data(1);
    for (auto _ : state) must(run("quietly summarize x1") == 0, "summarize");
    state.SetItemsProcessed(state.iterations() * N);
}
BENCHMARK(BM_summarize_1e7)->Unit(benchmark::kMillisecond);

void BM_summarize_1e7_10vars(benchmark::State& state)
{
    data(K);
    for (auto _ : state) must(run("quietly summarize x1-x10") == 0, "summarize");
    state.SetItemsProcessed(state.iterations() * N * K);
}
BENCHMARK(BM_summarize_1e7_10vars)->Unit(benchmark::kMillisecond);

void BM_summarize_detail_1e7(benchmark::State& state)
{
    data(1);
    for (auto _ : state) must(run("quietly summarize x1, detail") == 0, "summarize, detail");
    state.SetItemsProcessed(state.iterations() * N);
}
BENCHMARK(BM_summarize_detail_1e7)->Unit(benchmark::kMillisecond)->Iterations(3);

// numpy on the same column: the time of mean, std, min and max, measured
// inside python (start-up and loading excluded).
void BM_summarize_numpy_1e7(benchmark::State& state)
{
    data(1);
    const std::string cmd = std::string("env -u OPENBLAS_CORETYPE -u OPENBLAS_L2_SIZE /usr/bin/python3 -c \"import numpy as np, time\n"
                                        "a = np.fromfile('") +
                            COLUMN_FILE +
                            "', dtype=np.float64)\n"
                            "t = time.perf_counter()\n"
                            "r = (a.mean(), a.std(ddof=1), a.min(), a.max())\n"
                            "print(time.perf_counter() - t)\" 2>/dev/null";
    for (auto _ : state) {
        FILE* p = popen(cmd.c_str(), "r");
        double secs = -1;
        if (!p || fscanf(p, "%lf", &secs) != 1) secs = -1;
        if (p) pclose(p);
        if (secs < 0) {
            state.SkipWithError("python3 with numpy is not available");
            break;
        }
        state.SetIterationTime(secs);
    }
    state.SetItemsProcessed(state.iterations() * N);
}
BENCHMARK(BM_summarize_numpy_1e7)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

}  // namespace
