// The graph editor's overlay, headless: a graph of 5,000 line objects in
// a shown view with the editor's overlay over it. A move of the mouse is
// one engine call and a repaint of the overlay: the time from the move
// to the painted overlay, its median and 99th percentile (the target:
// p99 at most 10 ms); and one tick of the 0.1-second modifier timer while
// a button is held, as a share of a core (the target: at most 1 %).
#include <benchmark/benchmark.h>
#include "gui_bench_main.h"
#include <unistd.h>

#include <QApplication>
#include <QMouseEvent>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "core/temp_names.h"
#include "graph/gr7/gr7_layer.h"
#include "graph/gr_ctx.h"
#include "graph/gr_settings.h"
#include "graph/record/rec_layer.h"
#include "gui/graphwindow/graph_overlay.h"
#include "gui/graphwindow/graph_view.h"

namespace {

constexpr int GEB_OBJECTS = 5000;

bool geb_draw()
{
    gr_settings_defaults();
    gr_init();
    if (gr7_begin_plot(nullptr, 6, 4) != 0) return false;
    for (int i = 0; i < GEB_OBJECTS; ++i) gc_line(i % 100 * 300, i / 100 * 400, i % 100 * 300 + 250, i / 100 * 400 + 300);
    gr7_end_plot(0, 0);
    return true;
}

struct geb_scene {
    OVGraphView view;
    OVGraphOverlayView* overlay = nullptr;
    bool ok = false;
    geb_scene()
    {
        graphwindow_install();
        view.resize(600, 400);
        view.show();
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
        view.setGInfo(&gr_builtin_ctx);
        ok = geb_draw();
        gr_builtin_ctx.editor_on = 1;
        overlay = new OVGraphOverlayView(&view, &gr_builtin_ctx);
        gw_overlay_set(&gr_builtin_ctx, overlay);
        // A selection, so that each paint draws the outline.
        gr_builtin_ctx.ed.selected = 1;
        gr_builtin_ctx.ed.sel_x1 = 3000;
        gr_builtin_ctx.ed.sel_y1 = 2000;
    }
    ~geb_scene()
    {
        gw_overlay_set(&gr_builtin_ctx, nullptr);
        delete overlay;
        gr_builtin_ctx.editor_on = 0;
        view.setGInfo(nullptr);
    }
};

void BM_ge_move_to_overlay_repaint(benchmark::State& state)
{
    geb_scene s;
    if (!s.ok) return state.SkipWithError("no graph");
    std::vector<double> ms;
    int i = 0;
    for (auto _ : state) {
        const QPointF at(10 + i % 500, 10 + (i / 500) % 300);
        ++i;
        const auto t0 = std::chrono::steady_clock::now();
        QMouseEvent e(QEvent::MouseMove, at, s.overlay->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(s.overlay, &e);
        s.overlay->repaint();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p99_ms"] = ms[std::min(ms.size() - 1, static_cast<size_t>(ms.size() * 0.99))];
}
BENCHMARK(BM_ge_move_to_overlay_repaint)->Iterations(2000)->Unit(benchmark::kMicrosecond);

void BM_ge_modifier_tick(benchmark::State& state)
{
    geb_scene s;
    if (!s.ok) return state.SkipWithError("no graph");
    gr_builtin_ctx.mouse_down = 1;
    s.overlay->createFTimer();
    double seconds = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        s.overlay->shiftCheck();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    s.overlay->stopFTimer();
    gr_builtin_ctx.mouse_down = 0;
    // Ten ticks a second: the share of one core they take.
    state.counters["core_percent"] = seconds / static_cast<double>(state.iterations()) * 10 * 100;
}
BENCHMARK(BM_ge_modifier_tick)->Iterations(2000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    snprintf(tmpdir_path, sizeof tmpdir_path, "/tmp");
    process_number = getpid() % 100000;
    return gui_bench_main(argc, argv);
}
