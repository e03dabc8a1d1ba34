// Distribution kernels with a search or a long sum: invFtail (a bracket and
// some 100 incomplete beta ratios), the noncentral beta at noncentrality
// 10,000 (some 1,100 Poisson terms) and Dunnett's probability with finite
// df (18 x 12 normal-cdf pairs and the node tables). Each beside a baseline
// in the same run: the library quantile of the F distribution, the library
// noncentral beta cdf, and a plain loop over the same 432 normal-cdf values.
// The aims: invFtail under 50 us, nibeta at np = 10,000 under 2 ms,
// dunnettprob with finite df under 100 us a call.
#include <benchmark/benchmark.h>

#include <cmath>

#include <boost/math/distributions/fisher_f.hpp>
#include <boost/math/distributions/non_central_beta.hpp>

#include "numeric/dist_beta.h"
#include "numeric/dist_dunnett.h"
#include "numeric/dist_ncbeta.h"

namespace {

const double k_ftail_args[][3] = {{3, 17, 0.05}, {1, 5, 1e-6}, {12, 40, 0.3}, {0.5, 200, 0.01}};

void BM_invftail(benchmark::State& state)
{
    double sum = 0;
    for (auto _ : state) {
        for (const auto& a : k_ftail_args) sum += dist_invftail(a[0], a[1], a[2]);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 4);
}
BENCHMARK(BM_invftail)->Unit(benchmark::kMicrosecond);

void BM_baseline_boost_f_quantile(benchmark::State& state)
{
    double sum = 0;
    for (auto _ : state) {
        for (const auto& a : k_ftail_args) {
            boost::math::fisher_f_distribution<double> f(a[0], a[1]);
            sum += boost::math::quantile(boost::math::complement(f, a[2]));
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 4);
}
BENCHMARK(BM_baseline_boost_f_quantile)->Unit(benchmark::kMicrosecond);

void BM_nibeta_np10000(benchmark::State& state)
{
    double sum = 0, x = 0.9;
    for (auto _ : state) {
        sum += dist_nibeta(3, 5, 10000, x);
        x = x == 0.9 ? 0.995 : 0.9;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_nibeta_np10000)->Unit(benchmark::kMicrosecond);

void BM_baseline_boost_ncbeta(benchmark::State& state)
{
    double sum = 0, x = 0.9;
    for (auto _ : state) {
        sum += boost::math::cdf(boost::math::non_central_beta_distribution<double>(3, 5, 10000), x);
        x = x == 0.9 ? 0.995 : 0.9;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_baseline_boost_ncbeta)->Unit(benchmark::kMicrosecond);

void BM_dunnettprob_df(benchmark::State& state)
{
    double sum = 0, x = 2.1;
    for (auto _ : state) {
        sum += dist_dunnettprob(4, 20, x);
        x = x == 2.1 ? 2.6 : 2.1;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_dunnettprob_df)->Unit(benchmark::kMicrosecond);

// The floor under any such quadrature: 18 x 12 pairs of normal cdfs.
void BM_baseline_normal_pairs(benchmark::State& state)
{
    double sum = 0, x = 2.1;
    for (auto _ : state) {
        for (int j = 0; j < 18; ++j) {
            for (int i = 0; i < 12; ++i) {
                double v = (i - 5.5) * 0.5 + x * (1 + 0.01 * j);
                sum += 0.5 * std::erfc(-v / std::sqrt(2.0)) - 0.5 * std::erfc((v - 2 * x) / std::sqrt(2.0));
            }
        }
        x = x == 2.1 ? 2.6 : 2.1;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_baseline_normal_pairs)->Unit(benchmark::kMicrosecond);

}  // namespace
