// Showing a dialog of 3 tabs of 150 controls (its window and the backup
// copy that Cancel returns to) against loading the same file, the cost
// every opening pays anyway; once more with 1,000 backups of other dialogs
// alive, which a search for a free backup name must not walk one by one.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <unistd.h>

#include "bench_engine.h"
#include "dialog/dlg_install.h"
#include "dialog/dlg_load.h"
#include "dialog/dlg_open.h"
#include "interp/class_obj.h"
#include "interp/class_path.h"
#include "interp/macro.h"

namespace {

struct scratch_dir {
    std::string path;
    ~scratch_dir()
    {
        if (path.empty()) return;
        unlink((path + "/tabs.dlg").c_str());
        rmdir(path.c_str());
    }
};

const std::string& dialog_dir()
{
    static scratch_dir scratch;
    std::string& dir = scratch.path;
    if (!dir.empty()) return dir;
    bench::engine_start();
    dialog_install();
    char tmpl[] = "/tmp/orvel-dlgshow-XXXXXX";
    bench::must(mkdtemp(tmpl) != nullptr, "scratch folder");
    dir = tmpl;
    FILE* f = fopen((dir + "/tabs.dlg").c_str(), "w");
    bench::must(f != nullptr, "tabs.dlg");
    fprintf(f, "VERSION 14.2\nPOSITION . . 400 200\nOK ok1\nCANCEL can1\nSUBMIT sub1\n");
    for (int t = 0; t < 3; ++t) {
        fprintf(f, "DIALOG tab%d, title(\"Tab %d\")\nBEGIN\n", t, t);
        for (int c = 0; c < 150; ++c) {
            if (c % 2) fprintf(f, "  EDIT ed%d 10 +20 100 ., label(\"Field %d\") default(x%d) option(o%d)\n", c, c, c, c);
            else fprintf(f, "  CHECKBOX ck%d 10 +20 200 ., label(\"Check %d\") option(opt%d) default(1)\n", c, c, c);
        }
        fprintf(f, "END\n");
    }
    fprintf(f, "PROGRAM command\nBEGIN\n  put \"regress\"\nEND\n");
    fclose(f);
    mac_set("S_ADO", dir.c_str());
    return dir;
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
