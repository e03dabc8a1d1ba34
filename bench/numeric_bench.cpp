// The normal distribution's cumulative and inverse: 10^6 calls of
// dist_normal over arguments spread across its three regions, and of
// dist_invnormal over probabilities spread across its three regions, beside
// a plain loop over the same arguments calling the C library's erfc (for
// Phi) and log and sqrt (the cost floor of an inverse) in the same run. Read
// the ratios; the aim is 10^7 calls a second or better.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "numeric/normal.h"

namespace {

constexpr uint32_t NCALLS = 1000000;

const std::vector<double>& normal_args()
{
    static std::vector<double> v;
    if (!v.empty()) return v;
    v.reserve(NCALLS);
    for (uint32_t i = 0; i < NCALLS; ++i) v.push_back(-9.0 + 18.0 * ((i * 7919u) % NCALLS) / NCALLS);
    return v;
}

const std::vector<double>& prob_args()
{
    static std::vector<double> v;
    if (!v.empty()) return v;
    v.reserve(NCALLS);
    for (uint32_t i = 0; i < NCALLS; ++i) {
        double u = (((i * 7919u) % NCALLS) + 0.5) / NCALLS;
        // Every tenth probability far in a tail, to reach the outer regions.
        v.push_back(i % 10 == 0 ? u * 1e-12 : u);
    }
    return v;
}

void BM_dist_normal(benchmark::State& state)
{
    const auto& xs = normal_args();
    double sum = 0;
    for (auto _ : state) {
        for (double x : xs) sum += dist_normal(x);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * xs.size());
}
BENCHMARK(BM_dist_normal)->Unit(benchmark::kMillisecond);

void BM_baseline_erfc(benchmark::State& state)
{
    const auto& xs = normal_args();
    double sum = 0;
    for (auto _ : state) {
        for (double x : xs) sum += 0.5 * std::erfc(-x * 0.7071067811865476);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * xs.size());
}
BENCHMARK(BM_baseline_erfc)->Unit(benchmark::kMillisecond);

void BM_dist_invnormal(benchmark::State& state)
{
    const auto& ps = prob_args();
    double sum = 0;
    for (auto _ : state) {
        for (double p : ps) sum += dist_invnormal(p);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * ps.size());
}
BENCHMARK(BM_dist_invnormal)->Unit(benchmark::kMillisecond);

void BM_baseline_log_sqrt(benchmark::State& state)
{
    const auto& ps = prob_args();
    double sum = 0;
    for (auto _ : state) {
        for (double p : ps) sum += std::sqrt(-std::log(p));
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * ps.size());
}
BENCHMARK(BM_baseline_log_sqrt)->Unit(benchmark::kMillisecond);

}  // namespace
