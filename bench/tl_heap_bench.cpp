// Trelm scalars created and released: the recycling caches should keep the
// loop away from the system allocator. The baseline is malloc and free of
// the same 8-byte payload, so the figure to read is the ratio of the two;
// the counter "allocs" is the number of engine allocations the loop made.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "core/mem_alloc.h"
#include "core/object_store.h"
#include "trelm/vm/tlv_value.h"
#include "trelm/vm/tlv_vmstate.h"

namespace {

void BM_tl_scalar_pairs(benchmark::State& state)
{
    obj_free_type(TL_KIND_VALUE);
    tl_heap_init();
    tl_call_depth = 0;
    tl_free_matrix(tl_new_real(0));  // warm-up: one header and one block cached
    const int64_t n = state.range(0);
    int64_t allocs = 0;
    for (auto _ : state) {
        mem_fail_countdown = 1 << 30;
        for (int64_t i = 0; i < n; ++i) {
            tl_matrix* v = tl_new_real(static_cast<double>(i));
            benchmark::DoNotOptimize(v->data);
            tl_release(v);
        }
        allocs += (1 << 30) - mem_fail_countdown;
        mem_fail_countdown = 0;
    }
    state.counters["allocs"] = static_cast<double>(allocs);
    state.counters["per_pair"] =
        benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    tl_call_depth = -1;
    tl_heap_release_caches();
}
BENCHMARK(BM_tl_scalar_pairs)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_tl_scalar_pairs_baseline(benchmark::State& state)
{
    const int64_t n = state.range(0);
    for (auto _ : state)
        for (int64_t i = 0; i < n; ++i) {
            auto* p = static_cast<double*>(malloc(8));
            *p = static_cast<double>(i);
            benchmark::DoNotOptimize(p);
            free(p);
        }
    state.counters["per_pair"] =
        benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_tl_scalar_pairs_baseline)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace
