// The script editor's view, headless, over a do-file of 10^6 lines: the
// file's bytes put into the view and its first page shown (the target:
// only the lines in sight are styled), beside the same bytes in a plain
// component without a lexer (the baseline of the same run); a page styled
// again after a theme change; a jump to the last line (only its page is
// styled; lines_styled counts the lines styled in full), beside the same
// caret move in a plain component; the scan at idle that then catches up
// with the lines passed over (turns: the event loop's passes it took); the
// scanner over every line, styling and for the states alone; a 100 MB
// do-file opened, jumped through and caught up with, with the peak memory
// of the view as a multiple of the file. And the Do of a 10^5-line
// selection of 5 MB, from the action to the queued command (the selection
// widened to its lines, written to the temporary file, the command handed
// over), beside a `cp` of the same 5 MB in the same run. The line endings
// of 2 x 10^5 lines, and Toggle Comment of 5 x 10^4.
#include <benchmark/benchmark.h>

#include "gui_bench_home.h"
#include "gui_bench_main.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QFile>
#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <Qsci/qsciscintilla.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "core/temp_names.h"
#include "gui/doedit/doedit_document.h"
#include "gui/doedit/doedit_edit.h"
#include "gui/doedit/doedit_install.h"
#include "gui/doedit/doedit_view.h"
#include "gui/kit/kit_defaults.h"
#include "gui/kit/kit_scintilla_lexer.h"
#include "gui/kit/kit_scintilla_scan.h"

namespace {

constexpr int kLines = 1000000;

void add_line(QByteArray& b, int i)
{
    b += "generate v" + QByteArray::number(i) + " = log(x) + `k' // line " + QByteArray::number(i) + "\n";
}

const QByteArray& script()
{
    static const QByteArray bytes = [] {
        QByteArray b;
        b.reserve(kLines * 48);
        for (int i = 0; i < kLines; ++i) add_line(b, i);
        return b;
    }();
    return bytes;
}

// The 100 MB do-file, made when first asked for.
constexpr qsizetype kBigBytes = 100000000;
const QByteArray& big_script()
{
    static const QByteArray bytes = [] {
        QByteArray b;
        b.reserve(kBigBytes + 64);
        for (int i = 0; b.size() < kBigBytes; ++i) add_line(b, i);
        return b;
    }();
    return bytes;
}

// A figure of /proc/self/status in bytes ("VmRSS", "VmHWM").
double status_bytes(const char* key)
{
    FILE* f = fopen("/proc/self/status", "r");
    if (!f) return 0;
    char line[256];
    double kb = 0;
    const size_t n = strlen(key);
    while (fgets(line, sizeof line, f))
        if (strncmp(line, key, n) == 0 && line[n] == ':') kb = atof(line + n + 1);
    fclose(f);
    return kb * 1024;
}

// The peak of the resident memory starts again from the present.
void reset_peak()
{
    if (FILE* f = fopen("/proc/self/clear_refs", "w")) {
        fputs("5", f);
        fclose(f);
    }
}

// Turns of the event loop until the lexer's scan at idle is done.
long run_idle(OVDoEditView& v)
{
    long turns = 0;
    while (v.syntaxLexer()->idleWorkPending()) {
        QApplication::processEvents();
        ++turns;
    }
    return turns;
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

// The same caret move in a plain component: what the component itself
// costs, accessibility included.
void plain_jump_to_end(benchmark::State& state)
{
    auto v = shown_view<QsciScintilla>();
    for (auto _ : state) {
        state.PauseTiming();
        v->SendScintilla(QsciScintillaBase::SCI_SETTEXT, script().constData());
        v->grab();
        state.ResumeTiming();
        v->SendScintilla(QsciScintillaBase::SCI_GOTOLINE, static_cast<unsigned long>(kLines));
        v->grab();
    }
}
BENCHMARK(plain_jump_to_end)->Unit(benchmark::kMillisecond)->Iterations(3);

// After the jump, the scan at idle through every line passed over, and the
// page painted again.
void doedit_catch_up(benchmark::State& state)
{
    auto v = shown_view<OVDoEditView>();
    long turns = 0;
    for (auto _ : state) {
        state.PauseTiming();
        v->SendScintilla(QsciScintillaBase::SCI_SETTEXT, script().constData());
        v->didLoad();
        v->grab();
        v->gotoLine(kLines);
        v->grab();
        state.ResumeTiming();
        turns = run_idle(*v);
        v->grab();
    }
    state.counters["turns"] = static_cast<double>(turns);
}
BENCHMARK(doedit_catch_up)->Unit(benchmark::kMillisecond)->Iterations(3);

// The scanner over every line of the script: styling, and for the line
// states alone (what the lines passed over cost).
template <bool Styles>
void scan_all_lines(benchmark::State& state)
{
    ov_scan_lexicon lex;
    ov_scan_options opt;
    opt.fold = opt.fold_compact = opt.fold_at_else = true;
    std::vector<uint8_t> styles(256);
    const QByteArray& text = script();
    for (auto _ : state) {
        ov_scan_state st;
        long levels = 0;
        for (qsizetype at = 0; at < text.size();) {
            const char* nl = static_cast<const char*>(memchr(text.constData() + at, '\n', static_cast<size_t>(text.size() - at)));
            const qsizetype e = nl ? nl - text.constData() + 1 : text.size();
            const size_t n = static_cast<size_t>(e - at);
            if (styles.size() < n) styles.resize(n);
            levels += Styles ? ov_scan_line(lex, opt, text.constData() + at, n, st, styles.data(), &st)
                             : ov_scan_line_state(opt, text.constData() + at, n, st, &st);
            at = e;
        }
        benchmark::DoNotOptimize(levels);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * text.size());
}
BENCHMARK(scan_all_lines<true>)->Name("scan_styles")->Unit(benchmark::kMillisecond);
BENCHMARK(scan_all_lines<false>)->Name("scan_states")->Unit(benchmark::kMillisecond);

// 100 MB: the first page, a jump to the end, the scan at idle; the view's
// peak memory (above what the process held with the file's bytes read)
// and the process's, as multiples of the file.
void doedit_100mb(benchmark::State& state)
{
    const QByteArray& text = big_script();
    double first_page = 0, jump = 0, catch_up = 0, view_peak = 0, process_peak = 0, styled = 0, page_styled = 0;
    for (auto _ : state) {
        reset_peak();
        const double before = status_bytes("VmRSS");
        auto v = shown_view<OVDoEditView>();
        QElapsedTimer t;
        t.start();
        v->setTextData(text);
        v->didLoad();
        v->grab();
        first_page = static_cast<double>(t.nsecsElapsed()) / 1e6;
        styled = static_cast<double>(v->SendScintilla(QsciScintillaBase::SCI_GETENDSTYLED));
        v->syntaxLexer()->resetLinesStyled();
        t.restart();
        v->gotoLine(v->lineCount());
        v->grab();
        jump = static_cast<double>(t.nsecsElapsed()) / 1e6;
        page_styled = static_cast<double>(v->syntaxLexer()->linesStyled());
        t.restart();
        run_idle(*v);
        v->grab();
        catch_up = static_cast<double>(t.nsecsElapsed()) / 1e6;
        view_peak = (status_bytes("VmHWM") - before) / static_cast<double>(text.size());
        process_peak = status_bytes("VmHWM") / static_cast<double>(text.size());
    }
    state.counters["first_page_ms"] = first_page;
    state.counters["bytes_styled_first_page"] = styled;
    state.counters["jump_ms"] = jump;
    state.counters["lines_styled_jump"] = page_styled;
    state.counters["catch_up_ms"] = catch_up;
    state.counters["view_peak_x_file"] = view_peak;
    state.counters["process_peak_x_file"] = process_peak;
}
BENCHMARK(doedit_100mb)->Unit(benchmark::kMillisecond)->Iterations(2);

// The line endings of 2 x 10^5 lines in CR LF (each line read, none mixed),
// beside a memchr count of the line feeds of the same bytes.
const QByteArray& crlf_script()
{
    static const QByteArray bytes = [] {
        QByteArray b;
        for (int i = 0; i < 200000; ++i) {
            add_line(b, i);
            b.insert(b.size() - 1, '\r');
        }
        return b;
    }();
    return bytes;
}

void doedit_eol_mode_200k(benchmark::State& state)
{
    auto v = shown_view<OVDoEditView>();
    v->setTextData(crlf_script());
    int mode = 0;
    for (auto _ : state) benchmark::DoNotOptimize(mode = v->determineEOLMode());
    if (mode != DOEDIT_EOL_CRLF) state.SkipWithError("not CR LF");
}
BENCHMARK(doedit_eol_mode_200k)->Unit(benchmark::kMillisecond);

void memchr_line_feeds_200k(benchmark::State& state)
{
    const QByteArray& b = crlf_script();
    for (auto _ : state) {
        size_t n = 0;
        for (const char *p = b.constData(), *end = p + b.size(); (p = static_cast<const char*>(memchr(p, '\n', end - p))); ++p) ++n;
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(memchr_line_feeds_200k)->Unit(benchmark::kMillisecond);

// Toggle Comment over 5 x 10^4 selected lines, commenting and uncommenting
// in turn (each one undo step), beside putting the commented text into a
// plain component whole.
void doedit_toggle_comment_50k(benchmark::State& state)
{
    auto v = shown_view<OVDoEditView>();
    const QByteArray text = script().left(static_cast<qsizetype>(script().indexOf("line 50000\n")) + 11);
    v->setTextData(text);
    for (auto _ : state) {
        v->SendScintilla(QsciScintillaBase::SCI_SELECTALL);
        doedit_toggle_comment(*v);
    }
    state.counters["lines"] = static_cast<double>(v->lineCount());
}
BENCHMARK(doedit_toggle_comment_50k)->Unit(benchmark::kMillisecond);

void plain_set_commented_50k(benchmark::State& state)
{
    auto v = shown_view<QsciScintilla>();
    const QByteArray text = script().left(static_cast<qsizetype>(script().indexOf("line 50000\n")) + 11);
    QByteArray commented = "// " + text;
    commented.replace("\n", "\n// ");
    for (auto _ : state) v->SendScintilla(QsciScintillaBase::SCI_SETTEXT, commented.constData());
}
BENCHMARK(plain_set_commented_50k)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    gui_bench_seal_home(home);
    // The editor's temporary files go to the run's own folder.
    snprintf(tmpdir_path, sizeof tmpdir_path, "%s", home.path().toLocal8Bit().constData());
    return gui_bench_main(argc, argv, [] {
        doedit_register_defaults();
        script();
        return 0;
    });
}
