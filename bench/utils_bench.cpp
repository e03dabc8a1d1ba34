// checksum and filefilter of a 1 GB file beside the system's cksum and
// tr -d '\r' on the same file (run in the same process, so the page cache
// serves both alike), and _datasignature of 10^7 observations of 5
// variables beside a plain loop that copies the same records into a buffer
// and sums their words (the least a signature does). The files go to the
// temporary folder and are removed when the run ends.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench_engine.h"
#include "data/cells.h"
#include "data/dataset.h"

namespace {

using bench::fresh_dataset;
using bench::must;
using bench::run;

constexpr int64_t GB = 1000000000;

std::string tmp_path(const char* name)
{
    const char* dir = getenv("TMPDIR");
    return std::string(dir && *dir ? dir : "/tmp") + "/orvel_utils_bench_" + std::to_string(getpid()) + name;
}

void remove_files()
{
    unlink(tmp_path(".txt").c_str());
    unlink(tmp_path(".out").c_str());
    unlink(tmp_path(".tr").c_str());
}

// 1 GB of 64-byte lines ended by CR LF, written once per run.
const std::string& big_file()
{
    static std::string path;
    if (!path.empty()) return path;
    path = tmp_path(".txt");
    atexit(remove_files);
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    must(fd >= 0, "the 1 GB file");
    std::vector<char> block(1 << 20);
    for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<char>('a' + i % 26);
    for (size_t i = 62; i < block.size(); i += 64) {
        block[i] = '\r';
        block[i + 1] = '\n';
    }
    for (int64_t done = 0; done < GB;) {
        const int64_t n = std::min<int64_t>(static_cast<int64_t>(block.size()), GB - done);
        must(write(fd, block.data(), static_cast<size_t>(n)) == n, "writing the 1 GB file");
        done += n;
    }
    must(close(fd) == 0, "closing the 1 GB file");
    return path;
}

void shell(const std::string& command) { must(system(command.c_str()) == 0, command.c_str()); }

void BM_checksum_1GB(benchmark::State& state)
{
    bench::engine_start();
    const std::string line = "quietly checksum \"" + big_file() + "\"";
    for (auto _ : state) must(run(line.c_str()) == 0, "checksum");
}
BENCHMARK(BM_checksum_1GB)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_baseline_cksum_1GB(benchmark::State& state)
{
    const std::string command = "cksum \"" + big_file() + "\" > /dev/null";
    for (auto _ : state) shell(command);
}
BENCHMARK(BM_baseline_cksum_1GB)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_filefilter_crlf_1GB(benchmark::State& state)
{
    bench::engine_start();
    const std::string line =
        "quietly filefilter \"" + big_file() + "\" \"" + tmp_path(".out") + "\", from(\\W) to(\\U)";
    // Each run writes a new file, as tr's does: replacing a large file by
    // renaming over it makes the file system write the new one out at
    // once, which would be timed as well.
    for (auto _ : state) {
        must(run(line.c_str()) == 0, "filefilter");
        state.PauseTiming();
        unlink(tmp_path(".out").c_str());
        state.ResumeTiming();
    }
    unlink(tmp_path(".out").c_str());
}
BENCHMARK(BM_filefilter_crlf_1GB)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_baseline_tr_crlf_1GB(benchmark::State& state)
{
    const std::string command = "tr -d '\\r' < \"" + big_file() + "\" > \"" + tmp_path(".tr") + "\"";
    for (auto _ : state) {
        shell(command);
        state.PauseTiming();
        unlink(tmp_path(".tr").c_str());
        state.ResumeTiming();
    }
}
BENCHMARK(BM_baseline_tr_crlf_1GB)->Unit(benchmark::kMillisecond)->Iterations(3);

constexpr uint32_t SIG_N = 10000000;

void signature_data()
{
    static bool made = false;
    if (made && ds_N == SIG_N) return;
    made = true;
    fresh_dataset();
    must(run("set obs 10000000") == 0, "set obs");
    must(run("gen byte b = mod(_n, 100)") == 0, "b");
    must(run("gen int i = mod(_n, 30000)") == 0, "i");
    must(run("gen long l = _n * 7") == 0, "l");
    must(run("gen float f = _n / 8") == 0, "f");
    must(run("gen double d = _n * 0.25") == 0, "d");
    must(ds_N == SIG_N && ds_K == 5, "the dataset");
}

void BM_datasignature_1e7x5(benchmark::State& state)
{
    signature_data();
    for (auto _ : state) must(run("quietly _datasignature") == 0, "_datasignature");
}
BENCHMARK(BM_datasignature_1e7x5)->Unit(benchmark::kMillisecond)->Iterations(3);

// Each record's cells copied to a buffer, padded, and its words summed.
void BM_baseline_record_copy_1e7x5(benchmark::State& state)
{
    signature_data();
    const int32_t widths[5] = {1, 2, 4, 4, 8};
    int32_t offsets[5];
    for (uint32_t v = 1; v <= 5; ++v) offsets[v - 1] = ds_var_offset(ds_current, v);
    alignas(8) unsigned char buf[24];
    for (auto _ : state) {
        uint32_t sum = 0;
        for (uint32_t o = 1; o <= SIG_N; ++o) {
            const char* rec = ds_record_ptr(ds_current, o);
            unsigned char* p = buf;
            for (int k = 0; k < 5; ++k) {
                memcpy(p, rec + offsets[k], static_cast<size_t>(widths[k]));
                p += widths[k];
            }
            memset(p, 0x0A, sizeof buf - 19);
            uint32_t w[6];
            memcpy(w, buf, sizeof w);
            for (uint32_t x : w) sum += x;
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_baseline_record_copy_1e7x5)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
