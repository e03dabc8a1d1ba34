// Display-format speed: fmt_num over a mix of values like those a list of
// a dataset shows (integers, prices, small fractions, large magnitudes,
// negatives, a few missing values), against snprintf("%g") and
// snprintf("%9.2f") over the same values as baselines.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

#include "core/fmt.h"
#include "core/missing.h"

namespace {

// Fills one table of 4,096 doubles on first use, and each benchmark formats one entry per
// iteration in the same order, so their times compare like with like. The fixed seed repeats the
// same sequence on every run. The index i % 8 picks the kind of value, giving 512 of each. The
// table size is tied to the 4095 mask in the loops, which wraps correctly only for a power of two,
// so the two must change together.
const std::vector<double>& mixed_values()
{
    static const std::vector<double> values = [] {
        std::mt19937_64 gen(12345);
        std::uniform_real_distribution<double> unit(0, 1);
        std::vector<double> v;
        v.reserve(4096);
        for (int i = 0; i < 4096; ++i) {
            double x;
            switch (i % 8) {
            case 0: x = static_cast<double>(gen() % 100); break;                    // small counts
            case 1: x = static_cast<double>(gen() % 100000); break;                 // larger integers
            // Rounds to whole cents between 0 and 10,000: 0.1234567 becomes 123456.7, then 123457,
            // then 1234.57.
            case 2: x = std::round(unit(gen) * 1e6) / 100; break;                   // prices
            case 3: x = unit(gen); break;                                           // fractions
            case 4: x = (unit(gen) - 0.5) * 2e4; break;                             // signed measurements
            // The exponent runs from -20 to 20, so a draw of 0.5 gives 1 and a draw of 0.75 gives
            // 1e10.
            case 5: x = std::pow(10.0, unit(gen) * 40 - 20); break;                 // any magnitude
            case 6: x = -static_cast<double>(gen() % 1000000000); break;            // wide negatives
            // Of the 512 entries that land here, 64 are missing values (i = 7, 71, 135 and so on),
            // with codes 0 to 26; the rest lie between 0 and 100.
            default: x = (i % 64 == 7) ? mv_ext(static_cast<int>(gen() % 27)) : unit(gen) * 100; break;
            }
            v.push_back(x);
        }
        return v;
    }();
    return values;
}

void BM_fmt_num_general(benchmark::State& state)
{
    const auto& v = mixed_values();
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(fmt_num("%9.0g", v[i]));
        // Steps through the table without a division: after 4095 comes 4096 & 4095, which is 0.
        i = (i + 1) & 4095;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_fmt_num_general);

void BM_fmt_num_fixed(benchmark::State& state)
{
    const auto& v = mixed_values();
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(fmt_num("%9.2f", v[i]));
        i = (i + 1) & 4095;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_fmt_num_fixed);

void BM_fmt_num_commas(benchmark::State& state)
{
    const auto& v = mixed_values();
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(fmt_num("%12.0gc", v[i]));
        i = (i + 1) & 4095;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_fmt_num_commas);

void BM_baseline_snprintf_g(benchmark::State& state)
{
    const auto& v = mixed_values();
    char buf[64];
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(snprintf(buf, sizeof buf, "%g", v[i]));
        i = (i + 1) & 4095;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_baseline_snprintf_g);

void BM_baseline_snprintf_f(benchmark::State& state)
{
    const auto& v = mixed_values();
    // Fixed notation writes every integer digit: the largest double has 309, so sign, point, two
    // decimals and terminator make 314 bytes.
    char buf[400];
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(snprintf(buf, sizeof buf, "%9.2f", v[i]));
        i = (i + 1) & 4095;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_baseline_snprintf_f);

}  // namespace
