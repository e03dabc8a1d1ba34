// The by prefix over many small groups: a built-in command run once per
// group (generate, replace, summarize and count over 10^6 observations in
// 10^5 groups), a
// program run once per group, and beside them a plain C++ loop that finds
// the same groups and copies the same values.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench_engine.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "interp/exec/dispatch.h"
#include "interp/exec/input.h"

namespace {

using bench::fresh_dataset;
using bench::must;
using bench::run;

constexpr uint32_t N = 1000000;
constexpr uint32_t GROUP_SIZE = 10;  // 10^5 groups

// g (long) the group, 1 1 ... 2 2 ..., and x (double); sorted by g.
dsadf* grouped_data(uint32_t group_size)
{
    dsadf* ds = fresh_dataset();
    must(ds_add_var(ds, ST_LONG, "g", "%12.0g") == 0 && ds_add_var(ds, ST_DOUBLE, "x", "%10.0g") == 0, "variables");
    must(ds_add_obs(ds, N, 0) == 0, "observations");
    for (uint32_t o = 1; o <= N; ++o) {
        ds_set_num(ds, 1, o, (o - 1) / group_size + 1);
        ds_set_num(ds, 2, o, o * 0.25);
    }
    ds->var.srt.p[0] = 1;
    ds->var.srt.p[1] = 0;
    cmd_var_mark = 2;
    return ds;
}

void BM_by_generate_1e6_obs_1e5_groups(benchmark::State& state)
{
    dsadf* ds = grouped_data(GROUP_SIZE);
    for (auto _ : state) {
        must(run("by g: generate double y = x") == 0, "by g: generate");
        cmd_var_mark = 2;
        ds_trunc_vars(ds, 2, 1);
    }
    state.SetItemsProcessed(state.iterations() * N);
}
BENCHMARK(BM_by_generate_1e6_obs_1e5_groups)->Unit(benchmark::kMillisecond);

void BM_by_replace_1e6_obs_1e5_groups(benchmark::State& state)
{
    grouped_data(GROUP_SIZE);
    must(run("generate double y = 0") == 0, "generate y");
    for (auto _ : state) must(run("by g: replace y = x + _n") == 0, "by g: replace");
    state.SetItemsProcessed(state.iterations() * N);
}
BENCHMARK(BM_by_replace_1e6_obs_1e5_groups)->Unit(benchmark::kMillisecond);

void BM_by_summarize_1e6_obs_1e5_groups(benchmark::State& state)
{
    grouped_data(GROUP_SIZE);
    for (auto _ : state) must(run("quietly by g: summarize x") == 0, "by g: summarize");
    state.SetItemsProcessed(state.iterations() * N);
}
BENCHMARK(BM_by_summarize_1e6_obs_1e5_groups)->Unit(benchmark::kMillisecond);

void BM_by_count_1e6_obs_1e5_groups(benchmark::State& state)
{
    grouped_data(GROUP_SIZE);
    for (auto _ : state) must(run("quietly by g: count") == 0, "by g: count");
    state.SetItemsProcessed(state.iterations() * N);
}
BENCHMARK(BM_by_count_1e6_obs_1e5_groups)->Unit(benchmark::kMillisecond);

// A program run once for each of 10^4 groups: each call finds its group
// through the marker variable.
void BM_by_recall_program_1e6_obs_1e4_groups(benchmark::State& state)
{
    grouped_data(100);
    // Defined once (the benchmark runs this function more than once); the
    // body, none, ends at the "end" waiting in the keyboard queue, read as
    // typed at the console.
    static const bool defined = [] {
        if (input_console_init(nullptr)) return false;
        key_push_command("end", 0);
        return run("program define nothing, byable(recall, noheader)") == 0;
    }();
    must(defined, "program");
    for (auto _ : state) must(run("by g: nothing") == 0, "by g: nothing");
    state.SetItemsProcessed(state.iterations() * N);
}
BENCHMARK(BM_by_recall_program_1e6_obs_1e4_groups)->Unit(benchmark::kMillisecond);

// Finding the groups and copying x into a new column within each.
void BM_by_plain_baseline(benchmark::State& state)
{
    std::vector<int32_t> g(N);
    std::vector<double> x(N);
    for (uint32_t o = 0; o < N; ++o) {
        g[o] = static_cast<int32_t>(o / GROUP_SIZE + 1);
        x[o] = o * 0.25;
    }
    for (auto _ : state) {
        std::vector<double> y(N);
        for (uint32_t first = 0; first < N;) {
            uint32_t last = first;
            while (last + 1 < N && g[last + 1] == g[first]) ++last;
            for (uint32_t o = first; o <= last; ++o) y[o] = x[o];
            first = last + 1;
        }
        benchmark::DoNotOptimize(y.data());
    }
    state.SetItemsProcessed(state.iterations() * N);
}
BENCHMARK(BM_by_plain_baseline)->Unit(benchmark::kMillisecond);

}  // namespace
