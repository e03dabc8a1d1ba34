// for (i=1; i<=1e7; i++) s = s + x[i] over a 1 x 10^7 real vector x that a
// variable holds, typed as a trelm statement (compiled, then run on the
// virtual machine), next to the same loop without the subscript
// (s = s + i), R's for loop over a numeric vector (Rscript) and Python's
// over a list (/usr/bin/python3), all in the same run. The figure to read
// is "ns_per_iter" and the ratios between them; R and Python time their own
// loops and are skipped when they cannot be run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bench_engine.h"
#include "trelm/cmd/trelm_cmd.h"
#include "trelm/vm/tlv_value.h"
#include "trelm/trelm_install.h"

namespace {

constexpr int32_t N = 10000000;

void per_iter(benchmark::State& state)
{
    state.counters["ns_per_iter"] =
        benchmark::Counter(static_cast<double>(N), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void trelm_ready()
{
    bench::engine_start();
    static bool installed = false;
    if (installed) return;
    trelm_install();
    bench::add_commands("src/trelm/cmd", trelm_cmd_rows());
    installed = true;
}

// Runs the loop statement; s must end as want.
void trelm_loop(benchmark::State& state, const char* statement, double want)
{
    trelm_ready();
    tl_drop_external("x");
    tl_matrix* x = tl_new_external("x", TL_REAL, 1, N);
    bench::must(x != nullptr, "making x");
    auto* d = static_cast<double*>(x->data);
    for (int32_t k = 0; k < N; ++k) d[k] = k + 1;
    for (auto _ : state) {
        bench::must(bench::run("trelm: s = 0") == 0, "s = 0");
        bench::must(bench::run(statement) == 0, statement);
        state.PauseTiming();
        tl_matrix* s = tl_find_external("s");
        if (!s || *static_cast<double*>(s->data) != want) state.SkipWithError("the sum is wrong");
        state.ResumeTiming();
    }
    tl_drop_external("x");
    tl_drop_external("s");
    tl_drop_external("i");
    per_iter(state);
}

constexpr double SUM = double(N) * (N + 1) / 2;

void BM_tl_sub_loop(benchmark::State& state)
{
    trelm_loop(state, "trelm: for (i=1; i<=1e7; i++) s = s + x[i]", SUM);
}
BENCHMARK(BM_tl_sub_loop)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_tl_sub_loop_without_subscript(benchmark::State& state)
{
    trelm_loop(state, "trelm: for (i=1; i<=1e7; i++) s = s + i", SUM);
}
BENCHMARK(BM_tl_sub_loop_without_subscript)->UseRealTime()->Unit(benchmark::kMillisecond);

// Runs an outside interpreter that prints the seconds its loop took;
// skipped when it cannot be run.
void outside(benchmark::State& state, const std::string& cmd, const char* missing)
{
    double s = -1;
    for (auto _ : state) {
        FILE* p = popen(cmd.c_str(), "r");
        char buf[200] = "";
        bool got = p && fgets(buf, sizeof buf, p) != nullptr;
        int rc = p ? pclose(p) : -1;
        s = got && rc == 0 ? strtod(buf, nullptr) : -1;
    }
    if (s <= 0) {
        state.SkipWithError(missing);
        return;
    }
    state.counters["ns_per_iter"] = s * 1e9 / N;
}

void BM_tl_sub_loop_r(benchmark::State& state)
{
    outside(state,
            "Rscript -e 'x <- as.numeric(1:1e7); s <- 0; "
            "t <- system.time(for (i in 1:1e7) s <- s + x[i])[[\"elapsed\"]]; "
            "stopifnot(s == 1e7 * (1e7 + 1) / 2); cat(t, \"\\n\")' 2>/dev/null",
            "Rscript cannot be run");
}
BENCHMARK(BM_tl_sub_loop_r)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_tl_sub_loop_python(benchmark::State& state)
{
    outside(state,
            "/usr/bin/python3 -c '\n"
            "import time\n"
            "x = [float(k + 1) for k in range(10000000)]\n"
            "t = time.perf_counter()\n"
            "s = 0.0\n"
            "for i in range(1, 10000001):\n"
            "    s = s + x[i - 1]\n"
            "t = time.perf_counter() - t\n"
            "assert s == 1e7 * (1e7 + 1) / 2\n"
            "print(t)' 2>/dev/null",
            "/usr/bin/python3 cannot be run");
}
BENCHMARK(BM_tl_sub_loop_python)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
