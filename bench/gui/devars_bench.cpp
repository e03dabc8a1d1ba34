// The Data Editor's variables list over 32,767 variables, headless: a
// search keystroke's filter in the list (the target: at most 50 ms) and in
// the Variables Manager's filter, beside a plain loop finding the word in as
// many names (the baseline); and the push to the grid after one check box
// was ticked (the target: at most 20 ms). Run by
// bench/scripts/gui_de_vars.sh.
#include <benchmark/benchmark.h>
#include "gui_bench_filter.h"
#include "gui_bench_main.h"

#include <QApplication>
#include <QLineEdit>
#include <cstdlib>
#include <string>
#include <vector>

#include "data/cells.h"
#include "data/dataset.h"
#include "data/strl.h"
#include "dataeditor/de_grid.h"
#include "gui/dataeditor/de_var_panes.h"
#include "gui/dataeditor/de_vars_view.h"
#include "gui/main/varstore.h"
#include "gui/main/vars_model.h"

namespace {

constexpr int kVars = 32767;
dsadf* dataset = nullptr;

// The dataset's most variables, v1 ... v32767, one observation.
void make_dataset()
{
    if (dataset) return;
    dataset = ds_new(true, false);
    ds_tune_set_u32(dataset, &dataset->tune.dta.K_max, kVars);
    ds_start(dataset);
    for (int i = 1; i <= kVars; ++i) ds_add_var(dataset, ST_FLOAT, ("v" + std::to_string(i)).c_str(), "%9.0g");
    OVVariablesObject::resetData();
    OVVariablesRows::shared()->reload();
}

// A word typed and taken back, as keystrokes do: both filter anew.
const char* word_of(int i) { return i % 2 ? "v12" : "v1"; }

void de_list_search(benchmark::State& state)
{
    make_dataset();
    OVDEVariablesViewController pane(nullptr);
    pane.resize(260, 600);
    int i = 0;
    for (auto _ : state) {
        pane.searchField()->blockSignals(true);
        pane.searchField()->setText(QString::fromLatin1(word_of(++i)));
        pane.searchField()->blockSignals(false);
        pane.setSearchPredicate();
    }
    state.counters["rows"] = pane.variablesView()->model()->rowCount();
}
BENCHMARK(de_list_search)->Unit(benchmark::kMillisecond);

void manager_filter_search(benchmark::State& state)
{
    make_dataset();
    OVVariablesArrayController filter(nullptr);
    OVHideShowVariablesFilter::search s;
    s.columns = {VC_NAME, VC_LABEL};
    int i = 0;
    for (auto _ : state) {
        s.words = ov_search_terms(QString::fromLatin1(word_of(++i)));
        filter.setSearch(s);
        benchmark::DoNotOptimize(filter.rowCount());
    }
    state.counters["rows"] = filter.rowCount();
}
BENCHMARK(manager_filter_search)->Unit(benchmark::kMillisecond);

// The baseline: finding the word in as many names, case-folded.
void plain_filter(benchmark::State& state) { gui_bench_plain_filter(state, kVars); }
BENCHMARK(plain_filter)->Unit(benchmark::kMillisecond);

// One check box ticked off and on again, each pushed to the grid.
void update_grid_tick(benchmark::State& state)
{
    make_dataset();
    varstore* store = mw_varstore_new();
    store->fill(store);
    static deGrid grid;
    deg_init(&grid, true);
    grid.creating = 0;
    std::vector<std::string> names;
    std::vector<int32_t> varnums;
    int i = 0;
    for (auto _ : state) {
        const int32_t rec = (i++ * 7919) % kVars;
        store->setChecked(store, !store->getChecked(store, rec), rec);
        de_vars_push_to_grid(store, &grid, names, varnums);
    }
    state.counters["columns"] = deg_ncols(&grid);
    store->destroy(&store);
}
BENCHMARK(update_grid_tick)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return gui_bench_main(argc, argv, [] { return strl_store_init() || strl_pool_init(1) || strl_empty_init() ? 2 : 0; });
}
