// ov_matrix() writing a 2,000 x 2,000 Trelm matrix into the command
// language's store and reading it back, once with a symmetric value (kept
// packed) and once with a general one (kept dense), next to a memcpy of the
// same 32 MB there and back. The figure to read is the ratio of each
// round trip to the memcpy pair, measured in the same run.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "core/object_store.h"
#include "trelm/builtins/tlb_table.h"
#include "trelm/vm/tlv_errors.h"
#include "trelm/vm/tlv_value.h"
#include "trelm/vm/tlv_vm.h"
#include "trelm/vm/tlv_vmstate.h"
#include "trelm/builtins/data/tlb_matrix.h"

namespace {

constexpr int32_t N = 2000;

void setup()
{
    static bool done = false;
    if (done) return;
    obj_store_init();
    tl_heap_init();
    tl_stack_init(1);
    tlc_builtins_init();
    done = true;
}

tl_matrix* name_value()
{
    tl_matrix* s = tl_new_matrix(TL_STRING, 1, 1);
    tl_str_set(static_cast<void**>(s->data), 0, "Big", 3);
    return s;
}

tl_matrix* square(bool symmetric)
{
    tl_matrix* v = tl_new_matrix(TL_REAL, N, N);
    auto* d = static_cast<double*>(v->data);
    for (int32_t i = 0; i < N; ++i)
        for (int32_t j = 0; j < N; ++j)
            d[static_cast<int64_t>(i) * N + j] = symmetric ? i + j : i * 3.0 + j;
    return v;
}

void round_trip(benchmark::State& state, bool symmetric)
{
    setup();
    tl_matrix* value = square(symmetric);
    tl_push(value);  // held for the whole run
    for (auto _ : state) {
        tl_push(name_value());
        tl_push(value);
        tlb_ov_matrix(2);
        tl_pop();
        tl_push(name_value());
        tlb_ov_matrix(1);
        benchmark::DoNotOptimize(static_cast<tl_matrix*>(tl_stk.top[0])->data);
        tl_pop();
        if (tl_errcode) state.SkipWithError("ov_matrix() failed");
    }
    tl_pop();
    state.SetBytesProcessed(state.iterations() * 2LL * N * N * 8);
}

void BM_tl_ov_matrix_symmetric(benchmark::State& state) { round_trip(state, true); }
void BM_tl_ov_matrix_general(benchmark::State& state) { round_trip(state, false); }

void BM_memcpy_32mb_there_and_back(benchmark::State& state)
{
    std::vector<double> a(static_cast<size_t>(N) * N, 1.0), b(a.size());
    for (auto _ : state) {
        memcpy(b.data(), a.data(), a.size() * sizeof(double));
        benchmark::ClobberMemory();
        memcpy(a.data(), b.data(), a.size() * sizeof(double));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * 2LL * N * N * 8);
}

}  // namespace

BENCHMARK(BM_memcpy_32mb_there_and_back)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_tl_ov_matrix_symmetric)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_tl_ov_matrix_general)->Unit(benchmark::kMillisecond);
