// infix and free-format infile over 10^6 lines of 10 numeric fields, beside
// a plain C++ read of the same file into ten vectors of doubles (the
// baseline). infix reads ten fixed columns of 8 characters; infile reads the
// same lines as blank-separated words. The file is written once, in the
// temporary folder.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench_engine.h"
#include "data/dataset.h"
#include "interp/exec/dispatch.h"

namespace {

using bench::must;

constexpr int NROWS = 1000000;
constexpr int NCOLS = 10;
constexpr int WIDTH = 8;

struct fixed_file {
    std::string path;
    fixed_file()
    {
        const char* dir = getenv("TMPDIR");
        path = std::string(dir && *dir ? dir : "/tmp") + "/orvel_infile_bench_XXXXXX.raw";
        const int fd = mkstemps(path.data(), 4);
        must(fd >= 0, "the temporary file");
        FILE* f = fdopen(fd, "w");
        must(f != nullptr, "the temporary file");
        // Every field is 8 columns wide and begins with a blank, so that
        // the same lines read as fixed columns and as words.
        for (int i = 1; i <= NROWS; ++i) {
            fprintf(f, " %7d %7d %7d %7d %7.2f %7d %7d %7.3f %7d %7d\n", i % 100, i % 30000, i % 9999991,
                    -(i % 50), (i % 40000) * 0.25, i % 2, 1000000 - i, (i % 997) / 8.0, i % 120, i);
        }
        must(fclose(f) == 0, "writing the temporary file");
    }
    ~fixed_file() { unlink(path.c_str()); }
};

const fixed_file& the_file()
{
    static const fixed_file file;
    return file;
}

std::string infix_specs()
{
    std::string s = "infix";
    for (int c = 0; c < NCOLS; ++c)
        s += " double v" + std::to_string(c + 1) + " " + std::to_string(c * WIDTH + 1) + "-" +
             std::to_string((c + 1) * WIDTH);
    return s;
}

void BM_infix_1e6x10(benchmark::State& state)
{
    const std::string line = infix_specs() + " using \"" + the_file().path + "\", clear";
    bench::time_fresh_read(state, line, "infix");
    must(ds_N == NROWS && ds_K == NCOLS, "the dataset read");
}
BENCHMARK(BM_infix_1e6x10)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_infile_free_1e6x10(benchmark::State& state)
{
    const std::string line = "infile double(v1-v10) using \"" + the_file().path + "\", clear";
    bench::time_fresh_read(state, line, "infile");
    must(ds_N == NROWS && ds_K == NCOLS, "the dataset read");
}
BENCHMARK(BM_infile_free_1e6x10)->Unit(benchmark::kMillisecond)->Iterations(3);

// The least any reader does: one pass, each field converted once.
void BM_baseline_infile_read_1e6x10(benchmark::State& state)
{
    bench::time_baseline_read(state, the_file().path, NCOLS, NROWS, false);
}
BENCHMARK(BM_baseline_infile_read_1e6x10)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
