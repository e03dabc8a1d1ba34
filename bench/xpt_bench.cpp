// fdasave and fdause of 10^6 observations of ten doubles (80 MB of data),
// run as typed, beside save and use of the same data: read each xpt figure
// as a ratio to its .dta twin, measured in the same run. The goal is at
// most 4 s for each of fdasave and fdause.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "bench_engine.h"
#include "core/temp_names.h"
#include "data/cells.h"
#include "interp/exec/dispatch.h"

namespace {

using bench::fresh_dataset;
using bench::must;
using bench::run;

constexpr uint32_t NOBS = 1000000;
constexpr uint32_t NVARS = 10;

std::string tmp_path(const char* name)
{
    if (!tmpdir_path[0]) snprintf(tmpdir_path, sizeof tmpdir_path, "/tmp");
    return std::string(tmpdir_path) + "/" + name;
}

// Ten double columns of values with full 53-bit fractions.
void ten_columns()
{
    dsadf* ds = fresh_dataset();
    for (uint32_t v = 1; v <= NVARS; ++v)
        must(ds_add_var(ds, ST_DOUBLE, ("x" + std::to_string(v)).c_str(), "%10.0g") == 0, "variables");
    must(ds_add_obs(ds, NOBS, 0) == 0, "observations");
    for (uint32_t o = 1; o <= NOBS; ++o)
        for (uint32_t v = 1; v <= NVARS; ++v) ds_set_num(ds, v, o, o / 7.0 + v);
    cmd_var_mark = NVARS;
}

void time_save(benchmark::State& state, const char* ext, const char* command)
{
    ten_columns();
    const std::string path = tmp_path("orvel_xpt_bench") + ext;
    const std::string line = std::string(command) + " " + path + ", replace";
    for (auto _ : state) must(run(line.c_str()) == 0, command);
    unlink(path.c_str());
}

void time_use(benchmark::State& state, const char* ext, const char* save, const char* use)
{
    ten_columns();
    const std::string path = tmp_path("orvel_xpt_bench") + ext;
    must(run((std::string(save) + " " + path + ", replace").c_str()) == 0, save);
    const std::string line = std::string(use) + " " + path + ", clear";
    for (auto _ : state) must(run(line.c_str()) == 0, use);
    must(ds_N == NOBS && ds_K == NVARS && ds_get_num(ds_current, NVARS, NOBS) == NOBS / 7.0 + NVARS, "the data read");
    unlink(path.c_str());
}

void BM_fdasave_1e6x10(benchmark::State& state) { time_save(state, ".xpt", "quietly fdasave"); }
void BM_save_1e6x10(benchmark::State& state) { time_save(state, ".dta", "quietly save"); }
void BM_fdause_1e6x10(benchmark::State& state) { time_use(state, ".xpt", "quietly fdasave", "fdause"); }
void BM_use_1e6x10(benchmark::State& state) { time_use(state, ".dta", "quietly save", "use"); }

BENCHMARK(BM_fdasave_1e6x10)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_save_1e6x10)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_fdause_1e6x10)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_use_1e6x10)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
