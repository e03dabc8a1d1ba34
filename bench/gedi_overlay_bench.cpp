// The graph editor's overlay redrawn for a selected scatter of 10^6
// observations against one of 300, on the recording view: both draw about
// 300 crosses, so the ratio shows what the larger plot costs beyond them.
// The redraws of a selection that stays reuse the values read once; the
// "first" pair reads them from the serset at every redraw, as the first
// redraw after a selection does.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <memory>

#include "core/temp_names.h"
#include "data/dataset.h"
#include "graph/gr_ctx.h"
#include "graph/editor/ed_overlay.h"
#include "graph/devices/gdev_view.h"
#include "graph/devices/gdev_window.h"
#include "graph/serset/serset_store.h"

namespace {

gw_recording_view& gob_view()
{
    static gw_recording_view v;
    return v;
}
gw_view* gob_view_of(ginfodf*) { return &gob_view(); }

int32_t gob_serset(int32_t n)
{
    snprintf(tmpdir_path, sizeof tmpdir_path, "/tmp");
    process_number = getpid() % 100000;
    serset_header_clear();
    serset_add_var("y", "%9.0g", ST_DOUBLE);
    serset_add_var("x", "%9.0g", ST_DOUBLE);
    if (serset_new() != 0) return -1;
    for (int32_t i = 0; i < n; ++i) {
        uint8_t* row = serset_append_row();
        if (!row) return -1;
        serset_put_num(row, 0, (i % 997) / 997.0);
        serset_put_num(row, 1, static_cast<double>(i) / n);
    }
    serset_finish_minmax();
    const int32_t id = serset_current_id();
    serset_release();
    return id;
}

void gob_overlay(benchmark::State& state, int32_t n, bool first)
{
    const int32_t id = gob_serset(n);
    if (id < 0) {
        state.SkipWithError("no serset");
        return;
    }
    auto c = std::make_unique<ginfodf>();
    gr_ctx_init(c.get());
    gw_window.view_of = gob_view_of;
    gob_view().r = 640;
    gob_view().b = 480;
    c->editor_on = 1;
    c->complete = 1;
    gedidf& e = c->ed;
    e.mode = 1;
    e.selected = 1;
    e.sel_kind = 2;
    e.pl_serset = id;
    e.pl_var[0] = 1;
    e.pl_var[1] = 0;
    e.pl_xbeta = 32000;
    e.pl_ybeta = 21333;
    e.pl_msize = 100;
    size_t calls = 0;
    for (auto _ : state) {
        gob_view().calls.clear();
        if (first) e.points.valid = false;
        gr_ed_paint_overlay(c.get(), &gob_view());
        calls = gob_view().calls.size();
    }
    state.counters["calls"] = static_cast<double>(calls);
    gw_window.view_of = nullptr;
}

void BM_gedi_overlay_scatter_1e6(benchmark::State& state) { gob_overlay(state, 1000000, false); }
BENCHMARK(BM_gedi_overlay_scatter_1e6)->Unit(benchmark::kMicrosecond);

void BM_gedi_overlay_scatter_300(benchmark::State& state) { gob_overlay(state, 300, false); }
BENCHMARK(BM_gedi_overlay_scatter_300)->Unit(benchmark::kMicrosecond);

void BM_gedi_overlay_scatter_1e6_first(benchmark::State& state) { gob_overlay(state, 1000000, true); }
BENCHMARK(BM_gedi_overlay_scatter_1e6_first)->Unit(benchmark::kMicrosecond);

void BM_gedi_overlay_scatter_300_first(benchmark::State& state) { gob_overlay(state, 300, true); }
BENCHMARK(BM_gedi_overlay_scatter_300_first)->Unit(benchmark::kMicrosecond);

}  // namespace
