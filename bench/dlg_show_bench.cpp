// Showing a dialog of 3 tabs of 150 controls (its window and the backup
// copy that Cancel returns to) against loading the same file, the cost
// every opening pays anyway; once more with 1,000 backups of other dialogs
// alive, which a search for a free backup name must not walk one by one.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <unistd.h>

#include "bench_engine.h"
#include "dialog_file.h"
#include "dialog/dlg_install.h"
#include "dialog/dlg_load.h"
#include "dialog/dlg_open.h"
#include "interp/class/class_obj.h"
#include "interp/class/class_path.h"
#include "interp/macro/macro.h"

namespace {

// The folder holding tabs.dlg, made once and put on the ado-path.
const std::string& dialog_dir()
{
    bench::engine_start();
    static const bool installed = (dialog_install(), true);
    (void)installed;
    static const bench::dialog_file file("tabs", 3, 150, "OK ok1\nCANCEL can1\nSUBMIT sub1\n",
                                         "PROGRAM command\nBEGIN\n  put \"regress\"\nEND\n");
    return file.dir;
}

void load()
{
    dlg_rsrc r;
    r.rsrc_name = "tabs";
    r.obj_name = "tabs_dlg";
    bench::must(dlg_load(r, {}) == 0, "the load");
}

// Each pass starts from nothing: the dialog object, its entry and its
// backup go at the end of the pass (not timed: closing is not showing).
void drop_all(benchmark::State& state)
{
    state.PauseTiming();
    if (const cls_key k = cls_find("tabs_dlg")) {
        const char* b = cls_member_string(k, "_dlg_CLSBCK");
        if (b) cls_drop(std::string(b).c_str(), false);
    }
    cls_drop("tabs_dlg", false);
    dlg_table_clear();
    state.ResumeTiming();
}

void BM_dialog_create_3x150(benchmark::State& state)
{
    dialog_dir();
    for (auto _ : state) {
        load();
        drop_all(state);
    }
}
BENCHMARK(BM_dialog_create_3x150)->Unit(benchmark::kMillisecond);

void BM_dialog_show_3x150(benchmark::State& state)
{
    dialog_dir();
    for (auto _ : state) {
        load();
        bench::must(dlg_show("tabs_dlg", false, nullptr, false) == 0, "the show");
        drop_all(state);
    }
}
BENCHMARK(BM_dialog_show_3x150)->Unit(benchmark::kMillisecond);

void BM_dialog_show_3x150_1000_backups(benchmark::State& state)
{
    dialog_dir();
    char name[32];
    for (int i = 0; i < 1000; ++i) {
        snprintf(name, sizeof name, "_dlg__%d", i);
        bench::must(cls_new_instance(nullptr, name, "d_resource", true) == 0, "a backup");
    }
    for (auto _ : state) {
        load();
        bench::must(dlg_show("tabs_dlg", false, nullptr, false) == 0, "the show");
        drop_all(state);
    }
    for (int i = 0; i < 1000; ++i) {
        snprintf(name, sizeof name, "_dlg__%d", i);
        cls_drop(name, false);
    }
}
BENCHMARK(BM_dialog_show_3x150_1000_backups)->Unit(benchmark::kMillisecond);

}  // namespace
