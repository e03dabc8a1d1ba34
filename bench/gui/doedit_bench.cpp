// The script editor's view, headless, over a do-file of 10^6 lines: the
// file's bytes put into the view and its first page shown (the target:
// only the lines in sight are styled), beside the same bytes in a plain
// component without a lexer (the baseline of the same run); a page styled
// again after a theme change; and a jump to the last line (the lines above
// its page are scanned for their state only, and lines_styled counts the
// lines styled in full).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QTemporaryDir>
#include <Qsci/qsciscintilla.h>
#include <cstdlib>
#include <memory>

#include "gui/doedit/doedit_install.h"
#include "gui/doedit/doedit_view.h"
#include "gui/kit/kit_defaults.h"
#include "gui/kit/kit_scintilla_lexer.h"

namespace {

constexpr int kLines = 1000000;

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

template <class View>
std::unique_ptr<View> shown_view()
{
    auto v = std::make_unique<View>();
    v->resize(800, 600);
    v->show();
    QApplication::processEvents();
    return v;
}

void counters(benchmark::State& state, OVDoEditView& v)
{
    state.counters["lines_styled"] = static_cast<double>(v.syntaxLexer()->linesStyled());
    state.counters["bytes_styled"] = static_cast<double>(v.SendScintilla(QsciScintillaBase::SCI_GETENDSTYLED));
    state.counters["lines"] = static_cast<double>(v.lineCount());
}

// The bytes in, the first page shown.
void doedit_open(benchmark::State& state)
{
    auto v = shown_view<OVDoEditView>();
    for (auto _ : state) {
        v->syntaxLexer()->resetLinesStyled();
        v->setTextData(script());
        v->didLoad();
        v->grab();
    }
    counters(state, *v);
}
BENCHMARK(doedit_open)->Unit(benchmark::kMillisecond)->Iterations(5);

void plain_open(benchmark::State& state)
{
    // The same messages as the view's setTextData, without a lexer.
    auto v = shown_view<QsciScintilla>();
    v->SendScintilla(QsciScintillaBase::SCI_SETUNDOCOLLECTION, 0UL);
    for (auto _ : state) {
        v->SendScintilla(QsciScintillaBase::SCI_CLEARALL);
        v->SendScintilla(QsciScintillaBase::SCI_APPENDTEXT, static_cast<uintptr_t>(script().size()), script().constData());
        v->grab();
    }
}
BENCHMARK(plain_open)->Unit(benchmark::kMillisecond)->Iterations(5);

// A theme change: every style painted again, the page styled anew.
void doedit_restyle_page(benchmark::State& state)
{
    auto v = shown_view<OVDoEditView>();
    v->SendScintilla(QsciScintillaBase::SCI_SETTEXT, script().constData());
    v->didLoad();
    v->grab();
    bool bold = false;
    for (auto _ : state) {
        v->syntaxLexer()->resetLinesStyled();
        bold = !bold;
        kit_pref_set_text("syntaxKeywords", bold ? "#00008b #ffffff 1 0" : "#00008b #ffffff 0 0");
        v->grab();
    }
    counters(state, *v);
}
BENCHMARK(doedit_restyle_page)->Unit(benchmark::kMillisecond);

void doedit_jump_to_end(benchmark::State& state)
{
    auto v = shown_view<OVDoEditView>();
    for (auto _ : state) {
        state.PauseTiming();
        v->SendScintilla(QsciScintillaBase::SCI_SETTEXT, script().constData());
        v->didLoad();
        v->grab();
        v->syntaxLexer()->resetLinesStyled();
        state.ResumeTiming();
        v->gotoLine(kLines);
        v->grab();
    }
    counters(state, *v);
}
BENCHMARK(doedit_jump_to_end)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // The preferences and themes of a home of the run's own.
    QTemporaryDir home;
    setenv("HOME", home.path().toUtf8().constData(), 1);
    setenv("XDG_DATA_HOME", (home.path() + "/share").toUtf8().constData(), 1);
    setenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8().constData(), 1);
    QApplication app(argc, argv);
    doedit_register_defaults();
    script();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
