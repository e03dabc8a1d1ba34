// The Data Editor's clipboard: a paste of 10^5 rows of 10 tab-separated
// numbers (integers of every integer type's range and decimals, about
// 6 MB) into an empty grid, beside insheet of the same text from a file;
// and a copy of 10^6 observations of 10 variables (the text and the block)
// beside outsheet of the same data. Each pair runs in the same process, so
// their ratio is what to read.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench_engine.h"
#include "data/dataset.h"
#include "dataeditor/de_clipboard.h"
#include "dataeditor/de_grid.h"
#include "dataeditor/de_paste.h"

namespace {

using bench::fresh_dataset;
using bench::must;
using bench::run;

constexpr int CB_PASTE_ROWS = 100000;
constexpr int CB_COPY_ROWS = 1000000;

std::string cb_path(const char* name)
{
    const char* dir = getenv("TMPDIR");
    return std::string(dir && *dir ? dir : "/tmp") + "/orvel_clipboard_bench_" + std::to_string(getpid()) + name;
}

const std::string& cb_text()
{
    static std::string text;
    if (!text.empty()) return text;
    char line[256];
    for (int i = 1; i <= CB_PASTE_ROWS; ++i) {
        snprintf(line, sizeof line, "%d\t%d\t%d\t%d\t%.2f\t%d\t%d\t%.3f\t%d\t%d\n", i % 100, i % 30000, i * 7, -(i % 50),
                 i * 0.25, i % 2, 1000000 - i, (i % 997) / 8.0, i % 120, i);
        text += line;
    }
    return text;
}

bool cb_read(void*, std::string* out, bool* lossy)
{
    *out = cb_text();
    *lossy = false;
    return true;
}

void BM_de_paste_text_1e5x10(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        fresh_dataset();
        deGrid g;
        must(deg_init(&g, true) == 0, "the grid");
        tc_source src;
        src.read = cb_read;
        cb_text();
        state.ResumeTiming();
        must(deg_paste_text(&g, src, nullptr, de_paste_ask{}) == 0, "the paste");
    }
    must(ds_N == CB_PASTE_ROWS && ds_K == 10, "the pasted dataset");
    state.counters["MB"] = static_cast<double>(cb_text().size()) / 1e6;
}
BENCHMARK(BM_de_paste_text_1e5x10)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_de_paste_insheet_1e5x10(benchmark::State& state)
{
    const std::string path = cb_path(".txt");
    FILE* f = fopen(path.c_str(), "w");
    must(f && fwrite(cb_text().data(), 1, cb_text().size(), f) == cb_text().size() && fclose(f) == 0, "the text file");
    bench::time_fresh_read(state, "insheet using \"" + path + "\", clear tab", "insheet");
    must(ds_N == CB_PASTE_ROWS && ds_K == 10, "the dataset read");
    unlink(path.c_str());
}
BENCHMARK(BM_de_paste_insheet_1e5x10)->Unit(benchmark::kMillisecond)->Iterations(3);

void cb_copy_data()
{
    bench::mixed_dataset_1e6();
    must(ds_N == CB_COPY_ROWS && ds_K == 10, "the dataset");
}

void BM_de_copy_1e6x10(benchmark::State& state)
{
    cb_copy_data();
    deGrid g;
    must(deg_init(&g, false) == 0, "the grid");
    g.sel = {DE_SEL_ROWS, 1, 1, 10, CB_COPY_ROWS};
    std::string text;
    std::vector<unsigned char> block;
    for (auto _ : state) must(deg_copy_selection(&g, {true, false}, &text, &block), "the copy");
    state.counters["text_MB"] = static_cast<double>(text.size()) / 1e6;
    state.counters["block_MB"] = static_cast<double>(block.size()) / 1e6;
}
BENCHMARK(BM_de_copy_1e6x10)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_de_copy_outsheet_1e6x10(benchmark::State& state)
{
    cb_copy_data();
    const std::string path = cb_path(".out");
    const std::string line = "outsheet using \"" + path + "\", replace";
    for (auto _ : state) must(run(line.c_str()) == 0, "outsheet");
    unlink(path.c_str());
}
BENCHMARK(BM_de_copy_outsheet_1e6x10)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
