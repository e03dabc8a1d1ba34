// The SEM canvas, headless: a diagram of 2,000 objects (boxes, each
// joined to the one before by a path) replayed into the canvas's image
// cache (the target: at most 100 ms), against the same record stream
// replayed onto the recording view in the same run (the ratio); a
// selection change, which repaints the dirty area and replays only the
// selected objects (counted: objects replayed per change, full renders);
// a drag step of a box (at most 16 ms, no full render);
// and the canvas shown and idle for a second (the target: at most 2 % of
// a core). Run by bench/scripts/gui_semcanvas.sh.
#include <benchmark/benchmark.h>
#include "gui_bench_main.h"
#include <unistd.h>

#include <QApplication>
#include <QEventLoop>
#include <QImage>
#include <QMouseEvent>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "core/key_ring.h"
#include "core/object_store.h"
#include "core/temp_names.h"
#include "data/dataset.h"
#include "data/strl.h"
#include "graph/devices/gdev_screen.h"
#include "graph/devices/gdev_view.h"
#include "graph/devices/gdev_window.h"
#include "graph/gr_ctx.h"
#include "graph/gr_settings.h"
#include "graph/record/rec_layer.h"
#include "graph/record/rec_record.h"
#include "gui/graphwindow/graph_view.h"
#include "gui/sem/sem_view.h"
#include "interp/exec/dispatch.h"
#include "interp/exec/exec_ctx.h"
#include "ui/layers.h"

namespace {

constexpr int32_t SCB_PAIRS = 1000;  // a box and a path each: 2,000 objects

bool scb_run(const std::string& line)
{
    exec_line_set(line.c_str());
    exec_command();
    return cmd_rc == 0;
}

// The engine, and the diagram drawn by gdi on the built-in context with
// the canvas attached: 1,000 small boxes on a 40 by 25 lattice, each but
// the first joined to the one before.
OVSEMView* scb_canvas()
{
    static OVSEMView* view = nullptr;
    static int state = 0;
    if (state) return state > 0 ? view : nullptr;
    state = -1;
    obj_store_init();
    layers_install();
    if (exec_line_alloc() || key_ring_alloc(nullptr) || strl_store_init() || strl_pool_init(1) || strl_empty_init())
        return nullptr;
    graphwindow_install();
    gr_settings_defaults();
    gr_init();
    gr_screen_state().sem_zoom = gr_screen_state().mag = 100;
    view = new OVSEMView;
    view->resize(1000, 700);
    view->show();
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    view->setGInfo(&gr_builtin_ctx);
    view->state().show_grid = true;
    for (const char* l : {"gdi init 10 7 255 255 255, sem name(sem1)", "gdi linergb = 0 0 0", "gdi gm_linewidth = 40",
                          "gdi penchange"})
        if (!scb_run(l)) return nullptr;
    auto at = [](int i, int* x, int* y) {
        *x = 400 + (i % 40) * 780;
        *y = 400 + (i / 40) * 820;
    };
    for (int i = 0; i < SCB_PAIRS; ++i) {
        int x, y;
        at(i, &x, &y);
        char buf[160];
        if (!scb_run("gdi objectbgn rectangle")) return nullptr;
        snprintf(buf, sizeof buf, "gdi rectangle %d %d %d %d", x, y, x + 500, y + 500);
        if (!scb_run(buf) || !scb_run("gdi objectend")) return nullptr;
        int px, py;
        at(i == 0 ? 0 : i - 1, &px, &py);
        snprintf(buf, sizeof buf, "gdi objectbgn line %d %d", 2 * (i == 0 ? 0 : i - 1), 2 * i);
        if (!scb_run(buf)) return nullptr;
        snprintf(buf, sizeof buf, "gdi line %d %d %d %d", px + 250, py + 250, x + 250, y + 250);
        if (!scb_run(buf) || !scb_run("gdi objectend")) return nullptr;
    }
    if (!scb_run("gdi end") || !gr_builtin_ctx.complete) return nullptr;
    view->repaint();
    if (view->object_count() != 2 * SCB_PAIRS) return nullptr;
    state = 1;
    return view;
}

void BM_sc_replay_into_cache(benchmark::State& state)
{
    OVSEMView* v = scb_canvas();
    if (!v) return state.SkipWithError("no diagram");
    const int64_t before = v->counts().renders;
    for (auto _ : state) {
        v->refreshImage();
        v->repaint();
    }
    if (v->counts().renders - before != static_cast<int64_t>(state.iterations())) state.SkipWithError("no replay");
    state.counters["objects"] = v->object_count();
}
BENCHMARK(BM_sc_replay_into_cache)->Unit(benchmark::kMillisecond);

gw_recording_view& scb_recording()
{
    static gw_recording_view r;
    return r;
}
gw_view* scb_recording_of(ginfodf*) { return &scb_recording(); }

// The same stream through the same screen device onto the recording view
// (a diagram view that keeps objects), which only writes each call down.
void BM_sc_replay_recording_view(benchmark::State& state)
{
    if (!scb_canvas()) return state.SkipWithError("no diagram");
    gw_recording_view& r = scb_recording();
    r.diagram = true;
    r.r = 1000;
    r.b = 700;
    const auto keep = gw_window.view_of;
    gw_window.view_of = scb_recording_of;
    ginfodf* c = &gr_builtin_ctx;
    for (auto _ : state) {
        r.calls.clear();
        r.objects.clear();
        gr_dev_setup(c, GR_TARGET_SCREEN);
        gr_rec_replay(c, &c->stream, {c->screendev, c->screendata});
        c->complete = 1;
    }
    gw_window.view_of = keep;
    state.counters["objects"] = static_cast<double>(r.objects.size());
}
BENCHMARK(BM_sc_replay_recording_view)->Unit(benchmark::kMillisecond);

// A selection of five boxes changed for five others and back, each change
// repainted where it changed.
void BM_sc_selection_change(benchmark::State& state)
{
    OVSEMView* v = scb_canvas();
    if (!v) return state.SkipWithError("no diagram");
    gr_builtin_ctx.sem.tool = 100;
    gr_builtin_ctx.sem.resize = 1;
    const int32_t a[] = {0, 2, 4, 6, 8}, b[] = {100, 102, 104, 106, 108};
    v->repaint();
    const int64_t renders = v->counts().renders, replayed = v->counts().objects_replayed;
    bool flip = false;
    for (auto _ : state) {
        v->set_selection(flip ? b : a, 5);
        flip = !flip;
        QCoreApplication::processEvents();
    }
    state.counters["objects_replayed_per_change"] =
        static_cast<double>(v->counts().objects_replayed - replayed) / static_cast<double>(state.iterations());
    state.counters["full_renders"] = static_cast<double>(v->counts().renders - renders);
    v->set_selection(nullptr, 0);
    QCoreApplication::processEvents();
}
BENCHMARK(BM_sc_selection_change)->Unit(benchmark::kMillisecond);

// A box dragged by the Pointer: each step a motion with the button held,
// then the repaint it asked for (the target: at most 16 ms a step, the
// feedback replaying only the moving box and never the whole diagram).
void BM_sc_drag_step(benchmark::State& state)
{
    OVSEMView* v = scb_canvas();
    if (!v) return state.SkipWithError("no diagram");
    gr_builtin_ctx.sem.tool = 100;
    gr_builtin_ctx.sem.resize = 0;
    const sem_object* box = v->object_at(0);
    const QPointF at(box->bounds.x + box->bounds.w / 2, box->bounds.y + box->bounds.h / 2);
    const auto send = [v](QEvent::Type type, QPointF p, Qt::MouseButtons held) {
        QMouseEvent e(type, p, v->mapToGlobal(p), Qt::LeftButton, held, Qt::NoModifier);
        QCoreApplication::sendEvent(v, &e);
    };
    send(QEvent::MouseButtonPress, at, Qt::LeftButton);
    v->repaint();
    send(QEvent::MouseMove, at + QPointF(10, 0), Qt::LeftButton);
    v->repaint();
    const int64_t renders = v->counts().renders, replayed = v->counts().objects_replayed;
    double dx = 11;
    for (auto _ : state) {
        send(QEvent::MouseMove, at + QPointF(dx, 0), Qt::LeftButton);
        v->repaint();
        dx = dx == 11 ? 10 : 11;
    }
    state.counters["objects_replayed_per_step"] =
        static_cast<double>(v->counts().objects_replayed - replayed) / static_cast<double>(state.iterations());
    state.counters["full_renders"] = static_cast<double>(v->counts().renders - renders);
    if (!v->gesture().moving) state.SkipWithError("the box did not move");
    send(QEvent::MouseButtonRelease, at, Qt::NoButton);
    v->set_selection(nullptr, 0);
    QCoreApplication::processEvents();
}
BENCHMARK(BM_sc_drag_step)->Unit(benchmark::kMillisecond);

double scb_cpu_seconds()
{
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The shown canvas with its diagram and a selection, the event loop left
// to run for a second.
void BM_sc_idle(benchmark::State& state)
{
    OVSEMView* v = scb_canvas();
    if (!v) return state.SkipWithError("no diagram");
    const int32_t a[] = {0, 2, 4};
    v->set_selection(a, 3);
    QCoreApplication::processEvents();
    double cpu = 0, wall = 0;
    for (auto _ : state) {
        const double c0 = scb_cpu_seconds();
        const auto t0 = std::chrono::steady_clock::now();
        QEventLoop loop;
        QTimer::singleShot(1000, &loop, &QEventLoop::quit);
        loop.exec();
        cpu += scb_cpu_seconds() - c0;
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    state.counters["cpu_percent_of_a_core"] = 100 * cpu / wall;
}
BENCHMARK(BM_sc_idle)->Unit(benchmark::kMillisecond)->Iterations(2);

// Hit tests over the 2,000 objects (the targets: a point at most 10 ms, a
// marquee over all at most 100 ms), each beside a loop over the objects'
// hit boxes alone (what a test costs without looking at any pixel) in the
// same run. The point lies inside the first box drawn, so that the test
// visits every object above it; the marquee holds the whole diagram, so
// that every object is taken by its box.
QPointF scb_point(const OVSEMView* v)
{
    const sem_rect b = v->object_at(0)->bounds;
    return QPointF(b.x + b.w / 5, b.y + b.h / 5);
}

QRectF scb_all(const OVSEMView* v)
{
    QRectF r;
    for (int32_t i = 0; i < v->object_count(); ++i) {
        const sem_rect b = v->object_at(i)->hit_bounds;
        r |= QRectF(b.x, b.y, b.w, b.h);
    }
    return r.adjusted(-2, -2, 2, 2);
}

// The boxes' loop: objects whose hit box meets the rectangle, the topmost
// first, a point stopping at the first.
int32_t scb_bounds_loop(const OVSEMView* v, const QRectF& r, bool point, int32_t* out)
{
    int32_t n = 0;
    for (int32_t i = v->object_count() - 1; i >= 0; --i) {
        const sem_rect b = v->object_at(i)->hit_bounds;
        if (b.x < r.right() && r.left() < b.x + b.w && b.y < r.bottom() && r.top() < b.y + b.h) {
            out[n++] = i;
            if (point) break;
        }
    }
    return n;
}

void BM_sc_hit_point(benchmark::State& state)
{
    OVSEMView* v = scb_canvas();
    if (!v) return state.SkipWithError("no diagram");
    const QPointF p = scb_point(v);
    const int64_t drawn = v->counts().objects_hit_drawn;
    int32_t hit = -1;
    for (auto _ : state) benchmark::DoNotOptimize(hit = v->hit_test(p.x(), p.y()));
    if (hit != 0) state.SkipWithError("the first box is not hit");
    state.counters["objects_drawn_per_test"] =
        static_cast<double>(v->counts().objects_hit_drawn - drawn) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_sc_hit_point)->Unit(benchmark::kMillisecond);

void BM_sc_hit_point_bounds_loop(benchmark::State& state)
{
    OVSEMView* v = scb_canvas();
    if (!v) return state.SkipWithError("no diagram");
    const QPointF p = scb_point(v);
    const QRectF r(p.x() - 1, p.y() - 1, 3, 3);
    std::vector<int32_t> out(static_cast<size_t>(v->object_count()));
    for (auto _ : state) benchmark::DoNotOptimize(scb_bounds_loop(v, r, true, out.data()));
}
BENCHMARK(BM_sc_hit_point_bounds_loop)->Unit(benchmark::kMillisecond);

void BM_sc_hit_marquee(benchmark::State& state)
{
    OVSEMView* v = scb_canvas();
    if (!v) return state.SkipWithError("no diagram");
    const QRectF r = scb_all(v);
    std::vector<int32_t> out(static_cast<size_t>(v->object_count()));
    const sem_rect band{r.x(), r.y(), r.width(), r.height()};
    int32_t n = 0;
    for (auto _ : state) benchmark::DoNotOptimize(n = v->hit_rect(band, out.data(), v->object_count()));
    if (n != v->object_count()) state.SkipWithError("not every object is hit");
}
BENCHMARK(BM_sc_hit_marquee)->Unit(benchmark::kMillisecond);

void BM_sc_hit_marquee_bounds_loop(benchmark::State& state)
{
    OVSEMView* v = scb_canvas();
    if (!v) return state.SkipWithError("no diagram");
    const QRectF r = scb_all(v);
    std::vector<int32_t> out(static_cast<size_t>(v->object_count()));
    for (auto _ : state) benchmark::DoNotOptimize(scb_bounds_loop(v, r, false, out.data()));
}
BENCHMARK(BM_sc_hit_marquee_bounds_loop)->Unit(benchmark::kMillisecond);

// A band through the middle of the lattice, which cuts every box and path
// of a row: each of those is drawn to look at its pixels.
void BM_sc_hit_marquee_cutting(benchmark::State& state)
{
    OVSEMView* v = scb_canvas();
    if (!v) return state.SkipWithError("no diagram");
    const QRectF all = scb_all(v);
    const sem_rect b = v->object_at(0)->bounds;
    const sem_rect band{all.x(), b.y + b.h / 2, all.width(), 1};
    std::vector<int32_t> out(static_cast<size_t>(v->object_count()));
    const int64_t drawn = v->counts().objects_hit_drawn;
    for (auto _ : state) benchmark::DoNotOptimize(v->hit_rect(band, out.data(), v->object_count()));
    state.counters["objects_drawn_per_test"] =
        static_cast<double>(v->counts().objects_hit_drawn - drawn) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_sc_hit_marquee_cutting)->Unit(benchmark::kMillisecond);

// The feedback of a drag of five selected boxes (the target: at most
// 16 ms a step): the moved point stored, the canvas asks for its shown
// part to be painted again, and the paint copies the cache and draws the
// moved selection over it (counted: objects replayed per step, full
// renders of the diagram).
void BM_sc_drag_feedback(benchmark::State& state)
{
    OVSEMView* v = scb_canvas();
    if (!v) return state.SkipWithError("no diagram");
    gr_builtin_ctx.sem.tool = 100;
    gr_builtin_ctx.sem.resize = 1;
    gr_builtin_ctx.sem.position = -1;
    const int32_t sel[] = {0, 2, 4, 6, 8};
    v->set_selection(sel, 5);
    v->repaint();
    const sem_rect b = v->object_at(0)->bounds;
    sem_view_state& s = v->state();
    s.button_down = s.moving = true;
    s.press_x = s.cur_x = b.x + b.w / 2;
    s.press_y = s.cur_y = b.y + b.h / 2;
    const int64_t renders = v->counts().renders, replayed = v->counts().objects_replayed;
    int step = 0;
    for (auto _ : state) {
        s.cur_x = s.press_x + 10 + (step % 20);
        s.cur_y = s.press_y + 5;
        ++step;
        v->redraw_rect(v->visible_rect());
        v->repaint();
    }
    state.counters["objects_replayed_per_step"] =
        static_cast<double>(v->counts().objects_replayed - replayed) / static_cast<double>(state.iterations());
    state.counters["full_renders"] = static_cast<double>(v->counts().renders - renders);
    s.button_down = s.moving = false;
    v->set_selection(nullptr, 0);
    QCoreApplication::processEvents();
}
BENCHMARK(BM_sc_drag_feedback)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    snprintf(tmpdir_path, sizeof tmpdir_path, "/tmp");
    process_number = getpid() % 100000;
    return gui_bench_main(argc, argv);
}
