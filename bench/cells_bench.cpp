// Cell access and repartitioning of the dataset store.
//
// ds_get_num and ds_set_num run once per observation in nearly every
// command, so they are measured as a sequential loop over 10^7 observations
// of a double variable, against the same loop over a std::vector<double>:
// the figure to read is the ratio of items per second. A repartition moves
// 10^7 records of 40 bytes to another width through the one spare segment;
// its baseline copies the same records between two plain buffers.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "data/cells.h"
#include "data/dataset.h"
#include "data/segments.h"
#include "data/strl.h"

namespace {

constexpr uint32_t NOBS = 10000000;

// A started dataset with the default tuning (no session limits): 32m
// segments and room for 2^31 records.
dsadf* new_dataset()
{
    if (!strl_igso_empty && (strl_store_init() || strl_pool_init(1) || strl_empty_init())) {
        fprintf(stderr, "the long-string store did not start\n");
        exit(1);
    }
    dsadf* ds = ds_new(false, true);
    if (!ds || ds_start(ds)) {
        fprintf(stderr, "the dataset did not start\n");
        exit(1);
    }
    return ds;
}

// One double variable over 10^7 observations.
dsadf* double_dataset()
{
    static dsadf* ds = nullptr;
    if (ds) return ds;
    ds = new_dataset();
    if (ds_add_var(ds, ST_DOUBLE, "x", "%10.0g") || ds_add_obs(ds, NOBS, 0)) {
        fprintf(stderr, "no room for the data\n");
        exit(1);
    }
    for (uint32_t o = 1; o <= NOBS; ++o) ds_set_num(ds, 1, o, o);
    return ds;
}

std::vector<double>& double_vector()
{
    static std::vector<double> v;
    if (v.empty()) {
        v.resize(NOBS);
        for (uint32_t i = 0; i < NOBS; ++i) v[i] = i + 1;
    }
    return v;
}

void BM_ds_get_num(benchmark::State& state)
{
    const dsadf* ds = double_dataset();
    for (auto _ : state) {
        double sum = 0;
        for (uint32_t o = 1; o <= NOBS; ++o) sum += ds_get_num(ds, 1, o);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * NOBS);
}
BENCHMARK(BM_ds_get_num)->Unit(benchmark::kMillisecond);

void BM_vector_get_baseline(benchmark::State& state)
{
    const std::vector<double>& v = double_vector();
    for (auto _ : state) {
        double sum = 0;
        for (uint32_t o = 0; o < NOBS; ++o) sum += v[o];
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * NOBS);
}
BENCHMARK(BM_vector_get_baseline)->Unit(benchmark::kMillisecond);

void BM_ds_set_num(benchmark::State& state)
{
    dsadf* ds = double_dataset();
    double x = 0;
    for (auto _ : state) {
        for (uint32_t o = 1; o <= NOBS; ++o) ds_set_num(ds, 1, o, x + o);
        benchmark::ClobberMemory();
        x += 1;
    }
    state.SetItemsProcessed(state.iterations() * NOBS);
}
BENCHMARK(BM_ds_set_num)->Unit(benchmark::kMillisecond);

void BM_vector_set_baseline(benchmark::State& state)
{
    std::vector<double>& v = double_vector();
    double x = 0;
    for (auto _ : state) {
        double* p = v.data();
        benchmark::DoNotOptimize(p);
        for (uint32_t o = 0; o < NOBS; ++o) p[o] = x + o;
        benchmark::ClobberMemory();
        x += 1;
    }
    state.SetItemsProcessed(state.iterations() * NOBS);
}
BENCHMARK(BM_vector_set_baseline)->Unit(benchmark::kMillisecond);

// 10^7 records of five doubles (40 bytes), moved between widths 48 and 40
// in turn, the observation map rebuilt each time.
void BM_ds_repart(benchmark::State& state)
{
    dsadf* ds = new_dataset();
    for (int v = 0; v < 5; ++v) {
        char name[8];
        snprintf(name, sizeof name, "x%d", v);
        if (ds_add_var(ds, ST_DOUBLE, name, "%10.0g")) std::abort();
    }
    if (ds_add_obs(ds, NOBS, 0)) std::abort();
    const uint64_t wide = 48;
    const uint64_t need = NOBS / (ds->obs.segment_size / wide) + 1;
    if (ds_add_S(ds, static_cast<int64_t>(need)) || ds_repart(ds, 40) || ds_fsa_update(ds)) std::abort();
    for (uint32_t o = 1; o <= NOBS; ++o) ds_set_num(ds, 5, o, o);
    uint64_t to = wide;
    for (auto _ : state) {
        if (ds_repart(ds, to) || ds_fsa_update(ds)) state.SkipWithError("repartition failed");
        to = to == wide ? 40 : wide;
    }
    if (ds_get_num(ds, 5, NOBS) != NOBS) state.SkipWithError("a value was lost");
    state.SetItemsProcessed(state.iterations() * NOBS);
    ds_free(ds);
}
BENCHMARK(BM_ds_repart)->Unit(benchmark::kMillisecond)->Iterations(6);

void BM_record_copy_baseline(benchmark::State& state)
{
    std::vector<char> from(static_cast<size_t>(NOBS) * 48, 1), to(static_cast<size_t>(NOBS) * 48);
    uint64_t w_from = 40, w_to = 48;
    for (auto _ : state) {
        const char* src = from.data();
        char* dst = to.data();
        for (uint32_t r = 0; r < NOBS; ++r) memcpy(dst + r * w_to, src + r * w_from, 40);
        benchmark::ClobberMemory();
        std::swap(from, to);
        std::swap(w_from, w_to);
    }
    state.SetItemsProcessed(state.iterations() * NOBS);
}
BENCHMARK(BM_record_copy_baseline)->Unit(benchmark::kMillisecond)->Iterations(6);

}  // namespace
