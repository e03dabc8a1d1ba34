// est_mark_sample over 10^7 observations and 10 variables (one in a
// thousand missing), against a plain loop that tests the same ten cells and
// writes the same byte marker, in the same run. Both write an existing
// marker (as an estimation reusing e(sample) does): making a new variable
// lays the records out anew, which is the store's cost, not the marking's.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "bench_engine.h"
#include "core/missing.h"
#include "core/tokenizer.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "interp/syntax/obs_values.h"
#include "interp/syntax/syn_cmd_spec.h"
#include "interp/syntax/syntax.h"
#include "stats/sample.h"

namespace {

using bench::fresh_dataset;
using bench::must;

constexpr uint32_t N = 10000000;
constexpr int K = 10;

void data()
{
    static bool made = false;
    if (made) return;
    made = true;
    dsadf* ds = fresh_dataset();
    for (int k = 1; k <= K + 1; ++k)
        must(ds_add_var(ds, k <= K ? ST_DOUBLE : ST_BYTE, (k <= K ? "x" + std::to_string(k) : std::string("m")).c_str(),
                        "%10.0g") == 0,
             "variables");
    must(ds_add_obs(ds, N, 0) == 0, "observations");
    for (uint32_t o = 1; o <= N; ++o)
        for (int k = 1; k <= K; ++k)
            ds_set_num(ds, static_cast<uint32_t>(k), o, (o * 7 + static_cast<uint32_t>(k)) % 1000 == 0 ? MV_SYS : o * 0.5);
}

void BM_est_mark_sample_1e7x10(benchmark::State& state)
{
    data();
    syn_local_block b;
    tok_cursor c;
    tok_init(&c, "x1-x10");
    static constexpr syn_cmd_spec spec{.varlist = SYN_REQUIRED, .existing = 1};
    must(syn_parse_as(&c, b.get(), spec) == 0, "the varlist");
    est_sample s;
    for (auto _ : state) must(est_mark_sample(obs_select_of(b.get()), var_cols_of(b.get()), {.reuse = K + 1}, s) == 0, "est_mark_sample");
    state.SetItemsProcessed(state.iterations() * N);
}
BENCHMARK(BM_est_mark_sample_1e7x10)->Unit(benchmark::kMillisecond);

void BM_mark_sample_plain_loop_1e7x10(benchmark::State& state)
{
    data();
    for (auto _ : state) {
        int64_t n = 0;
        for (uint32_t o = 1; o <= N; ++o) {
            bool in = true;
            for (uint32_t k = 1; k <= K && in; ++k) in = ds_get_num(ds_current, k, o) < MV_SYS;
            ds_set_num(ds_current, K + 1, o, in ? 1 : 0);
            n += in;
        }
        benchmark::DoNotOptimize(n);
    }
    state.SetItemsProcessed(state.iterations() * N);
}
BENCHMARK(BM_mark_sample_plain_loop_1e7x10)->Unit(benchmark::kMillisecond);

}  // namespace
