// generate u = runiform() and z = rnormal() over 10^7 observations, as typed, beside a plain
// loop filling a vector with the same generator's draws and beside
// generate u = 0.5 (the command's own cost without a draw). The figures to
// read are the ratios to the plain loop. The generators' block fills sit
// beside the per-draw loops they replace (the same values, in order).
#include <benchmark/benchmark.h>

#include <vector>

#include "bench_engine.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "interp/exec/dispatch.h"
#include "numeric/rng.h"
#include "numeric/variates.h"

namespace {

using bench::fresh_dataset;
using bench::must;
using bench::run;

constexpr uint32_t N = 10000000;

dsadf* empty_rows()
{
    dsadf* ds = fresh_dataset();
    must(ds_add_obs(ds, N, 0) == 0, "observations");
    cmd_var_mark = 0;
    return ds;
}

void generate(benchmark::State& state, const char* line)
{
    dsadf* ds = empty_rows();
    must(run("set seed 123") == 0, "set seed");
    for (auto _ : state) {
        must(run(line) == 0, line);
        ds_trunc_vars(ds, 0, 1);
    }
    state.SetItemsProcessed(state.iterations() * N);
}

void BM_rng_generate_runiform_1e7(benchmark::State& state) { generate(state, "generate double u = runiform()"); }
BENCHMARK(BM_rng_generate_runiform_1e7)->Unit(benchmark::kMillisecond);

void BM_rng_generate_rnormal_1e7(benchmark::State& state) { generate(state, "generate double z = rnormal()"); }
BENCHMARK(BM_rng_generate_rnormal_1e7)->Unit(benchmark::kMillisecond);

void BM_rng_generate_constant_1e7(benchmark::State& state) { generate(state, "generate double u = 0.5"); }
BENCHMARK(BM_rng_generate_constant_1e7)->Unit(benchmark::kMillisecond);

void BM_rng_plain_baseline_1e7(benchmark::State& state)
{
    std::vector<double> u(N);
    rng_mt64_seed(123);
    for (auto _ : state) {
        for (uint32_t i = 0; i < N; ++i) u[i] = rng_mt64_uniform();
        benchmark::DoNotOptimize(u.data());
    }
    state.SetItemsProcessed(state.iterations() * N);
}
BENCHMARK(BM_rng_plain_baseline_1e7)->Unit(benchmark::kMillisecond);

// MT64 by block: the whole state renewed and tempered as vector code.
void BM_rng_mt64_fill_1e7(benchmark::State& state)
{
    std::vector<double> u(N);
    rng_mt64_seed(123);
    for (auto _ : state) {
        rng_mt64_uniform_fill(u.data(), N);
        benchmark::DoNotOptimize(u.data());
    }
    state.SetItemsProcessed(state.iterations() * N);
}
BENCHMARK(BM_rng_mt64_fill_1e7)->Unit(benchmark::kMillisecond);

void BM_rng_kiss32_per_draw_1e7(benchmark::State& state)
{
    std::vector<double> u(N);
    rng_kiss32_seed(123);
    for (auto _ : state) {
        for (uint32_t i = 0; i < N; ++i) u[i] = rng_kiss32_uniform();
        benchmark::DoNotOptimize(u.data());
    }
    state.SetItemsProcessed(state.iterations() * N);
}
BENCHMARK(BM_rng_kiss32_per_draw_1e7)->Unit(benchmark::kMillisecond);

void BM_rng_kiss32_fill_1e7(benchmark::State& state)
{
    std::vector<double> u(N);
    rng_kiss32_seed(123);
    for (auto _ : state) {
        rng_kiss32_uniform_fill(u.data(), N);
        benchmark::DoNotOptimize(u.data());
    }
    state.SetItemsProcessed(state.iterations() * N);
}
BENCHMARK(BM_rng_kiss32_fill_1e7)->Unit(benchmark::kMillisecond);

void BM_rng_normal_per_draw_1e7(benchmark::State& state)
{
    std::vector<double> z(N);
    rng_mt64_seed(123);
    for (auto _ : state) {
        for (uint32_t i = 0; i < N; ++i) z[i] = rng_normal(2, 0.0, 1.0);
        benchmark::DoNotOptimize(z.data());
    }
    state.SetItemsProcessed(state.iterations() * N);
}
BENCHMARK(BM_rng_normal_per_draw_1e7)->Unit(benchmark::kMillisecond);

void BM_rng_normal_fill_1e7(benchmark::State& state)
{
    std::vector<double> z(N);
    rng_mt64_seed(123);
    for (auto _ : state) {
        rng_normal_fill(2, 0.0, 1.0, z.data(), N);
        benchmark::DoNotOptimize(z.data());
    }
    state.SetItemsProcessed(state.iterations() * N);
}
BENCHMARK(BM_rng_normal_fill_1e7)->Unit(benchmark::kMillisecond);

}  // namespace
