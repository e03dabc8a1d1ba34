// The script editor's view, headless, over a do-file of 10^6 lines: the
// file's bytes put into the view and its first page shown (the target:
// only the lines in sight are styled), beside the same bytes in a plain
// component without a lexer (the baseline of the same run); a page styled
// again after a theme change; and a jump to the last line (the lines above
// its page are scanned for their state only, and lines_styled counts the
// lines styled in full). And the Do of a 10^5-line selection of 5 MB, from
// the action to the queued command (the selection widened to its lines,
// written to the temporary file, the command handed over), beside a `cp`
// of the same 5 MB in the same run.
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QFile>
#include <QByteArray>
#include <QDir>
#include <QTemporaryDir>
#include <Qsci/qsciscintilla.h>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "core/temp_names.h"
#include "gui/doedit/doedit_document.h"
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

constexpr int kDoLines = 100000;
constexpr int kDoLineBytes = 50;

// 10^5 lines of 50 bytes each.
const QByteArray& do_script()
{
    static const QByteArray bytes = [] {
        QByteArray b;
        b.reserve(kDoLines * kDoLineBytes);
        for (int i = 0; i < kDoLines; ++i) {
            QByteArray line = "generate v" + QByteArray::number(i) + " = log(x) + `k' // ";
            line.append(kDoLineBytes - 1 - line.size(), 'x');
            b += line + "\n";
        }
        return b;
    }();
    return bytes;
}

void doedit_do_selection(benchmark::State& state)
{
    OVDoEditDocument doc;
    OVDoEditView view;
    doc.addTextView(&view);
    view.setTextData(do_script());
    view.didLoad();
    // From the middle of the first line into the last: all 10^5 lines run.
    view.setSelection(0, 5, kDoLines - 1, 5);
    long submitted = 0;
    OVDoEditDocument::submitCommand = [&submitted](const QString&, const char*) {
        ++submitted;
        return 1;
    };
    for (auto _ : state) doc.doOrRun(OVDoEditDocument::DoOrRunDo);
    state.counters["submitted"] = static_cast<double>(submitted);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * do_script().size());
    doc.removeTextView(&view);
}
BENCHMARK(doedit_do_selection)->Unit(benchmark::kMillisecond);

// A do-file of 10^6 lines read by a document into its view (bytes checked
// as UTF-8 and handed over without a QString), its first page shown.
void doedit_document_open(benchmark::State& state)
{
    const QString file = QString::fromLocal8Bit(tmpdir_path) + "/bench-open.do";
    {
        QFile f(file);
        if (!f.open(QIODevice::WriteOnly) || f.write(script()) != script().size()) {
            state.SkipWithError("no script file");
            return;
        }
    }
    auto v = shown_view<OVDoEditView>();
    for (auto _ : state) {
        int error = 0;
        std::unique_ptr<OVDoEditDocument> d(OVDoEditDocument::documentWithContentsOfFile(file, 0, &error));
        if (!d) {
            state.SkipWithError("not read");
            break;
        }
        d->addTextView(v.get());
        v->grab();
        d->removeTextView(v.get());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * script().size());
    QFile::remove(file);
}
BENCHMARK(doedit_document_open)->Unit(benchmark::kMillisecond)->Iterations(5);

// The baseline: the system's cp of a file of the same bytes.
void cp_same_bytes(benchmark::State& state)
{
    const QByteArray src = QByteArray(tmpdir_path) + "/bench-src.do";
    const QByteArray dst = QByteArray(tmpdir_path) + "/bench-dst.do";
    {
        QFile f(QString::fromLocal8Bit(src));
        if (!f.open(QIODevice::WriteOnly) || f.write(do_script()) != do_script().size()) {
            state.SkipWithError("no source file");
            return;
        }
    }
    char* argv[] = {const_cast<char*>("cp"), const_cast<char*>(src.constData()), const_cast<char*>(dst.constData()),
                    nullptr};
    for (auto _ : state) {
        pid_t pid = 0;
        int status = 0;
        if (posix_spawnp(&pid, "cp", nullptr, nullptr, argv, environ) != 0 || waitpid(pid, &status, 0) != pid ||
            status != 0) {
            state.SkipWithError("cp failed");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * do_script().size());
}
BENCHMARK(cp_same_bytes)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // The preferences and themes of a home of the run's own.
    QTemporaryDir home;
    setenv("HOME", home.path().toUtf8().constData(), 1);
    setenv("XDG_DATA_HOME", (home.path() + "/share").toUtf8().constData(), 1);
    setenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8().constData(), 1);
    // The editor's temporary files go to the run's own folder.
    snprintf(tmpdir_path, sizeof tmpdir_path, "%s", home.path().toLocal8Bit().constData());
    QApplication app(argc, argv);
    doedit_register_defaults();
    script();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
