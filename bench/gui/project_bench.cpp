// The project pane over a 5,001-node project (50 groups of 99 files):
// showing it (the model's tree from the store, the rows, the stored
// expansion restored, the project row selected, the first paint) and a
// search by text from the project row that reads every name before the
// one match at the end, through the Java store beside the same calls into
// the C++ stand-in in the same run. The goals: the tree shown in at most
// 1 s and a search in at most 100 ms through the Java store.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <cstdio>

#include "../bench_engine.h"
#include "../bench_proj.h"
#include "../tests/unit/bridges/proj_fake_store.h"
#include "gui/kit/kit_defaults.h"
#include "gui/project/project_outline.h"
#include "gui/project/project_pane.h"
#include "gui_bench_home.h"
#include "gui_bench_main.h"
#include "interp/macro/macro.h"

namespace {

std::shared_ptr<proj_manager> project(const proj_store_ops& ops, const QString& path)
{
    auto pm = std::make_shared<proj_manager>(ops);
    pm->init_new_project_with_path(path.toStdString());
    bench_proj_fill(*pm, ops);
    return pm;
}

QTemporaryDir& scratch()
{
    static QTemporaryDir dir;
    return dir;
}

const proj_store_ops& java_ops()
{
    static const bool started = [] {
        bench::engine_start();
        mac_set("S_ADO", ORVEL_BENCH_JAR_DIR);
        return true;
    }();
    (void)started;
    return proj_store_java();
}

void show(benchmark::State& state, const proj_store_ops& ops, const char* file)
{
    OVProjectManagerViewController pane(nullptr);
    pane.resize(250, 800);
    pane.show();
    int n = 0;
    for (auto _ : state) {
        // A project of its own each time: the one shown before is closed
        // in the store when the pane lets it go.
        state.PauseTiming();
        std::shared_ptr<proj_manager> pm = project(ops, scratch().path() + "/" + QString::number(n++) + file);
        if (pm->project_id() < 0) {
            state.SkipWithError("no project");
            return;
        }
        state.ResumeTiming();
        pane.setProjectManager(pm);
        pane.outlineView()->viewport()->repaint();
    }
    state.counters["rows"] = pane.rowCount();
    pane.setProjectManager(nullptr);
}

void search(benchmark::State& state, const proj_store_ops& ops, const char* file)
{
    std::shared_ptr<proj_manager> pm = project(ops, scratch().path() + "/" + file);
    OVProjectManagerViewController pane(nullptr);
    pane.setProjectManager(pm);
    kit_pref_set_bool("projectManagerFilterOrSearch", true);
    pane.searchField()->setText("needle");
    const proj_tree_node* last = pane.nodeAtRow(pane.rowCount() - 1);
    for (auto _ : state) {
        // From the project row: every name is read before the match at
        // the very end.
        state.PauseTiming();
        pane.selectTreeNode(pane.nodeAtRow(0));
        state.ResumeTiming();
        pane.performSearch(true);
    }
    if (pane.selectedNodes().empty() || pane.selectedNodes().front() != last) state.SkipWithError("no match");
    kit_pref_set_bool("projectManagerFilterOrSearch", false);
    pane.setProjectManager(nullptr);
}

void BM_ProjPaneShowJava(benchmark::State& s) { show(s, java_ops(), "java-show.ovpr"); }
void BM_ProjPaneShowFake(benchmark::State& s) { show(s, proj_fake_store(), "fake-show.ovpr"); }
void BM_ProjPaneSearchJava(benchmark::State& s) { search(s, java_ops(), "java-search.ovpr"); }
void BM_ProjPaneSearchFake(benchmark::State& s) { search(s, proj_fake_store(), "fake-search.ovpr"); }
BENCHMARK(BM_ProjPaneShowJava)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ProjPaneShowFake)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ProjPaneSearchJava)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ProjPaneSearchFake)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    gui_bench_seal_home(home);
    return gui_bench_main(argc, argv);
}
