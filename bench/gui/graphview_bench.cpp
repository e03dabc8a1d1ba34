// The graph view's back buffer, headless: a serset scatter of 10^6
// observations drawn live into a shown 600 by 400 view, against the same
// scatter drawn with no view (the terminal program's path), with the screen
// flushes a second the throttle lets through while drawing (the target: at
// most 20), also over a pass of twenty such scatters; graph7 y x of 10^6
// observations typed into the whole engine, with and without the view; and
// the repaint of the finished graph, a copy of its buffer (the target: at
// most 5 ms). Run by bench/scripts/gui_graphview.sh.
#include <benchmark/benchmark.h>
#include "gui_bench_main.h"
#include <unistd.h>

#include <QApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>

#include "core/temp_names.h"
#include "data/dataset.h"
#include "graph/gr7/gr7_layer.h"
#include "graph/gr_ctx.h"
#include "graph/gr_settings.h"
#include "graph/record/rec_layer.h"
#include "graph/record/rec_ssdraw.h"
#include "graph/serset/serset_store.h"
#include "core/key_ring.h"
#include "core/object_store.h"
#include "data/strl.h"
#include "interp/exec/dispatch.h"
#include "interp/exec/exec_ctx.h"
#include "ui/layers.h"
#include "gui/graphwindow/graph_view.h"

namespace {

constexpr int32_t GVB_N = 1000000;

void gvb_show(class OVGraphView& view);

// The whole engine, as the programs connect it, with a dataset of 10^6
// uniform points x and y.
bool gvb_engine()
{
    static int state = 0;
    if (state) return state > 0;
    state = -1;
    obj_store_init();
    layers_install();
    if (exec_line_alloc() || key_ring_alloc(nullptr) || strl_store_init() || strl_pool_init(1) || strl_empty_init())
        return false;
    dsadf* ds = ds_new(true, false);
    if (!ds) return false;
    ds_tune_set_u32(ds, &ds->tune.dta.K_max, 32767);
    ds_tune_set_u32(ds, &ds->tune.dta.N_max, 2147483621);
    if (ds_start(ds)) return false;
    for (const char* line : {"set obs 1000000", "set seed 1", "generate double x = runiform()",
                             "generate double y = runiform()"}) {
        exec_line_set(line);
        exec_command();
        if (cmd_rc) return false;
    }
    state = 1;
    return true;
}

// graph7 y x as typed, drawn with no view (the terminal program) or into
// a shown view.
void gvb_graph7(benchmark::State& state, bool with_view)
{
    if (!gvb_engine()) return state.SkipWithError("the engine did not start");
    graphwindow_install();
    OVGraphView view;
    if (with_view) gvb_show(view);
    double seconds = 0;
    int throttled = 0;
    for (auto _ : state) {
        OVGraphView::resetThrottle();
        const int before = view.throttledFlushCount();
        const auto t0 = std::chrono::steady_clock::now();
        exec_line_set("graph7 y x");
        exec_command();
        if (cmd_rc) state.SkipWithError("graph7 failed");
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        throttled += view.throttledFlushCount() - before;
    }
    if (with_view) state.counters["drawing_flushes_per_s"] = throttled / seconds;
    // ORVEL_GVB_PNG names a file to look at what the view drew.
    if (const char* keep = getenv("ORVEL_GVB_PNG"); keep && with_view) view.image().save(QString::fromUtf8(keep));
    view.setGInfo(nullptr);
}

int32_t gvb_serset()
{
    static int32_t id = -2;
    if (id != -2) return id;
    serset_table_init();
    serset_header_clear();
    serset_add_var("y", "%9.0g", ST_DOUBLE);
    serset_add_var("x", "%9.0g", ST_DOUBLE);
    if (serset_new() != 0) return id = -1;
    std::mt19937_64 rng(11);
    std::uniform_real_distribution<double> u(0, 1);
    for (int32_t i = 0; i < GVB_N; ++i) {
        uint8_t* row = serset_append_row();
        if (!row) return id = -1;
        serset_put_num(row, 0, u(rng));
        serset_put_num(row, 1, u(rng));
    }
    serset_finish_minmax();
    id = serset_current_id();
    serset_release();
    return id;
}

// One live graph: a six by four inch page holding the scatter, drawn
// times over (a longer pass shows the sustained rate of flushes).
bool gvb_draw(int32_t id, int times = 1)
{
    gr_settings_defaults();
    gr_init();
    if (gr7_begin_plot(nullptr, 6, 4) != 0) return false;
    ginfodf* c = gr_cur_ctx;
    c->regs.xbeta = 32000;
    c->regs.ybeta = 21333;
    for (int i = 0; i < times; ++i) gr_ss_scatter(c, id, 1, 0);
    gr7_end_plot(0, 0);
    return true;
}

void BM_gv_scatter_1e6_no_view(benchmark::State& state)
{
    const int32_t id = gvb_serset();
    if (id < 0) return state.SkipWithError("no serset");
    for (auto _ : state)
        if (!gvb_draw(id)) state.SkipWithError("no graph");
    state.SetItemsProcessed(state.iterations() * GVB_N);
}
BENCHMARK(BM_gv_scatter_1e6_no_view)->Unit(benchmark::kMillisecond)->Iterations(3);

// A shown view that the offscreen platform has exposed, so that a flush
// and a repaint paint for real.
void gvb_show(OVGraphView& view)
{
    view.resize(600, 400);
    view.show();
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    view.setGInfo(&gr_builtin_ctx);
}

void gvb_live(benchmark::State& state, int times)
{
    const int32_t id = gvb_serset();
    if (id < 0) return state.SkipWithError("no serset");
    graphwindow_install();
    OVGraphView view;
    gvb_show(view);
    double seconds = 0;
    int flushes = 0, throttled = 0;
    for (auto _ : state) {
        OVGraphView::resetThrottle();
        const int before = view.flushCount(), before_t = view.throttledFlushCount();
        const auto t0 = std::chrono::steady_clock::now();
        if (!gvb_draw(id, times)) state.SkipWithError("no graph");
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        flushes += view.flushCount() - before;
        throttled += view.throttledFlushCount() - before_t;
    }
    // Every flush, the one the finished pass forces included; and those
    // while drawing, a second.
    state.counters["flushes_per_draw"] = static_cast<double>(flushes) / static_cast<double>(state.iterations());
    state.counters["drawing_flushes_per_s"] = throttled / seconds;
    state.SetItemsProcessed(state.iterations() * GVB_N * times);
    view.setGInfo(nullptr);
}

void BM_gv_scatter_1e6_live_view(benchmark::State& state) { gvb_live(state, 1); }
BENCHMARK(BM_gv_scatter_1e6_live_view)->Unit(benchmark::kMillisecond)->Iterations(3);

// Twenty scatters of 10^6 in one pass: the rate over a drawing of seconds.
void BM_gv_scatter_20x1e6_live_view(benchmark::State& state) { gvb_live(state, 20); }
BENCHMARK(BM_gv_scatter_20x1e6_live_view)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_gv_finished_repaint(benchmark::State& state)
{
    const int32_t id = gvb_serset();
    if (id < 0) return state.SkipWithError("no serset");
    graphwindow_install();
    OVGraphView view;
    gvb_show(view);
    if (!gvb_draw(id)) return state.SkipWithError("no graph");
    const int paints = view.paintCount();
    for (auto _ : state) view.repaint();
    if (view.paintCount() == paints) state.SkipWithError("nothing was painted");
    view.setGInfo(nullptr);
}
BENCHMARK(BM_gv_finished_repaint)->Unit(benchmark::kMillisecond);

void BM_gv_graph7_1e6_no_view(benchmark::State& state) { gvb_graph7(state, false); }
BENCHMARK(BM_gv_graph7_1e6_no_view)->Unit(benchmark::kMillisecond)->Iterations(3);
void BM_gv_graph7_1e6_live_view(benchmark::State& state) { gvb_graph7(state, true); }
BENCHMARK(BM_gv_graph7_1e6_live_view)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv)
{
    snprintf(tmpdir_path, sizeof tmpdir_path, "/tmp");
    process_number = getpid() % 100000;
    return gui_bench_main(argc, argv);
}
