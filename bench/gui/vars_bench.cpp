// The variable panes, headless: the refresh after a command that changed
// nothing; a keystroke in the Variables pane's search over 10,000
// variables (and a plain loop finding the same word in as many names, as
// the baseline); the Variables Manager opened over 32,767 variables, the
// table painted. Run by bench/scripts/gui_vars.sh.
#include <benchmark/benchmark.h>
#include "gui_bench_filter.h"
#include "gui_bench_main.h"

#include <QApplication>
#include <QLineEdit>
#include <QWidget>
#include <cstdlib>
#include <string>
#include <vector>

#include "data/cells.h"
#include "data/dataset.h"
#include "data/strl.h"
#include "gui/main/variables_pane.h"
#include "gui/main/vars_manager.h"
#include "gui/main/vars_model.h"
#include "gui/main/vars_refresh.h"
#include "interp/exec/dispatch.h"

namespace {

dsadf* dataset = nullptr;

// A current dataset of n float variables v1 ... vn, room for 32,767.
void make_dataset(int n)
{
    if (dataset) ds_free(dataset);
    dataset = ds_new(true, false);
    ds_tune_set_u32(dataset, &dataset->tune.dta.K_max, 32767);
    ds_start(dataset);
    for (int i = 1; i <= n; ++i) ds_add_var(dataset, ST_FLOAT, ("v" + std::to_string(i)).c_str(), "%9.0g");
    OVVariablesObject::resetData();
    OVVariablesRows::shared()->reload();
}

void data_changed_idle(benchmark::State& state)
{
    cmd_rc = 0;
    mw_data_changed();
    for (auto _ : state) mw_data_changed();
}
BENCHMARK(data_changed_idle)->Unit(benchmark::kMicrosecond);

void search_keystroke(benchmark::State& state)
{
    make_dataset(10000);
    QWidget window;
    window.resize(300, 600);
    OVVariablesViewController pane(&window);
    pane.resize(300, 600);
    window.show();
    QApplication::processEvents();
    int i = 0;
    for (auto _ : state) {
        // A word typed and taken back, as keystrokes do: both re-filter.
        pane.searchField()->setText(++i % 2 ? "v12" : "v1");
        QApplication::processEvents();
    }
    state.counters["rows"] = pane.variablesView()->model()->rowCount();
}
BENCHMARK(search_keystroke)->Unit(benchmark::kMillisecond);

// The baseline: finding the word in 10,000 names, case-folded.
void plain_filter(benchmark::State& state) { gui_bench_plain_filter(state, 10000); }
BENCHMARK(plain_filter)->Unit(benchmark::kMillisecond);

void manager_open(benchmark::State& state)
{
    make_dataset(32767);
    for (auto _ : state) {
        OVVariablesEditorWindowController::open();
        QApplication::processEvents();
        state.PauseTiming();
        delete OVVariablesEditorWindowController::existing();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["variables"] = OVVariablesObject::numberOfVariables();
}
BENCHMARK(manager_open)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv)
{
    return gui_bench_main(argc, argv, [] { return strl_store_init() || strl_pool_init(1) || strl_empty_init() ? 2 : 0; },
                          [] {
                              if (dataset) ds_free(dataset);
                          });
}
