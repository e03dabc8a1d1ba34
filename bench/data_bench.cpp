// The data commands on 10^7 observations, run as typed, each beside a plain
// C++ loop over std::vectors doing the same work in the same run (the
// baselines). Read the ratio of each pair. The Break benchmark presses Break
// from the event pump after 200 ms and reports how long the command took to
// stop after that.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

#include "bench_engine.h"
#include "core/events.h"
#include "core/hooks.h"
#include "data/cells.h"
#include "interp/exec/dispatch.h"

namespace {

using bench::fresh_dataset;
using bench::must;
using bench::run;

constexpr uint32_t NOBS = 10000000;

std::vector<double> random_column()
{
    std::mt19937_64 gen(12345);
    std::uniform_real_distribution<double> u(0, 1);
    std::vector<double> x(NOBS);
    for (auto& v : x) v = u(gen);
    return x;
}

// The current dataset: x (random doubles) and id = _n.
dsadf* random_dataset()
{
    static const std::vector<double> x = random_column();
    dsadf* ds = fresh_dataset();
    must(ds_add_var(ds, ST_DOUBLE, "x", "%10.0g") == 0 && ds_add_var(ds, ST_DOUBLE, "id", "%10.0g") == 0, "variables");
    must(ds_add_obs(ds, NOBS, 0) == 0, "observations");
    for (uint32_t o = 1; o <= NOBS; ++o) {
        ds_set_num(ds, 1, o, x[o - 1]);
        ds_set_num(ds, 2, o, o);
    }
    cmd_var_mark = 2;
    return ds;
}

// Times one command, each time on a new copy of the random dataset.
void run_on_fresh_data(benchmark::State& state, const char* line)
{
    for (auto _ : state) {
        state.PauseTiming();
        random_dataset();
        state.ResumeTiming();
        must(run(line) == 0, line);
    }
}

// The baseline's dataset: records of two doubles, the random key and the row.
std::vector<std::pair<double, double>> records(const std::vector<double>& x)
{
    std::vector<std::pair<double, double>> rec(NOBS);
    for (size_t i = 0; i < NOBS; ++i) rec[i] = {x[i], static_cast<double>(i)};
    return rec;
}

// ---- generate and replace ---------------------------------------------------------------------

void BM_generate_2x_plus_1(benchmark::State& state)
{
    dsadf* ds = random_dataset();
    for (auto _ : state) {
        must(run("generate double y = 2*x + 1") == 0, "generate");
        state.PauseTiming();
        ds_trunc_vars(ds, 2, 1);
        cmd_var_mark = 2;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_generate_2x_plus_1)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_replace_3x_plus_1(benchmark::State& state)
{
    random_dataset();
    must(run("generate double y = 2*x + 1") == 0, "generate");
    cmd_var_mark = 3;
    for (auto _ : state) must(run("replace y = 3*x + 1") == 0, "replace");
}
BENCHMARK(BM_replace_3x_plus_1)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_baseline_2x_plus_1(benchmark::State& state)
{
    const std::vector<double> x = random_column();
    std::vector<double> y(NOBS);
    for (auto _ : state) {
        for (size_t i = 0; i < NOBS; ++i) y[i] = 2 * x[i] + 1;
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_baseline_2x_plus_1)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same work as the store must do it: a new variable widens every record
// (two doubles become three, in a newly taken block), and a replace keeps
// the old column until it has finished so that Break can put it back.
struct record3 {
    double x, id, y;
};

void BM_baseline_2x_plus_1_widen(benchmark::State& state)
{
    const auto rec = records(random_column());
    for (auto _ : state) {
        std::vector<record3> wide(NOBS);
        for (size_t i = 0; i < NOBS; ++i) wide[i] = {rec[i].first, rec[i].second, 2 * rec[i].first + 1};
        benchmark::DoNotOptimize(wide.data());
    }
}
BENCHMARK(BM_baseline_2x_plus_1_widen)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_baseline_3x_plus_1_undo(benchmark::State& state)
{
    const std::vector<double> x = random_column();
    std::vector<double> y(NOBS);
    for (auto _ : state) {
        std::vector<double> undo(y);
        for (size_t i = 0; i < NOBS; ++i) y[i] = 3 * x[i] + 1;
        benchmark::DoNotOptimize(undo.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_baseline_3x_plus_1_undo)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same commands over columns of every numeric storage type, with and
// without a condition: the block decode and encode of each type, and the
// masked stores of an if-condition.
dsadf* typed_dataset()
{
    dsadf* ds = random_dataset();
    must(ds_add_var(ds, ST_FLOAT, "f", "%9.0g") == 0 && ds_add_var(ds, ST_BYTE, "b", "%8.0g") == 0 &&
             ds_add_var(ds, ST_INT, "i", "%8.0g") == 0 && ds_add_var(ds, ST_LONG, "l", "%12.0g") == 0,
         "typed variables");
    for (uint32_t o = 1; o <= NOBS; ++o) {
        const double x = ds_get_num(ds, 1, o);
        ds_set_num(ds, 3, o, x);
        ds_set_num(ds, 4, o, static_cast<double>(o % 100));
        ds_set_num(ds, 5, o, static_cast<double>(o % 30000));
        ds_set_num(ds, 6, o, static_cast<double>(o));
    }
    cmd_var_mark = 6;
    return ds;
}

void BM_generate_typed_sources(benchmark::State& state)
{
    dsadf* ds = typed_dataset();
    for (auto _ : state) {
        must(run("generate double y = f + b*i + l") == 0, "generate");
        state.PauseTiming();
        ds_trunc_vars(ds, 6, 1);
        cmd_var_mark = 6;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_generate_typed_sources)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_generate_float_if(benchmark::State& state)
{
    dsadf* ds = typed_dataset();
    for (auto _ : state) {
        must(run("generate float y = 2*x + 1 if x < .5") == 0, "generate");
        state.PauseTiming();
        ds_trunc_vars(ds, 6, 1);
        cmd_var_mark = 6;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_generate_float_if)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_generate_int(benchmark::State& state)
{
    dsadf* ds = typed_dataset();
    for (auto _ : state) {
        must(run("generate int y = b + i") == 0, "generate");
        state.PauseTiming();
        ds_trunc_vars(ds, 6, 1);
        cmd_var_mark = 6;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_generate_int)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_replace_if(benchmark::State& state)
{
    random_dataset();
    must(run("generate double y = 2*x + 1") == 0, "generate");
    cmd_var_mark = 3;
    for (auto _ : state) must(run("replace y = 3*x + 1 if x < .5") == 0, "replace");
}
BENCHMARK(BM_replace_if)->Unit(benchmark::kMillisecond)->Iterations(3);

// ---- sort -------------------------------------------------------------------------------------

void BM_sort_random(benchmark::State& state) { run_on_fresh_data(state, "sort x"); }
BENCHMARK(BM_sort_random)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_sort_presorted(benchmark::State& state)
{
    random_dataset();
    must(run("sort x") == 0, "sort");
    for (auto _ : state) must(run("sort x") == 0, "sort again");
}
BENCHMARK(BM_sort_presorted)->Unit(benchmark::kMillisecond)->Iterations(3);

// Records of two doubles sorted by the first.
void BM_baseline_sort_random(benchmark::State& state)
{
    const std::vector<double> x = random_column();
    for (auto _ : state) {
        state.PauseTiming();
        auto rec = records(x);
        state.ResumeTiming();
        std::sort(rec.begin(), rec.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        benchmark::DoNotOptimize(rec.data());
    }
}
BENCHMARK(BM_baseline_sort_random)->Unit(benchmark::kMillisecond)->Iterations(1);

// ---- keep if ----------------------------------------------------------------------------------

void BM_keep_if(benchmark::State& state) { run_on_fresh_data(state, "keep if x < .5"); }
BENCHMARK(BM_keep_if)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_baseline_keep_if(benchmark::State& state)
{
    const std::vector<double> x = random_column();
    for (auto _ : state) {
        state.PauseTiming();
        auto rec = records(x);
        state.ResumeTiming();
        size_t n = 0;
        for (size_t i = 0; i < NOBS; ++i)
            if (rec[i].first < .5) rec[n++] = rec[i];
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(BM_baseline_keep_if)->Unit(benchmark::kMillisecond)->Iterations(2);

// ---- Break ------------------------------------------------------------------------------------

using clock_type = std::chrono::steady_clock;
clock_type::time_point break_at;
bool break_pressed = false;

void press_break_later()
{
    if (!break_pressed && clock_type::now() >= break_at) {
        break_pressed = true;
        break_at = clock_type::now();
        util_break_request();
    }
}

// The time from Break to the command's return, for a command that would run
// for seconds: the figure to read is break_latency_ms.
void break_latency(benchmark::State& state, const char* line)
{
    double worst_ms = 0;
    for (auto _ : state) {
        state.PauseTiming();
        random_dataset();
        state.ResumeTiming();
        break_pressed = false;
        break_at = clock_type::now() + std::chrono::milliseconds(200);
        gui_hooks.pump_events = press_break_later;
        const int32_t rc = run(line);
        const auto stopped = clock_type::now();
        gui_hooks.pump_events = nullptr;
        break_flag = 0;
        if (!break_pressed || rc != 1) state.SkipWithError("the command was not stopped by Break");
        worst_ms = std::max(worst_ms, std::chrono::duration<double, std::milli>(stopped - break_at).count());
    }
    state.counters["break_latency_ms"] = worst_ms;
}

void BM_break_sort(benchmark::State& state) { break_latency(state, "sort x"); }
BENCHMARK(BM_break_sort)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_break_replace(benchmark::State& state)
{
    break_latency(state, "generate double y = ((x*x+1)*(x*x+2)*(x*x+3)*(x*x+4))^0.5 + x^3 + x^4 + x^5 + x^6");
}
BENCHMARK(BM_break_replace)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
