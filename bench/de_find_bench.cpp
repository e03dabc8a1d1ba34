// Find in the Data Editor's grid: a search without a hit over 10^6
// observations of 10 variables (8 float, 2 str12) visits every cell, each
// formatted as the grid shows it and compared by the locale's collator. The
// baseline formats the same cells in a plain loop (fmt_to_str, ds_get_str),
// the work a search cannot avoid. The cancel run measures how long the
// search goes between two pumps of the window's events (the longest a
// Cancel waits to be seen) and from the Cancel to the search's return.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "bench_engine.h"
#include "core/fmt.h"
#include "core/output.h"
#include "data/cells.h"
#include "dataeditor/de_find.h"
#include "dataeditor/de_grid.h"

namespace {

constexpr uint32_t DFB_NOBS = 1000000;
constexpr int DFB_NUM = 8, DFB_STR = 2;

deGrid& dfb_grid()
{
    static deGrid g;
    static bool ready = false;
    if (ready) return g;
    ready = true;
    dsadf* ds = bench::fresh_dataset();
    for (int i = 1; i <= DFB_NUM; ++i) bench::must(ds_add_var(ds, ST_FLOAT, ("v" + std::to_string(i)).c_str(), "%9.0g") == 0, "a variable");
    for (int i = 1; i <= DFB_STR; ++i) bench::must(ds_add_var(ds, 12, ("s" + std::to_string(i)).c_str(), "%12s") == 0, "a variable");
    bench::must(ds_add_obs(ds, DFB_NOBS, 1) == 0, "the observations");
    uint64_t seed = 1;
    for (uint32_t o = 1; o <= DFB_NOBS; ++o) {
        for (int v = 1; v <= DFB_NUM; ++v) {
            seed = seed * 6364136223846793005ull + 1442695040888963407ull;
            ds_set_num(ds, static_cast<uint32_t>(v), o, static_cast<double>(seed >> 11) / 9007199254740992.0);
        }
        for (int v = DFB_NUM + 1; v <= DFB_NUM + DFB_STR; ++v) ds_set_str(ds, static_cast<uint32_t>(v), o, "text of cell");
    }
    g.view_width = 1600;
    g.view_height = 900;
    bench::must(deg_init(&g, false) == 0, "the grid");
    return g;
}

void BM_de_find_no_hit(benchmark::State& state)
{
    deGrid& g = dfb_grid();
    for (auto _ : state) {
        g.cur = {1, 1};
        benchmark::DoNotOptimize(deg_find_next(&g, "no such text", {}));
    }
    state.counters["cells"] = static_cast<double>(DFB_NOBS) * (DFB_NUM + DFB_STR);
}

void BM_de_find_format_baseline(benchmark::State& state)
{
    dfb_grid();
    char buf[OUT_FMTBUF_SIZE + 1];
    for (auto _ : state) {
        size_t bytes = 0;
        for (uint32_t o = 1; o <= DFB_NOBS; ++o) {
            for (uint32_t v = 1; v <= DFB_NUM; ++v) bytes += strlen(fmt_to_str(buf, ds_fmt + (v - 1) * DS_FMT_SIZE, ds_get_num(ds_current, v, o)));
            for (uint32_t v = DFB_NUM + 1; v <= DFB_NUM + DFB_STR; ++v) bytes += strlen(ds_get_str(ds_current, v, o, buf));
        }
        benchmark::DoNotOptimize(bytes);
    }
}

struct dfb_cancel_clock {
    using clock = std::chrono::steady_clock;
    clock::time_point last, cancelled;
    double max_gap_ms = 0;
    int pumps = 0;
};

void BM_de_find_cancel(benchmark::State& state)
{
    deGrid& g = dfb_grid();
    dfb_cancel_clock c;
    const de_ui saved = g.ui;
    g.ui.ctx = &c;
    // Cancel arrives with the 100th pump, deep into the search.
    g.ui.pump = [](void* ctx) {
        auto* k = static_cast<dfb_cancel_clock*>(ctx);
        const auto now = dfb_cancel_clock::clock::now();
        k->max_gap_ms = std::max(k->max_gap_ms, std::chrono::duration<double, std::milli>(now - k->last).count());
        k->last = now;
        if (++k->pumps == 100) {
            k->cancelled = now;
            // The grid is the benchmark's one record.
            dfb_grid().find_cancel = 1;
        }
    };
    double cancel_ms = 0;
    for (auto _ : state) {
        c.pumps = 0;
        c.last = dfb_cancel_clock::clock::now();
        g.cur = {1, 1};
        deg_find_next(&g, "no such text", {});
        cancel_ms = std::max(cancel_ms, std::chrono::duration<double, std::milli>(dfb_cancel_clock::clock::now() - c.cancelled).count());
    }
    g.ui = saved;
    state.counters["pump_gap_max_ms"] = c.max_gap_ms;
    state.counters["cancel_to_return_ms"] = cancel_ms;
}

}  // namespace

BENCHMARK(BM_de_find_no_hit)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_de_find_format_baseline)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_de_find_cancel)->Unit(benchmark::kMillisecond)->Iterations(5);
