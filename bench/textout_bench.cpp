// outfile and outsheet of 10^6 observations of 10 variables (integers of
// the byte, int and long ranges, floats and doubles with decimals, and a
// short string), beside a plain C++ write of the same values with printf
// formats through stdio (the baseline). The files go to the temporary
// folder and are removed.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench_engine.h"
#include "data/cells.h"
#include "data/dataset.h"

namespace {

using bench::fresh_dataset;
using bench::must;
using bench::run;

constexpr int TO_NROWS = 1000000;

std::string textout_path(const char* name)
{
    const char* dir = getenv("TMPDIR");
    return std::string(dir && *dir ? dir : "/tmp") + "/orvel_textout_bench_" + std::to_string(getpid()) + name;
}

// The dataset, made once per benchmark.
void textout_data()
{
    bench::mixed_dataset_1e6();
    must(ds_N == TO_NROWS && ds_K == 10, "the dataset");
}

void textout_command(benchmark::State& state, const char* command, const char* ext)
{
    textout_data();
    const std::string path = textout_path(ext);
    const std::string line = std::string(command) + " using \"" + path + "\", replace";
    for (auto _ : state) must(run(line.c_str()) == 0, command);
    unlink(path.c_str());
}

void BM_outfile_1e6x10(benchmark::State& state) { textout_command(state, "outfile", ".raw"); }
BENCHMARK(BM_outfile_1e6x10)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_outsheet_1e6x10(benchmark::State& state) { textout_command(state, "outsheet", ".out"); }
BENCHMARK(BM_outsheet_1e6x10)->Unit(benchmark::kMillisecond)->Iterations(3);

// The least a writer does: each value read from the store and printed once.
void BM_baseline_textout_printf_1e6x10(benchmark::State& state)
{
    textout_data();
    const std::string path = textout_path(".txt");
    char str[ST_STR_MAX + 1];
    for (auto _ : state) {
        FILE* f = fopen(path.c_str(), "w");
        must(f != nullptr, "the file");
        for (uint32_t o = 1; o <= TO_NROWS; ++o) {
            for (uint32_t v = 1; v <= 9; ++v) fprintf(f, "%.9g\t", ds_get_num(ds_current, v, o));
            fprintf(f, "\"%s\"\n", ds_get_str(ds_current, 10, o, str));
        }
        must(fclose(f) == 0, "writing the file");
    }
    unlink(path.c_str());
}
BENCHMARK(BM_baseline_textout_printf_1e6x10)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
