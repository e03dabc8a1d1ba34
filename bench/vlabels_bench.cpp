// A value-label set of 65,536 labels built one label at a time, as a
// do-file loop of "label define l <i> "t<i>", add" builds it: through the
// store's insert and through the command as typed. The baseline pushes the
// same codes and texts onto two std::vectors in the same run; read the
// ratio of each figure to it.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench_engine.h"
#include "core/object_store.h"
#include "data/vlabels.h"

namespace {

using bench::must;
using bench::run;

constexpr int32_t NLABELS = 65536;

void drop_set(const char* name)
{
    if (vl_set* s = vl_find(name)) obj_free(s);
}

// NLABELS values added one at a time: ascending, each at the end of the
// set, or descending, each at the front, so every entry already there moves.
void insert_labels(benchmark::State& state, bool descending)
{
    bench::engine_start();
    char text[24];
    for (auto _ : state) {
        state.PauseTiming();
        drop_set("l");
        vl_set* s = vl_create("l", 0, 0);
        state.ResumeTiming();
        for (int32_t k = 1; k <= NLABELS; ++k) {
            const int32_t i = descending ? NLABELS + 1 - k : k;
            snprintf(text, sizeof text, "t%d", i);
            s = vl_insert(s, descending ? 0 : s->n, text, i);
        }
        must(s && s->n == NLABELS, "vl_insert");
    }
    drop_set("l");
}

void BM_vl_insert_ascending(benchmark::State& state) { insert_labels(state, false); }
BENCHMARK(BM_vl_insert_ascending)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_vl_insert_descending(benchmark::State& state) { insert_labels(state, true); }
BENCHMARK(BM_vl_insert_descending)->Unit(benchmark::kMillisecond)->Iterations(1);

// The command as a do-file loop runs it, one label per line.
void BM_label_define_add(benchmark::State& state)
{
    bench::fresh_dataset();
    std::vector<std::string> lines;
    lines.reserve(NLABELS);
    for (int32_t i = 1; i <= NLABELS; ++i) lines.push_back("_label define l " + std::to_string(i) + " \"t" + std::to_string(i) + "\", add");
    for (auto _ : state) {
        state.PauseTiming();
        drop_set("l");
        state.ResumeTiming();
        for (const std::string& line : lines) must(run(line.c_str()) == 0, "label define");
    }
    must(vl_count("l") == NLABELS, "label count");
    drop_set("l");
}
BENCHMARK(BM_label_define_add)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_baseline_vectors(benchmark::State& state)
{
    char text[24];
    for (auto _ : state) {
        std::vector<int32_t> codes, offsets;
        std::string texts;
        for (int32_t i = 1; i <= NLABELS; ++i) {
            snprintf(text, sizeof text, "t%d", i);
            offsets.push_back(static_cast<int32_t>(texts.size()));
            codes.push_back(i);
            texts.append(text, strlen(text) + 1);
        }
        benchmark::DoNotOptimize(texts.data());
        benchmark::DoNotOptimize(codes.data());
    }
}
BENCHMARK(BM_baseline_vectors)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
