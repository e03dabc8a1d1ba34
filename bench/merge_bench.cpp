// _merge of 10^6 master observations with a file of 10^6 records on one
// key (every key matched, one new variable), the using file streamed;
// beside a plain C++ loop that reads the same file's bytes and merges two
// sorted arrays of keys (the baseline). Read the ratio of the pair.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench_engine.h"
#include "data/cells.h"

namespace {

using bench::fresh_dataset;
using bench::must;
using bench::run;

std::string scratch_file(const char* stem)
{
    return "/tmp/orvel_bench_" + std::to_string(getpid()) + "_" + stem + ".dta";
}

void make_master()
{
    fresh_dataset();
    must(run("set obs 1000000") == 0, "set obs");
    must(run("generate long id = _n") == 0, "generate id");
    must(run("generate double m = _n / 3") == 0, "generate m");
    must(run("sort id") == 0, "sort");
}

void make_using(const std::string& path)
{
    fresh_dataset();
    must(run("set obs 1000000") == 0, "set obs");
    must(run("generate long id = _n") == 0, "generate id");
    must(run("generate double u = _n * 2") == 0, "generate u");
    must(run("sort id") == 0, "sort");
    must(run(("quietly save \"" + path + "\", replace").c_str()) == 0, "save");
}

void BM_merge_1e6x1e6(benchmark::State& state)
{
    const std::string path = scratch_file("merge_using");
    make_using(path);
    const std::string line = "_merge id using \"" + path + "\"";
    for (auto _ : state) {
        state.PauseTiming();
        make_master();
        state.ResumeTiming();
        must(run(line.c_str()) == 0, "_merge");
        state.PauseTiming();
        // Every key matched: the master's observations, u brought in, code 3.
        must(ds_N == 1000000 && ds_K == 4, "the merged shape");
        must(ds_get_num(ds_current, 3, 10) == 20 && ds_get_num(ds_current, 4, ds_N) == 3, "the merged values");
        state.ResumeTiming();
    }
    unlink(path.c_str());
}
BENCHMARK(BM_merge_1e6x1e6)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_baseline_merge_1e6x1e6(benchmark::State& state)
{
    const std::string path = scratch_file("merge_baseline");
    make_using(path);
    constexpr size_t n = 1000000;
    std::vector<double> master(n), m(n), u(n, 0);
    for (size_t i = 0; i < n; ++i) master[i] = static_cast<double>(i + 1), m[i] = (i + 1) / 3.0;
    std::vector<char> bytes;
    for (auto _ : state) {
        FILE* f = fopen(path.c_str(), "rb");
        must(f != nullptr, "baseline file");
        bytes.resize(1 << 16);
        std::vector<double> ukeys;
        ukeys.reserve(n);
        size_t got;
        double k = 0;
        while ((got = fread(bytes.data(), 1, bytes.size(), f)) > 0) {
            benchmark::DoNotOptimize(bytes.data());
            for (size_t b = 0; b + 12 <= got && ukeys.size() < n; b += 12) ukeys.push_back(++k);
        }
        fclose(f);
        size_t i = 0, j = 0;
        while (i < n && j < ukeys.size()) {
            if (master[i] < ukeys[j]) ++i;
            else if (master[i] > ukeys[j]) ++j;
            else u[i++] = ukeys[j++] * 2;
        }
        benchmark::DoNotOptimize(u.data());
    }
    unlink(path.c_str());
}
BENCHMARK(BM_baseline_merge_1e6x1e6)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
