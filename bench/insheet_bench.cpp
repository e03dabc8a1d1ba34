// insheet over 10^6 lines of 10 comma-separated numbers (integers of every
// integer type's range and decimals) with a line of headings, beside a plain
// C++ read of the same file into ten vectors of doubles (the baseline). The
// file is written once, in the temporary folder.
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

struct sheet_file {
    std::string path;
    sheet_file()
    {
        const char* dir = getenv("TMPDIR");
        path = std::string(dir && *dir ? dir : "/tmp") + "/orvel_insheet_bench_XXXXXX.csv";
        const int fd = mkstemps(path.data(), 4);
        must(fd >= 0, "the temporary file");
        FILE* f = fdopen(fd, "w");
        must(f != nullptr, "the temporary file");
        for (int c = 1; c <= NCOLS; ++c) fprintf(f, "%scolumn %d", c > 1 ? "," : "", c);
        fputc('\n', f);
        for (int i = 1; i <= NROWS; ++i) {
            fprintf(f, "%d,%d,%d,%d,%.2f,%d,%d,%.3f,%d,%d\n", i % 100, i % 30000, i * 7, -(i % 50), i * 0.25,
                    i % 2, 1000000 - i, (i % 997) / 8.0, i % 120, i);
        }
        must(fclose(f) == 0, "writing the temporary file");
    }
    ~sheet_file() { unlink(path.c_str()); }
};

const sheet_file& the_file()
{
    static const sheet_file file;
    return file;
}

void BM_insheet_1e6x10(benchmark::State& state)
{
    const std::string line = "insheet using \"" + the_file().path + "\", clear";
    bench::time_fresh_read(state, line, "insheet");
    must(ds_N == NROWS && ds_K == NCOLS, "the dataset read");
}
BENCHMARK(BM_insheet_1e6x10)->Unit(benchmark::kMillisecond)->Iterations(3);

// The least any reader does: one pass, each field converted once.
void BM_baseline_insheet_read_1e6x10(benchmark::State& state)
{
    bench::time_baseline_read(state, the_file().path, NCOLS, NROWS, true);
}
BENCHMARK(BM_baseline_insheet_read_1e6x10)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
