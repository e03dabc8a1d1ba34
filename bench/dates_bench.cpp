// Reading clock values from text: 10^6 texts such as "15mar2010 14:05:07"
// parsed by dt_clock_parse with the mask "DMYhms", beside the C library
// reading the same texts (strptime and timegm) in the same run; and
// generate double t = clock(s, "DMYhms") over 10^6 observations, beside the
// parse loop alone. Read the ratios; the aim is 10^6 parses well within a
// second.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "bench_engine.h"
#include "data/cells.h"
#include "data/dates.h"
#include "interp/exec/dispatch.h"

namespace {

using bench::fresh_dataset;
using bench::must;
using bench::run;

constexpr uint32_t NTEXTS = 1000000;

// Dates from 1960 to about 2097 with varied times of day.
const std::vector<std::string>& clock_texts()
{
    static std::vector<std::string> texts;
    if (!texts.empty()) return texts;
    static const char* const mon[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                      "jul", "aug", "sep", "oct", "nov", "dec"};
    texts.reserve(NTEXTS);
    char buf[64];
    for (uint32_t i = 0; i < NTEXTS; ++i) {
        snprintf(buf, sizeof buf, "%02u%s%u %02u:%02u:%02u", i % 28 + 1, mon[i % 12], 1960 + i % 137, i % 24,
                 (i / 7) % 60, (i / 3) % 60);
        texts.emplace_back(buf);
    }
    return texts;
}

void BM_dt_clock_parse(benchmark::State& state)
{
    const auto& texts = clock_texts();
    double sum = 0;
    for (auto _ : state) {
        for (const std::string& t : texts) sum += dt_clock_parse(t.c_str(), "DMYhms", 'c', 0);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * NTEXTS);
}
BENCHMARK(BM_dt_clock_parse)->Unit(benchmark::kMillisecond)->Iterations(5);

// The baseline: the C library reads the same texts into seconds since 1970.
void BM_baseline_strptime(benchmark::State& state)
{
    const auto& texts = clock_texts();
    double sum = 0;
    for (auto _ : state) {
        for (const std::string& t : texts) {
            struct tm tm = {};
            if (strptime(t.c_str(), "%d%b%Y %H:%M:%S", &tm)) sum += static_cast<double>(timegm(&tm));
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * NTEXTS);
}
BENCHMARK(BM_baseline_strptime)->Unit(benchmark::kMillisecond)->Iterations(5);

// The current dataset: the texts in a str20 variable s.
void text_dataset()
{
    const auto& texts = clock_texts();
    dsadf* ds = fresh_dataset();
    must(ds_add_var(ds, 20, "s", "%20s") == 0, "variable");
    must(ds_add_obs(ds, NTEXTS, 0) == 0, "observations");
    for (uint32_t o = 1; o <= NTEXTS; ++o) ds_set_str(ds, 1, o, texts[o - 1].c_str());
    cmd_var_mark = 1;
}

void BM_generate_clock(benchmark::State& state)
{
    text_dataset();
    for (auto _ : state) {
        must(run("generate double t = clock(s, \"DMYhms\")") == 0, "generate");
        state.PauseTiming();
        must(run("drop t") == 0, "drop");
        state.ResumeTiming();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * NTEXTS);
}
BENCHMARK(BM_generate_clock)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
