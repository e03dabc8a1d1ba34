// The expression builder, headless: a category's list from the pick of
// the category to the list painted (the target: 100,000 names in at most
// 100 ms). A dataset holds at most 32,767 variables, so the Variables
// category is measured at that size and the 100,000 names are those of
// the Global macros category, which goes through the same steps (a walk
// into one vector of names, the list model reset, the rows in sight
// drawn); beside each, the least any listing does: the names copied out
// once. Run by bench/scripts/gui_expb.sh.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QListView>
#include <cstdlib>
#include <string>
#include <vector>

#include "../bench_engine.h"
#include "data/cells.h"
#include "gui/dialog/expb_window.h"
#include "interp/macro/macro.h"

namespace {

constexpr uint32_t kVariables = 32767;
constexpr int kGlobals = 100000;
constexpr int kOperatorsCategory = 1;
constexpr int kVariablesCategory = 16;
constexpr int kGlobalsCategory = 48;

QDialog* host = nullptr;
QLineEdit* field = nullptr;

void engine_of_many_names()
{
    dsadf* ds = bench::fresh_dataset();
    for (uint32_t k = 0; k < kVariables; ++k)
        bench::must(ds_add_var(ds, ST_BYTE, ("v" + std::to_string(k)).c_str(), "%8.0g") == 0, "variables");
    for (int k = 0; k < kGlobals; ++k) bench::must(mac_set(("g" + std::to_string(k)).c_str(), "1") == 0, "globals");
}

// The pick of the category with its list drawn; Operators (an empty
// list) between the runs, out of the time.
void expb_list(benchmark::State& state)
{
    const int category = static_cast<int>(state.range(0));
    OVExpressionBuilder* b = OVExpressionBuilder::openOver(host, field, {}, nullptr, nullptr);
    QApplication::processEvents();
    for (auto _ : state) {
        state.PauseTiming();
        b->selectCategory(kOperatorsCategory);
        QApplication::processEvents();
        state.ResumeTiming();
        b->selectCategory(category);
        b->items()->repaint();
        QApplication::processEvents();
    }
    state.counters["items"] = static_cast<double>(b->itemTexts().size());
}
BENCHMARK(expb_list)->ArgName("category")->Arg(kVariablesCategory)->Arg(kGlobalsCategory)->Unit(benchmark::kMillisecond);

void names_copied(benchmark::State& state)
{
    const bool globals = state.range(0) == kGlobalsCategory;
    for (auto _ : state) {
        std::vector<std::string> names;
        if (globals) {
            char name[OBJ_NAME_MAX + 1];
            for (const char* p = mac_next(nullptr, name); p; p = mac_next(p, name)) names.emplace_back(name);
        } else {
            names.reserve(ds_K);
            for (uint32_t i = 0; i < ds_K; ++i) names.emplace_back(ds_nam + static_cast<size_t>(i) * DS_NAME_SIZE);
        }
        benchmark::DoNotOptimize(names.data());
    }
}
BENCHMARK(names_copied)->ArgName("category")->Arg(kVariablesCategory)->Arg(kGlobalsCategory)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    engine_of_many_names();
    host = new QDialog;
    field = new QLineEdit(host);
    host->show();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete host;
    return 0;
}
