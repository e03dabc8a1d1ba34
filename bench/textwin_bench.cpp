// The text windows' hot paths, each beside a plain baseline in the same
// run (read the ratio):
// - 10^6 rendered lines through win_sink into a Results ring, against a
//   loop copying the same records into a vector;
// - a find that misses over a 50,000-line Viewer page, against a memmem
//   loop over the same texts;
// - a 100-line block written with out_ovtx until the recording port has
//   redrawn its last line (a time of its own: the goal is below 1 ms).
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/output.h"
#include "core/output_stream.h"
#include "help/line_ring.h"
#include "help/text_port_record.h"
#include "help/viewer_file.h"
#include "help/win_find.h"
#include "help/win_sink.h"

namespace {

using record = std::vector<uint8_t>;

// Rendered records of n distinct lines of about 60 bytes.
std::vector<record> rendered_lines(int n)
{
    std::vector<record> out;
    out_stream* s = out_stream_new(0);
    out_stream_set_sink(
        s,
        [](void* user, const uint8_t* d, int op) -> int32_t {
            // A record begins with its own length in 16 bits, so d + out_get16(d) is its end. The
            // bytes are copied because the record is kept after the call; calls with another op
            // are accepted and ignored.
            if (op == 1) static_cast<std::vector<record>*>(user)->emplace_back(d, d + out_get16(d));
            return 0;
        },
        &out);
    for (int i = 0; i < n; ++i) {
        const std::string line = "{txt}  variable " + std::to_string(i) + " {c |} {res}" +
                                 std::to_string(i * 37 % 1000) + "  mean  " + std::to_string(i * 0.5) + "\n";
        out_stream_ovtx(s, line.data(), static_cast<long>(line.size()));
    }
    // The flush comes while the sink is still attached, so that text still held by the stream
    // reaches out before the stream is freed.
    out_stream_flush(s);
    out_stream_set_sink(s, nullptr, nullptr);
    out_stream_free(s);
    return out;
}

wininfodf results_like(int rows)
{
    wininfodf w;
    win_init(&w);
    w.kind = WIN_KIND_RESULTS;
    w.filebuf = 0;
    w.follow = 1;
    w.rows = rows;
    w.lineheight = 13;
    // The ring belongs to the caller, who releases it with view_ring_free; the window is returned
    // by value and does not free it.
    w.buf = view_ring_new(200000, nullptr);
    return w;
}

constexpr int64_t SINK_LINES = 1'000'000;

void BM_textwin_sink_ring(benchmark::State& state)
{
    const auto lines = rendered_lines(1000);
    wininfodf w = results_like(25);
    for (auto _ : state) {
        for (int64_t i = 0; i < SINK_LINES; ++i) win_sink(&w, lines[static_cast<size_t>(i % 1000)].data(), 1);
        benchmark::DoNotOptimize(w.nlines);
    }
    state.SetItemsProcessed(state.iterations() * SINK_LINES);
    view_ring_free(static_cast<circbufdf*>(w.buf));
}
BENCHMARK(BM_textwin_sink_ring)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_textwin_sink_vector_baseline(benchmark::State& state)
{
    const auto lines = rendered_lines(1000);
    std::vector<uint8_t> store;
    size_t total = 0;
    for (const auto& l : lines) total += l.size();
    // Room for exactly the bytes of one pass: the 1000 records together, times 1000. As clear()
    // keeps the capacity, the loop copies without allocating.
    store.reserve(total * (SINK_LINES / 1000));
    for (auto _ : state) {
        store.clear();
        for (int64_t i = 0; i < SINK_LINES; ++i) {
            const record& r = lines[static_cast<size_t>(i % 1000)];
            store.insert(store.end(), r.begin(), r.end());
        }
        benchmark::DoNotOptimize(store.data());
    }
    state.SetItemsProcessed(state.iterations() * SINK_LINES);
}
BENCHMARK(BM_textwin_sink_vector_baseline)->Unit(benchmark::kMillisecond)->Iterations(5);

constexpr int FIND_LINES = 50'000;
// Occurs in none of the rendered lines, which hold only the words variable and mean besides
// numbers and a bar, so a search has no early hit to stop at.
constexpr const char* MISSING = "quartile";

void BM_textwin_find_miss(benchmark::State& state)
{
    const auto lines = rendered_lines(FIND_LINES);
    wininfodf w;
    win_init(&w);
    w.kind = WIN_KIND_VIEWER;
    w.buf = view_lf_new(WIN_PAGE_LINE_MAX);
    for (const auto& l : lines)
        w.nlines = view_lf_append(static_cast<infbufdf*>(w.buf), l.data(), static_cast<int32_t>(l.size()));
    for (auto _ : state) {
        // Cleared before each search so that every pass starts from the same state.
        w.selecting = 0;
        win_find(MISSING, WIN_FIND_NEXT, 0, &w);
        benchmark::DoNotOptimize(w.selecting);
    }
    state.SetItemsProcessed(state.iterations() * FIND_LINES);
    view_lf_free(static_cast<infbufdf*>(w.buf));
}
BENCHMARK(BM_textwin_find_miss)->Unit(benchmark::kMillisecond);

void BM_textwin_find_memmem_baseline(benchmark::State& state)
{
    const auto lines = rendered_lines(FIND_LINES);
    std::vector<std::string> texts;
    for (const auto& l : lines) {
        // The view gives the text of the record, so memmem searches the words and not the record's
        // other bytes. This is done before the timing starts.
        const out_line_view v = out_record_view(l.data());
        texts.emplace_back(v.text, static_cast<size_t>(v.len));
    }
    const size_t m = std::strlen(MISSING);
    for (auto _ : state) {
        int hits = 0;
        for (const auto& t : texts) hits += memmem(t.data(), t.size(), MISSING, m) != nullptr;
        benchmark::DoNotOptimize(hits);
    }
    state.SetItemsProcessed(state.iterations() * FIND_LINES);
}
BENCHMARK(BM_textwin_find_memmem_baseline)->Unit(benchmark::kMillisecond);

// From out_ovtx of a 100-line block to the port's redraw of its last line.
void BM_textwin_block_to_redraw(benchmark::State& state)
{
    textwin_recording_port port;
    port.recording = false;
    textwin_port_guard guard(&port);
    std::string block;
    for (int i = 0; i < 100; ++i) block += "{txt}line " + std::to_string(i) + " {res}" + std::to_string(i * 3.25) + "\n";
    // With 200 rows the 100 lines of the block fit without scrolling, so the last one stays at row
    // 99.
    wininfodf w = results_like(200);
    // Set here and not in results_like, because that returns its window by value and the pointer
    // has to hold the address of this w.
    w.view = reinterpret_cast<textwin_view*>(&w);
    out_stream* s = out_stream_new(0);
    out_stream_set_sink(s, win_sink, &w);
    // out_ovtx writes through these globals. Both are put back at the end, since other benchmarks
    // in the process use them and s is freed.
    out_stream* saved = out_current;
    const uint8_t level = out_level;
    out_current = s;
    out_level = 1;
    for (auto _ : state) {
        state.PauseTiming();
        // Outside the timing, the window gets an empty ring and its line counts return to 0, so
        // that every pass draws the block at the same rows.
        view_ring_free(static_cast<circbufdf*>(w.buf));
        w.buf = view_ring_new(200000, nullptr);
        w.nlines = 0;
        w.topline = 0;
        // The port's count runs on across passes, so the check below uses the difference.
        const int64_t before = port.redraw_rects;
        state.ResumeTiming();
        out_ovtx(block.c_str());
        out_stream_flush(s);
        // Expects one rectangle per line, the last with its top at 99 * 13 = 1287, 13 being the
        // line height set in results_like. Anything else means the time did not run up to the
        // redraw of the last line.
        if (port.redraw_rects - before != 100 || port.last_redraw.top != 99 * 13) state.SkipWithError("no redraw");
    }
    out_current = saved;
    out_level = level;
    // The sink is detached and the stream freed before the ring, as the sink writes into w.
    out_stream_set_sink(s, nullptr, nullptr);
    out_stream_free(s);
    view_ring_free(static_cast<circbufdf*>(w.buf));
}
BENCHMARK(BM_textwin_block_to_redraw)->Unit(benchmark::kMicrosecond);

}  // namespace
