// The script editor's window, headless, over a do-file of 10^5 lines: a
// keystroke typed into the middle of the script until the view has painted
// it (the target: p99 at most 16 ms), beside the same keystroke and paint
// in a plain component without a lexer, margins or window (the baseline of
// the same run). The medians and 99th percentiles are the counters.
#include <benchmark/benchmark.h>

#include "gui_bench_home.h"
#include "gui_bench_main.h"

#include <QApplication>
#include <QByteArray>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <Qsci/qsciscintilla.h>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "gui/doedit/doedit_document.h"
#include "gui/doedit/doedit_install.h"
#include "gui/doedit/doedit_tabs.h"
#include "gui/doedit/doedit_view.h"
#include "gui/doedit/doedit_window.h"
#include "gui/shell/document_controller.h"

namespace {

constexpr int kLines = 100000;
constexpr int kKeys = 400;

const QByteArray& script()
{
    static const QByteArray bytes = [] {
        QByteArray b;
        b.reserve(kLines * 48);
        for (int i = 0; i < kLines; ++i)
            b += "generate v" + QByteArray::number(i) + " = log(x) + `k' // line " + QByteArray::number(i) + "\n";
        return b;
    }();
    return bytes;
}

// One keystroke into the view and the paint that shows it, in milliseconds.
double key_to_paint(QsciScintilla* v, int i)
{
    QElapsedTimer t;
    t.start();
    const QChar c = QChar(i % 2 ? 'x' : 'y');
    QKeyEvent press(QEvent::KeyPress, c.unicode() - 'a' + Qt::Key_A, Qt::NoModifier, QString(c));
    QApplication::sendEvent(v->viewport(), &press);
    v->viewport()->repaint();
    return t.nsecsElapsed() / 1e6;
}

void report(benchmark::State& state, std::vector<double>& ms)
{
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p99_ms"] = ms[std::min(ms.size() - 1, static_cast<size_t>(ms.size() * 0.99))];
    state.counters["max_ms"] = ms.back();
}

void doedit_window_keystroke(benchmark::State& state)
{
    OVDoEditDocument::displayDocument = OVDoEditWindowController::displayDocument;
    auto* d = new OVDoEditDocument;
    d->readFromData(script());
    OVDocumentController::sharedDocumentController()->addDocument(d);
    OVDoEditWindowController::displayDocument(d);
    OVDoEditWindowController* w = OVDoEditWindowController::all().front();
    w->window()->resize(889, 600);
    w->window()->show();
    OVDoEditView* v = w->textView();
    v->gotoLine(kLines / 2);
    v->setFocus();
    QApplication::processEvents();
    std::vector<double> ms;
    for (auto _ : state) {
        ms.clear();
        for (int i = 0; i < kKeys; ++i) ms.push_back(key_to_paint(v, i));
    }
    report(state, ms);
    w->destroyAllDocuments();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
BENCHMARK(doedit_window_keystroke)->Unit(benchmark::kMillisecond)->Iterations(3);

void plain_keystroke(benchmark::State& state)
{
    QsciScintilla v;
    v.resize(889, 560);
    v.show();
    v.SendScintilla(QsciScintillaBase::SCI_APPENDTEXT, static_cast<uintptr_t>(script().size()), script().constData());
    v.SendScintilla(QsciScintillaBase::SCI_GOTOLINE, static_cast<unsigned long>(kLines / 2));
    v.setFocus();
    QApplication::processEvents();
    std::vector<double> ms;
    for (auto _ : state) {
        ms.clear();
        for (int i = 0; i < kKeys; ++i) ms.push_back(key_to_paint(&v, i));
    }
    report(state, ms);
}
BENCHMARK(plain_keystroke)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    gui_bench_seal_home(home);
    std::unique_ptr<OVDocumentController> controller;
    return gui_bench_main(
        argc, argv,
        [&] {
            controller = std::make_unique<OVDocumentController>();
            doedit_register_defaults();
            script();
            return 0;
        },
        [&] { controller.reset(); });
}
