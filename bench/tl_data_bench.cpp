// Trelm's road to the data: 10^7 observations of ten doubles x1 .. x10
// copied into a matrix by variable numbers (X = ov_data(., .), the direct
// path) and by a varlist (X = ov_data(., "x1-x10"), the parsed path with a
// Break poll per observation), stored back (ov_store(., ., X)), and a view
// made over them (ov_view(V, ., .)) at 10^5 and 10^7 observations, whose
// time must not grow with N. Each runs as a typed trelm line. The baseline
// in the same run is a plain loop copying the same cells between the store
// and a row-major array of doubles; the figures to read are the ratios of
// the times. The first copy of a run also pays the first touch of its
// 800 MB result: read each copy's figure from a run filtered to it.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "bench_engine.h"
#include "data/cells.h"
#include "trelm/cmd/trelm_cmd.h"
#include "trelm/builtins/tlb_table.h"
#include "trelm/vm/tlv_value.h"
#include "trelm/trelm_install.h"

namespace {

constexpr int32_t NVARS = 10;

// The current dataset: x1 .. x10 over n observations (made once per n).
void data_of(uint32_t n)
{
    static uint32_t have = 0;
    if (have == n) return;
    static bool installed = false;
    if (!installed) {
        bench::engine_start();
        trelm_install();
        bench::add_commands("src/trelm/cmd", trelm_cmd_rows());
        tl_heap_init();
        bench::must(tlc_builtins_init() == 0, "the built-in table");
        installed = true;
    }
    dsadf* ds = bench::fresh_dataset();
    for (int32_t j = 1; j <= NVARS; ++j) {
        char name[8];
        snprintf(name, sizeof name, "x%d", j);
        bench::must(ds_add_var(ds, ST_DOUBLE, name, "%10.0g") == 0, "a variable");
    }
    bench::must(ds_add_obs(ds, n, 0) == 0, "the observations");
    for (uint32_t o = 1; o <= n; ++o)
        for (int32_t j = 1; j <= NVARS; ++j) ds_set_num(ds, static_cast<uint32_t>(j), o, double(o) + j);
    have = n;
}

void line(benchmark::State& state, uint32_t n, const char* setup, const char* timed)
{
    data_of(n);
    if (*setup) bench::must(bench::run(setup) == 0, setup);
    for (auto _ : state) bench::must(bench::run(timed) == 0, timed);
}

void BM_ov_data_direct(benchmark::State& state) { line(state, 10000000, "", "trelm: X = ov_data(., .)"); }
BENCHMARK(BM_ov_data_direct)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ov_data_parsed(benchmark::State& state) { line(state, 10000000, "", "trelm: X = ov_data(., \"x1-x10\")"); }
BENCHMARK(BM_ov_data_parsed)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ov_store(benchmark::State& state)
{
    line(state, 10000000, "trelm: X = ov_data(., .)", "trelm: ov_store(., ., X)");
}
BENCHMARK(BM_ov_store)->Unit(benchmark::kMillisecond)->Iterations(3);

// The plain loops: the store's cells into a row-major array and back.
void BM_baseline_copy_out(benchmark::State& state)
{
    data_of(10000000);
    std::vector<double> a(size_t(10000000) * NVARS);
    for (auto _ : state) {
        double* p = a.data();
        for (uint32_t o = 1; o <= 10000000; ++o)
            for (int32_t j = 1; j <= NVARS; ++j) *p++ = ds_get_num(ds_current, static_cast<uint32_t>(j), o);
        benchmark::DoNotOptimize(a.data());
    }
}
BENCHMARK(BM_baseline_copy_out)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_baseline_copy_in(benchmark::State& state)
{
    data_of(10000000);
    std::vector<double> a(size_t(10000000) * NVARS, 1.0);
    for (auto _ : state) {
        const double* p = a.data();
        for (uint32_t o = 1; o <= 10000000; ++o)
            for (int32_t j = 1; j <= NVARS; ++j) ds_set_num(ds_current, static_cast<uint32_t>(j), o, *p++);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_baseline_copy_in)->Unit(benchmark::kMillisecond)->Iterations(3);

// A view copies nothing: the same time at 10^5 and 10^7 observations.
void BM_ov_view(benchmark::State& state)
{
    line(state, static_cast<uint32_t>(state.range(0)), "trelm: V = .", "trelm: ov_view(V, ., .)");
}
BENCHMARK(BM_ov_view)->Unit(benchmark::kMicrosecond)->Arg(100000)->Arg(10000000);

}  // namespace
