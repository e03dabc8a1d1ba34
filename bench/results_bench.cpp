// The r() results as commands use them: clear, post a handful of scalars,
// read them back. The baseline is a std::unordered_map<std::string, double>
// doing the same in the same run, so the figure to read is the ratio.
#include <benchmark/benchmark.h>

#include <string>
#include <unordered_map>

#include "core/object_store.h"
#include "core/results.h"

namespace {

constexpr int N_SCALARS = 8;
constexpr const char* NAMES[N_SCALARS] = {"N", "sum_w", "mean", "Var", "sd", "min", "max", "sum"};

// 10^6 rounds of: clear r(), post 8 scalars, look the 8 up.
void BM_results_r_round(benchmark::State& state)
{
    obj_store_init();
    const int64_t rounds = state.range(0);
    for (auto _ : state) {
        double acc = 0;
        for (int64_t r = 0; r < rounds; ++r) {
            res_r_clear();
            for (int i = 0; i < N_SCALARS; ++i) res_r_post_scalar(NAMES[i], RES_ORDINARY, static_cast<double>(r + i));
            for (int i = 0; i < N_SCALARS; ++i)
                if (res_r_find(NAMES[i]) == RES_FOUND_SCALAR) acc += res_found_value();
        }
        benchmark::DoNotOptimize(acc);
    }
    state.SetItemsProcessed(state.iterations() * rounds);
    res_r_clear_all();
}
BENCHMARK(BM_results_r_round)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->Iterations(5);

// Baseline: the same round on a hash map of names to values.
void BM_results_unordered_map_baseline(benchmark::State& state)
{
    const int64_t rounds = state.range(0);
    std::unordered_map<std::string, double> r;
    for (auto _ : state) {
        double acc = 0;
        for (int64_t k = 0; k < rounds; ++k) {
            r.clear();
            for (int i = 0; i < N_SCALARS; ++i) r.emplace(NAMES[i], static_cast<double>(k + i));
            for (int i = 0; i < N_SCALARS; ++i) {
                const auto it = r.find(NAMES[i]);
                if (it != r.end()) acc += it->second;
            }
        }
        benchmark::DoNotOptimize(acc);
    }
    state.SetItemsProcessed(state.iterations() * rounds);
}
BENCHMARK(BM_results_unordered_map_baseline)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
