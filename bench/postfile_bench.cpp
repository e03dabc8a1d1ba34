// post: 10^6 observations of three numeric expressions posted to a file,
// each line typed as a simulation loop would type it (the values change
// from line to line), beside a plain C++ loop that puts the same three
// doubles into a buffer and writes it to a file in blocks of the same
// size (the baseline). Read the ratio of the pair.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "bench_engine.h"
#include "fileio/postfile.h"

namespace {

using bench::fresh_dataset;
using bench::must;
using bench::run;

constexpr int NPOSTS = 1000000;

std::string scratch_file(const char* stem)
{
    return "/tmp/orvel_bench_" + std::to_string(getpid()) + "_" + stem + ".dta";
}

void BM_post_1e6(benchmark::State& state)
{
    fresh_dataset();
    const std::string path = scratch_file("post");
    const std::string open = "postfile sim a b c using \"" + path + "\", replace double";
    char line[128];
    for (auto _ : state) {
        must(run(open.c_str()) == 0, "postfile");
        for (int i = 1; i <= NPOSTS; ++i) {
            snprintf(line, sizeof line, "post sim (%d) (%d/7) (sqrt(%d) + 0.5)", i, i, i);
            if (run(line) != 0) must(false, "post");
        }
        must(run("postclose sim") == 0, "postclose");
    }
    unlink(path.c_str());
}
BENCHMARK(BM_post_1e6)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_baseline_post_1e6(benchmark::State& state)
{
    const std::string path = scratch_file("baseline");
    // The blocking factor postfile picks for three doubles.
    const int block = post_blocking_factor(0, 24, 32767);
    std::vector<double> buffer(static_cast<size_t>(block) * 3);
    char line[128];
    for (auto _ : state) {
        FILE* f = fopen(path.c_str(), "wb");
        must(f != nullptr, "baseline file");
        int n = 0;
        for (int i = 1; i <= NPOSTS; ++i) {
            // The same text is made, and the same values stored.
            snprintf(line, sizeof line, "post sim (%d) (%d/7) (sqrt(%d) + 0.5)", i, i, i);
            benchmark::DoNotOptimize(line);
            double* rec = buffer.data() + static_cast<size_t>(n) * 3;
            rec[0] = i;
            rec[1] = i / 7.0;
            rec[2] = std::sqrt(static_cast<double>(i)) + 0.5;
            if (++n == block) {
                fwrite(buffer.data(), sizeof(double), buffer.size(), f);
                n = 0;
            }
        }
        fwrite(buffer.data(), sizeof(double), static_cast<size_t>(n) * 3, f);
        fclose(f);
    }
    unlink(path.c_str());
}
BENCHMARK(BM_baseline_post_1e6)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
