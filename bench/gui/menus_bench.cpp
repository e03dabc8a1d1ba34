// A menu file of 2,000 entries (20 submenu blocks of 100 items) loaded
// into the program's real menus, headless, against the same load into a
// sink that only counts (the parse alone, the baseline). The goal is a
// whole load into the menus within 100 ms.
#include <benchmark/benchmark.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "../bench_engine.h"
#include "dialog/dlg_mnu.h"
#include "gui/shell/shell_user_menu.h"
#include "interp/macro/macro.h"

namespace {

// Times dlg_mnu_load over one generated file, once into an OVUserMenuController on a real QMenuBar
// and once into counting_sink, so that the gap between the two is the cost of building the menus.
// main starts the engine, writes the file and points S_ADO at its directory before the benchmarks
// run, then removes both.
constexpr int BLOCKS = 20, ITEMS = 100;

class counting_sink : public gui_menu_sink {
public:
    long calls = 0;
    void* gui_menu_add_submenu(const char*, const char*, void*) override { return ++calls, &menu_; }
    int gui_menu_add_item(const char*, const char*, void*) override { return ++calls, 0; }

private:
    // Only its address is used, as a non-null submenu handle with no menu behind it.
    int menu_ = 0;
};

std::string dir;

void write_menu_file()
{
    dir = "/tmp/orvel_gui_mnu_bench_" + std::to_string(getpid());
    mkdir(dir.c_str(), 0700);
    FILE* f = fopen((dir + "/orvel.mnu").c_str(), "wb");
    const char* menus[] = {"ovData", "ovGraphics", "ovStatistics"};
    for (int b = 0; b < BLOCKS; ++b) {
        // Blocks go round the three menus by b % 3: of 20 blocks, ovData and ovGraphics get 7 each
        // and ovStatistics 6.
        fprintf(f, "\"Block &%d\" %s {\n", b, menus[b % 3]);
        for (int i = 0; i < ITEMS; ++i) fprintf(f, "\t\"Item %d of %d\" \"summarize x%d, detail\"\n", i, b, i);
        fputs("}\n", f);
    }
    fclose(f);
}

void mnu_into_menus(benchmark::State& state)
{
    QMenuBar bar;
    OVUserMenuController c(&bar);
    for (auto _ : state) {
        state.PauseTiming();
        // Emptied with the clock stopped, so that removing the last load's items is not timed.
        for (QMenu* m : {c.hMenuData(), c.hMenuGraphics(), c.hMenuStats()}) OVUserMenuController::clearMenu(m);
        state.ResumeTiming();
        if (dlg_mnu_load(c) != 0) state.SkipWithError("load");
    }
    state.counters["entries"] = BLOCKS * ITEMS;
}
BENCHMARK(mnu_into_menus)->Unit(benchmark::kMillisecond);

void mnu_parse_only(benchmark::State& state)
{
    for (auto _ : state) {
        counting_sink sink;
        if (dlg_mnu_load(sink) != 0) state.SkipWithError("load");
        benchmark::DoNotOptimize(sink.calls);
    }
}
BENCHMARK(mnu_parse_only)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    // Set before QApplication picks its platform; the 0 keeps a value already in the environment.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    bench::engine_start();
    write_menu_file();
    mac_set("S_ADO", (dir + "/").c_str());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // rmdir takes only an empty directory, so the file goes first.
    unlink((dir + "/orvel.mnu").c_str());
    rmdir(dir.c_str());
    return 0;
}
