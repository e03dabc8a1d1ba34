// Output speed: writes dropped under the visibility threshold, and lines
// rendered to a sink that discards them with a plain-text log on /dev/null.
// The baselines do the irreducible part of the same work in plain C++ (a
// level test per write; copying each line into a 512-byte buffer written to
// /dev/null when full), so that figures can be read as ratios.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstring>

#include "core/output.h"
#include "core/output_stream.h"

namespace {

const char k_line[] = "  price |     74    6165.257    2949.496       3291      15906\n";

int32_t discard_sink(void*, const uint8_t* data, int op)
{
    if (op == 1) benchmark::DoNotOptimize(data[0]);
    return 0;
}

// Makes a stream current for the benchmark and restores the globals after.
struct bench_stream {
    out_stream* s;
    out_stream* saved = out_current;
    uint8_t level = out_level, threshold = out_threshold;
    int log_fd = -1;
    explicit bench_stream(bool text_log)
    {
        s = out_stream_new(0);
        out_stream_set_sink(s, discard_sink, nullptr);
        if (text_log) {
            log_fd = open("/dev/null", O_WRONLY);
            out_stream_textlog(s, log_fd, 1);
        }
        out_current = s;
        out_level = OUT_TEXT;
    }
    ~bench_stream()
    {
        out_current = saved;
        out_level = level;
        out_threshold = threshold;
        if (log_fd >= 0) out_stream_textlog(s, log_fd, 2);
        out_stream_set_sink(s, nullptr, nullptr);
        out_stream_free(s);
        if (log_fd >= 0) close(log_fd);
    }
};

void BM_OutTextSuppressed(benchmark::State& state)
{
    bench_stream b(false);
    out_threshold = 3;  // as under quietly
    for (auto _ : state) benchmark::DoNotOptimize(out_text(k_line));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_OutTextSuppressed);

void BM_BaselineLevelTest(benchmark::State& state)
{
    volatile uint8_t level = OUT_TEXT, threshold = 3;
    int32_t counter = 0;
    for (auto _ : state) {
        const char* text = k_line;
        benchmark::DoNotOptimize(text);
        if (level < threshold && ++counter >= 100) counter = 0;
        benchmark::DoNotOptimize(counter);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BaselineLevelTest);

void BM_OutTextShownWithTextLog(benchmark::State& state)
{
    bench_stream b(true);
    out_threshold = 0;
    for (auto _ : state) benchmark::DoNotOptimize(out_text(k_line));
    out_stream_flush(b.s);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_OutTextShownWithTextLog);

void BM_OvtxShownWithTextLog(benchmark::State& state)
{
    bench_stream b(true);
    out_threshold = 0;
    const char* markup = "{txt}  price {c |}{res}     74    6165.257    2949.496       3291      15906\n";
    for (auto _ : state) benchmark::DoNotOptimize(out_ovtx(markup));
    out_stream_flush(b.s);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_OvtxShownWithTextLog);

void BM_BaselineCopyToLog(benchmark::State& state)
{
    int fd = open("/dev/null", O_WRONLY);
    char buf[512];
    int fill = 0;
    size_t n = strlen(k_line);
    for (auto _ : state) {
        if (fill + static_cast<int>(n) > 512) {
            lseek(fd, 0, SEEK_END);
            benchmark::DoNotOptimize(write(fd, buf, static_cast<size_t>(fill)));
            fill = 0;
        }
        memcpy(buf + fill, k_line, n);
        fill += static_cast<int>(n);
        benchmark::ClobberMemory();
    }
    close(fd);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BaselineCopyToLog);

}  // namespace
