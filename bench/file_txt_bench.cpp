// The line-end-blind text stream against std::getline: 100 MB of text
// lines of 40 to 120 bytes, read line by line from a file the page cache
// holds, by file_txt_getline into a 1024-byte buffer and by std::getline on
// an ifstream into a std::string (the baseline). Bytes per second are
// reported for both; the ratio of their times is the figure.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "core/file_txt.h"

namespace {

constexpr size_t k_bytes = 100u << 20;

const std::string& text_file()
{
    static std::string path = [] {
        std::string p = "/tmp/orvel_file_txt_bench_" + std::to_string(getpid()) + ".txt";
        FILE* f = fopen(p.c_str(), "wb");
        uint32_t x = 12345;
        size_t n = 0;
        std::string line;
        while (n < k_bytes) {
            x = x * 1103515245u + 12345u;
            line.assign(40 + (x >> 16) % 81, 'a' + static_cast<char>((x >> 8) % 26));
            line += '\n';
            fwrite(line.data(), 1, line.size(), f);
            n += line.size();
        }
        fclose(f);
        std::atexit([] { unlink(text_file().c_str()); });
        return p;
    }();
    return path;
}

void BM_file_txt_getline(benchmark::State& state)
{
    const std::string& path = text_file();
    for (auto _ : state) {
        file_txt s;
        if (file_txt_open(&s, path.c_str(), FTXT_READ, 0)) state.SkipWithError("open");
        char buf[1024];
        int64_t lines = 0;
        while (file_txt_getline(&s, buf, sizeof buf) > 0) ++lines;
        benchmark::DoNotOptimize(lines);
        file_txt_close(&s);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(k_bytes));
}
BENCHMARK(BM_file_txt_getline)->Unit(benchmark::kMillisecond);

void BM_std_getline(benchmark::State& state)
{
    const std::string& path = text_file();
    for (auto _ : state) {
        std::ifstream in(path, std::ios::binary);
        std::string line;
        int64_t lines = 0;
        while (std::getline(in, line)) ++lines;
        benchmark::DoNotOptimize(lines);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(k_bytes));
}
BENCHMARK(BM_std_getline)->Unit(benchmark::kMillisecond);

}  // namespace
