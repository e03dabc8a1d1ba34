// The virtual machine's dispatch loop on a hand-assembled counting loop of
// 10^7 iterations (load, branch if false, decrement, increment, jump), next
// to the same loop as a plain C++ loop, in the system Python 3 and in
// Rscript, all in the same run. The figure to read is "ns_per_iter" and the
// ratios between the four; a language that is not installed is skipped.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/object_store.h"
#include "trelm/vm/tlv_funcstore.h"
#include "trelm/vm/tlv_vm.h"
#include "trelm/vm/tlv_vmstate.h"

namespace {

constexpr int64_t N = 10000000;

// f(n, i): while (n) { n--; i++ }; return i.
const std::vector<int32_t> loop_code = {1420, 1420,
                                        7, 0,    // 2: load n
                                        28, 12,  // 4: to 12 when n is 0
                                        9, 0,    // 6: n -= 1
                                        8, 1,    // 8: i += 1
                                        1, 2,    // 10: back to 2
                                        7, 1,    // 12: load i
                                        3};

void BM_tl_vm_count_loop(benchmark::State& state)
{
    obj_store_init();
    tl_heap_init();
    if (tl_stack_init(1)) state.SkipWithError("no stack");
    tl_function* f = tl_fn_new(nullptr, "count", nullptr, static_cast<int64_t>(loop_code.size()) * 4);
    memcpy(f->code, loop_code.data(), loop_code.size() * 4);
    for (auto _ : state) {
        tl_call_depth = 0;
        tl_push(tl_new_real(static_cast<double>(N)));
        tl_push(tl_new_real(0));
        tl_call_depth = -1;
        tl_errcode = 0;
        tl_run_function(f, 2);
        double i = *static_cast<double*>(static_cast<tl_matrix*>(*tl_stk.top)->data);
        if (tl_errcode || i != static_cast<double>(N)) state.SkipWithError("the loop did not count");
        tl_pop();
    }
    tl_fn_destroy(f);
    state.counters["ns_per_iter"] =
        benchmark::Counter(static_cast<double>(N), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_tl_vm_count_loop)->Unit(benchmark::kMillisecond);

void BM_tl_vm_count_loop_cpp(benchmark::State& state)
{
    for (auto _ : state) {
        double n = static_cast<double>(N), i = 0;
        while (n != 0) {
            benchmark::DoNotOptimize(n -= 1);
            benchmark::DoNotOptimize(i += 1);
        }
        benchmark::DoNotOptimize(i);
    }
    state.counters["ns_per_iter"] =
        benchmark::Counter(static_cast<double>(N), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_tl_vm_count_loop_cpp)->Unit(benchmark::kMillisecond);

// Runs a program that times the loop itself and prints its ns per
// iteration; negative when the program is not there.
double run_timed(const char* cmd)
{
    FILE* p = popen(cmd, "r");
    if (!p) return -1;
    char buf[200] = "";
    bool got = fgets(buf, sizeof buf, p) != nullptr;
    int rc = pclose(p);
    return got && rc == 0 ? strtod(buf, nullptr) : -1;
}

void report_other(benchmark::State& state, const char* cmd, const char* what)
{
    double ns = 0;
    for (auto _ : state) ns = run_timed(cmd);
    if (ns < 0) {
        state.SkipWithError((std::string(what) + " is not installed").c_str());
        return;
    }
    state.counters["ns_per_iter"] = ns;
}

void BM_tl_vm_count_loop_python(benchmark::State& state)
{
    report_other(state,
                 "/usr/bin/python3 -c '\n"
                 "import time\n"
                 "def f(n):\n"
                 "    i = 0\n"
                 "    t = time.perf_counter()\n"
                 "    while n:\n"
                 "        n -= 1\n"
                 "        i += 1\n"
                 "    return time.perf_counter() - t\n"
                 "print(f(10000000) * 100)' 2>/dev/null",
                 "python3");
}
BENCHMARK(BM_tl_vm_count_loop_python)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_tl_vm_count_loop_r(benchmark::State& state)
{
    report_other(state,
                 "Rscript -e 'f <- function(n) { i <- 0; t <- proc.time()[[3]]; "
                 "while (n != 0) { n <- n - 1; i <- i + 1 }; proc.time()[[3]] - t }; "
                 "cat(f(1e7) * 100, \"\\n\")' 2>/dev/null",
                 "Rscript");
}
BENCHMARK(BM_tl_vm_count_loop_r)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
