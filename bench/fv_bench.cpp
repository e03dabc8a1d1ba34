// The factor-variable level pass over 10^7 observations: i.a with 1,000
// levels and i.a#i.b with 100 x 100 cells, beside pandas' value_counts of
// the column (written to a file and counted by python3 in the same run;
// skipped when pandas is not installed) and a plain C++ loop that counts
// the same codes into an array.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "bench_engine.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "interp/exec/dispatch.h"
#include "matrix/fv/fv_parse.h"
#include "matrix/fv/fv_sample.h"
#include "matrix/fv/fv_toc.h"

namespace {

using bench::fresh_dataset;
using bench::must;

// The generated columns are held once in data(). load() copies them into the current dataset,
// which has to be in place before level_pass names its variables, while the pandas run and the
// plain loop take column a straight from data(). The ratio counters rest on the fastest pass as
// timed inside level_pass, not on the mean time the benchmark library reports.
constexpr uint32_t N = 10000000;

struct columns {
    std::vector<double> a, b, c;  // 1,000 codes; 100 codes; 100 codes
};

const columns& data()
{
    static columns d;
    // Filled on first use and kept. The fixed seed gives every run the same codes, whole numbers
    // from 0 up to 999 or 99.
    if (d.a.empty()) {
        std::mt19937_64 rng(2024);
        d.a.resize(N);
        d.b.resize(N);
        d.c.resize(N);
        for (uint32_t i = 0; i < N; ++i) {
            d.a[i] = static_cast<double>(rng() % 1000);
            d.b[i] = static_cast<double>(rng() % 100);
            d.c[i] = static_cast<double>(rng() % 100);
        }
    }
    return d;
}

void load()
{
    static bool loaded = false;
    // The library may enter a benchmark function several times while it settles the iteration
    // count, so a dataset that is still current and of full size is kept and the ten million rows
    // are not stored again.
    if (loaded && ds_current && ds_N == N) return;
    dsadf* ds = fresh_dataset();
    for (const char* n : {"a", "b", "c"}) must(ds_add_var(ds, ST_DOUBLE, n, "%10.0g") == 0, "variable");
    must(ds_add_obs(ds, N, 0) == 0, "observations");
    const columns& d = data();
    for (uint32_t o = 1; o <= N; ++o) {
        // Variables and observations are numbered from 1 and the vectors from 0, so observation 1
        // takes element 0.
        ds_set_num(ds, 1, o, d.a[o - 1]);
        ds_set_num(ds, 2, o, d.b[o - 1]);
        ds_set_num(ds, 3, o, d.c[o - 1]);
    }
    cmd_var_mark = 3;
    loaded = true;
}

double pandas_seconds()
{
    const std::string path = "/tmp/orvel_fv_bench_" + std::to_string(getpid()) + ".f64";
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) return -1;
    fwrite(data().a.data(), sizeof(double), N, f);
    fclose(f);
    // Imports and the file read stay outside the script's clock, and the best of three counts is
    // printed. If Python or pandas is missing nothing is printed, the fscanf fails and the result
    // is -1.
    const std::string cmd = "/usr/bin/python3 -c \"import sys,time\nimport numpy as np, pandas as pd\n"
                            "s=pd.Series(np.fromfile('" + path + "'))\nb=1e9\n"
                            "for _ in range(3):\n t=time.perf_counter(); s.value_counts(); b=min(b,time.perf_counter()-t)\n"
                            "print(b)\" 2>/dev/null";
    double secs = -1;
    if (FILE* p = popen(cmd.c_str(), "r")) {
        if (fscanf(p, "%lf", &secs) != 1) secs = -1;
        pclose(p);
    }
    // pclose has waited for Python to end, so the 80 MB file is no longer being read.
    remove(path.c_str());
    return secs;
}

double level_pass(const char* varlist)
{
    fvl::fv_toc* t = nullptr;
    must(fvl::fv_parse_text(varlist, fvl::fv_parse_opts{}, &t) == 0, "parse");
    // The clock starts after the parse and is read before the free, so only sampling the levels
    // and expanding them are timed.
    const auto t0 = std::chrono::steady_clock::now();
    must(fvl::fv_toc_sample(t, fvl::fv_sample_spec{}) == 0, "levels");
    must(fvl::fv_toc_expand(t) == 0, "expand");
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    fvl::fv_free_level(nullptr, 0);
    return s;
}

void BM_fv_levels_1e7_obs_1000_levels(benchmark::State& state)
{
    load();
    // Static, so pandas runs once however often this function is entered.
    static const double pandas = pandas_seconds();
    double best = 1e9;
    for (auto _ : state) best = std::min(best, level_pass("i.a"));
    state.SetItemsProcessed(state.iterations() * N);
    // A failed pandas run gives -1, and then both counters are left out.
    if (pandas > 0) {
        state.counters["pandas_s"] = pandas;
        state.counters["ratio_to_pandas"] = best / pandas;
    }
}
BENCHMARK(BM_fv_levels_1e7_obs_1000_levels)->Unit(benchmark::kMillisecond);

void BM_fv_cells_1e7_obs_100x100(benchmark::State& state)
{
    load();
    // The yardstick is a single pass over the 1,000 levels, made outside the measured loop.
    double one = level_pass("i.a");
    double best = 1e9;
    for (auto _ : state) best = std::min(best, level_pass("i.b#i.c"));
    state.SetItemsProcessed(state.iterations() * N);
    state.counters["ratio_to_i.a"] = best / one;
}
BENCHMARK(BM_fv_cells_1e7_obs_100x100)->Unit(benchmark::kMillisecond);

// The floor: the same counts by a plain loop over the column.
void BM_fv_levels_baseline_plain_loop(benchmark::State& state)
{
    const std::vector<double>& x = data().a;
    for (auto _ : state) {
        std::vector<double> counts(1000, 0);
        // The code itself is the index, which holds because column a has only whole values from 0
        // to 999.
        for (double v : x) counts[static_cast<size_t>(v)] += 1;
        benchmark::DoNotOptimize(counts.data());
    }
    state.SetItemsProcessed(state.iterations() * N);
}
BENCHMARK(BM_fv_levels_baseline_plain_loop)->Unit(benchmark::kMillisecond);

}  // namespace
