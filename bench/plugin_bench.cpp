// A plug-in's data slots: 10^7 observations read through vdata and written
// back through store (two calls through the plug-in table per observation,
// with their checks), against the same doubling as a plain loop over the
// same cells (ds_get_num, ds_set_num) and over a std::vector<double>. The
// figure to read is the ratio of the slot loop's time to the plain loops'.
// The slots are reached through plugin_table's function pointers, as a
// plug-in reaches them: the compiler cannot inline them here either.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench_engine.h"
#include "bridges/plugin_slots.h"
#include "data/cells.h"
#include "interp/plugin/plugin.h"

namespace {

constexpr int32_t PLUGIN_NOBS = 10000000;

// A current dataset of one double variable x = _n over 10^7 observations,
// and the varlist of a command that named it.
struct plugin_data {
    int32_t var = 1;
    plugin_data()
    {
        bench::fresh_dataset();
        bench::must(bench::run("set obs 10000000") == 0, "set obs");
        bench::must(bench::run("generate double x = _n") == 0, "generate");
    }
};

plugin_data& data()
{
    static plugin_data d;
    return d;
}

void BM_plugin_vdata_store(benchmark::State& state)
{
    plugin_data& d = data();
    plugin_call_line = plugin_line{.vars = &d.var, .nvars = 1};
    plugin_slots_fill(3, 0);
    const plugin_api* api = &plugin_table;
    benchmark::DoNotOptimize(api);
    for (auto _ : state) {
        for (int32_t obs = 1; obs <= PLUGIN_NOBS; ++obs) {
            double x;
            if (api->vdata(1, obs, &x)) break;
            api->store(1, obs, x * 0.5 + 1);
        }
        benchmark::ClobberMemory();
    }
    plugin_call_line = plugin_line{};
    state.SetItemsProcessed(state.iterations() * PLUGIN_NOBS);
}
BENCHMARK(BM_plugin_vdata_store)->Unit(benchmark::kMillisecond);

void BM_plugin_baseline_cells(benchmark::State& state)
{
    data();
    for (auto _ : state) {
        for (uint32_t obs = 1; obs <= static_cast<uint32_t>(PLUGIN_NOBS); ++obs)
            ds_set_num(ds_current, 1, obs, ds_get_num(ds_current, 1, obs) * 0.5 + 1);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * PLUGIN_NOBS);
}
BENCHMARK(BM_plugin_baseline_cells)->Unit(benchmark::kMillisecond);

void BM_plugin_baseline_vector(benchmark::State& state)
{
    std::vector<double> v(PLUGIN_NOBS);
    for (int32_t i = 0; i < PLUGIN_NOBS; ++i) v[static_cast<size_t>(i)] = i + 1;
    for (auto _ : state) {
        for (double& x : v) x = x * 0.5 + 1;
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * PLUGIN_NOBS);
}
BENCHMARK(BM_plugin_baseline_vector)->Unit(benchmark::kMillisecond);

}  // namespace
