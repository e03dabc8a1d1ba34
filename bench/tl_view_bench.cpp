// Every cell of a view onto 10^6 observations of 10 double variables, read
// through the view accessors in row-major order (observation by
// observation, variable by variable), next to the same loop calling the
// store's ds_get_num directly, in the same run. The figures to read are
// "ns_per_cell" of each and their ratio.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "core/object_store.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "data/strl.h"
#include "trelm/vm/tlv_value.h"
#include "trelm/vm/tlv_view.h"

namespace {

constexpr uint32_t NOBS = 1000000;
constexpr int32_t NVARS = 10;

// The current dataset: x1 .. x10 over 10^6 observations.
dsadf* view_dataset()
{
    static dsadf* ds = nullptr;
    if (ds) return ds;
    if (!strl_igso_empty && (strl_store_init() || strl_pool_init(1) || strl_empty_init())) {
        fprintf(stderr, "the long-string store did not start\n");
        exit(1);
    }
    ds = ds_new(true, true);
    if (!ds || ds_start(ds)) {
        fprintf(stderr, "the dataset did not start\n");
        exit(1);
    }
    for (int32_t j = 1; j <= NVARS; ++j) {
        char name[8];
        snprintf(name, sizeof name, "x%d", j);
        if (ds_add_var(ds, ST_DOUBLE, name, "%10.0g")) exit(1);
    }
    if (ds_add_obs(ds, NOBS, 0)) exit(1);
    for (uint32_t o = 1; o <= NOBS; ++o)
        for (int32_t j = 1; j <= NVARS; ++j) ds_set_num(ds, j, o, o + j);
    return ds;
}

void per_cell(benchmark::State& state)
{
    state.counters["ns_per_cell"] = benchmark::Counter(static_cast<double>(NOBS) * NVARS,
                                                       benchmark::Counter::kIsIterationInvariantRate |
                                                           benchmark::Counter::kInvert);
}

void BM_tl_view_read_all(benchmark::State& state)
{
    view_dataset();
    obj_store_init();
    tl_heap_init();
    tl_matrix* v = tl_new_view(TL_REAL, TL_VIEW_RANGE, NOBS, NVARS);
    for (int32_t j = 0; j < NVARS; ++j) tl_view_cols(v)[j] = j + 1;
    *tl_view_first(v) = 1;
    for (auto _ : state) {
        double sum = 0;
        for (int32_t i = 0; i < static_cast<int32_t>(NOBS); ++i)
            for (int32_t j = 0; j < NVARS; ++j) sum += tl_view_get_real(v, i, j);
        benchmark::DoNotOptimize(sum);
    }
    tl_free_matrix(v);
    per_cell(state);
}
BENCHMARK(BM_tl_view_read_all)->Unit(benchmark::kMillisecond);

void BM_tl_view_read_all_ds_get_num(benchmark::State& state)
{
    const dsadf* ds = view_dataset();
    for (auto _ : state) {
        double sum = 0;
        for (uint32_t o = 1; o <= NOBS; ++o)
            for (int32_t j = 1; j <= NVARS; ++j) sum += ds_get_num(ds, static_cast<uint32_t>(j), o);
        benchmark::DoNotOptimize(sum);
    }
    per_cell(state);
}
BENCHMARK(BM_tl_view_read_all_ds_get_num)->Unit(benchmark::kMillisecond);

}  // namespace
