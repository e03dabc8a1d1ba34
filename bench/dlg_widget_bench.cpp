// Building dialog windows on the headless widgets: a list box filled with
// 10,000 items (goal: at most 100 ms) against pushing the same texts into
// a vector (the baseline), and a definition file of 3 tabs with 150
// controls each loaded and built into its window against its load alone
// (goal: at most twice the load).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

#include "bench_engine.h"
#include "dialog_file.h"
#include "dialog/dlg_bridge.h"
#include "dialog/dlg_install.h"
#include "dialog/dlg_load.h"
#include "interp/class/class_path.h"
#include "interp/macro/macro.h"
#include "dialog/dlg_window.h"
#include "dialog/widget/dlg_widget.h"
#include "interp/class/class_obj.h"

namespace {

// Window benchmarks assemble a resource object in the class store before the timed loop, then time
// dlg_window_make and dlg_window_release on that unchanged tree. The file benchmarks instead load
// tabs.dlg and drop tabs_dlg inside each pass, so both carry the same load and drop, and their
// difference is the cost of the window. Trees are dropped by name after the loop, because the
// library may call a benchmark function several times and each call creates the same name again.
constexpr int k_items = 10000;

cls_key resource(const char* name)
{
    bench::engine_start();
    static bool installed = false;
    // dialog_install runs on the first call only, and after engine_start; later calls just add
    // another resource.
    if (!installed) dialog_install(), installed = true;
    cls_key res = CLS_NULL;
    cls_new_instance(&res, name, "d_resource", true);
    cls_deref(&res);
    const int32_t pos[4] = {0, 0, 600, 400};
    cls_add_blob(res, "pos", pos, sizeof pos);
    return res;
}

// The name is stored as the label too. Names need to differ only within one page: the tabs
// benchmark uses c0 to c149 on each of its three pages.
cls_key add_control(cls_key page, const std::string& name, const char* cls, int32_t y)
{
    cls_key c = CLS_NULL;
    cls_add_instance(page, name.c_str(), cls, &c);
    const int32_t pos[4] = {10, y, 200, 20};
    cls_add_blob(c, "pos", pos, sizeof pos);
    cls_add_string(c, "label", name.c_str());
    return c;
}

void BM_dlg_listbox_fill_10000(benchmark::State& state)
{
    const cls_key res = resource("bench_lb_dlg");
    cls_add_array(res, "items");
    cls_key items = cls_member(res, "items", nullptr);
    cls_deref(&items);
    for (int i = 0; i < k_items; ++i) cls_array_push_string(items, ("item " + std::to_string(i)).c_str());
    cls_key page = CLS_NULL;
    cls_add_instance(res, "main", "d_dialog", &page);
    const cls_key lb = add_control(page, "lb", "d_listbox", 10);
    // The list box holds the name of the array, not the texts; the window build has to follow it
    // to the 10,000 items.
    dlg_set_member_string(lb, "contents", "items");
    for (auto _ : state) {
        void* w = dlg_window_make(res, nullptr, false);
        // Each pass makes a new window, so the widget is looked up again, and its item count is
        // read before the release.
        auto* list = static_cast<dlg_widget*>(dlg_member_widget(lb, "cwnd"));
        if (!w || !list || list->items().size() != k_items) state.SkipWithError("the list was not filled");
        dlg_window_release(w);
    }
    cls_drop("bench_lb_dlg", false);
}
BENCHMARK(BM_dlg_listbox_fill_10000)->Unit(benchmark::kMillisecond);

void BM_dlg_vector_of_10000_texts(benchmark::State& state)
{
    std::vector<std::string> texts;
    for (int i = 0; i < k_items; ++i) texts.push_back("item " + std::to_string(i));
    for (auto _ : state) {
        // The copy starts without a reserve, so regrowth and destruction are timed along with the
        // 10,000 string copies; making the texts is not.
        std::vector<std::string> copy;
        for (const std::string& t : texts) copy.push_back(t);
        benchmark::DoNotOptimize(copy);
    }
}
BENCHMARK(BM_dlg_vector_of_10000_texts)->Unit(benchmark::kMillisecond);

void BM_dlg_build_3_tabs_150_controls(benchmark::State& state)
{
    const cls_key res = resource("bench_tabs_dlg");
    static const char* const kinds[] = {"d_edit", "d_checkbox", "d_button", "d_text", "d_spinner"};
    for (int t = 0; t < 3; ++t) {
        cls_key page = CLS_NULL;
        cls_add_instance(res, ("tab" + std::to_string(t)).c_str(), "d_dialog", &page);
        // Kinds rotate by i % 5, giving 30 of each per tab: c0 is an edit field, c4 a spinner, c5
        // an edit field again.
        for (int i = 0; i < 150; ++i) add_control(page, "c" + std::to_string(i), kinds[i % 5], 10 + i);
    }
    for (auto _ : state) {
        void* w = dlg_window_make(res, nullptr, false);
        if (!w) state.SkipWithError("build");
        dlg_window_release(w);
    }
    cls_drop("bench_tabs_dlg", false);
}
BENCHMARK(BM_dlg_build_3_tabs_150_controls)->Unit(benchmark::kMillisecond);

// tabs.dlg, written once into a scratch folder on the ado-path.
void tabs_file()
{
    // The dummy resource starts the engine and installs the dialog members.
    static const bool started = (resource("bench_dummy_dlg"), true);
    (void)started;
    // Must stay below started: the constructor calls mac_set, which needs the running engine. As a
    // static it is written on the first call and removed at exit.
    static const bench::dialog_file file("tabs", 3, 150, "OK ok1\nCANCEL can1\nHELP hlp1\n", "");
}

bool load_tabs()
{
    dlg_rsrc r;
    r.rsrc_name = "tabs";
    r.obj_name = "tabs_dlg";
    return dlg_load(r, {}) == 0;
}

void BM_dlg_create_3x150(benchmark::State& state)
{
    tabs_file();
    for (auto _ : state) {
        if (!load_tabs()) state.SkipWithError("the load failed");
        cls_drop("tabs_dlg", false);
    }
}
BENCHMARK(BM_dlg_create_3x150)->Unit(benchmark::kMillisecond);

void BM_dlg_create_and_build_3x150(benchmark::State& state)
{
    tabs_file();
    for (auto _ : state) {
        if (!load_tabs()) state.SkipWithError("the load failed");
        void* w = dlg_window_make(cls_find("tabs_dlg"), nullptr, false);
        if (!w) state.SkipWithError("the build failed");
        // The window goes before the resource it was built from.
        dlg_window_release(w);
        cls_drop("tabs_dlg", false);
    }
}
BENCHMARK(BM_dlg_create_and_build_3x150)->Unit(benchmark::kMillisecond);

}  // namespace
