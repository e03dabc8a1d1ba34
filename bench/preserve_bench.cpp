// preserve followed by restore of an 800 MB dataset (10^7 observations of
// ten doubles), run as typed, beside a plain C++ baseline that writes the
// same bytes to a file in the same directory and reads them back into a
// second buffer while the first is kept (as restore keeps the data in
// memory until the copy is read whole). Read the ratio of the pair.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <string>
#include <vector>

#include "bench_engine.h"
#include "core/temp_names.h"
#include "data/cells.h"
#include "interp/exec/dispatch.h"

namespace {

using bench::fresh_dataset;
using bench::must;
using bench::run;

constexpr uint32_t NOBS = 10000000;
constexpr uint32_t NVARS = 10;

void use_tmp()
{
    if (!tmpdir_path[0]) snprintf(tmpdir_path, sizeof tmpdir_path, "/tmp");
}

void ten_columns()
{
    use_tmp();
    dsadf* ds = fresh_dataset();
    for (uint32_t v = 1; v <= NVARS; ++v)
        must(ds_add_var(ds, ST_DOUBLE, ("x" + std::to_string(v)).c_str(), "%10.0g") == 0, "variables");
    must(ds_add_obs(ds, NOBS, 0) == 0, "observations");
    for (uint32_t o = 1; o <= NOBS; ++o)
        for (uint32_t v = 1; v <= NVARS; ++v) ds_set_num(ds, v, o, o * 0.5 + v);
    cmd_var_mark = NVARS;
}

void BM_preserve_restore_800mb(benchmark::State& state)
{
    ten_columns();
    for (auto _ : state) {
        must(run("preserve") == 0, "preserve");
        must(run("drop x1") == 0 && ds_K == NVARS - 1, "drop");
        must(run("restore") == 0, "restore");
    }
    must(ds_N == NOBS && ds_K == NVARS && ds_get_num(ds_current, NVARS, NOBS) == NOBS * 0.5 + NVARS, "restored data");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * NOBS * NVARS * 8);
}
BENCHMARK(BM_preserve_restore_800mb)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_baseline_write_read_800mb(benchmark::State& state)
{
    use_tmp();
    const size_t n = size_t(NOBS) * NVARS * 8;
    const size_t chunk = size_t(1) << 20;
    std::vector<char> data(n, 1);
    const std::string path = std::string(tmpdir_path) + "/orvel_bench_baseline";
    for (auto _ : state) {
        int fd = open(path.c_str(), O_CREAT | O_TRUNC | O_WRONLY, 0600);
        must(fd >= 0, "open");
        for (size_t at = 0; at < n; at += chunk)
            must(write(fd, data.data() + at, std::min(chunk, n - at)) == static_cast<ssize_t>(std::min(chunk, n - at)),
                 "write");
        must(close(fd) == 0, "close");
        // Read back into fresh memory, as a reload must.
        char* back = static_cast<char*>(malloc(n));
        fd = open(path.c_str(), O_RDONLY);
        must(back && fd >= 0, "open");
        for (size_t at = 0; at < n; at += chunk)
            must(read(fd, back + at, std::min(chunk, n - at)) == static_cast<ssize_t>(std::min(chunk, n - at)), "read");
        close(fd);
        unlink(path.c_str());
        benchmark::DoNotOptimize(back);
        free(back);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(n));
}
BENCHMARK(BM_baseline_write_read_800mb)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
