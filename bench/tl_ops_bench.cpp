// z = x + y on two 1 x 10^7 real vectors that variables hold (so the sum
// goes into a new value, as in a statement), next to a plain C++ loop into
// a freshly allocated vector and numpy's x + y in the system Python 3, all
// in the same run. The figure to read is "ns_per_elem" and the ratios
// between the three (wall-clock time for all three, as numpy reports its
// own); numpy is skipped when it cannot be imported.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/mem_alloc.h"
#include "core/object_store.h"
#include "trelm/vm/tlv_funcstore.h"
#include "trelm/vm/tlv_opcodes.h"
#include "trelm/vm/tlv_vm.h"
#include "trelm/vm/tlv_vmstate.h"

namespace {

constexpr int32_t N = 10000000;

void per_elem(benchmark::State& state)
{
    state.counters["ns_per_elem"] =
        benchmark::Counter(static_cast<double>(N), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

tl_matrix* vector_of(double start)
{
    tl_matrix* v = tl_new_matrix(TL_REAL, 1, N);
    auto* d = static_cast<double*>(v->data);
    for (int32_t k = 0; k < N; ++k) d[k] = start + k;
    v->lc = 1;  // held, as by a variable
    return v;
}

void BM_tl_ops_add_vectors(benchmark::State& state)
{
    obj_store_init();
    tl_heap_init();
    if (tl_stack_init(1)) state.SkipWithError("no stack");
    const std::vector<int32_t> code = {1420, 1420, TL_OP_ADD, TL_OP_RET};
    tl_function* f = tl_fn_new(nullptr, "sum", nullptr, static_cast<int64_t>(code.size()) * 4);
    memcpy(f->code, code.data(), code.size() * 4);
    tl_call_depth = 0;
    tl_matrix* x = vector_of(1);
    tl_matrix* y = vector_of(2);
    for (auto _ : state) {
        tl_call_depth = 0;
        tl_push(x);
        tl_push(y);
        tl_call_depth = -1;
        tl_errcode = 0;
        tl_run_function(f, 2);
        auto* z = static_cast<tl_matrix*>(*tl_stk.top);
        if (tl_errcode || z == x || z == y || static_cast<double*>(z->data)[N - 1] != 2.0 * N + 1)
            state.SkipWithError("the sum is wrong");
        tl_pop();  // the old z goes when the next one is assigned
    }
    tl_release(x);
    tl_release(y);
    tl_fn_destroy(f);
    per_elem(state);
}
BENCHMARK(BM_tl_ops_add_vectors)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_tl_ops_add_vectors_cpp(benchmark::State& state)
{
    std::vector<double> x(N), y(N);
    for (int32_t k = 0; k < N; ++k) {
        x[k] = 1.0 + k;
        y[k] = 2.0 + k;
    }
    for (auto _ : state) {
        std::unique_ptr<double[]> z(new double[N]);
        for (int32_t k = 0; k < N; ++k) z[k] = x[k] + y[k];
        benchmark::DoNotOptimize(z.get());
        benchmark::ClobberMemory();
    }
    per_elem(state);
}
BENCHMARK(BM_tl_ops_add_vectors_cpp)->UseRealTime()->Unit(benchmark::kMillisecond);

// The same loop into a block from the engine's allocator (which asks for
// huge pages on large blocks, as numpy does): the sum itself without the
// cost of faulting in 4 KiB pages.
void BM_tl_ops_add_vectors_cpp_engine_alloc(benchmark::State& state)
{
    std::vector<double> x(N), y(N);
    for (int32_t k = 0; k < N; ++k) {
        x[k] = 1.0 + k;
        y[k] = 2.0 + k;
    }
    for (auto _ : state) {
        auto* z = static_cast<double*>(mem_alloc(int64_t(N) * 8));
        for (int32_t k = 0; k < N; ++k) z[k] = x[k] + y[k];
        benchmark::DoNotOptimize(z);
        benchmark::ClobberMemory();
        free(z);
    }
    per_elem(state);
}
BENCHMARK(BM_tl_ops_add_vectors_cpp_engine_alloc)->UseRealTime()->Unit(benchmark::kMillisecond);

// numpy times its own sums; ns per element, negative when it is not there.
void BM_tl_ops_add_vectors_numpy(benchmark::State& state)
{
    const char* cmd =
        "/usr/bin/python3 -c '\n"
        "import time\n"
        "import numpy as np\n"
        "x = np.arange(1.0, 10000001.0)\n"
        "y = np.arange(2.0, 10000002.0)\n"
        "best = []\n"
        "for _ in range(10):\n"
        "    t = time.perf_counter()\n"
        "    z = x + y\n"
        "    best.append(time.perf_counter() - t)\n"
        "    del z\n"
        "print(sum(best) / len(best) * 100)' 2>/dev/null";
    double ns = -1;
    for (auto _ : state) {
        FILE* p = popen(cmd, "r");
        char buf[200] = "";
        bool got = p && fgets(buf, sizeof buf, p) != nullptr;
        int rc = p ? pclose(p) : -1;
        ns = got && rc == 0 ? strtod(buf, nullptr) : -1;
    }
    if (ns < 0) {
        state.SkipWithError("numpy is not importable by /usr/bin/python3");
        return;
    }
    state.counters["ns_per_elem"] = ns;
}
BENCHMARK(BM_tl_ops_add_vectors_numpy)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
