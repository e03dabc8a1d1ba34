// The main window's panes, headless: a Review add at 5,000 rows, with and
// without a filter of words (an add is judged alone, never by going over
// the list again), the table on screen. Run by bench/scripts/gui_panes.sh.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QWidget>
#include <cstdlib>

#include "core/settings.h"
#include "gui/main/review_pane.h"

namespace {

QWidget* window = nullptr;
OVReviewPane* pane = nullptr;

void review_add(benchmark::State& state)
{
    pane->filterField()->setText(state.range(0) ? "display" : "");
    pane->model()->clearAll();
    set_reventries = 5000;
    for (int i = 0; i < 5000; ++i) mw_review_append("display 1", 1);
    QApplication::processEvents();
    for (auto _ : state) {
        mw_review_append("display 1", 1);
        mw_review_record_rc(0);
        QApplication::processEvents();
    }
    state.counters["rows"] = static_cast<double>(pane->model()->size());
}
BENCHMARK(review_add)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    window = new QWidget;
    window->resize(300, 600);
    pane = new OVReviewPane(window);
    pane->resize(300, 600);
    window->show();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete window;
    return 0;
}
