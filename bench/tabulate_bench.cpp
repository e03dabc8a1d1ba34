// tabulate over 10^7 observations of 500 distinct values, beside pandas'
// value_counts of the same column (written to a file and counted by
// python3 in the same run; skipped when pandas is not installed) and a
// plain C++ loop that counts the same integers into an array.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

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
constexpr int LEVELS = 500;

std::vector<double>& column()
{
    static std::vector<double> x;
    if (x.empty()) {
        std::mt19937_64 rng(12345);
        x.resize(N);
        for (double& v : x) v = static_cast<double>(rng() % LEVELS);
    }
    return x;
}

void load_column()
{
    dsadf* ds = fresh_dataset();
    bench::add_commands("src/stats/cmd", stats_cmd_rows());
    must(ds_add_var(ds, ST_DOUBLE, "x", "%10.0g") == 0, "variable");
    must(ds_add_obs(ds, N, 0) == 0, "observations");
    const std::vector<double>& x = column();
    for (uint32_t o = 1; o <= N; ++o) ds_set_num(ds, 1, o, x[o - 1]);
    cmd_var_mark = 1;
}

// Seconds pandas takes for value_counts of the column (best of three), or
// a negative number when python3 or pandas is missing.
double pandas_seconds()
{
    const std::string path = "/tmp/orvel_tab_bench_" + std::to_string(getpid()) + ".f64";
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) return -1;
    fwrite(column().data(), sizeof(double), N, f);
    fclose(f);
    const std::string cmd = "/usr/bin/python3 -c \"import sys,time\nimport numpy as np, pandas as pd\n"
                            "s=pd.Series(np.fromfile('" + path + "'))\nb=1e9\n"
                            "for _ in range(3):\n t=time.perf_counter(); s.value_counts(); b=min(b,time.perf_counter()-t)\n"
                            "print(b)\" 2>/dev/null";
    double secs = -1;
    if (FILE* p = popen(cmd.c_str(), "r")) {
        if (fscanf(p, "%lf", &secs) != 1) secs = -1;
        pclose(p);
    }
    remove(path.c_str());
    return secs;
}

void BM_tabulate_1e7_obs_500_levels(benchmark::State& state)
{
    load_column();
    const double pandas = pandas_seconds();
    double best = 1e9;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        must(run("quietly tabulate x") == 0, "tabulate");
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    state.SetItemsProcessed(state.iterations() * N);
    if (pandas > 0) {
        state.counters["pandas_s"] = pandas;
        state.counters["ratio_to_pandas"] = best / pandas;
    }
}
BENCHMARK(BM_tabulate_1e7_obs_500_levels)->Unit(benchmark::kMillisecond);

// The floor: the same counts by a plain loop over the column.
void BM_tabulate_baseline_plain_loop(benchmark::State& state)
{
    const std::vector<double>& x = column();
    for (auto _ : state) {
        std::vector<double> counts(LEVELS, 0);
        for (double v : x) counts[static_cast<size_t>(v)] += 1;
        benchmark::DoNotOptimize(counts.data());
    }
    state.SetItemsProcessed(state.iterations() * N);
}
BENCHMARK(BM_tabulate_baseline_plain_loop)->Unit(benchmark::kMillisecond);

}  // namespace
