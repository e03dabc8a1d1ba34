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
#include <string>

#include <boost/math/distributions/fisher_f.hpp>
#include <boost/math/special_functions/beta.hpp>
#include <boost/math/distributions/non_central_beta.hpp>

#include "numeric/dist_beta.h"
#include "numeric/dist_dunnett.h"
#include "numeric/dist_ncbeta.h"
#include "numeric/ratios.h"

namespace {

// Times f(x) with x alternating between a and b, so that no call can reuse
// the last one's result.
template <class F>
void time_alternating(benchmark::State& state, double a, double b, F f)
{
    double sum = 0, x = a;
    for (auto _ : state) {
        sum += f(x);
        x = x == a ? b : a;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}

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

// Each case on its own: the shapes cost the incomplete beta very differently.
void BM_invftail_case(benchmark::State& state)
{
    const auto& a = k_ftail_args[state.range(0)];
    double sum = 0;
    for (auto _ : state) {
        sum += dist_invftail(a[0], a[1], a[2]);
        benchmark::DoNotOptimize(sum);
    }
    state.SetLabel(std::to_string(a[0]) + "," + std::to_string(a[1]) + "," + std::to_string(a[2]));
}
BENCHMARK(BM_invftail_case)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

// The incomplete beta ratio alone over shapes from every region of the
// method switches, both sides of the mean; the baseline is the library's
// incomplete beta in double over the same points.
const double k_bratio_args[][3] = {
    {8.5, 1.5, 0.9},  {8.5, 1.5, 0.4},   {20, 0.25, 0.99}, {0.25, 100, 0.002}, {1.5, 2.5, 0.3},
    {1.5, 2.5, 0.8},  {6, 20, 0.15},     {6, 20, 0.4},     {100, 0.5, 0.97},  {150, 250, 0.35},
    {150, 250, 0.42}, {0.5, 0.5, 0.999}, {3e3, 2e3, 0.59}, {2.5, 8.5, 1e-3},  {1e-3, 5, 0.4},
    {40, 60, 0.45},
};

void BM_bratio(benchmark::State& state)
{
    double sum = 0;
    for (auto _ : state) {
        for (const auto& c : k_bratio_args) {
            double a = c[0], b = c[1], x = c[2], y = 1.0 - c[2], w, w1;
            int ierr;
            dist_bratio(&a, &b, &x, &y, &w, &w1, &ierr);
            sum += w + 2 * w1;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 16);
}
BENCHMARK(BM_bratio)->Unit(benchmark::kMicrosecond);

void BM_baseline_boost_ibeta_double(benchmark::State& state)
{
    using pol = boost::math::policies::policy<boost::math::policies::promote_double<false>>;
    double sum = 0;
    for (auto _ : state) {
        for (const auto& c : k_bratio_args) sum += boost::math::ibeta(c[0], c[1], c[2], pol());
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 16);
}
BENCHMARK(BM_baseline_boost_ibeta_double)->Unit(benchmark::kMicrosecond);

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

// The t and F tails over the paths of the incomplete beta: small df (the
// continued fraction), large df (the library from the small argument), a
// far tail and both sides of the F mean; the baseline is the library's
// incomplete beta in long double at the same arguments.
const double k_ttail_args[][2] = {{3, 2.1}, {30, 1.5}, {150, 4}, {1e3, 2.5}, {1e5, 3}, {2e6, 8}, {5e7, 0.5}, {10, 30}};
const double k_ftail_tail_args[][3] = {{3, 17, 2.5}, {1, 5, 40}, {12, 40, 0.6}, {1e3, 1e4, 1.1}, {5, 1e6, 0.2}, {30, 30, 1}};

void BM_ttail(benchmark::State& state)
{
    double sum = 0;
    for (auto _ : state) {
        for (const auto& c : k_ttail_args) sum += dist_ttail(c[1], c[0]);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 8);
}
BENCHMARK(BM_ttail)->Unit(benchmark::kMicrosecond);

void BM_ftail(benchmark::State& state)
{
    double sum = 0;
    for (auto _ : state) {
        for (const auto& c : k_ftail_tail_args) sum += dist_ftail(c[2], c[0], c[1]) + dist_f(c[2], c[0], c[1]);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 12);
}
BENCHMARK(BM_ftail)->Unit(benchmark::kMicrosecond);

void BM_baseline_boost_ibeta_t(benchmark::State& state)
{
    double sum = 0;
    for (auto _ : state) {
        for (const auto& c : k_ttail_args) {
            const long double df = c[0], t = c[1];
            sum += static_cast<double>(boost::math::ibeta(df / 2, 0.5L, df / (df + t * t))) / 2;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 8);
}
BENCHMARK(BM_baseline_boost_ibeta_t)->Unit(benchmark::kMicrosecond);

void BM_nibeta_np10000(benchmark::State& state)
{
    time_alternating(state, 0.9, 0.995, [](double x) { return dist_nibeta(3, 5, 10000, x); });
}
BENCHMARK(BM_nibeta_np10000)->Unit(benchmark::kMicrosecond);

void BM_baseline_boost_ncbeta(benchmark::State& state)
{
    time_alternating(state, 0.9, 0.995, [](double x) { return boost::math::cdf(boost::math::non_central_beta_distribution<double>(3, 5, 10000), x); });
}
BENCHMARK(BM_baseline_boost_ncbeta)->Unit(benchmark::kMicrosecond);

void BM_dunnettprob_df(benchmark::State& state)
{
    time_alternating(state, 2.1, 2.6, [](double x) { return dist_dunnettprob(4, 20, x); });
}
BENCHMARK(BM_dunnettprob_df)->Unit(benchmark::kMicrosecond);

// The floor under any such quadrature: 18 x 12 pairs of normal cdfs.
void BM_baseline_normal_pairs(benchmark::State& state)
{
    time_alternating(state, 2.1, 2.6, [](double x) {
        double sum = 0;
        for (int j = 0; j < 18; ++j) {
            for (int i = 0; i < 12; ++i) {
                double v = (i - 5.5) * 0.5 + x * (1 + 0.01 * j);
                sum += 0.5 * std::erfc(-v / std::sqrt(2.0)) - 0.5 * std::erfc((v - 2 * x) / std::sqrt(2.0));
            }
        }
        return sum;
    });
}
BENCHMARK(BM_baseline_normal_pairs)->Unit(benchmark::kMicrosecond);

}  // namespace
