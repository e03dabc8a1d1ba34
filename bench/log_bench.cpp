// Logs and the scroll-back ring. display lines run as typed, with no log
// and then with a markup and a text log open (the logs' extra cost is the
// difference); and 80-byte lines appended to the Results ring against a
// plain memcpy into a preallocated buffer of the same size.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "bench_engine.h"
#include "core/output.h"
#include "core/output_stream.h"
#include "help/cmd/install.h"
#include "help/install.h"
#include "help/line_ring.h"

namespace {

// Lines handled per pass of the timing loop in all four benchmarks; each multiplies it into
// SetItemsProcessed, so their items per second are lines per second and compare directly.
constexpr int k_lines = 1000000;

// Reads the first byte for op 1, so the compiler cannot drop the access; for other values of op
// the data pointer is not touched. Returns 0 in every case.
int32_t discard_sink(void*, const uint8_t* data, int op)
{
    if (op == 1) benchmark::DoNotOptimize(data[0]);
    return 0;
}

// The Results stream with a sink that drops every line, current for the run.
struct results_stream {
    // These member initializers run before the constructor body, so they capture the output
    // globals before engine_start and the replacements below can change them.
    out_stream* saved_results = out_results;
    out_stream* saved_current = out_current;
    uint8_t level = out_level, threshold = out_threshold;
    results_stream()
    {
        bench::engine_start();
        static bool installed = false;
        // A new results_stream is built on each call of display_lines, but the help commands are
        // to be registered once per process.
        if (!installed) {
            installed = true;
            help_install();
            bench::add_commands("src/help/cmd", help_cmd_rows());
        }
        out_results = out_stream_new(0);
        out_stream_set_sink(out_results, discard_sink, nullptr);
        out_stream_set_more(out_results, 0);
        out_current = out_results;
        out_level = OUT_TEXT;
        out_threshold = 0;
    }
    ~results_stream()
    {
        // The sink is detached while the stream still exists; the saved pointers then replace the
        // freed one in both globals.
        out_stream_set_sink(out_results, nullptr, nullptr);
        out_stream_free(out_results);
        out_results = saved_results;
        out_current = saved_current;
        out_level = level;
        out_threshold = threshold;
    }
};

void display_lines(benchmark::State& state, bool with_logs)
{
    // Declared first, so its destructor runs last: the logs are opened and closed while this
    // stream is current.
    results_stream rs;
    // A path prefix rather than a folder. The process id keeps concurrent runs apart: process 4321
    // writes /tmp/orvel_log_bench_4321.ovtx and the matching .log.
    const std::string dir = "/tmp/orvel_log_bench_" + std::to_string(getpid());
    const std::string markup = dir + ".ovtx", text = dir + ".log";
    if (with_logs) {
        bench::must(bench::run(("quietly log using " + markup + ", replace").c_str()) == 0, "the markup log");
        bench::must(bench::run(("quietly log using " + text + ", name(plain) replace").c_str()) == 0, "the text log");
    }
    for (auto _ : state) {
        for (int i = 0; i < k_lines; ++i) bench::run("display \"  price |     74    6165.257    2949.496\"");
        // Flushed inside the timed loop, so output still buffered is charged to the pass that
        // produced it.
        out_stream_flush(out_results);
    }
    if (with_logs) {
        bench::run("quietly log close _all");
        unlink(markup.c_str());
        unlink(text.c_str());
    }
    state.SetItemsProcessed(state.iterations() * k_lines);
}

void BM_DisplayNoLog(benchmark::State& state) { display_lines(state, false); }
// One iteration is enough, as it already runs 1,000,000 commands.
BENCHMARK(BM_DisplayNoLog)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_DisplayMarkupAndTextLog(benchmark::State& state) { display_lines(state, true); }
BENCHMARK(BM_DisplayMarkupAndTextLog)->Iterations(1)->Unit(benchmark::kMillisecond);

const std::string k_record(80, 'r');

void BM_RingAppend80(benchmark::State& state)
{
    circbufdf* r = view_ring_new(200000, nullptr);
    bench::must(r != nullptr, "the ring");
    for (auto _ : state) {
        for (int i = 0; i < k_lines; ++i) benchmark::DoNotOptimize(view_ring_append(r, k_record.data(), 80));
    }
    view_ring_free(r);
    state.SetItemsProcessed(state.iterations() * k_lines);
}
BENCHMARK(BM_RingAppend80)->Unit(benchmark::kMillisecond);

void BM_BaselineMemcpy80(benchmark::State& state)
{
    std::vector<char> buf(200000);
    for (auto _ : state) {
        size_t at = 0;
        for (int i = 0; i < k_lines; ++i) {
            // Wraps before a record would overrun the buffer: 200,000 bytes hold exactly 2,500
            // records, so a pass of 1,000,000 fills it 400 times.
            if (at + 80 > buf.size()) at = 0;
            memcpy(buf.data() + at, k_record.data(), 80);
            at += 80;
            benchmark::ClobberMemory();
        }
    }
    state.SetItemsProcessed(state.iterations() * k_lines);
}
BENCHMARK(BM_BaselineMemcpy80)->Unit(benchmark::kMillisecond);

}  // namespace
