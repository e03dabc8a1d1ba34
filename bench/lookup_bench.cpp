// lookup over 5 MB of key files (one word that one record in a hundred
// holds, printed quietly), beside grep -c of the same word on the same file
// (the baseline). The key file is written once, in the temporary folder.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench_engine.h"
#include "help/cmd/install.h"

namespace {

using bench::must;
using bench::run;

constexpr long KEY_BYTES = 5L << 20;

struct key_file {
    std::string path;
    long records = 0;
    key_file()
    {
        const char* dir = getenv("TMPDIR");
        path = std::string(dir && *dir ? dir : "/tmp") + "/orvel_lookup_bench_XXXXXX.key";
        const int fd = mkstemps(path.data(), 4);
        must(fd >= 0, "the temporary file");
        FILE* f = fdopen(fd, "w");
        must(f != nullptr, "the temporary file");
        long written = 0;
        for (long i = 0; written < KEY_BYTES; ++i, ++records) {
            written += fprintf(f,
                               ".e cmd%ld  Estimation command number %ld\n"
                               ".t Models of ^kind^ %ld with options\n"
                               ".o cmd%ld\n"
                               ".a Orvel Corp.\n"
                               ".c %s\n"
                               ".k linear regression multi-level%s estimation topic%ld\n"
                               ".k panel-data survey weights bootstrap\n"
                               ".x Fits the model of kind %ld by maximum likelihood;\n"
                               "see @help cmd%ld!the manual entry@ for the options.\n\n",
                               i, i, i % 97, i, i % 3 ? "manual" : "faq", i % 100 == 7 ? " zebra" : "", i, i % 97, i);
        }
        must(fclose(f) == 0, "writing the temporary file");
    }
    ~key_file() { unlink(path.c_str()); }
};

const key_file& the_file()
{
    static const key_file file;
    return file;
}

void BM_lookup_5MB(benchmark::State& state)
{
    bench::engine_start();
    static bool installed = false;
    if (!installed) bench::add_commands("src/help/cmd", help_cmd_rows()), installed = true;
    const std::string line = "quietly lookup zebra, using(" + the_file().path + ")";
    for (auto _ : state) must(run(line.c_str()) == 0, "lookup");
    state.counters["records"] = static_cast<double>(the_file().records);
    state.SetBytesProcessed(state.iterations() * KEY_BYTES);
}
BENCHMARK(BM_lookup_5MB)->Unit(benchmark::kMillisecond)->Iterations(5);

// The least a search can do: grep counting the lines that hold the word.
void BM_baseline_grep_c_5MB(benchmark::State& state)
{
    const std::string cmd = "grep -c zebra '" + the_file().path + "' > /dev/null";
    for (auto _ : state) must(system(cmd.c_str()) == 0, "grep -c");
    state.SetBytesProcessed(state.iterations() * KEY_BYTES);
}
BENCHMARK(BM_baseline_grep_c_5MB)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
