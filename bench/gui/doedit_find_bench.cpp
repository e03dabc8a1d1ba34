// The script editor's search over 5 MB: every "a" marked (highlight-all)
// beside a memchr count of the same bytes in the same run (the count a
// search can never beat), and Replace All of 10^5 matches as one undo step.
#include <benchmark/benchmark.h>

#include "gui_bench_home.h"
#include "gui_bench_main.h"

#include <QApplication>
#include <QByteArray>
#include <QTemporaryDir>
#include <cstdlib>
#include <cstring>

#include "gui/doedit/doedit_find.h"
#include "gui/doedit/doedit_install.h"
#include "gui/doedit/doedit_view.h"

namespace {

constexpr long kBytes = 5L * 1000 * 1000;

// Lines of command text: a good many "a"s, as a script has.
const QByteArray& five_mb()
{
    static const QByteArray bytes = [] {
        QByteArray b;
        b.reserve(kBytes + 64);
        // A line takes 45 bytes plus the digits of i, 51 at the longest here, so the last one
        // overshoots kBytes by less than the 64 spare bytes reserved.
        for (int i = 0; b.size() < kBytes; ++i) b += "regress y x" + QByteArray::number(i) + " if group == 3 & age > 40, robust\n";
        b.truncate(kBytes);
        return b;
    }();
    return bytes;
}

void put(OVDoEditView& v, const QByteArray& text)
{
    // Loading is kept out of the undo history, and the steps left from the text before are dropped
    // at the end, since they would no longer fit the new one.
    v.SendScintilla(QsciScintillaBase::SCI_SETUNDOCOLLECTION, 0UL);
    // The message reads up to the first zero byte, so text must hold none.
    v.SendScintilla(QsciScintillaBase::SCI_SETTEXT, 0UL, text.constData());
    v.SendScintilla(QsciScintillaBase::SCI_SETUNDOCOLLECTION, 1UL);
    v.SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
}

void highlight_all_one_letter(benchmark::State& state)
{
    OVDoEditView v;
    put(v, five_mb());
    long marked = 0;
    for (auto _ : state) {
        // Inside the timed loop: from the second pass on, the time includes taking away the marks
        // of the pass before.
        doedit_clear_find_indicators(&v);
        marked = doedit_find_highlight_all(&v, "a", {});
    }
    state.counters["marked"] = static_cast<double>(marked);
}
BENCHMARK(highlight_all_one_letter)->Unit(benchmark::kMillisecond)->Iterations(3);

void memchr_count_same_bytes(benchmark::State& state)
{
    const QByteArray& b = five_mb();
    long n = 0;
    for (auto _ : state) {
        n = 0;
        // Each hit restarts the search one byte further on; "age" has the only "a" of a line, so n
        // ends at 100,218.
        for (const char *p = b.constData(), *end = p + b.size(); (p = static_cast<const char*>(memchr(p, 'a', end - p)));
             ++p)
            ++n;
        benchmark::DoNotOptimize(n);
    }
    state.counters["count"] = static_cast<double>(n);
}
BENCHMARK(memchr_count_same_bytes)->Unit(benchmark::kMillisecond);

void replace_all_1e5(benchmark::State& state)
{
    QByteArray text;
    for (int i = 0; i < 100000; ++i) text += "gen v = old + 1\n";
    OVDoEditView v;
    long replaced = 0;
    for (auto _ : state) {
        // Each pass needs the text loaded afresh, as the one before has already replaced the "old"
        // of every line.
        state.PauseTiming();
        put(v, text);
        state.ResumeTiming();
        replaced = doedit_replace(&v, "old", "newer", true, false, {});
    }
    state.counters["replaced"] = static_cast<double>(replaced);
}
BENCHMARK(replace_all_1e5)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    gui_bench_seal_home(home);
    return gui_bench_main(argc, argv, [] {
        doedit_register_defaults();
        five_mb();
        return 0;
    });
}
